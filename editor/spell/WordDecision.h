#pragma once
// What the check does with one word before it asks the user: the steps that need no window.
#include "SpellEngine.h"
#include "SpellLists.h"

#include <string_view>

namespace ql::spell {

enum class TWordVerdict {
    Correct, // nothing to do
    ChangeAll, // replaced by the recorded replacement, no question
    Ask, // the engine found it wrong: the word dialog
};

struct TWordDecision {
    TWordVerdict Verdict = TWordVerdict::Correct;
    AnsiString Replacement; // for ChangeAll
};

// listsKeepIgnored: the lists' ignored and added words count (Hunspell); Aspell keeps its own.
// Order: ignored/added words, then change-all words, then the engine.
TWordDecision DecideWord(
    TSpellEngine& engine, const TSpellLists& lists, bool listsKeepIgnored, std::string_view word);

} // namespace ql::spell
