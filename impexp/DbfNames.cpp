/*
 * Builds the DBF field names for the first columnCount columns of a table. baseName turns one
 * column's title, or its number, into a trimmed name of at most kDbfNameBytes bytes, and
 * DbfFieldNames walks the columns in order, numbering any name already taken so all names differ
 * without regard to case.
 */
#include "DbfNames.h"

#include "ValueText.h"

#include <set>
#include <string_view>

namespace ql::impexp {
namespace {

AnsiString baseName(const TTableObj& table, int col)
{
    std::string_view title;
    // The title of column col sits at ColTitles[col + 1], so this index must stay below the
    // vector's size.
    if (table.HasTitles && size_t(col) + 1 < table.ColTitles.size())
        title = table.ColTitles[size_t(col) + 1];
    // A zero byte would end the name in the file.
    title = TrimmedText(title.substr(0, title.find('\0')));
    AnsiString name = title.empty() ? std::to_string(col + 1) : AnsiString(title);
    // The cut can leave a blank at the end, which is then dropped: "Net price value" becomes "Net
    // price ", then "Net price".
    name.resize(TrimmedText(std::string_view(name).substr(0, kDbfNameBytes)).size());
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
        // Case is ignored: a second "NAME" after "name" becomes "NAME_2", and a 10-byte
        // "Population" taken twice becomes "Populati_2".
        for (int k = 2; taken.count(ansiLowerCase(name)); ++k) {
            const AnsiString suffix = "_" + std::to_string(k);
            name = base.substr(0, kDbfNameBytes - suffix.size()) + suffix;
        }
        // Generated names are recorded too, so a later column titled "Name_2" gets its own suffix.
        taken.insert(ansiLowerCase(name));
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace ql::impexp
