// The window's undo and redo commands over the shown table's pair of lists (UndoLists.h,
// ShownTable.h).
#include "CellSelection.h"
#include "FormEditBase.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>

namespace ql::kelmo {

void TFormEditBase1::UndoButtonClick()
{
    // A shortcut reaches the command even while its menu is disabled.
    if (IsReadOnly())
        return;
    UndoCells(Document().Base(), *XLSheet1, Table().Undo());
    Table().UndoChanged();
}

void TFormEditBase1::RedoButtonClick()
{
    if (IsReadOnly())
        return;
    RedoCells(Document().Base(), *XLSheet1, Table().Undo());
    Table().UndoChanged();
}

void TFormEditBase1::TakeUndoSnapshot()
{
    TakeUndoSnapshot(Table().Undo());
}

void TFormEditBase1::TakeUndoSnapshot(TUndoLists& lists)
{
    if (IsReadOnly())
        return;
    Table().RecordCells(SelectionSheetRect(*StringGridTable), lists);
}

void TFormEditBase1::ShowUndoState()
{
    const bool canUndo = Table().Undo().Undo.Index >= 0;
    const bool canRedo = Table().Undo().Redo.Index >= 0;
    for (const char* name : { "UndoMenu", "UndoButton" })
        SetItemEnabled(name, canUndo);
    for (const char* name : { "RedoMenu", "RedoButton" })
        SetItemEnabled(name, canRedo);
}

} // namespace ql::kelmo
