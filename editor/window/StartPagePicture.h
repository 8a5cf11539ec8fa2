#pragma once
// The start page's picture, drawn at run time: stacked table sheets and a quill on a pale
// band that fades into the white page. The program ships no image files.
#include <QPixmap>
#include <QSize>

namespace ql::kelmo {

// The picture fitted into size, proportions kept, on a transparent ground.
QPixmap StartPagePicture(QSize size);

} // namespace ql::kelmo
