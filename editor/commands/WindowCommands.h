#pragma once
// Windows, help, language and the options that are no check mark of their own.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void NewDocMenuClick(TCommandContext& c);
void ExitMenuClick(TCommandContext& c);
void ApplyPrintGridLines(TCommandContext& c);
void DirincludefileMenuClick(TCommandContext& c);
void SwitchLanguage(TCommandContext& c);
void StandartMenuClick(TCommandContext& c);
void MainWindowMenuClick(TCommandContext& c);
void PrevWindowMenuClick(TCommandContext& c);
void NextWindowMenuClick(TCommandContext& c);
void HelpMenuClick(TCommandContext& c);
void HelpFuncMenuClick(TCommandContext& c);
void AboutMenuClick(TCommandContext& c);

} // namespace ql::kelmo
