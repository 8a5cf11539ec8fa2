#pragma once
// The families of the method dispatcher, by the exact lowercase class name of the object.
#include "MethodArgs.h"

#include <string_view>

namespace ql::dispatch {

// The family of that class; nullptr when no family takes the class by its name.
const Family* familyOf(std::string_view lowerClassName);
// The methods of every list of texts that no family took by its name.
const Family& stringsFamily();
// The methods of edits and memos.
const Family& editFamily();

} // namespace ql::dispatch
