// Best-fit sizes of the selected lines, after font changes, the format dialog and edits that
// put line breaks into a cell. Only lines that hold text change: an empty row keeps the height
// the user gave it.
#include "FormEditBase.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>

namespace ql::kelmo {

bool TFormEditBase1::LineHasText(int index, TXLSheet& sheet, bool byColumn)
{
    // The line crosses a title section and a client section; each is searched at its own
    // positions, without creating cells.
    for (int cross : { 0, -1 }) {
        QPoint local;
        TXLSection* section
            = byColumn ? sheet.SheetToSection(index, cross, local) : sheet.SheetToSection(cross, index, local);
        const TXLRect bounds = section ? section->GetBounds() : TXLRect();
        const TXLRect line = byColumn ? TXLRect(local.x(), bounds.Top, local.x() + 1, bounds.Bottom)
                                      : TXLRect(bounds.Left, local.y(), bounds.Right, local.y() + 1);
        const TXLRect inside = line.Intersected(bounds);
        if (inside.IsEmpty())
            continue;
        bool found = false;
        section->ForEachCell(inside, false, [&found](TXLCell* cell) {
            found = !cell->GetTextValue().IsEmpty();
            return !found;
        });
        if (found)
            return true;
    }
    return false;
}

void TFormEditBase1::AutoFitSelection()
{
    TXLRect cells = TXLRect::Cell(StringGridTable->GetCurCol(), StringGridTable->GetCurRow());
    if (TXLSelection* selection = StringGridTable->GetSelection())
        if (TXLSection* section = selection->GetSection())
            cells = section->SectionToSheet(selection->GetRect());
    // Title lines of the selection count as well (header editing selects them).
    if (m_options.FitHeightAfterEdit)
        for (int r = std::max(cells.Top, -XLSheet1->TitleRows()); r < std::min(cells.Bottom, XLSheet1->RowCount());
             ++r)
            if (LineHasText(r, *XLSheet1, false))
                XLSheet1->SetSize(r, axRows, XLSheet1->BestFit(r, axRows));
    if (m_options.FitWidthAfterEdit)
        for (int c = std::max(cells.Left, -XLSheet1->TitleCols()); c < std::min(cells.Right, XLSheet1->ColCount());
             ++c)
            if (LineHasText(c, *XLSheet1, true))
                XLSheet1->SetSize(c, axCols, XLSheet1->BestFit(c, axCols));
}

} // namespace ql::kelmo
