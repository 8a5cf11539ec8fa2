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
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString TFormEditBase1::WriteChartFile(int col1, int col2, int row1, int row2)
{
    const QString fileName = NewExchangeFileName();
    if (fileName.isEmpty())
        return {};
    TArrayList base;
    InitBase(base);
    base.StorageMode = TStorageMode::Ordinary;
    base.WithFormatting = 1;
    const TCellListPtr& shownList = Document().Base().Lists[size_t(Table().Index())];
    int n = 0;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            // A cell the grid never showed has not been read from the table yet.
            XLSheet1->FillCell(c, r);
            TXLCell* cell = XLSheet1->GetCell(c, r);
            const AnsiString text = cell ? cell->GetAsString() : AnsiString();
            PutCell(base.Lists[0], n, text, true, true,
                GridObjFromSheetCell(
                    shownList, *XLSheet1, c, r, Document().Base().WithFormatting != 0, Document().Base().StorageMode));
            ++n;
        }
    }
    TTableObj& cells = base.Tables[0];
    cells.ColCount = col2 - col1 + 1;
    cells.RowCount = row2 - row1 + 1;
    cells.CellCount = n;
    PutCell(base.Lists[1], 0, toAnsi(Document().FileName()), true, true, nullptr);
    base.Tables[1].CellCount = 1;
    base.TableCount = 2;
    const BaseFileOutcome saved = SaveBaseFile(fileName, base, false);
    ClearBase(base);
    if (!saved) {
        QFile::remove(fileName);
        Prompts().ShowMessage(this, tr("Диаграмма"),
            tr("Не удалось записать данные для диаграммы.") + QLatin1Char('\n') + BaseFileMessage(saved, fileName));
        return {};
    }
    return fileName;
}

void TFormEditBase1::DiagramMenuClick()
{
    if (!FinishCellEdit())
        return;
    TXLSelection* selection = StringGridTable->GetSelection();
    if (!selection)
        return;
    const TXLRect rect = selection->GetSection()->SectionToSheet(selection->GetRect());
    if (rect.Width() < 2) {
        Prompts().ShowMessage(
            nullptr, tr("Ошибка размера поля"), tr("Количество выбранных столбцов должно быть не менее 2"));
        return;
    }
    QString fileName;
    {
        const WaitCursor wait;
        fileName = WriteChartFile(rect.Left, rect.Right - 1, rect.Top, rect.Bottom - 1);
    }
    if (fileName.isEmpty())
        return;
    if (!OutputDialogs().StartProgram(ChartViewerProgram(), { fileName, QStringLiteral("delete") }, programFolder())) {
        QFile::remove(fileName);
        Prompts().ShowMessage(
            this, tr("Диаграмма"), tr("Не удалось запустить программу диаграмм %1.").arg(ChartViewerProgram()));
    }
}

void TFormEditBase1::OpenDiagramMenuClick()
{
    const QFileInfo document(Document().FileName());
    const QString base = Document().FileName().isEmpty()
        ? QString()
        : QDir(document.absolutePath()).filePath(document.completeBaseName());
    QString chart = base.isEmpty() ? QString() : FindChartFile(base, QStringLiteral(".zqd"));
    if (chart.isEmpty())
        chart = QStringLiteral("openfile");
    if (!OutputDialogs().StartProgram(ChartViewerProgram(), { QStringLiteral("x"), chart }, programFolder()))
        Prompts().ShowMessage(
            this, tr("Диаграмма"), tr("Не удалось запустить программу диаграмм %1.").arg(ChartViewerProgram()));
}

void ChartSelection(TCommandContext& c)
{
    c.Window.DiagramMenuClick();
}

void OpenChart(TCommandContext& c)
{
    c.Window.OpenDiagramMenuClick();
}

} // namespace ql::kelmo
