#pragma once
// The clipboard commands: cut, copy (texts, as text, formulas, the cell address), paste and
// clearing the selection's contents or formats.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void CutCells(TCommandContext& c);
void CopyCells(TCommandContext& c);
void CopyCellsAsText(TCommandContext& c);
void CopyCellAddress(TCommandContext& c);
void CopyFormulas(TCommandContext& c);
void PasteCells(TCommandContext& c);
void ClearContents(TCommandContext& c);
void ClearFormats(TCommandContext& c);

} // namespace ql::kelmo
