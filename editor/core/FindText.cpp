#include "FindText.h"

#include "AnsiText.h"

namespace ql::kelmo {

std::optional<TFoundCell> FindInTable(
    const TArrayList& base, int table, std::string_view text, int afterCol, int afterRow)
{
    if (table < 0 || table >= kTableSlots || text.empty())
        return std::nullopt;
    const TTableObj& record = base.Tables[size_t(table)];
    const int colCount = record.ColCount;
    if (colCount <= 0)
        return std::nullopt;
    // The cell after the given one, in this table's own rows.
    int startCol = afterCol + 1;
    int startRow = afterRow;
    if (startCol >= colCount) {
        startCol = 0;
        ++startRow;
    }
    if (startRow < 0) {
        startCol = 0;
        startRow = 0;
    }
    TFoundCell found { table, 0, 0 };
    if (!FindCellContaining(base.Lists[size_t(table)], text, startCol, startRow, colCount, found.Col, found.Row))
        return std::nullopt;
    // Entries beyond the table's shape are no cells of it.
    if (found.Row >= record.RowCount)
        return std::nullopt;
    return found;
}

std::optional<TFoundCell> FindInTables(
    const TArrayList& base, int first, int last, std::string_view text, int afterCol, int afterRow)
{
    for (int t = first; t <= last; ++t)
        if (std::optional<TFoundCell> hit = FindInTable(base, t, text, afterCol, afterRow))
            return hit;
    return std::nullopt;
}

AnsiString ReplaceFirstNoCase(std::string_view text, std::string_view search, std::string_view replacement)
{
    AnsiString result(text);
    if (search.empty())
        return result;
    // Windows-1251 case mapping keeps every byte in place, so positions carry over.
    const size_t at = ansiLowerCase(text).find(ansiLowerCase(search));
    if (at != AnsiString::npos)
        result.replace(at, search.size(), replacement);
    return result;
}

} // namespace ql::kelmo
