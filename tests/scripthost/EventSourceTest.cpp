// Events that controls raise beyond their input: keys a form sees before its controls, its
// shortcut and help events, and the drawing events of owner-drawn controls, whose handlers draw
// on the control's canvas while the control paints.
#include "Controls.h"
#include "EventBridge.h"
#include "EventScriptFixture.h"
#include "Graphics.h"
#include "OwnerDrawSources.h"
#include "StringGrid.h"
#include "XLStyles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using bridgetest::EventScripts;

namespace {

// Formats a rectangle the way the scripts receive one: left|top|right|bottom, with the right and
// bottom edges exclusive. QRect's right() and bottom() name the last pixel, so one is added to
// each. For example, QRect(10, 20, 30, 40) has right() 39 and bottom() 59, and gives
// "10|20|40|60".
std::string rectText(const QRect& r)
{
    return std::to_string(r.left()) + "|" + std::to_string(r.top()) + "|" + std::to_string(r.right() + 1) + "|"
        + std::to_string(r.bottom() + 1);
}

// The colour a widget shows at a point of one of its children.
QColor shownColour(QWidget* widget, QWidget* child, QPoint at)
{
    // Grabs the whole widget, so the child is drawn as it shows inside it. mapTo turns the child's
    // point into the widget's coordinates, which needs the widget to be one of the child's
    // ancestors.
    return widget->grab().toImage().pixelColor(child->mapTo(widget, at));
}

// With KeyPreview on, the form's key handler runs before the focused control's for each stage of a
// key. Stages the control did not bind reach only the form.
TEST_F(EventScripts, AFormThatPreviewsKeysSeesThemBeforeItsControls)
{
    const std::string out = runWithInput(
        "setprop('F1', 'KeyPreview', true);"
        " setevent('F1', 'onkeydown', 'other'); setevent('F1', 'onkeypress', 'other'); setevent('F1', 'onkeyup', 'other');"
        " setevent('E1', 'onkeydown', 'show'); setevent('E1', 'onkeypress', 'show');",
        [] {
            widget("E1")->setFocus();
            QTest::keyClick(widget("E1"), Qt::Key_A);
            // A control that bound nothing: the form still sees its keys.
            widget("M1")->setFocus();
            QTest::keyClick(widget("M1"), Qt::Key_B);
        });
    // For A the order is: form down, edit down, form press, edit press, form up. The edit bound no
    // onkeyup, so only the form reports the key going up. The memo bound nothing, so B gives three
    // form lines only. 65 and 66 are the key codes of A and B, and the press handlers get the
    // typed characters instead.
    EXPECT_EQ(out,
        "other:F1|65|0;E1|65|0;other:F1|a;E1|a;other:F1|65|0;"
        "other:F1|66|0;other:F1|b;other:F1|66|0;end");
}

// onshortcut is bound to show, yet its lines carry only a key code and no sender name. The help
// lines that follow come from the form's onhelp and carry the context of the control that asked.
TEST_F(EventScripts, FormsReportShortcutsAndHelpWithoutTheirName)
{
    const std::string out = runWithInput(
        "setprop('F1', 'HelpContext', 5); setprop('E1', 'HelpContext', 77);"
        " setevent('F1', 'onshortcut', 'show'); setevent('F1', 'onhelp', 'other');",
        [] {
            // Ctrl+S gives 17 and then 83, and F1 on the edit gives 112. The edit's own
            // HelpContext of 77 is reported first among the help lines.
            widget("E1")->setFocus();
            QTest::keyClick(widget("E1"), Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(widget("E1"), Qt::Key_F1);
            // The memo has no context of its own: the form's.
            widget("M1")->setFocus();
            // F1 here gives 112 again. Shift+F1 below gives 16 and then 112, but raises no help,
            // so only two help lines appear.
            QTest::keyClick(widget("M1"), Qt::Key_F1);
            // F1 with a modifier asks for no help.
            QTest::keyClick(widget("M1"), Qt::Key_F1, Qt::ShiftModifier);
        });
    // Every key going down, the modifiers' own included; help once the keys are handled.
    EXPECT_EQ(out, "17;83;112;112;16;112;other:1|77;other:1|5;end");
}

// The globals let each handler print only the first call for each item index, because paints
// repeat while the script waits. The draw handler fills every call's rectangle, using red (255)
// for item 0. Item 1 keeps the canvas's current brush.
TEST_F(EventScripts, OwnerDrawnListBoxesMeasureAndDrawTheirItemsThroughTheCanvas)
{
    // These are filled inside the input lambda, once the list is shown and laid out. runWithInput
    // runs that lambda before it returns, so they are set when the expectations read them.
    std::string expectedDraws;
    QColor firstItem, secondItem;
    const std::string out = runWithInput(
        "function measure($s, $i, $h) { if (!isset($GLOBALS['m'][$i])) { $GLOBALS['m'][$i] = 1; show($s, $i, $h); } }"
        " function draw($s, $i, $l, $t, $r, $b) {"
        "   if (!isset($GLOBALS['d'][$i])) { $GLOBALS['d'][$i] = 1; show('draw', $s, $i, $l, $t, $r, $b);"
        "     e(callfunc2($s, ['Canvas'], 'handleallocated', [])[0]); }"
        "   if ($i == 0) setprop2($s, ['Canvas', 'Brush'], 'Color', 255);"
        "   callfunc2($s, ['Canvas'], 'fillrect', [$l, $t, $r, $b]); }"
        + bridgetest::kPrint
        + " createobj('TListBox', 'LB', 'F1'); setprop('LB', 'Top', 100);"
          " callfunc2('LB', ['Items'], 'add', ['one']); callfunc2('LB', ['Items'], 'add', ['two']);"
          " setprop('LB', 'Style', 'lbOwnerDrawVariable'); setprop('LB', 'ItemHeight', 20);"
          " setevent('LB', 'onmeasureitem', 'measure'); setevent('LB', 'ondrawitem', 'draw');"
          " e(callfunc2('LB', ['Canvas'], 'handleallocated', [])[0]);",
        [&] {
            auto* list = qobject_cast<QListWidget*>(widget("LB"));
            ASSERT_TRUE(list);
            QWidget* view = list->viewport();
            // visualItemRect is in viewport coordinates, so the draw rectangles the script gets
            // are relative to the list's viewport, not to the list box.
            const QRect first = list->visualItemRect(list->item(0)), second = list->visualItemRect(list->item(1));
            // The measure handler only prints the height, so the ItemHeight of 20 set in the
            // script stands.
            EXPECT_EQ(first.height(), 20);
            expectedDraws = "draw|LB|0|" + rectText(first) + ";'True';draw|LB|1|" + rectText(second) + ";'True';";
            // Each item is sampled at its centre, in a grab of the list box mapped through the
            // viewport.
            firstItem = shownColour(list, view, first.center());
            secondItem = shownColour(list, view, second.center());
        });
    // The items are measured as soon as the event is bound; outside a paint the canvas has no
    // surface.
    EXPECT_EQ(out, "LB|0|20;LB|1|20;'False';" + expectedDraws + "end");
    // Item 0's fill was red, so its centre shows red.
    EXPECT_EQ(firstItem, QColor(Qt::red));
    // The second item's brush is the control's own colour (the window's).
    EXPECT_NE(secondItem, QColor(Qt::red));
}

// LB is virtual: each index is asked for through ondata, and the guard prints it once. LS keeps
// the standard style, so its bound ondrawitem and onmeasureitem never run, and none of its lines
// appear.
TEST_F(EventScripts, VirtualListBoxesAskForTheirItemsAndStandardOnesDrawThemselves)
{
    const std::string out = runWithInput(
        "function data($s, $i) { if (!isset($GLOBALS['d'][$i])) { $GLOBALS['d'][$i] = 1; show($s, $i); } }"
        " createobj('TListBox', 'LB', 'F1'); callfunc2('LB', ['Items'], 'add', ['x']); callfunc2('LB', ['Items'], 'add', ['y']);"
        " createobj('TListBox', 'LS', 'F1'); setprop('LS', 'Left', 150); callfunc2('LS', ['Items'], 'add', ['z']);"
        " setprop('LB', 'Style', 'lbVirtual'); setevent('LB', 'ondata', 'data');"
        " setevent('LS', 'ondrawitem', 'show'); setevent('LS', 'onmeasureitem', 'show');",
        [] {
            // grab paints each list box into a pixmap, which makes a virtual list ask for its
            // items.
            widget("LB")->grab();
            widget("LS")->grab();
        });
    EXPECT_EQ(out, "LB|0;LB|1;end");
}

// The handler prints each distinct argument string once. The same index drawn at a different
// rectangle therefore prints again, so the field and the dropped list each report their own
// rectangles.
TEST_F(EventScripts, OwnerDrawnComboBoxesDrawTheirFieldAndDroppedItems)
{
    std::string expected;
    const std::string out = runWithInput(
        "function draw(...$a) { $key = implode('|', $a); if (!isset($GLOBALS['d'][$key])) { $GLOBALS['d'][$key] = 1;"
        "   echo $key, ';'; } }"
        " createobj('TComboBox', 'CB', 'F1'); callfunc2('CB', ['Items'], 'add', ['a']); callfunc2('CB', ['Items'], 'add', ['b']);"
        " setprop('CB', 'Style', 'csOwnerDrawFixed'); setprop('CB', 'ItemHeight', 18); setprop('CB', 'ItemIndex', 1);"
        " var_export(getprop('CB', 'Text') == 'b'); echo ';';"
        " setevent('CB', 'ondrawitem', 'draw');",
        [&expected] {
            auto* combo = qobject_cast<QComboBox*>(widget("CB"));
            ASSERT_TRUE(combo);
            // An owner-drawn box is a list without an edit field.
            EXPECT_FALSE(combo->isEditable());
            // The field draws the chosen item, index 1, inside the rectangle that
            // ql::comboEditField gives for the box.
            expected = "CB|1|" + rectText(ql::comboEditField(combo)) + ";";
            combo->grab();
            // The item rectangles are read only after the popup is shown, when its view is laid
            // out. Grabbing the view then makes each item draw.
            combo->showPopup();
            QAbstractItemView* view = combo->view();
            for (int i = 0; i < 2; ++i) {
                const QRect r = view->visualRect(combo->model()->index(i, 0));
                // ItemHeight 18 sets the height of each dropped item.
                EXPECT_EQ(r.height(), 18);
                expected += "CB|" + std::to_string(i) + "|" + rectText(r) + ";";
            }
            view->grab();
            combo->hidePopup();
        });
    // The chosen item in the field first, then the dropped list's items.
    EXPECT_EQ(out, "true;" + expected + "end");
}

// The handler acts only on cell 1,1. It prints that cell's first draw and fills it with 16711680,
// which the check below finds shown as blue. Editing that cell asks the edit mask first, which
// prints empty here, and then the edit text, which is the cell's "abc".
TEST_F(EventScripts, StringGridsDrawTheirCellsAndAskForTheEditorsTextAndMask)
{
    QColor drawnCell;
    std::string expected;
    const std::string out = runWithInput(
        "function cell($s, $c, $r, $l, $t, $rt, $b) { if ($c == 1 && $r == 1) {"
        "   if (!isset($GLOBALS['d'])) { $GLOBALS['d'] = 1; show($s, $c, $r, $l, $t, $rt, $b); }"
        "   setprop2($s, ['Canvas', 'Brush'], 'Color', 16711680); callfunc2($s, ['Canvas'], 'fillrect', [$l, $t, $rt, $b]); } }"
        " createobj('TStringGrid', 'G1', 'F1'); setprop('G1', 'ColCount', 3); setprop('G1', 'RowCount', 3);"
        " setprop('G1', 'Options', 'goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,goEditing');"
        " setevent('G1', 'ondrawcell', 'cell'); setevent('G1', 'ongeteditmask', 'other'); setevent('G1', 'ongetedittext', 'show');",
        [&] {
            auto* grid = dynamic_cast<ql::comp::TStringGrid*>(widget("G1"));
            ASSERT_TRUE(grid);
            // The text is set before the editor opens, so ongetedittext receives "abc".
            grid->setCell(1, 1, QStringLiteral("abc"));
            const QRect r = grid->visualItemRect(grid->item(1, 1));
            expected = "G1|1|1|" + rectText(r) + ";";
            // The cell is sampled before editItem, while no editor lies over it.
            drawnCell = shownColour(grid, grid->viewport(), r.center());
            grid->editItem(grid->item(1, 1));
        });
    EXPECT_EQ(out, expected + "other:G1|1|1|;G1|1|1|abc;end");
    EXPECT_EQ(drawnCell, QColor(Qt::blue));
}

// The four handlers keep only their latest arguments in globals. The test prints them once, after
// the bar has painted, so each event is checked through its final call. The e(...) of the two
// button bindings prints true;true ahead of the rest.
TEST_F(EventScripts, ToolBarsDrawOnTheirCanvasBeforeTheirButtonsAndOverEachButton)
{
    QColor drawn, drawnButton;
    std::string expected;
    const std::string out = runWithInput(bridgetest::kPrint
        + "function bar($s, $l, $t, $r, $b) { $GLOBALS['bar'] = implode('|', func_get_args());"
        "   setprop2($s, ['Canvas', 'Brush'], 'Color', 255); callfunc2($s, ['Canvas'], 'fillrect', [$l, $t, $r, $b]); }"
          " function advanced(...$a) { $GLOBALS['advanced'] = implode('|', $a); }"
          // A button's drawing: its name and rectangle in the bar, drawn over on the bar's canvas.
          " function button($s, $b, $l, $t, $r, $bottom) { $GLOBALS['button'] = implode('|', func_get_args());"
          "   setprop2($s, ['Canvas', 'Brush'], 'Color', 16711680); callfunc2($s, ['Canvas'], 'fillrect', [$l + 4, $t + 4, $r - 4, $bottom - 4]); }"
          " function advancedbutton(...$a) { $GLOBALS['advancedbutton'] = implode('|', $a); }"
          " createobj('TToolBar', 'TB', 'F1'); createobj('TToolButton', 'TB1', 'TB');"
          " setevent('TB', 'oncustomdraw', 'bar'); setevent('TB', 'onadvancedcustomdraw', 'advanced');"
          " e(setevent('TB', 'oncustomdrawbutton', 'button'), setevent('TB', 'onadvancedcustomdrawbutton', 'advancedbutton'));",
        [&] {
            QWidget* bar = widget("TB");
            QWidget* button = widget("TB1");
            ASSERT_TRUE(bar && button);
            const QImage shot = bar->grab().toImage();
            // This point lies near the bar's right edge at mid-height, where the check below
            // expects the script's red.
            drawn = shot.pixelColor(bar->width() - 5, bar->height() / 2);
            // The button's centre lies inside the blue rectangle, which is inset 4 pixels on each
            // side of the button.
            drawnButton = shot.pixelColor(button->geometry().center());
            // The bar's events get its whole rectangle in its own coordinates, with the edges
            // exclusive as in rectText.
            const std::string r = "0|0|" + std::to_string(bar->width()) + "|" + std::to_string(bar->height());
            const QRect g = button->geometry();
            // The button's rectangle is built from its geometry in the bar, in the same exclusive
            // form as rectText.
            const std::string b = "TB|TB1|" + std::to_string(g.left()) + "|" + std::to_string(g.top()) + "|"
                + std::to_string(g.right() + 1) + "|" + std::to_string(g.bottom() + 1);
            // Both bar events get the same sender and rectangle, and both button events get the
            // bar, the button and the button's rectangle.
            expected = "TB|" + r + "|TB|" + r + "|" + b + "|" + b + ";";
            // This runs inside the script's wait, so show prints before 'end'.
            ASSERT_TRUE(hosttest::host().EvalInRun(
                "show($GLOBALS['bar'], $GLOBALS['advanced'], $GLOBALS['button'], $GLOBALS['advancedbutton']);"));
        });
    EXPECT_EQ(out, "true;true;" + expected + "end");
    // The script's red under the buttons, the bar's own edges over it; its blue over the button.
    EXPECT_EQ(drawn, QColor(Qt::red));
    EXPECT_EQ(drawnButton, QColor(Qt::blue));
}

// The guard prints once per sender and tab index. The page control is owner-drawn, so both of its
// tabs report. TB keeps the tab set's own style and reports nothing, even though it is bound. TB2
// is owner-drawn and reports its one tab.
TEST_F(EventScripts, OwnerDrawnTabsGiveTheirIndexAndRectangle)
{
    std::string expected;
    const std::string out = runWithInput(
        "function tab($s, $i, $l, $t, $r, $b) { if (!isset($GLOBALS['d'][$s][$i])) { $GLOBALS['d'][$s][$i] = 1;"
        "   show($s, $i, $l, $t, $r, $b); } }"
        " createobj('TPageControl', 'PC', 'F1'); createobj('TTabSheet', 'TS1', 'PC'); createobj('TTabSheet', 'TS2', 'PC');"
        " setprop('PC', 'OwnerDraw', true); setevent('PC', 'ondrawtab', 'tab');"
        " createobj('TTabSet', 'TB', 'F1'); setprop('TB', 'Top', 220); callfunc2('TB', ['Tabs'], 'add', ['one']);"
        " setevent('TB', 'ondrawtab', 'tab');"
        " createobj('TTabSet', 'TB2', 'F1'); setprop('TB2', 'Top', 250); callfunc2('TB2', ['Tabs'], 'add', ['two']);"
        " setprop('TB2', 'Style', 'tsOwnerDraw'); setevent('TB2', 'ondrawtab', 'tab');",
        [&] {
            QWidget* pages = widget("PC");
            // Only a direct child is searched for, which is the page control's own tab bar.
            auto* bar = pages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_TRUE(bar);
            // The tab bar's offset in the page control. Tab rectangles are moved by it, because
            // the page control's event reports them in the page control's coordinates.
            const QPoint at = bar->mapTo(pages, QPoint(0, 0));
            expected = "PC|0|" + rectText(bar->tabRect(0).translated(at)) + ";PC|1|" + rectText(bar->tabRect(1).translated(at))
                + ";";
            pages->grab();
            // A tab set draws its tabs itself until its style says otherwise.
            widget("TB")->grab();
            // A tab set is itself a QTabBar, so its tab rectangles need no translation.
            auto* set = qobject_cast<QTabBar*>(widget("TB2"));
            ASSERT_TRUE(set);
            expected += "TB2|0|" + rectText(set->tabRect(0)) + ";";
            set->grab();
        });
    EXPECT_EQ(out, expected + "end");
}

} // namespace

namespace {

// Each drag reports onstartdrag, then the over events on P2 with the source, the point in P2's
// coordinates and a further number. A drop reports the source and point, and onenddrag reports the
// point where the drag ended.
TEST_F(EventScripts, ControlsDragToOthersThatTakeDrags)
{
    const std::string out = runWithInput(
        "createobj('TPanel', 'P2', 'F1'); setprop('P2', 'Left', 250); setprop('P2', 'Top', 220);"
        " setprop('P1', 'DragMode', 'dmAutomatic');"
        " setevent('P2', 'ondragover', 'show'); setevent('P2', 'ondragdrop', 'show');"
        " setevent('P1', 'onenddrag', 'other'); setevent('P1', 'onstartdrag', 'other');"
        " setevent('E1', 'ondragdrop', 'show');",
        [] {
            QWidget* source = widget("P1");
            QWidget* target = widget("P2");
            // Within the drag distance nothing starts.
            QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
            // A move to (7, 6) stays within the drag distance. The move to (20, 20) starts the
            // drag, so onstartdrag comes before the first over event.
            QTest::mouseMove(source, QPoint(7, 6));
            QTest::mouseMove(source, QPoint(20, 20));
            QTest::mouseMove(target, QPoint(3, 4));
            QTest::mouseMove(target, QPoint(6, 7));
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(6, 7));
            // The edit takes no drags (it has no OnDragOver): the drag ends without a drop.
            QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
            // The second drag passes P2 at (1, 1), so P2 reports once more before the cursor goes
            // on to the edit.
            QTest::mouseMove(target, QPoint(1, 1));
            // Leaving P2 for the edit is reported to P2, with the point taken in P2's coordinates.
            // The edit sits at the form's left edge and 200 down, so (4, 4) in it is (4, 204) in
            // the form. P2 is at (250, 220), which gives -246|-16.
            QTest::mouseMove(widget("E1"), QPoint(4, 4));
            QTest::mouseRelease(widget("E1"), Qt::LeftButton, {}, QPoint(4, 4));
            // Esc gives up a drag.
            QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseMove(target, QPoint(2, 2));
            // Esc ends the drag before the release. Like the drag that ended over the edit, it
            // reports an end at 0|0.
            QTest::keyClick(source, Qt::Key_Escape);
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(2, 2));
        });
    // Each drag starts with the source's OnStartDrag, whose drag object does not exist yet.
    EXPECT_EQ(out,
        "other:P1|;P1|3|4|0;P1|6|7|2;P1|6|7;other:P1|6|7;"
        "other:P1|;P1|1|1|0;P1|-246|-16|1;other:P1|0|0;"
        "other:P1|;P1|2|2|0;P1|2|2|1;other:P1|0|0;end");
}

} // namespace

namespace {

// The script prints four things for the first load: the first and last progress values, whether
// there were more than two steps, and whether the values rose strictly. The missing file then adds
// a final 0, so it reports a start but no completion. After that, two open dialogs run in turn,
// and only the one with ofEnableIncludeNotify reports the items it lists.
TEST_F(EventScripts, PicturesReportTheirLoadingAndOpenDialogsTheItemsTheyList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A picture large enough to be read in several pieces.
    QImage big(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    const QString picture = dir.filePath(QStringLiteral("big.bmp"));
    ASSERT_TRUE(big.save(picture));
    // An empty second file. With it the folder holds two entries, which is what closeDialog waits
    // for before it closes each dialog.
    QFile listed(dir.filePath(QStringLiteral("listed.txt")));
    ASSERT_TRUE(listed.open(QIODevice::WriteOnly));
    listed.close();
    const std::string out = runWithInput(
        "function progress($s, $p) { $GLOBALS['p'][] = (int)$p; }"
        " function item($path) { echo 'item:', basename($path), ';'; }"
        " createobj('TImage', 'I1', 'F1'); setevent('I1', 'onprogress', 'progress');"
        " callfunc2('I1', ['Picture'], 'loadfromfile', ['" + picture.toStdString() + "']);"
        " $p = $GLOBALS['p']; echo $p[0], '|', end($p), '|', count($p) > 2 ? 'steps' : 'none', '|',"
        "   (function ($p) { for ($i = 1; $i < count($p); ++$i) if ($p[$i] <= $p[$i - 1]) return 'unordered';"
        "     return 'rising'; })($p), ';';"
        " callfunc2('I1', ['Picture'], 'loadfromfile', ['" + dir.filePath("missing.bmp").toStdString() + "']);"
        " echo end($GLOBALS['p']), ';';"
        " createobj('TOpenDialog', 'OD', 'F1'); setprop('OD', 'InitialDir', '" + dir.path().toStdString() + "');"
        " setprop('OD', 'Options', 'ofEnableIncludeNotify'); setevent('OD', 'onincludeitem', 'item');"
        " createobj('TOpenDialog', 'OD2', 'F1'); setprop('OD2', 'InitialDir', '" + dir.path().toStdString() + "');"
        " setevent('OD2', 'onincludeitem', 'item');"
        " callfunc('OD', 'execute', []); callfunc('OD2', 'execute', []);",
        [] {
            // Each dialog in turn, once it has listed its folder.
            auto closeDialog = [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                        // The folder is listed in the background.
                        EXPECT_TRUE(QTest::qWaitFor([d] {
                            auto* model = d->findChild<QFileSystemModel*>();
                            // The count is taken for the dialog's own folder. Closing before both
                            // files are listed would lose onincludeitem lines.
                            return model && model->rowCount(model->index(d->directory().absolutePath())) >= 2;
                        }));
                        // reject is invoked through the meta-object system and ends the dialog's
                        // modal loop, so the script's execute returns.
                        QMetaObject::invokeMethod(d, "reject");
                        return true;
                    }
                return false;
            };
            ASSERT_TRUE(closeDialog());
            // The second dialog opens only after the first execute returns in the script, so its
            // close is left to a later timer tick. EXPECT_TRUE there needs that dialog to be
            // visible by then.
            QTimer::singleShot(0, [closeDialog] { EXPECT_TRUE(closeDialog()); });
        });
    // Without the option the second dialog tells of nothing; a file that cannot be read ends
    // no loading.
    EXPECT_EQ(out, "0|100|steps|rising;0;item:big.bmp;item:listed.txt;end");
}

} // namespace

namespace {

// A canvas is not a component, yet its fillrect raises onchanging and then onchange. The five
// values from e(...) print as true;false;false;false;false. Constraints are bound through the path
// 'P1.Constraints', and that path is the sender when the input changes them.
TEST_F(EventScripts, ObjectsThatAreNoComponentsRaiseTheirEventsToo)
{
    const std::string out = runWithInput(bridgetest::kPrint
            + "createobj('TCanvas', 'CV', 'F1'); setevent('CV', 'onchanging', 'other'); setevent('CV', 'onchange', 'show');"
              " callfunc('CV', 'fillrect', [0, 0, 5, 5]); e(callfunc('CV', 'handleallocated', [])[0]);"
              " e(callfunc('CV', 'textwidth', ['abc'])[0] > 0);"
              // A control's size constraints have no name: the path to them names them. A path
              // through no object property, or to a component (which has its own name), names
              // nothing.
              " e(setevent('P1.Constraints', 'onchange', 'show'), setevent('P1.Nosuch', 'onchange', 'show'),"
              "   setevent('P1.Width', 'onchange', 'show'), setevent('P1.PopupMenu', 'onchange', 'show'),"
              "   getprop('P1.Constraints', 'OnChange'));",
        [] {
            // MaxWidth is set through the Constraints property while the script waits. This raises
            // the bound onchange, whose line appears before 'end'.
            ASSERT_TRUE(hosttest::host().EvalInRun("setprop2('P1', ['Constraints'], 'MaxWidth', 50);"));
            EXPECT_EQ(widget("P1")->maximumWidth(), 50);
        });
    EXPECT_EQ(out, "other:CV;CV;'False';true;true;false;false;false;false;P1.Constraints;end");
}

TEST_F(EventScripts, TheGridStylerReportsItsChangesForTheRun)
{
    // A styler built by the test itself, not by a script, and exposed under the name Styler1 so
    // that setevent can find it.
    ql::TXLStyler styler;
    styler.setObjectName(QStringLiteral("Styler1"));
    int ownChanges = 0;
    styler.OnChange = [&ownChanges](QObject*) { ++ownChanges; };
    ASSERT_TRUE(ql::ExposeComponent(&styler));
    const std::string out = runWithInput("setevent('Styler1', 'onchange', 'show');", [&styler] { styler.Change(); });
    // During the run, the script's binding receives Change() and the C++ OnChange does not.
    EXPECT_EQ(out, "Styler1;end");
    EXPECT_EQ(ownChanges, 0);
    // After the run the C++ handler receives changes again, so ownChanges moves from 0 to 1.
    styler.Change();
    EXPECT_EQ(ownChanges, 1);
}

} // namespace

namespace {

// Only MJ binds the three events, and once() prints each kind the first time it is seen. The
// measure event carries just the sender, while both draw events carry the sender and MJ's
// rectangle in the menu. popup is called before the wait loop, so the input runs while the menu is
// open.
TEST_F(EventScripts, OwnerDrawnMenusMeasureAndDrawTheirItems)
{
    std::string expected;
    const std::string out = runWithInput(
        "function once($what, ...$a) { if (!isset($GLOBALS['seen'][$what])) { $GLOBALS['seen'][$what] = 1;"
        "   echo $what, ':', implode('|', $a), ';'; } }"
        " function measured(...$a) { once('measure', ...$a); } function drawn(...$a) { once('draw', ...$a); }"
          " function advanced(...$a) { once('advanced', ...$a); }"
        " createobj('TPopupMenu', 'PM', 'F1'); createobj('TMenuItem', 'MI', 'F1'); setprop('MI', 'Caption', 'First');"
        " createobj('TMenuItem', 'MJ', 'F1'); setprop('MJ', 'Caption', 'Second');"
        " callfunc2('PM', ['Items'], 'add', ['MI']); callfunc2('PM', ['Items'], 'add', ['MJ']);"
        " setprop('PM', 'OwnerDraw', true);"
        " setevent('MJ', 'onmeasureitem', 'measured'); setevent('MJ', 'ondrawitem', 'drawn');"
        " setevent('MJ', 'onadvanceddrawitem', 'advanced');"
        " callfunc('PM', 'popup', [10, 10]);",
        [&expected] {
            QMenu* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                    shown = m;
            ASSERT_TRUE(shown);
            ASSERT_EQ(shown->actions().size(), 2);
            // MJ is the second action, so its geometry in the shown menu is the rectangle both
            // draw events must report.
            const std::string rect = rectText(shown->actionGeometry(shown->actions()[1]));
            expected = "measure:MJ;draw:MJ|" + rect + ";advanced:MJ|" + rect + ";";
            shown->grab();
            // Closing the menu lets the popup call return, and the script goes on into its wait
            // loop.
            shown->close();
        });
    EXPECT_EQ(out, expected + "end");
}

} // namespace
