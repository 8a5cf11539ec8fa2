// The grid's edit-mode changes. The grid raises them when in-place editing starts and ends
// (with itself as sender), and once more without a sender after an explicitly stopped edit was
// stored, so that second notification keeps the cell's formula.
//
// While the in-place editor is open no formula runs: the cell then shows its formula, which is
// evaluated when the edit ends, and the queue of changed cells waits for that end too.
//
// The edit-start text belongs to the cell it was taken from and to one edit: a capture left by
// an edit that ended without a change is dropped when the next edit starts, so the undo step
// and the numeric change of another cell never use it.
#include "FormEditBase.h"
#include "WindowCellHost.h"

#include "NumericChange.h"

#include "SheetTransfer.h"
#include "UndoLists.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>

namespace ql::kelmo {
namespace {

QString EditModeText(TXLEditMode mode)
{
    switch (mode) {
    case TXLEditMode::Entering:
        return QCoreApplication::translate("TFormEditBase1", "Ввод");
    case TXLEditMode::Editing:
        return QCoreApplication::translate("TFormEditBase1", "Редактирование");
    default:
        return {};
    }
}

} // namespace

void TFormEditBase1::StringGridTableEditModeChanged(QObject* sender)
{
    if (StartPageVisible())
        ShowStartPage(false);
    const TXLEditMode mode = StringGridTable->GetEditMode();
    const bool editing = mode != TXLEditMode::None;
    StatusPanels[1]->setText(EditModeText(mode));
    // Ctrl+X, Ctrl+C and Ctrl+V belong to the in-place editor while it is open.
    const std::pair<const char*, const char*> clipboardItems[]
        = { { "CutMenu", "Ctrl+X" }, { "CopyMenu", "Ctrl+C" }, { "PasteMenu", "Ctrl+V" } };
    for (const auto& [name, keys] : clipboardItems)
        if (QAction* item = Action(QString::fromLatin1(name)))
            item->setShortcut(editing ? QKeySequence() : QKeySequence(QString::fromLatin1(keys)));

    const int col = StringGridTable->GetCurCol();
    const int row = StringGridTable->GetCurRow();
    if (editing) {
        // A capture of an earlier edit (ended without a change) is not this edit's.
        m_editStart.reset();
    } else if (EvaluateCell(col, row, sender == nullptr, false)) {
        ProcessChangedCells();
    }

    TXLCell* cell = XLSheet1->FindCell(col, row);
    const AnsiString text = cell ? cell->GetAsString() : AnsiString();
    if (!editing) {
        if (!m_editStart || m_editStart->Table != Table().Index() || m_editStart->Col != col || m_editStart->Row != row
            || !cell || text == m_editStart->Text)
            return;
        const AnsiString before = m_editStart->Text;
        RecordTypedEdit(col, row, before);
        // A cell whose link adds or subtracts its numeric change; a link the user set here
        // is the user's own.
        const AnsiString link = cell->GetRelationShipDb();
        TWindowCellHost host(*this, Document().Trust().IsOwnLink(Table().Index(), col, row, link));
        const NumericChangeResult change
            = ApplyNumericChangeRule(&host, LinkKindFromStored(cell->GetRelationShipD()), link, before, text);
        if (change.linkedChanged)
            Document().SetLinkedCellsChanged(true);
        TellLinkNotWritten(change, link);
        m_editStart.reset();
        if (text.find('\r') != AnsiString::npos)
            AutoFitSelection();
        return;
    }
    if (!text.empty() && text[0] == '=')
        return;
    m_editStart = TEditStart { Table().Index(), col, row, text };
}

bool TFormEditBase1::FinishCellEdit()
{
    if (StringGridTable->GetEditMode() == TXLEditMode::None)
        return true;
    StringGridTable->SetEditMode(TXLEditMode::None);
    return StringGridTable->GetEditMode() == TXLEditMode::None;
}

void TFormEditBase1::RecordTypedEdit(int col, int row, const AnsiString& before)
{
    // The cell as it is now, with its format whatever the document's setting; its text as it
    // was when the edit began.
    std::unique_ptr<TGridObj> snapshot
        = GridObjFromSheetCell(nullptr, *XLSheet1, col, row, true, Document().Base().StorageMode);
    PushUndoText(
        before, Table().Undo().Undo, Table().Undo().Redo, NewUndoStep(col, row, Table().Index(), std::move(snapshot)), true);
    Table().UndoChanged();
}

} // namespace ql::kelmo
