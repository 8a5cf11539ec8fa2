// The record layout's jump table: readers derive the number of jump entries from a
// record's length and skip only the last unused one, so no record may carry two unused
// entries where an offset entry numbered 255 (the value of an unused entry) exists.
#include "JetRow.h"

#include <gtest/gtest.h>

using namespace ql::jet;

namespace {

TEST(JetRow, JumpCountFollowsTheLengthAndLeavesAtMostOneUnusedEntryAt255Columns)
{
    for (int columns : { 1, 2, 200, 254, 255 }) {
        const RowShape shape { columns, 0, columns };
        const int bitmap = (columns + 7) / 8;
        for (int bytes = 0; bytes <= kMaxRowBytes; ++bytes) {
            const RowGeometry g = MeasureRow(shape, bytes);
            SCOPED_TRACE(testing::Message() << columns << " columns, " << bytes << " bytes");
            ASSERT_EQ(g.jumps, (g.length - 1) / 256);
            ASSERT_EQ(g.length, g.dataEnd + columns + 1 + g.jumps + 1 + bitmap);
            ASSERT_EQ(g.dataEnd, 1 + g.padding + bytes);
            ASSERT_GE(g.jumps, g.dataEnd / 256);
            if (columns == 255)
                ASSERT_LE(g.jumps, g.dataEnd / 256 + 1);
            else
                ASSERT_EQ(g.padding, 0);
        }
    }
}

TEST(JetRow, PaddingArisesWithinTheJumpTableEdgesTheReadersAreGiven)
{
    // The limits test writes 255-field records of 151 to 301 bytes of variable data.
    int padded = 0;
    for (int bytes = 151; bytes <= 301; ++bytes)
        padded += MeasureRow({ 255, 0, 255 }, bytes).padding > 0 ? 1 : 0;
    EXPECT_GT(padded, 0);
    EXPECT_LT(padded, 301 - 151 + 1);
}

TEST(JetRow, PackedRecordHasTheMeasuredLengthAndItsNullMask)
{
    std::vector<ColumnSlot> columns(3);
    for (int i = 0; i < 3; ++i)
        columns[size_t(i)].number = i;
    const std::string row = PackRow(columns, { std::string_view("ab"), std::nullopt, std::string_view("c") });
    ASSERT_EQ(int(row.size()), MeasureRow({ 3, 0, 3 }, 3).length);
    EXPECT_EQ(row[0], 3) << "column count";
    EXPECT_EQ(row.substr(1, 3), "abc");
    EXPECT_EQ(uint8_t(row.back()), 0b101) << "null mask: the second column is Null";
    EXPECT_EQ(uint8_t(row[row.size() - 2]), 3) << "variable column count";
    // Offsets, last first: the end of the data (4), then the columns at 3, 3 (Null) and 1.
    EXPECT_EQ(row.substr(4, 4), std::string("\x04\x03\x03\x01", 4));
}

} // namespace
