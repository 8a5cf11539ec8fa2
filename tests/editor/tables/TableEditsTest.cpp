// Rows, columns and table slots changed in the stored form: the exact entries, titles, sizes
// and field lengths after each edit, on small tables drawn as text.
#include "TableEdits.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ql;

namespace {

using Rows = std::vector<std::string>;

// A table of the rows given ("a|b|c"), with titles: corner "#", columns "A", "B", ...,
// rows "1", "2", ...; widths 10, 20, ... (title column first), heights 5, 15, ...
// The cell "e", when there is one, carries an object with the formula "fe".
TArrayList TableOf(const Rows& rows, int cols, size_t storedEntries = size_t(-1))
{
    // Sizes and titles are built so that each vector lines up with its titles: element 0 belongs
    // to the title column or row and element k + 1 to data line k, which is how the expectations
    // in the tests below read them.
    TArrayList base;
    base.TableCount = 1;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = cols;
    t.RowCount = int(rows.size());
    // Kept as ColCount * RowCount; the tests check that every edit keeps both this product and the
    // list's length equal to it.
    t.CellCount = t.ColCount * t.RowCount;
    t.HasTitles = 1;
    t.ColTitles.push_back("#");
    // For three columns the loop gives titles #, A, B, C and widths 10, 20, 30; the width of the
    // last data column is the push after the loop.
    for (int c = 0; c < cols; ++c) {
        t.ColTitles.push_back(std::string(1, char('A' + c)));
        t.ColWidths.push_back(10 * (c + 1));
    }
    // The extra width, 40 for three columns, belongs to the last data column, so widths end up
    // with cols + 1 entries, one per entry of ColTitles.
    t.ColWidths.push_back(10 * (cols + 1));
    // Row titles have no corner entry but heights do: two rows give titles 1 and 2, heights 5 and
    // 15 here and 25 below, so 5 is the title row's height.
    for (size_t r = 0; r < rows.size(); ++r) {
        t.RowTitles.push_back(std::to_string(r + 1));
        t.RowHeights.push_back(int32_t(5 + 10 * r));
    }
    t.RowHeights.push_back(int32_t(5 + 10 * rows.size()));
    base.Lists[0] = std::make_shared<TCellList>();
    size_t index = 0;
    for (const std::string& row : rows) {
        // Each row string is split on '|'; end is clamped to the string's length when no bar is
        // left, so a|b|c yields a, b and c, and || three empty texts.
        size_t start = 0;
        for (int c = 0; c < cols; ++c, ++index) {
            const size_t end = std::min(row.find('|', start), row.size());
            const std::string text = row.substr(start, end - start);
            start = end + 1;
            // index still counts the skipped positions, so with storedEntries 4 on a 3 x 2 table
            // only a, b, c and d are put and the list stays two entries short of CellCount.
            if (index >= storedEntries)
                continue;
            std::unique_ptr<TGridObj> obj;
            // The object with formula fe travels with the cell e, so FormulaAt can find where an
            // edit moved it.
            if (text == "e") {
                obj = std::make_unique<TGridObj>();
                obj->Formula = "fe";
            }
            PutCell(base.Lists[0], int(index), text, false, true, std::move(obj));
        }
    }
    return base;
}

// Reads the table back as one '|'-joined string per row, using the record's current ColCount and
// RowCount, so a changed shape shows up as changed strings.
Rows CellsOf(const TArrayList& base, int table = 0)
{
    const TTableObj& t = base.Tables[size_t(table)];
    Rows rows;
    for (int r = 0; r < t.RowCount; ++r) {
        std::string row;
        for (int c = 0; c < t.ColCount; ++c)
            row += (c ? "|" : "") + std::string(GetCellText(base.Lists[size_t(table)], c, r, t.ColCount));
        rows.push_back(row);
    }
    return rows;
}

// Converts AnsiString vectors to std::string so gtest compares them directly with the expected
// titles.
std::vector<std::string> Texts(const std::vector<AnsiString>& v)
{
    return { v.begin(), v.end() };
}

// Where the cell "e" is now, by its object.
std::string FormulaAt(const TArrayList& base, int col, int row)
{
    // Gives an empty string both for a cell without an object and for one with another formula, so
    // a lost or misplaced object fails the check against fe.
    const TGridObj* obj = GetCellObj(base.Lists[0], col, row, base.Tables[0].ColCount);
    return obj ? std::string(obj->Formula.view()) : "";
}

enum class Edit { InsertRow, InsertCol, DeleteRow, DeleteCol };

// Inserts pass 99 as the new line's size; it shows up in the expected widths or heights exactly
// where the new column or row went. The last return is reached only for a value outside the enum.
TLineEdit Apply(TArrayList& base, Edit edit, int at)
{
    switch (edit) {
    case Edit::InsertRow:
        return InsertTableRow(base, 0, at, 99);
    case Edit::InsertCol:
        return InsertTableColumn(base, 0, at, 99);
    case Edit::DeleteRow:
        return DeleteTableRow(base, 0, at);
    case Edit::DeleteCol:
        return DeleteTableColumn(base, 0, at);
    }
    return TLineEdit::NoSuchTable;
}

// One edit on the 3 x 2 table with titles, and the whole expected state after it.
struct LineCase {
    const char* name;
    Edit edit;
    int at;
    TLineEdit outcome;
    Rows cells;
    std::vector<std::string> colTitles;
    std::vector<std::string> rowTitles;
    std::vector<int32_t> widths;
    std::vector<int32_t> heights;
    std::pair<int, int> e; // where "e" and its object are afterwards
};

TEST(TableEdits, RowsAndColumnsOfATableWithTitles)
{
    //   #  A  B  C
    //   1  a  b  c
    //   2  d  e  f
    const std::vector<std::string> cols0 { "#", "A", "B", "C" };
    const std::vector<std::string> rows0 { "1", "2" };
    const std::vector<int32_t> w0 { 10, 20, 30, 40 };
    const std::vector<int32_t> h0 { 5, 15, 25 };
    // In insert column 0 the title width 10 stays first and 99 lands before A's 20, while e moves
    // from (1, 1) to (2, 1); in delete row 0 that row's height 15 goes and 5, 25 remain. Insert
    // row 2 is refused on two rows, so an insert goes before an existing line, never past the
    // last.
    const LineCase cases[] = {
        { "insert row 0", Edit::InsertRow, 0, TLineEdit::Done, { "||", "a|b|c", "d|e|f" }, cols0, { "", "1", "2" }, w0,
            { 5, 99, 15, 25 }, { 1, 2 } },
        { "insert row 1", Edit::InsertRow, 1, TLineEdit::Done, { "a|b|c", "||", "d|e|f" }, cols0, { "1", "", "2" }, w0,
            { 5, 15, 99, 25 }, { 1, 2 } },
        { "insert column 0", Edit::InsertCol, 0, TLineEdit::Done, { "|a|b|c", "|d|e|f" }, { "#", "", "A", "B", "C" },
            rows0, { 10, 99, 20, 30, 40 }, h0, { 2, 1 } },
        { "insert column 2", Edit::InsertCol, 2, TLineEdit::Done, { "a|b||c", "d|e||f" }, { "#", "A", "B", "", "C" },
            rows0, { 10, 20, 30, 99, 40 }, h0, { 1, 1 } },
        { "delete row 0", Edit::DeleteRow, 0, TLineEdit::Done, { "d|e|f" }, cols0, { "2" }, w0, { 5, 25 }, { 1, 0 } },
        { "delete row 1", Edit::DeleteRow, 1, TLineEdit::Done, { "a|b|c" }, cols0, { "1" }, w0, { 5, 15 }, { -1, -1 } },
        { "delete column 0", Edit::DeleteCol, 0, TLineEdit::Done, { "b|c", "e|f" }, { "#", "B", "C" }, rows0,
            { 10, 30, 40 }, h0, { 0, 1 } },
        { "delete column 1", Edit::DeleteCol, 1, TLineEdit::Done, { "a|c", "d|f" }, { "#", "A", "C" }, rows0,
            { 10, 20, 40 }, h0, { -1, -1 } },
        { "delete column 2", Edit::DeleteCol, 2, TLineEdit::Done, { "a|b", "d|e" }, { "#", "A", "B" }, rows0,
            { 10, 20, 30 }, h0, { 1, 1 } },
        // Titles and positions past the end write nothing.
        { "insert row -1", Edit::InsertRow, -1, TLineEdit::OutsideTable, { "a|b|c", "d|e|f" }, cols0, rows0, w0, h0,
            { 1, 1 } },
        { "insert row 2", Edit::InsertRow, 2, TLineEdit::OutsideTable, { "a|b|c", "d|e|f" }, cols0, rows0, w0, h0,
            { 1, 1 } },
        { "insert column -1", Edit::InsertCol, -1, TLineEdit::OutsideTable, { "a|b|c", "d|e|f" }, cols0, rows0, w0, h0,
            { 1, 1 } },
        { "delete row 2", Edit::DeleteRow, 2, TLineEdit::OutsideTable, { "a|b|c", "d|e|f" }, cols0, rows0, w0, h0,
            { 1, 1 } },
        { "delete column -1", Edit::DeleteCol, -1, TLineEdit::OutsideTable, { "a|b|c", "d|e|f" }, cols0, rows0, w0, h0,
            { 1, 1 } },
        { "delete column 3", Edit::DeleteCol, 3, TLineEdit::OutsideTable, { "a|b|c", "d|e|f" }, cols0, rows0, w0, h0,
            { 1, 1 } },
    };
    // Each case starts from a fresh table, so no case sees another's edit; a refused edit must
    // leave everything as built.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        TArrayList base = TableOf({ "a|b|c", "d|e|f" }, 3);
        EXPECT_EQ(Apply(base, c.edit, c.at), c.outcome);
        const TTableObj& t = base.Tables[0];
        EXPECT_EQ(CellsOf(base), c.cells);
        // RowCount is compared with the expected row count; ColCount is covered by the CellCount
        // product and by the row strings of CellsOf.
        EXPECT_EQ(t.RowCount, int(c.cells.size()));
        EXPECT_EQ(t.CellCount, t.ColCount * t.RowCount);
        EXPECT_EQ(Texts(t.ColTitles), c.colTitles);
        EXPECT_EQ(Texts(t.RowTitles), c.rowTitles);
        EXPECT_EQ(t.ColWidths, c.widths);
        EXPECT_EQ(t.RowHeights, c.heights);
        // A first coordinate of -1 marks a case whose edit deletes e with its row or column.
        if (c.e.first >= 0) {
            EXPECT_EQ(FormulaAt(base, c.e.first, c.e.second), "fe");
        }
        // No entry may be left over or missing after the edit.
        EXPECT_EQ(base.Lists[0]->size(), size_t(t.CellCount));
    }
}

// Missing positions read as empty cells and are filled in before lines move: delete column 0 gives
// b|c and |, although the second row had no stored entries, and afterwards the list holds all 4
// entries of CellCount.
TEST(TableEdits, AShortListIsPaddedBeforeItsLinesMove)
{
    struct Case {
        const char* name;
        Edit edit;
        int at;
        Rows cells;
    };
    // Only "a", "b", "c", "d" are stored of a 3 x 2 table.
    const Case cases[] = {
        { "insert row 1", Edit::InsertRow, 1, { "a|b|c", "||", "d||" } },
        { "insert column 1", Edit::InsertCol, 1, { "a||b|c", "d|||" } },
        { "delete row 0", Edit::DeleteRow, 0, { "d||" } },
        { "delete column 0", Edit::DeleteCol, 0, { "b|c", "|" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TArrayList base = TableOf({ "a|b|c", "d|e|f" }, 3, 4);
        // Confirms the list is short before the edit, so the size check afterwards shows the
        // padding.
        ASSERT_EQ(base.Lists[0]->size(), 4u);
        EXPECT_EQ(Apply(base, c.edit, c.at), TLineEdit::Done);
        EXPECT_EQ(CellsOf(base), c.cells);
        EXPECT_EQ(base.Lists[0]->size(), size_t(base.Tables[0].CellCount));
    }
}

// Column 3 of five is taken from both rows; e, at (4, 0), moves to (3, 0) with its object.
TEST(TableEdits, DeletingAColumnOfAWideTableTakesItFromEveryRow)
{
    TArrayList base = TableOf({ "a|b|c|d|e", "f|g|h|i|j" }, 5);
    EXPECT_EQ(DeleteTableColumn(base, 0, 3), TLineEdit::Done);
    EXPECT_EQ(CellsOf(base), (Rows { "a|b|c|e", "f|g|h|j" }));
    EXPECT_EQ(FormulaAt(base, 3, 0), "fe");
}

// A table of one cell keeps its only row and column, and the table numbers 256 and -1 are refused
// with NoSuchTable.
TEST(TableEdits, TheLastRowAndColumnStay)
{
    TArrayList base = TableOf({ "a" }, 1);
    EXPECT_EQ(DeleteTableRow(base, 0, 0), TLineEdit::LastLine);
    EXPECT_EQ(DeleteTableColumn(base, 0, 0), TLineEdit::LastLine);
    EXPECT_EQ(CellsOf(base), (Rows { "a" }));
    EXPECT_EQ(InsertTableRow(base, 256, 0, 1), TLineEdit::NoSuchTable);
    EXPECT_EQ(DeleteTableColumn(base, -1, 0), TLineEdit::NoSuchTable);
}

// Without titles the widths have one entry per column, so 99 goes in at index 1 itself, between 10
// and 20, and no title is added.
TEST(TableEdits, WithoutTitlesOnlyCellsAndSizesMove)
{
    TArrayList base = TableOf({ "a|b", "c|d" }, 2);
    TTableObj& t = base.Tables[0];
    t.HasTitles = 0;
    t.ColTitles.clear();
    t.RowTitles.clear();
    t.ColWidths = { 10, 20 };
    EXPECT_EQ(InsertTableColumn(base, 0, 1, 99), TLineEdit::Done);
    EXPECT_EQ(CellsOf(base), (Rows { "a||b", "c||d" }));
    EXPECT_TRUE(t.ColTitles.empty());
    EXPECT_EQ(t.ColWidths, (std::vector<int32_t> { 10, 99, 20 }));
}

// Field lengths have no title entry, and a new column gets DefaultFieldLength 7 rather than the 99
// passed as its width: 1, 2, 3 becomes 1, 7, 2, 3, and deleting column 0 drops the 1.
TEST(TableEdits, FieldLengthsMoveWithTheirColumns)
{
    TArrayList base = TableOf({ "a|b|c" }, 3);
    base.StorageMode = TStorageMode::FixedLength;
    base.DefaultFieldLength = 7;
    base.Tables[0].FieldLengths = { 1, 2, 3 };
    EXPECT_EQ(InsertTableColumn(base, 0, 1, 99), TLineEdit::Done);
    EXPECT_EQ(base.Tables[0].FieldLengths, (std::vector<int32_t> { 1, 7, 2, 3 }));
    EXPECT_EQ(DeleteTableColumn(base, 0, 0), TLineEdit::Done);
    EXPECT_EQ(base.Tables[0].FieldLengths, (std::vector<int32_t> { 7, 2, 3 }));
}

// Cell d at index 3 shares the format of cell a at index 0. Deleting row 0 removes the owner and
// moves d to index 1, (1, 0), where it must hold its own copy of the colour and share nothing.
TEST(TableEdits, ACellThatSharedAFormatKeepsItWhenTheOwnerGoes)
{
    TArrayList base = TableOf({ "a|b", "c|d" }, 2);
    base.StorageMode = TStorageMode::SharedFormats;
    auto owner = std::make_unique<TGridObj>();
    owner->Formating = std::make_shared<TFormating>();
    owner->Formating->Color = 0x123456;
    PutCell(base.Lists[0], 0, "a", true, true, std::move(owner));
    auto sharer = std::make_unique<TGridObj>();
    sharer->SharedFormat = 0;
    PutCell(base.Lists[0], 3, "d", true, true, std::move(sharer));

    EXPECT_EQ(DeleteTableRow(base, 0, 0), TLineEdit::Done);
    const TGridObj* moved = GetCellObj(base.Lists[0], 1, 0, 2);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->SharedFormat, -1);
    ASSERT_NE(moved->Formating, nullptr);
    EXPECT_EQ(moved->Formating->Color, 0x123456);
}

// Table i holds one row of i + 1 cells whose texts name the table and column, so each slot's
// content tells which table it came from.
TArrayList FourTables()
{
    TArrayList base;
    base.TableCount = 4;
    for (int i = 0; i < 4; ++i) {
        TTableObj& t = base.Tables[size_t(i)];
        t.Name = "T" + std::to_string(i + 1);
        t.ColCount = i + 1;
        t.RowCount = 1;
        t.CellCount = t.ColCount;
        for (int c = 0; c <= i; ++c)
            PutCell(
                base.Lists[size_t(i)], c, "t" + std::to_string(i + 1) + "c" + std::to_string(c), false, true, nullptr);
    }
    return base;
}

// Removing slot 1 moves tables 3 and 4 down and clears the freed last slot; saving and reading the
// file back shows that only three tables are written.
TEST(TableEdits, DeletingTheSecondOfFourTablesMovesTheLaterOnesDown)
{
    TArrayList base = FourTables();
    ASSERT_TRUE(RemoveTableSlot(base, 1));
    EXPECT_EQ(base.TableCount, 3);
    const char* names[] = { "T1", "T3", "T4" };
    const Rows cells[] = { { "t1c0" }, { "t3c0|t3c1|t3c2" }, { "t4c0|t4c1|t4c2|t4c3" } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(base.Tables[size_t(i)].Name, names[i]);
        EXPECT_EQ(CellsOf(base, i), cells[i]);
    }
    EXPECT_EQ(base.Lists[3], nullptr);
    EXPECT_EQ(base.Tables[3].Name, "");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("three.mb"));
    ASSERT_TRUE(SaveBase(file, base, false));
    TArrayList read;
    ASSERT_TRUE(LoadBase(file, read, {}));
    EXPECT_EQ(read.TableCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.Tables[size_t(i)].Name, names[i]);
        EXPECT_EQ(CellsOf(read, i), cells[i]);
    }
}

// A swap exchanges names and cells together. The slots 256 and -1 are refused, and TableCount
// stays 4.
TEST(TableEdits, SwappingSlotsExchangesCellsAndRecords)
{
    TArrayList base = FourTables();
    ASSERT_TRUE(SwapTableSlots(base, 0, 1));
    EXPECT_EQ(base.Tables[0].Name, "T2");
    EXPECT_EQ(CellsOf(base, 0), (Rows { "t2c0|t2c1" }));
    EXPECT_EQ(base.Tables[1].Name, "T1");
    EXPECT_EQ(CellsOf(base, 1), (Rows { "t1c0" }));
    EXPECT_FALSE(SwapTableSlots(base, 0, 256));
    EXPECT_FALSE(RemoveTableSlot(base, -1));
    EXPECT_EQ(base.TableCount, 4);
}

// The text is a ';' list: spaces around numbers are dropped, empty fields and non-numbers such as
// a or 2x are skipped, a leading + is taken, and numbers outside 0 to cols - 1 (5, -1, and 3 for
// three columns) are left out; the rest stay in the order given.
TEST(TableEdits, ColumnNumbersOfTheCopyDialog)
{
    struct Case {
        const char* text;
        int cols;
        std::vector<int> columns;
    };
    const Case cases[] = {
        { "0;2", 3, { 0, 2 } },
        { "", 3, {} },
        { " 1 ; 5;-1;2", 3, { 1, 2 } },
        { "0;;2;", 3, { 0, 2 } },
        { "a;1;2x", 3, { 1 } },
        { "3", 3, {} },
        { "+1", 3, { 1 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnNumbersInTable(c.text, c.cols), c.columns) << '"' << c.text << '"';
}

// A count must be a positive whole number with only spaces around it; 0, negatives, trailing
// letters, an empty text and a value too large for int all give nullopt.
TEST(TableEdits, LineCountsTypedByTheUser)
{
    struct Case {
        const char* text;
        std::optional<int> count;
    };
    const Case cases[] = {
        { "5", 5 },
        { " 12 ", 12 },
        { "0", std::nullopt },
        { "-3", std::nullopt },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { "3x", std::nullopt },
        { "99999999999", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLineCount(c.text), c.count) << '"' << c.text << '"';
}

} // namespace
