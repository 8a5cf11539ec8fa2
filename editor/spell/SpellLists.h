#pragma once
// The words a spell check remembers besides its engine: words ignored everywhere, words added,
// and words to change everywhere with their replacements. The Hunspell engine keeps one set for
// its whole life; an Aspell check keeps only the change-all words, new for every run (Aspell
// keeps ignored and added words itself).
//
// Ignored and added words are compared without regard to case; change-all words exactly, the
// first recorded replacement of a word winning.
#include "AnsiText.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ql::spell {

class TSpellLists {
public:
    void IgnoreAll(std::string_view word);
    void Add(std::string_view word);
    void ChangeAll(std::string_view word, std::string_view replacement);

    bool IsIgnored(std::string_view word) const;
    bool IsAdded(std::string_view word) const;
    std::optional<AnsiString> ReplacementOf(std::string_view word) const;

    void Clear();
    int ChangeAllCount() const { return int(m_changeWords.size()); }

private:
    std::vector<AnsiString> m_ignored;
    std::vector<AnsiString> m_added;
    // Two parallel lists: the word and what replaces it.
    std::vector<AnsiString> m_changeWords;
    std::vector<AnsiString> m_replacements;
};

} // namespace ql::spell
