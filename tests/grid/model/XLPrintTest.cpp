// Sheet printing: print metrics, scaled sizes and page breaks, and pages painted onto a print
// target that keeps them as images.
#include "XLPrint.h"
#include "ImagePrintTarget.h"
#include "SheetTestCells.h"
#include "XLDrawShim.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

using namespace ql;
using namespace ql::sheettest;
using ql::printtest::ImagePrintTarget;

namespace {

class LayoutRecorder : public IXLSheetView {
public:
    void InvalidateCells(TXLSector, const TXLRect&, bool) override { }
    void InvalidateSector(TXLSector) override { }
    void InvalidateAll() override { }
    void PrintLayoutChanged() override { ++layoutChanges; }
    void SizesChanged(TXLAxes, TXLSizeKind) override { }
    void LineSizeChanged(TXLAxis, TXLSizeKind, int) override { }
    void SectorChanged(TXLSector, const std::optional<TXLRect>&) override { }
    void SheetDestroyed() override { }
    void StopEditing(TXLCell*) override { }
    void SelectionsChanged(bool) override { }
    int layoutChanges = 0;
};

using Metrics = std::array<int32_t, 6>;

std::unique_ptr<TXLSheet> MakePrintSheet(int cols, int rows, int width, int height)
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    sheet->SetColDefWidth(width);
    sheet->SetRowDefHeight(height);
    sheet->SetColCount(cols);
    sheet->SetRowCount(rows);
    return sheet;
}

// The printer of the figures: 600 dpi and a page of 4676 x 6744 pixels. No page is
// drawn by the tests that use it, so no image of that size is made.
ImagePrintTarget Printer600()
{
    return ImagePrintTarget(QSize(600, 600), QSize(4676, 6744));
}

QRgb Rgb(TColor color)
{
    return XLPaintColor(color).rgb();
}

} // namespace

TEST(XLPrint, AnIssuedSheetOfTwentyByTwoHundredHasSixPages)
{
    auto sheet = MakePrintSheet(20, 200, 60, 15);
    // A new sheet has no metrics yet: one page.
    EXPECT_EQ(sheet->GetPageCount(), 1);
    LayoutRecorder grid;
    sheet->AddGrid(&grid);
    ImagePrintTarget printer = Printer600();
    sheet->PrintScale = 100;
    ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
    EXPECT_EQ(grid.layoutChanges, 1);
    // 4676 x 96 / 600 = 748.16, 6744 x 96 / 600 = 1079.04 print units.
    EXPECT_EQ(sheet->PrintMetrics, (Metrics { 600, 600, 0, 0, 748, 1079 }));

    const TXLPrintLayout layout(*sheet);
    EXPECT_EQ(layout.Factor(axCols), 625);
    EXPECT_EQ(layout.Sizes(axCols, skClient).GetValue(0), 375);
    EXPECT_EQ(layout.Sizes(axRows, skClient).GetValue(0), 93); // 93.75 truncated
    EXPECT_EQ(layout.Sizes(axCols, skTitle).GetValue(0), 375);
    EXPECT_EQ(layout.TitleExtent(axRows), 93);
    EXPECT_EQ(layout.Page(), TXLRect(0, 0, 4675, 6743));
    EXPECT_EQ(layout.Breaks(axCols), (std::vector<int> { 11, 20 }));
    EXPECT_EQ(layout.Breaks(axRows), (std::vector<int> { 71, 142, 200 }));
    EXPECT_EQ(sheet->GetPageCount(), 6);
    sheet->RemoveGrid(&grid);
}

TEST(XLPrint, PageCountFollowsThePrintScale)
{
    // The host's sheets: one title line each way, columns of 200 and rows of 19.
    struct Case {
        uint16_t scale;
        int factor;
        TXLRect page;
        std::vector<int> colBreaks;
        std::vector<int> rowBreaks;
    };
    const Case cases[] = {
        { 100, 625, TXLRect(0, 0, 4675, 6743), { 2, 4, 6, 8, 10, 12, 14, 16, 18, 20 }, { 56, 100 } },
        // 300 dpi: factor 312 (312.5 truncated), page 1496 x 2158 units.
        { 50, 312, TXLRect(0, 0, 4667, 6732), { 6, 12, 18, 20 }, { 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        auto sheet = MakePrintSheet(20, 100, 200, 19);
        ImagePrintTarget printer = Printer600();
        sheet->PrintScale = c.scale;
        ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
        const TXLPrintLayout layout(*sheet);
        EXPECT_EQ(layout.Factor(axCols), c.factor);
        EXPECT_EQ(layout.Page(), c.page);
        EXPECT_EQ(layout.Breaks(axCols), c.colBreaks);
        EXPECT_EQ(layout.Breaks(axRows), c.rowBreaks);
        EXPECT_EQ(sheet->GetPageCount(), int(c.colBreaks.size() * c.rowBreaks.size()));
    }
    auto sheet = MakePrintSheet(20, 100, 200, 19);
    ImagePrintTarget printer = Printer600();
    sheet->PrintScale = 100;
    sheet->PreparePrint(&printer);
    EXPECT_EQ(sheet->GetPageCount(), 20);
    sheet->PrintScale = 50;
    sheet->PreparePrint(&printer);
    EXPECT_EQ(sheet->GetPageCount(), 4);
}

TEST(XLPrint, BelowScaleTwentyFiveTheMetricsStay)
{
    auto sheet = MakePrintSheet(20, 200, 60, 15);
    LayoutRecorder grid;
    sheet->AddGrid(&grid);
    ImagePrintTarget printer = Printer600();
    sheet->PrintScale = 100;
    sheet->PreparePrint(&printer);
    const Metrics before = sheet->PrintMetrics;

    ImagePrintTarget other(QSize(300, 300), QSize(2000, 3000));
    sheet->PrintScale = 24;
    EXPECT_TRUE(sheet->PreparePrint(&other).Ok());
    EXPECT_EQ(sheet->PrintMetrics, before);
    EXPECT_EQ(grid.layoutChanges, 1);

    sheet->PrintScale = 25;
    EXPECT_TRUE(sheet->PreparePrint(&other).Ok());
    // 300 x 25 / 100 = 75 pixels per inch; 2000 x 96 / 75 = 2560 units.
    EXPECT_EQ(sheet->PrintMetrics, (Metrics { 75, 75, 0, 0, 2560, 3840 }));
    EXPECT_EQ(grid.layoutChanges, 2);
    sheet->RemoveGrid(&grid);
}

TEST(XLPrint, WithoutAPrinterTheDefaultPageIsUsed)
{
    ImagePrintTarget absent(QSize(300, 300), QSize(100, 100));
    absent.Present = false;
    struct Case {
        const char* name;
        const IXLPrintTarget* printer;
        uint16_t scale;
        Metrics metrics;
    };
    const Case cases[] = {
        { "no target", nullptr, 100, { 600, 600, 0, 0, 748, 1079 } },
        { "no printer behind the target", &absent, 100, { 600, 600, 0, 0, 748, 1079 } },
        // The default printer scales as any other.
        { "half scale", nullptr, 50, { 300, 300, 0, 0, 1496, 2158 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = MakePrintSheet(20, 200, 60, 15);
        sheet->PrintScale = c.scale;
        EXPECT_TRUE(sheet->PreparePrint(c.printer).Ok());
        EXPECT_EQ(sheet->PrintMetrics, c.metrics);
    }
    auto sheet = MakePrintSheet(20, 200, 60, 15);
    sheet->PrintScale = 100;
    sheet->PreparePrint();
    EXPECT_EQ(sheet->GetPageCount(), 6);
}

TEST(XLPrint, APrinterWithoutResolutionOrRoomIsRefused)
{
    struct Case {
        const char* name;
        QSize dpi;
        QSize page;
        uint16_t scale;
        // Left and right, top and bottom.
        QSize margins;
        TXLPrintStatus status;
        const char* why;
    };
    // The page of 600 dots per inch is 748 x 1079 units.
    const Case cases[] = {
        { "no dots across", QSize(0, 600), QSize(4676, 6744), 100, {}, TXLPrintStatus::NoResolution, "0 x 600" },
        { "no dots down", QSize(600, 0), QSize(4676, 6744), 100, {}, TXLPrintStatus::NoResolution, "600 x 0" },
        { "scaled to nothing", QSize(1, 1), QSize(4676, 6744), 25, {}, TXLPrintStatus::NoResolution, "1 x 1" },
        { "no page", QSize(600, 600), QSize(0, 0), 100, {}, TXLPrintStatus::NoResolution, "0 x 0" },
        { "margins meet across", QSize(600, 600), QSize(4676, 6744), 100, QSize(374, 0),
            TXLPrintStatus::MarginsTooLarge, "748 x 1079" },
        { "margins meet down", QSize(600, 600), QSize(4676, 6744), 100, QSize(0, 540),
            TXLPrintStatus::MarginsTooLarge, "(0, 540, 0, 540)" },
        { "margins overlap", QSize(600, 600), QSize(4676, 6744), 100, QSize(1000, 1000),
            TXLPrintStatus::MarginsTooLarge, "748 x 1079" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = MakePrintSheet(20, 200, 60, 15);
        LayoutRecorder grid;
        sheet->AddGrid(&grid);
        ImagePrintTarget good = Printer600();
        sheet->PrintScale = 100;
        sheet->PreparePrint(&good);
        const Metrics before = sheet->PrintMetrics;

        ImagePrintTarget bad(c.dpi, c.page);
        sheet->PrintScale = c.scale;
        sheet->PrintLeftMargin = sheet->PrintRightMargin = c.margins.width();
        sheet->PrintTopMargin = sheet->PrintBottomMargin = c.margins.height();
        const TXLPrintOutcome outcome = sheet->PreparePrint(&bad);
        EXPECT_EQ(outcome.Status, c.status);
        EXPECT_TRUE(outcome.Message.contains(QString::fromUtf8(c.why))) << outcome.Message.toStdString();
        EXPECT_EQ(sheet->PrintMetrics, before);
        EXPECT_EQ(grid.layoutChanges, 1);
        sheet->RemoveGrid(&grid);
    }
    // One unit left each way is a page.
    auto sheet = MakePrintSheet(2, 2, 60, 15);
    ImagePrintTarget printer = Printer600();
    sheet->PrintScale = 100;
    sheet->PrintLeftMargin = sheet->PrintRightMargin = 373;
    sheet->PrintTopMargin = sheet->PrintBottomMargin = 539;
    ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
    EXPECT_EQ(sheet->PrintMetrics, (Metrics { 600, 600, 373, 539, 375, 540 }));
}

TEST(XLPrint, MarginsArePrintUnitsConvertedOnce)
{
    struct Case {
        int dpi;
        Metrics metrics;
        TXLRect page;
    };
    const Case cases[] = {
        // 5 units are 5/96 inch on paper at either resolution: 31 and 15 pixels.
        { 600, { 600, 600, 5, 6, 741, 1071 }, TXLRect(31, 37, 4631, 6693) },
        { 300, { 300, 300, 5, 6, 741, 1071 }, TXLRect(15, 18, 2311, 3341) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        auto sheet = MakePrintSheet(20, 200, 60, 15);
        sheet->PrintLeftMargin = 5;
        sheet->PrintTopMargin = 6;
        sheet->PrintRightMargin = 7;
        sheet->PrintBottomMargin = 8;
        ImagePrintTarget printer(QSize(c.dpi, c.dpi), QSize(4676 * c.dpi / 600, 6744 * c.dpi / 600));
        sheet->PrintScale = 100;
        ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
        EXPECT_EQ(sheet->PrintMetrics, c.metrics);
        EXPECT_EQ(TXLPrintLayout(*sheet).Page(), c.page);
    }
}

TEST(XLPrint, PageBreaks)
{
    // 96 dots per inch make print units printer pixels: a page of 140 less a title column of
    // 40 leaves 100 for client columns.
    struct Case {
        const char* name;
        std::vector<int> widths;
        int titleWidth;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        { "two columns fill a page exactly", { 50, 50, 50, 50 }, 40, { 2, 4 } },
        { "one pixel more starts a page", { 50, 51, 50, 50 }, 40, { 1, 2, 4 } },
        { "a first column wider than a page: titles alone first", { 150, 50, 50 }, 40, { 0, 1, 3 } },
        { "a wide middle column gets a page of its own", { 50, 150, 50 }, 40, { 1, 2, 3 } },
        { "no client columns: one page of titles", {}, 40, { 0 } },
        { "titles wider than the page: a page per column", { 50, 50, 50 }, 160, { 0, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = MakePrintSheet(int(c.widths.size()), 3, 50, 20);
        sheet->SetSize(-1, axCols, c.titleWidth);
        for (size_t i = 0; i < c.widths.size(); ++i)
            sheet->SetSize(int(i), axCols, c.widths[i]);
        ImagePrintTarget printer(QSize(96, 96), QSize(140, 600));
        sheet->PrintScale = 100;
        ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
        const TXLPrintLayout layout(*sheet);
        EXPECT_EQ(layout.Breaks(axCols), c.breaks);
        EXPECT_EQ(layout.Breaks(axRows), (std::vector<int> { 3 }));
    }
}

namespace {

// Four client columns of 50 and rows of 20 beside a title column of 40 and a title row of 20,
// on pages of 160 x 70 at 96 dots per inch (sheet pixels are printer pixels): two columns and two
// rows fit on a page, so 2 x 2 pages, and a strip right of and below the cells stays empty.
// Each page's client cells have a colour of their own; the titles have theirs.
class PrintedPages : public ::testing::Test {
protected:
    static constexpr TColor quadrant[2][2] = { { clRed, clLime }, { clBlue, clFuchsia } }; // [col page][row page]
    static constexpr TColor titleRowColor = clYellow;
    static constexpr TColor titleColColor = clAqua;
    static constexpr TColor cornerColor = clGray;

    void SetUp() override
    {
        sheet = MakePrintSheet(4, 4, 50, 20);
        sheet->SetSize(-1, axCols, 40);
        sheet->Title = "Sheet";
        for (int cp = 0; cp < 2; ++cp)
            for (int rp = 0; rp < 2; ++rp)
                sheet->Section(sClient)->SetLayerItems(
                    4, TXLRect(cp * 2, rp * 2, cp * 2 + 2, rp * 2 + 2), quadrant[cp][rp]);
        sheet->Section(sCols)->SetLayerItems(4, TXLRect(0, 0, 4, 1), titleRowColor);
        sheet->Section(sRows)->SetLayerItems(4, TXLRect(0, 0, 1, 4), titleColColor);
        sheet->Section(sTitle)->SetLayerItems(4, TXLRect(0, 0, 1, 1), cornerColor);
        sheet->PrintScale = 100;
        ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
        ASSERT_EQ(sheet->GetPageCount(), 4);
    }

    QRgb Px(size_t page, int x, int y) const { return printer.Pages.at(page).pixel(x, y); }

    // The page shows titles and the client cells of one column page and row page, nothing more.
    void ExpectPage(size_t page, int colPage, int rowPage) const
    {
        SCOPED_TRACE(testing::Message() << "page image " << page);
        EXPECT_EQ(Px(page, 20, 10), Rgb(cornerColor));
        EXPECT_EQ(Px(page, 65, 10), Rgb(titleRowColor));
        EXPECT_EQ(Px(page, 115, 10), Rgb(titleRowColor));
        EXPECT_EQ(Px(page, 20, 30), Rgb(titleColColor));
        EXPECT_EQ(Px(page, 20, 50), Rgb(titleColColor));
        EXPECT_EQ(Px(page, 65, 30), Rgb(quadrant[colPage][rowPage]));
        EXPECT_EQ(Px(page, 115, 50), Rgb(quadrant[colPage][rowPage]));
        // Right of and below the page's cells: paper.
        EXPECT_EQ(Px(page, 150, 30), qRgb(255, 255, 255));
        EXPECT_EQ(Px(page, 65, 65), qRgb(255, 255, 255));
    }

    std::unique_ptr<TXLSheet> sheet;
    ImagePrintTarget printer { QSize(96, 96), QSize(160, 70) };
};

TEST_F(PrintedPages, PagesTwoAndThreeAreTheSecondRowPageAndTheSecondColumnPage)
{
    const TXLPrintOutcome outcome = sheet->Print(printer, 2, 3);
    ASSERT_TRUE(outcome.Ok()) << outcome.Message.toStdString();
    EXPECT_EQ(printer.Log, "begin(Sheet) new end");
    ASSERT_EQ(printer.Pages.size(), 2u);
    ExpectPage(0, 0, 1);
    ExpectPage(1, 1, 0);
}

TEST_F(PrintedPages, TheRangeIsClampedToThePages)
{
    struct Case {
        int from;
        int to;
        const char* log;
        std::vector<std::pair<int, int>> pages; // column page, row page
    };
    const Case cases[] = {
        { 1, 4, "begin(Sheet) new new new end", { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } } },
        { 3, 99, "begin(Sheet) new end", { { 1, 0 }, { 1, 1 } } },
        { 0, 1, "begin(Sheet) end", { { 0, 0 } } },
        { 4, 4, "begin(Sheet) end", { { 1, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        printer.Pages.clear();
        printer.Log.clear();
        ASSERT_TRUE(sheet->Print(printer, c.from, c.to).Ok());
        EXPECT_EQ(printer.Log, c.log);
        ASSERT_EQ(printer.Pages.size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); ++i)
            ExpectPage(i, c.pages[i].first, c.pages[i].second);
    }
}

TEST_F(PrintedPages, NoPageInTheRangeBeginsNoJob)
{
    const TXLPrintOutcome outcome = sheet->Print(printer, 5, 9);
    EXPECT_EQ(outcome.Status, TXLPrintStatus::NoPages);
    EXPECT_FALSE(outcome.Message.isEmpty());
    EXPECT_EQ(printer.Log, "");
}

TEST_F(PrintedPages, AnUnpreparedSheetPrintsNothing)
{
    auto fresh = MakePrintSheet(4, 4, 50, 20);
    const TXLPrintOutcome outcome = fresh->Print(printer, 1, 1);
    EXPECT_EQ(outcome.Status, TXLPrintStatus::NotPrepared);
    EXPECT_FALSE(outcome.Message.isEmpty());
    EXPECT_EQ(printer.Log, "");
}

TEST_F(PrintedPages, AnErrorAbortsTheJobAndSaysWhy)
{
    struct Case {
        const char* name;
        bool failBegin;
        int failNewPageAfter;
        bool failFill;
        TXLPrintStatus status;
        const char* log;
        const char* why;
    };
    const Case cases[] = {
        { "the printer refuses the job", true, -1, false, TXLPrintStatus::BeginFailed, "begin(Sheet)", "out of paper" },
        { "the second page cannot start", false, 1, false, TXLPrintStatus::NewPageFailed, "begin(Sheet) new abort",
            "paper jam" },
        { "filling a cell of page 2 fails", false, -1, true, TXLPrintStatus::PaintFailed, "begin(Sheet) new abort",
            "no such record" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.Pages.clear();
        printer.Log.clear();
        printer.FailBegin = c.failBegin;
        printer.FailNewPageAfter = c.failNewPageAfter;
        sheet->OnFillCell = nullptr;
        if (c.failFill)
            // Page 2 holds client rows 2 and 3.
            sheet->OnFillCell = [](QObject*, int, int row) {
                if (row == 3)
                    RaiseGridError("no such record");
            };
        const TXLPrintOutcome outcome = sheet->Print(printer, 1, 4);
        EXPECT_EQ(outcome.Status, c.status);
        EXPECT_EQ(printer.Log, c.log);
        EXPECT_TRUE(outcome.Message.contains(QString::fromUtf8(c.why))) << outcome.Message.toStdString();
        if (c.status == TXLPrintStatus::PaintFailed) {
            EXPECT_TRUE(outcome.Message.contains(QLatin1String(" 2"))) << outcome.Message.toStdString();
        }
        // The fill's update bracket closed on the way out.
        EXPECT_EQ(sheet->UpdateCount(), 0);
    }
}

TEST_F(PrintedPages, GridLinesOnlyWhenAskedAndAboveAQuarterScale)
{
    // The line right of client column 0 is its last pixel column: x = 40 + 49. Uncoloured cells
    // show it.
    sheet->Section(sClient)->SetLayerItems(4, TXLRect(0, 0, 4, 4), sheet->BaseClientStyle()->GetColor());
    struct Case {
        const char* name;
        bool asked;
        uint16_t scale;
        int dpi;
        bool shown;
    };
    // 384 dots per inch at a quarter scale give the same layout as 96 at full scale.
    const Case cases[] = {
        { "not asked", false, 100, 96, false },
        { "asked", true, 100, 96, true },
        { "asked at a quarter scale", true, 25, 384, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.Pages.clear();
        printer.Dpi = QSize(c.dpi, c.dpi);
        sheet->PrintScale = c.scale;
        ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
        ASSERT_EQ(TXLPrintLayout(*sheet).Factor(axCols), 100);
        sheet->PrintGridLines = c.asked;
        ASSERT_TRUE(sheet->Print(printer, 1, 1).Ok());
        const QRgb expected = c.shown ? Rgb(sheet->BaseClientStyle()->GetLinesColor()) : qRgb(255, 255, 255);
        EXPECT_EQ(Px(0, 89, 30), expected);
        EXPECT_EQ(Px(0, 65, 39), expected);
        EXPECT_EQ(Px(0, 65, 30), qRgb(255, 255, 255));
    }
}

TEST_F(PrintedPages, AMergedRangeKeepsItsExtentButStaysInItsSection)
{
    // Columns 1 and 2 of row 0 merged, across the column break; raised frame, no colour.
    TXLSection& client = *sheet->Section(sClient);
    client.SetLayerItems(4, TXLRect(0, 0, 4, 4), sheet->BaseClientStyle()->GetColor());
    client.Merge(TXLRect(1, 0, 3, 1));
    client.SetLayerItems(5, TXLRect(1, 0, 3, 1), frDeepUp);
    ASSERT_TRUE(sheet->Print(printer, 1, 4).Ok());
    ASSERT_EQ(printer.Pages.size(), 4u);
    const auto dark = [](QRgb c) { return qGray(c) < 160; };
    // Page 1 (column page 0): the range starts at x 90 and runs to 189, beyond the block at 140:
    // its dark right edge is not on this page, and nothing of it lies right of the block.
    for (int x = 90; x < 160; ++x)
        EXPECT_FALSE(dark(Px(0, x, 30))) << x;
    // Page 3 (column page 1): the range starts 50 pixels before the block, over the title
    // column, which keeps its colour; its right edge is the last pixel of client column 2.
    for (int x = 1; x < 39; ++x) // inside the title cell's own frame
        EXPECT_EQ(Px(2, x, 30), Rgb(titleColColor)) << x;
    EXPECT_TRUE(dark(Px(2, 89, 30)));
    EXPECT_TRUE(dark(Px(2, 65, 39)));
}

TEST(XLPrint, TheLinesBetweenTitleCellsAreAsThickOnPaperAsOnScreen)
{
    // Title cells have raised frames: on screen each ends in a one-pixel dark line. On paper a
    // line of one printer dot (at 480 dots per inch, a fifth of a screen pixel) beside the
    // next cell's light edge is lost; it must take a sheet pixel, 5 dots, as grid lines do.
    auto sheet = MakePrintSheet(3, 3, 50, 20);
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(1);
    sheet->SetSize(-1, axCols, 40);
    sheet->SetSize(-1, axRows, 20);
    sheet->PrintGridLines = true;
    sheet->Section(sClient)->SetLayerItems(4, TXLRect(0, 0, 3, 3), sheet->BaseClientStyle()->GetColor());
    // Column titles 0 and 1 merged, as a table's heading over two columns.
    sheet->Section(sCols)->Merge(TXLRect(0, 0, 2, 1));
    ImagePrintTarget printer(QSize(480, 480), QSize(1500, 1000));
    sheet->PrintScale = 100;
    ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
    const TXLPrintLayout layout(*sheet);
    ASSERT_EQ(layout.Factor(axCols), 500);
    ASSERT_TRUE(sheet->Print(printer, 1, 1).Ok());
    const QImage& page = printer.Pages.at(0);
    const int left = layout.Page().Left;
    const int top = layout.Page().Top;
    const int titleW = layout.TitleExtent(axCols);
    const int titleH = layout.TitleExtent(axRows);
    const int colW = layout.Sizes(axCols, skClient).GetValue(0);
    const int rowH = layout.Sizes(axRows, skClient).GetValue(0);
    const auto inked = [](QRgb c) { return qGray(c) < 250; };
    // Inked pixels across a boundary at position at (the last pixel of the cell before it),
    // along x (across a vertical line) or along y, at the other coordinate fixed.
    const auto across = [&](bool alongX, int at, int fixed) {
        int n = 0;
        for (int d = -8; d <= 8; ++d)
            n += inked(alongX ? page.pixel(at + d, fixed) : page.pixel(fixed, at + d)) ? 1 : 0;
        return n;
    };
    const int titleRowMid = top + titleH / 2;
    const int titleColMid = left + titleW / 2;
    struct Line {
        const char* name;
        bool alongX;
        int at;
        int fixed;
    };
    const Line lines[] = {
        { "merged column titles | column title 2", true, left + titleW + 2 * colW - 1, titleRowMid },
        { "column title 2 | the end", true, left + titleW + 3 * colW - 1, titleRowMid },
        { "corner | column titles", true, left + titleW - 1, titleRowMid },
        { "row title 0 | row title 1", false, top + titleH + rowH - 1, titleColMid },
        { "row title 1 | row title 2", false, top + titleH + 2 * rowH - 1, titleColMid },
        { "client grid line", true, left + titleW + colW - 1, top + titleH + rowH / 2 },
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        EXPECT_GE(across(line.alongX, line.at, line.fixed), 5);
    }
    // Inside the merged titles no line: there is none on screen either.
    EXPECT_EQ(across(true, left + titleW + colW - 1, titleRowMid), 0);
}

TEST(XLPrint, TheLastPageOfTheLargestTableShowsItsLastRows)
{
    // 16,777,216 rows of 19 pixels at 1200 dots per inch: the last rows lie about 4 billion
    // printer dots down, past the 32-bit range. The last page must still show them.
    const int rows = 16777216;
    auto sheet = MakePrintSheet(1, rows, 40, 19);
    TXLSection& client = *sheet->Section(sClient);
    client.SetLayerItems(4, TXLRect(0, rows - 2, 1, rows - 1), clBlue);
    client.SetLayerItems(4, TXLRect(0, rows - 1, 1, rows), clRed);
    // A title row and four rows of 237 dots a page.
    ImagePrintTarget printer(QSize(1200, 1200), QSize(1000, 1200));
    sheet->PrintScale = 100;
    ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
    const TXLPrintLayout layout(*sheet);
    const int rowH = layout.Sizes(axRows, skClient).GetValue(0);
    ASSERT_EQ(rowH, 237); // 19 x 12.5 truncated
    ASSERT_GT(int64_t(rows) * rowH, int64_t(std::numeric_limits<int>::max()));
    const int last = sheet->GetPageCount();
    const auto [r0, r1] = layout.PageLines(axRows, last - 1);
    ASSERT_EQ(r1, rows);
    ASSERT_EQ(r1 - r0, 4);
    ASSERT_TRUE(sheet->Print(printer, last, last).Ok());
    ASSERT_EQ(printer.Pages.size(), 1u);
    const QImage& page = printer.Pages.at(0);
    const int x = layout.Page().Left + layout.TitleExtent(axCols) + layout.Sizes(axCols, skClient).GetValue(0) / 2;
    const int lastTop = layout.Page().Top + layout.TitleExtent(axRows) + (r1 - r0 - 1) * rowH;
    EXPECT_EQ(page.pixel(x, lastTop + rowH / 2), Rgb(clRed));
    EXPECT_EQ(page.pixel(x, lastTop - rowH / 2), Rgb(clBlue));
    // Nothing below the last row.
    EXPECT_EQ(page.pixel(x, lastTop + rowH + 10), qRgb(255, 255, 255));
}

TEST(XLPrint, TitleLinesKeepTheOrderOfThePanes)
{
    // Two title columns: line -1 (next to the client area, width 30) and line -2 (outermost,
    // width 10). The outermost is printed first, as the panes show it.
    auto sheet = MakePrintSheet(2, 2, 50, 20);
    sheet->SetTitleCols(2);
    sheet->SetSize(-1, axCols, 30);
    sheet->SetSize(-2, axCols, 10);
    sheet->Section(sRows)->SetLayerItems(4, TXLRect(0, 0, 1, 2), clRed); // line -2
    sheet->Section(sRows)->SetLayerItems(4, TXLRect(1, 0, 2, 2), clBlue); // line -1
    ImagePrintTarget printer(QSize(96, 96), QSize(200, 100));
    sheet->PrintScale = 100;
    ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
    ASSERT_TRUE(sheet->Print(printer, 1, 1).Ok());
    const QImage& page = printer.Pages.at(0);
    EXPECT_EQ(page.pixel(5, 30), Rgb(clRed));
    EXPECT_EQ(page.pixel(25, 30), Rgb(clBlue));
    // The client area starts after both: 40.
    EXPECT_EQ(TXLPrintLayout(*sheet).TitleExtent(axCols), 40);
}

// On paper a text keeps two sheet pixels from the cell lines, as on screen, on both sides: not
// two printer dots, with which a right-aligned number touches the line on its right.
TEST(XLPrint, TextsKeepTwoSheetPixelsFromTheCellLinesOnPaper)
{
    auto sheet = std::make_unique<TXLSheet>();
    sheet->SetColCount(2);
    sheet->SetRowCount(1);
    sheet->SetSize(0, axCols, 80);
    sheet->SetSize(1, axCols, 80);
    sheet->SetSize(0, axRows, 24);
    sheet->PrintGridLines = true;
    for (int c = 0; c < 2; ++c) {
        TXLCell* cell = sheet->GetCell(c, 0);
        cell->SetAsString("400");
        TFont font(cell->FontInForce());
        font.SetName("DejaVu Sans");
        font.SetSize(10);
        cell->SetFontInForce(font);
        TXLLayout layout;
        layout.HorzAlign = c == 0 ? haRight : haLeft;
        layout.VertAlign = vaCenter;
        cell->SetLayout(layout);
    }
    ImagePrintTarget printer(QSize(480, 480), QSize(1500, 1000));
    sheet->PrintScale = 100;
    ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
    const TXLPrintLayout layout(*sheet);
    ASSERT_EQ(layout.Factor(axCols), 500);
    ASSERT_TRUE(sheet->Print(printer, 1, 1).Ok());
    const QImage& page = printer.Pages.at(0);
    // The client cells, after the title column and row.
    const int left = layout.Page().Left + layout.TitleExtent(axCols);
    const int top = layout.Page().Top + layout.TitleExtent(axRows);
    const int colW = layout.Sizes(axCols, skClient).GetValue(0);
    const int rowH = layout.Sizes(axRows, skClient).GetValue(0);
    const auto inked = [&](int x) {
        for (int y = top + 8; y < top + rowH - 8; ++y)
            if (qGray(page.pixel(x, y)) < 250)
                return true;
        return false;
    };
    // From a cell line (its last dot at the given x) in the given direction: past the line's
    // dots, then the clear dots up to the text.
    const auto clearFrom = [&](int x, int step) {
        for (int n = 0; n < colW && inked(x); ++n)
            x += step;
        int clear = 0;
        for (; !inked(x) && clear < colW; x += step)
            ++clear;
        return clear;
    };
    constexpr int sheetPixel = 5; // 480 dots per inch
    EXPECT_GE(clearFrom(left + colW - 1, -1), 2 * sheetPixel) << "right-aligned, before the line on its right";
    EXPECT_GE(clearFrom(left + colW - 1, 1), 2 * sheetPixel) << "left-aligned, after the line on its left";
}

} // namespace
