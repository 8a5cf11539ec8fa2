#pragma once
// The method families of the further visual controls: track bars, progress bars, tool bars and
// page scrollers.
#include "MethodArgs.h"

#include <string_view>

namespace ql::dispatch {

// The family of that lowercase class name among these controls; nullptr for another class.
const Family* controlFamilyOf(std::string_view lowerClassName);

} // namespace ql::dispatch
