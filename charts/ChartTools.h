#pragma once
// The chart tools that change the data: swapping series and points.
#include "ChartDocument.h"

namespace ql::charts {

// Series become points and points series: the value of series s at point p moves to
// series p at point s. The points' labels become the series' titles and the series' titles
// the labels; a point's colour becomes its series' colour (the palette's when it had none).
// Every series takes the first series' kind, line width and marks. A chart without series or
// points stays as it is (false).
bool TransposeChartGrid(TChartDocument& doc);

} // namespace ql::charts
