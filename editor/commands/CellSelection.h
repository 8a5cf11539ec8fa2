#pragma once
// The grid's selection in sheet coordinates, read in one place for every command. Two rules, kept
// apart on purpose: most commands take the selection's rectangle as it is (it may be empty) and
// the current cell only when the grid has no selection; the clipboard takes the current cell
// also when the rectangle is empty, so a copy always has a cell to copy.
#include "XLTypes.h"

namespace ql {
class TXLCustomGrid;
}

namespace ql::kelmo {

TXLRect SelectionSheetRect(const TXLCustomGrid& grid);
TXLRect SelectionSheetRectOrCurrent(const TXLCustomGrid& grid);

} // namespace ql::kelmo
