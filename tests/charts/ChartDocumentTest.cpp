/*
 * Checks the chart document's building blocks: how cell text is read as a number, how a 24-bit
 * colour number names a point colour and back, and how the grid's value columns follow the series
 * while the number, colour and label columns stay fixed. Each test drives the free functions or a
 * TChartDocument directly, with no window.
 */
#include "ChartDocument.h"

#include "ChartsSandbox.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ql::charts;

TEST(ParseChartValue, ReadsNumbersAsTheEditorShowsThem)
{
    struct Case {
        const char16_t* text;
        std::optional<double> value;
    };
    // Each case pairs an input with the expected number or none; the inputs cover both decimal
    // marks, a mixed pair where the last mark is the decimal one ("1.234,5" and "1,234.5" both
    // give 1234.5), repeated commas read as grouping, blanks as group separators, a trailing
    // percent or currency, and inputs that must give none.
    const Case cases[] = {
        { u"10", 10 }, { u"25,5", 25.5 }, { u"25.5", 25.5 }, { u"-3,25", -3.25 },
        { u"\u22127", -7 }, // typographic minus
        { u"+4", 4 }, { u"1 234 567", 1234567 },
        { u"1\u00A0234,50 р.", 1234.5 }, // group blank and a currency after the number
        { u"1.234,5", 1234.5 }, { u"1,234.5", 1234.5 }, { u"1,234,567", 1234567 }, { u"12%", 12 }, { u".5", 0.5 },
        { u"1e3", 1000 }, { u"2,5E-1", 0.25 }, { u"7e", 7 }, // an exponent without digits is not one
        { u"  42  ", 42 }, { u"", std::nullopt }, { u"abc", std::nullopt }, { u"р. 12", std::nullopt },
        { u"-", std::nullopt }, { u",", std::nullopt }, { u"1e999", std::nullopt }, // not finite
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto value = ParseChartValue(text);
        // has_value is asserted first, so the dereferences below run only when both sides hold a
        // number.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}

TEST(PointColour, OnlyAColourOfItsOwnNamesAPoint)
{
    EXPECT_EQ(PointColourFromText(QStringLiteral("255")), QColor(255, 0, 0)); // 0x0000FF is red
    EXPECT_EQ(PointColourFromText(QStringLiteral("16711680")), QColor(0, 0, 255));
    EXPECT_EQ(PointColourFromText(QStringLiteral("16777215")), QColor(255, 255, 255));
    // Empty text, zero, non-integers, words and numbers outside 1..16777215 give no point colour;
    // 16777216 is one past the largest 24-bit value.
    for (const char* none : { "", "0", "-16777201", "536870911", "16777216", "red", "12.5" }) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(PointColourFromText(QString::fromLatin1(none)));
    }
    EXPECT_EQ(PointColourText(QColor(255, 0, 0)), QStringLiteral("255"));
    // Black and an invalid colour both write as empty text, matching the read side, where zero
    // names no colour.
    EXPECT_EQ(PointColourText(QColor(0, 0, 0)), QString());
    EXPECT_EQ(PointColourText(QColor()), QString());
}

TEST(ChartGrid, ColumnsFollowTheSeriesAndKeepTheirCells)
{
    TChartDocument doc;
    doc.Grid.SetRowCount(2);
    doc.AddSeries(SeriesKind::Bar);
    doc.AddSeries(SeriesKind::Line);
    ASSERT_TRUE(doc.CheckConsistency());
    // Three fixed columns (number, colour, label) plus one value column per series give 5 for two
    // series.
    EXPECT_EQ(doc.Grid.ColCount(), 5);
    EXPECT_EQ(doc.Series[1].Title, QStringLiteral("Ряд 2"));
    EXPECT_NE(doc.Series[0].Colour, doc.Series[1].Colour);

    TChartGrid& g = doc.Grid;
    g.SetCell(TChartGrid::ColourColumn, 1, QStringLiteral("255"));
    g.SetCell(TChartGrid::LabelColumn, 1, QStringLiteral("Чай"));
    g.SetCell(TChartGrid::FirstValueColumn, 1, QStringLiteral("1,5"));
    g.SetCell(TChartGrid::FirstValueColumn + 1, 1, QStringLiteral("8"));
    g.SetCell(TChartGrid::NumberColumn, 1, QStringLiteral("ignored"));
    // Column 5 and row 2 lie just past the 5-column, 2-row grid.
    g.SetCell(5, 1, QStringLiteral("outside"));
    g.SetCell(2, 2, QStringLiteral("outside"));
    EXPECT_EQ(g.Cell(TChartGrid::NumberColumn, 1), QStringLiteral("1"));
    EXPECT_EQ(g.Label(1), QStringLiteral("Чай"));
    EXPECT_EQ(g.Value(0, 1), 1.5);
    EXPECT_EQ(g.Value(1, 1), 8);
    EXPECT_EQ(g.PointColour(1), QColor(Qt::red));
    // Row 0 has no value cell written, so its value reads as none rather than zero.
    EXPECT_FALSE(g.Value(0, 0));

    // Fewer columns drop the last series' values; more add empty ones; rows likewise.
    g.SetValueColumnCount(1);
    EXPECT_TRUE(g.CheckConsistency());
    EXPECT_EQ(g.Value(0, 1), 1.5);
    // Column 4 held the second series' "8"; after shrinking to one value column it reads empty.
    EXPECT_EQ(g.Cell(4, 1), QString());
    g.SetValueColumnCount(3);
    g.SetRowCount(3);
    EXPECT_TRUE(g.CheckConsistency());
    EXPECT_EQ(g.Label(1), QStringLiteral("Чай"));
    EXPECT_EQ(g.PointColour(1), QColor(Qt::red));
    EXPECT_EQ(g.Cell(TChartGrid::FirstValueColumn + 2, 1), QString());
    EXPECT_EQ(g.Cell(TChartGrid::LabelColumn, 2), QString());
    g.SetRowCount(1);
    EXPECT_TRUE(g.CheckConsistency());
    EXPECT_EQ(g.Label(1), QString());
}
