// The colour box: its geometry, the pixels it paints, what clicks and colours select, the shared
// palette, and the colour tool button's bar and drop-down arrow.
#include "XLColorBox.h"
#include "ColorToolButton.h"

#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ql;

namespace {

// A box of the given size whose font is 11 pixels high (a font height of -11).
std::unique_ptr<TXLColorBox> MakeBox(int width = 144, int height = 153)
{
    auto box = std::make_unique<TXLColorBox>();
    QFont font = box->font();
    font.setPixelSize(11);
    box->setFont(font);
    box->resize(width, height);
    return box;
}

QRgb Rgb(TColor color)
{
    return ToQColor(color).rgb();
}

// Restores the shared palette after a test changed it.
struct PaletteGuard {
    TXLPalette saved = XLGlobalPalette();
    ~PaletteGuard()
    {
        TXLColorBox restorer;
        for (int i = 0; i < XLPaletteSize; ++i)
            restorer.SetColors(i, saved[size_t(i)]);
    }
};

TEST(XLColorBox, GeometryOfTheDefaultBox)
{
    auto box = MakeBox();
    EXPECT_EQ(box->AutoHeight(), 20);
    const TXLColorBoxLayout g = box->Layout();
    EXPECT_EQ(g.CellWidth, 18);
    EXPECT_EQ(g.PaintHeight, 18); // (153 - 20 - 6) div 7
    EXPECT_EQ(g.HitHeight, 18); // (153 - 20 - 7) div 7
    EXPECT_EQ(g.PaintCell(0), QRect(0, 20, 18, 18));
    EXPECT_EQ(g.PaintCell(9), QRect(18, 38, 18, 18));
    // Rows 5 and 6 lie 7 pixels lower.
    EXPECT_EQ(g.PaintCell(40), QRect(0, 20 + 5 * 18 + 7, 18, 18));
    EXPECT_EQ(g.PaintCell(55), QRect(7 * 18, 20 + 6 * 18 + 7, 18, 18));

    // The two heights part where the box's height leaves exactly six spare pixels: at 159 the
    // painted cells grow to 19 while hit-testing keeps 18; at 160 both are 19.
    const TXLColorBoxLayout taller = TXLColorBoxLayout::Of(QSize(144, 160), 20);
    EXPECT_EQ(taller.PaintHeight, 19);
    EXPECT_EQ(taller.HitHeight, 19);
    const TXLColorBoxLayout oneMore = TXLColorBoxLayout::Of(QSize(144, 159), 20);
    EXPECT_EQ(oneMore.PaintHeight, 19);
    EXPECT_EQ(oneMore.HitHeight, 18);
}

TEST(XLColorBox, HitTest)
{
    auto box = MakeBox();
    const struct {
        QPoint point;
        int index;
    } cases[] = {
        // clang-format off
        { { 70, 0 }, -1 }, // the Auto button
        { { 70, 19 }, -1 },
        { { 0, 20 }, 0 },
        { { 17, 37 }, 0 },
        { { 18, 38 }, 9 },
        { { 143, 20 }, 7 },
        { { 125, 20 }, 6 },
        { { 126, 20 }, 7 },
        { { 144, 30 }, -2 },
        { { -1, 30 }, -2 },
        { { 5, 20 + 5 * 18 }, -2 }, // the gap between the groups
        { { 5, 20 + 5 * 18 + 6 }, -2 },
        { { 5, 20 + 5 * 18 + 7 }, 40 },
        { { 5, 20 + 7 * 18 + 6 }, 48 },
        { { 5, 20 + 7 * 18 + 7 }, -2 }, // below the last row
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(box->HitTest(c.point), c.index);
    }
    // Without the Auto button the cells start at the top.
    box->SetShowAuto(false);
    EXPECT_EQ(box->HitTest(QPoint(0, 0)), 0);
}

TEST(XLColorBox, ABoxTooSmallForCellsHitsNothing)
{
    // Narrower than eight pixels or lower than the rows: no division by a cell size of 0.
    for (QSize size : { QSize(7, 153), QSize(0, 153), QSize(144, 26), QSize(144, 0) }) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const TXLColorBoxLayout g = TXLColorBoxLayout::Of(size, 20);
        EXPECT_EQ(g.HitTest(QPoint(0, 20)), TXLColorBoxLayout::NoCell);
        EXPECT_EQ(g.HitTest(QPoint(3, 25)), TXLColorBoxLayout::NoCell);
        EXPECT_EQ(g.HitTest(QPoint(3, 5)), TXLColorBoxLayout::AutoCell);
        auto box = MakeBox(size.width(), size.height());
        box->grab(); // painting such a box must not fail either
    }
}

TEST(XLColorBox, PaintsThePaletteColoursAndTheGroove)
{
    auto box = MakeBox();
    box->SetActiveIndex(0);
    const QImage image = box->grab().toImage();
    ASSERT_EQ(image.size(), QSize(144, 153));
    const TXLColorBoxLayout g = box->Layout();
    // The swatch of cell 9 (255, 96, 0) and of cell 40 (146, 151, 255): the cell less 4 pixels.
    for (int index : { 9, 40 }) {
        SCOPED_TRACE(index);
        const QRect swatch = g.PaintCell(index).adjusted(4, 4, -4, -4);
        for (QPoint p : { swatch.topLeft(), swatch.center(), swatch.bottomRight() })
            EXPECT_EQ(image.pixel(p), Rgb(XLStandardPalette()[size_t(index)]));
        // The raised edge 3 pixels inside the cell: highlight on top, shadow at the bottom.
        const QRect edge = g.PaintCell(index).adjusted(3, 3, -3, -3);
        EXPECT_NE(image.pixel(edge.left() + 2, edge.top()), image.pixel(edge.left() + 2, edge.bottom()));
    }
    EXPECT_EQ(Rgb(XLStandardPalette()[9]), qRgb(255, 96, 0));
    EXPECT_EQ(Rgb(XLStandardPalette()[40]), qRgb(146, 151, 255));

    // The groove: shadow at the gap's top + 3, highlight at + 4, from x = 2 to 8w - 3.
    const int gap = g.GapTop();
    EXPECT_EQ(gap, 20 + 5 * 18);
    for (int x : { 2, 70, 8 * 18 - 3 }) {
        EXPECT_EQ(image.pixel(x, gap + 3), Rgb(clBtnShadow)) << x;
        EXPECT_EQ(image.pixel(x, gap + 4), Rgb(clBtnHighlight)) << x;
    }
    for (int x : { 1, 8 * 18 - 2 }) {
        EXPECT_EQ(image.pixel(x, gap + 3), Rgb(clBtnFace)) << x;
        EXPECT_EQ(image.pixel(x, gap + 4), Rgb(clBtnFace)) << x;
    }
    for (int y : { gap, gap + 2, gap + 5, gap + 6 })
        EXPECT_EQ(image.pixel(70, y), Rgb(clBtnFace)) << y;
}

TEST(XLColorBox, ClicksSelectAndReportOnce)
{
    auto box = MakeBox();
    box->show();
    int changes = 0;
    int clicks = 0;
    box->OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, box.get());
        ++changes;
    };
    box->OnClick = [&](QObject*) { ++clicks; };
    const TXLColorBoxLayout g = box->Layout();

    QTest::mouseClick(box.get(), Qt::LeftButton, {}, g.PaintCell(9).center());
    EXPECT_EQ(box->ActiveIndex(), 9);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box->GetActiveColor(), XLStandardPalette()[9]);

    // The same cell again: a click, no change.
    QTest::mouseClick(box.get(), Qt::LeftButton, {}, g.PaintCell(9).center());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 2);

    QTest::mouseClick(box.get(), Qt::LeftButton, {}, g.PaintCell(40).center());
    EXPECT_EQ(box->ActiveIndex(), 40);
    EXPECT_EQ(changes, 2);

    // The gap selects nothing; the Auto button the custom colour.
    QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(10, g.GapTop() + 3));
    EXPECT_EQ(box->ActiveIndex(), 40);
    QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(70, 5));
    EXPECT_EQ(box->ActiveIndex(), -1);
    EXPECT_EQ(changes, 3);

    // Dragging with the button held moves the choice along.
    QTest::mousePress(box.get(), Qt::LeftButton, {}, g.PaintCell(0).center());
    QMouseEvent move(QEvent::MouseMove, QPointF(g.PaintCell(2).center()), box->mapToGlobal(g.PaintCell(2).center()),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &move);
    EXPECT_EQ(box->ActiveIndex(), 2);
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, g.PaintCell(2).center());
    EXPECT_EQ(changes, 5);
}

TEST(XLColorBox, ActiveIndexAndColours)
{
    auto box = MakeBox();
    int changes = 0;
    box->OnChange = [&](QObject*) { ++changes; };
    EXPECT_EQ(box->ActiveIndex(), -1);

    box->SetActiveIndex(60); // above 55: the custom colour, which it is already
    EXPECT_EQ(box->ActiveIndex(), -1);
    EXPECT_EQ(changes, 0);
    box->SetActiveIndex(12);
    box->SetActiveIndex(-5); // ignored
    EXPECT_EQ(box->ActiveIndex(), 12);
    box->SetActiveIndex(60);
    EXPECT_EQ(box->ActiveIndex(), -1);
    EXPECT_EQ(changes, 2);

    // 146, 48, 96 stands at 30 and at 41: the lower index wins.
    box->SetActiveColor(MakeColor(146, 48, 96));
    EXPECT_EQ(box->ActiveIndex(), 30);
    // A colour not in the palette becomes the custom colour.
    const TColor odd = MakeColor(1, 2, 3);
    box->SetActiveColor(odd);
    EXPECT_EQ(box->ActiveIndex(), -1);
    EXPECT_EQ(box->GetActiveColor(), odd);
    EXPECT_EQ(changes, 4);
    // Another custom colour while the custom colour is active: no change event.
    box->SetActiveColor(MakeColor(4, 5, 6));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(box->GetActiveColor(), MakeColor(4, 5, 6));

    EXPECT_EQ(box->Colors(-1), clNone);
    EXPECT_EQ(box->Colors(56), clNone);
    EXPECT_EQ(box->Colors(55), MakeColor(0, 0, 255));
}

TEST(XLColorBox, OwnAndSharedPalettes)
{
    PaletteGuard guard;
    auto a = MakeBox();
    auto b = MakeBox();
    auto own = MakeBox();
    own->SetGlobal(false);

    // Writes out of range change nothing.
    a->SetColors(56, clRed);
    a->SetColors(-1, clRed);
    EXPECT_EQ(XLGlobalPalette(), XLStandardPalette());

    // Through one shared box, every shared box shows the colour (and finds it).
    const TColor pink = MakeColor(250, 10, 200);
    a->SetColors(3, pink);
    EXPECT_EQ(a->Colors(3), pink);
    EXPECT_EQ(b->Colors(3), pink);
    EXPECT_EQ(own->Colors(3), XLStandardPalette()[3]);
    b->SetActiveColor(pink);
    EXPECT_EQ(b->ActiveIndex(), 3);
    const TXLColorBoxLayout g = b->Layout();
    EXPECT_EQ(b->grab().toImage().pixel(g.PaintCell(3).center()), Rgb(pink));

    // A box of its own changes only itself.
    own->SetColors(4, pink);
    EXPECT_EQ(own->Colors(4), pink);
    EXPECT_EQ(a->Colors(4), XLStandardPalette()[4]);
    // Turning Global on takes the shared palette in.
    own->SetGlobal(true);
    EXPECT_EQ(own->Colors(3), pink);
    EXPECT_EQ(own->Colors(4), XLStandardPalette()[4]);
    own->SetActiveColor(pink);
    EXPECT_EQ(own->ActiveIndex(), 3);
}

TEST(XLColorBox, TheAutoButtonComesAndGoesWithItsHeight)
{
    auto box = MakeBox();
    box->SetShowAuto(false);
    EXPECT_EQ(box->height(), 153 - 20);
    EXPECT_EQ(box->AutoHeight(), 0);
    EXPECT_EQ(box->Layout().PaintCell(0).top(), 0);
    box->SetShowAuto(true);
    EXPECT_EQ(box->height(), 153);
    // The Auto button looks pushed while the custom colour is active, raised otherwise.
    const QImage pushed = box->grab().toImage();
    box->SetActiveIndex(0);
    const QImage raised = box->grab().toImage();
    EXPECT_NE(pushed.copy(0, 0, 144, 20), raised.copy(0, 0, 144, 20));
}

TEST(TColorToolButton, ColourBarAndDropDown)
{
    TColorToolButton button;
    button.resize(40, 24);
    button.show();
    EXPECT_EQ(button.Color(), clBlack);
    button.SetColor(clRed);
    EXPECT_EQ(button.ColorBar(), QRect(QPoint(5, 19), QPoint(34, 21)));
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.pixel(5, 19), Rgb(clRed));
    EXPECT_EQ(image.pixel(34, 21), Rgb(clRed));
    EXPECT_NE(image.pixel(20, 22), Rgb(clRed));
    EXPECT_NE(image.pixel(20, 18), Rgb(clRed));

    int dropDowns = 0;
    int clicks = 0;
    button.OnDropDown = [&](QObject* sender) {
        EXPECT_EQ(sender, &button);
        ++dropDowns;
    };
    QObject::connect(&button, &QToolButton::clicked, [&] { ++clicks; });
    const QRect arrow = button.ArrowRect();
    ASSERT_FALSE(arrow.isEmpty());
    QTest::mouseClick(&button, Qt::LeftButton, {}, arrow.center());
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.menu()->isVisible());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dropDowns, 1);
    QTest::keyClick(&button, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(dropDowns, 2);
}

} // namespace
