/*
 * Turns a chart document and its grid of values into Qt Charts series, axes and legend on a given
 * QChart, plus marks handed to a point colour layer. BuildChart runs a one-shot Builder: it clears
 * the chart and the layer, sets the look, adds each document series by kind, then builds the
 * shared axes and lays out the pies, and the order matters because the axes need the value range
 * and the list of axis series gathered while series are added. Bar series of the document become
 * sets of a single bar series. The returned BuiltChart maps each document series to its Qt series
 * and bar set. CategoryTexts gives every grid row a distinct category text.
 */
#include "ChartBuilder.h"

#include "PointColourLayer.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHash>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QSet>
#include <QSplineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ql::charts {
namespace {

// The first grid band lets 8 % of its colour through (92 % transparent), the second none.
const QColor BandColour(0x50, 0x60, 0x80, 20);
constexpr int PointMarkerSize = 5;
constexpr int ScatterMarkerSize = 11;

// Smallest and largest of the values added; the first value sets both, so add(5) then add(-2)
// gives Min -2, Max 5, and Any stays false until something is added.
struct Range {
    double Min = 0;
    double Max = 0;
    bool Any = false;
    void add(double v)
    {
        Min = Any ? std::min(Min, v) : v;
        Max = Any ? std::max(Max, v) : v;
        Any = true;
    }
};

// Holds references to the chart, layer, document and grid for one build only, and collects marks
// and axis series while series are added.
class Builder {
public:
    Builder(QChart& chart, TPointColourLayer& layer, const TChartDocument& doc)
        : m_chart(chart)
        , m_layer(layer)
        , m_doc(doc)
        , m_grid(doc.Grid)
        , m_horizontal(!doc.Series.empty() && doc.Series.front().Kind == SeriesKind::HorizontalBar)
    {
        // Entries stay null and -1 for document series that never get a Qt series or, in BarSetOf,
        // are not bars.
        m_built.SeriesOf.assign(doc.Series.size(), nullptr);
        m_built.BarSetOf.assign(doc.Series.size(), -1);
    }

    BuiltChart build()
    {
        // Clearing first makes a repeated build on the same chart start from nothing instead of
        // stacking series and axes.
        clear();
        look();
        for (size_t i = 0; i < m_doc.Series.size(); ++i)
            addSeries(int(i));
        axes();
        pies();
        // A plot area of its own only where axes frame it: a pie stands on the chart's background.
        m_chart.setPlotAreaBackgroundVisible(!m_axisSeries.empty());
        m_layer.SetMarks(std::move(m_barMarks), std::move(m_dotMarks), std::move(m_valueLabels), std::move(m_captions));
        return m_built;
    }

private:
    void clear()
    {
        // The layer's marks hold series pointers, so they are dropped before removeAllSeries
        // deletes those series.
        m_layer.SetMarks({}, {});
        m_chart.removeAllSeries();
        for (QAbstractAxis* axis : m_chart.axes()) {
            // removeAxis only hands the axis back without deleting it, so it is deleted here.
            m_chart.removeAxis(axis);
            delete axis;
        }
    }

    void look()
    {
        m_chart.setAnimationOptions(QChart::NoAnimation);
        m_chart.setTitle(m_doc.Title);
        QFont titleFont = m_chart.titleFont();
        titleFont.setBold(true);
        titleFont.setPointSizeF(12);
        m_chart.setTitleFont(titleFont);
        // In object mode (0,0)-(0,1) spans the chart's own height, so the fill runs white at the
        // top to light blue at the bottom.
        QLinearGradient background(0, 0, 0, 1);
        background.setCoordinateMode(QGradient::ObjectMode);
        background.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        background.setColorAt(1, QColor(0xDD, 0xE6, 0xF2));
        m_chart.setBackgroundBrush(background);
        m_chart.setPlotAreaBackgroundBrush(Qt::white);
        QLegend* legend = m_chart.legend();
        legend->setVisible(m_doc.LegendVisible);
        // Indexed by the document's legend place, which must be 0 to 3 in this order: right, left,
        // top, bottom.
        static constexpr Qt::Alignment places[] = { Qt::AlignRight, Qt::AlignLeft, Qt::AlignTop, Qt::AlignBottom };
        legend->setAlignment(places[int(m_doc.Legend)]);
    }

    // A point of series s at row r in chart coordinates: (category, value), swapped when
    // the categories run up the side.
    QPointF at(int r, double value) const { return m_horizontal ? QPointF(value, r) : QPointF(r, value); }

    void addSeries(int s)
    {
        const SeriesFormat& format = m_doc.Series[size_t(s)];
        switch (format.Kind) {
        case SeriesKind::Bar:
        case SeriesKind::HorizontalBar:
            addBars(s, format);
            break;
        case SeriesKind::Line:
        case SeriesKind::Spline:
        case SeriesKind::Point:
            addPoints(s, format);
            break;
        case SeriesKind::Area:
            addArea(s, format);
            break;
        case SeriesKind::Pie:
            addPie(s, format);
            break;
        }
    }

    // Made on first use, so all bar series of the document share one Qt bar series; its
    // orientation follows the first document series, not the series being added.
    QAbstractBarSeries* bars()
    {
        if (!m_bars) {
            m_bars = m_horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                  : static_cast<QAbstractBarSeries*>(new QBarSeries);
            m_bars->setBarWidth(0.7);
            m_bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
            m_bars->setLabelsFormat(QStringLiteral("@value"));
            m_chart.addSeries(m_bars);
            m_axisSeries.push_back(m_bars);
        }
        return m_bars;
    }

    void addBars(int s, const SeriesFormat& format)
    {
        QAbstractBarSeries* series = bars();
        auto* set = new QBarSet(format.Title);
        set->setColor(format.Colour);
        set->setBorderColor(format.Colour.darker(150));
        // The bar series writes values for all its sets or none: a set without marks writes
        // its own invisibly.
        set->setLabelColor(format.MarksVisible ? QColor(Qt::black) : QColor(Qt::transparent));
        // The count before appending is the index this set will have in the shared series.
        const int setIndex = series->count();
        for (int r = 0; r < m_grid.RowCount(); ++r) {
            // A missing value is drawn as 0 so every set has one value per row and stays aligned
            // with the categories.
            const double value = m_grid.Value(s, r).value_or(0.0);
            set->append(value);
            m_values.add(value);
            // Coloured bars are not coloured here; the layer paints them from series, set and row.
            if (const auto colour = m_grid.PointColour(r))
                m_barMarks.push_back({ series, setIndex, r, *colour });
        }
        // Bars rise from zero, so zero is kept inside the value axis range.
        m_values.add(0);
        series->append(set);
        // Only ever switched on: once one bar set shows marks, the series writes values for all
        // sets, and the others stay invisible through their transparent label colour.
        if (format.MarksVisible)
            series->setLabelsVisible(true);
        m_built.SeriesOf[size_t(s)] = series;
        m_built.BarSetOf[size_t(s)] = setIndex;
    }

    void addPoints(int s, const SeriesFormat& format)
    {
        QXYSeries* series = nullptr;
        if (format.Kind == SeriesKind::Point) {
            auto* scatter = new QScatterSeries;
            scatter->setMarkerSize(ScatterMarkerSize);
            scatter->setBorderColor(format.Colour.darker(150));
            series = scatter;
        } else {
            series = format.Kind == SeriesKind::Spline ? static_cast<QXYSeries*>(new QSplineSeries)
                                                       : static_cast<QXYSeries*>(new QLineSeries);
            series->setPen(QPen(format.Colour, format.LineWidth));
            series->setPointsVisible(true);
            series->setMarkerSize(PointMarkerSize + format.LineWidth);
        }
        series->setName(format.Title);
        series->setColor(format.Colour);
        for (int r = 0; r < m_grid.RowCount(); ++r) {
            const auto value = m_grid.Value(s, r);
            // Rows without a value are left out of the line rather than drawn as 0, unlike bars.
            if (!value)
                continue;
            series->append(at(r, *value));
            m_values.add(*value);
            if (const auto colour = m_grid.PointColour(r))
                series->setPointConfiguration(int(series->count()) - 1, QXYSeries::PointConfiguration::Color, *colour);
        }
        // A line's markers would cover the values Qt Charts writes at its points: the layer writes
        // them over the markers. A scatter's values stand clear of their markers already.
        const bool overMarkers = format.Kind != SeriesKind::Point && format.MarksVisible;
        series->setPointLabelsVisible(format.MarksVisible && !overMarkers);
        // The value sits on x when categories run up the side, on y otherwise.
        series->setPointLabelsFormat(m_horizontal ? QStringLiteral("@xPoint") : QStringLiteral("@yPoint"));
        series->setPointLabelsClipping(false);
        if (overMarkers) {
            for (const QPointF& p : series->points())
                m_valueLabels.push_back(
                    { series, p, m_chart.locale().toString(m_horizontal ? p.x() : p.y()), series->markerSize() });
        }
        m_chart.addSeries(series);
        m_axisSeries.push_back(series);
        m_built.SeriesOf[size_t(s)] = series;
    }

    void addArea(int s, const SeriesFormat& format)
    {
        auto* upper = new QLineSeries;
        std::vector<std::pair<QPointF, QColor>> coloured;
        for (int r = 0; r < m_grid.RowCount(); ++r) {
            const auto value = m_grid.Value(s, r);
            if (!value)
                continue;
            upper->append(at(r, *value));
            m_values.add(*value);
            if (const auto colour = m_grid.PointColour(r))
                coloured.emplace_back(at(r, *value), *colour);
        }
        m_values.add(0);
        auto* area = new QAreaSeries(upper);
        // The area does not take the line it was built from, so parenting it makes the line go
        // with the area.
        upper->setParent(area);
        area->setName(format.Title);
        QColor fill = format.Colour;
        fill.setAlpha(200);
        area->setBrush(fill);
        area->setPen(QPen(format.Colour.darker(140), format.LineWidth));
        area->setPointLabelsVisible(format.MarksVisible);
        area->setPointLabelsFormat(m_horizontal ? QStringLiteral("@xPoint") : QStringLiteral("@yPoint"));
        m_chart.addSeries(area);
        m_axisSeries.push_back(area);
        for (const auto& [point, colour] : coloured)
            m_dotMarks.push_back({ area, point, colour });
        m_built.SeriesOf[size_t(s)] = area;
    }

    void addPie(int s, const SeriesFormat& format)
    {
        auto* pie = new QPieSeries;
        pie->setName(format.Title);
        const QStringList labels = CategoryTexts(m_grid);
        std::vector<int> rows;
        for (int r = 0; r < m_grid.RowCount(); ++r) {
            const auto value = m_grid.Value(s, r);
            if (!value)
                continue;
            // Rows without a value make no slice, so slice k is not row k; rows remembers the grid
            // row of each slice for the legend.
            rows.push_back(r);
            QString label = labels.at(r);
            if (format.MarksVisible)
                label += QStringLiteral(": ") + m_chart.locale().toString(*value);
            // A slice size cannot be negative, so a value of -4 gives the same slice as 4.
            auto* slice = pie->append(label, std::abs(*value));
            // Colour by row, so the same row has the same colour in every pie when the grid gives
            // none.
            slice->setColor(m_grid.PointColour(r).value_or(PaletteColour(r)));
            slice->setBorderColor(Qt::white);
            slice->setLabelVisible(format.MarksVisible);
        }
        m_chart.addSeries(pie);
        m_pies.push_back(pie);
        m_pieRows.push_back(std::move(rows));
        m_built.SeriesOf[size_t(s)] = pie;
    }

    void pies()
    {
        const int count = int(m_pies.size());
        for (int i = 0; i < count; ++i) {
            // Centres spread evenly: two pies stand at 0.25 and 0.75 of the width.
            m_pies[size_t(i)]->setHorizontalPosition((i + 0.5) / count);
            // Side by side each keeps room around it for the labels that stand out of it.
            m_pies[size_t(i)]->setPieSize(count == 1 ? 0.8 : 0.5 / count);
        }
        if (count < 2)
            return;
        // Pies side by side: each is named under it, and the legend names each row once, in the
        // colour its slices have in every pie.
        const QStringList labels = CategoryTexts(m_grid);
        for (int i = 0; i < count; ++i) {
            QPieSeries* pie = m_pies[size_t(i)];
            m_captions.push_back({ pie, pie->name() });
            const QList<QLegendMarker*> markers = m_chart.legend()->markers(pie);
            for (int k = 0; k < markers.size(); ++k) {
                if (i > 0) {
                    markers[k]->setVisible(false);
                    continue;
                }
                // Markers of the first pie are renamed to the bare row text, since slice labels
                // may carry values; the guard keeps k within the slices and the row list.
                if (k < pie->slices().size()) {
                    const int row = m_pieRows[size_t(i)][size_t(k)];
                    markers[k]->setLabel(labels.at(row));
                }
            }
        }
    }

    void axes()
    {
        // A chart of pies only gets no axes.
        if (m_axisSeries.empty())
            return;
        auto* categories = new QBarCategoryAxis;
        categories->append(CategoryTexts(m_grid));
        auto* values = new QValueAxis;
        double low = m_values.Any ? m_values.Min : 0;
        double high = m_values.Any ? m_values.Max : 1;
        // A single value would give an empty range: all values 3 becomes 2 to 4 before nice
        // numbers widen it further.
        if (low == high) {
            low -= 1;
            high += 1;
        }
        values->setRange(low, high);
        // Nice numbers may move both ends outward to round steps, so the axis can start below zero
        // or the lowest value.
        values->applyNiceNumbers();
        values->setShadesVisible(m_doc.GridBands);
        values->setShadesBrush(BandColour);
        values->setShadesPen(Qt::NoPen);
        QAbstractAxis* bottom = m_horizontal ? static_cast<QAbstractAxis*>(values) : categories;
        QAbstractAxis* left = m_horizontal ? static_cast<QAbstractAxis*>(categories) : values;
        bottom->setTitleText(m_doc.BottomAxisTitle);
        left->setTitleText(m_doc.LeftAxisTitle);
        m_chart.addAxis(bottom, Qt::AlignBottom);
        m_chart.addAxis(left, Qt::AlignLeft);
        // Every non-pie series shares the same two axes, so bars, lines and areas are drawn on one
        // scale.
        for (QAbstractSeries* series : m_axisSeries) {
            series->attachAxis(bottom);
            series->attachAxis(left);
        }
        m_built.CategoryAxis = categories;
        m_built.ValueAxis = values;
    }

    QChart& m_chart;
    TPointColourLayer& m_layer;
    const TChartDocument& m_doc;
    const TChartGrid& m_grid;
    const bool m_horizontal;
    BuiltChart m_built;
    QAbstractBarSeries* m_bars = nullptr;
    std::vector<QAbstractSeries*> m_axisSeries;
    std::vector<QPieSeries*> m_pies;
    std::vector<std::vector<int>> m_pieRows; // the grid row of each slice, per pie
    std::vector<TPointColourLayer::BarMark> m_barMarks;
    std::vector<TPointColourLayer::DotMark> m_dotMarks;
    std::vector<TPointColourLayer::ValueLabel> m_valueLabels;
    std::vector<TPointColourLayer::PieCaption> m_captions;
    Range m_values;
};

} // namespace

// Gives one distinct text per grid row so the category axis keeps a place for each row even when
// labels repeat.
QStringList CategoryTexts(const TChartGrid& grid)
{
    // A repeated text gets its repeat number written in two invisible characters.
    const auto invisibleNumber = [](int n) {
        // The word joiner opens the suffix and the repeat number follows in binary, lowest bit
        // first, 0x200C for 1 and 0x200B for 0.
        QString suffix(1, QChar(0x2060)); // word joiner
        for (; n > 0; n >>= 1)
            suffix += QChar((n & 1) ? 0x200C : 0x200B); // zero width non-joiner / space
        return suffix;
    };
    QStringList texts;
    QHash<QString, int> repeats;
    QSet<QString> used;
    for (int r = 0; r < grid.RowCount(); ++r) {
        // An empty label becomes the 1-based row number, so row 0 shows "1".
        const QString label = grid.Label(r).isEmpty() ? QString::number(r + 1) : grid.Label(r);
        QString text = label;
        // Three rows labelled "A" give "A", then "A" with suffix for 1, then "A" with suffix for
        // 2; if a suffixed text already exists, the number keeps rising until the text is free.
        while (used.contains(text))
            text = label + invisibleNumber(++repeats[label]);
        used.insert(text);
        texts << text;
    }
    return texts;
}

BuiltChart BuildChart(QChart& chart, TPointColourLayer& layer, const TChartDocument& doc)
{
    // The Builder lives for this one call; only the returned BuiltChart and what was placed on the
    // chart and layer remain.
    return Builder(chart, layer, doc).build();
}

} // namespace ql::charts
