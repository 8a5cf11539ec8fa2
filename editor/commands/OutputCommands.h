#pragma once
// Printing, reports and charts.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void PrintMenuClick(TCommandContext& c);
void PreviewPrintMenuClick(TCommandContext& c);
void CreateReportClick(TCommandContext& c);
void DiagramMenuClick(TCommandContext& c);
void OpenDiagramMenuClick(TCommandContext& c);

} // namespace ql::kelmo
