// Printing a sheet through QPrinter: a PDF file of several pages, read back as pictures with
// poppler's pdftoppm, and the failures of a job shown to the user.
#include "XLPrinterTarget.h"
#include "SheetTestCells.h"
#include "XLDrawShim.h"
#include "XLPrintSheet.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

using namespace ql;
using namespace ql::sheettest;

namespace {

constexpr int PdfDpi = 600;
constexpr int PictureDpi = 60;
constexpr TColor palette[3] = { clYellow, clAqua, clLime };
constexpr TColor titleColor = clSilver;

// Sixteen columns of 100 and sixty rows of 20 beside a title column of 40 and a title row: on A4
// at PrintScale 100 three column pages by two row pages. Client cell (c, r) has colour
// palette[(c + r) % 3]; the title cells are silver.
std::unique_ptr<TXLSheet> SampleSheet()
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    sheet->SetColDefWidth(100);
    sheet->SetRowDefHeight(20);
    sheet->SetColCount(16);
    sheet->SetRowCount(60);
    sheet->SetSize(-1, axCols, 40);
    sheet->Title = "Sample";
    sheet->PrintGridLines = true;
    for (int r = 0; r < sheet->RowCount(); ++r)
        for (int c = 0; c < sheet->ColCount(); ++c)
            sheet->Section(sClient)->SetLayerItems(4, TXLRect::Cell(c, r), palette[(c + r) % 3]);
    sheet->Section(sCols)->SetLayerItems(4, TXLRect(0, 0, 16, 1), titleColor);
    sheet->Section(sRows)->SetLayerItems(4, TXLRect(0, 0, 1, 60), titleColor);
    for (int c = 0; c < sheet->ColCount(); ++c)
        sheet->GetCell(c, -1)->SetAsString(ql::AnsiString(1, char('A' + c)));
    for (int r = 0; r < sheet->RowCount(); ++r)
        sheet->GetCell(-1, r)->SetAsString(std::to_string(r + 1));
    sheet->GetCell(0, 0)->SetAsString("first");
    return sheet;
}

// A4 with margins of 10 mm at 600 dots per inch, into a PDF file.
void SetUpPdf(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(PdfDpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QString Tool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " (poppler-utils) is missing: run scripts/install-deps.sh";
    return path;
}

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& pdf)
{
    const QString info = Run(Tool("pdfinfo"), { pdf });
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Page number (from 1) of the PDF as a picture at PictureDpi.
QImage PdfPage(const QString& pdf, int page, const QString& dir)
{
    const QString prefix = dir + QStringLiteral("/page%1").arg(page);
    Run(Tool("pdftoppm"),
        { QStringLiteral("-r"), QString::number(PictureDpi), QStringLiteral("-png"), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
            prefix });
    return QImage(prefix + QStringLiteral(".png"));
}

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12
        && std::abs(qBlue(a) - qBlue(b)) <= 12;
}

::testing::AssertionResult ShowsColor(const QImage& image, QPoint at, TColor color)
{
    const QRgb seen = image.pixel(at);
    const QRgb wanted = XLPaintColor(color).rgb();
    if (Near(seen, wanted))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << at.x() << "," << at.y() << " " << std::hex << seen
                                         << " instead of " << wanted;
}

// Answers the next message box with OK and keeps its text.
void AnswerNextMessageBox(QString* text)
{
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextMessageBox(text);
            return;
        }
        *text = box->text();
        box->accept();
    });
}

class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("sample.pdf"));
        sheet = SampleSheet();
        SetUpPdf(printer, pdf);
        sheet->PrintScale = 100;
    }

    // A point of the cell at (col, row) of the given page on the page's picture, a quarter in
    // from its top-left corner: away from a title's centred text and from a cell's text at the
    // bottom left. -1 stands for the one title line.
    QPoint CellSpot(const TXLPrintLayout& layout, int col, int row, int colPage, int rowPage) const
    {
        const QPoint paper = printer.pageLayout().paintRectPixels(PdfDpi).topLeft();
        const auto centre = [&](TXLAxis axis, int line, int page) {
            if (line < 0)
                return layout.Sizes(axis, skTitle).GetValue(0) / 4;
            const TXLSizeList& sizes = layout.Sizes(axis, skClient);
            const int first = layout.PageLines(axis, page).first;
            return layout.TitleExtent(axis) + sizes.Offset(line) - sizes.Offset(first) + sizes.GetValue(line) / 4;
        };
        const int x = paper.x() + layout.Page().Left + centre(axCols, col, colPage);
        const int y = paper.y() + layout.Page().Top + centre(axRows, row, rowPage);
        return QPoint(x * PictureDpi / PdfDpi, y * PictureDpi / PdfDpi);
    }

    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<TXLSheet> sheet;
    QPrinter printer { QPrinter::HighResolution };
};

} // namespace

TEST_F(PdfPrint, TheSampleSheetBecomesAPdfOfItsPages)
{
    ASSERT_TRUE(XLPreparePrint(*sheet, printer, nullptr).Ok());
    const TXLPrintLayout layout(*sheet);
    // A4 less 20 mm each way: 190 x 277 mm, 718 x 1048 print units.
    EXPECT_EQ(sheet->PrintMetrics, (std::array<int32_t, 6> { 600, 600, 0, 0, 718, 1048 }));
    EXPECT_EQ(layout.Breaks(axCols), (std::vector<int> { 6, 12, 16 }));
    EXPECT_EQ(layout.Breaks(axRows), (std::vector<int> { 51, 60 }));
    const int pages = sheet->GetPageCount();
    ASSERT_EQ(pages, 6);

    const TXLPrintOutcome outcome = XLPrintSheet(*sheet, printer, 1, pages, nullptr);
    ASSERT_TRUE(outcome.Ok()) << outcome.Message.toStdString();
    ASSERT_EQ(PdfPages(pdf), pages);

    // Page 1: the corner, titles and the first cells; page 2 the second row page of the first
    // column page; page 3 the first row page of the second column page. Titles on every page.
    struct Look {
        int page;
        int colPage;
        int rowPage;
    };
    for (const Look& look : { Look { 1, 0, 0 }, Look { 2, 0, 1 }, Look { 3, 1, 0 }, Look { 6, 2, 1 } }) {
        SCOPED_TRACE(look.page);
        const QImage image = PdfPage(pdf, look.page, dir.path());
        ASSERT_FALSE(image.isNull());
        const int c0 = layout.PageLines(axCols, look.colPage).first;
        const int r0 = layout.PageLines(axRows, look.rowPage).first;
        const int c1 = layout.PageLines(axCols, look.colPage).second - 1;
        const int r1 = layout.PageLines(axRows, look.rowPage).second - 1;
        for (const QPoint cell : { QPoint(c0, r0), QPoint(c0 + 1, r0), QPoint(c1, r1) })
            EXPECT_TRUE(ShowsColor(image, CellSpot(layout, cell.x(), cell.y(), look.colPage, look.rowPage),
                palette[(cell.x() + cell.y()) % 3]));
        EXPECT_TRUE(ShowsColor(image, CellSpot(layout, c0, -1, look.colPage, look.rowPage), titleColor));
        EXPECT_TRUE(ShowsColor(image, CellSpot(layout, -1, r1, look.colPage, look.rowPage), titleColor));
    }
}

TEST_F(PdfPrint, APdfPrinterLaysOutItsOwnPageBeforeItsFileIsNamed)
{
    // The print dialog names the file after it has offered the pages: they must be the pages
    // of the paper that is printed, not of a default page.
    QPrinter noFile(QPrinter::HighResolution);
    SetUpPdf(noFile, QString());
    EXPECT_TRUE(TXLPrinterTarget(noFile).HasPrinter());
    ASSERT_TRUE(XLPreparePrint(*sheet, noFile, nullptr).Ok());
    EXPECT_EQ(sheet->PrintMetrics, (std::array<int32_t, 6> { 600, 600, 0, 0, 718, 1048 }));
    const int offered = sheet->GetPageCount();
    ASSERT_TRUE(XLPreparePrint(*sheet, printer, nullptr).Ok());
    EXPECT_EQ(sheet->GetPageCount(), offered);
    ASSERT_TRUE(XLPrintSheet(*sheet, printer, 1, offered, nullptr).Ok());
    EXPECT_EQ(PdfPages(pdf), offered);
}

TEST_F(PdfPrint, AFileThatCannotBeWrittenIsReported)
{
    const QString bad = dir.filePath(QStringLiteral("no such folder/sample.pdf"));
    printer.setOutputFileName(bad);
    ASSERT_TRUE(XLPreparePrint(*sheet, printer, nullptr).Ok());
    QString shown;
    AnswerNextMessageBox(&shown);
    const TXLPrintOutcome outcome = XLPrintSheet(*sheet, printer, 1, 6, nullptr);
    EXPECT_EQ(outcome.Status, TXLPrintStatus::BeginFailed);
    EXPECT_EQ(shown, outcome.Message);
    EXPECT_TRUE(shown.contains(bad)) << shown.toStdString();
}

TEST_F(PdfPrint, AnErrorDuringTheJobLeavesNoFileAndIsReported)
{
    ASSERT_TRUE(XLPreparePrint(*sheet, printer, nullptr).Ok());
    // The second page (the second row page) holds the rows from the first row break on.
    const int secondPageRow = TXLPrintLayout(*sheet).Breaks(axRows).front();
    sheet->OnFillCell = [secondPageRow](QObject*, int, int row) {
        if (row == secondPageRow)
            RaiseGridError("the table is gone");
    };
    QString shown;
    AnswerNextMessageBox(&shown);
    const TXLPrintOutcome outcome = XLPrintSheet(*sheet, printer, 1, 6, nullptr);
    EXPECT_EQ(outcome.Status, TXLPrintStatus::PaintFailed);
    EXPECT_TRUE(shown.contains(QLatin1String("the table is gone"))) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PdfPrint, TheEnglishPackTranslatesTheMessages)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QApplication::applicationDirPath() + QStringLiteral("/GridPrint.Eng.qm")));
    QCoreApplication::installTranslator(&english);
    struct Case {
        const char* name;
        QString file;
        QSize margins;
        QString message;
    };
    const QString bad = dir.filePath(QStringLiteral("no such folder/sample.pdf"));
    const Case cases[] = {
        { "the file cannot be written", bad, {},
            QStringLiteral("Printing could not start: file \"%1\" cannot be opened for writing").arg(bad) },
        { "the margins leave no room", pdf, QSize(400, 0),
            QStringLiteral("The margins (400, 0, 400, 0) leave no room on the page of 718 x 1048.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.setOutputFileName(c.file);
        sheet->PrintLeftMargin = sheet->PrintRightMargin = c.margins.width();
        sheet->PrintTopMargin = sheet->PrintBottomMargin = c.margins.height();
        const TXLPrinterTarget target(printer);
        TXLPrintOutcome outcome = sheet->PreparePrint(&target);
        if (outcome.Ok()) {
            TXLPrinterTarget job(printer);
            outcome = sheet->Print(job, 1, 1);
        }
        EXPECT_EQ(outcome.Message, c.message);
    }
    QCoreApplication::removeTranslator(&english);
}
