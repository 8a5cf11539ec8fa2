// The application commands: the function library dialog, and the script editor over this
// window with the grid and tab set exposed (a new application, or one opened from a file).
#include "ApplicationCommands.h"

#include "EditorWindows.h"
#include "FormEditBase.h"
#include "ScriptEditorModal.h"
#include "ScriptForm.h"

namespace ql::kelmo {
namespace {

// The script editor, modal over the window: a new application (1) or one opened from a file (2).
void showScriptEditor(TCommandContext& c, int tag)
{
    c.Window().ExposeGridToScripts();
    // Cells the scripts changed meanwhile are evaluated afterwards, also when the editor failed.
    struct ProcessAfterwards {
        QPointer<TFormEditBase1> window;
        ~ProcessAfterwards()
        {
            if (window)
                window->ProcessChangedCells();
        }
    } afterwards { &c.Window() };
    // A language change restarts the whole editor: every window's unsaved work is asked about.
    ide::ShowScriptEditorModal(&c.Window(), tag, ProgramLanguage, [] { return TFormEditBase1::AskToSaveAllWindows(); });
}

} // namespace

void CreateFormulaMenuClick(TCommandContext& c)
{
    TScriptForm form(&c.Window());
    form.exec();
}

void CreateExeMenuClick(TCommandContext& c)
{
    showScriptEditor(c, 1);
}

void OpenExeMenuClick(TCommandContext& c)
{
    showScriptEditor(c, 2);
}

} // namespace ql::kelmo
