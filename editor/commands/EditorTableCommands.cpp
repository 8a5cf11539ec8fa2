// The commands on whole tables (copy, delete, rename, move), on rows and columns of the shown
// table, and on the sheet's counts. Rows and columns change in the stored table
// (TableEdits.h): the sheet is stored, the table changed, and the sheet shown from it again.
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "TableEdits.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>

#include <new>
#include <stdexcept>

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

bool TFormEditBase1::TryStoreSheet()
{
    if (!FinishCellEdit())
        return false;
    // Texts the store would cut were told about; cancelled, nothing is stored.
    if (Document().Base().StorageMode == TStorageMode::FixedLength && !ConfirmFieldLengths(false))
        return false;
    QString why;
    try {
        StoreSheet();
        return true;
    } catch (const std::bad_alloc&) {
        why = tr("не хватает памяти");
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    Prompts().ShowMessage(
        this, tr("Таблица"), tr("Таблицу «%1» не удалось сохранить: %2.").arg(TabSet->tabText(Table().Index()), why));
    return false;
}

// ---- Whole tables ----

void TFormEditBase1::CopyTableMenuClick()
{
    if (IsReadOnly())
        return;
    QString name = TabSet->tabText(Table().Index());
    QString columns;
    if (!Prompts().AskTableCopy(this, name, columns) || TabSet->count() >= kMaxStoredTables)
        return;
    const TTabMoveGuard programMoves(*this);
    const int copy = TabSet->addTab(name);
    Table().MarkChanged();
    if (!TryStoreSheet()) {
        TabSet->removeTab(copy);
        return;
    }
    // The sheet becomes the copy's: what it has not filled yet comes from the source table
    // now, since the copy has no stored cells to fill it from.
    Table().FillAll();
    TabSet->setCurrentIndex(copy);
    Table().SetIndex(copy);
    Table().ClearUndo();
    XLSheet1->WhileChanging([&] {
        for (int c : ColumnNumbersInTable(toAnsi(columns), XLSheet1->ColCount()))
            for (int r = 0; r < XLSheet1->RowCount(); ++r)
                if (TXLCell* cell = XLSheet1->GetCell(c, r)) {
                    cell->SetAsString(AnsiString());
                    cell->SetAsInteger(0);
                    cell->SetFilled(true);
                }
    });
    Document().SetModified(true);
    Table().MarkChanged();
}

void TFormEditBase1::DelTablePopupClick()
{
    if (IsReadOnly() || TabSet->count() <= 1)
        return;
    const int t = Table().Index();
    if (!Prompts().AskYesNo(
            this, tr("Удаление таблицы"), tr("Вы уверены, что хотите удалить таблицу %1?").arg(TabSet->tabText(t))))
        return;
    Document().SetModified(true);
    RemoveTableSlot(Document().Base(), t);
    {
        const TTabMoveGuard programMoves(*this);
        TabSet->removeTab(t);
    }
    // The deleted table's sheet is not stored anywhere.
    Table().SetIndex(-1);
    TabSetChange(TabSet->currentIndex());
}

void TFormEditBase1::NewNameTablePopupClick()
{
    if (IsReadOnly())
        return;
    const int t = Table().Index();
    QString name = TabSet->tabText(t);
    if (!Prompts().AskText(this, tr("Имя таблицы"), tr("Введите новое имя таблицы:"), name))
        return;
    Document().SetModified(true);
    TabSet->setTabText(t, name);
    // A stored table that is not stored again before a save still carries the new name.
    Document().Base().Tables[size_t(t)].Name = toAnsi(name);
}

void TFormEditBase1::MoveTableLeftClick()
{
    MoveShownTable(-1);
}

void TFormEditBase1::MoveTableRightClick()
{
    MoveShownTable(+1);
}

void TFormEditBase1::MoveShownTable(int step)
{
    if (IsReadOnly())
        return;
    Document().SetModified(true);
    const int t = Table().Index();
    const int to = t + step;
    if (to < 0 || to >= TabSet->count() || !TryStoreSheet())
        return;
    SwapTableSlots(Document().Base(), t, to);
    // The captions go with the tables (a table never stored has no name in its record yet).
    const QString caption = TabSet->tabText(t);
    TabSet->setTabText(t, TabSet->tabText(to));
    TabSet->setTabText(to, caption);
    // The sheet still shows the moved table: it is not shown again.
    const TTabMoveGuard programMoves(*this);
    TabSet->setCurrentIndex(to);
    Table().SetIndex(to);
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

void TFormEditBase1::ListMenuClick()
{
    PopupMenuEditBase1->popup(QCursor::pos());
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
    if (quick)
        NewNameTablePopupClick();
}

void TFormEditBase1::TabSetMouseMove(QPoint pos)
{
    if (pos != LastTabClick)
        FTabClicks = 0;
}

// ---- Rows and columns ----

void TFormEditBase1::PasteStrokaMenuClick()
{
    EditShownLine(true, true);
}

void TFormEditBase1::PasteStolbMenuClick()
{
    EditShownLine(false, true);
}

void TFormEditBase1::DelStrokaMenuClick()
{
    EditShownLine(true, false);
}

void TFormEditBase1::DelStolbMenuClick()
{
    EditShownLine(false, false);
}

void TFormEditBase1::EditShownLine(bool row, bool insert)
{
    if (IsReadOnly())
        return;
    const QPoint current = StringGridTable->GetCurCell();
    const int at = row ? current.y() : current.x();
    const int count = row ? XLSheet1->RowCount() : XLSheet1->ColCount();
    // A title cell is current: there is no row or column of the table to change.
    if (at < 0 || at >= count)
        return;
    if (!insert && count == 1) {
        Prompts().ShowMessage(this, row ? tr("Удаление строки") : tr("Удаление столбца"),
            row ? tr("Последнюю строку таблицы удалить нельзя.") : tr("Последний столбец таблицы удалить нельзя."));
        return;
    }
    if (insert
        && int64_t(XLSheet1->RowCount() + (row ? 1 : 0)) * (XLSheet1->ColCount() + (row ? 0 : 1)) > kMaxTableCells) {
        Prompts().ShowMessage(this, tr("Таблица"), tr("В таблице не может быть больше %1 ячеек.").arg(kMaxTableCells));
        return;
    }
    Table().ClearUndo();
    Table().MarkChanged();
    if (!TryStoreSheet())
        return;
    Table().MarkChanged();
    Document().SetModified(true);
    WaitCursor wait;
    const int t = Table().Index();
    if (row && insert)
        InsertTableRow(Document().Base(), t, at, XLSheet1->RowDefHeight());
    else if (insert)
        InsertTableColumn(Document().Base(), t, at, XLSheet1->ColDefWidth());
    else if (row)
        DeleteTableRow(Document().Base(), t, at);
    else
        DeleteTableColumn(Document().Base(), t, at);
    ShowTableInSheet(t);
    const TTableObj& table = Document().Base().Tables[size_t(t)];
    StringGridTable->SetCurCell(
        QPoint(std::min(current.x(), table.ColCount - 1), std::min(current.y(), table.RowCount - 1)));
}

// ---- Counts ----

void TFormEditBase1::ColCountMenuClick()
{
    if (IsReadOnly())
        return;
    QString value = QString::number(XLSheet1->ColCount());
    if (!Prompts().AskText(this, tr("Кол-во столбцов таблицы"), tr("Введите кол-во столбцов в таблице:"), value))
        return;
    const std::optional<int> cols = ParseLineCount(toAnsi(value));
    if (!cols)
        return;
    if (int64_t(*cols) * XLSheet1->RowCount() > kMaxTableCells) {
        Prompts().ShowMessage(this, tr("Таблица"), tr("В таблице не может быть больше %1 ячеек.").arg(kMaxTableCells));
        return;
    }
    SetSheetSize(XLSheet1->RowCount(), *cols);
}

void TFormEditBase1::CountStrokMenuClick()
{
    if (IsReadOnly())
        return;
    QString value = QString::number(XLSheet1->RowCount());
    if (!Prompts().AskText(this, tr("Кол-во строк таблицы"), tr("Введите кол-во строк в таблице:"), value))
        return;
    const std::optional<int> rows = ParseLineCount(toAnsi(value));
    if (!rows)
        return;
    if (int64_t(*rows) * XLSheet1->ColCount() > kMaxTableCells) {
        Prompts().ShowMessage(this, tr("Таблица"), tr("В таблице не может быть больше %1 ячеек.").arg(kMaxTableCells));
        return;
    }
    SetSheetSize(*rows, XLSheet1->ColCount());
}

void TFormEditBase1::SetSheetSize(int rows, int cols)
{
    const int oldRows = XLSheet1->RowCount();
    XLSheet1->SetColCount(cols);
    XLSheet1->SetRowCount(rows);
    // Cells that exist in the added rows (left from a larger count) start over; cells made
    // later start filled or not as the sheet's option says. Positions the stored table still
    // holds (rows cut and added again before a store) would be filled from it: with the option
    // on they start empty instead.
    const int t = std::max(Table().Index(), 0);
    const bool stored = Table().Index() >= 0 && Document().Base().Lists[size_t(t)] != nullptr;
    const TTableObj& table = Document().Base().Tables[size_t(t)];
    for (int r = oldRows; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const bool fromStore = stored && r < table.RowCount && c < table.ColCount;
            TXLCell* cell = XLSheet1->NewCellsFilled && fromStore ? XLSheet1->GetCell(c, r) : XLSheet1->FindCell(c, r);
            if (cell) {
                if (XLSheet1->NewCellsFilled)
                    cell->SetAsString(AnsiString());
                cell->SetFilled(XLSheet1->NewCellsFilled);
            }
        }
    // The new shape is stored with the next store.
    Table().MarkChanged();
    Document().SetModified(true);
}

void TFormEditBase1::ExtendRowsNearEnd()
{
    int top = StringGridTable->GetCurRow();
    if (TXLSelection* selection = StringGridTable->GetSelection())
        if (TXLSection* section = selection->GetSection())
            top = section->SectionToSheet(selection->GetRect()).Top;
    // The table never grows past the cells it may hold.
    if (top >= XLSheet1->RowCount() - 2
        && int64_t(XLSheet1->RowCount() + 2) * XLSheet1->ColCount() <= kMaxTableCells)
        SetSheetSize(XLSheet1->RowCount() + 2, XLSheet1->ColCount());
}

} // namespace ql::kelmo
