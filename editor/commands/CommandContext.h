#pragma once
// What a command acts on: the document, the table its sheet shows, the options, the view (the
// window as a command sees it, EditorView.h) and the document session (opening and saving). The
// window builds one for each run (TFormEditBase1::Context); a test builds one over a fake view
// and runs a command with no window. A command is a free function over it.
#include "CommandTable.h"
#include "XLTypes.h"

namespace ql::kelmo {

class IEditorView;
class TDocumentSession;
class TEditorDocument;
class TFormEditBase1;
class TShownTable;
struct TEditorOptions;

struct TCommandContext {
    // window: only while command groups still reach it (Window()); none for a fake view.
    TCommandContext(TEditorDocument& document, TShownTable& table, const TEditorOptions& options, IEditorView& view,
        TDocumentSession& session, TFormEditBase1* window = nullptr)
        : Document(document)
        , Table(table)
        , Options(options)
        , View(view)
        , Session(session)
        , m_window(window)
    {
    }

    TEditorDocument& Document;
    // The shown table; its Sheet() is the sheet the grid shows.
    TShownTable& Table;
    const TEditorOptions& Options;
    IEditorView& View;
    TDocumentSession& Session;

    // The check mark of the command's action: a click has set it before the command runs.
    bool Checked(TCommandId id) const;
    // The grid's selection in sheet coordinates: as it is, and with the clipboard's rule (the
    // current cell when the rectangle is empty).
    TXLRect Selection() const;
    TXLRect SelectionOrCurrent() const;

    // TEMPORARY: the window itself, for the command groups not yet ported onto View, Table and
    // Session. It goes with the last of them; a context made over a fake view has none.
    TFormEditBase1& Window() const;

private:
    TFormEditBase1* m_window;
};

} // namespace ql::kelmo
