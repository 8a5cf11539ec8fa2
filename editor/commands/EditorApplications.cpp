// The application commands: the script editor over this window, the grid and tab set exposed.
#include "FormEditBase.h"
#include "ApplicationCommands.h"

#include "EditorWindows.h"
#include "ScriptEditorModal.h"

namespace ql::kelmo {

void TFormEditBase1::CreateExeMenuClick()
{
    ShowScriptEditor(1);
}

void TFormEditBase1::OpenExeMenuClick()
{
    ShowScriptEditor(2);
}

void TFormEditBase1::ShowScriptEditor(int tag)
{
    ExposeGridToScripts();
    // Cells the scripts changed meanwhile are evaluated afterwards, also when the editor failed.
    struct ProcessAfterwards {
        QPointer<TFormEditBase1> window;
        ~ProcessAfterwards()
        {
            if (window)
                window->ProcessChangedCells();
        }
    } afterwards { this };
    // A language change restarts the whole editor: every window's unsaved work is asked about.
    ide::ShowScriptEditorModal(this, tag, ProgramLanguage, [] { return AskToSaveAllWindows(); });
}

void NewApplication(TCommandContext& c)
{
    c.Window.CreateExeMenuClick();
}

void OpenApplication(TCommandContext& c)
{
    c.Window.OpenExeMenuClick();
}

} // namespace ql::kelmo
