#pragma once
// Lays a chart document out on a Qt chart. Every document series becomes a Qt series, except
// that the bar series of a chart share one Qt bar series, each as a bar set, so that their
// bars stand side by side in a category. Bars and points are placed by category (the row);
// a category axis carries the labels and a value axis the values and the grid bands. The
// first series decides the orientation: with horizontal bars first, categories run up the
// left side. Pies have no axes and stand side by side.
#include "ChartDocument.h"

#include <vector>

class QAbstractSeries;
class QBarCategoryAxis;
class QChart;
class QValueAxis;

namespace ql::charts {

class TPointColourLayer;

struct BuiltChart {
    QBarCategoryAxis* CategoryAxis = nullptr;
    QValueAxis* ValueAxis = nullptr;
    // Per document series: the Qt series that shows it, and for a bar kind its bar set.
    std::vector<QAbstractSeries*> SeriesOf;
    std::vector<int> BarSetOf;
    // A share cannot be negative: a pie leaves such a value out, and the owner says so.
    struct LeftOut {
        int Series = 0;
        int Row = 0;
        double Value = 0;
    };
    std::vector<LeftOut> NegativePieValues;
};

// Replaces whatever the chart showed.
BuiltChart BuildChart(QChart& chart, TPointColourLayer& layer, const TChartDocument& doc);

// The category texts of the grid's rows: the labels, a row number for an empty one, each cut
// as ShownText cuts it, and duplicates made distinct by invisible characters (the category
// axis needs unique names).
QStringList CategoryTexts(const TChartGrid& grid);

// Longer texts are cut where they are drawn: no chart can show more of a line, and Qt Charts
// fits a text to its place at a cost that grows with the square of its length.
inline constexpr int MaxShownLength = 1000;
// The text cut to MaxShownLength characters, the last an ellipsis; the document keeps it whole.
QString ShownText(const QString& text);
// Qt Charts draws every title, name and label as HTML: a text of the document is handed to it
// escaped, so that it shows as the plain text it is ("<100", "A&B").
QString ChartHtml(const QString& text);

} // namespace ql::charts
