// The commands on whole tables (add, copy, delete, rename, move, show the next or previous),
// on rows and columns of the shown table, and on the sheet's counts, with the window's tab
// presses and its storing of the sheet that says why it failed. Rows and columns change in the
// stored table (TableEdits.h): the sheet is stored, the table changed, and the sheet shown from
// it again.
#include "EditorWindows.h"
#include "TableCommands.h"
#include "DocumentSession.h"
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
    if (Document().Base().StorageMode == TStorageMode::FixedLength
        && !Session().ConfirmFieldLengths(TFieldLengthCheck::ShownSheet))
        return false;
    QString why;
    try {
        Session().StoreSheet();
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

void NewTablePopupClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    c.Document.SetModified(true);
    const int added = c.Document.AddTable();
    if (added >= 0)
        w.TabSet->addTab(QCoreApplication::translate("TableCommands", "Таблица %1").arg(added + 1));
}

void NextTableMenuClick(TCommandContext& c)
{
    QTabBar* tabs = c.Window().TabSet;
    if (tabs->currentIndex() < tabs->count() - 1)
        tabs->setCurrentIndex(tabs->currentIndex() + 1);
}

void LostTableMeuClick(TCommandContext& c)
{
    QTabBar* tabs = c.Window().TabSet;
    if (tabs->currentIndex() > 0)
        tabs->setCurrentIndex(tabs->currentIndex() - 1);
}

void CopyTableMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    QString name = w.TabSet->tabText(w.Table().Index());
    QString columns;
    if (!Prompts().AskTableCopy(&w, name, columns))
        return;
    const int countBefore = c.Document.Base().TableCount;
    const int copy = c.Document.AddTable();
    if (copy < 0)
        return;
    const TFormEditBase1::TTabMoveGuard programMoves(w);
    w.TabSet->addTab(name);
    w.Table().MarkChanged();
    if (!w.TryStoreSheet()) {
        w.TabSet->removeTab(copy);
        c.Document.Base().TableCount = countBefore;
        return;
    }
    // The sheet becomes the copy's: what it has not filled yet comes from the source table
    // now, since the copy has no stored cells to fill it from.
    w.Table().FillAll();
    w.TabSet->setCurrentIndex(copy);
    w.Table().SetIndex(copy);
    w.Table().ClearUndo();
    TXLSheet& sheet = *w.XLSheet1;
    sheet.WhileChanging([&] {
        for (int col : ColumnNumbersInTable(toAnsi(columns), sheet.ColCount()))
            for (int r = 0; r < sheet.RowCount(); ++r)
                if (TXLCell* cell = sheet.GetCell(col, r)) {
                    cell->SetAsString(AnsiString());
                    cell->SetAsInteger(0);
                    cell->SetFilled(true);
                }
    });
    c.Document.SetModified(true);
    w.Table().MarkChanged();
}

void DelTablePopupClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly() || w.TabSet->count() <= 1)
        return;
    const int t = w.Table().Index();
    if (!Prompts().AskYesNo(&w, QCoreApplication::translate("TableCommands", "Удаление таблицы"),
            QCoreApplication::translate("TableCommands", "Вы уверены, что хотите удалить таблицу %1?")
                .arg(w.TabSet->tabText(t))))
        return;
    c.Document.SetModified(true);
    RemoveTableSlot(c.Document.Base(), t);
    {
        const TFormEditBase1::TTabMoveGuard programMoves(w);
        w.TabSet->removeTab(t);
    }
    // The deleted table's sheet is not stored anywhere.
    w.Table().SetIndex(-1);
    w.TabSetChange(w.TabSet->currentIndex());
}

void NewNameTablePopupClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    const int t = w.Table().Index();
    QString name = w.TabSet->tabText(t);
    if (!Prompts().AskText(&w, QCoreApplication::translate("TableCommands", "Имя таблицы"),
            QCoreApplication::translate("TableCommands", "Введите новое имя таблицы:"), name))
        return;
    c.Document.SetModified(true);
    w.TabSet->setTabText(t, name);
    // A stored table that is not stored again before a save still carries the new name.
    c.Document.Base().Tables[size_t(t)].Name = toAnsi(name);
}

namespace {

void MoveShownTable(TCommandContext& c, int step)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    c.Document.SetModified(true);
    const int t = w.Table().Index();
    const int to = t + step;
    if (to < 0 || to >= w.TabSet->count() || !w.TryStoreSheet())
        return;
    SwapTableSlots(c.Document.Base(), t, to);
    // The captions go with the tables (a table never stored has no name in its record yet).
    const QString caption = w.TabSet->tabText(t);
    w.TabSet->setTabText(t, w.TabSet->tabText(to));
    w.TabSet->setTabText(to, caption);
    // The sheet still shows the moved table: it is not shown again.
    const TFormEditBase1::TTabMoveGuard programMoves(w);
    w.TabSet->setCurrentIndex(to);
    w.Table().SetIndex(to);
}

} // namespace

void MoveTableLeftClick(TCommandContext& c)
{
    MoveShownTable(c, -1);
}

void MoveTableRightClick(TCommandContext& c)
{
    MoveShownTable(c, +1);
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

void ListMenuClick(TCommandContext& c)
{
    c.Window().PopupMenuEditBase1->popup(QCursor::pos());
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
        NewNameTablePopupClick(c);
    }
}

void TFormEditBase1::TabSetMouseMove(QPoint pos)
{
    if (pos != LastTabClick)
        FTabClicks = 0;
}

// ---- Rows and columns ----

namespace {

// Inserts or deletes the current cell's row or column in the stored table.
void EditShownLine(TCommandContext& c, bool row, bool insert)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    TXLSheet& sheet = *w.XLSheet1;
    const QPoint current = w.StringGridTable->GetCurCell();
    const int at = row ? current.y() : current.x();
    const int count = row ? sheet.RowCount() : sheet.ColCount();
    // A title cell is current: there is no row or column of the table to change.
    if (at < 0 || at >= count)
        return;
    if (!insert && count == 1) {
        Prompts().ShowMessage(&w,
            row ? QCoreApplication::translate("TableCommands", "Удаление строки")
                : QCoreApplication::translate("TableCommands", "Удаление столбца"),
            row ? QCoreApplication::translate("TableCommands", "Последнюю строку таблицы удалить нельзя.")
                : QCoreApplication::translate("TableCommands", "Последний столбец таблицы удалить нельзя."));
        return;
    }
    if (insert && int64_t(sheet.RowCount() + (row ? 1 : 0)) * (sheet.ColCount() + (row ? 0 : 1)) > kMaxTableCells) {
        Prompts().ShowMessage(&w, QCoreApplication::translate("TableCommands", "Таблица"),
            QCoreApplication::translate("TableCommands", "В таблице не может быть больше %1 ячеек.")
                .arg(kMaxTableCells));
        return;
    }
    w.Table().ClearUndo();
    w.Table().MarkChanged();
    if (!w.TryStoreSheet())
        return;
    w.Table().MarkChanged();
    c.Document.SetModified(true);
    WaitCursor wait;
    const int t = w.Table().Index();
    if (row && insert)
        InsertTableRow(c.Document.Base(), t, at, sheet.RowDefHeight());
    else if (insert)
        InsertTableColumn(c.Document.Base(), t, at, sheet.ColDefWidth());
    else if (row)
        DeleteTableRow(c.Document.Base(), t, at);
    else
        DeleteTableColumn(c.Document.Base(), t, at);
    w.ShowTableInSheet(t);
    const TTableObj& table = c.Document.Base().Tables[size_t(t)];
    w.StringGridTable->SetCurCell(
        QPoint(std::min(current.x(), table.ColCount - 1), std::min(current.y(), table.RowCount - 1)));
}

} // namespace

void PasteStrokaMenuClick(TCommandContext& c)
{
    EditShownLine(c, true, true);
}

void PasteStolbMenuClick(TCommandContext& c)
{
    EditShownLine(c, false, true);
}

void DelStrokaMenuClick(TCommandContext& c)
{
    EditShownLine(c, true, false);
}

void DelStolbMenuClick(TCommandContext& c)
{
    EditShownLine(c, false, false);
}

// ---- Counts ----

namespace {

// Asks for the sheet's count of columns (or of rows) and sets it, within the cells a table may hold.
void AskLineCount(TCommandContext& c, bool columns)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    TXLSheet& sheet = *w.XLSheet1;
    QString value = QString::number(columns ? sheet.ColCount() : sheet.RowCount());
    const QString caption = columns ? QCoreApplication::translate("TableCommands", "Кол-во столбцов таблицы")
                                    : QCoreApplication::translate("TableCommands", "Кол-во строк таблицы");
    const QString question = columns
        ? QCoreApplication::translate("TableCommands", "Введите кол-во столбцов в таблице:")
        : QCoreApplication::translate("TableCommands", "Введите кол-во строк в таблице:");
    if (!Prompts().AskText(&w, caption, question, value))
        return;
    const std::optional<int> count = ParseLineCount(toAnsi(value));
    if (!count)
        return;
    const int rows = columns ? sheet.RowCount() : *count;
    const int cols = columns ? *count : sheet.ColCount();
    if (int64_t(rows) * cols > kMaxTableCells) {
        Prompts().ShowMessage(&w, QCoreApplication::translate("TableCommands", "Таблица"),
            QCoreApplication::translate("TableCommands", "В таблице не может быть больше %1 ячеек.")
                .arg(kMaxTableCells));
        return;
    }
    w.SetSheetSize(rows, cols);
}

} // namespace

void ColCountMenuClick(TCommandContext& c)
{
    AskLineCount(c, true);
}

void CountStrokMenuClick(TCommandContext& c)
{
    AskLineCount(c, false);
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
