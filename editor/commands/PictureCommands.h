#pragma once
// Pictures and hyperlinks in cells.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void InsertPicture(TCommandContext& c);
void InsertHyperlink(TCommandContext& c);
void ToggleTransparentPicture(TCommandContext& c);

} // namespace ql::kelmo
