/*
 * Checks how BuildChart turns a chart document into Qt Charts series, axes and legend and fills
 * the point-colour layer's marks, value labels and pie captions, how CategoryTexts makes labels
 * distinct, and how TChartGridModel shows numbers. Each test makes a document from rows of text,
 * builds it on a fresh chart through Built, and inspects the result. Several tests build the same
 * chart a second time to check that a new BuildChart replaces what the first one made. Tests that
 * need screen positions put the chart in a scene and let it lay out first.
 */
#include "ChartBuilder.h"
#include "ChartGridModel.h"

#include "PointColourLayer.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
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
    // Series are added before the grid is filled, and each row's texts go into consecutive columns
    // from ColourColumn, so a row reads colour, label, then one value per series in the order of
    // kinds.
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

// chart is declared before layer so that it exists when the layer is made on it; the destructor
// clears the layer's marks before the members are destroyed, chart last.
struct Built {
    std::unique_ptr<QChart> chart = std::make_unique<QChart>();
    TPointColourLayer* layer = new TPointColourLayer(chart.get());
    BuiltChart built;
    explicit Built(const TChartDocument& doc) { built = BuildChart(*chart, *layer, doc); }
    ~Built() { layer->SetMarks({}, {}, {}, {}); }
};

} // namespace

TEST(ChartBuilder, BarSeriesStandSideBySideWithTheLabelsAsCategories)
{
    // Values are written with a decimal comma ("25,5") and one cell is empty; the second row's
    // colour 255 is the one the mark checks below expect to be red.
    const TChartDocument doc = document({ SeriesKind::Bar, SeriesKind::Bar },
        { { "", "Хлеб", "10", "4" }, { "255", "Молоко", "25,5", "6" }, { "", "Сыр", "", "12" } });
    Built b(doc);
    const auto series = b.chart->series();
    // Both bar series end up as sets of a single QBarSeries, which is why BarSetOf maps series 0
    // and 1 to sets 0 and 1.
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
    // With GridBands off, the value axis is expected to have no shading, unlike the default seen
    // in the first test.
    doc.GridBands = false;
    Built b(doc);
    ASSERT_TRUE(qobject_cast<QHorizontalBarSeries*>(b.built.SeriesOf[0]));
    EXPECT_EQ(b.built.CategoryAxis->alignment(), Qt::AlignLeft);
    EXPECT_FALSE(b.built.ValueAxis->shadesVisible());
    // The horizontal bar sets the orientation for the whole chart, so the line series too puts row
    // b (category 1) at y = 1 with its value 4 across.
    auto* line = qobject_cast<QLineSeries*>(b.built.SeriesOf[1]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->at(1), QPointF(4, 1)); // value across, category up
}

TEST(ChartBuilder, PiesLinesAndAreasColourTheirPoints)
{
    // The pie column holds 5, -3 and the non-number x; the line column leaves row b empty; only
    // rows b and c have colours.
    const TChartDocument doc = document({ SeriesKind::Pie, SeriesKind::Line, SeriesKind::Area },
        { { "", "a", "5", "1", "1" }, { "255", "b", "-3", "", "2" }, { "65280", "c", "x", "3", "3" } });
    Built b(doc);

    auto* pie = qobject_cast<QPieSeries*>(b.built.SeriesOf[0]);
    ASSERT_TRUE(pie);
    ASSERT_EQ(pie->count(), 2); // no number, no slice
    // A row without a colour takes the palette's first colour; the -3 slice is shown with size 3
    // and keeps its row's label.
    EXPECT_EQ(pie->slices()[0]->color(), PaletteColour(0));
    EXPECT_EQ(pie->slices()[1]->color(), QColor(Qt::red));
    EXPECT_EQ(pie->slices()[1]->value(), 3);
    EXPECT_EQ(pie->slices()[1]->label(), QStringLiteral("b"));

    auto* line = qobject_cast<QLineSeries*>(b.built.SeriesOf[1]);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->count(), 2); // row b has no value
    // Point 1 is row c at category 2, because row b was skipped; only that coloured point gets a
    // colour of its own.
    EXPECT_EQ(line->at(1), QPointF(2, 3));
    EXPECT_EQ(line->pointConfiguration(1).value(QXYSeries::PointConfiguration::Color), QColor(0, 255, 0));
    EXPECT_FALSE(line->pointConfiguration(0).contains(QXYSeries::PointConfiguration::Color));

    ASSERT_TRUE(qobject_cast<QAreaSeries*>(b.built.SeriesOf[2]));
    // The area series' coloured points are checked through the layer's dot marks: two, one per
    // coloured row, the first being row b's point.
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
    // Rebuilding the same chart as a pie must leave one series, remove both axes and drop the
    // earlier bar marks.
    b.built = BuildChart(*b.chart, *b.layer, doc);
    EXPECT_EQ(b.chart->series().size(), 1);
    EXPECT_TRUE(b.chart->axes().isEmpty());
    EXPECT_TRUE(b.layer->BarMarks().empty());
}

TEST(ChartBuilder, CategoryTextsAreDistinct)
{
    TChartGrid grid;
    grid.SetRowCount(5);
    // The labels repeat "x" three times, leave row 2 empty, and give row 4 the text "3" that the
    // empty row will show.
    for (const auto& [row, label] :
        std::vector<std::pair<int, const char*>> { { 0, "x" }, { 1, "x" }, { 2, "" }, { 3, "x" }, { 4, "3" } })
        grid.SetCell(TChartGrid::LabelColumn, row, QString::fromUtf8(label));
    const QStringList texts = CategoryTexts(grid);
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], QStringLiteral("x"));
    // The empty label becomes the 1-based row number, which then clashes with row 4's own "3".
    EXPECT_EQ(texts[2], QStringLiteral("3")); // an empty label shows the row's number
    // The first occurrence keeps its text as is; later duplicates only start with the same text.
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("x")));
    EXPECT_TRUE(texts[4].startsWith(QStringLiteral("3")));
    EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), 5);
    // Only invisible characters are added.
    for (const QString& t : texts)
        for (QChar c : t.mid(1))
            EXPECT_TRUE(c == QChar(0x2060) || c == QChar(0x200B) || c == QChar(0x200C));
}

// A line's markers would cover the values Qt Charts writes at its points: the layer writes them
// over the markers, in the chart's locale.
TEST(ChartBuilder, LineValuesStandOverTheirMarkers)
{
    TChartDocument doc = document({ SeriesKind::Line, SeriesKind::Point },
        { { "", "a", "12", "1" }, { "", "b", "50,8", "2" }, { "", "c", "", "3" } });
    doc.Series[0].MarksVisible = true;
    doc.Series[1].MarksVisible = true;
    Built b(doc);
    // The locale is set after the first build, so the chart is built again to write its values in
    // Russian form.
    b.chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    b.built = BuildChart(*b.chart, *b.layer, doc);
    QGraphicsScene scene;
    // The chart is put in a scene, sized, and pending events are processed, so that mapToPosition
    // and LabelRect work on a laid-out plot.
    scene.addItem(b.chart.get());
    b.chart->resize(600, 400);
    QCoreApplication::processEvents();

    auto* line = qobject_cast<QLineSeries*>(b.built.SeriesOf[0]);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->pointLabelsVisible());
    // A scatter's values stand clear of its markers already: Qt Charts writes them.
    auto* scatter = qobject_cast<QXYSeries*>(b.built.SeriesOf[1]);
    ASSERT_TRUE(scatter);
    EXPECT_TRUE(scatter->pointLabelsVisible());

    const auto& labels = b.layer->ValueLabels();
    ASSERT_EQ(labels.size(), 2u); // the row without a value has no point
    EXPECT_EQ(labels[0].Text, QStringLiteral("12"));
    EXPECT_EQ(labels[1].Text, QStringLiteral("50,8"));
    for (const auto& label : labels) {
        SCOPED_TRACE(label.Text.toStdString());
        EXPECT_EQ(label.Series, line);
        const QPointF marker = b.chart->mapToPosition(label.Value, line);
        const QRectF text = b.layer->LabelRect(label);
        EXPECT_GT(text.width(), 0);
        // Each value's text must lie wholly above its marker and be centred on it horizontally
        // within half a pixel.
        EXPECT_LE(text.bottom(), marker.y() - line->markerSize() / 2);
        EXPECT_NEAR(text.center().x(), marker.x(), 0.5);
    }
    // A scene deletes the items it still holds when it is destroyed, so the chart, owned by the
    // unique_ptr, is taken out first.
    scene.removeItem(b.chart.get());

    // Without marks nothing is written.
    doc.Series[0].MarksVisible = false;
    b.built = BuildChart(*b.chart, *b.layer, doc);
    EXPECT_TRUE(b.layer->ValueLabels().empty());
}

// Pies stand on the chart's background, without the plot area's white; side by side each is named
// under it and the legend names each row once.
TEST(ChartBuilder, PiesSideBySideAreNamedAndTheLegendNamesEachRowOnce)
{
    // The second pie has no value for Молоко, yet the legend should still list each label once.
    TChartDocument doc = document({ SeriesKind::Pie, SeriesKind::Pie },
        { { "", "Хлеб", "120", "90" }, { "", "Молоко", "300", "" }, { "", "Сыр", "180", "60" } });
    doc.Series[0].MarksVisible = true;
    doc.Series[0].Title = QStringLiteral("Магазин 1");
    doc.Series[1].Title = QStringLiteral("Магазин 2");
    Built b(doc);
    QGraphicsScene scene;
    scene.addItem(b.chart.get());
    b.chart->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_FALSE(b.chart->isPlotAreaBackgroundVisible());

    const auto& captions = b.layer->PieCaptions();
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0].Text, QStringLiteral("Магазин 1"));
    EXPECT_EQ(captions[0].Series, b.built.SeriesOf[0]);
    EXPECT_EQ(captions[1].Text, QStringLiteral("Магазин 2"));
    QStringList shown;
    // Hidden markers are skipped, so only the names the legend actually shows are compared.
    for (QLegendMarker* m : b.chart->legend()->markers())
        if (m->isVisible())
            shown << m->label();
    EXPECT_EQ(shown, (QStringList { "Хлеб", "Молоко", "Сыр" }));
    // The slices keep their values in their own labels.
    EXPECT_EQ(qobject_cast<QPieSeries*>(b.built.SeriesOf[0])->slices()[1]->label(), QStringLiteral("Молоко: 300"));

    // One pie is named by the chart's title alone and keeps its legend as Qt Charts makes it.
    doc.Series.pop_back();
    b.built = BuildChart(*b.chart, *b.layer, doc);
    EXPECT_TRUE(b.layer->PieCaptions().empty());
    EXPECT_FALSE(b.chart->isPlotAreaBackgroundVisible());
    // Axes give the plot area its background back.
    doc.Series[0].Kind = SeriesKind::Bar;
    b.built = BuildChart(*b.chart, *b.layer, doc);
    EXPECT_TRUE(b.chart->isPlotAreaBackgroundVisible());
    scene.removeItem(b.chart.get());
}

// The data grid writes the numbers of its value columns as the axes and labels do: in the chart's
// locale. An edit starts from the cell's own text.
TEST(ChartGridModel, NumbersAsTheAxesWriteThem)
{
    // Values in both decimal forms plus the non-number x check how the display is formatted in
    // each locale.
    TChartDocument doc
        = document({ SeriesKind::Bar }, { { "", "a", "50.8" }, { "", "b", "1234,5" }, { "", "c", "x" } });
    TChartGridModel model(doc);
    const struct {
        QLocale locale;
        QStringList shown;
    } cases[] = {
        { QLocale(QLocale::Russian, QLocale::Russia), { "50,8", QStringLiteral("1\u00A0234,5"), "x" } },
        { QLocale(QLocale::English, QLocale::UnitedStates), { "50.8", "1,234.5", "x" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        model.SetLocale(c.locale);
        QStringList shown;
        for (int r = 0; r < 3; ++r)
            shown << model.data(model.index(r, TChartGrid::FirstValueColumn), Qt::DisplayRole).toString();
        EXPECT_EQ(shown, c.shown);
        // EditRole gives the cell's stored text unchanged in every locale, so an edit starts from
        // "50.8" even where the display shows "50,8".
        EXPECT_EQ(model.data(model.index(0, TChartGrid::FirstValueColumn), Qt::EditRole).toString(), "50.8");
        EXPECT_EQ(model.data(model.index(0, TChartGrid::LabelColumn), Qt::DisplayRole).toString(), "a");
    }
}
