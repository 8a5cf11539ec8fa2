/*
 * Swaps the roles of series and points in a chart document. It builds a new series list and a new
 * grid, and replaces the document's ones only at the end.
 */
#include "ChartTools.h"

namespace ql::charts {

bool TransposeChartGrid(TChartDocument& doc)
{
    const TChartGrid& old = doc.Grid;
    const int oldSeries = int(doc.Series.size());
    const int oldRows = old.RowCount();
    if (oldSeries == 0 || oldRows == 0)
        return false;

    // The first series is copied here, because doc.Series is replaced before the function returns.
    const SeriesFormat model = doc.Series.front();
    std::vector<SeriesFormat> series;
    series.reserve(size_t(oldRows));
    for (int p = 0; p < oldRows; ++p) {
        SeriesFormat s = model;
        // A point without a label becomes a series titled by its 1-based number: point 0 gives
        // "1".
        s.Title = old.Label(p).isEmpty() ? QString::number(p + 1) : old.Label(p);
        s.Colour = old.PointColour(p).value_or(PaletteColour(p));
        series.push_back(s);
    }

    TChartGrid grid;
    grid.SetValueColumnCount(oldRows);
    grid.SetRowCount(oldSeries);
    for (int s = 0; s < oldSeries; ++s) {
        grid.SetCell(TChartGrid::LabelColumn, s, doc.Series[size_t(s)].Title);
        for (int p = 0; p < oldRows; ++p)
            grid.SetCell(TChartGrid::FirstValueColumn + p, s, old.Cell(TChartGrid::FirstValueColumn + s, p));
    }
    // These moves come after the loops, because old refers to doc.Grid and the loops still read
    // the old titles.
    doc.Series = std::move(series);
    doc.Grid = std::move(grid);
    return true;
}

} // namespace ql::charts
