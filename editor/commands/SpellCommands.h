#pragma once
// Spell checking and the choice of its engine.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void CheckSpelling(TCommandContext& c);
void UseHunspell(TCommandContext& c);
void UseAspell(TCommandContext& c);
void ChooseAspellLibrary(TCommandContext& c);

} // namespace ql::kelmo
