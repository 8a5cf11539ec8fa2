// Methods that scripts call by name: the families by class, the methods of any object, the
// argument checks, the values handed back, and the nested loops of modal windows.
#include "MethodDispatch.h"
#include "BridgeScripts.h"
#include "Forms.h"
#include "HostTest.h"
#include "Menus.h"
#include "ModalLoops.h"
#include "XLGrids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using bridgetest::Case;
using hosttest::host;
using hosttest::run;

namespace {

const std::string kDispatchPrelude = bridgetest::kPrint + R"(
createobj('TForm', 'F1', '');
createobj('TButton', 'B1', 'F1');
createobj('TEdit', 'E1', 'F1');
createobj('TListBox', 'LB', 'F1');
createobj('TStringList', 'S1', 'F1');
)";

// A host form with an exposed grid, as the editor has.
class DispatchTest : public ::testing::Test {
protected:
    // Builds a host form that no script created, named FormEditBase1 and holding a grid named
    // StringGridTable. It then exposes the grid so that scripts can reach it by name, as
    // ProgramControlsStayWhereTheyAre does.
    void SetUp() override
    {
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        m_hostForm = std::make_unique<QWidget>();
        m_hostForm->setObjectName(QStringLiteral("FormEditBase1"));
        m_grid = new ql::TXLGrid(m_hostForm.get());
        m_grid->setObjectName(QStringLiteral("StringGridTable"));
        // Setting Count to 0 drops whatever earlier tests exposed, so each test starts with only
        // this grid exposed.
        host().ExposedComponents.Count = 0;
        ASSERT_TRUE(ql::ExposeComponent(m_grid));
    }
    void TearDown() override
    {
        // The exposed list is emptied before the host form is reset. Resetting the form deletes
        // the grid with it, so the list is empty by the time the grid goes.
        host().ExposedComponents.Count = 0;
        bridgetest::freeScriptObjects();
        m_hostForm.reset();
    }
    // Finds a script object by name and casts its QObject to T. dynamic_cast gives null when the
    // type differs, which the tests' ASSERTs catch.
    template <class T> static T* object(const char* name)
    {
        return dynamic_cast<T*>(ql::FindScriptObject(name, true).qobject());
    }
    std::unique_ptr<QWidget> m_hostForm;
    // A QPointer becomes null once the host form, the grid's parent, deletes the grid.
    QPointer<ql::TXLGrid> m_grid;
};

class DispatchScripts : public DispatchTest, public ::testing::WithParamInterface<Case> { };

TEST_P(DispatchScripts, GiveTheirArrays)
{
    EXPECT_EQ(run(kDispatchPrelude + GetParam().body), GetParam().expected);
}

// A worked case: SetBoundsNeedsFourArguments. Three arguments are refused and given back, so Left
// stays 0 and Width stays 75. A text 'x' among four arguments is also refused. Four numbers are
// applied, and Left, Top, Width and Height read back as 10, 20, 30 and 40. A refused call gives
// the arguments back behind an empty first slot, as the unknown methods do. The last argument of
// this call names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Dispatch, DispatchScripts,
    ::testing::Values(Case { "UnknownMethodsGiveTheArgumentsBack",
                          "e(callfunc('B1', 'nosuch', [1, 'x']), callfunc('B1', 'nosuch', []), callfunc('application', "
                          "'click', [7]));",
                          "[,1,x];[];[,7];" },
        Case { "ListBoxAddItemAndItemsIndexOf",
            "e(callfunc('LB', 'additem', ['abc']), callfunc('LB', 'AddItem', []), callfunc2('LB', ['Items'], "
            "'indexof', "
            "['ABC']), callfunc2('LB', ['Items'], 'indexof', ['']), callfunc2('LB', ['Items'], 'add', ['x']));",
            "[,abc];[];[0,ABC];[-1,];[1,x];" },
        Case { "ListBoxItemAtPos",
            "callfunc('LB', 'additem', ['a']); callfunc('LB', 'additem', ['b']);"
            " e(callfunc('LB', 'itematpos', [5, 5, 'True']), callfunc('LB', 'itematpos', [5, 90, 'True']),"
            " callfunc('LB', 'itematpos', [5, 90, 'False']), callfunc('LB', 'itematpos', [5, 5, 'yes']));",
            "[0,5,5,True];[-1,5,90,True];[2,5,90,False];[,5,5,yes];" },
        Case { "EditFamilyOnlyForItsClasses",
            "setprop('E1', 'Text', 'hello'); createobj('TMemo', 'M1', 'F1');"
            " e(callfunc('E1', 'SelectAll', []), callfunc('E1', 'clearselection', []), getprop('E1', 'Text'));"
            " callfunc('E1', 'undo', []); e(getprop('E1', 'Text'));"
            " callfunc('E1', 'selectall', []); callfunc('E1', 'clearselection', []); callfunc('E1', 'clearundo', []);"
            " callfunc('E1', 'undo', []); e(getprop('E1', 'Text'));"
            " e(callfunc('M1', 'clear', []), callfunc2('M1', ['Lines'], 'indexof', ['M1']),"
            " callfunc('B1', 'selectall', []), callfunc('S1', 'selectall', []));",
            "[];[];'';'hello';'';[];[-1,M1];[];[];" },
        Case { "CheckAndRadioButtonsAlignment",
            "createobj('TCheckBox', 'K1', 'F1'); createobj('TRadioButton', 'R1', 'F1');"
            " e(callfunc('K1', 'getcontrolsalignment', []), callfunc('R1', 'GetControlsAlignment', []));"
            " setprop('R1', 'Alignment', 'taLeftJustify'); e(callfunc('R1', 'getcontrolsalignment', []),"
            " callfunc('B1', 'getcontrolsalignment', []));",
            "[1];[1];[0];[];" },
        Case { "SetBoundsNeedsFourArguments",
            "e(callfunc('B1', 'setbounds', [1, 2, 3]), getprop('B1', 'Left'), getprop('B1', 'Width'),"
            " callfunc('B1', 'setbounds', [10, 'x', 30, 40]), getprop('B1', 'Left'),"
            " callfunc('B1', 'setbounds', [10, 20, 30, 40]), getprop('B1', 'Left'), getprop('B1', 'Top'),"
            " getprop('B1', 'Width'), getprop('B1', 'Height'));",
            "[,1,2,3];0;75;[,10,x,30,40];0;[,10,20,30,40];10;20;30;40;" },
        Case { "ParentReadAndMoved",
            "createobj('TPanel', 'P1', 'F1');"
            " e(callfunc('B1', 'parent', []), callfunc('B1', 'parent', ['P1']), callfunc('B1', 'parent', []),"
            " callfunc('B1', 'parent', ['S1']), callfunc('B1', 'parent', []), callfunc('P1', 'parent', ['B1']),"
            " callfunc('F1', 'parent', []), callfunc('B1', 'parent', ['nosuch']), callfunc('B1', 'parent', []),"
            " callfunc('S1', 'parent', []));",
            "[F1];[,P1];[P1];[,S1];[P1];[,B1];[];[,nosuch];[];[];" },
        Case { "ProgramControlsStayWhereTheyAre",
            "e(callfunc('StringGridTable', 'parent', []), callfunc('StringGridTable', 'parent', ['F1']),"
            " callfunc('StringGridTable', 'parent', ['']), callfunc('StringGridTable', 'parent', []));",
            "[FormEditBase1];[,F1];[,];[FormEditBase1];" },
        Case { "AssignBetweenPersistentObjects",
            "createobj('TStringList', 'S2', 'F1'); callfunc('S1', 'add', ['a']); callfunc('S1', 'add', ['b']);"
            " createobj('TFont', 'FN', 'F1');"
            " e(callfunc('S2', 'assign', ['S1']), callfunc('S2', 'indexof', ['b']), callfunc('S2', 'assign', ['FN']),"
            " callfunc('S2', 'indexof', ['b']), callfunc('B1', 'assign', ['S1']));",
            "[,S1];[1,b];[,FN];[1,b];[,S1];" },
        Case { "FormControlAtPos",
            "callfunc('B1', 'setbounds', [10, 10, 50, 20]); callfunc('E1', 'setbounds', [200, 200, 50, 20]);"
            " callfunc('LB', 'setbounds', [200, 10, 50, 50]);"
            " createobj('TLabel', 'L1', 'F1'); callfunc('L1', 'setbounds', [100, 100, 40, 20]);"
            " setprop('E1', 'Enabled', false);"
            " e(callfunc('F1', 'controlatpos', [15, 15, 'False', 'True']), callfunc('F1', 'controlatpos', [101, 101, "
            "0, 0]),"
            " callfunc('F1', 'controlatpos', [15, 15, 'False', 'False']),"
            " callfunc('F1', 'controlatpos', [205, 205, 'False', 'True']),"
            " callfunc('F1', 'controlatpos', [205, 205, 'True', 'True']), callfunc('F1', 'controlatpos', [5, 5, 1]));",
            "[B1,15,15,False,True];[L1,101,101,0,0];[,15,15,False,False];[,205,205,False,True];"
            "[E1,205,205,True,True];[,5,5,1];" },
        Case { "PageControlPages",
            "createobj('TPageControl', 'PC', 'F1'); createobj('TTabSheet', 'T1', 'PC'); createobj('TTabSheet', 'T2', "
            "'PC');"
            " createobj('TTabSheet', 'T3', 'PC'); setprop('T2', 'TabVisible', false);"
            " setpropasprop('PC', 'ActivePage', 'T1', '');"
            " e(callfunc('PC', 'findnextpage', ['T1', 'True', 'False']), callfunc('PC', 'findnextpage', ['T1', 1, 1]),"
            " callfunc('PC', 'findnextpage', ['T1', 0, 1]), callfunc('PC', 'findnextpage', ['', 1, 0]),"
            " getprop2('PC', ['ActivePage'], 'Name'), callfunc('PC', 'selectnextpage', [1, 1]),"
            " getprop2('PC', ['ActivePage'], 'Name'));",
            "[T2,T1,True,False];[T3,T1,1,1];[T3,T1,0,1];[T1,,1,0];'T1';[,1,1];'T3';" },
        Case { "ScreenMonitors",
            "createobj('tscreen', 'SC', 'F1');"
            " e(callfunc('SC', 'monitorfrompoint', [5, 5]), callfunc('SC', 'monitorfromrect', [0, 0, 10, 10]),"
            " callfunc('SC', 'monitorfromwindow', [12345, 0]), callfunc('SC', 'realign', []));",
            "[1,5,5];[1,0,0,10,10];[,12345,0];[];" },
        Case { "MenuItemsAddAndRemove",
            "createobj('TPopupMenu', 'PM', 'F1'); createobj('TMenuItem', 'MI1', 'F1'); createobj('TMenuItem', 'MI2', "
            "'F1');"
            " e(callfunc('MI1', 'add', ['MI2']), callfunc2('PM', ['Items'], 'add', ['MI1']), callfunc('MI1', 'add', "
            "['B1']),"
            " callfunc('MI1', 'remove', ['MI2']), callfunc('MI1', 'add', []));",
            "[,MI2];[,MI1];[,B1];[,MI2];[];" },
        Case { "WrappedListsOfTexts",
            "e(callfunc('S1', 'add', ['x']), callfunc('S1', 'find', ['x']), callfunc2('LB', ['Items'], 'find', ['x']),"
            " callfunc('S1', 'exchange', [0]), callfunc('S1', 'delete', [5]), callfunc('S1', 'indexof', ['x']));",
            "[0,x];[0,x];[,x];[,0];[,5];[0,x];" }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// selectall on E1 selects the edit's whole text. The same call on a combo box leaves its line edit
// unselected, because the edit family applies only to the edit's own classes.
TEST_F(DispatchTest, SelectAllSelectsOnlyInAnEdit)
{
    run(kDispatchPrelude
        + "createobj('TComboBox', 'C1', 'F1'); callfunc('E1', 'selectall', []); callfunc('C1', 'selectall', []);");
    // Script objects outlive the run and stay until TearDown, so the test can inspect them here.
    auto* edit = object<QLineEdit>("E1");
    auto* combo = object<QComboBox>("C1");
    ASSERT_TRUE(edit && combo && combo->lineEdit());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("E1"));
    EXPECT_FALSE(combo->lineEdit()->hasSelectedText()) << "an edit of another class has no edit family";
}

TEST_F(DispatchTest, ButtonClickIsAUsersClick)
{
    // The first run creates B1 so its clicked signal can be connected. clicks equal to 1
    // afterwards shows that the second run's click reaches this same button, so the repeated
    // prelude leaves B1 in place.
    run(kDispatchPrelude);
    auto* button = object<QAbstractButton>("B1");
    ASSERT_TRUE(button);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    EXPECT_EQ(run(kDispatchPrelude + "e(callfunc('B1', 'click', []), callfunc('B1', 'userighttoleftalignment', []));"),
        "[];[False];");
    EXPECT_EQ(clicks, 1);
}

TEST_F(DispatchTest, MouseHandsItsPositionBack)
{
    // The position is read before the second run. The expected text assumes the cursor stays put
    // while the script runs.
    run(kDispatchPrelude + "createobj('tmouse', 'M1', 'F1');");
    const QPoint at = QCursor::pos();
    // cursorpos with two arguments gives back the cursor's x and y in place of the 0 and 0. With
    // one argument, or with non-numeric ones, the arguments come back unchanged.
    const std::string expected = "[," + std::to_string(at.x()) + "," + std::to_string(at.y()) + "];[,5];[,a,b];";
    // Only kPrint is prepended here, because M1 and the other prelude objects persist from the
    // first run.
    EXPECT_EQ(run(bridgetest::kPrint
                  + "e(callfunc('M1', 'cursorpos', [0, 0]), callfunc('M1', 'cursorpos', [5]),"
                    " callfunc2('M1', [], 'cursorpos', ['a', 'b']));"),
        expected);
}

// PointsFromArray skips the leading empty value and pairs the rest. (0,0) is kept; (10,"0")
// becomes (10,0), since numeric text is accepted; (10.4,10) becomes (10,10). The odd 99 is
// dropped.
TEST(PointsFromArray, PairsTheElementsAndDropsAnOddLastOne)
{
    using ql::ScriptValue;
    std::vector<ScriptValue> args { ScriptValue(), ScriptValue::integer(0), ScriptValue::integer(0),
        ScriptValue::integer(10), ScriptValue::text("0"), ScriptValue::floating(10.4), ScriptValue::integer(10),
        ScriptValue::integer(99) };
    EXPECT_EQ(ql::PointsFromArray(args), (std::vector<QPoint> { { 0, 0 }, { 10, 0 }, { 10, 10 } }));
    args[2] = ScriptValue::text("x");
    // A non-numeric text makes the call throw instead of giving a point.
    EXPECT_ANY_THROW(ql::PointsFromArray(args));
    // A vector holding only the leading empty value gives no points.
    EXPECT_TRUE(ql::PointsFromArray({ ScriptValue() }).empty());
}

// ---- nested loops ----

// A timer whose tick calls the script function ontick inside the running script, as a bound
// event does. A guard ends any loop still running after a few seconds, so a fault fails the test
// instead of hanging it.
class ModalLoops : public DispatchTest {
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        // Adds a button whose ModalResult is 1, a 30 ms timer, an open dialog and a popup menu
        // with one item, for the modal tests.
        run(kDispatchPrelude
            + "createobj('TButton', 'OkButton', 'F1'); setprop('OkButton', 'ModalResult', 1);"
              " createobj('TTimer', 'Tick', 'F1'); setprop('Tick', 'Interval', 30);"
              " createobj('TOpenDialog', 'OD', 'F1'); createobj('TPopupMenu', 'PM', 'F1');"
              " createobj('TMenuItem', 'MI', 'F1'); callfunc2('PM', ['Items'], 'add', ['MI']);"
              " setprop('MI', 'Caption', 'Item');");
        QObject* timer = ql::FindScriptObject("Tick", true).qobject();
        ASSERT_TRUE(timer);
        // Each tick counts itself and then evaluates ontick() inside the run that is in progress.
        // Each test must therefore define ontick in its script before it enters a modal wait.
        ql::comp::setEventHandler(timer, "OnTimer", [this](QObject*, const std::vector<ql::Variant>&) {
            ++m_ticks;
            host().EvalInRun("ontick();");
        });
        m_guard.setSingleShot(true);
        QObject::connect(&m_guard, &QTimer::timeout, [this] {
            m_guardFired = true;
            ql::comp::endModalLoops();
        });
        // The guard is started once per test, so its five seconds cover every run the test makes,
        // including all three passes of AnEndingScriptLeavesEveryWindowItWaitsIn.
        m_guard.start(5000);
    }
    int m_ticks = 0;
    bool m_guardFired = false;
    QTimer m_guard;
};

TEST_F(ModalLoops, ShowModalLetsBoundEventsCloseTheForm)
{
    // showmodal waits in a nested loop. The tick echoes, disables the timer so it fires only once,
    // and clicks OkButton, whose ModalResult of 1 ends the wait. showmodal then gives [], Visible
    // is 'False', and the script goes on to echo "after".
    const std::string out = run(bridgetest::kPrint
        + "function ontick() { echo 'tick;'; setprop('Tick', 'Enabled', false); callfunc('OkButton', 'click', []); }"
          " e(callfunc('F1', 'showmodal', []), getprop('F1', 'Visible')); echo 'after';");
    EXPECT_EQ(out, "tick;[];'False';after");
    EXPECT_EQ(m_ticks, 1);
    EXPECT_FALSE(m_guardFired);
    auto* form = object<ql::comp::TForm>("F1");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->modalResult(), 1);
    // No nested loop may be left running once the script has returned.
    EXPECT_EQ(ql::comp::modalLoopDepth(), 0);
}

// The modal result as the platform keeps it: showmodal gives nothing, the form's ModalResult
// tells OK from Esc, and the buttons take the named results as well as the numbers.
TEST_F(DispatchTest, ModalResultTellsOkFromEsc)
{
    // Result names are matched without regard to case ('mrOk', 'MRCANCEL') and read back as the
    // numbers 1 and 2. Ok is the Default button and No is the Cancel button.
    run(kDispatchPrelude
        + "createobj('TButton', 'Ok', 'F1'); setprop('Ok', 'ModalResult', 'mrOk'); setprop('Ok', 'Default', true);"
          " createobj('TButton', 'No', 'F1'); setprop('No', 'ModalResult', 'MRCANCEL'); setprop('No', 'Cancel', "
          "true);");
    struct Key {
        Qt::Key key;
        std::string expected;
    } keys[] = { { Qt::Key_Escape, "2" }, { Qt::Key_Return, "1" } };
    for (const Key& k : keys) {
        SCOPED_TRACE(int(k.key));
        bool guardFired = false;
        // A zero-delay timer fires only once the nested loop of showmodal is running, so the key
        // press reaches the form while it is shown.
        QTimer::singleShot(0, [&k] {
            QWidget* form = ql::FindScriptObject("F1", true).as<QWidget>();
            ASSERT_TRUE(form && form->isVisible());
            QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
            QApplication::sendEvent(form, &press);
        });
        // A guard of its own for each key. It ends the loop after five seconds if the key press
        // failed to close the form.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&guardFired] {
            guardFired = true;
            ql::comp::endModalLoops();
        });
        guard.start(5000);
        EXPECT_EQ(run(bridgetest::kPrint
                      + "e(getprop('Ok', 'ModalResult'), getprop('No', 'ModalResult'), callfunc('F1', 'showmodal', []),"
                        " getprop('F1', 'ModalResult'));"),
            "1;2;[];" + k.expected + ";");
        EXPECT_FALSE(guardFired);
    }
    // A script ends a modal form by setting the result itself; a number outside the names is kept.
    EXPECT_EQ(run(bridgetest::kPrint
                  + "e(setprop('F1', 'ModalResult', 'mrYes'), getprop('F1', 'ModalResult'),"
                    " setprop('Ok', 'ModalResult', 42), getprop('Ok', 'ModalResult'),"
                    " setprop('Ok', 'ModalResult', 'mrMaybe'));"),
        "true;6;true;42;NULL;");
}

// Each of the three calls waits in a window: a modal form, an open dialog and a popup menu. The
// exit in ontick must end the whole script from inside that wait: the output stops at "tick;"
// without "after", no loop depth remains, and no modal widget is active.
TEST_F(ModalLoops, AnEndingScriptLeavesEveryWindowItWaitsIn)
{
    const char* calls[] = { "callfunc('F1', 'showmodal', []);", "callfunc('OD', 'execute', []);",
        "callfunc('PM', 'popup', [10, 10]);" };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        // The tick count is reset for each call, but the guard is not restarted, so one
        // five-second limit covers all three.
        m_ticks = 0;
        const std::string out
            = run(bridgetest::kPrint + "function ontick() { echo 'tick;'; exit; } " + call + " echo 'after';");
        EXPECT_EQ(out, "tick;");
        EXPECT_EQ(m_ticks, 1);
        EXPECT_FALSE(m_guardFired);
        EXPECT_EQ(ql::comp::modalLoopDepth(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    auto* form = object<QWidget>("F1");
    ASSERT_TRUE(form);
    // Ending the script through exit also hides the form that showmodal had shown.
    EXPECT_FALSE(form->isVisible());
}

} // namespace
