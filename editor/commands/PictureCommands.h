#pragma once
// Pictures and hyperlinks in cells.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void PictMenuClick(TCommandContext& c);
void HyperLinkMenuClick(TCommandContext& c);
void TransPictPopupClick(TCommandContext& c);

} // namespace ql::kelmo
