#include "TaggedCells.h"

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

} // namespace
} // namespace ql::kelmo
