#pragma once
// Links between cells (and bases) and the cells' tags and hints.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void CopyTextToHints(TCommandContext& c);
void LinkCells(TCommandContext& c);
void SetCellTag(TCommandContext& c);
void RemoveCellTags(TCommandContext& c);
void OpenLinkedCell(TCommandContext& c);

} // namespace ql::kelmo
