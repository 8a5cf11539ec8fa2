// The shown table and the stored ones, as the window sees them: the grid around showing a
// table, switching tables when a tab is chosen, the tabs' mouse and menu, the rows added as
// the selection nears the end. The table's own work, its filling, storing and undo lists, is
// TShownTable's (ShownTable.h); the commands on tables are TableCommands.h's.
#include "DocumentSession.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "TableCommands.h"
#include "WaitCursor.h"
#include "WindowView.h"

#include "AnsiText.h"
#include "TableEdits.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>

namespace ql::kelmo {

namespace {

// The place of the last left press on a tab set, in any window.
QPoint LastTabClick;

constexpr qint64 kTabDoubleClickMs = 400;

// Presses and moves over the tabs reach the window's handlers; the toolkit's own double
// click is taken as the second press it is.
class TabSetMouseFilter : public QObject {
public:
    explicit TabSetMouseFilter(TFormEditBase1& window)
        : QObject(&window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_window.TabSetMouseDown(mouse->button(), mouse->position().toPoint());
            break;
        }
        case QEvent::MouseMove:
            m_window.TabSetMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFormEditBase1& m_window;
};

} // namespace

void TFormEditBase1::ConnectTableCommands()
{
    TabSet->setMouseTracking(true);
    TabSet->installEventFilter(new TabSetMouseFilter(*this));
    OnUndoChanged = [] {
        if (TFormEditBase1* w = CurrentEditor())
            w->Table().UndoChanged();
    };
    Table().UndoChanged();
}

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
    if (current.x() >= 0 && current.y() >= 0 && current.x() < XLSheet1->ColCount()
        && current.y() < XLSheet1->RowCount())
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
        if (!Session().TryStoreSheet()) {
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

void TFormEditBase1::TabSetContextMenu(QPoint pos)
{
    const int tab = TabSet->tabAt(pos);
    if (tab >= 0 && tab != Table().Index()) {
        TabSet->setCurrentIndex(tab);
        if (Table().Index() != tab)
            return;
    }
    PopupMenuEditBase1->popup(TabSet->mapToGlobal(pos));
}

void TFormEditBase1::TabSetMouseDown(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::LeftButton)
        return;
    LastTabClick = pos;
    ++FTabClicks;
    if (FTabClicks == 1) {
        FTabClickTime.start();
        return;
    }
    const bool quick = FTabClickTime.isValid() && FTabClickTime.elapsed() < kTabDoubleClickMs;
    FTabClicks = 0;
    if (quick) {
        TCommandContext c = Context();
        RenameTable(c);
    }
}

void TFormEditBase1::TabSetMouseMove(QPoint pos)
{
    if (pos != LastTabClick)
        FTabClicks = 0;
}

void TFormEditBase1::ExtendRowsNearEnd()
{
    int top = StringGridTable->GetCurRow();
    if (TXLSelection* selection = StringGridTable->GetSelection())
        if (TXLSection* section = selection->GetSection())
            top = section->SectionToSheet(selection->GetRect()).Top;
    // The table never grows past the cells it may hold.
    if (top >= XLSheet1->RowCount() - 2 && int64_t(XLSheet1->RowCount() + 2) * XLSheet1->ColCount() <= kMaxTableCells)
        Table().Resize(XLSheet1->RowCount() + 2, XLSheet1->ColCount());
}

} // namespace ql::kelmo
