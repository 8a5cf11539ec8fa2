#pragma once
// The window as a command sees it: the document session's view (DocumentView.h) and what the
// commands ask beyond it, the selection, the check marks, the owner of their dialogs, the status
// bar, the start page and header editing. The window implements it (TWindowView); a test gives
// a fake and runs a command with no window. The sheet is the shown table's (c.Table.Sheet()),
// the tables, their names and count are the document's.
#include "CommandTable.h"
#include "DocumentView.h"

#include "XLTypes.h"

class QWidget;

namespace ql {
class TXLSelection;
}

namespace ql::kelmo {

// How the script editor starts over the window: the tag it takes.
enum class TScriptEditorStart { NewApplication = 1, OpenApplication = 2 };

class IEditorView : public IDocumentView {
public:
    // The grid's selection in sheet coordinates: as it is, and with the clipboard's rule (the
    // current cell when the rectangle is empty).
    virtual TXLRect Selection() const = 0;
    virtual TXLRect SelectionOrCurrent() const = 0;
    // The current cell, in sheet coordinates.
    virtual QPoint CurrentCell() const = 0;
    // The grid's selection object (its section, its rectangle), which the format commands set
    // lines and styles through; null when the grid has none.
    virtual TXLSelection* GridSelection() = 0;

    // The check mark of the command's action: a click has set it before the command runs.
    virtual bool Checked(TCommandId id) const = 0;
    // The owner of the dialogs a command opens.
    virtual QWidget* DialogParent() = 0;
    // The wide middle panel of the status bar.
    virtual void ShowStatus(const QString& text) = 0;
    virtual void ShowStartPage(bool visible) = 0;
    // Header editing: the titles are edited instead of the cells.
    virtual bool HeaderEditing() const = 0;
    virtual void SetHeaderEditing(bool on) = 0;
    virtual void SetTabCaption(int table, const QString& caption) = 0;
    // The keyboard goes back to the grid.
    virtual void FocusGrid() = 0;

    // ---- Tables (TableCommands.h) ----
    // The sheet leaves the shown table for `table` as a click on its tab makes it: the table
    // left is stored first, and when it cannot be, it stays shown and its tab current.
    virtual void SwitchTable(int table) = 0;
    // The tab set's menu of table commands, at the mouse.
    virtual void PopUpTablesMenu() = 0;

    // ---- Applications (ApplicationCommands.h) ----
    // The function library dialog, modal over the window.
    virtual void ShowFunctionLibrary() = 0;
    // The script editor, modal over the window, with the grid and the tab set given to the
    // scripts; the cells they changed are evaluated afterwards.
    virtual void ShowScriptEditor(TScriptEditorStart start) = 0;
};

} // namespace ql::kelmo
