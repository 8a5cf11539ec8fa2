// Filling sheet cells from the stored table when they are first needed.
//
// A stored table is shown by giving the sheet its shape only; each cell is filled from the
// table when the grid first paints it, when a command reads it, or when the background filler
// reaches it, so a table of a million cells shows as fast as a small one. Title lines are
// part of the shape and are never filled.
//
// A cell object that does not exist yet was never filled, whatever the new-cell option says:
// the option speaks of cells that commands create, not of positions the table has not handed
// out yet. So marking the sheet unfilled touches only the cells that exist.
#include "BackgroundFiller.h"
#include "FormEditBase.h"

#include "SheetTransfer.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QTimer>

namespace ql::kelmo {

namespace {
constexpr int kFillStartDelayMs = 100;
}

void TFormEditBase1::SetUpCellFilling()
{
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(kFillStartDelayMs);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Filler = new TBackgroundFiller(this);
    XLSheet1->OnFillCell = [this](QObject*, int col, int row) { FillCellOnDemand(col, row); };
    StringGridTable->OnClick = [this](QObject*) { StringGridTableClick(); };
}

void TFormEditBase1::ResetCellFormat(int col, int row)
{
    TXLCell* cell = XLSheet1->GetCell(col, row);
    if (!cell)
        return;
    for (int side = 0; side < kBorderSides; ++side)
        cell->SetLine(TXLSide(side), TXLLine {});
    cell->SetColor(clNone);
    // Shared with every other cell of the same font: a million plain cells keep one font.
    TFont font(cell->FontInForce());
    font.SetColor(clBlack);
    font.SetName("Arial");
    font.SetSize(10);
    font.SetStyle(TFontStyles {});
    cell->SetFontInForce(font);
    cell->SetFormat(AnsiString());
    cell->SetFormula(AnsiString());
    cell->SetRelationShipDb(AnsiString());
    cell->SetRelationShipD(0);
    TXLLayout layout = cell->GetLayout();
    layout.HorzAlign = haLeft;
    layout.VertAlign = vaTop;
    cell->SetLayout(layout);
    cell->SetHint(AnsiString());
}

void TFormEditBase1::FillCellOnDemand(int col, int row)
{
    if (TXLCell* existing = XLSheet1->FindCell(col, row)) {
        // Inside a merged range the range's own cell answers: it is filled from its origin,
        // never from a covered position's entry.
        const TXLRect at = existing->GetSheetRect();
        if (at.Left != col || at.Top != row) {
            FillCellOnDemand(at.Left, at.Top);
            return;
        }
        if (existing->Filled())
            return;
    }
    // Titles come with the table's shape.
    if (col < 0 || row < 0) {
        if (TXLCell* title = XLSheet1->GetCell(col, row))
            title->SetFilled(true);
        return;
    }
    // No plain cell is made here: the stored kind makes the cell of its class at once, instead
    // of replacing a plain one (two cells made and one freed for every cell filled).
    XLSheet1->FillState = TXLFillState::Filling;
    // What the table hands over is no change of the user's.
    XLSheet1->WhileLoading([&] {
        const int t = m_shownTable;
        const TCellListPtr& list = Document().Base().Lists[size_t(t)];
        const TTableObj& table = Document().Base().Tables[size_t(t)];
        AnsiString text;
        if (list && col < table.ColCount && row < table.RowCount) {
            const TGridObj* obj = GetCellObj(list, col, row, table.ColCount);
            // A cell without a format of its own starts from the plain one; its kind, formula,
            // link, hint and merged range still come from the table.
            if (!obj || !obj->Formating || !Document().Base().WithFormatting)
                ResetCellFormat(col, row);
            if (obj)
                ApplyGridObjToSheet(Document().Base(), t, obj, *XLSheet1, col, row);
            text = GetCellText(list, col, row, table.ColCount);
        } else {
            ResetCellFormat(col, row);
        }
        // The kind may have replaced the cell object.
        if (TXLCell* filled = XLSheet1->GetCell(col, row)) {
            filled->SetAsString(text);
            filled->SetFilled(true);
        }
    });
    XLSheet1->FillState = TXLFillState::Idle;
}

void TFormEditBase1::FillAllCells()
{
    XLSheet1->FillState = TXLFillState::Stop;
    Filler->Stop();
    if (!XLSheet1->OnFillCell)
        return;
    for (int c = 0; c < XLSheet1->ColCount(); ++c)
        for (int r = 0; r < XLSheet1->RowCount(); ++r)
            XLSheet1->FillCell(c, r);
}

void TFormEditBase1::FillCellRange(const TXLRect& rect)
{
    if (!XLSheet1->OnFillCell)
        return;
    for (int c = rect.Left; c < rect.Right; ++c)
        for (int r = rect.Top; r < rect.Bottom; ++r)
            XLSheet1->FillCell(c, r);
}

void TFormEditBase1::StringGridTableClick()
{
    TXLSelection* selection = StringGridTable->GetSelection();
    if (!selection || !selection->GetSection())
        return;
    FillCellRange(selection->GetSection()->SectionToSheet(selection->GetRect()));
}

void TFormEditBase1::StartBackgroundFill()
{
    XLSheet1->FillState = TXLFillState::Stop;
    Filler->Stop();
    TXLSection* client = XLSheet1->Section(sClient);
    client->ForEachCell(TXLRect(0, 0, XLSheet1->ColCount(), XLSheet1->RowCount()), false, [](TXLCell* cell) {
        cell->SetFilled(false);
        return true;
    });
    Timer2->start();
}

void TFormEditBase1::Timer2Timer()
{
    Timer2->stop();
    Filler->Start(XLSheet1);
}

} // namespace ql::kelmo
