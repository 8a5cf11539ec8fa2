// The grid's page layout view: the client pane draws the page breaks of the sheet's print
// metrics and follows them when the metrics, the sizes or the option change.
#include "GridTestFixture.h"
#include "ImagePrintTarget.h"
#include "XLDrawShim.h"
#include "XLPrint.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ql;
using namespace ql::sheettest;

namespace {

using GridPrintLayout = GridFixture;

QRgb PanePixel(TXLView* pane, int x, int y)
{
    return pane->grab().toImage().pixel(x, y) & 0xFFFFFFu;
}

} // namespace

TEST_F(GridPrintLayout, TheClientPaneFollowsTheSheetsPageBreaks)
{
    const QRgb blue = XLPaintColor(clBlue).rgb() & 0xFFFFFFu;
    grid->SetOptions(grid->Options() + TXLOptions { oPrintLayout });
    // No print metrics yet: the whole sheet is one page.
    EXPECT_EQ(Client()->ColBreaks, (std::vector<int> { 6 }));
    EXPECT_EQ(Client()->RowBreaks, (std::vector<int> { 40 }));
    EXPECT_NE(PanePixel(Client(), 99, 5), blue);

    // At 96 dots per inch a page of 130 x 78 holds the title column of 30 and two columns of 50,
    // the title row of 18 and three rows of 20.
    printtest::ImagePrintTarget printer(QSize(96, 96), QSize(130, 78));
    sheet->PrintScale = 100;
    ASSERT_TRUE(sheet->PreparePrint(&printer).Ok());
    EXPECT_EQ(Client()->ColBreaks, (std::vector<int> { 2, 4, 6 }));
    ASSERT_EQ(Client()->RowBreaks.size(), 14u);
    EXPECT_EQ(Client()->RowBreaks.front(), 3);
    // The break one pixel before column 2, in blue.
    EXPECT_EQ(PanePixel(Client(), 99, 5), blue);

    // A wider column moves the breaks behind it.
    sheet->SetSize(1, axCols, 80);
    EXPECT_EQ(Client()->ColBreaks, (std::vector<int> { 1, 2, 4, 6 }));

    // Without the option the pane is left alone; switched on again it catches up.
    grid->SetOptions(grid->Options() - TXLOptions { oPrintLayout });
    sheet->SetColCount(3);
    EXPECT_EQ(Client()->ColBreaks, (std::vector<int> { 1, 2, 4, 6 }));
    grid->SetOptions(grid->Options() + TXLOptions { oPrintLayout });
    EXPECT_EQ(Client()->ColBreaks, (std::vector<int> { 1, 2, 3 }));
}
