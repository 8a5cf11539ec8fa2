#pragma once
// Charting a selection with the chart viewer, and opening a chart made earlier.
//
// The selected cells go into an exchange base, a file of its own in the per-user exchange
// folder (the only place the viewer deletes files from): table 0 holds the cells row by row
// with their texts and stored attributes, table 1 one entry, the document's path. The viewer
// is started with that file and "delete"; it charts table 0 and deletes the file. Charts are
// saved beside the document as the document's name followed by a number and ".zqd".
#include <QString>

namespace ql::kelmo {

// The program file of the chart viewer, in the program's folder.
QString ChartViewerProgram();

// base + n + extension for the first n from 0 to 9 whose file exists; empty when none does.
QString FindChartFile(const QString& base, const QString& extension);

// A new empty file in the exchange folder for an exchange base; empty when none could be made.
QString NewExchangeFileName();

} // namespace ql::kelmo
