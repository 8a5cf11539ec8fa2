#include "XLEdit.h"
#include "XLGrids.h"
#include "XLPrintSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPrinter>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>
#include <cstdio>

using namespace ql;

namespace {

void Put(TXLSheet& sheet, int col, int row, TXLCellClass cellClass, const ql::Variant& value)
{
    try {
        sheet.SetCellClass(col, row, cellClass);
        sheet.GetCell(col, row)->SetValue(value);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cell %d,%d: %s\n", col, row, e.what());
    }
}

void FillSample(TXLSheet& sheet)
{
    sheet.SetColCount(26);
    sheet.SetRowCount(60);
    sheet.SetTitleCols(1);
    sheet.SetTitleRows(1);
    sheet.SetColDefWidth(80);
    sheet.SetRowDefHeight(20);
    sheet.SetSize(-1, axCols, 40);
    for (int c = 0; c < sheet.ColCount(); ++c)
        sheet.GetCell(c, -1)->SetAsString(ql::AnsiString(1, char('A' + c)));
    for (int r = 0; r < sheet.RowCount(); ++r)
        sheet.GetCell(-1, r)->SetAsString(std::to_string(r + 1));

    namespace K = XLCellClasses;
    Put(sheet, 0, 0, &K::TXLCString, ql::Variant::fromString(QStringLiteral("Text")));
    Put(sheet, 1, 0, &K::TXLCInteger, ql::Variant::fromInt(12345));
    Put(sheet, 2, 0, &K::TXLCDouble, ql::Variant::fromDouble(3.14159));
    Put(sheet, 3, 0, &K::TXLCCurrency, ql::Variant::fromDouble(99.5));
    Put(sheet, 4, 0, &K::TXLCDateTime, ql::Variant::fromDouble(46000.5));
    Put(sheet, 5, 0, &K::TXLCBoolean, ql::Variant::fromBool(true));
    Put(sheet, 6, 0, &K::TXLCUrl, ql::Variant::fromString(QStringLiteral("http://example.org")));
    Put(sheet, 7, 0, &K::TXLCStrings, ql::Variant::fromString(QStringLiteral("one")));

    // Alignments, colours, frames.
    const THorzAlign aligns[] = { haLeft, haCenter, haRight };
    for (int i = 0; i < 3; ++i) {
        Put(sheet, i, 2, &K::TXLCString, ql::Variant::fromString(QStringLiteral("align")));
        TXLCell* cell = sheet.GetCell(i, 2);
        cell->SetHorzAlign(aligns[i]);
        cell->SetVertAlign(TVertAlign(i));
    }
    sheet.SetRowDefHeight(20);
    sheet.SetSize(2, axRows, 32);
    const TColor colors[] = { clYellow, clAqua, clSilver, clLime };
    for (int i = 0; i < 4; ++i)
        sheet.GetCell(i, 4)->SetColor(colors[i]);
    const TXLFrame frames[] = { frFlatUp, frFlatDown, frDeepUp, frDeepDown, frBevelUp, frBevelDown };
    for (int i = 0; i < 6; ++i) {
        Put(sheet, i, 6, &K::TXLCString, ql::Variant::fromString(QStringLiteral("frame %1").arg(i + 1)));
        sheet.GetCell(i, 6)->SetFrame(frames[i]);
    }
    // Borders of each width.
    for (int w = 1; w <= 3; ++w) {
        TXLCell* cell = sheet.GetCell(w * 2 - 1, 8);
        cell->SetLines(TXLSides { sLeft, sTop, sRight, sBottom }, XLLine(w == 2 ? clBlue : clBlack, uint8_t(w)));
    }
    TXLCell* diag = sheet.GetCell(7, 8);
    diag->SetLine(sBias1, XLLine(clRed, 1));
    diag->SetLine(sBias2, XLLine(clRed, 1));
    // A merged range with a hint.
    Put(sheet, 1, 10, &K::TXLCString, ql::Variant::fromString(QStringLiteral("merged range across three columns")));
    sheet.GetCell(1, 10)->SetHorzAlign(haCenter);
    sheet.GetCell(1, 10)->SetHint("a hint");
    sheet.Section(sClient)->Merge(TXLRect(1, 10, 4, 12));
    for (int r = 14; r < sheet.RowCount(); ++r)
        for (int c = 0; c < 8; ++c)
            Put(sheet, c, r, &K::TXLCInteger, ql::Variant::fromInt(r * 100 + c));
}

// Types text into the cell at (col, row) as a user would: the first character on the pane opens the
// editor, the others go to the editor's input control. The editor is left open.
bool TypeIntoCell(TXLGrid& grid, QPoint cell, const QString& text)
{
    grid.SetCurCell(cell);
    if (grid.GetCurCell() != cell)
        return false;
    for (QChar ch : text) {
        const int key = ch.unicode() < 0x100 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QWidget* target = grid.GetEditMode() != TXLEditMode::None ? grid.EditHost()->InputControl() : grid.ActivePane();
        QCoreApplication::sendEvent(target, &press);
    }
    return grid.GetEditMode() != TXLEditMode::None;
}

// Every page of the sheet into a PDF file on A4, as the editor prints: the grid's scale, margins of
// 5, grid lines.
int PrintSample(TXLSheet& sheet, const QString& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    sheet.SetTitleText(QStringLiteral("Grid sample"));
    sheet.PrintLeftMargin = sheet.PrintTopMargin = sheet.PrintRightMargin = sheet.PrintBottomMargin = 5;
    sheet.PrintGridLines = true;
    sheet.PrintScale = 100;
    if (!XLPreparePrint(sheet, printer, nullptr).Ok())
        return 1;
    const int pages = sheet.GetPageCount();
    if (!XLPrintSheet(sheet, printer, 1, pages, nullptr).Ok())
        return 1;
    std::printf("%d pages\n", pages);
    return 0;
}

const char* ModeName(TXLEditMode mode)
{
    return mode == TXLEditMode::None ? "" : mode == TXLEditMode::Entering ? "Enter" : "Edit";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString grab;
    QString edit;
    QString pdf;
    const QStringList args = app.arguments();
    // --commit: Enter after the typed text, so that the grab shows what the cell took or why not.
    const bool commit = args.contains(QLatin1String("--commit"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--grab"))
            grab = args[i + 1];
        else if (args[i] == QLatin1String("--edit"))
            edit = args[i + 1];
        else if (args[i] == QLatin1String("--print"))
            pdf = args[i + 1];
    }

    TXLSheet sheet;
    FillSample(sheet);
    if (!pdf.isEmpty())
        return PrintSample(sheet, pdf);
    QMainWindow window;
    auto* gridWidget = new TXLGrid(&window);
    TXLGrid& grid = *gridWidget;
    window.setCentralWidget(gridWidget);
    window.resize(900, 620);
    // The status bar: the current cell, the edit mode, and why a typed value was not taken.
    auto* place = new QLabel(&window);
    auto* mode = new QLabel(&window);
    window.statusBar()->addPermanentWidget(mode);
    window.statusBar()->addPermanentWidget(place);
    grid.SetSheet(&sheet);
    // Laid out before the current cell is set, so that scrolling it into view knows the pane's size.
    window.show();
    grid.SetOptions(grid.Options() + TXLOptions { oColSizing, oRowSizing });
    // A selection of three by three from the current cell, as Shift and the arrows make it.
    grid.SetCurCell(QPoint(1, 14));
    TXLView* client = grid.Pane(sClient);
    client->Select(TXLRect(1, 14, 4, 17), client->CurrentCell(), client);
    grid.OnCellClick = [](QObject*, int col, int row) { std::printf("click %d,%d\n", col, row); };
    grid.OnCurChanged = [&grid, place](QObject*) {
        const QPoint p = grid.GetCurCell();
        place->setText(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    };
    grid.OnEditModeChanged = [&grid, &window, mode](QObject*) {
        mode->setText(QString::fromLatin1(ModeName(grid.GetEditMode())));
        window.statusBar()->clearMessage();
    };
    grid.OnEditError = [&window](QObject*, const QString& message) { window.statusBar()->showMessage(message); };
    // The grid ends its edit when it goes, after the window's status bar: the handlers go first.
    struct Unhook {
        TXLGrid& grid;
        ~Unhook()
        {
            grid.OnEditModeChanged = nullptr;
            grid.OnEditError = nullptr;
            grid.OnCurChanged = nullptr;
        }
    } unhook { grid };
    grid.OnCurChanged(&grid);

    window.setWindowTitle(QStringLiteral("Grid"));
    grid.Pane(sClient)->setFocus();
    if (!edit.isEmpty()) {
        // COL,ROW,TEXT in sheet coordinates; the text may hold commas.
        const QStringList parts = edit.split(QLatin1Char(','));
        bool okCol = false;
        bool okRow = false;
        const QPoint cell(parts.value(0).toInt(&okCol), parts.value(1).toInt(&okRow));
        if (parts.size() < 3 || !okCol || !okRow) {
            std::fprintf(stderr, "--edit wants COL,ROW,TEXT\n");
            return 2;
        }
        if (!TypeIntoCell(grid, cell, parts.mid(2).join(QLatin1Char(','))))
            std::fprintf(stderr, "cell %d,%d is not edited in place\n", cell.x(), cell.y());
        else if (commit) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(grid.EditHost()->InputControl(), &enter);
        }
    }
    if (!grab.isEmpty()) {
        QCoreApplication::processEvents();
        const bool saved = window.grab().save(grab, "PNG");
        if (!saved)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(grab));
        return saved ? 0 : 1;
    }
    return app.exec();
}
