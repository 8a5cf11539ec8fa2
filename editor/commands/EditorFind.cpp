// The window's search bar commands: the find and replace modes, one search over the stored
// tables, the replacement in the found sheet cell; and select all.
#include "FindText.h"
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

void TFormEditBase1::SetSearchMode(TSearchMode mode)
{
    // The items only show the mode; the clicked one may have toggled itself already.
    Action(QStringLiteral("FindMenu"))->setChecked(mode == TSearchMode::Find);
    Action(QStringLiteral("FindButton"))->setChecked(mode == TSearchMode::Find);
    Action(QStringLiteral("RepMenu"))->setChecked(mode == TSearchMode::Replace);
    Action(QStringLiteral("ReplaceTool"))->setChecked(mode == TSearchMode::Replace);
    Panel2->ShowMode(mode);
}

void TFormEditBase1::FindButtonClick()
{
    SetSearchMode(Panel2->Mode() == TSearchMode::Find ? TSearchMode::Hidden : TSearchMode::Find);
}

void TFormEditBase1::ReplaceToolClick()
{
    SetSearchMode(Panel2->Mode() == TSearchMode::Replace ? TSearchMode::Hidden : TSearchMode::Replace);
}

void TFormEditBase1::FindButton1Click()
{
    // The search reads the stored tables: the shown sheet's changes go there first.
    if (!TryStoreSheet())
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

void TFormEditBase1::SelectAllMenuClick()
{
    TXLSelection* selection = StringGridTable->GetSelection();
    if (selection && selection->GetSection() != XLSheet1->Section(sClient)) {
        StringGridTable->SetCurCell(QPoint(0, 0));
        selection = StringGridTable->GetSelection();
    }
    if (selection)
        selection->SetRect(TXLRect(0, 0, XLSheet1->ColCount(), XLSheet1->RowCount()));
}

} // namespace ql::kelmo
