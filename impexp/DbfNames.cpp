#include "DbfNames.h"

#include <set>
#include <string_view>

namespace ql::impexp {
namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

AnsiString baseName(const TTableObj& table, int col)
{
    std::string_view title;
    if (table.HasTitles && size_t(col) + 1 < table.ColTitles.size())
        title = table.ColTitles[size_t(col) + 1];
    // A zero byte would end the name in the file.
    title = trimmed(title.substr(0, title.find('\0')));
    AnsiString name = title.empty() ? std::to_string(col + 1) : AnsiString(title);
    name.resize(trimmed(std::string_view(name).substr(0, kDbfNameBytes)).size());
    return name;
}

} // namespace

std::vector<AnsiString> DbfFieldNames(const TTableObj& table, int columnCount)
{
    std::vector<AnsiString> names;
    std::set<AnsiString> taken; // lower case
    for (int c = 0; c < columnCount; ++c) {
        const AnsiString base = baseName(table, c);
        AnsiString name = base;
        for (int k = 2; taken.count(ansiLowerCase(name)); ++k) {
            const AnsiString suffix = "_" + std::to_string(k);
            name = base.substr(0, kDbfNameBytes - suffix.size()) + suffix;
        }
        taken.insert(ansiLowerCase(name));
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace ql::impexp
