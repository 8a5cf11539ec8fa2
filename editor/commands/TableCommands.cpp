// The commands on whole tables (add, copy, delete, rename, move, show the next or previous),
// on rows and columns of the shown table, and on the sheet's counts. Rows and columns change in
// the stored table (TableEdits.h): the sheet is stored, the table changed, and the sheet shown
// from it again. The tabs are the view's; the tables, their names and count the document's.
#include "TableCommands.h"
#include "DocumentSession.h"
#include "EditorDocument.h"
#include "EditorPrompts.h"
#include "EditorView.h"
#include "ShownTable.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "TableEdits.h"
#include "XLCell.h"
#include "XLSheet.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace ql::kelmo {

namespace {

// The captions of the document's tables, as their tabs show them.
QStringList TableCaptions(TCommandContext& c)
{
    QStringList captions;
    for (int t = 0; t < c.Document.TableCount(); ++t)
        captions << c.View.TabCaption(t);
    return captions;
}

} // namespace

// ---- Whole tables ----

void AddTable(TCommandContext& c)
{
    if (c.View.IsReadOnly())
        return;
    c.Document.SetModified(true);
    QStringList captions = TableCaptions(c);
    const int added = c.Document.AddTable();
    if (added < 0)
        return;
    captions << QCoreApplication::translate("TableCommands", "Таблица %1").arg(added + 1);
    c.View.SetTabs(captions, c.Table.Index());
}

void ShowNextTable(TCommandContext& c)
{
    if (c.Table.Index() < c.Document.TableCount() - 1)
        c.View.SwitchTable(c.Table.Index() + 1);
}

void ShowPreviousTable(TCommandContext& c)
{
    if (c.Table.Index() > 0)
        c.View.SwitchTable(c.Table.Index() - 1);
}

void CopyTable(TCommandContext& c)
{
    if (c.View.IsReadOnly())
        return;
    const int source = c.Table.Index();
    QString name = c.View.TabCaption(source);
    QString columns;
    if (!Prompts().AskTableCopy(c.View.DialogParent(), name, columns))
        return;
    const QStringList before = TableCaptions(c);
    const int countBefore = c.Document.Base().TableCount;
    const int copy = c.Document.AddTable();
    if (copy < 0)
        return;
    c.View.SetTabs(before + QStringList { name }, source);
    c.Table.MarkChanged();
    if (!c.Session.TryStoreSheet()) {
        c.View.SetTabs(before, source);
        c.Document.Base().TableCount = countBefore;
        return;
    }
    // The sheet becomes the copy's: what it has not filled yet comes from the source table
    // now, since the copy has no stored cells to fill it from.
    c.Table.FillAll();
    c.View.SetTabs(before + QStringList { name }, copy);
    c.Table.SetIndex(copy);
    c.Table.ClearUndo();
    TXLSheet& sheet = c.Table.Sheet();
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
    c.Table.MarkChanged();
}

void DeleteTable(TCommandContext& c)
{
    if (c.View.IsReadOnly() || c.Document.TableCount() <= 1)
        return;
    const int t = c.Table.Index();
    if (!Prompts().AskYesNo(c.View.DialogParent(), QCoreApplication::translate("TableCommands", "Удаление таблицы"),
            QCoreApplication::translate("TableCommands", "Вы уверены, что хотите удалить таблицу %1?")
                .arg(c.View.TabCaption(t))))
        return;
    c.Document.SetModified(true);
    QStringList captions = TableCaptions(c);
    captions.removeAt(t);
    RemoveTableSlot(c.Document.Base(), t);
    // The tab to the right of the deleted one becomes current, the left one after the last.
    const int next = std::min(t, int(captions.size()) - 1);
    c.View.SetTabs(captions, next);
    // The deleted table's sheet is not stored anywhere.
    c.Table.SetIndex(-1);
    c.View.SwitchTable(next);
}

void RenameTable(TCommandContext& c)
{
    if (c.View.IsReadOnly())
        return;
    const int t = c.Table.Index();
    QString name = c.View.TabCaption(t);
    if (!Prompts().AskText(c.View.DialogParent(), QCoreApplication::translate("TableCommands", "Имя таблицы"),
            QCoreApplication::translate("TableCommands", "Введите новое имя таблицы:"), name))
        return;
    c.Document.SetModified(true);
    c.View.SetTabCaption(t, name);
    // A stored table that is not stored again before a save still carries the new name.
    c.Document.Base().Tables[size_t(t)].Name = toAnsi(name);
}

namespace {

void MoveShownTable(TCommandContext& c, int step)
{
    if (c.View.IsReadOnly())
        return;
    c.Document.SetModified(true);
    const int t = c.Table.Index();
    const int to = t + step;
    if (to < 0 || to >= c.Document.TableCount() || !c.Session.TryStoreSheet())
        return;
    SwapTableSlots(c.Document.Base(), t, to);
    // The captions go with the tables (a table never stored has no name in its record yet).
    QStringList captions = TableCaptions(c);
    captions.swapItemsAt(t, to);
    // The sheet still shows the moved table: it is not shown again.
    c.View.SetTabs(captions, to);
    c.Table.SetIndex(to);
}

} // namespace

void MoveTableLeft(TCommandContext& c)
{
    MoveShownTable(c, -1);
}

void MoveTableRight(TCommandContext& c)
{
    MoveShownTable(c, +1);
}

void ShowTablesPopup(TCommandContext& c)
{
    c.View.PopUpTablesMenu();
}

// ---- Rows and columns ----

namespace {

// Inserts or deletes the current cell's row or column in the stored table.
void EditShownLine(TCommandContext& c, bool row, bool insert)
{
    if (c.View.IsReadOnly())
        return;
    TXLSheet& sheet = c.Table.Sheet();
    const QPoint current = c.View.CurrentCell();
    const int at = row ? current.y() : current.x();
    const int count = row ? sheet.RowCount() : sheet.ColCount();
    // A title cell is current: there is no row or column of the table to change.
    if (at < 0 || at >= count)
        return;
    if (!insert && count == 1) {
        Prompts().ShowMessage(c.View.DialogParent(),
            row ? QCoreApplication::translate("TableCommands", "Удаление строки")
                : QCoreApplication::translate("TableCommands", "Удаление столбца"),
            row ? QCoreApplication::translate("TableCommands", "Последнюю строку таблицы удалить нельзя.")
                : QCoreApplication::translate("TableCommands", "Последний столбец таблицы удалить нельзя."));
        return;
    }
    if (insert && int64_t(sheet.RowCount() + (row ? 1 : 0)) * (sheet.ColCount() + (row ? 0 : 1)) > kMaxTableCells) {
        Prompts().ShowMessage(c.View.DialogParent(), QCoreApplication::translate("TableCommands", "Таблица"),
            QCoreApplication::translate("TableCommands", "В таблице не может быть больше %1 ячеек.")
                .arg(kMaxTableCells));
        return;
    }
    c.Table.ClearUndo();
    c.Table.MarkChanged();
    if (!c.Session.TryStoreSheet())
        return;
    c.Table.MarkChanged();
    c.Document.SetModified(true);
    WaitCursor wait;
    const int t = c.Table.Index();
    if (row && insert)
        InsertTableRow(c.Document.Base(), t, at, sheet.RowDefHeight());
    else if (insert)
        InsertTableColumn(c.Document.Base(), t, at, sheet.ColDefWidth());
    else if (row)
        DeleteTableRow(c.Document.Base(), t, at);
    else
        DeleteTableColumn(c.Document.Base(), t, at);
    c.View.ShowTable(t);
    const TTableObj& table = c.Document.Base().Tables[size_t(t)];
    c.View.SetCurrentCell(QPoint(std::min(current.x(), table.ColCount - 1), std::min(current.y(), table.RowCount - 1)));
}

} // namespace

void InsertRow(TCommandContext& c)
{
    EditShownLine(c, true, true);
}

void InsertColumn(TCommandContext& c)
{
    EditShownLine(c, false, true);
}

void DeleteRow(TCommandContext& c)
{
    EditShownLine(c, true, false);
}

void DeleteColumn(TCommandContext& c)
{
    EditShownLine(c, false, false);
}

// ---- Counts ----

namespace {

// Asks for the sheet's count of columns (or of rows) and sets it, within the cells a table may hold.
void AskLineCount(TCommandContext& c, bool columns)
{
    if (c.View.IsReadOnly())
        return;
    TXLSheet& sheet = c.Table.Sheet();
    QString value = QString::number(columns ? sheet.ColCount() : sheet.RowCount());
    const QString caption = columns ? QCoreApplication::translate("TableCommands", "Кол-во столбцов таблицы")
                                    : QCoreApplication::translate("TableCommands", "Кол-во строк таблицы");
    const QString question = columns
        ? QCoreApplication::translate("TableCommands", "Введите кол-во столбцов в таблице:")
        : QCoreApplication::translate("TableCommands", "Введите кол-во строк в таблице:");
    if (!Prompts().AskText(c.View.DialogParent(), caption, question, value))
        return;
    const std::optional<int> count = ParseLineCount(toAnsi(value));
    if (!count)
        return;
    const int rows = columns ? sheet.RowCount() : *count;
    const int cols = columns ? *count : sheet.ColCount();
    if (int64_t(rows) * cols > kMaxTableCells) {
        Prompts().ShowMessage(c.View.DialogParent(), QCoreApplication::translate("TableCommands", "Таблица"),
            QCoreApplication::translate("TableCommands", "В таблице не может быть больше %1 ячеек.")
                .arg(kMaxTableCells));
        return;
    }
    c.Table.Resize(rows, cols);
}

} // namespace

void SetColumnCount(TCommandContext& c)
{
    AskLineCount(c, true);
}

void SetRowCount(TCommandContext& c)
{
    AskLineCount(c, false);
}

} // namespace ql::kelmo
