#pragma once
// Find, replace, select all and sorting.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void SelectAllMenuClick(TCommandContext& c);
void FindButtonClick(TCommandContext& c);
void ReplaceToolClick(TCommandContext& c);
void SortAscending(TCommandContext& c);
void SortDescending(TCommandContext& c);

} // namespace ql::kelmo
