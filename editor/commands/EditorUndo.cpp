// The undo and redo commands and the window's recording of undo steps, over its pair of lists
// (UndoLists.h). The lists always belong to the shown table: switching tables, changing rows and
// columns, opening and saving empty them.
#include "CellSelection.h"
#include "UndoCommands.h"
#include "FormEditBase.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>

namespace ql::kelmo {

void UndoButtonClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    // A shortcut reaches the command even while its menu is disabled.
    if (w.IsReadOnly())
        return;
    UndoCells(c.Document.Base(), *w.XLSheet1, w.Table().Undo());
    w.Table().UndoChanged();
}

void RedoButtonClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    RedoCells(c.Document.Base(), *w.XLSheet1, w.Table().Undo());
    w.Table().UndoChanged();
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
