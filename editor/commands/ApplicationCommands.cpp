// The application commands: the function library dialog, and the script editor over the window
// with the grid and tab set exposed (a new application, or one opened from a file). Both are the
// window's dialogs: the commands ask the view for them.
#include "ApplicationCommands.h"

#include "EditorView.h"

namespace ql::kelmo {

void EditFunctionLibrary(TCommandContext& c)
{
    c.View.ShowFunctionLibrary();
}

void NewApplication(TCommandContext& c)
{
    c.View.ShowScriptEditor(TScriptEditorStart::NewApplication);
}

void OpenApplication(TCommandContext& c)
{
    c.View.ShowScriptEditor(TScriptEditorStart::OpenApplication);
}

} // namespace ql::kelmo
