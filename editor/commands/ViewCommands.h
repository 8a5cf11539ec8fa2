#pragma once
// Sizes of columns and rows, the header, the scale and the tool bars shown.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void Width500MenuClick(TCommandContext& c);
void PredWidthMenuClick(TCommandContext& c);
void ToggleHeaderEditing(TCommandContext& c);
void FormatA1ToolClick(TCommandContext& c);
void NomerHorizSagolMenuClick(TCommandContext& c);
void ScaleMenuClick(TCommandContext& c);
void WidthCellMenuClick(TCommandContext& c);
void AutoNumMenuClick(TCommandContext& c);
void AutoNewCellMenuClick(TCommandContext& c);
void ShowFileBar(TCommandContext& c);
void ShowExtrasBar(TCommandContext& c);
void ShowBorderBar(TCommandContext& c);
void ShowFormatBar(TCommandContext& c);
void FitCurrentColumn(TCommandContext& c);
void FitAllColumns(TCommandContext& c);
void FitCurrentRow(TCommandContext& c);
void FitAllRows(TCommandContext& c);

} // namespace ql::kelmo
