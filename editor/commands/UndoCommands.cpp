// The undo and redo commands, over the shown table's pair of lists (ShownTable.h, UndoLists.h).
// The lists always belong to the shown table: switching tables, changing rows and columns,
// opening and saving empty them.
#include "UndoCommands.h"

#include "EditorView.h"
#include "ShownTable.h"

namespace ql::kelmo {

void Undo(TCommandContext& c)
{
    // A shortcut reaches the command even while its menu is disabled.
    if (c.View.IsReadOnly())
        return;
    c.Table.UndoStep();
}

void Redo(TCommandContext& c)
{
    if (c.View.IsReadOnly())
        return;
    c.Table.RedoStep();
}

} // namespace ql::kelmo
