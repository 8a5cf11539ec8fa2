// Bitmaps, icons, image lists and pictures as scripts use them: images load from files and cross
// between the objects by name; resources and handles of another system do nothing or are refused.
#include "Bitmaps.h"
#include "BridgeScripts.h"
#include "Component.h"
#include "ExtControls.h"
#include "Graphics.h"
#include "HostTest.h"
#include "ImageLists.h"
#include "ObjectLookup.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using hosttest::host;
using hosttest::run;

namespace {

// Every test needs a running script engine; SetUp writes a 48×16 strip of red, green and blue
// 16×16 squares and a 32×32 yellow icon into a temporary directory that belongs to the fixture.
class ImageScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        ASSERT_TRUE(m_dir.isValid());
        // Three squares side by side: red, green, blue.
        QImage strip(48, 16, QImage::Format_RGB32);
        const QColor colours[] = { Qt::red, Qt::green, Qt::blue };
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    strip.setPixelColor(i * 16 + x, y, colours[i]);
        ASSERT_TRUE(strip.save(path("strip.png")));
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::yellow);
        ASSERT_TRUE(icon.save(path("sun.ico")));
    }
    // Frees the scripts' objects, so the next test can create names such as F1 again.
    void TearDown() override { bridgetest::freeScriptObjects(); }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    std::string file(const char* name) const { return path(name).toStdString(); }
    // Looks up a script object by its name and views it as T; the tests assert the pointer before
    // they use it.
    template <class T> static T* object(const char* name) { return ql::FindScriptObject(name, true).as<T>(); }
    QTemporaryDir m_dir;
};

// The 48-pixel-wide strip is split into three 16-pixel images; getbitmap 1 copies the green square
// into B2, and the call for index 7, past the three images, leaves B2 as it was.
TEST_F(ImageScripts, AWideBitmapGivesOneImagePerWidth)
{
    const std::string out = run(bridgetest::kPrint + "createobj('TForm', 'F1', ''); createobj('TBitmap', 'B1', 'F1');"
        " createobj('TBitmap', 'B2', 'F1'); createobj('TImageList', 'IL', 'F1');"
        " e(callfunc('B1', 'loadfromfile', ['" + file("strip.png") + "']), callfunc('IL', 'add', ['B1', '']),"
        " callfunc('IL', 'getbitmap', [1, 'B2']), callfunc('IL', 'getbitmap', [7, 'B2']));");
    EXPECT_EQ(out, "[," + file("strip.png") + "];[,B1,];[,1,B2];[,7,B2];");
    auto* list = object<ql::comp::TImageList>("IL");
    auto* copy = object<ql::comp::TBitmap>("B2");
    ASSERT_TRUE(list && copy);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(copy->image().size(), QSize(16, 16));
    EXPECT_EQ(copy->image().pixelColor(5, 5), QColor(Qt::green)); // index 7 failed and left it so
}

TEST_F(ImageScripts, ListMethodsChangeTheImagesAndRaiseChange)
{
    run("createobj('TForm', 'F1', ''); createobj('TBitmap', 'B1', 'F1'); createobj('TImageList', 'IL', 'F1');"
        " callfunc('B1', 'loadfromfile', ['" + file("strip.png") + "']); callfunc('IL', 'add', ['B1', '']);");
    auto* list = object<ql::comp::TImageList>("IL");
    ASSERT_TRUE(list && list->count() == 3);
    // Counts OnChange, so the test can check which list calls raise it.
    int changes = 0;
    ql::comp::setEventHandler(list, "OnChange", [&changes](QObject*, const std::vector<ql::Variant>&) { ++changes; });
    auto colourAt = [list](int i) { return list->image(i).pixelColor(8, 8); };

    // Moves and deletes: red green blue -> green blue red -> blue red.
    run("callfunc('IL', 'move', [0, 2]);");
    EXPECT_EQ(colourAt(2), QColor(Qt::red));
    run("callfunc('IL', 'delete', [0]);");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(colourAt(0), QColor(Qt::blue));
    // Masked: the red pixels (clRed, 255) leave the images see-through.
    run("callfunc('IL', 'addmasked', ['B1', 255]);");
    // addmasked appends the strip's three squares again, so the new red one sits at index 2 and
    // the green one at index 3.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->image(2).pixelColor(8, 8).alpha(), 0);
    EXPECT_EQ(list->image(3).pixelColor(8, 8), QColor(Qt::green));
    // Resources of another system: the arguments are read, nothing changes.
    EXPECT_EQ(run(bridgetest::kPrint + "e(callfunc('IL', 'resourceload', [0, 'BITMAP1', 0]),"
                  " callfunc('IL', 'getinstres', [0, 0, 1, 16, 0, 0]));"),
        "[,0,BITMAP1,0];[,0,0,1,16,0,0];");
    EXPECT_EQ(list->count(), 5);
    // Three changes: the move, the delete and addmasked; the two resource calls raise none.
    EXPECT_EQ(changes, 3);
    // A new size empties the list; -1 deletes every image.
    run("callfunc('IL', 'add', ['B1', '']); setprop('IL', 'Width', 24);");
    EXPECT_EQ(list->count(), 0);
    // Whatever fileload adds, deleting with -1 empties the list again.
    run("callfunc('IL', 'fileload', [0, '" + file("strip.png") + "', 536870912]); callfunc('IL', 'delete', [-1]);");
    EXPECT_EQ(list->count(), 0);
}

TEST_F(ImageScripts, BitmapsIconsAndPicturesLoadSaveAndAssign)
{
    // The expected text echoes each call's arguments; releasehandle gives 0, and loading from the
    // clipboard, from a resource or from a missing file changes nothing.
    const std::string out = run(bridgetest::kPrint + "createobj('TForm', 'F1', ''); createobj('TBitmap', 'B1', 'F1');"
        " createobj('TIcon', 'I1', 'F1'); createobj('TImage', 'Img', 'F1');"
        " callfunc('B1', 'loadfromfile', ['" + file("strip.png") + "']);"
        " callfunc('B1', 'savetofile', ['" + file("copy") + "']);"
        " callfunc('I1', 'loadfromfile', ['" + file("sun.ico") + "']);"
        " callfunc2('Img', ['Picture'], 'assign', ['B1']);"
        " e(callfunc('B1', 'releasehandle', []), callfunc('B1', 'loadfromclipboardformat', [2, 0, 0]),"
        " callfunc('B1', 'loadfromresourcename', [0, 'BMP']), callfunc('B1', 'loadfromfile', ['"
        + file("none.png") + "']));");
    EXPECT_EQ(out, "[0];[,2,0,0];[,0,BMP];[," + file("none.png") + "];");
    // Saved without an extension: a bitmap file.
    QImage saved(path("copy"), "BMP");
    // The file was saved under a name without an extension and still reads as a BMP of the strip's
    // full size.
    EXPECT_EQ(saved.size(), QSize(48, 16));
    auto* icon = object<ql::comp::TIcon>("I1");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->image().pixelColor(3, 3), QColor(Qt::yellow));
    auto* image = object<ql::comp::TImage>("Img");
    ASSERT_TRUE(image);
    // Assigning B1 to the picture copies its 48×16 image.
    EXPECT_EQ(image->picture().image().size(), QSize(48, 16));
    // A failed load leaves the bitmap as it was.
    EXPECT_EQ(object<ql::comp::TBitmap>("B1")->image().size(), QSize(48, 16));
}

TEST_F(ImageScripts, AStandaloneCanvasMeasuresTextAndDropsDrawing)
{
    // The canvas belongs to no control: text widths stay positive and grow with the text and with
    // the font size, while rectangle and polygon only echo their arguments.
    const std::string out = run(bridgetest::kPrint + "createobj('TForm', 'F1', ''); createobj('TCanvas', 'C1', 'F1');"
        " $narrow = callfunc('C1', 'textwidth', ['i']); $wide = callfunc('C1', 'textwidth', ['WWWW']);"
        " e($narrow[0] > 0 && $wide[0] > $narrow[0], callfunc('C1', 'rectangle', [0, 0, 10, 10]),"
        " callfunc('C1', 'polygon', [0, 0, 10, 0, 10, 10, 5]), callfunc('C1', 'handleallocated', []),"
        " callfunc('C1', 'trylock', []), getprop('C1', 'CopyMode'), getprop2('C1', ['Font'], 'Size'),"
        " getprop2('C1', ['Brush'], 'Color'), getprop2('C1', ['Pen'], 'Width'));"
        " setprop2('C1', ['Font'], 'Size', 24); $big = callfunc('C1', 'textwidth', ['WWWW']); e($big[0] > $wide[0]);");
    EXPECT_EQ(out, "true;[,0,0,10,10];[,0,0,10,0,10,10,5];[False];[True];13369376;8;16777215;1;true;");
}

} // namespace
