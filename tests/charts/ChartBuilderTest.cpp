#include "ChartBuilder.h"

#include "PointColourLayer.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <memory>

using namespace ql::charts;

namespace {

// Rows of: point colour, label, one value per series.
TChartDocument document(std::initializer_list<SeriesKind> kinds, std::initializer_list<QStringList> rows)
{
    TChartDocument doc;
    for (SeriesKind k : kinds)
        doc.AddSeries(k);
    doc.Grid.SetRowCount(int(rows.size()));
    int r = 0;
    for (const QStringList& row : rows) {
        for (int c = 0; c < row.size(); ++c)
            doc.Grid.SetCell(TChartGrid::ColourColumn + c, r, row[c]);
        ++r;
    }
    return doc;
}

struct Built {
    std::unique_ptr<QChart> chart = std::make_unique<QChart>();
    TPointColourLayer* layer = new TPointColourLayer(chart.get());
    BuiltChart built;
    explicit Built(const TChartDocument& doc) { built = BuildChart(*chart, *layer, doc); }
    ~Built() { layer->SetMarks({}, {}); }
};

} // namespace

TEST(ChartBuilder, BarSeriesStandSideBySideWithTheLabelsAsCategories)
{
    const TChartDocument doc = document({ SeriesKind::Bar, SeriesKind::Bar },
        { { "", "Хлеб", "10", "4" }, { "255", "Молоко", "25,5", "6" }, { "", "Сыр", "", "12" } });
    Built b(doc);
    const auto series = b.chart->series();
    ASSERT_EQ(series.size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(series.front());
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[0]->label(), doc.Series[0].Title);
    EXPECT_EQ(bars->barSets()[0]->color(), doc.Series[0].Colour);
    EXPECT_EQ(bars->barSets()[0]->at(1), 25.5);
    EXPECT_EQ(bars->barSets()[0]->at(2), 0); // no number: an empty bar
    EXPECT_EQ(bars->barSets()[1]->at(2), 12);
    ASSERT_TRUE(b.built.CategoryAxis);
    EXPECT_EQ(b.built.CategoryAxis->categories(), (QStringList { "Хлеб", "Молоко", "Сыр" }));
    EXPECT_EQ(b.built.CategoryAxis->alignment(), Qt::AlignBottom);
    ASSERT_TRUE(b.built.ValueAxis);
    EXPECT_LE(b.built.ValueAxis->min(), 0);
    EXPECT_GE(b.built.ValueAxis->max(), 25.5);
    EXPECT_TRUE(b.built.ValueAxis->shadesVisible());
    EXPECT_EQ(b.built.BarSetOf, (std::vector<int> { 0, 1 }));

    // The red row's bar of every series gets a mark of its own colour.
    ASSERT_EQ(b.layer->BarMarks().size(), 2u);
    for (const auto& mark : b.layer->BarMarks()) {
        EXPECT_EQ(mark.Category, 1);
        EXPECT_EQ(mark.Colour, QColor(Qt::red));
        EXPECT_EQ(mark.Series, bars);
    }
}

TEST(ChartBuilder, HorizontalBarsFirstTurnTheCategoriesUpTheSide)
{
    TChartDocument doc
        = document({ SeriesKind::HorizontalBar, SeriesKind::Line }, { { "", "a", "1", "2" }, { "", "b", "3", "4" } });
    doc.GridBands = false;
    Built b(doc);
    ASSERT_TRUE(qobject_cast<QHorizontalBarSeries*>(b.built.SeriesOf[0]));
    EXPECT_EQ(b.built.CategoryAxis->alignment(), Qt::AlignLeft);
    EXPECT_FALSE(b.built.ValueAxis->shadesVisible());
    auto* line = qobject_cast<QLineSeries*>(b.built.SeriesOf[1]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->at(1), QPointF(4, 1)); // value across, category up
}

TEST(ChartBuilder, PiesLinesAndAreasColourTheirPoints)
{
    const TChartDocument doc = document({ SeriesKind::Pie, SeriesKind::Line, SeriesKind::Area },
        { { "", "a", "5", "1", "1" }, { "255", "b", "-3", "", "2" }, { "65280", "c", "x", "3", "3" } });
    Built b(doc);

    auto* pie = qobject_cast<QPieSeries*>(b.built.SeriesOf[0]);
    ASSERT_TRUE(pie);
    ASSERT_EQ(pie->count(), 2); // no number, no slice
    EXPECT_EQ(pie->slices()[0]->color(), PaletteColour(0));
    EXPECT_EQ(pie->slices()[1]->color(), QColor(Qt::red));
    EXPECT_EQ(pie->slices()[1]->value(), 3);
    EXPECT_EQ(pie->slices()[1]->label(), QStringLiteral("b"));

    auto* line = qobject_cast<QLineSeries*>(b.built.SeriesOf[1]);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->count(), 2); // row b has no value
    EXPECT_EQ(line->at(1), QPointF(2, 3));
    EXPECT_EQ(line->pointConfiguration(1).value(QXYSeries::PointConfiguration::Color), QColor(0, 255, 0));
    EXPECT_FALSE(line->pointConfiguration(0).contains(QXYSeries::PointConfiguration::Color));

    ASSERT_TRUE(qobject_cast<QAreaSeries*>(b.built.SeriesOf[2]));
    ASSERT_EQ(b.layer->DotMarks().size(), 2u);
    EXPECT_EQ(b.layer->DotMarks()[0].Value, QPointF(1, 2));
    EXPECT_EQ(b.layer->DotMarks()[0].Colour, QColor(Qt::red));
}

TEST(ChartBuilder, TitlesLegendAndRebuilding)
{
    TChartDocument doc = document({ SeriesKind::Bar }, { { "", "a", "1" } });
    doc.Title = QStringLiteral("Продажи");
    doc.BottomAxisTitle = QStringLiteral("Товар");
    doc.LeftAxisTitle = QStringLiteral("Штук");
    doc.LegendVisible = false;
    doc.Legend = LegendPlace::Top;
    Built b(doc);
    EXPECT_EQ(b.chart->title(), QStringLiteral("Продажи"));
    EXPECT_EQ(b.built.CategoryAxis->titleText(), QStringLiteral("Товар"));
    EXPECT_EQ(b.built.ValueAxis->titleText(), QStringLiteral("Штук"));
    EXPECT_FALSE(b.chart->legend()->isVisible());
    EXPECT_EQ(b.chart->legend()->alignment(), Qt::AlignTop);

    // Building again replaces everything, axes included.
    doc.Series[0].Kind = SeriesKind::Pie;
    b.built = BuildChart(*b.chart, *b.layer, doc);
    EXPECT_EQ(b.chart->series().size(), 1);
    EXPECT_TRUE(b.chart->axes().isEmpty());
    EXPECT_TRUE(b.layer->BarMarks().empty());
}

TEST(ChartBuilder, CategoryTextsAreDistinct)
{
    TChartGrid grid;
    grid.SetRowCount(5);
    for (const auto& [row, label] :
        std::vector<std::pair<int, const char*>> { { 0, "x" }, { 1, "x" }, { 2, "" }, { 3, "x" }, { 4, "3" } })
        grid.SetCell(TChartGrid::LabelColumn, row, QString::fromUtf8(label));
    const QStringList texts = CategoryTexts(grid);
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], QStringLiteral("x"));
    EXPECT_EQ(texts[2], QStringLiteral("3")); // an empty label shows the row's number
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("x")));
    EXPECT_TRUE(texts[4].startsWith(QStringLiteral("3")));
    EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), 5);
    // Only invisible characters are added.
    for (const QString& t : texts)
        for (QChar c : t.mid(1))
            EXPECT_TRUE(c == QChar(0x2060) || c == QChar(0x200B) || c == QChar(0x200C));
}
