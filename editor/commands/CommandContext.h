#pragma once
// What a command acts on: the window it runs in (its prompts, status bar and the few widget
// steps a command asks for), the window's document and options, and the grid's selection. The
// window builds one for each run (TFormEditBase1::Context); a command is a free function over it.
#include "CommandTable.h"
#include "XLTypes.h"

namespace ql::kelmo {

class TFormEditBase1;
class TEditorDocument;
struct TEditorOptions;

struct TCommandContext {
    TFormEditBase1& Window;
    TEditorDocument& Document;
    const TEditorOptions& Options;

    // The check mark of the command's action: a click has set it before the command runs.
    bool Checked(TCommandId id) const;
    // The grid's selection in sheet coordinates (CellSelection.h): as it is, and with the
    // clipboard's rule (the current cell when the rectangle is empty).
    TXLRect Selection() const;
    TXLRect SelectionOrCurrent() const;
};

} // namespace ql::kelmo
