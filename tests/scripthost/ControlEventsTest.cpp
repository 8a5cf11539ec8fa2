// Events of the controls whose handlers draw or learn what the control does: owner-drawn items
// after their run, tab sets' tabs, status panels and hints, string grid moves, virtual list boxes.
#include "EventScriptFixture.h"
#include "HostTest.h"
#include "StatusBar.h"
#include "StringGrid.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

using bridgetest::EventScripts;

namespace {

std::string rectArgs(const QRect& r)
{
    return std::to_string(r.left()) + "|" + std::to_string(r.top()) + "|" + std::to_string(r.right() + 1) + "|"
        + std::to_string(r.bottom() + 1);
}

// Pixels of the rectangle darker than mid-grey: text drawn there.
int darkPixels(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

TEST_F(EventScripts, OwnerDrawnItemsOfAControlThatOutlivesItsRunAreDrawnByThePlatform)
{
    // The run binds a handler that paints the items red, then ends; the list box stays.
    hosttest::run("function draw($s, $i, $l, $t, $r, $b) { setprop2($s, ['Canvas', 'Brush'], 'Color', 255);"
                  "   callfunc2($s, ['Canvas'], 'fillrect', [$l, $t, $r, $b]); }"
                  " createobj('TForm', 'F1', ''); createobj('TListBox', 'LB', 'F1');"
                  " callfunc2('LB', ['Items'], 'add', ['Some text']); setprop('LB', 'Style', 'lbOwnerDrawFixed');"
                  " setevent('LB', 'ondrawitem', 'draw'); setprop('F1', 'Visible', true);");
    auto* list = qobject_cast<QListWidget*>(widget("LB"));
    ASSERT_TRUE(list);
    const QRect item = list->visualItemRect(list->item(0));
    const QImage shot = list->viewport()->grab().toImage();
    // Without its run the handler draws nothing: the platform draws the item, text and all.
    EXPECT_GT(darkPixels(shot, item), 0);
    EXPECT_NE(shot.pixelColor(item.center()), QColor(Qt::red));
}

TEST_F(EventScripts, TabSetsMeasureAndDrawTheirTabsWithTheSelectedOne)
{
    std::string expected;
    const std::string out = runWithInput(
        "function once($what, ...$a) { $key = $what . $a[1]; if (!isset($GLOBALS['seen'][$key])) {"
        "   $GLOBALS['seen'][$key] = 1; echo $what, ':', implode('|', $a), ';'; } }"
        " function measure(...$a) { if ($a[2] > 0) $a[2] = 'w'; once('measure', ...$a); }"
        " function draw(...$a) { once('draw', ...$a); }"
        " createobj('TTabSet', 'TS', 'F1'); setprop('TS', 'Top', 250);"
        " foreach (['one', 'two', 'three'] as $t) callfunc2('TS', ['Tabs'], 'add', [$t]);"
        " setprop('TS', 'TabIndex', 1); setevent('TS', 'onmeasuretab', 'measure'); setevent('TS', 'ondrawtab', 'draw');"
        " setprop('TS', 'Style', 'tsOwnerDraw');",
        [&expected] {
            auto* tabs = qobject_cast<QTabBar*>(widget("TS"));
            ASSERT_TRUE(tabs);
            tabs->repaint();
            for (int i = 0; i < 3; ++i)
                expected += "draw:TS|" + std::to_string(i) + "|" + rectArgs(tabs->tabRect(i)) + "|" + (i == 1 ? "1" : "0")
                    + ";";
        });
    // Each tab is measured (its index and width) before the tabs are drawn.
    EXPECT_EQ(out, "measure:TS|0|w;measure:TS|1|w;measure:TS|2|w;" + expected + "end");
}

TEST_F(EventScripts, StatusBarsDrawOwnerDrawnPanelsAndShowTheHintUnderTheMouse)
{
    std::string expected;
    QColor drawn;
    QString panelText, simpleText;
    const std::string out = runWithInput(
        "function draw($s, $i, $l, $t, $r, $b) { if (empty($GLOBALS['drawn'])) show('draw', $s, $i, $l, $t, $r, $b);"
        "   $GLOBALS['drawn'] = 1;"
        "   setprop2($s, ['Canvas', 'Brush'], 'Color', 16711680); callfunc2($s, ['Canvas'], 'fillrect', [$l, $t, $r, $b]); }"
        " createobj('TStatusBar', 'SB', 'F1'); callfunc2('SB', ['Panels'], 'add', []); callfunc2('SB', ['Panels'], 'add', []);"
        " setordprop('SB', ['panels[1]'], 'Style', 'psOwnerDraw'); setevent('SB', 'ondrawpanel', 'draw');"
        " createobj('TStatusBar', 'S2', 'F1'); setprop('S2', 'AutoHint', true);"
        " function hint($s) { if (empty($GLOBALS['stop'])) show($s, getordprop($s, ['panels[0]'], 'Text')); }"
        " setprop('SB', 'AutoHint', true); setevent('SB', 'onhint', 'hint');"
        " setprop('B1', 'Hint', 'Short|The long hint'); setprop('E1', 'Hint', 'Whole');",
        [&] {
            auto* bar = dynamic_cast<ql::comp::TStatusBar*>(widget("SB"));
            ASSERT_TRUE(bar);
            bar->repaint();
            const QRect panel = bar->panelRect(1);
            expected = "draw|SB|1|" + rectArgs(panel) + ";";
            drawn = bar->grab().toImage().pixelColor(panel.center());
            // The mouse over the button, over the edit, then over a control without a hint.
            for (const char* name : { "B1", "E1", "P1" }) {
                QWidget* w = widget(name);
                QEnterEvent enter(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
                QApplication::sendEvent(w, &enter);
                if (std::string(name) == "E1")
                    simpleText = dynamic_cast<ql::comp::TStatusBar*>(widget("S2"))->simpleText();
            }
            panelText = bar->panel(0)->text;
            ASSERT_TRUE(hosttest::host().EvalInRun("$GLOBALS['stop'] = 1;"));
        });
    // The long part of each hint as the mouse meets its control; none over the panel.
    EXPECT_EQ(out, expected + "SB|The long hint;SB|Whole;SB|;end");
    EXPECT_EQ(drawn, QColor(Qt::blue));
    // A bar with panels shows the hint in its first; one without, in its simple text.
    EXPECT_EQ(simpleText, QStringLiteral("Whole"));
    EXPECT_EQ(panelText, QString());
}

TEST_F(EventScripts, StringGridsMoveColumnsAndRowsByTheirFixedCells)
{
    std::string cells;
    const std::string out = runWithInput(
        "createobj('TStringGrid', 'G1', 'F1'); setprop('G1', 'Top', 100); setprop('G1', 'DefaultRowHeight', 20);"
        " setprop('G1', 'Options', 'goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,goColMoving');"
        " foreach ([1, 2, 3] as $c) setordprop('G1', ['cells[' . $c . ',1]'], '', 'c' . $c);"
        " setevent('G1', 'oncolumnmoved', 'show'); setevent('G1', 'onrowmoved', 'other');",
        [&cells] {
            auto* grid = dynamic_cast<ql::comp::TStringGrid*>(widget("G1"));
            ASSERT_TRUE(grid);
            QWidget* view = grid->viewport();
            auto drag = [view](QPoint from, QPoint to) {
                QTest::mousePress(view, Qt::LeftButton, {}, from);
                QTest::mouseMove(view, (from + to) / 2);
                QTest::mouseMove(view, to);
                QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            };
            // Column 1 by its fixed cell onto column 3; a row cannot move without goRowMoving.
            drag(QPoint(64 + 30, 10), QPoint(3 * 64 + 30, 10));
            drag(QPoint(30, 20 + 10), QPoint(30, 3 * 20 + 10));
            // Dragging from a cell that is not fixed selects, as before.
            drag(QPoint(64 + 30, 20 + 10), QPoint(2 * 64 + 30, 20 + 10));
            for (int c = 1; c <= 3; ++c)
                cells += grid->cell(c, 1).toStdString() + ",";
        });
    EXPECT_EQ(out, "G1|1|3;end");
    EXPECT_EQ(cells, "c2,c3,c1,");
}

TEST_F(EventScripts, VirtualListBoxesTellOfSearchesAndOfObjectsRead)
{
    const std::string out = runWithInput(bridgetest::kPrint
            + "createobj('TListBox', 'LB', 'F1'); createobj('TListBox', 'L2', 'F1'); setprop('L2', 'Left', 200);"
              " foreach (['one', 'two'] as $t) { callfunc2('LB', ['Items'], 'add', [$t]); callfunc2('L2', ['Items'], 'add', [$t]); }"
              " setevent('LB', 'ondatafind', 'show'); setevent('LB', 'ondataobject', 'show');"
              // A standard list box answers by itself.
              " e(callfunc2('LB', ['Items'], 'indexof', ['two'])[0]);"
              " setprop('LB', 'Style', 'lbVirtual');"
              " e(callfunc2('LB', ['Items'], 'indexof', ['TWO'])[0]);"
              // Copying the items reads every item's object.
              " setprop('L2', 'Style', 'lbVirtual'); e(setpropasprop('L2', 'Items', 'LB', 'Items'));"
              " e(getordprop('L2', ['items[1]'], ''));",
        [] {});
    EXPECT_EQ(out, "'1';LB|TWO;'1';LB|0;LB|1;true;'two';end");
}

TEST_F(EventScripts, AControlsCanvasFillsAndCopiesWhatItsPaintDrew)
{
    QColor filled, copied, frame;
    const std::string out = runWithInput(
        "function draw($s, $i, $l, $t, $r, $b) { if ($i != 0) return;"
        "   setprop2($s, ['Canvas', 'Brush'], 'Color', 16777215); callfunc2($s, ['Canvas'], 'fillrect', [$l, $t, $r, $b]);"
        "   setprop2($s, ['Canvas', 'Pen'], 'Color', 0); callfunc2($s, ['Canvas'], 'rectangle', [$l + 2, $t + 2, $l + 30, $b - 2]);"
        "   setprop2($s, ['Canvas', 'Brush'], 'Color', 16711680);"
        "   callfunc2($s, ['Canvas'], 'floodfill', [$l + 10, $t + 10, 16777215, 0]);"
        "   callfunc2($s, ['Canvas'], 'copyrect', [$l + 40, $t + 2, $l + 68, $b - 2, $s, $l + 2, $t + 2, $l + 30, $b - 2]); }"
        " createobj('TListBox', 'LB', 'F1'); setprop('LB', 'Top', 100); callfunc2('LB', ['Items'], 'add', ['x']);"
        " setprop('LB', 'Style', 'lbOwnerDrawFixed'); setprop('LB', 'ItemHeight', 40); setevent('LB', 'ondrawitem', 'draw');",
        [&] {
            auto* list = qobject_cast<QListWidget*>(widget("LB"));
            ASSERT_TRUE(list);
            const QRect item = list->visualItemRect(list->item(0));
            const QImage shot = list->viewport()->grab().toImage();
            filled = shot.pixelColor(item.left() + 10, item.top() + 10);
            copied = shot.pixelColor(item.left() + 48, item.top() + 10);
            frame = shot.pixelColor(item.left() + 40, item.top() + 10);
        });
    EXPECT_EQ(out, "end");
    // The inside of the box filled up to its frame; the box copied beside it, frame and all.
    EXPECT_EQ(filled, QColor(Qt::blue));
    EXPECT_EQ(copied, QColor(Qt::blue));
    EXPECT_EQ(frame, QColor(Qt::black));
}

// Presses on a control, moves past the drag distance and lets go over another.
void dragOnto(QWidget* source, QPoint from, QWidget* target, QPoint to)
{
    QTest::mousePress(source, Qt::LeftButton, {}, from);
    QTest::mouseMove(source, from + QPoint(12, 12));
    QTest::mouseMove(target, to - QPoint(1, 1));
    QTest::mouseMove(target, to);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
}

TEST_F(EventScripts, ControlsDockIntoSitesWhereTheyAreLetGoAndLeaveThemForOthers)
{
    std::string place;
    const std::string out = runWithInput(bridgetest::kPrint
            + "createobj('TPanel', 'S1', 'F1'); setprop('S1', 'Left', 250); setprop('S1', 'Width', 140);"
              " setprop('S1', 'DockSite', true);"
              " createobj('TGroupBox', 'S2', 'F1'); setprop('S2', 'Left', 250); setprop('S2', 'Top', 100);"
              " setprop('S2', 'DockSite', true);"
              " setprop('B1', 'DragKind', 'dkDock'); setprop('B1', 'DragMode', 'dmAutomatic');"
              " setevent('B1', 'onstartdock', 'show'); setevent('B1', 'onenddock', 'show');"
              " foreach (['S1', 'S2'] as $s) foreach (['ongetsiteinfo', 'ondockover', 'ondockdrop', 'onundock'] as $e)"
              "   setevent($s, $e, 'other');",
        [&place] {
            // Into the panel, taken at (5, 5) and let go at (30, 20) of the panel.
            dragOnto(widget("B1"), QPoint(5, 5), widget("S1"), QPoint(30, 20));
            ASSERT_TRUE(hosttest::host().EvalInRun(
                "echo 'in ', callfunc('B1', 'parent', [])[0], ' ', getprop('B1', 'Left'), ',', getprop('B1', 'Top'), ';';"));
            // Over to the group box: the panel hears it go.
            dragOnto(widget("B1"), QPoint(5, 5), widget("S2"), QPoint(40, 40));
            // Let go over the edit, no dock site: it stays in the group box.
            dragOnto(widget("B1"), QPoint(5, 5), widget("E1"), QPoint(5, 5));
            ASSERT_TRUE(hosttest::host().EvalInRun("echo 'in ', callfunc('B1', 'parent', [])[0], ';';"));
        });
    // The site is asked (OnGetSiteInfo) and told (OnDockOver, entering then moving) while the
    // client moves over it; on the drop the site it leaves hears first, then the new one; the
    // client's OnEndDock names the site instead of itself.
    EXPECT_EQ(out,
        "B1|;other:B1|29|19;other:B1|29|19|0;other:B1|30|20;other:B1|30|20|2;other:B1|30|20;S1|30|20;in S1 25,15;"
        "B1|;other:B1|39|39;other:B1|39|39|0;other:B1|40|40;other:B1|40|40|2;other:B1|S2;other:B1|40|40;S2|40|40;"
        "B1|;|0|0;in S2;end");
}

TEST_F(EventScripts, PageControlsTakeDockedControlsOnPagesOfTheirOwn)
{
    const std::string out = runWithInput(bridgetest::kPrint
            + "createobj('TPageControl', 'PC', 'F1'); setprop('PC', 'Left', 150); setprop('PC', 'Top', 100);"
              " setprop('PC', 'DockSite', true); setevent('PC', 'ondockdrop', 'show'); setevent('PC', 'onundock', 'other');"
              " setprop('P1', 'DockSite', true); setprop('E1', 'Text', 'Typed');"
              " setprop('E1', 'DragKind', 'dkDock'); setprop('E1', 'DragMode', 'dmAutomatic');"
              " setevent('E1', 'onenddock', 'show');",
        [] {
            dragOnto(widget("E1"), QPoint(3, 3), widget("PC"), QPoint(60, 60));
            ASSERT_TRUE(hosttest::host().EvalInRun(
                "e(getprop('PC', 'TabIndex'), getordprop('PC', ['pages[0]'], 'Caption'),"
                " getprop('E1', 'Width') == getordprop('PC', ['pages[0]'], 'Width'));"));
            // Out again: the page made for it goes.
            dragOnto(widget("E1"), QPoint(3, 3), widget("P1"), QPoint(5, 5));
            ASSERT_TRUE(hosttest::host().EvalInRun("e(getprop('PC', 'TabIndex'), getordprop('PC', ['pages[0]'], 'Caption'));"));
        });
    // The edit has no alignment of its own: it is given the page's size.
    EXPECT_EQ(out, "E1|60|60;PC|60|60;0;'Typed';true;other:E1|P1;P1|5|5;-1;NULL;end");
}

} // namespace
