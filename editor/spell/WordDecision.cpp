/*
 * Decides one word without any window: accepted list words get the default Correct verdict,
 * change-all words their stored replacement, and only an engine rejection gives Ask.
 */
#include "WordDecision.h"

namespace ql::spell {

TWordDecision DecideWord(TSpellEngine& engine, const TSpellLists& lists, bool listsKeepIgnored, std::string_view word)
{
    if (listsKeepIgnored && (lists.IsIgnored(word) || lists.IsAdded(word)))
        return {};
    if (std::optional<AnsiString> replacement = lists.ReplacementOf(word))
        return { TWordVerdict::ChangeAll, std::move(*replacement) };
    if (engine.Check(fromAnsi(word)))
        return {};
    return { TWordVerdict::Ask, {} };
}

} // namespace ql::spell
