// The window's undo and redo commands over its pair of lists (UndoLists.h). The lists always
// belong to the shown table: switching tables, changing rows and columns, opening and saving
// empty them.
#include "CellSelection.h"
#include "UndoCommands.h"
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
    UndoCells(Document().Base(), *XLSheet1, FUndo);
    UndoStateChanged();
}

void TFormEditBase1::RedoButtonClick()
{
    if (IsReadOnly())
        return;
    RedoCells(Document().Base(), *XLSheet1, FUndo);
    UndoStateChanged();
}

void TFormEditBase1::TakeUndoSnapshot()
{
    TakeUndoSnapshot(FUndo);
}

void TFormEditBase1::TakeUndoSnapshot(TUndoLists& lists)
{
    if (IsReadOnly())
        return;
    const TXLRect cells = SelectionSheetRect(*StringGridTable);
    RecordUndoCells(
        Document().Base(), *XLSheet1, m_shownTable, cells.Left, cells.Top, cells.Right, cells.Bottom, lists);
    UndoStateChanged();
}

void TFormEditBase1::ClearUndo()
{
    ClearUndoLists(FUndo);
    UndoStateChanged();
}

void TFormEditBase1::UndoStateChanged()
{
    const bool canUndo = FUndo.Undo.Index >= 0;
    const bool canRedo = FUndo.Redo.Index >= 0;
    for (const char* name : { "UndoMenu", "UndoButton" })
        SetItemEnabled(name, canUndo);
    for (const char* name : { "RedoMenu", "RedoButton" })
        SetItemEnabled(name, canRedo);
    if (canUndo) {
        Document().SetModified(true);
        FSheetChanged = true;
    }
}

void Undo(TCommandContext& c)
{
    c.Window.UndoButtonClick();
}

void Redo(TCommandContext& c)
{
    c.Window.RedoButtonClick();
}

} // namespace ql::kelmo
