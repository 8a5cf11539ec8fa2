#pragma once
// The drawing methods of canvases, as the method dispatcher's family of that class.
#include "MethodArgs.h"

namespace ql::dispatch {

const Family& canvasMethods();

} // namespace ql::dispatch
