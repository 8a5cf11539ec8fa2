/*
 * Tests how an exchange base written by the fixture becomes a chart document through
 * ImportExchangeTable, and when IsExchangeFile and DeleteExchangeFile treat a file as one of the
 * viewer's own. Each import test first writes a base with WriteExchangeBase and then gives
 * ImportExchangeTable a document with zero, one or more series already chosen. The result reports
 * Loaded, TooFewColumns or Unreadable, and may carry the column count, a reason and the document
 * path the base was written with. The first column gives the labels, the later columns give series
 * values, and a first cell's background gives the row's point colour.
 */
#include "ExchangeTable.h"

#include "ChartsSandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ql;

using namespace ql::charts;

namespace {

class ExchangeTableTest : public ChartsSandbox { };

TEST_F(ExchangeTableTest, ThreeColumnsGiveLabelsAndTwoSeries)
{
    const QString file = exchangePath();
    // The third argument is the document path stored in the base; the import hands it back
    // unchanged in DocumentPath.
    ASSERT_TRUE(WriteExchangeBase(file, ShopRows(), QStringLiteral("/data/Магазин.mb")));
    TChartDocument doc;
    // The document starts with one Line series. Three table columns need two series, so the import
    // adds the second one.
    doc.AddSeries(SeriesKind::Line);
    const TableImportResult r = ImportExchangeTable(file, doc);
    ASSERT_EQ(r.Result, TableImport::Loaded);
    EXPECT_EQ(r.DocumentPath, QStringLiteral("/data/Магазин.mb"));
    ASSERT_TRUE(doc.CheckConsistency());
    ASSERT_EQ(doc.Series.size(), 2u);
    EXPECT_EQ(doc.Series[1].Kind, SeriesKind::Line); // the added one follows the chosen kind
    EXPECT_EQ(doc.Grid.RowCount(), 4);
    const QStringList labels { "Хлеб", "Молоко", "Сыр", "Чай" };
    const double first[] = { 10, 25.5, 7, 14 }, second[] = { 4, 6, 12, 3 };
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(doc.Grid.Label(r), labels[r]);
        // Both series read the same table rows: "Молоко" gives 25.5 for the first series and 6 for
        // the second.
        EXPECT_EQ(doc.Grid.Value(0, r), first[r]);
        EXPECT_EQ(doc.Grid.Value(1, r), second[r]);
        EXPECT_FALSE(doc.Grid.PointColour(r)); // no background of their own
    }
    EXPECT_TRUE(QFile::exists(file)) << "importing does not delete";
}

// The user's colour of a row's first cell; white is what every cell without a colour of its
// own is saved with, so it is no point colour either.
TEST_F(ExchangeTableTest, AFirstCellColourTheUserGaveIsThePointColour)
{
    struct Case {
        const char* name;
        TColor background;
        QString cell;
    };
    // The expected cell is the decimal value of the colour: 0xCCFFFF is 204·65536 + 255·256 + 255
    // = 13434879. Exact white, black, clNone and a system colour all leave the cell empty, while
    // 0xFEFFFF, one step off white, is kept as 16711679.
    const Case cases[] = {
        { "red", clRed, QStringLiteral("255") },
        { "pale yellow", 0xCCFFFF, QStringLiteral("13434879") },
        { "white", clWhite, QString() },
        { "almost white", 0xFEFFFF, QStringLiteral("16711679") },
        { "black", clBlack, QString() },
        { "no colour", clNone, QString() },
        { "system colour", SystemColor(5), QString() },
    };
    ExchangeRows rows;
    for (const Case& c : cases)
        rows.push_back({ { QString::fromLatin1(c.name), c.background },
            { QStringLiteral("1"), clBlue } }); // only the first cell counts
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), rows, {}));
    TChartDocument doc;
    doc.AddSeries(SeriesKind::Bar);
    ASSERT_EQ(ImportExchangeTable(exchangePath(), doc).Result, TableImport::Loaded);
    for (int r = 0; r < int(std::size(cases)); ++r) {
        SCOPED_TRACE(cases[r].name);
        // ColourColumn is where the point colour is read from, so its text is compared exactly,
        // including the empty text for the refused colours.
        EXPECT_EQ(doc.Grid.Cell(TChartGrid::ColourColumn, r), cases[r].cell);
    }
}

TEST_F(ExchangeTableTest, RefusesOneColumnAndUnreadableBases)
{
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), { { { QStringLiteral("a") } }, { { QStringLiteral("b") } } }, {}));
    TChartDocument doc;
    doc.AddSeries(SeriesKind::Bar);
    const TableImportResult oneColumn = ImportExchangeTable(exchangePath(), doc);
    // One table column has labels but no values. The import refuses it, reports the count it
    // found, and leaves the grid without rows.
    EXPECT_EQ(oneColumn.Result, TableImport::TooFewColumns);
    EXPECT_EQ(oneColumn.TableColumns, 1);
    EXPECT_EQ(doc.Grid.RowCount(), 0);

    // The same document is used again after the refusal, so a refused import has to leave it
    // usable.
    const TableImportResult missing = ImportExchangeTable(path("missing.mb"), doc);
    EXPECT_EQ(missing.Result, TableImport::Unreadable);
    EXPECT_EQ(missing.Reason.What, BaseFileReason::NotFound);
    ASSERT_TRUE(qltest::writeFileBytes(path("junk.mb"), "not a base at all"));
    const TableImportResult junk = ImportExchangeTable(path("junk.mb"), doc);
    EXPECT_EQ(junk.Result, TableImport::Unreadable);
    // For a file that exists but is not a base, only "some reason other than Done" is required,
    // not one particular reason.
    EXPECT_NE(junk.Reason.What, BaseFileReason::Done);
}

TEST_F(ExchangeTableTest, WithoutSeriesOnlyTheLabelsAreTaken)
{
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), {}));
    TChartDocument doc;
    // With no series in the document, the import adds none, yet the document still has to pass
    // CheckConsistency with labels and no value columns.
    ASSERT_EQ(ImportExchangeTable(exchangePath(), doc).Result, TableImport::Loaded);
    EXPECT_TRUE(doc.Series.empty());
    EXPECT_TRUE(doc.CheckConsistency());
    EXPECT_EQ(doc.Grid.Label(3), QStringLiteral("Чай"));
}

// Only a file of the exchange folder is ever the viewer's to delete: not a document named
// on the command line, not one reached through a link.
TEST_F(ExchangeTableTest, DeletesOnlyExchangeFiles)
{
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), {}));
    ASSERT_TRUE(WriteExchangeBase(path("mydoc.mb"), ShopRows(), {}));
    ASSERT_TRUE(QDir().mkpath(path("other/exchange")));
    ASSERT_TRUE(WriteExchangeBase(path("other/exchange/tmp.mb"), ShopRows(), {}));
    // One link sits inside the exchange folder and points outward. The other sits outside and
    // points into the folder. Neither may count as an exchange file.
    ASSERT_TRUE(QFile::link(path("mydoc.mb"), exchangePath("link.mb")));
    ASSERT_TRUE(QFile::link(exchangePath(), path("outside-link.mb")));

    EXPECT_FALSE(IsExchangeFile(path("mydoc.mb")));
    // A folder elsewhere with the same name is not the exchange folder, so its file is refused.
    EXPECT_FALSE(IsExchangeFile(path("other/exchange/tmp.mb")));
    EXPECT_FALSE(IsExchangeFile(exchangePath("link.mb")));
    EXPECT_FALSE(IsExchangeFile(path("outside-link.mb")));
    EXPECT_FALSE(IsExchangeFile(exchangePath("missing.mb")));
    // The folder itself, and a name in it that does not exist, are refused as well.
    EXPECT_FALSE(IsExchangeFile(ql::exchangeFolder()));
    EXPECT_TRUE(IsExchangeFile(exchangePath()));
    // The same file named through the folder's other spelling.
    EXPECT_TRUE(IsExchangeFile(ql::exchangeFolder() + QStringLiteral("/../exchange/tmp.mb")));

    EXPECT_FALSE(DeleteExchangeFile(path("mydoc.mb")));
    // Deleting through the link is refused. The check on the next line shows the document the link
    // points to survives.
    EXPECT_FALSE(DeleteExchangeFile(exchangePath("link.mb")));
    EXPECT_TRUE(QFile::exists(path("mydoc.mb")));
    EXPECT_TRUE(DeleteExchangeFile(exchangePath()));
    EXPECT_FALSE(QFile::exists(exchangePath()));
}

} // namespace
