// Best-fit sizes of the selected lines, after edits that put line breaks into a cell. Only
// lines that hold text change: an empty row keeps the height the user gave it.
#include "FormEditBase.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>

namespace ql::kelmo {
namespace {

// A data cell of the line (a row, or with byColumn a column) holds text.
bool LineHasText(int index, TXLSheet& sheet, bool byColumn)
{
    const TXLRect line
        = byColumn ? TXLRect(index, 0, index + 1, sheet.RowCount()) : TXLRect(0, index, sheet.ColCount(), index + 1);
    bool found = false;
    sheet.Section(sClient)->ForEachCell(line, false, [&found](TXLCell* cell) {
        found = !cell->GetTextValue().IsEmpty();
        return !found;
    });
    return found;
}

} // namespace

void TFormEditBase1::AutoFitSelection()
{
    TXLRect cells = TXLRect::Cell(StringGridTable->GetCurCol(), StringGridTable->GetCurRow());
    if (TXLSelection* selection = StringGridTable->GetSelection())
        if (TXLSection* section = selection->GetSection())
            cells = section->SectionToSheet(selection->GetRect());
    if (Action(QStringLiteral("AutoSizeHeightMenu"))->isChecked())
        for (int r = std::max(cells.Top, 0); r < std::min(cells.Bottom, XLSheet1->RowCount()); ++r)
            if (LineHasText(r, *XLSheet1, false))
                XLSheet1->SetSize(r, axRows, XLSheet1->BestFit(r, axRows));
    if (Action(QStringLiteral("AutoSizeWidthMenu"))->isChecked())
        for (int c = std::max(cells.Left, 0); c < std::min(cells.Right, XLSheet1->ColCount()); ++c)
            if (LineHasText(c, *XLSheet1, true))
                XLSheet1->SetSize(c, axCols, XLSheet1->BestFit(c, axCols));
}

} // namespace ql::kelmo
