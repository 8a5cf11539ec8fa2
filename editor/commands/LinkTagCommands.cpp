// The commands that make and follow cell links and tags: the links dialog, opening the cell a
// link names (in this base or, in a new window, in another one), setting and removing tags,
// and setting hints.
//
// A relative base name in a link is found beside the base that holds the link, never in the
// working folder (ResolveLinkedBase); a document without a file finds none. Link passwords are stored
// only scrambled: they keep them out of sight, not out of reach.
#include "CellSelection.h"
#include "LinkTagCommands.h"
#include "DocumentSession.h"
#include "FormEditBase.h"
#include "WindowCellHost.h"
#include "WindowCommands.h"

#include "CellLinkRules.h"
#include "ComunicForm.h"
#include "EditorWindows.h"

#include "CellRef.h"
#include "LinkedBaseCache.h"
#include "LinkedCells.h"
#include "QuickCell.h"
#include "TaggedCells.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

namespace ql::kelmo {
namespace {

// The current cell, filled from its table first so that its link and hint are there.
TXLCell* linkFilledCurrentCell(TFormEditBase1& w)
{
    const int col = w.StringGridTable->GetCurCol();
    const int row = w.StringGridTable->GetCurRow();
    w.XLSheet1->FillCell(col, row);
    return w.XLSheet1->FindCell(col, row);
}

// Every selected cell gets hint (an empty one removes the hints).
void linkSetSelectionHints(TFormEditBase1& w, const AnsiString& hint)
{
    const TXLRect cells = SelectionSheetRect(*w.StringGridTable);
    w.Table().FillRange(cells);
    w.TakeUndoSnapshot();
    for (int col = cells.Left; col < cells.Right; ++col)
        for (int row = cells.Top; row < cells.Bottom; ++row)
            if (TXLCell* cell = w.XLSheet1->GetCell(col, row))
                cell->SetHint(hint);
    w.Table().MarkChanged();
    w.Document().SetModified(true);
}

// The stored or shown cell of the target window that carries the tag of a tag reference.
bool findLinkTag(TFormEditBase1& target, int table, int tag, int& col, int& row)
{
    if (table >= 0) {
        const TArrayList& doc = target.Document().Base();
        const TTableObj& stored = doc.Tables[size_t(table)];
        if (FindTaggedCellInTable(doc.Lists[size_t(table)], stored.ColCount, stored.RowCount, tag, col, row))
            return true;
        // A tag set since the table was last stored is only in the sheet, which shows it now.
        if (target.Table().Index() != table)
            return false;
    }
    return FindTaggedCellInSheet(*target.XLSheet1, target.Document().Base(), target.Table().Index(), tag, col, row);
}

} // namespace

void TFormEditBase1::SetUpLinkCommands()
{
    XLSheet1->OnCellDblClick = [this](QObject*, int col, int row) {
        TCommandContext c = Context();
        XLSheet1CellDblClick(c, col, row);
    };
}

// ---- The links dialog ----

void relationshipMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    TComunicForm form(&w);
    w.StringGridTable->SetEditMode(TXLEditMode::None);
    if (TXLCell* cell = linkFilledCurrentCell(w)) {
        const QString reference = fromAnsi(LinkReferencePart(cell->GetRelationShipDb()));
        form.Edit1->setText(reference);
        TLinkActions actions = ActionsFromLinkKind(LinkKindFromStored(cell->GetRelationShipD()));
        const QString formula = fromAnsi(cell->GetFormula());
        actions.Assign = !formula.isEmpty() && formula.compare(QLatin1Char('=') + reference, Qt::CaseInsensitive) == 0;
        form.SetActions(actions);
    }
    if (!RunComunicForm(form))
        return;

    std::optional<TCellReference> ref = ParseReferenceText(toAnsi(form.Edit1->text()));
    if (!ref) {
        Prompts().ShowMessage(&w, form.windowTitle(), NoReferenceMessage());
        return;
    }
    w.Document().SetModified(true);
    const TLinkActions actions = form.Actions();
    const TLinkKind kind = LinkKindFromActions(actions);
    const AnsiString password = toAnsi(form.Edit2->text());
    const AnsiString scrambled = ScrambleLinkPassword(password);
    const TLinkAdvance advance = form.IncIndex();

    // Only the current column of each selected row is linked.
    const int col = w.StringGridTable->GetCurCol();
    const TXLRect selected = c.Selection();
    const TXLRect cells(col, selected.Top, col + 1, selected.Bottom);
    w.Table().FillRange(cells);
    w.TakeUndoSnapshot();
    TWindowCellHost host(w);
    for (int row = cells.Top; row < cells.Bottom; ++row, AdvanceReference(*ref, advance)) {
        TXLCell* cell = w.XLSheet1->GetCell(col, row);
        if (!cell)
            continue;
        const AnsiString reference = FormatCellRef(ref->Base, ref->Table, ref->Col, ref->Row);
        const AnsiString link = reference + "::" + scrambled;
        cell->SetRelationShipDb(link);
        cell->SetRelationShipD(StoredLinkKind(kind));
        // The user's own link and formula: they act without the question of the base's own.
        w.Document().Trust().LinkSet(w.Table().Index(), col, row, link);
        if (actions.Assign) {
            cell->SetFormula("=" + reference);
            w.Document().Trust().Typed(w.Table().Index(), col, row, "=" + reference);
            const ScopedPasswordContext context(password);
            cell->SetAsString(
                LinkedValueOrError(ReadLinkedValue(&host, ref->Base, ref->Table, ref->Col, ref->Row), reference));
        }
    }
    w.Table().MarkChanged();
}

// ---- Opening the linked cell ----

void OpenSvyazMenuClick(TCommandContext& c)
{
    XLSheet1CellDblClick(c, c.Window().StringGridTable->GetCurCol(), c.Window().StringGridTable->GetCurRow());
}

void XLSheet1CellDblClick(TCommandContext& c, int col, int row)
{
    TFormEditBase1& w = c.Window();
    w.XLSheet1->FillCell(col, row);
    TXLCell* cell = w.XLSheet1->FindCell(col, row);
    if (!cell || !OpensLinkedCell(LinkKindFromStored(cell->GetRelationShipD())))
        return;
    const std::optional<TCellReference> ref = ParseReferenceText(cell->GetRelationShipDb());
    if (!ref)
        return;
    // The edit the double click began, or one under way, is over before anything moves.
    w.StringGridTable->SetEditMode(TXLEditMode::None);

    QPointer<TFormEditBase1> target = &w;
    if (!ref->Base.empty()) {
        const TWindowCellHost host(w);
        const QString file = ResolveLinkedBase(&host, ref->Base);
        if (file.isEmpty()) {
            w.StatusBar->showMessage(QCoreApplication::translate("LinkTagCommands", "Связанная база «%1» не найдена.")
                                         .arg(fromAnsi(ref->Base)),
                15000);
            return;
        }
        const int slot = FindFreeWindowSlot();
        if (slot < 0) {
            // No window of another document gives way to the linked base.
            Prompts().ShowMessage(&w, QCoreApplication::translate("LinkTagCommands", "Открыть связанную"),
                QCoreApplication::translate("LinkTagCommands",
                    "Связанная база «%1» не открыта: открыто наибольшее число окон (%2). Закройте одно из них.")
                    .arg(fromAnsi(ref->Base))
                    .arg(kWindowSlots - 1));
            return;
        }
        TCommandContext opener = w.Context();
        NewDocMenuClick(opener);
        target = EditorWindows[size_t(slot)];
        if (!target)
            return;
        // The window asks for the password of an enciphered base itself; a window that got
        // no base (wrong password, cancelled, unreadable) is closed again.
        if (!target->Session().Load(file)) {
            target->close();
            CurrentWindowIndex = w.Tag();
            return;
        }
        target->ShowStartPage(false);
    }

    // Switching tables stores the table left, which is no change of the document.
    const bool wasModified = target->Document().IsModified();
    int table = -1;
    if (!ref->Table.empty()) {
        table = TWindowCellHost(*target).FindTabIndex(ref->Table);
        if (table >= target->TabSet->count())
            return;
        if (table >= 0 && target->Table().Index() != table) {
            target->TabSet->setCurrentIndex(table);
            // The table left could not be stored: the linked one is not shown.
            if (target->Table().Index() != table)
                return;
        }
    }
    int atCol = ref->Col;
    int atRow = ref->Row;
    if (IsTagReference(atCol, atRow) && !findLinkTag(*target, table, ref->Col, atCol, atRow))
        return;
    if (atCol < 0 || atRow < 0 || atCol >= target->XLSheet1->ColCount() || atRow >= target->XLSheet1->RowCount())
        return;
    target->StringGridTable->SetCurCell(QPoint(atCol, atRow));
    // Once the events queued meanwhile (the new window's show and layout) have run.
    QTimer::singleShot(0, target, [target, atCol, atRow, wasModified] {
        if (!target)
            return;
        if (TXLSelection* selection = target->StringGridTable->GetSelection())
            selection->SetRect(TXLRect::Cell(atCol, atRow));
        target->raise();
        target->activateWindow();
        target->StringGridTable->setFocus();
        // Following a link changes nothing of the document: unsaved changes stay marked.
        target->Document().SetModified(wasModified);
    });
}

// ---- Tags and hints ----

void NewTagMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    TXLCell* cell = linkFilledCurrentCell(w);
    const AnsiString hint = cell ? cell->GetHint() : AnsiString();
    // The number of a tag the cell has; a plain hint is no number to start from.
    QString typed = HintIsTag(hint) ? fromAnsi(std::string_view(hint).substr(4)) : QString();
    if (!Prompts().AskText(&w, QCoreApplication::translate("LinkTagCommands", "Тэг элемента"),
            QCoreApplication::translate("LinkTagCommands", "Введите тэг для элемента"), typed))
        return;
    const std::optional<AnsiString> tag = TagHintFromTyped(typed);
    if (!tag) {
        Prompts().ShowMessage(&w, QCoreApplication::translate("LinkTagCommands", "Тэг элемента"),
            QCoreApplication::translate("LinkTagCommands", "Тэг должен иметь числовое значение больше 1."));
        return;
    }
    linkSetSelectionHints(w, *tag);
}

void DelTagMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    linkSetSelectionHints(w, AnsiString());
}

void HintMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    TXLCell* cell = linkFilledCurrentCell(w);
    const AnsiString hint = cell ? cell->GetHint() : AnsiString();
    // Only the current cell is tested: other selected cells lose their tags to the hint.
    if (HintIsTag(hint)) {
        Prompts().ShowMessage(&w, QCoreApplication::translate("LinkTagCommands", "Подсказка"),
            QCoreApplication::translate(
                "LinkTagCommands", "Невозможно установить подсказку для элемента т. к. установлен тэг."));
        return;
    }
    QString typed = fromAnsi(hint);
    if (!Prompts().AskText(&w, QCoreApplication::translate("LinkTagCommands", "Подсказка"),
            QCoreApplication::translate("LinkTagCommands", "Введите подсказку для элемента"), typed))
        return;
    linkSetSelectionHints(w, toAnsi(typed));
}

} // namespace ql::kelmo
