#include "TaggedCells.h"

#include "XLRange.h"
#include "XLSheet.h"

#include <gtest/gtest.h>

namespace ql::kelmo {
namespace {

TEST(TaggedCells, SheetSearchGoesColumnByColumnAndIgnoresLetterCase)
{
    TXLSheet sheet;
    sheet.SetColCount(5);
    sheet.SetRowCount(5);
    // Row order would find (3,0) first; column order finds (1,4).
    sheet.GetCell(3, 0)->SetHint("Tag:5");
    sheet.GetCell(1, 4)->SetHint("TAG:5");
    sheet.GetCell(0, 0)->SetHint("Tag:55");
    sheet.GetCell(0, 1)->SetHint("Tag: 5");
    sheet.GetCell(0, 2)->SetHint("xTag:5");
    int col = -9;
    int row = -9;
    ASSERT_TRUE(FindTaggedCellInSheet(sheet, 5, col, row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 4);
    // A tag reference carries the number negative.
    ASSERT_TRUE(FindTaggedCellInSheet(sheet, -55, col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(FindTaggedCellInSheet(sheet, 6, col, row));
}

TEST(TaggedCells, SheetTitlesAreNotSearched)
{
    TXLSheet sheet;
    sheet.SetColCount(3);
    sheet.SetRowCount(3);
    sheet.SetTitleCols(1);
    sheet.SetTitleRows(1);
    sheet.GetCell(-1, 0)->SetHint("Tag:2");
    sheet.GetCell(0, -1)->SetHint("Tag:2");
    int col = 0;
    int row = 0;
    EXPECT_FALSE(FindTaggedCellInSheet(sheet, 2, col, row));
    sheet.GetCell(2, 2)->SetHint("tag:2");
    ASSERT_TRUE(FindTaggedCellInSheet(sheet, 2, col, row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 2);
}

TEST(TaggedCells, TableSearchReadsStoredHintsColumnByColumn)
{
    // 3 columns x 3 rows, but the list stores only 7 entries.
    TCellListPtr list;
    auto put = [&list](int index, const char* hint) {
        auto obj = std::make_unique<TGridObj>();
        obj->Hint = hint;
        PutCell(list, index, "", true, true, std::move(obj));
    };
    for (int i = 0; i < 7; ++i)
        put(i, "");
    put(2, "Tag:7"); // (2,0)
    put(4, "tag:7"); // (1,1): first in column order
    put(6, "TAG:8"); // (0,2)
    int col = -1;
    int row = -1;
    ASSERT_TRUE(FindTaggedCellInTable(list, 3, 3, -7, col, row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    ASSERT_TRUE(FindTaggedCellInTable(list, 3, 3, 8, col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(FindTaggedCellInTable(list, 3, 3, 9, col, row));
    // Only the table's shape is searched, and nothing at all without a list.
    EXPECT_FALSE(FindTaggedCellInTable(list, 3, 2, 8, col, row));
    EXPECT_FALSE(FindTaggedCellInTable(nullptr, 3, 3, 7, col, row));
}

// A sheet filled from its table on demand: a cell not filled yet has the hint its stored cell
// will give it; a filled one has what the sheet holds now (changed since, or stored never).
TEST(TaggedCells, SheetSearchReadsCellsNotFilledYetFromTheirTable)
{
    TArrayList document;
    document.TableCount = 2;
    TTableObj& table = document.Tables[1];
    table.ColCount = 4;
    table.RowCount = 4;
    table.CellCount = 16;
    const auto store = [&](int col, int row, const char* hint) {
        auto obj = std::make_unique<TGridObj>();
        obj->Hint = hint;
        SetCellObj(document.Lists[1], col, row, std::move(obj), "stored", 4);
    };
    store(3, 3, ""); // the list holds every cell
    store(2, 1, "Tag:3");
    store(1, 3, "tag:3");
    store(0, 2, "Tag:6");
    store(3, 3, "Tag:8");
    store(1, 1, "Tag:4");
    store(2, 0, "Tag:9");

    TXLSheet sheet;
    sheet.SetColCount(5); // one column more than the table: nothing stored there
    sheet.SetRowCount(4);
    const auto fill = [&](int col, int row, const char* hint) {
        TXLCell* cell = sheet.GetCell(col, row);
        cell->SetHint(hint);
        cell->SetFilled(true);
    };
    fill(0, 2, ""); // the tag removed in the sheet
    fill(3, 0, "TAG:8"); // above the stored one in its column
    fill(4, 0, "Tag:5"); // beyond the table
    sheet.GetCell(1, 3)->SetHint(""); // a cell that exists but was never filled
    // A filled range over (0,0)-(1,1): its covered position (1,1) answers through the range.
    fill(0, 0, "");
    TXLProRange(nullptr, sheet.Section(sClient), TXLRect(0, 0, 2, 2)).Merge();

    struct Case {
        int tag;
        bool found;
        int col, row;
    } cases[] = {
        { 3, true, 1, 3 }, // not filled: the stored hint, first in column order
        { 6, false, 0, 0 },
        { 8, true, 3, 0 },
        { 5, true, 4, 0 },
        { 4, false, 0, 0 },
        { 9, true, 2, 0 },
        { 7, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        int col = -1;
        int row = -1;
        ASSERT_EQ(FindTaggedCellInSheet(sheet, document, 1, -c.tag, col, row), c.found);
        if (c.found) {
            EXPECT_EQ(col, c.col);
            EXPECT_EQ(row, c.row);
        }
    }
    // Filled, the stored cell answers no more: (2,1) is found once (1,3) loses its tag.
    fill(1, 3, "");
    int col = -1;
    int row = -1;
    ASSERT_TRUE(FindTaggedCellInSheet(sheet, document, 1, 3, col, row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 1);
    // A table without stored cells gives unfilled cells no hint.
    EXPECT_FALSE(FindTaggedCellInSheet(sheet, document, 0, 3, col, row));
}

} // namespace
} // namespace ql::kelmo
