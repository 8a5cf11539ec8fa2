#pragma once
// Undo and redo of the shown table.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void Undo(TCommandContext& c);
void Redo(TCommandContext& c);

} // namespace ql::kelmo
