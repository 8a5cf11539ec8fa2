// Whatever loads saves into a file that loads back equal, and a save whose file would not read
// back as written leaves the old file and says so.
#include "BaseCompare.h"
#include "TableFunc.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// One table of cols x rows cells in storage mode 2, texts "t<i>".
TArrayList fixedWidthBase(int32_t defaultWidth, int32_t cols, int32_t rows)
{
    TArrayList base;
    base.StorageMode = TStorageMode::FixedLength;
    base.DefaultFieldLength = defaultWidth;
    base.FontNameLength = 12;
    base.FormatLength = 4;
    base.FormulaLength = 8;
    base.HintLength = 8;
    base.LinkLength = 8;
    base.WithFormatting = 1;
    base.TableCount = 1;
    base.Tables[0].Name = "Fixed";
    base.Tables[0].ColCount = cols;
    base.Tables[0].RowCount = rows;
    base.Tables[0].CellCount = cols * rows;
    for (int i = 0; i < cols * rows; ++i)
        SetCellText(base.Lists[0], i % cols, i / cols, "t" + std::to_string(i), cols);
    return base;
}

QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(BaseSavedReadsBack, WhatLoadsSavesIntoAFileThatLoadsBackEqual)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.mb");
    const auto roundTrip = [&](TArrayList& base) {
        ASSERT_EQ(SaveBaseFile(saved, base, true).What, BaseFileReason::Done);
        TArrayList back;
        ASSERT_EQ(LoadBaseFile(saved, back, "").What, BaseFileReason::Done);
        EXPECT_EQ(RoundTripDifference(base, back), "");
    };
    // Files: a fixed-width base whose first column is wider than what it would be saved into
    // without its texts at their width, beside the ordinary fixtures.
    for (const char* name : { "loadbase_save_unloadable_2x1.mb", "two_by_two.mb", "mode2_fixed.mb",
             "mode3_shared.mb", "titles.mb", "data_block.mb", "merge_no_marker.mb", "short_titles.mb" }) {
        SCOPED_TRACE(name);
        TArrayList base;
        ASSERT_EQ(LoadBaseFile(qltest::dataPath(QStringLiteral("common/") + name), base, "").What,
            BaseFileReason::Done);
        roundTrip(base);
    }
    // Bases made in memory, as a script or the plug-in makes them: short texts in wide fields.
    struct Case {
        const char* what;
        int32_t width, cols, rows;
    } cases[] = {
        { "one short text in a wide field", 1000, 1, 1 },
        { "a row of short texts", 300, 4, 1 },
        { "no width", 0, 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TArrayList base = fixedWidthBase(c.width, c.cols, c.rows);
        roundTrip(base);
        EXPECT_EQ(GetCellText(base.Lists[0], 0, 0, c.cols), "t0") << "the caller's texts stay as they were";
    }
}

TEST(BaseSavedReadsBack, ASaveThatWouldNotReadBackKeepsTheOldFile)
{
    // Widths of a gigabyte: the texts are not padded to them (past the budget), and a file
    // smaller than a width it declares is one the reader refuses.
    QTemporaryDir dir;
    const QString path = dir.filePath("b.mb");
    TArrayList old = fixedWidthBase(10, 2, 2);
    ASSERT_TRUE(SaveBase(path, old, true));
    const std::string before = qltest::readFileBytes(path);
    TArrayList huge = fixedWidthBase(1 << 30, 2, 2);
    const BaseFileOutcome outcome = SaveBaseFile(path, huge, true);
    EXPECT_EQ(outcome.What, BaseFileReason::NotReadBack);
    EXPECT_FALSE(BaseFileMessage(outcome, path).isEmpty());
    EXPECT_EQ(qltest::readFileBytes(path), before);
    EXPECT_EQ(filesIn(dir), (QStringList { "b.idx", "b.mb" }));
    std::string bytes;
    EXPECT_FALSE(WriteBaseBytes(huge, bytes));
}
