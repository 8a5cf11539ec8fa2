/*
 * Makes names that Access accepts. ValidName rewrites one wanted name character by character, and
 * a NameSet then makes the result unique against the reserved names and every name it has already
 * handed out.
 */
#include "JetNames.h"

#include "JetFormat.h"

#include <algorithm>

namespace ql::jet {

namespace {

bool refused(unsigned char c, NameKind kind)
{
    if (c < 0x20)
        return true;
    switch (c) {
    case '.':
    case '!':
    case '`':
    case '[':
    case ']':
        return true;
    case '"':
        return kind == NameKind::Table;
    default:
        return false;
    }
}

} // namespace

AnsiString ValidName(std::string_view wanted, std::string_view fallback, NameKind kind)
{
    AnsiString name;
    for (char c : wanted) {
        // Blanks are dropped only while nothing has been kept yet, so "  a b" becomes "a b". A
        // refused first character becomes '_' and ends the skipping.
        if (name.empty() && c == ' ')
            continue;
        name.push_back(refused(static_cast<unsigned char>(c), kind) ? '_' : c);
    }
    if (name.size() > size_t(kMaxNameBytes))
        name.resize(size_t(kMaxNameBytes));
    return name.empty() ? AnsiString(fallback) : name;
}

bool NameSet::taken(std::string_view name) const
{
    return std::any_of(m_taken.begin(), m_taken.end(), [&](const AnsiString& t) { return ansiSameText(t, name); });
}

AnsiString NameSet::claim(const AnsiString& name)
{
    AnsiString result = name;
    for (int n = 2; taken(result); ++n) {
        const AnsiString suffix = "_" + std::to_string(n);
        // The suffix goes onto the original name, not onto the last attempt: a taken 64-byte name
        // becomes its first 62 bytes plus "_2", then its first 62 bytes plus "_3".
        result = name.substr(0, std::min(name.size(), size_t(kMaxNameBytes) - suffix.size())) + suffix;
    }
    m_taken.push_back(result);
    return result;
}

} // namespace ql::jet
