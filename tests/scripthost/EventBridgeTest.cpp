// Events of script objects and of the program's exposed components reaching functions of the
// running script: the handler tables, the argument texts, and scripts that wait in a loop of
// processmessages while synthetic input arrives.
#include "BridgeScripts.h"
#include "EventScriptFixture.h"
#include "Compile.h"
#include "EventBridge.h"
#include "Component.h"
#include "HostTest.h"
#include "ObjectLookup.h"
#include "Menus.h"
#include "PageControls.h"
#include "VirtualKeys.h"
#include "XLGrids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using hosttest::host;
using hosttest::run;

namespace {

// ---- the tables ----

struct HandlerCase {
    const char* cls;
    const char* event;
    const char* handler; // nullptr: none
};

// Each case looks up the handler by class and event name. The lower-case "oncanresize" still
// matches, so the event name's case does not matter. An event that several families share, such as
// OnChange, resolves to a different handler for each listed class.
TEST(EventHandlerTable, FollowsTheEventNameAndForSharedNamesTheExactClass)
{
    // The last three cases cover these fallbacks: a class that only descends from TListView gets
    // the plain OnChange handler, a grid event has no generic handler, and a name without the On
    // prefix has none either.
    const HandlerCase cases[] = {
        { "TButton", "OnClick", "FormClick" },
        { "TSplitter", "OnCanResize", "Splitter1CanResize" },
        { "TPanel", "oncanresize", "FormCanResize" },
        { "TMainMenu", "OnChange", "FormChange" },
        { "TPopupMenu", "OnChange", "FormChange" },
        { "TListView", "OnChange", "ListView1Change" },
        { "TEdit", "OnChange", "FormChange2" },
        { "TListView", "OnChanging", "ListView1Changing" },
        { "TPageControl", "OnChanging", "FormChanging" },
        { "TMenuItem", "OnMeasureItem", "FormMeasureItem" },
        { "TListBox", "OnMeasureItem", "ComboBoxMeasureItem" },
        { "TListView", "OnDrawItem", "ListView1DrawItem" },
        { "TMenuItem", "OnDrawItem", "FormDrawItem" },
        { "TComboBox", "OnDrawItem", "ComboBoxDrawItem" },
        { "TListView", "OnGetImageIndex", "ListView1GetImageIndex" },
        { "TPageControl", "OnGetImageIndex", "FormGetImageIndex" },
        { "TListView", "OnCustomDraw", "ListView1CustomDraw" },
        { "TTreeView", "OnCustomDraw", "FormCustomDraw" },
        { "TListView", "OnEditing", "ListView1Editing" },
        { "TTreeView", "OnEdited", "FormEdited" },
        { "TListView", "OnDeletion", "ListView1Deletion" },
        { "TTreeView", "OnAdvancedCustomDrawItem", "FormAdvancedCustomDrawItem" },
        // A descendant is not the class itself.
        { "TMyListView", "OnChange", "FormChange2" },
        { "TForm", "OnMouseWheelUp", "FormMouseWheelUp" },
        { "TForm", "OnShortCut", "FormShortCut" },
        { "TXLGrid", "OnCellClick", nullptr },
        { "TForm", "Click", nullptr },
    };
    // A case without a handler must give nullptr. Any other case must give a handler whose name is
    // the expected one.
    for (const HandlerCase& c : cases) {
        const ql::GenericHandler* h = ql::GenericHandlerFor(c.cls, c.event);
        if (!c.handler) {
            EXPECT_EQ(h, nullptr) << c.cls << "." << c.event;
            continue;
        }
        // ASSERT rather than EXPECT, so a missing handler ends the test before its name is read
        // through a null pointer.
        ASSERT_NE(h, nullptr) << c.cls << "." << c.event;
        EXPECT_STREQ(h->name, c.handler) << c.cls << "." << c.event;
    }
}

// No two handlers may share a name, and at most one handler without a class list may exist for
// each event.
TEST(EventHandlerTable, HasOneHandlerPerNameAndOneDefaultPerEvent)
{
    // names collects every handler's name. defaults collects the events of the handlers whose
    // class list is empty.
    std::set<std::string> names, defaults;
    for (const ql::GenericHandler& h : ql::GenericHandlers()) {
        // set::insert returns false in .second for a name already present, so a duplicate fails
        // and is printed.
        EXPECT_TRUE(names.insert(h.name).second) << h.name;
        // A class list that starts with the terminating zero is empty; such a handler is the
        // default for its event.
        if (*h.classes == '\0') {
            EXPECT_TRUE(defaults.insert(h.event).second) << h.event;
        }
    }
    // The families' 126, and 17 for events of classes they leave out.
    EXPECT_EQ(names.size(), 126u + 17u);
}

// The texts a script handler receives: the sender's object name first, then each argument as text,
// in the order the handler's family defines.
TEST(EventHandlerTable, WritesTheSenderThenTheArgumentsAsTexts)
{
    // A bare QObject is enough as the sender, because only its object name is written.
    QObject sender;
    sender.setObjectName(QStringLiteral("Panel7"));
    // OnMouseDown takes four arguments after the sender, so all four integers appear, the negative
    // one included.
    const auto* down = ql::GenericHandlerFor("TPanel", "OnMouseDown");
    ASSERT_NE(down, nullptr);
    using V = ql::Variant;
    EXPECT_EQ(ql::EventArgumentTexts(*down, &sender, { V::fromInt(1), V::fromInt(9), V::fromInt(-3), V::fromInt(40) }),
        (std::vector<std::string> { "Panel7", "1", "9", "-3", "40" }));
    // Extra arguments beyond the family's are left out; missing ones are empty.
    const auto* click = ql::GenericHandlerFor("TPanel", "OnClick");
    // OnClick takes only the sender, so the extra 5 is dropped and the list has one entry.
    EXPECT_EQ(ql::EventArgumentTexts(*click, &sender, { V::fromInt(5) }), (std::vector<std::string> { "Panel7" }));
    const auto* size = ql::GenericHandlerFor("TPanel", "OnCanResize");
    // OnCanResize takes two arguments and only one is given, so the second becomes an empty text.
    EXPECT_EQ(ql::EventArgumentTexts(*size, &sender, { V::fromInt(5) }), (std::vector<std::string> { "Panel7", "5", "" }));
    // Another object's name instead of the sender's; a text in the host's 8-bit code.
    const auto* drop = ql::GenericHandlerFor("TPanel", "OnDragDrop");
    // For OnDragDrop the first argument, the source's name "Src", stands where the sender's name
    // would be, and "Panel7" does not appear.
    EXPECT_EQ(ql::EventArgumentTexts(*drop, &sender, { V::fromString(QStringLiteral("Src")), V::fromInt(1), V::fromInt(2) }),
        (std::vector<std::string> { "Src", "1", "2" }));
    const auto* press = ql::GenericHandlerFor("TEdit", "OnKeyPress");
    // The one Cyrillic character comes out as a single byte, not as several UTF-8 bytes.
    EXPECT_EQ(ql::EventArgumentTexts(*press, &sender, { V::fromString(QStringLiteral("ж")) }),
        (std::vector<std::string> { "Panel7", "\xE6" }));
    const auto* help = ql::GenericHandlerFor("TForm", "OnHelp");
    // OnHelp writes no sender at all: only the two integers, 3 and 77.
    EXPECT_EQ(ql::EventArgumentTexts(*help, &sender, { V::fromInt(3), V::fromInt(77) }),
        (std::vector<std::string> { "3", "77" }));
    // No drag object exists when a drag starts: its place stays empty.
    EXPECT_EQ(ql::EventArgumentTexts(*ql::GenericHandlerFor("TPanel", "OnStartDrag"), &sender, {}),
        (std::vector<std::string> { "Panel7", "" }));
}

// key is a Qt key code, modifiers the keyboard state, and code the number VirtualKeyOf must
// return.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
};

// The keypad modifier changes the result: digit 5 gives 53 alone and 101 on the keypad, and plus
// gives 187 alone and 107 on the keypad. Return and keypad Enter both give 13. A shifted character
// gives the code of the key it is typed on, not its own character code: ')' gives 48. Cyrillic
// letters give the codes of the keys they share, and Key_unknown gives 0.
TEST(VirtualKeys, AreThePlatformsNumbers)
{
    const KeyCase cases[] = {
        { Qt::Key_A, Qt::ControlModifier, 65 },
        { Qt::Key_Z, {}, 90 },
        { Qt::Key_5, {}, 53 },
        { Qt::Key_5, Qt::KeypadModifier, 101 },
        { Qt::Key_Plus, Qt::KeypadModifier, 107 },
        { Qt::Key_Plus, {}, 187 },
        { Qt::Key_Return, {}, 13 },
        { Qt::Key_Enter, Qt::KeypadModifier, 13 },
        { Qt::Key_Escape, {}, 27 },
        { Qt::Key_Left, {}, 37 },
        { Qt::Key_Down, {}, 40 },
        { Qt::Key_Delete, {}, 46 },
        { Qt::Key_F1, {}, 112 },
        { Qt::Key_F12, {}, 123 },
        { Qt::Key_QuoteDbl, Qt::ShiftModifier, 222 },
        { Qt::Key_Apostrophe, {}, 222 },
        { Qt::Key_Exclam, Qt::ShiftModifier, 49 },
        { Qt::Key_ParenRight, Qt::ShiftModifier, 48 },
        { Qt::Key_Shift, Qt::ShiftModifier, 16 },
        { 0x0419, {}, 'Q' }, // Й
        { 0x042F, {}, 'Z' }, // Я
        { 0x0416, {}, 186 }, // Ж
        { 0x042E, {}, 190 }, // Ю
        { Qt::Key_unknown, {}, 0 },
    };
    // std::hex prints a failing key code in hexadecimal, the form the Qt key constants are written
    // in.
    for (const KeyCase& c : cases)
        EXPECT_EQ(ql::VirtualKeyOf(c.key, c.modifiers), c.code) << std::hex << c.key;
}

// ---- scripts that wait for their events ----

using bridgetest::EventScripts;
using bridgetest::kFormPrelude;
using bridgetest::kWaitLoop;

// The expected text holds only the sender's name, so a click passes no further arguments, and
// "end" follows once the run finishes.
TEST_F(EventScripts, AClickGivesExactlyTheSendersName)
{
    const std::string out = runWithInput("setevent('B1', 'OnClick', 'show');",
        [] { QTest::mouseClick(widget("B1"), Qt::LeftButton); });
    EXPECT_EQ(out, "B1;end");
}

// Each mouse event must report its button, its shift-state number and its position in the order
// the script receives them.
TEST_F(EventScripts, MouseEventsGiveButtonShiftStateAndClientPosition)
{
    // memoOffset is captured by reference and filled by the input lambda, so the expectation built
    // after the run can add the viewport's offset.
    QPoint memoOffset;
    const std::string out = runWithInput(
        "setevent('P1', 'onmousedown', 'show'); setevent('P1', 'onmouseup', 'show'); setevent('P1', 'onclick', 'show');"
        " setevent('P1', 'onmousemove', 'show'); setevent('M1', 'onmousedown', 'show');",
        [&memoOffset] {
            // The left press at (10, 20) yields "P1|0|8|10|20". The release yields 0 in the shift
            // field, because the button is no longer held.
            QTest::mousePress(widget("P1"), Qt::LeftButton, {}, QPoint(10, 20));
            QTest::mouseRelease(widget("P1"), Qt::LeftButton, {}, QPoint(10, 20));
            // The right press with Shift and Ctrl gives 21 in the shift field. Its release is not
            // followed by an OnClick line.
            QTest::mousePress(widget("P1"), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(3, 4));
            QTest::mouseRelease(widget("P1"), Qt::RightButton, {}, QPoint(3, 4));
            // A move with no button held reports only the shift state and the position:
            // "P1|0|7|8".
            QTest::mouseMove(widget("P1"), QPoint(7, 8));
            // A memo's mouse arrives at its viewport; the position is the memo's own.
            auto* memo = qobject_cast<QAbstractScrollArea*>(widget("M1"));
            // The viewport's top-left corner in the memo's own coordinates. The expected position
            // is (5, 6) plus this offset.
            memoOffset = memo->viewport()->mapTo(memo, QPoint(0, 0));
            // The middle button appears as 2 in the button field and 32 in the shift field.
            QTest::mousePress(memo->viewport(), Qt::MiddleButton, {}, QPoint(5, 6));
            QTest::mouseRelease(memo->viewport(), Qt::MiddleButton, {}, QPoint(5, 6));
        });
    // Down with the left button's bit, up without it, then the click; a right press is no click.
    EXPECT_EQ(out,
        "P1|0|8|10|20;P1|0|0|10|20;P1;P1|1|21|3|4;P1|1|0|3|4;P1|0|7|8;M1|2|32|" + std::to_string(5 + memoOffset.x())
            + "|" + std::to_string(6 + memoOffset.y()) + ";end");
}

// A double click, wheel turns on the form that fire either the wheel-down or the wheel-up event,
// and a wheel turn over a panel that reports nothing.
TEST_F(EventScripts, DoubleClickAndWheel)
{
    const std::string out = runWithInput(
        "setevent('P1', 'ondblclick', 'show'); setevent('P1', 'onmousedown', 'other'); setevent('F1', 'onmousewheel', 'show');"
        " setevent('F1', 'onmousewheeldown', 'other'); setevent('F1', 'onmousewheelup', 'other');"
        " setevent('P1', 'onmousewheel', 'other');",
        [] {
            // The press that comes with the double click shows 72: the left button's 8 plus 64 for
            // the double click. OnDblClick itself is reported first.
            QTest::mouseDClick(widget("P1"), Qt::LeftButton, {}, QPoint(4, 5));
            // Over no control of the form; a panel publishes no wheel events.
            QWheelEvent down(QPointF(350, 20), widget("F1")->mapToGlobal(QPointF(350, 20)), {}, QPoint(0, -120), {},
                Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget("F1"), &down);
            // A delta of 240 is passed as it is, not divided into steps, and fires onmousewheelup.
            QWheelEvent up(QPointF(351, 22), widget("F1")->mapToGlobal(QPointF(351, 22)), {}, QPoint(0, 240), {}, {},
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget("F1"), &up);
            // P1 has an onmousewheel binding, yet nothing from it reaches the output.
            QWheelEvent panel(QPointF(1, 2), widget("P1")->mapToGlobal(QPointF(1, 2)), {}, QPoint(0, 120), {}, {},
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget("P1"), &panel);
        });
    // The double click, then its press with the double-click bit.
    EXPECT_EQ(out,
        "P1;other:P1|0|72|4|5;"
        "F1|4|-120|350|20;other:F1|4|350|20;F1|0|240|351|22;other:F1|0|351|22;end");
}

TEST_F(EventScripts, KeysGiveVirtualKeyCodesAndShiftStates)
{
    const std::string out = runWithInput(
        "setevent('E1', 'onkeydown', 'show'); setevent('E1', 'onkeypress', 'other'); setevent('E1', 'onkeyup', 'show');"
        " setevent('F1', 'onkeydown', 'other');",
        [] {
            QWidget* edit = widget("E1");
            // The edit takes focus first, so that QTest's key events reach the edit's own
            // handlers.
            edit->setFocus();
            // Ctrl+A gives the Ctrl stroke (17) and the A stroke (65), both with shift 4. The key
            // press gives character 1, and the releases come in reverse order, the last with 0.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            // Shift+Alt+Left gives 16 with 1, 18 with 3, Left (37) down and up with 3, then 18
            // with 1 and 16 with 0.
            QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier);
        });
    // The modifier keys have their own strokes; Ctrl+A types the character 1, Alt types nothing;
    // the form does not see its control's keys.
    EXPECT_EQ(out,
        "E1|17|4;E1|65|4;other:E1|\x01;E1|65|4;E1|17|0;"
        "E1|16|1;E1|18|3;E1|37|3;E1|37|3;E1|18|1;E1|16|0;end");
}

// Quote, backslash, dollar, apostrophe and brace each reach the handler as the same single
// character.
TEST_F(EventScripts, TypedCharactersArriveUnchanged)
{
    const std::string out = runWithInput("setevent('E1', 'onkeypress', 'show');",
        [] {
            QWidget* edit = widget("E1");
            edit->setFocus();
            // QTest::keyClick with a char types that character into the edit.
            for (char c : std::string("\"\\$'{"))
                QTest::keyClick(edit, c);
        });
    EXPECT_EQ(out, "E1|\";E1|\\;E1|$;E1|';E1|{;end");
}

// The second binding names the object and the event in other letter cases, so it refers to the
// same pair. Only the first binding, to show, fires.
TEST_F(EventScripts, TheFirstOfTwoBindingsDecides)
{
    const std::string out = runWithInput("setevent('B1', 'onclick', 'show'); setevent('b1', 'ONCLICK', 'other');",
        [] { QTest::mouseClick(widget("B1"), Qt::LeftButton); });
    EXPECT_EQ(out, "B1;end");
}

// setevent gives false for an object that does not exist, and true for unknown event names on an
// existing object. The hostbind call prints 4.
TEST_F(EventScripts, UnknownObjectsAndEventsBindNothing)
{
    const std::string out = runWithInput(
        "var_export(setevent('Nobody', 'onclick', 'show')); var_export(setevent('B1', 'onnosuch', 'other'));"
        " var_export(setevent('B1', 'Click', 'other')); var_export(setevent('B1', 'onmousedown', 'show'));"
        " echo ';', hostbind('x:y::z'), ';';",
        [] { QTest::mouseClick(widget("B1"), Qt::LeftButton, {}, QPoint(3, 4)); });
    // The unknown object records nothing; the names that are no events of a button are recorded
    // and never fire.
    EXPECT_EQ(out, "falsetruetruetrue;4;B1|0|8|3|4;end");
}

// The binding stays with the object across the rename. getprop of OnClick returns the bound
// function's name, "show".
TEST_F(EventScripts, ARenamedObjectKeepsItsBindings)
{
    const std::string out = runWithInput(
        "setevent('B1', 'onclick', 'show'); setprop('B1', 'Name', 'Renamed'); echo getprop('Renamed', 'OnClick'), ';';",
        [] { QTest::mouseClick(widget("Renamed"), Qt::LeftButton); });
    EXPECT_EQ(out, "show;Renamed;end");
}

// The line of a text, counted from 1, at which `what` first stands.
int lineOf(const std::string& text, const std::string& what)
{
    return int(std::count(text.begin(), text.begin() + ptrdiff_t(text.find(what)), '\n')) + 1;
}

// Each case binds a text that is no function name and expects the fatal error to name that text
// followed by "()". An empty binding gives "Call to undefined function ()".
TEST_F(EventScripts, AnUndefinedFunctionEndsTheRunWithItsText)
{
    // A bound text that is no function name is never read as code. The error names the script
    // and the line of the setevent that bound it, where the user can mend the name.
    const struct {
        const char* bound;
        const char* text;
    } cases[] = {
        { "nosuch", "nosuch" },
        { "show(1);echo 2", "show(1);echo 2" },
        { "", "" },
    };
    // B1 is clicked before P1, so the error ends the run before P1's show can echo anything, and
    // the output is only the error text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        const std::string bindings
            = std::string("setevent('P1', 'onclick', 'show');\nsetevent('B1', 'onclick', '") + c.bound + "');";
        const std::string out = runWithInput(bindings, [] {
            QTest::mouseClick(widget("B1"), Qt::LeftButton);
            QTest::mouseClick(widget("P1"), Qt::LeftButton);
        });
        // The line is counted in the prelude and the bindings together, because the error reports
        // its line within the whole script that ran.
        const int line = lineOf(bridgetest::kFormPrelude + bindings, "setevent('B1'");
        EXPECT_EQ(out,
            std::string("Fatal error:  Call to undefined function ") + c.text + "() in - on line "
                + std::to_string(line));
        // The script objects are freed between cases, so each case starts without the objects the
        // previous case created.
        bridgetest::freeScriptObjects();
    }
}

// The undefined variable's warning ends the run. The test requires the output to begin with the
// warning text.
TEST_F(EventScripts, AnErrorInsideAHandlerEndsTheRun)
{
    const std::string out = runWithInput("function bad($s) { echo 'before;'; echo $undefinedVariable; echo 'after;'; }"
                                         " setevent('B1', 'onclick', 'bad');",
        [] { QTest::mouseClick(widget("B1"), Qt::LeftButton); });
    EXPECT_EQ(out.rfind("Warning:  Undefined variable $undefinedVariable in - on line", 0), 0u) << out;
}

// The exception is thrown inside the handler, after the main script's try block has already
// finished, so nothing catches it. The message carries the sender's name, B1.
TEST_F(EventScripts, AnExceptionLeavingAHandlerEndsTheRun)
{
    const std::string out = runWithInput("function bad($s) { throw new Exception('from ' . $s); }"
                                         " setevent('B1', 'onclick', 'bad');"
                                         " try { $x = 1; } catch (Exception $e) { echo 'caught'; }",
        [] { QTest::mouseClick(widget("B1"), Qt::LeftButton); });
    EXPECT_EQ(out.rfind("Fatal error:  Uncaught Exception: from B1 in - on line", 0), 0u) << out;
}

TEST_F(EventScripts, EventsAfterTheRunAndBindingsOfAnEarlierRunDoNothing)
{
    const std::string first = runWithInput("setevent('B1', 'onclick', 'show');",
        [] { QTest::mouseClick(widget("B1"), Qt::LeftButton); });
    ASSERT_EQ(first, "B1;end");
    // QPointer turns null if the button is destroyed, so the checks below do not touch a deleted
    // widget.
    QPointer<QWidget> button = widget("B1");
    ASSERT_TRUE(button);
    // No run: the click is dropped without touching the engine.
    QTest::mouseClick(button, Qt::LeftButton);
    // The button still exists in the next run, whose binding list starts empty.
    QTimer::singleShot(0, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_EQ(run("function show(...$a) { echo implode('|', $a), ';'; } delobj('StopTimer');" + kWaitLoop), "end");
}

// delobj('F2') fires ondestroy while the script body is still running, before any input, so "F2"
// comes before "MI".
TEST_F(EventScripts, MenuItemsAndFormsCallBackWithTheirNames)
{
    const std::string out = runWithInput(
        "createobj('TPopupMenu', 'PM', 'F1'); createobj('TMenuItem', 'MI', 'F1');"
        " callfunc2('PM', ['Items'], 'add', ['MI']); setevent('MI', 'onclick', 'show');"
        " createobj('TForm', 'F2', ''); setevent('F2', 'ondestroy', 'show'); delobj('F2');",
        [] {
            // The menu item is a TMenuItem. Triggering its QAction stands in for a click on it.
            auto* item = dynamic_cast<ql::comp::TMenuItem*>(ql::FindScriptObject("MI", true).qobject());
            ASSERT_TRUE(item);
            item->action()->trigger();
        });
    EXPECT_EQ(out, "F2;MI;end");
}

TEST_F(EventScripts, StringGridsReportCellsTheirEditsAndScrolling)
{
    const std::string out = runWithInput(
        "createobj('TStringGrid', 'G1', 'F1'); setprop('G1', 'Top', 100);"
        " setprop('G1', 'Options', 'goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,goEditing');"
        " setprop('G1', 'RowCount', 50);"
        " setevent('G1', 'onselectcell', 'show'); setevent('G1', 'onsetedittext', 'show');"
        " setevent('G1', 'ontopleftchanged', 'other');",
        [] {
            auto* grid = qobject_cast<QTableWidget*>(widget("G1"));
            ASSERT_TRUE(grid);
            // Selecting row 2, column 1 gives "G1|1|2": the column first, then the row.
            grid->setCurrentCell(2, 1);
            grid->editItem(grid->item(2, 1));
            auto* editor = grid->findChild<QLineEdit*>();
            ASSERT_TRUE(editor);
            editor->setText(QStringLiteral("typed $x"));
            QTest::keyClick(editor, Qt::Key_Return);
            // With 50 rows the grid must scroll; otherwise setValue would not move it and
            // ontopleftchanged would never fire.
            ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        });
    // The editor stores its text once the key's own handling is over, after the scrolling.
    EXPECT_EQ(out, "G1|1|2;other:G1;G1|1|2|typed $x;end");
}

TEST_F(EventScripts, OpenDialogsReportWhatTheUserDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file is created, so the dialog has an existing file to select.
    QFile file(dir.filePath(QStringLiteral("chosen.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::string out = runWithInput(
        "createobj('TOpenDialog', 'OD', 'F1'); setprop('OD', 'InitialDir', '" + dir.path().toStdString() + "');"
        " setevent('OD', 'oncanclose', 'show');"
        " callfunc('OD', 'execute', []); echo basename(getprop('OD', 'FileName')), ';';",
        [&dir] {
            QFileDialog* dialog = nullptr;
            // The loop keeps the last visible QFileDialog among the top-level widgets.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                    dialog = d;
            ASSERT_TRUE(dialog);
            dialog->selectFile(dir.filePath(QStringLiteral("chosen.txt")));
            // accept is called as a slot by name, as a button press would. The dialog then asks
            // oncanclose and closes.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    EXPECT_EQ(out, "OD;chosen.txt;end");
}

// Each sender's handler deletes F2, the form that contains the sender, during that sender's own
// event. The button is deleted during its click and the panel during its press.
TEST_F(EventScripts, AHandlerMayFreeTheWindowOfItsSender)
{
    // A button's own click, and a press that the control layer raises from the mouse.
    for (const char* sender : { "B2", "P2" }) {
        const std::string out = runWithInput(
            "function closeit($s) { echo 'closing ', $s, ';'; var_export(delobj('F2')); var_export(getprop('F2', 'Name'));"
            " echo ';'; }"
            " createobj('TForm', 'F2', ''); createobj('TButton', 'B2', 'F2'); createobj('TPanel', 'P2', 'F2');"
            " setprop('P2', 'Top', 50); setprop('F2', 'Visible', true);"
            " setevent('B2', 'onclick', 'closeit'); setevent('P2', 'onmousedown', 'closeit'); setevent('P2', 'onclick', 'show');",
            [sender] {
                // QPointer lets the lambda see whether the handler's delobj destroyed the sender.
                QPointer<QWidget> target = widget(sender);
                ASSERT_TRUE(target);
                QTest::mousePress(target, Qt::LeftButton);
                // The release is sent only if the press did not already destroy the target. P2 is
                // deleted by its OnMouseDown and never gets a release.
                if (target)
                    QTest::mouseRelease(target, Qt::LeftButton);
                // After the input, both senders must be gone.
                EXPECT_FALSE(target);
            });
        // delobj returns true, and getprop on the freed form returns false. P2's onclick binding
        // never produces output.
        EXPECT_EQ(out, std::string("closing ") + sender + ";truefalse;end");
        bridgetest::freeScriptObjects();
    }
}

// The editor's grid and tab set, exposed to scripts: a script's binding lasts for its run.
class ExposedComponentEvents : public EventScripts {
protected:
    // The host form owns the grid and the tab set. They are given the object names that scripts
    // use to bind events to them.
    void SetUp() override
    {
        EventScripts::SetUp();
        m_hostForm = std::make_unique<QWidget>();
        m_hostForm->setObjectName(QStringLiteral("FormEditBase1"));
        m_hostForm->resize(500, 400);
        m_grid = new ql::TXLGrid(m_hostForm.get());
        m_grid->setObjectName(QStringLiteral("StringGridTable"));
        m_grid->setGeometry(0, 0, 400, 300);
        m_tabs = new ql::comp::TTabSet(m_hostForm.get());
        m_tabs->setObjectName(QStringLiteral("TabSet"));
        m_tabs->setGeometry(0, 310, 300, 25);
        m_tabs->addTab(QStringLiteral("One"));
        m_tabs->addTab(QStringLiteral("Two"));
        m_hostForm->show();
        // The exposed-component list is emptied first, so only these two components are exposed in
        // this test.
        host().ExposedComponents.Count = 0;
        ASSERT_TRUE(ql::ExposeComponent(m_grid));
        ASSERT_TRUE(ql::ExposeComponent(m_tabs));
        // These are the editor's own handlers. The tests check that none runs while a script
        // binding is active and that each runs again after the run.
        m_grid->OnClick = [this](QObject*) { ++m_editorGridClicks; };
        ql::comp::setEventHandler(m_tabs, "OnChange", [this](QObject*, const std::vector<ql::Variant>&) { ++m_editorTabChanges; });
    }
    void TearDown() override
    {
        EventScripts::TearDown();
        m_hostForm.reset();
    }
    void clickGrid()
    {
        // Mouse input goes to the grid's client pane, where the clicks are handled.
        QWidget* pane = m_grid->Pane(ql::sClient);
        ASSERT_TRUE(pane);
        QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(5, 5));
    }
    std::unique_ptr<QWidget> m_hostForm;
    // QPointer, because the host form owns and deletes these children.
    QPointer<ql::TXLGrid> m_grid;
    QPointer<ql::comp::TTabSet> m_tabs;
    int m_editorGridClicks = 0;
    int m_editorTabChanges = 0;
};

// During the run, only the script's handlers fire. Afterwards, the editor's counters rise by one
// each, and OnMouseDown, which had no handler of its own, stays empty.
TEST_F(ExposedComponentEvents, GetTheirOwnHandlersBackWhenTheRunEnds)
{
    const std::string out = runWithInput(
        "setevent('StringGridTable', 'onclick', 'show'); setevent('StringGridTable', 'onmousedown', 'show');"
        " setevent('TabSet', 'onchange', 'show');",
        [this] {
            clickGrid();
            m_tabs->setCurrentIndex(1);
        });
    // The grid's press comes before its click. The tab change passes only the sender's name.
    EXPECT_EQ(out, "StringGridTable|0|8|5|5;StringGridTable;TabSet;end");
    EXPECT_EQ(m_editorGridClicks, 0);
    EXPECT_EQ(m_editorTabChanges, 0);
    // After the run, the same actions reach the editor's own handlers again.
    clickGrid();
    m_tabs->setCurrentIndex(0);
    EXPECT_EQ(m_editorGridClicks, 1);
    EXPECT_EQ(m_editorTabChanges, 1);
    EXPECT_FALSE(m_grid->OnMouseDown);
}

// The editor's tab set is a plain tab bar whose own reaction is connected to its signal.
TEST_F(ExposedComponentEvents, ThePlainTabBarOfTheEditorReportsItsChanges)
{
    // The bar is a child of the host form and is deleted with it in TearDown.
    auto* bar = new QTabBar(m_hostForm.get());
    bar->setObjectName(QStringLiteral("EditorTabs"));
    bar->addTab(QStringLiteral("One"));
    bar->addTab(QStringLiteral("Two"));
    int ownReactions = 0;
    // The bar's own reaction is a signal connection, not an OnChange handler.
    QObject::connect(bar, &QTabBar::currentChanged, [&ownReactions] { ++ownReactions; });
    ASSERT_TRUE(ql::ExposeComponent(bar));
    const std::string out = runWithInput("setevent('EditorTabs', 'onchange', 'show');", [bar] { bar->setCurrentIndex(1); });
    EXPECT_EQ(out, "EditorTabs;end");
    // The bar's own reaction still ran during the run, so the script's binding is added beside the
    // signal connection and does not replace it.
    EXPECT_EQ(ownReactions, 1);
    // After the run, no OnChange handler remains on the bar. The bar's own reaction is counted
    // again on the next change.
    EXPECT_FALSE(ql::comp::eventHandler(bar, "OnChange"));
    bar->setCurrentIndex(0);
    EXPECT_EQ(ownReactions, 2);
}

} // namespace
