// The shown table and the stored ones: filling sheet cells from the stored table when they
// are first needed, storing the sheet back, switching and adding tables.
//
// A stored table is shown by giving the sheet its shape only; each cell is filled from the
// table when the grid first paints it (or a command reads it), so a table of a million cells
// shows as fast as a small one. Title lines are part of the shape and are never filled.
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "SheetTransfer.h"
#include "XLGrids.h"
#include "XLPaint.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTimer>

namespace ql::kelmo {

void TFormEditBase1::ResetCellFormat(int col, int row)
{
    TXLCell* cell = XLSheet1->GetCell(col, row);
    if (!cell)
        return;
    for (int side = 0; side < kBorderSides; ++side)
        cell->SetLine(TXLSide(side), TXLLine {});
    cell->SetColor(clNone);
    TFont* font = cell->GetFont();
    font->SetColor(clBlack);
    font->SetName("Arial");
    font->SetSize(10);
    font->SetStyle(TFontStyles {});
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
    TXLCell* cell = XLSheet1->GetCell(col, row);
    if (!cell || cell->Filled())
        return;
    // Titles come with the table's shape.
    if (col < 0 || row < 0) {
        cell->SetFilled(true);
        return;
    }
    XLSheet1->FillState = 1;
    const int t = m_shownTable;
    const TCellListPtr& list = FDocument->Lists[size_t(t)];
    const TTableObj& table = FDocument->Tables[size_t(t)];
    AnsiString text;
    if (list && col < table.ColCount && row < table.RowCount) {
        const TGridObj* obj = GetCellObj(list, col, row, table.ColCount);
        // A cell without a format of its own starts from the plain one; its kind, formula,
        // link, hint and merged range still come from the table.
        if (!obj || !obj->Formating || !FDocument->WithFormatting)
            ResetCellFormat(col, row);
        if (obj)
            ApplyGridObjToSheet(*FDocument, t, obj, *XLSheet1, col, row);
        text = GetCellText(list, col, row, table.ColCount);
    } else {
        ResetCellFormat(col, row);
    }
    // The kind may have replaced the cell object.
    cell = XLSheet1->GetCell(col, row);
    if (cell) {
        cell->SetAsString(text);
        cell->SetFilled(true);
    }
    XLSheet1->FillState = 0;
    RepaintAfterFill();
}

void TFormEditBase1::RepaintAfterFill()
{
    // The paint that asked for the cells has laid out its backgrounds and merged ranges
    // before they were filled, and the grid ignores repaint requests while it paints; so the
    // repaint is queued once, on the window, and dropped with it.
    if (XLPaintDepth() == 0 || m_repaintQueued)
        return;
    m_repaintQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_repaintQueued = false;
        StringGridTable->InvalidateAll();
    });
}

void TFormEditBase1::FillAllCells()
{
    XLSheet1->FillState = 2;
    if (!XLSheet1->OnFillCell)
        return;
    for (int c = 0; c < XLSheet1->ColCount(); ++c)
        for (int r = 0; r < XLSheet1->RowCount(); ++r)
            XLSheet1->FillCell(c, r);
}

void TFormEditBase1::StoreSheet()
{
    // A shown table that was never stored is stored now, or a save would drop it.
    if (!FSheetChanged && FDocument->Lists[size_t(m_shownTable)] && FDocument->StorageMode != TStorageMode::FixedLength)
        return;
    WaitCursor wait;
    const int t = m_shownTable;
    TTableObj& table = FDocument->Tables[size_t(t)];
    TCellListPtr& list = FDocument->Lists[size_t(t)];
    table.HasTitles = Action(QStringLiteral("CreateHeadMenu"))->isChecked() ? 1 : 0;
    // While the shape is the stored one, cells never shown keep their stored entries as they
    // are; otherwise every cell is filled first, since the entries move with the shape.
    const bool sameShape = list && table.ColCount == XLSheet1->ColCount() && table.RowCount == XLSheet1->RowCount();
    if (!sameShape)
        FillAllCells();
    StoreSheetToTable(sameShape, *FDocument, list, table, toAnsi(TabSet->tabText(t)), *XLSheet1);
    FSheetChanged = false;
}

void TFormEditBase1::ShowTableInSheet(int table)
{
    XLSheet1->FillState = 2;
    StringGridTable->SetSheet(nullptr);
    // Nothing of the table shown before stays: cells, merged ranges, layers, line sizes.
    for (TXLSector sector : { sCols, sRows, sTitle, sClient })
        XLSheet1->Section(sector)->Clear();
    XLSheet1->SetColDefWidth(XLSheet1->ColDefWidth());
    XLSheet1->SetRowDefHeight(XLSheet1->RowDefHeight());
    if (Action(QStringLiteral("CreateHeadMenu"))->isChecked() && XLSheet1->GetSize(-1, axCols) > 100)
        XLSheet1->SetSize(-1, axCols, 100);
    LoadTableToSheet(*FDocument, table, FDocument->Lists[size_t(table)], FDocument->Tables[size_t(table)], *XLSheet1);
    m_shownTable = table;
    // The row of field lengths is named in the title column, as the storage-method command does.
    if (FDocument->Lists[size_t(table)] && FDocument->StorageMode == TStorageMode::FixedLength)
        XLSheet1->WhileLoading([this] {
            if (TXLCell* corner = XLSheet1->GetCell(-1, -1))
                corner->SetAsString(toAnsi(tr("Длина поля")));
        });
    StringGridTable->SetSheet(XLSheet1);
    XLSheet1->SetModified(false);
}

void TFormEditBase1::ApplyDefaultSheetSize()
{
    if (DefaultSheet.GridFont)
        StringGridTable->setFont(*DefaultSheet.GridFont);
    XLSheet1->SetRowCount(DefaultSheet.RowCount);
    XLSheet1->SetColCount(DefaultSheet.ColCount);
    XLSheet1->SetColDefWidth(DefaultSheet.ColWidth);
    if (Action(QStringLiteral("CreateHeadMenu"))->isChecked() && XLSheet1->GetSize(-1, axCols) > 100)
        XLSheet1->SetSize(-1, axCols, 100);
    XLSheet1->SetRowDefHeight(DefaultSheet.RowHeight);
}

void TFormEditBase1::TabSetChange(int newTab)
{
    if (FLoading || newTab < 0 || newTab >= kTableSlots)
        return;
    XLSheet1->FillState = 2;
    WaitCursor wait;
    const int leaving = m_shownTable;
    if (leaving != newTab && leaving >= 0 && leaving < TabSet->count()) {
        // A table that was never stored is stored now, so the next save writes it.
        if (!FDocument->Lists[size_t(leaving)])
            FSheetChanged = true;
        // A table that cannot be stored is not left: the tab set goes back to it.
        if (!TryStoreSheet()) {
            FLoading = true;
            TabSet->setCurrentIndex(leaving);
            FLoading = false;
            return;
        }
    }
    if (!FDocument->Lists[size_t(newTab)])
        ApplyDefaultSheetSize();
    ClearUndo();
    ShowTableInSheet(newTab);
    FSheetChanged = false;
    StringGridTable->SetCurCell(QPoint(0, 0));
}

void TFormEditBase1::NewTablePopupClick()
{
    if (IsReadOnly())
        return;
    FModified = true;
    if (TabSet->count() < kMaxStoredTables)
        TabSet->addTab(tr("Таблица %1").arg(TabSet->count() + 1));
}

void TFormEditBase1::NextTableMenuClick()
{
    if (TabSet->currentIndex() < TabSet->count() - 1)
        TabSet->setCurrentIndex(TabSet->currentIndex() + 1);
}

void TFormEditBase1::LostTableMeuClick()
{
    if (TabSet->currentIndex() > 0)
        TabSet->setCurrentIndex(TabSet->currentIndex() - 1);
}

} // namespace ql::kelmo
