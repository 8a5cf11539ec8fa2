// The canvas's methods as scripts call them, drawing into a bitmap's canvas (reached as
// callfunc2(bitmap, ['Canvas'], ...)) and reading the bitmap's pixels back.
#include "Bitmaps.h"
#include "BridgeScripts.h"
#include "Canvas.h"
#include "ExtControls.h"
#include "Graphics.h"
#include "HostTest.h"
#include "ObjectLookup.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using hosttest::host;
using hosttest::run;

namespace {

struct Pixel {
    QPoint at;
    QColor colour;
};

struct CanvasCase {
    const char* name;
    std::string body;
    std::vector<Pixel> pixels;
    std::string expected = ""; // what the body prints, when it prints
};

[[maybe_unused]] void PrintTo(const CanvasCase& c, std::ostream* os)
{
    *os << c.name;
}

const QColor kWhite(Qt::white), kRed(Qt::red), kBlue(Qt::blue), kGreen(Qt::green), kBlack(Qt::black);

class CanvasScripts : public ::testing::TestWithParam<CanvasCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        ASSERT_TRUE(m_dir.isValid());
        QImage white(40, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(path("white.bmp")));
        // An 8-bit file: Qt reads it as an indexed image, which it cannot paint on as it is.
        ASSERT_TRUE(white.convertToFormat(QImage::Format_Indexed8).save(path("white8.png")));
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(path("red.png")));
        // Three squares side by side: red, green, blue.
        QImage strip(30, 10, QImage::Format_RGB32);
        const QColor colours[] = { Qt::red, Qt::green, Qt::blue };
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    strip.setPixelColor(i * 10 + x, y, colours[i]);
        ASSERT_TRUE(strip.save(path("strip.png")));
    }
    void TearDown() override { bridgetest::freeScriptObjects(); }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    std::string file(const char* name) const { return path(name).toStdString(); }

    // B1 a white 40x40 bitmap, Red a red 10x10 one, Strip red, green and blue squares; cv()
    // calls a method of B1's canvas, brush() and pen() set its brush and pen.
    std::string prelude(const char* canvasFile = "white.bmp") const
    {
        return bridgetest::kPrint
            + "function cv($m, $a) { return callfunc2('B1', ['Canvas'], $m, $a); }"
              " function brush($c) { setprop2('B1', ['Canvas', 'Brush'], 'Color', $c); }"
              " function pen($c, $w) { setprop2('B1', ['Canvas', 'Pen'], 'Color', $c);"
              "   setprop2('B1', ['Canvas', 'Pen'], 'Width', $w); }"
              " createobj('TForm', 'F1', '');"
              " foreach (['B1' => '"
            + file(canvasFile) + "', 'Red' => '" + file("red.png") + "', 'Strip' => '" + file("strip.png")
            + "'] as $n => $f) { createobj('TBitmap', $n, 'F1'); callfunc($n, 'loadfromfile', [$f]); }\n";
    }

    QTemporaryDir m_dir;
};

TEST_P(CanvasScripts, DrawsIntoTheBitmap)
{
    const CanvasCase& c = GetParam();
    const std::string out = run(prelude() + c.body);
    EXPECT_EQ(out, c.expected);
    auto* bitmap = ql::FindScriptObject("B1", true).as<ql::comp::TBitmap>();
    ASSERT_TRUE(bitmap);
    const QImage image = bitmap->image();
    ASSERT_EQ(image.size(), QSize(40, 40));
    for (const Pixel& p : c.pixels)
        EXPECT_EQ(image.pixelColor(p.at), p.colour) << "at " << p.at.x() << "," << p.at.y();
}

// Pen off where only the fill matters: psClear.
const std::string kNoPen = "setprop2('B1', ['Canvas', 'Pen'], 'Style', 'psClear'); ";

INSTANTIATE_TEST_SUITE_P(Methods, CanvasScripts,
    ::testing::Values(
        // The platform's rectangles leave out their right and bottom edges.
        CanvasCase { "FillRectLeavesOutTheFarEdges", "brush(255); cv('fillrect', [5, 5, 15, 15]);",
            { { { 5, 5 }, kRed }, { { 14, 14 }, kRed }, { { 15, 15 }, kWhite }, { { 4, 4 }, kWhite } } },
        CanvasCase { "RectangleFramesWithThePenAndFillsWithTheBrush",
            "brush(255); pen(16711680, 1); cv('rectangle', [0, 0, 20, 20]);",
            { { { 0, 0 }, kBlue }, { { 19, 19 }, kBlue }, { { 10, 10 }, kRed }, { { 20, 20 }, kWhite } } },
        // From three o'clock counter-clockwise to twelve: the top right quarter only.
        CanvasCase { "ArcRunsCounterClockwiseFromStartToEnd",
            "pen(255, 3); cv('arc', [0, 0, 40, 40, 40, 20, 20, 0]);",
            { { { 33, 6 }, kRed }, { { 6, 33 }, kWhite }, { { 6, 6 }, kWhite }, { { 20, 20 }, kWhite } } },
        CanvasCase { "PieClosesAtTheCentre",
            kNoPen + "brush(255); cv('pie', [0, 0, 40, 40, 40, 20, 20, 0]);",
            { { { 31, 8 }, kRed }, { { 24, 12 }, kRed }, { { 12, 12 }, kWhite }, { { 28, 28 }, kWhite } } },
        CanvasCase { "ChordClosesAlongTheChord",
            kNoPen + "brush(255); cv('chord', [0, 0, 40, 40, 40, 20, 20, 0]);",
            { { { 31, 8 }, kRed }, { { 24, 12 }, kWhite }, { { 12, 12 }, kWhite } } },
        // The same ray twice is the whole ellipse.
        CanvasCase { "PieFromARayToItselfIsTheWholeEllipse",
            kNoPen + "brush(255); cv('pie', [0, 0, 40, 40, 40, 20, 40, 20]);",
            { { { 20, 20 }, kRed }, { { 10, 30 }, kRed }, { { 0, 0 }, kWhite } } },
        // A straight curve: start, two controls and the end on one line; a fifth point is left over.
        CanvasCase { "PolyBezierDrawsItsCurves",
            "pen(255, 1); cv('polybezier', [0, 20, 10, 20, 30, 20, 39, 20, 39, 0]);",
            { { { 20, 20 }, kRed }, { { 20, 10 }, kWhite }, { { 39, 5 }, kWhite } } },
        // The curve starts at the pen and leaves it at its end: the line goes on from there.
        CanvasCase { "PolyBezierToStartsAndLeavesThePen",
            "pen(255, 1); cv('moveto', [0, 30]); cv('polybezierto', [10, 30, 30, 30, 39, 30]);"
            " cv('lineto', [39, 39]);",
            { { { 20, 30 }, kRed }, { { 39, 35 }, kRed }, { { 20, 35 }, kWhite } } },
        CanvasCase { "DrawPutsAGraphicAtItsPlace", "cv('draw', [5, 5, 'Red']);",
            { { { 5, 5 }, kRed }, { { 14, 14 }, kRed }, { { 15, 15 }, kWhite } } },
        CanvasCase { "StretchDrawFillsTheRectangle", "cv('stretchdraw', [0, 0, 40, 20, 'Red']);",
            { { { 39, 19 }, kRed }, { { 0, 0 }, kRed }, { { 20, 20 }, kWhite } } },
        // Strip's green square into the corner, stretched to twice its size.
        CanvasCase { "CopyRectStretchesPartOfAnotherImage", "cv('copyrect', [0, 0, 20, 20, 'Strip', 10, 0, 20, 10]);",
            { { { 0, 0 }, kGreen }, { { 19, 19 }, kGreen }, { { 20, 20 }, kWhite } } },
        // Red AND green is black: the copy mode decides how pixels meet.
        CanvasCase { "CopyRectCombinesAsTheCopyModeSays",
            "brush(255); cv('fillrect', [0, 0, 10, 10]); setprop2('B1', ['Canvas'], 'CopyMode', 8913094);"
            " cv('copyrect', [0, 0, 10, 10, 'Strip', 10, 0, 20, 10]);",
            { { { 5, 5 }, kBlack } } },
        // The bitmap's own pixels as a source: what was drawn so far.
        CanvasCase { "CopyRectFromItsOwnPixels",
            "brush(255); cv('fillrect', [0, 0, 10, 10]); cv('copyrect', [20, 20, 30, 30, 'B1', 0, 0, 10, 10]);",
            { { { 25, 25 }, kRed }, { { 15, 15 }, kWhite } } },
        // The red pixels of the source show the blue brush; the other colours stay.
        CanvasCase { "BrushCopyReplacesOneColourByTheBrush",
            "brush(16711680); cv('brushcopy', [0, 0, 30, 10, 'Strip', 0, 0, 30, 10, 255]);",
            { { { 5, 5 }, kBlue }, { { 15, 5 }, kGreen }, { { 25, 5 }, kBlue }, { { 5, 15 }, kWhite } } },
        CanvasCase { "FloodFillFillsTheTouchingSurface",
            "pen(0, 1); setprop2('B1', ['Canvas', 'Brush'], 'Style', 'bsClear'); cv('rectangle', [5, 5, 25, 25]);"
            " setprop2('B1', ['Canvas', 'Brush'], 'Style', 'bsSolid'); brush(255); cv('floodfill', [10, 10, 16777215, 0]);",
            { { { 10, 10 }, kRed }, { { 23, 23 }, kRed }, { { 5, 5 }, kBlack }, { { 2, 2 }, kWhite }, { { 30, 30 }, kWhite } } },
        CanvasCase { "FloodFillUpToABorderColour",
            "pen(0, 1); setprop2('B1', ['Canvas', 'Brush'], 'Style', 'bsClear'); cv('rectangle', [5, 5, 25, 25]);"
            " setprop2('B1', ['Canvas', 'Brush'], 'Style', 'bsSolid'); brush(255); cv('fillrect', [10, 10, 12, 12]);"
            " brush(16711680); cv('floodfill', [15, 15, 0, 1]);",
            { { { 15, 15 }, kBlue }, { { 10, 10 }, kBlue }, { { 5, 5 }, kBlack }, { { 2, 2 }, kWhite } } },
        // A surface fill from a pixel of another colour fills nothing.
        CanvasCase { "FloodFillFromAnotherColourDoesNothing", "brush(255); cv('floodfill', [10, 10, 0, 0]);",
            { { { 10, 10 }, kWhite } } },
        // Text with an opaque brush fills behind it; the extent is width and height in one text.
        CanvasCase { "TextOutAndItsExtent",
            "brush(255); cv('textout', [0, 0, 'W']); $w = cv('textwidth', ['Wi'])[0];"
            " $h = cv('textheight', ['Wi'])[0]; e(cv('textextent', ['Wi'])[0] === \"$w,$h\", $w > 0 && $h > 0);",
            { { { 1, 1 }, kRed }, { { 39, 39 }, kWhite } }, "true;true;" },
        // Names that find no graphic, and a canvas with nothing to read, end the call: the
        // arguments come back as they were and nothing is drawn.
        CanvasCase { "MissingSourcesDrawNothing",
            "createobj('TCanvas', 'C1', 'F1'); e(cv('draw', [0, 0, 'Nothing']), cv('copyrect', [0, 0, 10, 10, 'C1', 0, 0,"
            " 10, 10]), cv('stretchdraw', [0, 0, 10, 10, 'F1']));",
            { { { 5, 5 }, kWhite } }, "[,0,0,Nothing];[,0,0,10,10,C1,0,0,10,10];[,0,0,10,10,F1];" }),
    [](const ::testing::TestParamInfo<CanvasCase>& info) { return std::string(info.param.name); });

TEST_F(CanvasScripts, AnIndexedBitmapIsDrawnIn)
{
    ASSERT_EQ(QImage(path("white8.png")).format(), QImage::Format_Indexed8);
    run(prelude("white8.png") + "brush(255); cv('fillrect', [0, 0, 10, 10]);");
    auto* bitmap = ql::FindScriptObject("B1", true).as<ql::comp::TBitmap>();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->image().pixelColor(5, 5), kRed);
    EXPECT_EQ(bitmap->image().pixelColor(15, 15), kWhite);
}

TEST_F(CanvasScripts, AnImageControlDrawsIntoItsPicture)
{
    const std::string out = run(bridgetest::kPrint
        + "createobj('TForm', 'F1', ''); createobj('TImage', 'Img', 'F1'); setprop('Img', 'Width', 40);"
          " setprop('Img', 'Height', 30); setprop2('Img', ['Canvas', 'Brush'], 'Color', 255);"
          " e(callfunc2('Img', ['Canvas'], 'fillrect', [0, 0, 10, 10]), callfunc2('Img', ['Canvas'], 'handleallocated', []));");
    EXPECT_EQ(out, "[,0,0,10,10];[True];");
    auto* image = ql::FindScriptObject("Img", true).as<ql::comp::TImage>();
    ASSERT_TRUE(image);
    // An empty picture became a white image of the control's size, then took the drawing.
    const QImage drawn = image->picture().image();
    ASSERT_EQ(drawn.size(), QSize(40, 30));
    EXPECT_EQ(drawn.pixelColor(5, 5), kRed);
    EXPECT_EQ(drawn.pixelColor(20, 20), kWhite);
    // The control shows it.
    EXPECT_EQ(image->grab().toImage().pixelColor(5, 5), kRed);
}

TEST_F(CanvasScripts, TheSurfaceAndTheLockCount)
{
    const std::string out = run(prelude() + "createobj('TBitmap', 'Empty', 'F1'); createobj('TCanvas', 'C1', 'F1');"
        " e(cv('handleallocated', [])[0], callfunc2('Empty', ['Canvas'], 'handleallocated', [])[0],"
        "   callfunc('C1', 'handleallocated', [])[0]);"
        " foreach (['lock', 'lock', 'unlock', 'trylock'] as $m) $r = callfunc('C1', $m, []); e($r[0]);"
        " foreach (['unlock', 'unlock', 'lock'] as $m) callfunc2('Empty', ['Canvas'], $m, []);");
    EXPECT_EQ(out, "'True';'False';'False';'True';");
    auto* canvas = ql::FindScriptObject("C1", true).as<ql::comp::TCanvasObject>();
    auto* empty = ql::FindScriptObject("Empty", true).as<ql::comp::TBitmap>();
    ASSERT_TRUE(canvas && empty);
    EXPECT_EQ(canvas->lockCount(), 2);
    // Unlocking more often than locked leaves no debt.
    EXPECT_EQ(empty->canvas().lockCount(), 1);
}

} // namespace
