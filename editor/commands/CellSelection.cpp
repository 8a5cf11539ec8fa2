/*
 * Converts the grid's selection from section to sheet coordinates, falling back to the current
 * cell when there is no selection.
 */
#include "CellSelection.h"

#include "XLGrids.h"
#include "XLSheet.h"

namespace ql::kelmo {

TXLRect SelectionSheetRect(const TXLCustomGrid& grid)
{
    if (TXLSelection* selection = grid.GetSelection())
        if (TXLSection* section = selection->GetSection())
            return section->SectionToSheet(selection->GetRect());
    return TXLRect::Cell(grid.GetCurCol(), grid.GetCurRow());
}

TXLRect SelectionSheetRectOrCurrent(const TXLCustomGrid& grid)
{
    if (TXLSelection* selection = grid.GetSelection())
        if (TXLSection* section = selection->GetSection())
            if (const TXLRect r = selection->GetRect(); !r.IsEmpty())
                return section->SectionToSheet(r);
    return TXLRect::Cell(grid.GetCurCol(), grid.GetCurRow());
}

} // namespace ql::kelmo
