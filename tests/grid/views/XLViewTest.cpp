#include "XLView.h"
#include "SheetTestCells.h"
#include "XLDrawShim.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace ql;

using namespace sheettest;

namespace {

// A cell that paints the rectangle it is given in one colour and records it, so tests see the
// box a value is laid out in without depending on glyphs.
struct BoxLog {
    std::vector<std::pair<QPoint, QRect>> draws;
    std::vector<int> fontPixels;
};
BoxLog boxLog;

class BoxCell : public TextCell {
public:
    using TextCell::TextCell;
    TXLCellClass GetCellClass() override;
    void Draw(TXLDrawInfo& info, QRect& rect) override
    {
        boxLog.draws.emplace_back(QPoint(info.Col, info.Row), rect);
        boxLog.fontPixels.push_back(info.Font.pixelSize());
        info.Canvas->fillRect(rect, QColor(0, 200, 0));
    }
};
TXLCellClassInfo BoxClass { "TXLTestBox", &XLCellClasses::TXLCell, &TXLCell::Make<BoxCell> };
TXLCellClass BoxCell::GetCellClass()
{
    return &BoxClass;
}

QRgb Px(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb White = 0xFFFFFF;
// The fixed table's classic button colours.
constexpr QRgb Face = 0xF0F0F0;
constexpr QRgb Highlight = 0xFFFFFF;
constexpr QRgb Shadow = 0xA0A0A0;
constexpr QRgb DarkShadow = 0x696969;
constexpr QRgb Light = 0xE3E3E3;
constexpr QRgb Blue = 0x0000FF;

// Title lists count outwards from the client area; a pane numbers its lines from the left.
void PaneList(const TXLSizeList& source, int count, bool reversed, TXLSizeList& target)
{
    target.SetDefault(source.Default());
    target.SetCount(count);
    for (int i = 0; i < count; ++i)
        target.SetValue(i, source.GetValue(reversed ? count - 1 - i : i));
}

class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        boxLog = {};
        sheet = std::make_unique<TXLSheet>();
        UseTestClasses(*sheet);
        sheet->SetColDefWidth(50);
        sheet->SetRowDefHeight(20);
        sheet->SetColCount(5);
        sheet->SetRowCount(4);
        sheet->SetTitleCols(1);
        sheet->SetTitleRows(1);
        view = std::make_unique<TXLView>(sClient);
        view->SetSection(sheet->Section(sClient));
        view->SetSizeLists(&sheet->SizeList(axCols, skClient), &sheet->SizeList(axRows, skClient));
        view->resize(300, 120);
        view->UpdateExtent();
    }
    QImage Grab(TXLView& v) { return v.grab().toImage(); }
    QImage Grab() { return Grab(*view); }

    std::unique_ptr<TXLSheet> sheet;
    std::unique_ptr<TXLView> view;
};

TEST_F(ViewTest, GridLinesSitOnTheLastPixelOfEachLine)
{
    const QImage img = Grab();
    // Lines of the fixed button-face colour; column 0 is x 0..49 with its line at 49.
    for (int x : { 49, 99, 149, 199, 249 })
        EXPECT_EQ(Px(img, x, 5), Face) << x;
    for (int y : { 19, 39, 59, 79 })
        EXPECT_EQ(Px(img, 5, y), Face) << y;
    for (int x : { 0, 48, 50, 98, 248 })
        EXPECT_EQ(Px(img, x, 5), White) << x;
    // Beyond the content only the background.
    EXPECT_EQ(Px(img, 270, 19), White);
    EXPECT_EQ(Px(img, 20, 99), White);

    // A hidden column moves every later line left by its width.
    sheet->SetSize(1, axCols, 0);
    view->UpdateExtent();
    const QImage hidden = Grab();
    EXPECT_EQ(Px(hidden, 49, 5), Face);
    EXPECT_EQ(Px(hidden, 75, 5), White);
    EXPECT_EQ(Px(hidden, 99, 5), Face);
    EXPECT_EQ(Px(hidden, 199, 5), Face);
    EXPECT_EQ(Px(hidden, 220, 5), White);
}

TEST_F(ViewTest, GridLinesDependOnScaleAndColours)
{
    struct Case {
        int scale;
        TColor lines;
        bool drawn;
    };
    const Case cases[] = {
        { 100, clRed, true }, { 26, clRed, true }, { 25, clRed, false },
        { 100, clWindow, false }, // the same as the base colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.lines);
        sheet->BaseClientStyle()->SetLinesColor(c.lines);
        view->Scale = c.scale;
        const QImage img = Grab();
        EXPECT_EQ(Px(img, 49, 5), c.drawn ? 0xFF0000u : White);
        EXPECT_EQ(Px(img, 5, 19), c.drawn ? 0xFF0000u : White);
    }
    sheet->BaseClientStyle()->SetLinesColor(clRed);
    view->Scale = 100;
    view->VertLines = false;
    const QImage img = Grab();
    EXPECT_EQ(Px(img, 49, 5), White);
    EXPECT_EQ(Px(img, 5, 19), 0xFF0000u);
}

TEST_F(ViewTest, ColouredCellCoversItsFourGridLines)
{
    sheet->GetCell(1, 1)->SetColor(clYellow);
    sheet->GetCell(3, 1)->SetColor(clWindow);
    const QImage img = Grab();
    // Cell (1, 1) is x 50..99, y 20..39; its colour reaches the lines at 49 and 19.
    for (QPoint p : { QPoint(49, 30), QPoint(99, 30), QPoint(75, 19), QPoint(75, 39), QPoint(70, 30) })
        EXPECT_EQ(Px(img, p.x(), p.y()), 0xFFFF00u) << p.x() << "," << p.y();
    EXPECT_EQ(Px(img, 100, 30), White);
    // A colour equal to the base colour keeps the lines.
    EXPECT_EQ(Px(img, 149, 30), Face);
    EXPECT_EQ(Px(img, 175, 39), Face);
}

TEST_F(ViewTest, BorderOfEachWidthOnEachSide)
{
    // Cell (1, 1): x 50..99, y 20..39; its lines run on the grid lines 49, 99, 19 and 39.
    struct Case {
        TXLSide side;
        bool vertical;
        int at;
    };
    const Case sides[] = { { sLeft, true, 49 }, { sRight, true, 99 }, { sTop, false, 19 }, { sBottom, false, 39 } };
    for (const Case& c : sides) {
        for (uint8_t width = 1; width <= 3; ++width) {
            SCOPED_TRACE(testing::Message() << int(c.side) << " width " << int(width));
            TXLCell* cell = sheet->GetCell(1, 1);
            cell->SetLines(TXLSides { sLeft, sTop, sRight, sBottom }, TXLLine());
            cell->SetLine(c.side, XLLine(clBlue, width));
            const QImage img = Grab();
            const int first = c.at - width / 2;
            auto px
                = [&](int across, int along) { return c.vertical ? Px(img, across, along) : Px(img, along, across); };
            const int alongFirst = c.vertical ? 20 : 50;
            const int alongLast = c.vertical ? 39 : 99;
            for (int a = first; a < first + width; ++a) {
                EXPECT_EQ(px(a, alongFirst), Blue) << a;
                EXPECT_EQ(px(a, alongLast), Blue) << a;
                // Flat ends: the line stops at the grid lines around the cell.
                EXPECT_NE(px(a, alongFirst - 2), Blue) << a;
                EXPECT_NE(px(a, alongLast + 2), Blue) << a;
            }
            EXPECT_NE(px(first - 1, (alongFirst + alongLast) / 2), Blue);
            EXPECT_NE(px(first + width, (alongFirst + alongLast) / 2), Blue);
        }
    }
}

TEST_F(ViewTest, DiagonalsLeaveOutTheirEndAndWideOnesStayInTheCell)
{
    TXLSection* s = sheet->Section(sClient);
    s->SetLayerItems(2, TXLRect(1, 1, 2, 2), int32_t(XLLine(clBlue, 1).Pack()));
    QImage img = Grab();
    EXPECT_EQ(Px(img, 50, 20), Blue);
    EXPECT_EQ(Px(img, 60, 32), White);
    EXPECT_NE(Px(img, 99, 39), Blue);

    s->SetLayerItems(3, TXLRect(1, 1, 2, 2), int32_t(XLLine(clBlue, 3).Pack()));
    img = Grab();
    EXPECT_EQ(Px(img, 99, 20), Blue);
    // Width 3 is clipped to the cell: nothing spills over its top-right corner.
    EXPECT_NE(Px(img, 100, 19), Blue);
    EXPECT_NE(Px(img, 100, 20), Blue);
}

TEST_F(ViewTest, MergedRangeDrawsOneValueAndKeepsItsOuterLines)
{
    sheet->SetCellClass(1, 1, &BoxClass);
    sheet->GetCell(1, 1)->SetAsString("merged");
    sheet->Section(sClient)->Merge(TXLRect(1, 1, 3, 3));
    const QImage img = Grab();
    // Range x 50..149, y 20..59: no inner lines, the outer ones stay.
    EXPECT_EQ(Px(img, 99, 30), 0x00C800u);
    EXPECT_EQ(Px(img, 75, 39), 0x00C800u);
    EXPECT_EQ(Px(img, 149, 30), Face);
    EXPECT_EQ(Px(img, 75, 59), Face);
    ASSERT_EQ(boxLog.draws.size(), 1u);
    EXPECT_EQ(boxLog.draws[0].first, QPoint(1, 1));
    EXPECT_EQ(boxLog.draws[0].second, QRect(50, 20, 99, 39));
}

TEST_F(ViewTest, ValueBoxFollowsFrameAndIndent)
{
    struct Case {
        TXLFrame frame;
        int indent;
        QRect box;
    };
    // Cell (1, 1) is x 50..99, y 20..39 (its last pixels carry the grid lines).
    const Case cases[] = {
        { frNone, 0, QRect(50, 20, 49, 19) },
        { frFlatUp, 0, QRect(51, 21, 48, 18) },
        { frFlatDown, 0, QRect(51, 21, 48, 18) },
        { frDeepUp, 0, QRect(52, 22, 46, 16) },
        { frBevelDown, 0, QRect(52, 22, 46, 16) },
        { frNone, 5, QRect(55, 20, 39, 19) },
    };
    sheet->SetCellClass(1, 1, &BoxClass);
    TXLCell* cell = sheet->GetCell(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.frame) << " indent " << c.indent);
        cell->SetFrame(c.frame);
        cell->SetIndent(uint16_t(c.indent));
        boxLog = {};
        Grab();
        ASSERT_EQ(boxLog.draws.size(), 1u);
        EXPECT_EQ(boxLog.draws[0].second, c.box);
    }
    // The font follows the scale (the default font is 11 pixels high).
    view->Scale = 200;
    boxLog = {};
    Grab();
    ASSERT_EQ(boxLog.fontPixels.size(), 1u);
    EXPECT_EQ(boxLog.fontPixels[0], 22);
}

TEST_F(ViewTest, HiddenAndEditedCellsShowNoValue)
{
    sheet->SetCellClass(1, 1, &BoxClass);
    TXLCell* cell = sheet->GetCell(1, 1);
    cell->SetFrame(frDeepDown);
    cell->SetColor(clYellow);
    cell->SetLine(sLeft, XLLine(clBlue, 1));
    cell->SetStyles(TXLCellStyles { csHidden });
    QImage img = Grab();
    EXPECT_TRUE(boxLog.draws.empty());
    // No frame, but colour and border stay.
    EXPECT_EQ(Px(img, 50, 20), 0xFFFF00u);
    EXPECT_EQ(Px(img, 49, 30), Blue);

    cell->SetStyles(TXLCellStyles {});
    cell->SetFlag(TXLPersistent::flEditing);
    img = Grab();
    EXPECT_TRUE(boxLog.draws.empty());
    // The frame is drawn: deep sunken edge, dark outer shadow at top-left.
    EXPECT_EQ(Px(img, 50, 25), DarkShadow);
    cell->ClearFlag(TXLPersistent::flEditing);
    Grab();
    EXPECT_EQ(boxLog.draws.size(), 1u);
}

TEST_F(ViewTest, SelectionIsInvertedWithOutlineAndFocusCut)
{
    view->Active = true;
    view->SetCurrentCell(QPoint(1, 1));
    view->SetSelection(TXLRect(1, 1, 3, 3), QPoint(1, 1));
    QImage img = Grab();
    // Selection x 50..149, y 20..59 with its grid lines at x 49 and 149; the ring covers
    // 49..51 and 147..149, the one-pixel outline 52 and 146 is left.
    EXPECT_EQ(Px(img, 120, 45), 0x000000u);
    EXPECT_EQ(Px(img, 52, 45), White); // outline
    EXPECT_EQ(Px(img, 53, 45), 0x000000u);
    EXPECT_EQ(Px(img, 51, 45), 0x000000u); // ring
    EXPECT_EQ(Px(img, 49, 45), 0x0F0F0Fu); // ring over the grid line
    EXPECT_EQ(Px(img, 48, 45), White); // beyond the ring
    EXPECT_EQ(Px(img, 146, 45), White); // outline
    EXPECT_EQ(Px(img, 149, 45), 0x0F0F0Fu); // ring over the grid line
    EXPECT_EQ(Px(img, 150, 45), White); // beyond the ring
    EXPECT_EQ(Px(img, 120, 60), White); // the row below
    EXPECT_EQ(Px(img, 60, 30), White); // current cell cut out
    EXPECT_EQ(Px(img, 99, 45), 0x0F0F0Fu);

    // Not the active pane: the plain rectangle.
    view->Active = false;
    img = Grab();
    EXPECT_EQ(Px(img, 50, 45), 0x000000u);
    EXPECT_EQ(Px(img, 149, 45), 0x0F0F0Fu);
    EXPECT_EQ(Px(img, 150, 45), White);
    EXPECT_EQ(Px(img, 48, 45), White);

    // A change from one cell to another only touches those two (with their grid lines).
    view->Active = true;
    const QRegion a = view->SelectionRegion(TXLRect(0, 0, 1, 1), QPoint(4, 3));
    const QRegion b = view->SelectionRegion(TXLRect(3, 2, 4, 3), QPoint(4, 3));
    const QRegion changed = a ^ b;
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE((changed - QRegion(-1, -1, 51, 21) - QRegion(149, 39, 51, 21)).isEmpty());
}

TEST_F(ViewTest, TitleCellsShowFramesAndThePressedBand)
{
    TXLSizeList rows;
    PaneList(sheet->SizeList(axRows, skTitle), sheet->TitleRows(), true, rows);
    TXLView cols(sCols);
    cols.SetSection(sheet->Section(sCols));
    cols.SetSizeLists(&sheet->SizeList(axCols, skClient), &rows);
    cols.resize(300, 20);
    cols.UpdateExtent();
    view->Active = true;
    const std::array<TXLView*, 4> panes { &cols, nullptr, nullptr, view.get() };
    view->SetPanes(panes);
    cols.SetPanes(panes);
    // Borders are not drawn in title panes.
    sheet->GetCell(0, -1)->SetLine(sLeft, XLLine(clBlue, 3));

    QImage img = Grab(cols);
    // Raised flat edge: highlight left and top, shadow right and bottom.
    EXPECT_EQ(Px(img, 0, 5), Highlight);
    EXPECT_EQ(Px(img, 5, 0), Highlight);
    EXPECT_EQ(Px(img, 49, 5), Shadow);
    EXPECT_EQ(Px(img, 5, 19), Shadow);
    EXPECT_EQ(Px(img, 10, 10), Face);
    EXPECT_NE(Px(img, 50, 10), Blue);

    view->SetSelection(TXLRect(1, 1, 3, 2), view->CurrentCell());
    img = Grab(cols);
    // Columns 1 and 2 pressed (deep raised edge), column 0 flat.
    EXPECT_EQ(Px(img, 50, 10), Highlight);
    EXPECT_EQ(Px(img, 51, 10), Light);
    EXPECT_EQ(Px(img, 99, 10), DarkShadow);
    EXPECT_EQ(Px(img, 98, 10), Shadow);
    EXPECT_EQ(Px(img, 149, 10), DarkShadow);
    EXPECT_EQ(Px(img, 1, 10), Face);
    EXPECT_EQ(Px(img, 150, 10), Highlight);
    EXPECT_EQ(Px(img, 151, 10), Face);
}

TEST_F(ViewTest, SelectGrowsOverMergedRangesAndTitlesDriveTheClient)
{
    sheet->Section(sClient)->Merge(TXLRect(2, 1, 4, 2));
    int changes = 0;
    view->Active = true;
    view->OnSelChanged = [&](TXLView*) { ++changes; };
    view->Select(TXLRect(3, 1, 4, 3), QPoint(0, 0), nullptr);
    EXPECT_EQ(view->SelectionRect(), TXLRect(2, 1, 4, 3));
    EXPECT_EQ(view->Selection()->GetRect(), TXLRect(2, 1, 4, 3));
    EXPECT_EQ(changes, 1);
    // The same rectangle again changes nothing.
    view->Select(TXLRect(2, 1, 4, 3), QPoint(0, 0), nullptr);
    EXPECT_EQ(changes, 1);

    // A column title selects whole columns of the client pane and moves its current cell there.
    TXLSizeList rows;
    PaneList(sheet->SizeList(axRows, skTitle), sheet->TitleRows(), true, rows);
    TXLView cols(sCols);
    cols.SetSection(sheet->Section(sCols));
    cols.SetSizeLists(&sheet->SizeList(axCols, skClient), &rows);
    const std::array<TXLView*, 4> panes { &cols, nullptr, nullptr, view.get() };
    view->SetPanes(panes);
    cols.SetPanes(panes);
    cols.SetCurrentCell(QPoint(1, 0));
    cols.Select(TXLRect(1, 0, 2, 1), QPoint(1, 0), nullptr);
    EXPECT_EQ(cols.SelectionRect(), TXLRect(1, 0, 2, 1));
    EXPECT_EQ(view->SelectionRect(), TXLRect(1, 0, 2, 4));
    EXPECT_EQ(view->CurrentCell(), QPoint(1, 0));
    // The client selecting on its own clears the title's selection.
    view->Select(TXLRect(0, 0, 1, 1), QPoint(1, 0), nullptr);
    EXPECT_TRUE(cols.SelectionRect().IsEmpty());
}

class ScrollTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        sheet->SetColCount(1000);
        sheet->SetRowCount(1000);
        view->resize(400, 300);
        view->UpdateExtent();
    }
};

TEST_F(ScrollTest, ScrollIntoViewBringsAFarCellIntoTheClient)
{
    EXPECT_EQ(view->Extent(), QSize(50000, 20000));
    const QSize client = view->ClientSize();
    ASSERT_LT(client.width(), 400);
    ASSERT_LT(client.height(), 300);
    const TXLRect far(700, 900, 701, 901);
    view->ScrollIntoView(far);
    const TXLRect d = view->CellsToDevice(far, 0);
    EXPECT_GE(d.Left, 0);
    EXPECT_LE(d.Right, client.width());
    EXPECT_GE(d.Top, 0);
    EXPECT_LE(d.Bottom, client.height());
    // The offset starts a line, and the cell ends at the client's far edge or before.
    EXPECT_EQ(view->Offset().x() % 50, 0);
    EXPECT_EQ(view->Offset().y() % 20, 0);
    // Back to the first cell: the offset returns to 0.
    view->ScrollIntoView(TXLRect(0, 0, 1, 1));
    EXPECT_EQ(view->Offset(), QPoint(0, 0));
    // The last cell: the offset is clamped to extent - client.
    view->ScrollIntoView(TXLRect(999, 999, 1000, 1000));
    EXPECT_EQ(view->Offset().y(), 20000 - client.height());
}

TEST_F(ScrollTest, LineRequestsAndHiddenLines)
{
    view->ScrollTo(0, 30); // the middle of row 1
    view->ScrollRequest(Qt::Vertical, srLineForward);
    EXPECT_EQ(view->Offset().y(), 40);
    view->ScrollTo(0, 30);
    view->ScrollRequest(Qt::Vertical, srLineBack);
    EXPECT_EQ(view->Offset().y(), 20);
    view->ScrollRequest(Qt::Vertical, srLineBack);
    EXPECT_EQ(view->Offset().y(), 0);
    view->ScrollRequest(Qt::Vertical, srBottom);
    EXPECT_EQ(view->Offset().y(), 20000 - view->ClientSize().height());

    // Hidden rows 2 and 3: a line forward from row 1 lands on row 4.
    sheet->SetSize(2, axRows, 0);
    sheet->SetSize(3, axRows, 0);
    view->UpdateExtent();
    EXPECT_EQ(view->Extent().height(), 19960);
    view->ScrollTo(0, 20);
    view->ScrollRequest(Qt::Vertical, srLineForward);
    EXPECT_EQ(view->Offset().y(), 40);
    bool inside = false;
    EXPECT_EQ(view->PointToCell(QPoint(0, 0), &inside), QPoint(0, 4));
    EXPECT_TRUE(inside);
    // An update rectangle over the hidden lines' place starts at the next shown line.
    EXPECT_EQ(view->UpdateRectToBlock(TXLRect(0, 0, 10, 10)), TXLRect(0, 4, 1, 5));
    EXPECT_EQ(view->UpdateRectToBlock(TXLRect(0, 0, 51, 20)), TXLRect(0, 4, 2, 5));
}

TEST_F(ScrollTest, ScrollBarsScaleLargeExtentsAndFollowTracking)
{
    sheet->SetColCount(2000); // 100000 pixels
    view->UpdateExtent();
    const TXLScrollBarInfo h = view->ScrollBarInfo(Qt::Horizontal);
    EXPECT_TRUE(h.Visible);
    EXPECT_EQ(h.Factor, 4);
    EXPECT_EQ(h.Max, 24999);
    const TXLScrollBarInfo v = view->ScrollBarInfo(Qt::Vertical);
    EXPECT_EQ(v.Factor, 1);
    EXPECT_EQ(v.Max, 19999);

    view->Tracking = false;
    view->ScrollRequest(Qt::Horizontal, srThumbMoving, 1000);
    EXPECT_EQ(view->Offset().x(), 0);
    view->ScrollRequest(Qt::Horizontal, srThumbReleased, 1010); // 4040: inside column 80
    EXPECT_EQ(view->Offset().x(), 4000);
    view->Tracking = true;
    view->ScrollRequest(Qt::Horizontal, srThumbMoving, 1010);
    EXPECT_EQ(view->Offset().x(), 4040);
}

TEST_F(ScrollTest, ExtentFollowsSizeChanges)
{
    view->ScrollTo(500, 0);
    // A line before the offset moves the offset with it.
    view->LineSizeChanged(axCols, 100, 80, 50);
    EXPECT_EQ(view->Extent().width(), 50030);
    EXPECT_EQ(view->Offset().x(), 530);
    // A visible line leaves the offset.
    view->LineSizeChanged(axCols, 550, 20, 50);
    EXPECT_EQ(view->Extent().width(), 50000);
    EXPECT_EQ(view->Offset().x(), 530);
    // A smaller pane content clamps the offset.
    sheet->SetColCount(5);
    view->UpdateExtent();
    EXPECT_EQ(view->Extent().width(), 250);
    EXPECT_EQ(view->Offset().x(), 0);
    EXPECT_FALSE(view->ScrollBarInfo(Qt::Horizontal).Visible);
}

TEST_F(ViewTest, SizingFeedbackKeepsTheClientAndMovesTitleStrips)
{
    TXLSizeList& cols = sheet->SizeList(axCols, skClient);
    const int height = view->ClientSize().height();
    view->SizeFeedback(axCols, 1, 50, 50, 50);
    EXPECT_EQ(view->SizeTrackRect(), TXLRect(49, 0, 100, height));
    // The line changes in the list the pane was given; the pane keeps the old layout.
    cols.SetValue(1, 80);
    view->SizeFeedback(axCols, 1, 50, 50, 80);
    EXPECT_EQ(view->SizeTrackRect(), TXLRect(49, 0, 130, height));
    EXPECT_EQ(view->ColSizes()->GetValue(1), 50);
    EXPECT_EQ(view->PointToCell(QPoint(120, 5)), QPoint(2, 0));
    EXPECT_EQ(view->Extent().width(), 250);
    // Scrolled, the rectangle moves with the content.
    view->resize(120, 120);
    view->ScrollTo(20, 0);
    EXPECT_EQ(view->SizeTrackRect().Left, 29);
    view->EndSizeFeedback();
    EXPECT_TRUE(view->SizeTrackRect().IsEmpty());
    EXPECT_EQ(view->ColSizes(), &cols);
    EXPECT_EQ(view->PointToCell(QPoint(100, 5)), QPoint(1, 0));

    // A title strip shifts at once and takes its content's width as its own.
    TXLView strip(sRows);
    strip.SetSection(sheet->Section(sRows));
    TXLSizeList& titleCols = sheet->SizeList(axCols, skTitle);
    strip.SetSizeLists(&titleCols, &sheet->SizeList(axRows, skClient));
    strip.resize(50, 80);
    strip.UpdateExtent();
    titleCols.SetValue(0, 70);
    strip.SizeFeedback(axCols, 0, 0, 50, 70);
    EXPECT_EQ(strip.Extent().width(), 70);
    EXPECT_EQ(strip.size(), QSize(70, 80));
    EXPECT_TRUE(strip.SizeTrackRect().IsEmpty());
    // A strip switched off (no width) stays off.
    strip.resize(0, 80);
    titleCols.SetValue(0, 60);
    strip.LineSizeChanged(axCols, 0, 60, 70);
    EXPECT_EQ(strip.size(), QSize(0, 80));
}

TEST_F(ScrollTest, ScrollBarActionsScrollByLines)
{
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : view->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr);
    view->ScrollTo(0, 30);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->Offset().y(), 40);
    EXPECT_EQ(bar->value(), 40);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view->Offset().y(), 20000 - view->ClientSize().height());
}

TEST_F(ViewTest, BackgroundPictureIsAnchoredToTheContent)
{
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            tile.setPixel(x, y, qRgb(0, 0, 255));
    sheet->SetBackground(tile);
    sheet->SetColCount(20);
    view->UpdateExtent();
    QImage img = Grab();
    EXPECT_EQ(Px(img, 0, 5), 0xFF0000u);
    EXPECT_EQ(Px(img, 5, 5), Blue);
    view->ScrollTo(5, 0);
    img = Grab();
    EXPECT_EQ(Px(img, 0, 5), Blue);
    EXPECT_EQ(Px(img, 5, 5), 0xFF0000u);
}

TEST_F(ViewTest, PageLayoutLines)
{
    view->PrintLayout = true;
    view->ColBreaks = { 2, 4 };
    view->RowBreaks = { 3 };
    const QImage img = Grab();
    // End of the printed area at x 200, y 60, two pixels wide; page breaks one pixel before
    // their line, in blue.
    EXPECT_EQ(Px(img, 200, 30), 0x000000u);
    EXPECT_EQ(Px(img, 199, 30), Blue); // the last break drawn over the end line
    EXPECT_EQ(Px(img, 150, 60), 0x000000u);
    EXPECT_EQ(Px(img, 99, 70), Blue);
    EXPECT_EQ(Px(img, 30, 59), Blue);
    EXPECT_EQ(Px(img, 201, 30), White);
    EXPECT_EQ(Px(img, 220, 61), White);
}

TEST_F(ViewTest, PaintingFillsTheSelectionExactly)
{
    std::set<std::pair<int, int>> filled;
    sheet->OnFillCell = [&](QObject*, int col, int row) { filled.insert({ col, row }); };
    view->SetSelection(TXLRect(2, 1, 4, 3), QPoint(0, 0));
    QImage img(300, 120, QImage::Format_RGB32);
    QPainter p(&img);
    view->PaintPane(p, QRect(0, 0, 10, 10));
    p.end();
    const std::set<std::pair<int, int>> expected { { 0, 0 }, { 2, 1 }, { 3, 1 }, { 2, 2 }, { 3, 2 } };
    EXPECT_EQ(filled, expected);
}

// The grid's side of the sheet notifications, reduced to what painting needs.
class Forward : public IXLSheetView {
public:
    explicit Forward(TXLView* v)
        : view(v)
    {
    }
    void InvalidateCells(TXLSector, const TXLRect& r, bool) override { view->InvalidateCells(r, false, 0); }
    void InvalidateSector(TXLSector) override { view->Invalidate(); }
    void InvalidateAll() override { view->Invalidate(); }
    void PrintLayoutChanged() override { }
    void SizesChanged(TXLAxes, TXLSizeKind) override { }
    void LineSizeChanged(TXLAxis, TXLSizeKind, int) override { }
    void SectorChanged(TXLSector, const std::optional<TXLRect>&) override { }
    void SheetDestroyed() override { }
    void StopEditing(TXLCell*) override { }
    void SelectionsChanged(bool) override { }
    TXLView* view;
};

class CountingView : public TXLView {
public:
    using TXLView::TXLView;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        TXLView::paintEvent(e);
    }
};

TEST_F(ViewTest, PaintingDoesNotAskForAnotherPaint)
{
    CountingView pane(sClient);
    pane.SetSection(sheet->Section(sClient));
    pane.SetSizeLists(&sheet->SizeList(axCols, skClient), &sheet->SizeList(axRows, skClient));
    pane.resize(300, 120);
    pane.UpdateExtent();
    Forward forward(&pane);
    sheet->AddGrid(&forward);
    // A host that never marks its cells filled: the fill bracket must not repaint for ever.
    int fills = 0;
    sheet->OnFillCell = [&](QObject*, int col, int row) {
        ++fills;
        sheet->GetCell(col, row)->SetAsString("x");
    };
    pane.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const int settled = pane.paints;
    EXPECT_GE(settled, 1);
    EXPECT_GT(fills, 0);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(pane.paints, settled);
    sheet->RemoveGrid(&forward);
}

TEST(XLDrawShim, EdgesFocusAndInversion)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    XLDrawEdge(p, TXLRect(2, 2, 12, 12), EDGE_SUNKEN, BF_RECT | BF_SOFT);
    XLDrawFocusRect(p, TXLRect(14, 14, 18, 18));
    XLInvertRect(p, TXLRect(0, 19, 20, 20));
    XLDrawLine(p, 0, 0, 5, 0, Qt::red);
    p.end();
    // Outer ring dark at top-left, highlight at bottom-right (which owns its corners).
    EXPECT_EQ(Px(img, 2, 5), DarkShadow);
    EXPECT_EQ(Px(img, 3, 5), Shadow);
    EXPECT_EQ(Px(img, 11, 5), Highlight);
    EXPECT_EQ(Px(img, 10, 5), Light);
    EXPECT_EQ(Px(img, 11, 2), Highlight);
    EXPECT_EQ(Px(img, 2, 11), Highlight);
    EXPECT_EQ(Px(img, 6, 6), White);
    // Dots on every other pixel.
    EXPECT_EQ(Px(img, 14, 14), 0x000000u);
    EXPECT_EQ(Px(img, 15, 14), White);
    EXPECT_EQ(Px(img, 15, 15), White);
    EXPECT_EQ(Px(img, 5, 19), 0x000000u);
    // The end point is left out.
    EXPECT_EQ(Px(img, 4, 0), 0xFF0000u);
    EXPECT_EQ(Px(img, 5, 0), White);
}

} // namespace
