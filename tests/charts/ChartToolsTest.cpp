/*
 * Checks TransposeChartGrid, which swaps the series and rows of a chart document, turning row
 * labels into series titles, titles into labels and row point colours into series colours, and
 * refuses a chart with no series or no rows.
 */
#include "ChartTools.h"

#include <gtest/gtest.h>

using namespace ql::charts;

//            Магазин 1  Магазин 2                    Хлеб  Молоко  Сыр
//   Хлеб  *      10         4          becomes   Магазин 1   10    25,5    7
//   Молоко      25,5        6                    Магазин 2    4     6     12
//   Сыр          7         12
// (* red point colour: series "Хлеб" becomes red)
TEST(TransposeChartGrid, SeriesBecomePointsAndPointsSeries)
{
    TChartDocument doc;
    doc.AddSeries(SeriesKind::Line);
    doc.AddSeries(SeriesKind::Bar);
    doc.Series[0].Title = QStringLiteral("Магазин 1");
    doc.Series[0].LineWidth = 5;
    doc.Series[1].Title = QStringLiteral("Магазин 2");
    // Each row is written from the colour column on: colour, label, then one value per series.
    const QStringList rows[]
        = { { "255", "Хлеб", "10", "4" }, { "", "Молоко", "25,5", "6" }, { "", "Сыр", "7", "12" } };
    doc.Grid.SetRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            doc.Grid.SetCell(TChartGrid::ColourColumn + c, r, rows[r][c]);

    ASSERT_TRUE(TransposeChartGrid(doc));
    ASSERT_TRUE(doc.CheckConsistency());
    ASSERT_EQ(doc.Series.size(), 3u);
    ASSERT_EQ(doc.Grid.RowCount(), 2);
    EXPECT_EQ(doc.Series[0].Title, QStringLiteral("Хлеб"));
    EXPECT_EQ(doc.Series[2].Title, QStringLiteral("Сыр"));
    // Row 0's red point colour becomes the first new series' colour, while row 1, with no point
    // colour, takes palette colour 1, its index.
    EXPECT_EQ(doc.Series[0].Colour, QColor(Qt::red));
    EXPECT_EQ(doc.Series[1].Colour, PaletteColour(1));
    // Every new series takes the first old series' kind and line width, Line and 5, not the
    // second's Bar.
    for (const SeriesFormat& s : doc.Series) {
        EXPECT_EQ(s.Kind, SeriesKind::Line);
        EXPECT_EQ(s.LineWidth, 5);
    }
    EXPECT_EQ(doc.Grid.Label(0), QStringLiteral("Магазин 1"));
    EXPECT_EQ(doc.Grid.Label(1), QStringLiteral("Магазин 2"));
    EXPECT_EQ(doc.Grid.Cell(TChartGrid::FirstValueColumn + 1, 0), QStringLiteral("25,5"));
    EXPECT_EQ(doc.Grid.Value(2, 1), 12);
    // Point colours are not carried into the transposed rows.
    EXPECT_FALSE(doc.Grid.PointColour(0));

    // Twice gives the values back where they were.
    ASSERT_TRUE(TransposeChartGrid(doc));
    EXPECT_EQ(doc.Grid.Label(1), QStringLiteral("Молоко"));
    EXPECT_EQ(doc.Grid.Value(0, 1), 25.5);
    EXPECT_EQ(doc.Grid.Value(1, 2), 12);
}

TEST(TransposeChartGrid, LeavesAnEmptyChartAlone)
{
    TChartDocument noSeries;
    noSeries.Grid.SetRowCount(3);
    // Without series or rows there is nothing to swap, so the call returns false and the document
    // keeps its row and series counts.
    EXPECT_FALSE(TransposeChartGrid(noSeries));
    EXPECT_EQ(noSeries.Grid.RowCount(), 3);
    TChartDocument noRows;
    noRows.AddSeries(SeriesKind::Bar);
    EXPECT_FALSE(TransposeChartGrid(noRows));
    EXPECT_EQ(noRows.Series.size(), 1u);
}
