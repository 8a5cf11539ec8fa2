#pragma once
// The exchange base the editor writes for a chart: table 0 holds the selected cells row by
// row (the first column the labels, every further column the values of one series, the
// background of a row's first cell the point colour); table 1 holds one cell, the path of
// the editor's document (empty for an unnamed one).
#include "BaseOutcome.h"
#include "ChartDocument.h"

#include <QString>

namespace ql::charts {

enum class TableImport {
    Loaded,
    Unreadable, // missing, damaged or enciphered base
    TooFewColumns, // table 0 has fewer than two columns
};

struct TableImportResult {
    TableImport Result = TableImport::Unreadable;
    BaseFileOutcome Reason; // why the base could not be read (Unreadable)
    int TableColumns = 0; // table 0's column count (TooFewColumns)
    QString DocumentPath; // table 1's entry 0
};

// Copies table 0 of the base into the document's grid. Labels go to the label column, table
// column c + 1 to the value column of series c, and a row's first-cell background, when the
// user gave it one, to its point colour. When the document has series, it first gets a series (of its last
// series' kind) for every table column after the first that has none.
TableImportResult ImportExchangeTable(const QString& fileName, TChartDocument& doc);

// True when the file lies in the exchange folder (links resolved): only such a file is the
// viewer's to delete.
bool IsExchangeFile(const QString& fileName);

// Deletes the file when it is an exchange file; true when it was deleted.
bool DeleteExchangeFile(const QString& fileName);

} // namespace ql::charts
