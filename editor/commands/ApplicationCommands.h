#pragma once
// The function library and the applications (scripts) the user writes.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void EditFunctionLibrary(TCommandContext& c);
void NewApplication(TCommandContext& c);
void OpenApplication(TCommandContext& c);

} // namespace ql::kelmo
