/*
 * Charts a selection by writing its cells to a fresh exchange base and starting the chart viewer
 * on that file with "delete", or opens a chart saved beside the document. DiagramMenuClick ends
 * the cell edit, requires at least two selected columns, and writes the file through
 * WriteChartFile and NewExchangeFileName. When the viewer cannot be started, it removes the file
 * itself. OpenDiagramMenuClick passes the first numbered chart FindChartFile finds, or "openfile".
 */
#include "ChartLaunch.h"
#include "OutputCommands.h"

#include "FormEditBase.h"
#include "OutputPrompts.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "Folders.h"
#include "SheetTransfer.h"
#include "XLCell.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ql::kelmo {

QString ChartViewerProgram()
{
    return QDir(programFolder()).filePath(QStringLiteral("Charts"));
}

QString FindChartFile(const QString& base, const QString& extension)
{
    // Example: for base /d/sales it tries /d/sales0.zqd first and goes up to /d/sales9.zqd; a
    // folder with such a name is skipped because isFile is false.
    for (int n = 0; n <= 9; ++n) {
        const QString name = base + QString::number(n) + extension;
        if (QFileInfo(name).isFile())
            return name;
    }
    return {};
}

QString NewExchangeFileName()
{
    QTemporaryFile file(QDir(exchangeFolder()).filePath(QStringLiteral("chart-XXXXXX.mb")));
    // The viewer reads and deletes the file, so it must outlive this object and automatic removal
    // is off; the XXXXXX gives each call a distinct name.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

namespace {

// The cells col1..col2 x row1..row2 (inclusive) of the shown table, and the document's path,
// as a new exchange base for the chart viewer; its name, or empty when it was not written
// (the user was told why).
QString WriteChartFile(TCommandContext& c, int col1, int col2, int row1, int row2)
{
    const QString fileName = NewExchangeFileName();
    if (fileName.isEmpty())
        return {};
    TXLSheet& sheet = *c.Window().XLSheet1;
    TArrayList base;
    InitBase(base);
    base.StorageMode = TStorageMode::Ordinary;
    base.WithFormatting = 1;
    // Stored attributes come from the document's list for the shown table, which
    // GridObjFromSheetCell reads together with the sheet cell.
    const TCellListPtr& shownList = c.Document.Base().Lists[size_t(c.Window().Table().Index())];
    int n = 0;
    // n numbers the cells row by row: columns 2..4 and rows 0..1 give six cells numbered 0..5, and
    // the table is 3 columns by 2 rows.
    for (int r = row1; r <= row2; ++r) {
        for (int col = col1; col <= col2; ++col) {
            // A cell the grid never showed has not been read from the table yet.
            sheet.FillCell(col, r);
            TXLCell* cell = sheet.GetCell(col, r);
            const AnsiString text = cell ? cell->GetAsString() : AnsiString();
            PutCell(base.Lists[0], n, text, true, true,
                GridObjFromSheetCell(
                    shownList, sheet, col, r, c.Document.Base().WithFormatting != 0, c.Document.Base().StorageMode));
            ++n;
        }
    }
    TTableObj& cells = base.Tables[0];
    cells.ColCount = col2 - col1 + 1;
    cells.RowCount = row2 - row1 + 1;
    cells.CellCount = n;
    PutCell(base.Lists[1], 0, toAnsi(c.Document.FileName()), true, true, nullptr);
    base.Tables[1].CellCount = 1;
    base.TableCount = 2;
    const BaseFileOutcome saved = SaveBaseFile(fileName, base, false);
    // The in-memory base is cleared whether or not the save worked, and a failed file is removed
    // so no partial exchange base stays behind.
    ClearBase(base);
    if (!saved) {
        QFile::remove(fileName);
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("OutputCommands", "Диаграмма"),
            QCoreApplication::translate("OutputCommands", "Не удалось записать данные для диаграммы.")
                + QLatin1Char('\n') + BaseFileMessage(saved, fileName));
        return {};
    }
    return fileName;
}

} // namespace

void DiagramMenuClick(TCommandContext& c)
{
    if (!c.Window().FinishCellEdit())
        return;
    // Without a selection there is nothing to chart.
    if (!c.Window().StringGridTable->GetSelection())
        return;
    const TXLRect rect = c.Selection();
    // The rectangle is half-open: columns 3..4 give Left 3, Right 5 and width 2, and they reach
    // WriteChartFile as the inclusive range 3..4.
    if (rect.Width() < 2) {
        Prompts().ShowMessage(nullptr, QCoreApplication::translate("OutputCommands", "Ошибка размера поля"),
            QCoreApplication::translate("OutputCommands", "Количество выбранных столбцов должно быть не менее 2"));
        return;
    }
    QString fileName;
    {
        // The wait cursor covers only the writing, so it is gone before the viewer is started or
        // its failure is reported.
        const WaitCursor wait;
        fileName = WriteChartFile(c, rect.Left, rect.Right - 1, rect.Top, rect.Bottom - 1);
    }
    if (fileName.isEmpty())
        return;
    if (!OutputDialogs().StartProgram(ChartViewerProgram(), { fileName, QStringLiteral("delete") }, programFolder())) {
        QFile::remove(fileName);
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("OutputCommands", "Диаграмма"),
            QCoreApplication::translate("OutputCommands", "Не удалось запустить программу диаграмм %1.")
                .arg(ChartViewerProgram()));
    }
}

void OpenDiagramMenuClick(TCommandContext& c)
{
    const QString documentFile = c.Document.FileName();
    const QFileInfo document(documentFile);
    // completeBaseName drops only the last suffix, so /d/a.b.mb gives the base /d/a.b.
    const QString base
        = documentFile.isEmpty() ? QString() : QDir(document.absolutePath()).filePath(document.completeBaseName());
    QString chart = base.isEmpty() ? QString() : FindChartFile(base, QStringLiteral(".zqd"));
    // An unsaved document, or one with no numbered chart, starts the viewer with "openfile"
    // instead of a chart file.
    if (chart.isEmpty())
        chart = QStringLiteral("openfile");
    if (!OutputDialogs().StartProgram(ChartViewerProgram(), { QStringLiteral("x"), chart }, programFolder()))
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("OutputCommands", "Диаграмма"),
            QCoreApplication::translate("OutputCommands", "Не удалось запустить программу диаграмм %1.")
                .arg(ChartViewerProgram()));
}

} // namespace ql::kelmo
