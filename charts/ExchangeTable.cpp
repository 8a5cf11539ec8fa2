#include "ExchangeTable.h"

#include "TableFunc.h"
#include "XLColors.h"
#include "Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ql::charts {
namespace {

// Only a colour the user gave the cell names a point colour: not black, not "no colour",
// not a system colour (negative), and not the white every cell without a colour of its own
// is saved with (a plain table would chart as white bars).
QString pointColourOf(const TGridObj* obj)
{
    if (!obj || !obj->Formating)
        return {};
    const TColor colour = obj->Formating->Color;
    if (colour <= 0 || colour == clNone || colour == TFormating::Default().Color)
        return {};
    return PointColourText(ToQColor(colour));
}

void fillGrid(const TArrayList& base, TChartDocument& doc)
{
    const TTableObj& table = base.Tables[0];
    const TCellListPtr& list = base.Lists[0];
    const int cols = table.ColCount;
    const int entries = list ? int(list->size()) : 0;
    // A row count beyond the stored cells can only come from a damaged header.
    const int storedRows = cols > 0 ? (entries + cols - 1) / cols : 0;
    const int rows = std::clamp(table.RowCount, 0, storedRows);

    TChartGrid& grid = doc.Grid;
    grid.SetRowCount(0);
    grid.SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols && c + TChartGrid::LabelColumn < grid.ColCount(); ++c) {
            const int index = c + r * cols;
            if (index >= entries)
                break;
            grid.SetCell(c + TChartGrid::LabelColumn, r, fromAnsi(GetCellTextAt(list, index)));
        }
        grid.SetCell(TChartGrid::ColourColumn, r, pointColourOf(GetCellObj(list, 0, r, cols)));
    }
}

} // namespace

TableImportResult ImportExchangeTable(const QString& fileName, TChartDocument& doc)
{
    TArrayList base;
    TableImportResult result;
    result.Reason = LoadBaseFile(fileName, base, AnsiString());
    if (!result.Reason) {
        ClearBase(base);
        return result;
    }
    const int cols = base.TableCount < 1 ? 0 : base.Tables[0].ColCount;
    if (cols < 2) {
        result.Result = TableImport::TooFewColumns;
        result.TableColumns = cols;
        ClearBase(base);
        return result;
    }
    if (!doc.Series.empty())
        while (int(doc.Series.size()) < cols - 1)
            doc.AddSeries(doc.Series.back().Kind);
    fillGrid(base, doc);
    if (base.TableCount > 1)
        result.DocumentPath = fromAnsi(GetCellTextAt(base.Lists[1], 0));
    result.Result = TableImport::Loaded;
    ClearBase(base);
    return result;
}

bool IsExchangeFile(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return false;
    const QString folder = QDir(exchangeFolder()).canonicalPath();
    // Both the name as given and the file it leads to must lie in the folder.
    const QString givenFolder = QDir(file.absolutePath()).canonicalPath();
    const QString resolvedFolder = QFileInfo(file.canonicalFilePath()).canonicalPath();
    return !folder.isEmpty() && givenFolder == folder && resolvedFolder == folder;
}

bool DeleteExchangeFile(const QString& fileName)
{
    return IsExchangeFile(fileName) && QFile::remove(fileName);
}

} // namespace ql::charts
