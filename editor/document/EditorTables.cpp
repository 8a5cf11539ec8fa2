// The shown table and the stored ones: showing a table's shape, storing the sheet back,
// switching tables. The cells themselves are filled on demand (CellFilling.cpp).
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "SheetTransfer.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTabBar>

namespace ql::kelmo {

void TFormEditBase1::StoreSheet()
{
    // A shown table that was never stored is stored now, or a save would drop it.
    if (!FSheetChanged && Document().Base().Lists[size_t(m_shownTable)]
        && Document().Base().StorageMode != TStorageMode::FixedLength)
        return;
    WaitCursor wait;
    const int t = m_shownTable;
    TTableObj& table = Document().Base().Tables[size_t(t)];
    TCellListPtr& list = Document().Base().Lists[size_t(t)];
    table.HasTitles = m_options.CreateHeader ? 1 : 0;
    // While the shape is the stored one, cells never shown keep their stored entries as they
    // are; otherwise every cell is filled first, since the entries move with the shape.
    const bool sameShape = list && table.ColCount == XLSheet1->ColCount() && table.RowCount == XLSheet1->RowCount();
    if (!sameShape)
        FillAllCells();
    StoreSheetToTable(sameShape, Document().Base(), list, table, toAnsi(TabSet->tabText(t)), *XLSheet1);
    FSheetChanged = false;
}

void TFormEditBase1::ShowTableInSheet(int table)
{
    m_showingTable = true;
    const auto showingEnds = qScopeGuard([this] { m_showingTable = false; });
    const QPoint current(StringGridTable->GetCurCol(), StringGridTable->GetCurRow());
    XLSheet1->FillState = TXLFillState::Stop;
    StringGridTable->SetSheet(nullptr);
    // Nothing of the table shown before stays: cells, merged ranges, layers, line sizes.
    for (TXLSector sector : { sCols, sRows, sTitle, sClient })
        XLSheet1->Section(sector)->Clear();
    XLSheet1->SetColDefWidth(XLSheet1->ColDefWidth());
    XLSheet1->SetRowDefHeight(XLSheet1->RowDefHeight());
    if (m_options.CreateHeader && XLSheet1->GetSize(-1, axCols) > 100)
        XLSheet1->SetSize(-1, axCols, 100);
    LoadTableToSheet(Document().Base(), table, Document().Base().Lists[size_t(table)],
        Document().Base().Tables[size_t(table)], *XLSheet1);
    m_shownTable = table;
    // The row of field lengths is named in the title column, as the storage-method command does.
    if (Document().Base().Lists[size_t(table)] && Document().Base().StorageMode == TStorageMode::FixedLength)
        XLSheet1->WhileLoading([this] {
            if (TXLCell* corner = XLSheet1->GetCell(-1, -1))
                corner->SetAsString(toAnsi(tr("Длина поля")));
            FitLengthRowTitle();
        });
    // The current cell is filled before the grid shows the sheet: its merged range is selected
    // whole from the first frame, and the tool bars show its font and colour, not the defaults of
    // a cell still to fill.
    if (current.x() >= 0 && current.y() >= 0 && current.x() < XLSheet1->ColCount() && current.y() < XLSheet1->RowCount())
        XLSheet1->FillCell(current.x(), current.y());
    StringGridTable->SetSheet(XLSheet1);
    XLSheet1->SetModified(false);
    UpdateSelProps(StringGridTable, FSelSector);
    StartBackgroundFill();
}

void TFormEditBase1::ApplyDefaultSheetSize()
{
    if (DefaultSheet.GridFont)
        StringGridTable->setFont(*DefaultSheet.GridFont);
    XLSheet1->SetRowCount(DefaultSheet.RowCount);
    XLSheet1->SetColCount(DefaultSheet.ColCount);
    XLSheet1->SetColDefWidth(DefaultSheet.ColWidth);
    if (m_options.CreateHeader && XLSheet1->GetSize(-1, axCols) > 100)
        XLSheet1->SetSize(-1, axCols, 100);
    XLSheet1->SetRowDefHeight(DefaultSheet.RowHeight);
}

void TFormEditBase1::TabSetChange(int newTab)
{
    if (TabMovesAreTheProgram() || newTab < 0 || newTab >= kTableSlots)
        return;
    XLSheet1->FillState = TXLFillState::Stop;
    WaitCursor wait;
    const int leaving = m_shownTable;
    if (leaving != newTab && leaving >= 0 && leaving < TabSet->count()) {
        // A table that was never stored is stored now, so the next save writes it.
        if (!Document().Base().Lists[size_t(leaving)])
            FSheetChanged = true;
        // A table that cannot be stored is not left: the tab set goes back to it.
        if (!TryStoreSheet()) {
            const TTabMoveGuard programMoves(*this);
            TabSet->setCurrentIndex(leaving);
            return;
        }
    }
    if (!Document().Base().Lists[size_t(newTab)])
        ApplyDefaultSheetSize();
    ClearUndo();
    ShowTableInSheet(newTab);
    FSheetChanged = false;
    StringGridTable->SetCurCell(QPoint(0, 0));
}

} // namespace ql::kelmo
