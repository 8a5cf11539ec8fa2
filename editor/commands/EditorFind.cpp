// The window's search bar commands: the find and replace modes, one search over the stored
// tables, the replacement in the found sheet cell; and select all.
#include "FindText.h"
#include "FindSortCommands.h"
#include "FormEditBase.h"
#include "SearchBar.h"

#include "AnsiText.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>

namespace ql::kelmo {

namespace {

void SetSearchMode(TFormEditBase1& w, TSearchMode mode)
{
    // The items only show the mode; the clicked one may have toggled itself already.
    w.Action(QStringLiteral("FindMenu"))->setChecked(mode == TSearchMode::Find);
    w.Action(QStringLiteral("FindButton"))->setChecked(mode == TSearchMode::Find);
    w.Action(QStringLiteral("RepMenu"))->setChecked(mode == TSearchMode::Replace);
    w.Action(QStringLiteral("ReplaceTool"))->setChecked(mode == TSearchMode::Replace);
    w.Panel2->ShowMode(mode);
}

} // namespace

void TFormEditBase1::FindButton1Click()
{
    // The search reads the stored tables: the shown sheet's changes go there first.
    if (!Session().TryStoreSheet())
        return;
    const AnsiString text = toAnsi(Panel2->EditEditBase2->text());
    const QPoint current = StringGridTable->GetCurCell();
    const int last = Panel2->CheckBoxEditBase1->isChecked() ? TabSet->count() - 1 : Table().Index();
    const std::optional<TFoundCell> hit
        = FindInTables(Document().Base(), Table().Index(), last, text, current.x(), current.y());
    if (!hit) {
        Prompts().ShowMessage(this, tr("Текст не найден"), tr("Просмотр закончен. Не удалось найти текст."));
        return;
    }
    if (hit->Table != Table().Index()) {
        TabSet->setCurrentIndex(hit->Table);
        // The table left could not be stored: the other one is not shown.
        if (Table().Index() != hit->Table)
            return;
    }
    StringGridTable->SetCurCell(QPoint(hit->Col, hit->Row));
    if (Panel2->Mode() == TSearchMode::Replace && !IsReadOnly())
        ReplaceInFoundCell(text, toAnsi(Panel2->EditEditBase3->text()));
    Panel2->EditEditBase2->setFocus();
}

void TFormEditBase1::ReplaceInFoundCell(const AnsiString& search, const AnsiString& replacement)
{
    const TXLRect found = TXLRect::Cell(StringGridTable->GetCurCol(), StringGridTable->GetCurRow());
    Table().FillRange(found);
    if (TXLSelection* selection = StringGridTable->GetSelection())
        selection->SetRect(found);
    TakeUndoSnapshot();
    if (TXLCell* cell = XLSheet1->GetCell(found.Left, found.Top))
        cell->SetAsString(ReplaceFirstNoCase(cell->GetAsString(), search, replacement));
    Table().MarkChanged();
    Document().SetModified(true);
}

void SelectAllMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    TXLSelection* selection = w.StringGridTable->GetSelection();
    if (selection && selection->GetSection() != w.XLSheet1->Section(sClient)) {
        w.StringGridTable->SetCurCell(QPoint(0, 0));
        selection = w.StringGridTable->GetSelection();
    }
    if (selection)
        selection->SetRect(TXLRect(0, 0, w.XLSheet1->ColCount(), w.XLSheet1->RowCount()));
}

void FindButtonClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    SetSearchMode(w, w.Panel2->Mode() == TSearchMode::Find ? TSearchMode::Hidden : TSearchMode::Find);
}

void ReplaceToolClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    SetSearchMode(w, w.Panel2->Mode() == TSearchMode::Replace ? TSearchMode::Hidden : TSearchMode::Replace);
}

} // namespace ql::kelmo
