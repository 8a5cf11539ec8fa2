#pragma once
// Names of the chart files the viewer saves beside the charted document.
#include <QString>

namespace ql::charts {

inline constexpr const char* ChartFileExtension = ".zqd";

// The path without the extension of its file name: "/data/Shop.mb" gives "/data/Shop".
// A name with no dot, or only a leading one, has no extension.
QString PathWithoutExtension(const QString& path);

// base + n + ".zqd" for the first n = 0, 1, 2, ... for which no such file exists.
QString NextFreeChartFileName(const QString& base);

} // namespace ql::charts
