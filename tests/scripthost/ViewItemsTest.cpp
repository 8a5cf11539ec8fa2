// Tree and list views as scripts see them drawn: the images of their image lists, the view
// styles of list views, handlers drawing over items or in their place, and what they are told.
#include "EventScriptFixture.h"
#include "HostTest.h"
#include "ListView.h"
#include "TreeView.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <tuple>

using bridgetest::EventScripts;

namespace {

// Builds on the event script fixture and, before each test, writes a 16-pixel red and a 32-pixel
// blue PNG into a temporary directory. The image-list script loads those files.
class ViewItems : public EventScripts {
protected:
    void SetUp() override
    {
        // The base setup must run first so the script host and forms exist before files are
        // written.
        EventScripts::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        for (const auto& [name, colour, size] :
            { std::tuple { "red.png", Qt::red, 16 }, std::tuple { "blue.png", Qt::blue, 32 } }) {
            QImage image(size, size, QImage::Format_RGB32);
            image.fill(colour);
            // An image that fails to save stops the test here, since every later pixel count
            // depends on it.
            ASSERT_TRUE(image.save(m_dir.filePath(QString::fromLatin1(name))));
        }
    }

    // Image lists IS (16 pixels, one red image) and IL (32 pixels, one blue image).
    std::string imageLists() const
    {
        // Absolute paths are quoted into the script text, so the directory path must not contain a
        // quote.
        const std::string red = m_dir.filePath(QStringLiteral("red.png")).toStdString();
        const std::string blue = m_dir.filePath(QStringLiteral("blue.png")).toStdString();
        // IS keeps its default size, while IL is resized to 32 before its bitmap is added.
        return "createobj('TImageList', 'IS', 'F1'); createobj('TBitmap', 'BR', 'F1'); callfunc('BR', 'loadfromfile', ['"
            + red + "']); callfunc('IS', 'add', ['BR', '']);"
                    " createobj('TImageList', 'IL', 'F1'); setprop('IL', 'Width', 32); setprop('IL', 'Height', 32);"
                    " createobj('TBitmap', 'BB', 'F1'); callfunc('BB', 'loadfromfile', ['"
            + blue + "']); callfunc('IL', 'add', ['BB', '']);";
    }

    // How many pixels of the colour the widget shows in the rectangle.
    static int pixelsOf(QWidget* w, const QRect& r, QColor colour)
    {
        // grab renders the widget into an image in widget coordinates. Callers therefore translate
        // viewport rectangles by the viewport's position.
        const QImage shot = w->grab().toImage();
        int n = 0;
        // The rectangle is clamped to the image. QRect's right and bottom are inclusive, so a
        // 16-pixel square yields 16×16 samples.
        for (int y = std::max(0, r.top()); y <= std::min(shot.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(shot.width() - 1, r.right()); ++x)
                if (shot.pixelColor(x, y) == colour)
                    ++n;
        return n;
    }

    // Holds the PNG files; QTemporaryDir removes it with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(ViewItems, TreeViewsShowTheirImagesAndTheirHandlersDrawOverTheNodes)
{
    // Starting at -1 makes a check fail if the callback never ran.
    int redInRow = -1, redWithout = -1, greenInRow = -1;
    const std::string out = runWithInput(imageLists()
            + "function once($what, ...$a) { $key = $what . implode('|', $a); if (!isset($GLOBALS['seen'][$key])) {"
              "   $GLOBALS['seen'][$key] = 1; echo $what, ':', implode('|', $a), ';'; } }"
              " function item($s, $n) { once('item', $s, $n); if ($n == 1) { setprop2($s, ['Canvas', 'Brush'], 'Color', 65280);"
              "   callfunc2($s, ['Canvas'], 'fillrect', [150, 0, 190, 200]); } }"
              " function image($s, $n) { once('image', $s, $n); } function selected($s, $t) { once('selected', $s, $t); }"
              " createobj('TTreeView', 'TV', 'F1'); setprop('TV', 'Width', 200); setprop('TV', 'Top', 100);"
              " callfunc2('TV', ['Items'], 'add', [0, 'a']); callfunc2('TV', ['Items'], 'add', [0, 'b']);"
              " createobj('TTreeView', 'T2', 'F1'); setprop('T2', 'Left', 210); callfunc2('T2', ['Items'], 'add', [0, 'x']);"
              " setpropasprop('TV', 'Images', 'IS', '');"
              " setevent('TV', 'oncustomdrawitem', 'item'); setevent('TV', 'ongetimageindex', 'image');"
              " setevent('TV', 'ongetselectedindex', 'selected');",
        [&] {
            // Widgets are looked up inside the callback while the script's forms are alive.
            auto* tree = dynamic_cast<ql::comp::TTreeView*>(widget("TV"));
            auto* other = dynamic_cast<ql::comp::TTreeView*>(widget("T2"));
            ASSERT_TRUE(tree && other);
            // visualItemRect is in viewport coordinates, so it is shifted into the tree widget's
            // coordinates for grab.
            const QRect row = tree->visualItemRect(tree->topLevelItem(0)).translated(tree->viewport()->pos());
            redInRow = pixelsOf(tree, row, Qt::red);
            greenInRow = pixelsOf(tree, tree->visualItemRect(tree->topLevelItem(1)).translated(tree->viewport()->pos()),
                Qt::green);
            // The second tree has no Images, so any red there would not come from the image list.
            redWithout = pixelsOf(other, other->rect(), Qt::red);
        });
    // Each node's image asked for (its index, and for the selected image its text), each node
    // drawn (its index); the second's handler drew over it.
    for (const char* event : { "image:TV|0;", "image:TV|1;", "selected:TV|a;", "selected:TV|b;", "item:TV|0;", "item:TV|1;" })
        EXPECT_NE(out.find(event), std::string::npos) << event << " in " << out;
    // The red image is drawn whole and unscaled in the first row.
    EXPECT_EQ(redInRow, 16 * 16);
    // Green is only drawn by the item handler for node 1, over x 150 to 190.
    EXPECT_GT(greenInRow, 0);
    // The tree without an image list shows no red.
    EXPECT_EQ(redWithout, 0);
}

// Adds three nodes, sorts them, then edits one through its editor. The script checks the
// comparison arguments itself, so their order does not matter.
TEST_F(ViewItems, TreeViewsTellOfNewNodesSortingChangesAndEditing)
{
    const std::string out = runWithInput(
        "function cmp($s, $a, $b, $d) { $GLOBALS['cmp'][] = \"$a,$b,$d\"; }"
        " createobj('TTreeView', 'TV', 'F1'); setprop('TV', 'Top', 100);"
        " setevent('TV', 'oncreatenodeclass', 'show'); setevent('TV', 'onaddition', 'show');"
        " setevent('TV', 'oncompare', 'cmp'); setevent('TV', 'onchanging', 'other'); setevent('TV', 'onchange', 'show');"
        " setevent('TV', 'onediting', 'other'); setevent('TV', 'onedited', 'show');"
        " foreach (['c', 'a', 'b'] as $t) callfunc2('TV', ['Items'], 'add', [0, $t]);"
        " callfunc('TV', 'alphasort', [1]);"
        // Every comparison named two of the three nodes by their places before the sort.
        " $ok = count($GLOBALS['cmp']) >= 2; foreach ($GLOBALS['cmp'] as $c) { [$a, $b, $d] = explode(',', $c);"
        "   $ok = $ok && $a != $b && $a >= 0 && $a < 3 && $b >= 0 && $b < 3 && $d == 0; }"
        " echo $ok ? 'compared' : implode(' ', $GLOBALS['cmp']), ';';"
        " setprop('TV', 'ReadOnly', false);",
        [] {
            auto* tree = dynamic_cast<ql::comp::TTreeView*>(widget("TV"));
            ASSERT_TRUE(tree);
            // After alphasort, "a" stands first.
            EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("a"));
            tree->setCurrentItem(tree->topLevelItem(2));
            // EvalInRun evaluates a line inside the running script; the edit is started through
            // the script, not through Qt.
            ASSERT_TRUE(hosttest::host().EvalInRun("getordprop('TV', ['items', 'item[1]'], 'edittext');"));
            // The opened editor takes the focus, which is how it is found.
            QWidget* editor = tree->window()->focusWidget();
            ASSERT_TRUE(editor);
            // Ctrl+A selects the old text so the typed "bee" replaces it, and Return commits it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, "bee");
            QTest::keyClick(editor, Qt::Key_Return);
        });
    // The node's class is asked for before each node is added; the selected node is about to
    // change, then changed; its editor is about to open, then its text changed.
    EXPECT_EQ(out,
        "TV|TTreeNode;TV|0;TV|TTreeNode;TV|1;TV|TTreeNode;TV|2;compared;"
        "other:TV;TV;other:TV|1;TV|1|bee;end");
}

// Where each of the first two items stands, and what the list view shows there.
struct ItemPlaces {
    // Client rectangles of the first two items in one view style.
    QRect first, second;
};

// The image index is set before the image lists are given. Each style is then set through the
// script and measured after pending events are handled.
TEST_F(ViewItems, ListViewsShowTheirItemsInEachViewStyleWithTheStylesImages)
{
    std::map<std::string, ItemPlaces> places;
    std::map<std::string, int> red, blue;
    const std::string out = runWithInput(imageLists()
            + "createobj('TListView', 'LV', 'F1'); setprop('LV', 'Width', 300); setprop('LV', 'Height', 180);"
              " setprop('LV', 'Top', 100); callfunc2('LV', ['Columns'], 'add', []);"
              " foreach (['one', 'two', 'three'] as $t) callfunc('LV', 'additem', [$t]);"
              " foreach ([0, 1, 2] as $i) setordprop('LV', ['items', 'item[' . $i . ']'], 'imageindex', '0');"
              " setpropasprop('LV', 'SmallImages', 'IS', ''); setpropasprop('LV', 'LargeImages', 'IL', '');",
        [&] {
            auto* view = dynamic_cast<ql::comp::TListView*>(widget("LV"));
            ASSERT_TRUE(view);
            for (const char* style : { "vsReport", "vsList", "vsSmallIcon", "vsIcon" }) {
                ASSERT_TRUE(hosttest::host().EvalInRun(std::string("setprop('LV', 'ViewStyle', '") + style + "');"));
                // Lets the new style's layout apply before rectangles and pixels are read.
                QApplication::processEvents();
                ItemPlaces& p = places[style];
                p.first = view->itemClientRect(view->topLevelItem(0));
                p.second = view->itemClientRect(view->topLevelItem(1));
                red[style] = pixelsOf(view, p.first, Qt::red);
                blue[style] = pixelsOf(view, p.first, Qt::blue);
                // The item at the second item's middle, as a script asks for it.
                const QPoint at = p.second.center();
                // Asks for the item at the second item's centre; the script echoes the first
                // element of the result.
                ASSERT_TRUE(hosttest::host().EvalInRun("echo callfunc('LV', 'getitemat', [" + std::to_string(at.x()) + ", "
                    + std::to_string(at.y()) + "])[0], ';';"));
            }
        });
    // In all four styles the lookup found the item at index 1.
    EXPECT_EQ(out, "1;1;1;1;end");
    // Rows under each other; columns of small images; rows of small images side by side; large
    // images side by side with the caption below.
    EXPECT_EQ(places["vsReport"].first.left(), places["vsReport"].second.left());
    EXPECT_LT(places["vsReport"].first.top(), places["vsReport"].second.top());
    EXPECT_EQ(places["vsList"].first.left(), places["vsList"].second.left());
    EXPECT_LT(places["vsList"].first.top(), places["vsList"].second.top());
    EXPECT_EQ(places["vsSmallIcon"].first.top(), places["vsSmallIcon"].second.top());
    EXPECT_LT(places["vsSmallIcon"].first.left(), places["vsSmallIcon"].second.left());
    EXPECT_EQ(places["vsIcon"].first.top(), places["vsIcon"].second.top());
    EXPECT_LT(places["vsIcon"].first.left(), places["vsIcon"].second.left());
    // Taller than the 32-pixel image, because the caption stands below it.
    EXPECT_GT(places["vsIcon"].first.height(), 32);
    // The small images in three styles, the large ones in the icon style.
    for (const char* style : { "vsReport", "vsList", "vsSmallIcon" }) {
        EXPECT_EQ(red[style], 16 * 16) << style;
        EXPECT_EQ(blue[style], 0) << style;
    }
    // In the icon style the whole 32-pixel blue image fills its place.
    EXPECT_EQ(blue["vsIcon"], 32 * 32);
    EXPECT_EQ(red["vsIcon"], 0);
}

// An image list given after the style is drawn at its own size, not at the style's default.
TEST_F(ViewItems, ListViewsDrawAnImageListGivenAfterTheStyleAtItsSize)
{
    // -1 makes a check fail if the callback never ran.
    int blue = -1;
    runWithInput(imageLists()
            + "createobj('TListView', 'LV', 'F1'); setprop('LV', 'Width', 300); setprop('LV', 'Height', 180);"
              " setprop('LV', 'ViewStyle', 'vsSmallIcon'); callfunc('LV', 'additem', ['one']);"
              " setordprop('LV', ['items', 'item[0]'], 'imageindex', '0'); setpropasprop('LV', 'SmallImages', 'IL', '');",
        [&] {
            auto* view = dynamic_cast<ql::comp::TListView*>(widget("LV"));
            ASSERT_TRUE(view);
            // Paints the view once before pending events are handled and the item is measured.
            view->grab();
            QApplication::processEvents();
            blue = pixelsOf(view, view->itemClientRect(view->topLevelItem(0)), Qt::blue);
        });
    // IL's 32-pixel image is drawn whole although it is given as SmallImages after vsSmallIcon was
    // set.
    EXPECT_EQ(blue, 32 * 32);
}

TEST_F(ViewItems, IconStyleListViewsPlaceItemsWhereScriptsPutThem)
{
    QPoint placed, inRows;
    runWithInput("createobj('TListView', 'LV', 'F1'); setprop('LV', 'Width', 300); setprop('LV', 'Height', 180);"
                 " foreach (['one', 'two'] as $t) callfunc('LV', 'additem', [$t]); setprop('LV', 'ViewStyle', 'vsIcon');",
        [&] {
            auto* view = dynamic_cast<ql::comp::TListView*>(widget("LV"));
            ASSERT_TRUE(view);
            // Moves item 1 to a fixed point in icon style.
            view->setItemPosition(view->topLevelItem(1), QPoint(150, 90));
            QApplication::processEvents();
            placed = view->itemClientRect(view->topLevelItem(1)).topLeft();
            // In a style of rows an item stands in its row.
            ASSERT_TRUE(hosttest::host().EvalInRun("setprop('LV', 'ViewStyle', 'vsReport');"));
            // The same move in report style must not take the item out of its row.
            view->setItemPosition(view->topLevelItem(1), QPoint(150, 90));
            QApplication::processEvents();
            inRows = view->itemClientRect(view->topLevelItem(1)).topLeft();
        });
    EXPECT_EQ(placed, QPoint(150, 90));
    EXPECT_NE(inRows, QPoint(150, 90));
}

// The draw handler reports each item once and fills the rectangle it is given with green. That
// rectangle must cover the whole row, so the platform's own drawing shows nowhere.
TEST_F(ViewItems, OwnerDrawnReportListViewsDrawEachItemInThePlatformsPlace)
{
    int green = -1;
    std::string expected;
    const std::string out = runWithInput(
        "function draw($s, $i, $l, $t, $r, $b) { if (!isset($GLOBALS['d'][$i])) { $GLOBALS['d'][$i] = 1;"
        "   show('draw', $s, $i, $l, $t, $r, $b); }"
        "   setprop2($s, ['Canvas', 'Brush'], 'Color', 65280); callfunc2($s, ['Canvas'], 'fillrect', [$l, $t, $r, $b]); }"
        " createobj('TListView', 'LV', 'F1'); setprop('LV', 'Width', 200); setprop('LV', 'Top', 100);"
        " setprop('LV', 'ViewStyle', 'vsReport'); callfunc2('LV', ['Columns'], 'add', []); callfunc2('LV', ['Columns'], 'add', []);"
        " callfunc('LV', 'additem', ['one']); setordprop('LV', ['items', 'item[0]', 'subitems[0]'], 'add', 'sub');"
        " setprop('LV', 'OwnerDraw', true); setevent('LV', 'ondrawitem', 'draw');",
        [&] {
            auto* view = dynamic_cast<ql::comp::TListView*>(widget("LV"));
            ASSERT_TRUE(view);
            // Repaints at once so the handler has run before the row is measured.
            view->viewport()->repaint();
            const QRect row = view->visualItemRect(view->topLevelItem(0));
            // The handler receives exclusive right and bottom edges, hence +1. A row at left 0
            // with width 200 has right() 199 and is reported as 200.
            expected = "draw|LV|0|" + std::to_string(row.left()) + "|" + std::to_string(row.top()) + "|"
                + std::to_string(row.right() + 1) + "|" + std::to_string(row.bottom() + 1) + ";";
            // The green area is counted in widget coordinates, like the other checks.
            green = pixelsOf(view, row.translated(view->viewport()->pos()), Qt::green);
        });
    // One call for the whole row, sub-items included; the platform draws nothing of its own.
    EXPECT_EQ(out, expected + "end");
    // The view is looked up again after the run to measure the row's size.
    auto* view = dynamic_cast<ql::comp::TListView*>(widget("LV"));
    ASSERT_TRUE(view);
    const QRect row = view->visualItemRect(view->topLevelItem(0));
    // Green fills every pixel of the row, with no text or sub-item drawn over it.
    EXPECT_EQ(green, row.width() * row.height());
}

// A node on the first form gives a positive integer handle. On F2, created and never shown, the
// handle is 0.
TEST_F(ViewItems, TreeNodesGiveTheWindowThatShowsThem)
{
    const std::string out = runWithInput(bridgetest::kPrint
            + "createobj('TTreeView', 'TV', 'F1'); callfunc2('TV', ['Items'], 'add', [0, 'a']);"
              " $h = getordprop('TV', ['items', 'item[0]'], 'gethandle'); e(is_int($h) && $h > 0);"
              " createobj('TForm', 'F2', ''); createobj('TTreeView', 'T2', 'F2'); callfunc2('T2', ['Items'], 'add', [0, 'a']);"
              // A form never shown has no window yet.
              " e(getordprop('T2', ['items', 'item[0]'], 'gethandle'));",
        [] {});
    EXPECT_EQ(out, "true;0;end");
}

} // namespace
