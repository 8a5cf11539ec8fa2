#include "WindowCommands.h"

#include "FormEditBase.h"

namespace ql::kelmo {

void OpenNewWindow(TCommandContext& c)
{
    c.Window.NewDocMenuClick();
}

void ExitProgram(TCommandContext& c)
{
    c.Window.ExitMenuClick();
}

void ApplyPrintGridLines(TCommandContext& c)
{
    c.Window.ApplyOptionsToSheet();
}

void ChooseIncludeFolder(TCommandContext& c)
{
    c.Window.DirincludefileMenuClick();
}

void SwitchLanguage(TCommandContext& c)
{
    c.Window.SwitchLanguage(0);
}

void ApplyStandardButtons(TCommandContext& c)
{
    c.Window.StandartMenuClick();
}

void ShowMainWindow(TCommandContext& c)
{
    c.Window.MainWindowMenuClick();
}

void ShowPreviousWindow(TCommandContext& c)
{
    c.Window.PrevWindowMenuClick();
}

void ShowNextWindow(TCommandContext& c)
{
    c.Window.NextWindowMenuClick();
}

void ShowHelp(TCommandContext& c)
{
    c.Window.HelpMenuClick();
}

void ShowFunctionHelp(TCommandContext& c)
{
    c.Window.HelpFuncMenuClick();
}

void ShowAbout(TCommandContext& c)
{
    c.Window.AboutMenuClick();
}

} // namespace ql::kelmo
