#pragma once
// The pictures on the border and frame buttons of the cell format dialog, drawn once into an
// image list.
#include "XLImageList.h"

namespace ql {

// Indexes in the list: the eight sides in side order, then the four quick buttons, the three
// line widths and the seven frames in frame order.
enum TXLDesignerPicture : int {
    dpSideFirst = 0,
    dpAll = 8,
    dpInside,
    dpOutside,
    dpNoLines,
    dpWidthFirst,
    dpFrameFirst = dpWidthFirst + 3,
    dpCount = dpFrameFirst + 7,
};

// A new list of 16 by 16 pictures owned by parent.
TXLImageList* XLMakeDesignerPictures(QObject* parent);

} // namespace ql
