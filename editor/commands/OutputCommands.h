#pragma once
// Printing, reports and charts.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void PrintTable(TCommandContext& c);
void TogglePrintPreview(TCommandContext& c);
void CreateReport(TCommandContext& c);
void ChartSelection(TCommandContext& c);
void OpenChart(TCommandContext& c);

} // namespace ql::kelmo
