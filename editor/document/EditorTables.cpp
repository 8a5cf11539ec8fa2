// The shown table and the stored ones, as the window sees them: the grid around showing a
// table, storing the sheet back, switching tables. The table's own work, its filling, storing
// and undo lists, is TShownTable's (ShownTable.h).
#include "DocumentSession.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "WindowView.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>

namespace ql::kelmo {

void TFormEditBase1::SetUpCellFilling()
{
    m_table = std::make_unique<TShownTable>(Document(), *XLSheet1, this);
    m_table->OnUndoChanged = [this] { ShowUndoState(); };
    m_asker = std::make_unique<TPromptsAsker>(this);
    m_session = std::make_unique<TDocumentSession>(
        Document(), Table(), m_options, DefLenPole, m_mode, *m_editorView, *m_asker);
    StringGridTable->OnClick = [this](QObject*) { StringGridTableClick(); };
}

void TFormEditBase1::StringGridTableClick()
{
    TXLSelection* selection = StringGridTable->GetSelection();
    if (!selection || !selection->GetSection())
        return;
    Table().FillRange(selection->GetSection()->SectionToSheet(selection->GetRect()));
}

void TFormEditBase1::ShowTableInSheet(int table)
{
    const TShownTable::TShowing showing(Table());
    const QPoint current(StringGridTable->GetCurCol(), StringGridTable->GetCurRow());
    StringGridTable->SetSheet(nullptr);
    Table().Show(table, m_options.CreateHeader);
    // The row of field lengths is named in the title column, as the storage-method command does.
    if (Document().Base().Lists[size_t(table)] && Document().Base().StorageMode == TStorageMode::FixedLength)
        XLSheet1->WhileLoading([this] {
            if (TXLCell* corner = XLSheet1->GetCell(-1, -1))
                corner->SetAsString(toAnsi(tr("Длина поля")));
            Session().FitLengthRowTitle();
        });
    // The current cell is filled before the grid shows the sheet: its merged range is selected
    // whole from the first frame, and the tool bars show its font and colour, not the defaults of
    // a cell still to fill.
    if (current.x() >= 0 && current.y() >= 0 && current.x() < XLSheet1->ColCount() && current.y() < XLSheet1->RowCount())
        XLSheet1->FillCell(current.x(), current.y());
    StringGridTable->SetSheet(XLSheet1);
    XLSheet1->SetModified(false);
    UpdateSelProps(StringGridTable, FSelSector);
    Table().StartBackgroundFill();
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
    const int leaving = Table().Index();
    if (leaving != newTab && leaving >= 0 && leaving < TabSet->count()) {
        // A table that was never stored is stored now, so the next save writes it.
        if (!Document().Base().Lists[size_t(leaving)])
            Table().MarkChanged();
        // A table that cannot be stored is not left: the tab set goes back to it.
        if (!TryStoreSheet()) {
            const TTabMoveGuard programMoves(*this);
            TabSet->setCurrentIndex(leaving);
            return;
        }
    }
    if (!Document().Base().Lists[size_t(newTab)])
        ApplyDefaultSheetSize();
    Table().ClearUndo();
    ShowTableInSheet(newTab);
    Table().SetChanged(false);
    StringGridTable->SetCurCell(QPoint(0, 0));
}

} // namespace ql::kelmo
