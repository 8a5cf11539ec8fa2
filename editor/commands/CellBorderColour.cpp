/*
 * Returns the first set colour among a cell's four outer sides, checked left, top, right, bottom,
 * or clNone when none is set.
 */
#include "FormEditBase.h"

#include "XLCell.h"
#include "XLSheet.h"

namespace ql::kelmo {

TColor TFormEditBase1::ColorsBorder(int col, int row)
{
    TXLCell* cell = XLSheet1->GetCell(col, row);
    for (TXLSide side : {sLeft, sTop, sRight, sBottom}) {
        const TColor color = cell->GetLine(side).Color;
        if (color != clNone)
            return color;
    }
    return clNone;
}

} // namespace ql::kelmo
