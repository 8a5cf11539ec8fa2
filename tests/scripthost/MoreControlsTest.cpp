// The further visual controls through scripts: their published defaults and order, their method
// families, and the events of their main interaction (a track bar's change, an up-down click, a
// splitter's move, a radio group's choice).
#include "BridgeScripts.h"
#include "ButtonControls.h"
#include "CalendarControls.h"
#include "Compile.h"
#include "HostTest.h"
#include "ObjectLookup.h"
#include "RangeControls.h"
#include "ScrollBoxes.h"
#include "Splitters.h"
#include "ToolBars.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using bridgetest::Case;
using hosttest::host;
using hosttest::run;

namespace {

// Prepended to every script of the table below after bridgetest::kPrint. It makes the form F1, 500
// by 400, which parents the controls made here, so a top-aligned tool bar reports Width 500. g
// echoes each named property followed by ';', a string as it is and anything else through
// var_export, so g's texts come out bare; the quoted ones in the expected outputs, such as
// 'Align', come from e.
const std::string kControlsPrelude = bridgetest::kPrint + R"(
createobj('TForm', 'F1', '');
setprop('F1', 'Width', 500); setprop('F1', 'Height', 400);
function g($n, ...$ps) { foreach ($ps as $p) { $v = getprop($n, $p); echo is_string($v) ? $v : var_export($v, true), ';'; } }
)";

// Fixture of the plain tests and base of the parameterised ones. SetUp stops a test at once when
// the script engine is not running and shows its error. TearDown frees the script objects after
// each test, so the next one starts without them, even though many cases reuse names such as 'F1'
// and 'TB'.
class MoreControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
    void TearDown() override { bridgetest::freeScriptObjects(); }
    // Finds a script object by its name and casts its QObject to T with dynamic_cast, so the
    // result is null when the object is not a T; callers assert on it before use.
    template <class T> static T* object(const char* name)
    {
        return dynamic_cast<T*>(ql::FindScriptObject(name, true).qobject());
    }
};

// Parameterised over Case, whose body and expected output the single test below uses.
class ControlScripts : public MoreControlsTest, public ::testing::WithParamInterface<Case> { };

// The body runs after kControlsPrelude, and the whole echoed output must match, separators
// included.
TEST_P(ControlScripts, GiveTheirOutput)
{
    EXPECT_EQ(run(kControlsPrelude + GetParam().body), GetParam().expected);
}

// Each case's name becomes its test name, and outputs follow the script's order. In
// ProgressBarSteps, from 95 a step of 10 gives 0, stepby 30 gives 30, and from 30 stepby -50 gives
// 0. A non-number or missing argument returns the arguments as passed, a written 150 is held at
// Max 100, and from 100 a step of 40 gives 0 again. In RadioGroupItems, with two items an
// ItemIndex of 5 gives 1 and one of -7 gives -1, and deleting every item leaves -1.
INSTANTIATE_TEST_SUITE_P(Controls, ControlScripts,
    ::testing::Values(
        // Published defaults, as the catalogue gives them.
        Case { "TrackBarDefaults",
            "createobj('TTrackBar', 'TB', 'F1'); g('TB', 'Width', 'Height', 'Min', 'Max', 'Position', 'Frequency', "
            "'LineSize', 'PageSize', 'Orientation', 'TickStyle', 'TickMarks', 'SelStart', 'SelEnd', 'SliderVisible', "
            "'ThumbLength', 'TabStop'); e(retprop('TB', 11), isvisual('TB'));",
            "150;45;0;10;0;1;1;2;trHorizontal;tsAuto;tmBottomRight;0;0;True;20;True;'Align';true;" },
        Case { "ProgressBarDefaults",
            "createobj('TProgressBar', 'PB', 'F1'); g('PB', 'Width', 'Height', 'Min', 'Max', 'Position', 'Step', "
            "'Smooth', 'Orientation');",
            "150;16;0;100;0;10;False;pbHorizontal;" },
        Case { "UpDownDefaults",
            "createobj('TUpDown', 'UD', 'F1'); g('UD', 'AlignButton', 'ArrowKeys', 'Associate', 'Increment', 'Min', "
            "'Max', 'Orientation', 'Position', 'Thousands', 'Wrap', 'OnChangingEx');",
            "udRight;True;0;1;0;100;udVertical;0;True;False;;" },
        Case { "SplitterDefaultsAndOrder",
            "createobj('TSplitter', 'SP', 'F1'); g('SP', 'Align', 'AutoSnap', 'Beveled', 'Cursor', 'MinSize', "
            "'ResizeStyle', 'Width'); e(retprop('SP', 6), retprop('SP', 11));"
            " setprop('SP', 'Align', 'alTop'); g('SP', 'Cursor');"
            " setprop('SP', 'Cursor', -21); setprop('SP', 'Align', 'alLeft'); g('SP', 'Cursor');",
            "alLeft;True;False;-14;30;rsPattern;3;'Cursor';'Align';-15;-21;" },
        Case { "ShapeBrushAndPen",
            "createobj('TShape', 'SH', 'F1'); g('SH', 'Shape', 'Width', 'Height');"
            " e(getprop2('SH', ['Brush'], 'Color'), getprop2('SH', ['Brush'], 'Style'), getprop2('SH', ['Pen'], "
            "'Color'), getprop2('SH', ['Pen'], 'Width'), getprop2('SH', ['Pen'], 'Style'), getprop2('SH', ['Pen'], "
            "'Mode'));"
            " setprop('SH', 'Shape', 'stCircle'); setprop2('SH', ['Brush'], 'Color', 255);"
            " e(getprop('SH', 'Shape'), getprop2('SH', ['Brush'], 'Color'), setprop('SH', 'Brush', 1),"
            " setprop('SH', 'Shape', 'stTriangle'));",
            "stRectangle;65;65;16777215;'bsSolid';0;1;'psSolid';'pmCopy';'stCircle';255;NULL;NULL;" },
        Case { "BitBtnKinds",
            "createobj('TBitBtn', 'BB', 'F1'); g('BB', 'Caption', 'Kind', 'Layout', 'Margin', 'NumGlyphs', "
            "'Spacing', 'Style', 'ModalResult', 'Default');"
            " setprop('BB', 'Kind', 'bkOK'); g('BB', 'Caption', 'ModalResult', 'Default', 'Cancel');"
            " setprop('BB', 'Kind', 'bkNo'); g('BB', 'Caption', 'ModalResult', 'Cancel');"
            " setprop('BB', 'Kind', 'bkCustom'); g('BB', 'Caption', 'Kind');",
            "BB;bkCustom;blGlyphLeft;-1;1;4;bsAutoDetect;0;False;OK;1;True;False;&No;7;True;&No;bkCustom;" },
        Case { "SpeedButtonsOfAGroup",
            "createobj('TSpeedButton', 'S1', 'F1'); createobj('TSpeedButton', 'S2', 'F1');"
            " g('S1', 'Caption', 'AllowAllUp', 'Down', 'Flat', 'GroupIndex', 'Transparent', 'Width', 'Height');"
            // Ungrouped buttons never stay down.
            " setprop('S1', 'Down', true); g('S1', 'Down');"
            " setprop('S1', 'GroupIndex', 1); setprop('S2', 'GroupIndex', 1);"
            " setprop('S1', 'Down', true); setprop('S2', 'Down', true); g('S1', 'Down'); g('S2', 'Down');"
            // The last one down stays down unless all may be up.
            " setprop('S2', 'Down', false); g('S2', 'Down');"
            " setprop('S2', 'AllowAllUp', true); setprop('S2', 'Down', false); g('S2', 'Down'); g('S1', 'AllowAllUp');",
            ";False;False;False;0;True;23;22;False;False;True;True;False;True;" },
        Case { "RadioGroupItems",
            "createobj('TRadioGroup', 'RG', 'F1'); g('RG', 'Caption', 'Columns', 'ItemIndex', 'Width', 'Height');"
            " e(callfunc2('RG', ['Items'], 'add', ['one']), callfunc2('RG', ['Items'], 'add', ['two']));"
            " setprop('RG', 'ItemIndex', 5); g('RG', 'ItemIndex'); setprop('RG', 'ItemIndex', -7); g('RG', 'ItemIndex');"
            " setprop('RG', 'ItemIndex', 0); callfunc2('RG', ['Items'], 'delete', [1]); callfunc2('RG', ['Items'], "
            "'delete', [0]); g('RG', 'ItemIndex');",
            "RG;1;-1;185;105;[0,one];[1,two];1;-1;-1;" },
        Case { "ScrollBoxAndPageScrollerDefaults",
            "createobj('TScrollBox', 'SB', 'F1'); createobj('TPageScroller', 'PS', 'F1');"
            " g('SB', 'AutoScroll', 'BorderStyle', 'Width', 'Height'); e(retprop('SB', 11), retprop('SB', 13));"
            " g('PS', 'AutoScroll', 'ButtonSize', 'Control', 'Margin', 'Orientation', 'Position');",
            "True;bsSingle;185;41;'HorzScrollBar';'Align';False;12;0;0;soHorizontal;0;" },
        Case { "HotKeyAndItsModifiers",
            "createobj('THotKey', 'HK', 'F1'); g('HK', 'HotKey', 'Modifiers', 'InvalidKeys', 'Width', 'Height');"
            " setprop('HK', 'HotKey', 16449); g('HK', 'Modifiers');"
            " setprop('HK', 'Modifiers', 'hkShift,hkAlt'); g('HK', 'HotKey', 'Modifiers');",
            "32833;hkAlt;hcNone,hcShift;121;19;hkCtrl;41025;hkShift,hkAlt;" },
        Case { "MonthCalendarDates",
            "createobj('TMonthCalendar', 'MC', 'F1'); g('MC', 'FirstDayOfWeek', 'MaxSelectRange', 'MultiSelect', "
            "'MinDate', 'MaxDate', 'ShowToday', 'WeekNumbers'); e(getprop2('MC', ['CalColors'], 'TitleTextColor'));"
            " setprop('MC', 'Date', 45000); g('MC', 'Date', 'EndDate'); e(setprop('MC', 'Date', 0));"
            " setprop('MC', 'MinDate', 45010); g('MC', 'Date', 'MinDate');",
            "dowLocaleDefault;31;False;0.0;0.0;True;False;16777215;45000.0;45000.0;NULL;45010.0;45010.0;" },
        Case { "ToolBarPlacesItsButtons",
            "createobj('TToolBar', 'TB', 'F1'); g('TB', 'Align', 'ButtonHeight', 'ButtonWidth', 'EdgeBorders', "
            "'EdgeInner', 'EdgeOuter', 'Flat', 'Indent', 'List', 'ShowCaptions', 'Wrapable', 'Images', 'Width');"
            " foreach (['A', 'B', 'C'] as $n) createobj('TToolButton', $n, 'TB');"
            " g('A', 'Caption', 'Style', 'Grouped', 'ImageIndex', 'Down', 'Wrap');"
            " setprop('B', 'Style', 'tbsSeparator'); setprop('A', 'Left', 300);"
            " g('A', 'Left', 'Top'); g('B', 'Left', 'Width'); g('C', 'Left', 'Top');"
            " setprop('B', 'Wrap', true); g('C', 'Left', 'Top'); setprop('TB', 'Indent', 5); g('A', 'Left');",
            "alTop;22;23;ebTop;esRaised;esLowered;False;0;False;False;True;0;500;A;tbsButton;False;-1;False;False;"
            "0;2;23;8;31;2;0;24;5;" },
        // Method families.
        Case { "ProgressBarSteps",
            "createobj('TProgressBar', 'PB', 'F1'); setprop('PB', 'Position', 95);"
            " e(callfunc('PB', 'stepit', []), getprop('PB', 'Position'), callfunc('PB', 'stepby', [30]),"
            " getprop('PB', 'Position'), callfunc('PB', 'stepby', [-50]), getprop('PB', 'Position'),"
            " callfunc('PB', 'StepBy', ['x']), callfunc('PB', 'stepby', []), getprop('PB', 'Position'));"
            " setprop('PB', 'Position', 150); g('PB', 'Position'); setprop('PB', 'Step', 40);"
            " callfunc('PB', 'stepit', []); g('PB', 'Position');",
            "[];0;[,30];30;[,-50];0;[,x];[];0;100;0;" },
        Case { "TrackBarTicksAndRange",
            "createobj('TTrackBar', 'TB', 'F1');"
            " e(callfunc('TB', 'settick', [5]), callfunc('TB', 'settick', ['x']), callfunc('TB', 'stepit', []));"
            " setprop('TB', 'Position', 20); g('TB', 'Position'); setprop('TB', 'Max', 4); g('TB', 'Position');"
            " setprop('TB', 'Orientation', 'trVertical'); g('TB', 'Width', 'Height');",
            "[,5];[,x];[];10;4;45;150;" },
        Case { "ToolBarFlipAndTrackMenu",
            "createobj('TToolBar', 'TB', 'F1'); createobj('TToolButton', 'A', 'TB'); createobj('TToolButton', 'B', "
            "'TB');"
            " e(callfunc('TB', 'flipchildren', [0]), getprop('A', 'Left'), getprop('B', 'Left'),"
            " callfunc('TB', 'trackmenu', ['A']), callfunc('TB', 'trackmenu', ['nosuch']), callfunc('TB', "
            "'flipchildren', []));",
            "[,0];23;0;[False,A];[False,nosuch];[];" },
        Case { "PageScrollerButtons",
            "createobj('TPageScroller', 'PS', 'F1'); createobj('TPanel', 'P', 'PS'); setprop('P', 'Width', 400);"
            " setpropasprop('PS', 'Control', 'P', '');"
            " e(callfunc('PS', 'getbuttonstate', [0]), callfunc('PS', 'getbuttonstate', [1]),"
            " callfunc('PS', 'getbuttonstate', [2]));"
            " setprop('PS', 'Position', 100); e(getprop('P', 'Left'), callfunc('PS', 'getbuttonstate', [0]));"
            " setprop('PS', 'Position', 1000); e(getprop('PS', 'Position'), callfunc('PS', 'getbuttonstate', [1]));",
            "[0,0];[1,1];[,2];-100;[1,0];250;[0,1];" }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Date counts days since 30 December 1899, written as a float, so a calendar made on 2 January
// 1900 would print 3.0; a new calendar must start at the current date.
TEST_F(MoreControlsTest, MonthCalendarStartsAtToday)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(run(kControlsPrelude + "createobj('TMonthCalendar', 'MC', 'F1'); g('MC', 'Date');"),
        std::to_string(QDate(1899, 12, 30).daysTo(today)) + ".0;");
}

// The edit at Left 10, Width 100, gives up 17 pixels to the up-down once associated: it shrinks to
// 83, and the up-down sits at 10 + 83 = 93, 21 high, with the edit reading 0. With Thousands on,
// Position 1500 appears in the locale's grouped form; with it off, the plain digits follow. A
// Position of 9000 is held at Max 5000.
TEST_F(MoreControlsTest, UpDownSitsBesideItsAssociateAndWritesItsText)
{
    // The expected text is built from QLocale when the test runs, so the check holds whatever
    // group separator the machine's locale uses; the script prints only whether the two match.
    const std::string out = run(kControlsPrelude
        + "createobj('TEdit', 'E1', 'F1'); setprop('E1', 'Left', 10); setprop('E1', 'Width', 100);"
          " createobj('TUpDown', 'UD', 'F1'); setpropasprop('UD', 'Associate', 'E1', '');"
          " g('E1', 'Width', 'Text'); g('UD', 'Left', 'Top', 'Height');"
          " setprop('UD', 'Max', 5000); setprop('UD', 'Position', 1500); e(getprop('E1', 'Text') == '"
        + QLocale().toString(1500).toStdString()
        + "'); setprop('UD', 'Thousands', false); g('E1', 'Text'); setprop('UD', 'Position', 9000); g('UD', 'Position');");
    EXPECT_EQ(out, "83;0;93;0;21;true;1500;5000;");
}

// B2 at Top 100 lies below the box's default 41-pixel height, so the vertical bar must show.
// Moving that bar to 30 shifts each child up by 30, so 5 becomes -25 and 100 becomes 70. Deleting
// B2 then hides the bar and puts B1 back at 5.
TEST_F(MoreControlsTest, ScrollBoxShowsBarsAndScrollsItsControls)
{
    run(kControlsPrelude + "createobj('TScrollBox', 'SB', 'F1'); createobj('TButton', 'B1', 'SB');"
                           " setprop('B1', 'Top', 5); createobj('TButton', 'B2', 'SB'); setprop('B2', 'Top', 100);");
    auto* box = object<ql::comp::TScrollBox>("SB");
    ASSERT_TRUE(box);
    // Only direct children of the box count here, so bars nested deeper inside it are not picked
    // up.
    auto* bar = box->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
    QScrollBar* vertical = nullptr;
    // The last direct child bar with vertical orientation is kept; it stays null when there is
    // none, which the assertion below catches.
    for (QScrollBar* b : box->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->orientation() == Qt::Vertical)
            vertical = b;
    ASSERT_TRUE(bar && vertical);
    EXPECT_FALSE(vertical->isHidden()) << "a control below the client area needs the bar";
    // The bar is moved from C++, not from the script, so this checks that the box follows its own
    // bar.
    vertical->setValue(30);
    EXPECT_EQ(run(bridgetest::kPrint + "e(getprop('B1', 'Top'), getprop('B2', 'Top'));"), "-25;70;");
    // Without the far control the bar goes and what was scrolled comes back.
    run("delobj('B2');");
    EXPECT_TRUE(vertical->isHidden());
    EXPECT_EQ(run(bridgetest::kPrint + "e(getprop('B1', 'Top'));"), "5;");
}

// A 32 by 16 strip loaded with NumGlyphs 2 must show only its left 16 by 16 frame, with the white
// corner turned transparent and the rest red. The tool button shows nothing until its bar has an
// image list, and nothing again for an index the list lacks.
TEST_F(MoreControlsTest, GlyphsAndToolBarImagesShowOnTheButtons)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two frames side by side, white in the bottom-left corner (the transparent colour).
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    strip.setPixel(0, 15, qRgb(255, 255, 255));
    const QString file = dir.filePath(QStringLiteral("glyph.bmp"));
    // The format follows the .bmp suffix; without the file the scripts below would have nothing to
    // load.
    ASSERT_TRUE(strip.save(file));
    const std::string path = file.toStdString();
    run(kControlsPrelude + "createobj('TBitBtn', 'BB', 'F1'); setprop('BB', 'Kind', 'bkOK');"
                           " createobj('TToolBar', 'TB', 'F1'); createobj('TToolButton', 'A', 'TB');");
    auto* bit = object<ql::comp::TBitBtn>("BB");
    auto* tool = object<ql::comp::TToolButton>("A");
    ASSERT_TRUE(bit && tool);
    // Kept so the check after loading can tell that the bkOK glyph was replaced rather than left
    // in place.
    const qint64 kindIcon = bit->icon().cacheKey();
    EXPECT_FALSE(bit->icon().isNull()) << "a kind brings its glyph";
    // setprop reports true, and loadfromfile returns its arguments after an empty first element,
    // which is why the path appears in the expected text.
    EXPECT_EQ(run(bridgetest::kPrint + "e(setprop('BB', 'NumGlyphs', 2), callfunc2('BB', ['Glyph'], 'loadfromfile', ['"
                  + path + "']));"),
        "true;[," + path + "];");
    EXPECT_NE(bit->icon().cacheKey(), kindIcon);
    const QImage shown = bit->icon().pixmap(bit->iconSize()).toImage();
    EXPECT_EQ(shown.size(), QSize(16, 16)) << "the first of two frames";
    EXPECT_EQ(qAlpha(shown.pixel(0, 15)), 0);
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));

    EXPECT_TRUE(tool->icon().isNull());
    // The same strip goes through a TBitmap into a TImageList with one add, and ImageIndex 1 is
    // then expected to show, so that add must give the list at least two images.
    run("createobj('TBitmap', 'BM', 'F1'); callfunc('BM', 'loadfromfile', ['" + path
        + "']); createobj('TImageList', 'IL', 'F1'); callfunc('IL', 'add', ['BM', '']);"
          " setpropasprop('TB', 'Images', 'IL', ''); setprop('A', 'ImageIndex', 1);");
    EXPECT_FALSE(tool->icon().isNull()) << "the second image of the bar's list";
    run("setprop('A', 'ImageIndex', 5);");
    EXPECT_TRUE(tool->icon().isNull()) << "an index the list does not have shows nothing";
}

// ---- events while the script waits ----

// The script builds its controls and bindings, then waits in processmessages until its stop
// timer ticks; the input comes from a zero timer in the first wait.
const std::string kEventPrelude = R"(
function show(...$a) { echo implode('|', $a), ';'; }
createobj('TForm', 'F1', '');
setprop('F1', 'Width', 400); setprop('F1', 'Height', 300);
)";

// Appended after each event test's own script. Handlers run only while processmessages runs, so
// every event the input causes, and each echo it asks for, lands before 'end'. Each test therefore
// waits at least the 150 ms of StopTimer.
const std::string kEventWait = R"(
setprop('F1', 'Visible', true);
$GLOBALS['stopped'] = false;
function stopwaiting() { $GLOBALS['stopped'] = true; }
createobj('TTimer', 'StopTimer', 'F1'); setprop('StopTimer', 'Interval', 150);
setevent('StopTimer', 'ontimer', 'stopwaiting');
while (!$GLOBALS['stopped']) processmessages();
echo 'end';
)";

// Queues the input on a zero timer, then runs the script, so the input runs inside the script's
// wait. The 10-second guard ends that wait through stopwaiting() if the stop timer never does.
// Because the guard is local, it is stopped and destroyed once run returns and cannot fire into a
// later test.
std::string runControlsWithInput(const std::string& script, std::function<void()> input)
{
    QTimer::singleShot(0, [input] { input(); });
    QTimer guard;
    guard.setSingleShot(true);
    // EvalInRun feeds code to the script being run; here it sets the flag that the wait loop
    // checks.
    QObject::connect(&guard, &QTimer::timeout, [] { host().EvalInRun("stopwaiting();"); });
    guard.start(10000);
    return run(kEventPrelude + script + kEventWait);
}

// Like object<T>, but cast with qobject_cast to QWidget; null for an object that is not a widget.
QWidget* scriptWidget(const char* name)
{
    return qobject_cast<QWidget*>(ql::FindScriptObject(name, true).qobject());
}

using ControlEvents = MoreControlsTest;

// The script's own write of Position 3 already reports a change. Right then moves to 4 and End to
// Max 10, each reporting once, and a second End at 10 reports nothing. That gives three 'TB;'
// before Position 10.
TEST_F(ControlEvents, TrackBarChangesOnKeysAndOnScriptWrites)
{
    const std::string out = runControlsWithInput(
        "createobj('TTrackBar', 'TB', 'F1'); setevent('TB', 'onchange', 'show'); setprop('TB', 'Position', 3);",
        [] {
            QWidget* track = scriptWidget("TB");
            track->setFocus();
            QTest::keyClick(track, Qt::Key_Right);
            QTest::keyClick(track, Qt::Key_End);
            QTest::keyClick(track, Qt::Key_End); // already at the end: no change
            host().EvalInRun("echo getprop('TB', 'Position'), ';';");
        });
    EXPECT_EQ(out, "TB;TB;TB;10;end");
}

// Each step prints three lines: two handlers echo the sender alone and one also echoes the
// position the click leads to. Up from 0 gives 1. The typed 3 then becomes the start, so up wraps
// past Max 3 to 0. Down from 0 wraps to 3, which both Position and the edit show.
TEST_F(ControlEvents, UpDownClicksStepWrapAndStartFromTheAssociatesText)
{
    const std::string out = runControlsWithInput(
        "createobj('TEdit', 'E1', 'F1'); createobj('TUpDown', 'UD', 'F1'); setpropasprop('UD', 'Associate', 'E1', "
        "'');"
        " setprop('UD', 'Max', 3); setprop('UD', 'Wrap', true);"
        " setevent('UD', 'onchanging', 'show'); setevent('UD', 'onchangingex', 'show'); setevent('UD', 'onclick', "
        "'show');",
        [] {
            QWidget* ud = scriptWidget("UD");
            // Centred points near the top and bottom edges land on the upper and lower halves of
            // the vertical up-down.
            const QPoint up(ud->width() / 2, 2), down(ud->width() / 2, ud->height() - 3);
            QTest::mouseClick(ud, Qt::LeftButton, {}, up);
            // The user's text is where the next step starts.
            qobject_cast<QLineEdit*>(scriptWidget("E1"))->setText(QStringLiteral("3"));
            QTest::mouseClick(ud, Qt::LeftButton, {}, up);
            QTest::mouseClick(ud, Qt::LeftButton, {}, down);
            host().EvalInRun("echo getprop('UD', 'Position'), getprop('E1', 'Text'), ';';");
        });
    EXPECT_EQ(out, "UD;UD|1;UD;UD;UD|0;UD;UD;UD|3;UD;33;end");
}

// P1, aligned left and 100 wide, places the splitter at 100 whatever Left it was given. Dragging
// 20 and then 40 pixels reports new sizes 120 and 140, then one move on release, leaving P1 140
// wide and the splitter at 140. With rsUpdate, a drag of 51 to the left reports 89 and a move at
// once. Dragging 131 would leave 9, below MinSize 30, so 30 is reported and P1 ends at 0.
TEST_F(ControlEvents, SplitterSizesItsNeighbourAndReportsTheMove)
{
    const std::string out = runControlsWithInput(
        "createobj('TPanel', 'P1', 'F1'); setprop('P1', 'Align', 'alLeft'); setprop('P1', 'Width', 100);"
        " createobj('TSplitter', 'SP', 'F1'); setprop('SP', 'Left', 150);"
        " createobj('TPanel', 'P2', 'F1'); setprop('P2', 'Align', 'alClient');"
        " setevent('SP', 'oncanresize', 'show'); setevent('SP', 'onmoved', 'show');",
        [] {
            QWidget* sp = scriptWidget("SP");
            host().EvalInRun("echo getprop('SP', 'Left'), ';';");
            // Moves are measured from this press at x = 1, so x = 21 is a drag of 20 pixels.
            QTest::mousePress(sp, Qt::LeftButton, {}, QPoint(1, 10));
            QTest::mouseMove(sp, QPoint(21, 10));
            QTest::mouseMove(sp, QPoint(41, 10));
            QTest::mouseRelease(sp, Qt::LeftButton, {}, QPoint(41, 10));
            host().EvalInRun("echo getprop('P1', 'Width'), ',', getprop('SP', 'Left'), ';';");
            // Below the minimum the neighbour snaps shut; live sizing reports each step.
            host().EvalInRun("setprop('SP', 'ResizeStyle', 'rsUpdate');");
            QTest::mousePress(sp, Qt::LeftButton, {}, QPoint(1, 10));
            QTest::mouseMove(sp, QPoint(-50, 10));
            QTest::mouseMove(sp, QPoint(-130, 10));
            QTest::mouseRelease(sp, Qt::LeftButton, {}, QPoint(-130, 10));
            host().EvalInRun("echo getprop('P1', 'Width'), ';';");
        });
    EXPECT_EQ(out, "100;SP|120;SP|140;SP;140,140;SP|89;SP;SP|30;SP;0;end");
}

// Two 'RG;' reports are expected from the script's write of item 0 and the two clicks together.
// The second click, near the group's bottom-right corner and away from its buttons, leaves the
// choice at item 1.
TEST_F(ControlEvents, RadioGroupChoicesAreClicks)
{
    const std::string out = runControlsWithInput(
        "createobj('TRadioGroup', 'RG', 'F1'); callfunc2('RG', ['Items'], 'add', ['a']);"
        " callfunc2('RG', ['Items'], 'add', ['b']); setevent('RG', 'onclick', 'show'); setprop('RG', 'ItemIndex', 0);",
        [] {
            auto* group = dynamic_cast<ql::comp::TRadioGroup*>(scriptWidget("RG"));
            QRadioButton* second = group->button(1);
            QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, second->height() / 2));
            QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(group->width() - 3, group->height() - 3));
            host().EvalInRun("echo getprop('RG', 'ItemIndex'), ';';");
        });
    EXPECT_EQ(out, "RG;RG;1;end");
}

// Three check buttons share one group. Clicking A puts it down, then C takes over, and a second
// click on C reports again but leaves it down. The Down values are echoed without separators, as
// 'FalseFalseTrue'.
TEST_F(ControlEvents, ToolButtonsClickAndCheckButtonsOfAGroupExcludeEachOther)
{
    const std::string out = runControlsWithInput(
        "createobj('TToolBar', 'TB', 'F1'); foreach (['A', 'B', 'C'] as $n) { createobj('TToolButton', $n, 'TB');"
        " setprop($n, 'Style', 'tbsCheck'); setprop($n, 'Grouped', true); setevent($n, 'onclick', 'show'); }",
        [] {
            QTest::mouseClick(scriptWidget("A"), Qt::LeftButton);
            QTest::mouseClick(scriptWidget("C"), Qt::LeftButton);
            QTest::mouseClick(scriptWidget("C"), Qt::LeftButton); // the last one down stays down
            host().EvalInRun("echo getprop('A', 'Down'), getprop('B', 'Down'), getprop('C', 'Down'), ';';");
        });
    EXPECT_EQ(out, "A;C;C;FalseFalseTrue;end");
}

// Each kind of use reports once, in order. Moving the calendar on a month passes 4 to
// ongetmonthinfo, and Ctrl+B on the focused hot key reports a change and sets HotKey 16450. The
// scroller's right arrow scrolls it to Position 10, and the speed button reports its click.
TEST_F(ControlEvents, CalendarHotKeyPageScrollerAndSpeedButtonReportTheirUse)
{
    const std::string out = runControlsWithInput(
        "createobj('TMonthCalendar', 'MC', 'F1'); setprop('MC', 'Date', 45000); setevent('MC', 'ongetmonthinfo', "
        "'show');"
        " createobj('THotKey', 'HK', 'F1'); setprop('HK', 'Top', 200); setevent('HK', 'onchange', 'show');"
        " createobj('TPageScroller', 'PS', 'F1'); setprop('PS', 'Top', 240); createobj('TPanel', 'P', 'PS');"
        " setprop('P', 'Width', 400); setpropasprop('PS', 'Control', 'P', ''); setevent('PS', 'onscroll', 'show');"
        " createobj('TSpeedButton', 'SB', 'F1'); setprop('SB', 'Left', 300); setevent('SB', 'onclick', 'show');",
        [] {
            auto* calendar = dynamic_cast<ql::comp::TMonthCalendar*>(scriptWidget("MC"));
            calendar->showNextMonth();
            QWidget* key = scriptWidget("HK");
            key->setFocus();
            QTest::keyClick(key, Qt::Key_B, Qt::ControlModifier);
            host().EvalInRun("echo getprop('HK', 'HotKey'), ';';");
            QWidget* scroller = scriptWidget("PS");
            // The scroller's arrow buttons are its direct children; the last one pointing right is
            // kept for the click below.
            QToolButton* right = nullptr;
            for (QToolButton* b : scroller->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
                if (b->arrowType() == Qt::RightArrow)
                    right = b;
            QTest::mouseClick(right, Qt::LeftButton);
            host().EvalInRun("echo getprop('PS', 'Position'), ';';");
            QTest::mouseClick(scriptWidget("SB"), Qt::LeftButton);
        });
    // The month after that of day 45000 (3 March 2023).
    EXPECT_EQ(out, "MC|4;HK;16450;PS;10;SB;end");
}

} // namespace
