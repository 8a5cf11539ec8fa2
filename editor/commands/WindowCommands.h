#pragma once
// Windows, help, language and the options that are no check mark of their own.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void OpenNewWindow(TCommandContext& c);
void ExitProgram(TCommandContext& c);
void ApplyPrintGridLines(TCommandContext& c);
void ChooseIncludeFolder(TCommandContext& c);
void SwitchLanguage(TCommandContext& c);
void ApplyStandardButtons(TCommandContext& c);
void ShowMainWindow(TCommandContext& c);
void ShowPreviousWindow(TCommandContext& c);
void ShowNextWindow(TCommandContext& c);
void ShowHelp(TCommandContext& c);
void ShowFunctionHelp(TCommandContext& c);
void ShowAbout(TCommandContext& c);

} // namespace ql::kelmo
