#pragma once
// Spell checking and the choice of its engine.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

// F7: every cell of the shown table, column by column; stops when the user closes the dialog.
void OrfoMenuClick(TCommandContext& c);
// The engine items: the engine of the process becomes Hunspell or Aspell (kept when it is
// already); also run by ReadSettings with the stored engine.
void HunSpell1Click(TCommandContext& c);
void ASpell1Click(TCommandContext& c);
// The stored Aspell library file (kept for the settings file; libaspell is linked).
void BiblASpellMenuClick(TCommandContext& c);

} // namespace ql::kelmo
