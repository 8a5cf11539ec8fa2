/*
 * Holds ignored, added and change-all words in plain vectors that every query searches from the
 * start. IgnoreAll and Add skip a word already present under a case-blind comparison, so each of
 * those lists holds a word once. ChangeAll always appends, and ReplacementOf returns the
 * replacement at the index of the first exact match.
 */
#include "SpellLists.h"

#include <algorithm>

namespace ql::spell {
namespace {

bool listHolds(const std::vector<AnsiString>& list, std::string_view word)
{
    return std::any_of(list.begin(), list.end(), [word](const AnsiString& w) { return ansiSameText(w, word); });
}

} // namespace

void TSpellLists::IgnoreAll(std::string_view word)
{
    if (!listHolds(m_ignored, word))
        m_ignored.emplace_back(word);
}

void TSpellLists::Add(std::string_view word)
{
    if (!listHolds(m_added, word))
        m_added.emplace_back(word);
}

void TSpellLists::ChangeAll(std::string_view word, std::string_view replacement)
{
    // Both pushes keep the two lists the same length, which ReplacementOf relies on when it
    // indexes m_replacements by the found word's position.
    m_changeWords.emplace_back(word);
    m_replacements.emplace_back(replacement);
}

bool TSpellLists::IsIgnored(std::string_view word) const
{
    return listHolds(m_ignored, word);
}

bool TSpellLists::IsAdded(std::string_view word) const
{
    return listHolds(m_added, word);
}

std::optional<AnsiString> TSpellLists::ReplacementOf(std::string_view word) const
{
    const auto found = std::find(m_changeWords.begin(), m_changeWords.end(), word);
    if (found == m_changeWords.end())
        return std::nullopt;
    return m_replacements[size_t(found - m_changeWords.begin())];
}

void TSpellLists::Clear()
{
    m_ignored.clear();
    m_added.clear();
    m_changeWords.clear();
    m_replacements.clear();
}

} // namespace ql::spell
