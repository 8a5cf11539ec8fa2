#pragma once
// Method families of the dialogs, images and documents that scripts create: the common dialogs'
// execute, the image list's, bitmap's and icon's methods, the animation's playing, the rich
// edit's own methods (after the edit family), the print preview's and its thumbnails', and the
// drop-file source's drag.
#include "MethodArgs.h"

namespace ql::dispatch {

const Family& commonDialogFamily();
const Family& findDialogFamily();
const Family& imageListFamily();
const Family& bitmapFamily();
const Family& iconFamily();
const Family& animateFamily();
const Family& richEditFamily();
const Family& printPreviewFamily();
const Family& thumbnailFamily();
const Family& dropFileSourceFamily();

} // namespace ql::dispatch
