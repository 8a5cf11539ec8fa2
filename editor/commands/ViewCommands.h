#pragma once
// Sizes of columns and rows, the header, the scale and the tool bars shown.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void WidenColumnTo600(TCommandContext& c);
void RestoreColumnWidth(TCommandContext& c);
void ToggleHeaderEditing(TCommandContext& c);
void NumberHeaderRows(TCommandContext& c);
void NumberHeaderColumns(TCommandContext& c);
void FocusScaleBox(TCommandContext& c);
void SetDefaultColumnWidth(TCommandContext& c);
void ApplyNumberHeaderOption(TCommandContext& c);
void ApplyNewCellsOption(TCommandContext& c);
void ShowFileBar(TCommandContext& c);
void ShowExtrasBar(TCommandContext& c);
void ShowBorderBar(TCommandContext& c);
void ShowFormatBar(TCommandContext& c);
void FitCurrentColumn(TCommandContext& c);
void FitAllColumns(TCommandContext& c);
void FitCurrentRow(TCommandContext& c);
void FitAllRows(TCommandContext& c);

} // namespace ql::kelmo
