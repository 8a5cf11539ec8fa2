// Finding and replacing text in the stored tables, without a window.
#include "FindText.h"

#include "TableFunc.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using ql::kelmo::FindInTable;
using ql::kelmo::FindInTables;
using ql::kelmo::ReplaceFirstNoCase;
using ql::kelmo::TFoundCell;

// Adds a table drawn row by row.
void addFindTable(ql::TArrayList& base, std::initializer_list<std::vector<std::string>> rows)
{
    const int t = base.TableCount++;
    ql::TTableObj& table = base.Tables[size_t(t)];
    table.RowCount = int(rows.size());
    table.ColCount = int(rows.begin()->size());
    table.CellCount = table.RowCount * table.ColCount;
    int r = 0;
    for (const auto& row : rows) {
        for (int c = 0; c < table.ColCount; ++c)
            ql::SetCellText(base.Lists[size_t(t)], c, r, row[size_t(c)], table.ColCount);
        ++r;
    }
}

std::string where(const std::optional<TFoundCell>& hit)
{
    if (!hit)
        return "none";
    return std::to_string(hit->Table) + ":" + std::to_string(hit->Col) + "," + std::to_string(hit->Row);
}

TEST(FindText, ReplacesTheFirstOccurrenceWithoutRegardToCase)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        { "xABCy", "abc", "Q", "xQy" },
        { "abc abc", "ABC", "Z", "Z abc" }, // one occurrence per replace
        { "Привет МИР", "мир", "свет", "Привет свет" },
        { "xyz", "abc", "Q", "xyz" }, // absent: unchanged
        { "xyz", "", "Q", "xyz" }, // empty search: unchanged
        { "ab", "ab", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The Cyrillic texts above are UTF-8 in the source; the cells hold Windows-1251 bytes.
        const ql::AnsiString text = ql::toAnsi(QString::fromUtf8(c.text));
        const ql::AnsiString search = ql::toAnsi(QString::fromUtf8(c.search));
        const ql::AnsiString replacement = ql::toAnsi(QString::fromUtf8(c.replacement));
        EXPECT_EQ(ql::fromAnsi(ReplaceFirstNoCase(text, search, replacement)), QString::fromUtf8(c.expected));
    }
}

TEST(FindText, WalksRowByRowFromTheCellAfterTheCurrentOne)
{
    ql::TArrayList base;
    addFindTable(base,
        {
            { "abc", "x", "xABCy" },
            { "ABC", "no", "" },
            { "", "", "zabc" },
        });
    struct Case {
        int afterCol;
        int afterRow;
        const char* expected;
    };
    const Case cases[] = {
        { -1, 0, "0:0,0" }, // before the first cell: the first cell itself
        { 0, 0, "0:2,0" }, // the current cell itself is skipped
        { 2, 0, "0:0,1" }, // after the last column: column 0 of the next row
        { 0, 1, "0:2,2" }, { 2, 2, "none" }, // the end of the table: no wrap to the beginning
        { 7, 0, "0:0,1" }, // a column beyond the table's own count: the next row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.afterCol) + "," + std::to_string(c.afterRow));
        EXPECT_EQ(where(FindInTable(base, 0, "abc", c.afterCol, c.afterRow)), c.expected);
    }
    EXPECT_EQ(where(FindInTable(base, 0, "", -1, 0)), "none");
    EXPECT_EQ(where(FindInTable(base, 0, "missing", -1, 0)), "none");
}

TEST(FindText, EachTableIsReadWithItsOwnColumnCount)
{
    ql::TArrayList base;
    addFindTable(base, { { "a", "b", "c", "d", "e" }, { "f", "g", "h", "i", "j" } }); // 5 columns
    addFindTable(base, { { "p", "q" }, { "r", "s" } }); // 2 columns, nothing found
    addFindTable(base, { { "k", "l", "m" }, { "n", "key", "o" } }); // 3 columns: the hit at 1,1
    // Searching every table from the second, after cell (0, 0).
    EXPECT_EQ(where(FindInTables(base, 1, 2, "KEY", 0, 0)), "2:1,1");
    // Without "all tables" only the shown table is searched.
    EXPECT_EQ(where(FindInTables(base, 1, 1, "key", 0, 0)), "none");
    // The shown table is not searched again when the search starts after it.
    EXPECT_EQ(where(FindInTables(base, 1, 2, "c", 0, 0)), "none");
    EXPECT_EQ(where(FindInTables(base, 0, 2, "c", 0, 0)), "0:2,0");
    // The search starts after the current position in every table: past the hit in table 2.
    EXPECT_EQ(where(FindInTables(base, 1, 2, "key", 1, 1)), "none");
}

} // namespace
