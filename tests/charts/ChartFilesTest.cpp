/*
 * Checks the file-name helpers of chart files: stripping the extension from a document path, and
 * finding the lowest unused numbered .zqd name beside it in a temporary folder.
 */
#include "ChartFiles.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql::charts;

TEST(ChartFiles, PathWithoutExtension)
{
    // Only the last extension of the file name goes; dots in a folder name, the leading dot of a
    // hidden name and backslash-separated paths are left as they are.
    const std::pair<const char*, const char*> cases[] = {
        { "/data/Shop.mb", "/data/Shop" },
        { "/data/Shop.2024.mb", "/data/Shop.2024" },
        { "/data/Shop", "/data/Shop" },
        { "/data.v2/Shop", "/data.v2/Shop" },
        { "/data/.hidden", "/data/.hidden" },
        { "C:\\Data\\Shop.mb", "C:\\Data\\Shop" },
        { "Shop.mb", "Shop" },
        { "", "" },
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(PathWithoutExtension(QString::fromUtf8(in)).toStdString(), out);
    }
}

TEST(ChartFiles, NextFreeNumberFromZero)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/Магазин");
    EXPECT_EQ(NextFreeChartFileName(base), base + QStringLiteral("0.zqd"));
    ASSERT_TRUE(qltest::writeFileBytes(base + QStringLiteral("0.zqd"), "x"));
    ASSERT_TRUE(qltest::writeFileBytes(base + QStringLiteral("1.zqd"), "x"));
    EXPECT_EQ(NextFreeChartFileName(base), base + QStringLiteral("2.zqd"));
    // The lowest free number, also below one that is taken; a dangling link takes its number.
    ASSERT_TRUE(QFile::remove(base + QStringLiteral("0.zqd")));
    EXPECT_EQ(NextFreeChartFileName(base), base + QStringLiteral("0.zqd"));
    // The link's target is never created, so the link dangles.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/gone"), base + QStringLiteral("0.zqd")));
    EXPECT_EQ(NextFreeChartFileName(base), base + QStringLiteral("2.zqd"));
}
