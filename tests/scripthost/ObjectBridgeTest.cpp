// Scripts that create, find, read, write and free objects through the host, and the guards that
// keep the program's own objects out of a script's reach.
#include "ObjectBridge.h"
#include "BridgeScripts.h"
#include "Component.h"
#include "EventBindings.h"
#include "HostTest.h"
#include "PlatformObjects.h"
#include "XLGrids.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

using hosttest::host;
using hosttest::run;

namespace {

// Every parameterized case starts from this script: the print helpers from bridgetest::kPrint,
// then a form F1 owning a button, two labels, a timer and a string list. Bodies can therefore
// refer to B1, L1, L2, T1 and S1 directly. The expected texts show e() printing each argument
// followed by a semicolon, with texts in single quotes.
const std::string kPrelude = bridgetest::kPrint + R"(
createobj('TForm', 'F1', '');
createobj('TButton', 'B1', 'F1');
createobj('TLabel', 'L1', 'F1');
createobj('TLabel', 'L2', 'F1');
createobj('TTimer', 'T1', 'F1');
createobj('TStringList', 'S1', 'F1');
)";

// w() prints Width x Height.
const std::string kSizes = "function w($n) { echo getprop($n, 'Width'), 'x', getprop($n, 'Height'), ';'; }\n";

using bridgetest::Case;
using bridgetest::freeScriptObjects;

// The editor's situation: a host form with its own controls and an exposed grid on it.
class BridgeTest : public ::testing::Test {
protected:
    // Builds the editor's host form, FormEditBase1, holding an exposed grid, StringGridTable, and
    // an unexposed line edit, Inner. The cases show that scripts reach the form and the grid by
    // name but not Inner.
    void SetUp() override
    {
        // host() is shared by all tests, and without a loaded engine every run only reports the
        // load error, so the test stops here and shows that error.
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        m_hostForm = std::make_unique<QWidget>();
        m_hostForm->setObjectName(QStringLiteral("FormEditBase1"));
        // Both children are parented to the host form, which deletes them when m_hostForm is
        // reset.
        m_grid = new ql::TXLGrid(m_hostForm.get());
        m_grid->setObjectName(QStringLiteral("StringGridTable"));
        auto* inner = new QLineEdit(m_hostForm.get());
        inner->setObjectName(QStringLiteral("Inner"));
        // The exposure list lives in the shared host, so it is emptied before the grid is added,
        // leaving the grid as the only exposed component.
        host().ExposedComponents.Count = 0;
        ASSERT_TRUE(ql::ExposeComponent(m_grid));
    }
    void TearDown() override
    {
        // The exposure list is emptied and the script objects are freed before the host form, and
        // the grid with it, is destroyed, so no exposed entry outlives the grid.
        host().ExposedComponents.Count = 0;
        freeScriptObjects();
        m_hostForm.reset();
    }
    // The host form is owned here, and through Qt parenting it owns the grid and the line edit.
    std::unique_ptr<QWidget> m_hostForm;
    // QPointer turns null if the grid is deleted, which lets a test detect that a script freed it.
    QPointer<ql::TXLGrid> m_grid;
};

// Each Case runs with the fixture's host form and exposed grid present.
class BridgeScripts : public BridgeTest, public ::testing::WithParamInterface<Case> { };

TEST_P(BridgeScripts, GiveTheirOutput)
{
    // Each body runs after the prelude and the w() helper, and the whole printed output must match
    // exactly, separators included.
    EXPECT_EQ(run(kPrelude + kSizes + GetParam().body), GetParam().expected);
}

// Test names come from Case.name through the lambda at the end. In AlignBottomLeftRightThenClient,
// with a 300 x 200 client area, P1 at alBottom with height 30 gets top 170 and width 300. P2 at
// alLeft (width 50) and P3 at alRight (width 60) share the remaining 170 rows, with P3 at left
// 240. P4 at alClient fills the rest: left 50, width 300 - 50 - 60 = 190, height 170. Refused
// writes to an existing object print NULL, while an unknown object prints false.
INSTANTIATE_TEST_SUITE_P(Bridge, BridgeScripts,
    ::testing::Values(
        // creation
        Case { "FormButtonAndTimer", "e(getprop('B1', 'Caption'), isvisual('B1'), isvisual('T1'), isvisual('F1'));",
            "'B1';true;false;true;" },
        Case { "ClassNamesInAnyCase",
            "e(createobj('tbutton', 'b2', 'F1'), createobj('TBUTTON', 'B3', 'f1'), getprop('B3', 'Name'));",
            "true;true;'B3';" },
        Case { "TakenNamesRefused",
            "e(createobj('TForm', 'f1', ''), createobj('TButton', 'b1', 'F1'), createobj('TLabel', 'S1', 'F1'));",
            "false;false;false;" },
        Case { "InvalidNameFailsAfterCreation", "e(createobj('TButton', '1x', 'F1')); echo 'on';", "NULL;on" },
        Case { "UnknownAndUncreatableClasses",
            "e(createobj('TNoSuch', 'X1', 'F1'), createobj('TCustomUpDown', 'X2', 'F1'), createobj('TStrings', 'X3', 'F1'),"
            " createobj('TControl', 'X4', 'F1'), createobj('TFont', 'X5', 'F1'), getprop('X5', 'Size'),"
            " createobj('TButton', 'X6', 'nosuch'));",
            "false;false;false;false;true;8;false;" },
        // layout
        Case { "AlignClientFillsTheForm",
            "createobj('TPanel', 'P1', 'F1'); setprop('F1', 'ClientWidth', 300); setprop('F1', 'ClientHeight', 200);"
            " setprop('P1', 'Align', 'alClient');"
            " e(getprop('P1', 'Align'), getprop('P1', 'Left'), getprop('P1', 'Top'), getprop('P1', 'Width'),"
            " getprop('P1', 'Height'));",
            "'alClient';0;0;300;200;" },
        Case { "AlignTopTakesItsShareFirst",
            "createobj('TPanel', 'P1', 'F1'); createobj('TPanel', 'P2', 'F1'); setprop('F1', 'ClientWidth', 300);"
            " setprop('F1', 'ClientHeight', 200); setprop('P1', 'Align', 'alClient'); setprop('P2', 'Height', 40);"
            " setprop('P2', 'Align', 'alTop');"
            " e(getprop('P2', 'Top'), getprop('P2', 'Width'), getprop('P1', 'Top'), getprop('P1', 'Height'));",
            "0;300;40;160;" },
        Case { "AlignBottomLeftRightThenClient",
            "foreach (['P1', 'P2', 'P3', 'P4'] as $p) createobj('TPanel', $p, 'F1');"
            " setprop('F1', 'ClientWidth', 300); setprop('F1', 'ClientHeight', 200);"
            " setprop('P4', 'Align', 'alClient'); setprop('P3', 'Width', 60); setprop('P3', 'Align', 'alRight');"
            " setprop('P2', 'Width', 50); setprop('P2', 'Align', 'alLeft'); setprop('P1', 'Height', 30);"
            " setprop('P1', 'Align', 'alBottom');"
            " foreach (['P1', 'P2', 'P3', 'P4'] as $p) e(getprop($p, 'Left'), getprop($p, 'Top'), getprop($p, 'Width'),"
            " getprop($p, 'Height'));",
            "0;170;300;30;0;0;50;170;240;0;60;170;50;0;190;170;" },
        // conversions
        Case { "SetReadAndWritten",
            "e(getprop('F1', 'BorderIcons')); setprop('F1', 'BorderIcons', '[biSystemMenu, biHelp]');"
            " e(getprop('F1', 'BorderIcons')); setprop('F1', 'BorderIcons', 3); e(getprop('F1', 'BorderIcons'));"
            " setprop('F1', 'BorderIcons', ''); e(getprop('F1', 'BorderIcons'));",
            "'biSystemMenu,biMinimize,biMaximize';'biSystemMenu,biHelp';'biSystemMenu,biMinimize';'';" },
        Case { "EnumerationsByNameOrdinalAndBoolean",
            "setprop('B1', 'Align', 2); e(getprop('B1', 'Align')); setprop('B1', 'Visible', false);"
            " e(getprop('B1', 'Visible')); setprop('B1', 'Visible', 'true'); e(getprop('B1', 'Visible'));",
            "'alBottom';'False';'True';" },
        Case { "RefusedWritesGiveNull",
            "e(setprop('B1', 'NoSuch', 1), setprop('B1', 'Align', 'alNowhere'), setprop('B1', 'Width', 99999999999),"
            " setprop('B1', 'Font', 1), setprop('B1', 'OnClick', 'f'), setprop('nosuch', 'Width', 1),"
            " getprop('nosuch', 'Width'), getprop('B1', 'Width'));",
            "NULL;NULL;NULL;NULL;NULL;false;false;75;" },
        // objects in properties
        Case { "FontIsAnObject",
            "$f = getprop('L1', 'Font'); e(is_int($f) && $f > 0, getprop('L1', 'Font') === $f,"
            " getprop('L2', 'Font') !== $f, getprop2('F1', ['Font'], 'Size'));"
            " setprop2('L2', ['Font'], 'Size', 14);"
            " e(setpropasprop('L1', 'Font', 'L2', 'Font'), getprop2('L1', ['Font'], 'Size'),"
            " setpropasprop('L1', 'Font', 'B1', ''), getprop2('L1', ['Font'], 'Size'), getprop('L1', 'Font') === $f);",
            "true;true;true;8;true;14;true;14;true;" },
        Case { "IdentitiesAreNoNames",
            "$f = getprop('L1', 'Font'); e(createobj('TButton', 'Q', strval($f)), setpropasprop('L1', 'Font', "
            "strval($f), ''),"
            " getprop(strval($f), 'Size'));",
            "false;false;false;" },
        Case { "ChainsEndInNone",
            "e(getprop2('F1', ['Caption'], 'Name'), setprop2('F1', ['Tag'], 'Name', 'x'), getprop2('F1', [], 'Name'),"
            " getprop2('F1', ['NoSuch'], 'Size'), setpropasprop('L1', 'Font', 'B1', 'Caption'));",
            "false;false;'F1';NULL;false;" },
        // method calls
        Case { "StringListAddAndIndexOf",
            "e(callfunc('S1', 'add', ['abc']), callfunc('S1', 'add', ['x', 12]), callfunc('S1', 'indexof', ['ABC']),"
            " callfunc('S1', 'indexof', ['zz']), callfunc('S1', 'nosuch', [1]), callfunc('S1', 'add', []),"
            " callfunc('nosuch', 'add', ['a']));",
            "[0,abc];[1,x,12];[0,ABC];[-1,zz];[,1];[];NULL;" },
        Case { "CallfuncPassesIntegersCallfunc2Floats",
            "callfunc('S1', 'add', ['a']); callfunc('S1', 'add', ['b']); callfunc('S1', 'add', ['c']);"
            " e(callfunc('S1', 'insert', ['1.5', 'y']), callfunc('S1', 'insert', ['1', 'z']),"
            " callfunc2('S1', [], 'insert', ['1.5', 'y']), callfunc('S1', 'indexof', ['y']),"
            " callfunc2('F1', ['Caption'], 'add', ['q']));",
            "[,1.5,y];[,1,z];[,1.5,y];[2,y];NULL;" },
        // freeing
        Case { "FreedObjectsAreGone",
            "e(delobj('S1'), getprop('S1', 'Name'), delobj('S1'), delobj('B1'), getprop('B1', 'Caption'));",
            "true;false;false;true;false;" },
        Case { "FreeingTheOwnerFreesWhatItOwns",
            "e(delobj('F1'), getprop('B1', 'Name'), getprop('T1', 'Name'), getprop('S1', 'Name'),"
            " createobj('TForm', 'F1', ''));",
            "true;false;false;false;true;" },
        // platform objects
        Case { "MouseAndScreenWrappers",
            "e(createobj('tmouse', 'M1', ''), getprop('M1', 'Name'), createobj('TMouse', 'M2', 'F1'), retprop('M2', "
            "-1),"
            " delobj('M2'), createobj('tmouse', 'M3', 'F1'), createobj('tmouse', 'M4', 'nosuch'), getprop('M4', "
            "'Name'),"
            " createobj('tscreen', 'SC', 'F1'), retprop('SC', -1), retprop('SC', 1), delobj('SC'),"
            " createobj('tscreen', 'SC', 'F1'), createobj('tmouse', 'M5', 'B1'));",
            "true;false;true;0;true;true;true;false;true;2;'Tag';true;true;false;" },
        // lookup
        Case { "ExposedGridAndHostForms",
            "e(getprop('StringGridTable', 'Name'), getprop('Inner', 'Name'), getprop('FORMEDITBASE1', 'Name'),"
            " getprop('APPLICATION', 'Tag'), retprop('application', -1));",
            "'StringGridTable';false;'FormEditBase1';0;2;" },
        Case { "FirstFormWinsOnEqualNames",
            "createobj('TForm', 'F2', ''); createobj('TButton', 'Same', 'F1'); setprop('Same', 'Caption', 'first');"
            " createobj('TButton', 'Other', 'F2'); e(setprop('Other', 'Name', 'Same'), getprop('Same', 'Caption'));",
            "true;'first';" },
        Case { "RenameMovesTheCaption",
            "setprop('B1', 'Name', 'B9'); e(getprop('B9', 'Caption'), getprop('B1', 'Name'));"
            " setprop('B9', 'Caption', 'Go'); setprop('B9', 'Name', 'B8'); e(getprop('B8', 'Caption'));",
            "'B9';false;'Go';" },
        // event properties read the bound function; renaming carries the bindings along
        Case { "EventPropertiesGiveBoundFunctions",
            "hostbind('b1:onclick::clicked'); hostbind(':onexit::anyexit'); hostbind('b1:onexit::late');"
            " e(getprop('B1', 'OnClick'), getprop('B1', 'onExit'), getprop('B1', 'OnEnter'), getprop('L1', 'OnClick'));"
            " setprop('B1', 'Name', 'B7'); e(getprop('B7', 'OnClick'), getprop('B1', 'OnClick'));"
            " setprop('B7', 'Name', '7bad'); e(getprop('B7', 'OnClick'));",
            "'clicked';'anyexit';'';'';'clicked';false;'';" },
        // enumeration
        Case { "PropertiesAndClassesEnumerated",
            "e(retprop('B1', 0), retprop('B1', 1), retprop('B1', 2), retprop('B1', -1) > 30, retprop('B1', 100000),"
            " retprop('nosuch', 0), retobj(-1) >= 66, retobj(0));",
            "'Name';'Tag';'Left';true;NULL;NULL;true;'TMainMenu';" },
        // guards
        Case { "ProgramObjectsAreNotFreed",
            "e(delobj('StringGridTable'), delobj('application'), delobj('FormEditBase1'), delobj('Inner'));",
            "false;false;false;false;" },
        Case { "ParentsMustBeContainers",
            "e(createobj('TButton', 'BX', 'S1'), createobj('TButton', 'BY', 'B1'), createobj('TTimer', 'TX', 'S1'),"
            " createobj('TStringList', 'SX', 'B1'), createobj('TButton', 'BZ', 'application'),"
            " createobj('TTimer', 'TY', 'B1'));",
            "false;false;false;false;false;true;" }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Each case creates fresh components and checks their default sizes, printed by w() as Width x
// Height, and their default property values, with enumerations and sets read back as names.
// Examples are a 320 x 240 form, a 75 x 25 button, a timer with Interval 1000 that starts enabled,
// and a new font of size 8 whose Height turns from -11 to -16 once Size is set to 12.
INSTANTIATE_TEST_SUITE_P(Defaults, BridgeScripts,
    ::testing::Values(
        Case { "Form",
            "w('F1'); e(getprop('F1', 'Caption'), getprop('F1', 'Visible'), getprop('F1', 'BorderStyle'),"
            " getprop('F1', 'Position'), getprop('F1', 'Color'), retprop('F1', 4), getprop('F1', 'KeyPreview'));",
            "320x240;'F1';'False';'bsSizeable';'poDesigned';-16777201;'Width';'False';" },
        Case { "EditAndCombo",
            "createobj('TEdit', 'E1', 'F1'); createobj('TComboBox', 'C1', 'F1'); w('E1'); w('C1');"
            " e(getprop('E1', 'Text'), getprop('E1', 'TabStop'), getprop('E1', 'Color'), getprop('E1', 'PasswordChar'),"
            " getprop('C1', 'Text'), getprop('C1', 'Style'), getprop('C1', 'ItemIndex'), getprop('C1', "
            "'DropDownCount'));",
            "121x21;145x21;'E1';'True';-16777211;0;'C1';'csDropDown';-1;8;" },
        Case { "ButtonsAndBoxes",
            "createobj('TCheckBox', 'K1', 'F1'); createobj('TRadioButton', 'R1', 'F1'); w('B1'); w('K1'); w('R1');"
            " e(getprop('B1', 'ModalResult'), getprop('B1', 'Default'), getprop('K1', 'Caption'),"
            " getprop('K1', 'Alignment'), getprop('K1', 'State'), getprop('R1', 'Checked'));",
            "75x25;97x17;113x17;0;'False';'K1';'taRightJustify';'cbUnchecked';'False';" },
        Case { "MemoAndList",
            "createobj('TMemo', 'M1', 'F1'); createobj('TListBox', 'LB', 'F1'); w('M1'); w('LB');"
            " e(getprop('M1', 'ScrollBars'), getprop('M1', 'WordWrap'), getprop('M1', 'WantReturns'),"
            " callfunc2('M1', ['Lines'], 'indexof', ['M1']), getprop('LB', 'Sorted'), getprop('LB', 'Style'));",
            "185x89;121x97;'ssNone';'True';'True';[0,M1];'False';'lbStandard';" },
        Case { "PanelAndGroupBox",
            "createobj('TPanel', 'P1', 'F1'); createobj('TGroupBox', 'G1', 'F1'); w('P1'); w('G1');"
            " e(getprop('P1', 'Caption'), getprop('P1', 'BevelOuter'), getprop('P1', 'BevelInner'),"
            " getprop('P1', 'Alignment'), getprop('P1', 'Color'), getprop('G1', 'Caption'),"
            " createobj('TButton', 'InPanel', 'P1'), createobj('TButton', 'InGroup', 'G1'));",
            "185x41;185x105;'P1';'bvRaised';'bvNone';'taCenter';-16777201;'G1';true;true;" },
        Case { "GridImageAndPages",
            "createobj('TStringGrid', 'SG', 'F1'); createobj('TImage', 'I1', 'F1'); createobj('TPageControl', 'PC', "
            "'F1');"
            " w('SG'); w('I1'); w('PC');"
            " e(getprop('SG', 'ColCount'), getprop('SG', 'FixedRows'), getprop('SG', 'Options'), getprop('I1', "
            "'Stretch'),"
            " createobj('TTabSheet', 'TS1', 'PC'), getprop('TS1', 'Caption'), getprop('TS1', 'PageIndex'));",
            "320x120;105x105;289x193;5;1;'goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,goRangeSelect';"
            "'False';true;'TS1';0;" },
        Case { "NonVisualComponents",
            "createobj('TMainMenu', 'MM', 'F1'); createobj('TMenuItem', 'MI', 'F1'); createobj('TOpenDialog', 'OD', "
            "'F1');"
            " e(getprop('T1', 'Interval'), getprop('T1', 'Enabled'), getprop('MI', 'Caption'), getprop('MI', "
            "'ShortCut'),"
            " getprop('OD', 'Options'), getprop('OD', 'FilterIndex'), isvisual('MM'), getprop('F1', 'Menu') > 0);",
            "1000;'True';'';0;'ofHideReadOnly,ofEnableSizing';1;false;true;" },
        Case { "FontAndLists",
            "createobj('TFont', 'FN', 'F1');"
            " e(getprop('FN', 'Name'), getprop('FN', 'Size'), getprop('FN', 'Height'), getprop('FN', 'Charset'),"
            " getprop('FN', 'Color'), getprop('FN', 'Style'), retprop('FN', 0), retprop('S1', -1));"
            " setprop('FN', 'Style', 'fsBold,fsItalic'); setprop('FN', 'Size', 12);"
            " e(getprop('FN', 'Style'), getprop('FN', 'Height'));",
            "'MS Sans Serif';8;-11;1;-16777208;'';'Charset';0;'fsBold,fsItalic';-16;" }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// SplitBinding takes the name up to the first colon and the event up to the first double colon.
// Everything after that, further double colons included, stays in the function, and missing parts
// come back empty, as in :onexit::any with its empty name.
TEST(EventBindingTexts, SplitAtTheFirstColonAndTheFirstDoubleColon)
{
    struct Row {
        const char* text;
        const char* name;
        const char* event;
        const char* func;
    };
    const Row rows[] = {
        { "button1:onclick::go", "button1", "onclick", "go" },
        { ":onexit::any", "", "onexit", "any" },
        { "a:b::c::d", "a", "b", "c::d" },
        { "a:b", "a", "b", "" },
        { "plain", "plain", "", "" },
    };
    for (const Row& r : rows) {
        const ql::EventBinding b = ql::SplitBinding(r.text);
        EXPECT_EQ(b.name, r.name) << r.text;
        EXPECT_EQ(b.event, r.event) << r.text;
        EXPECT_EQ(b.func, r.func) << r.text;
    }
    // RenameBindings matches the old name regardless of case, so the b1 entries follow a rename of
    // B1. It writes the new name in lower case and leaves other names alone.
    std::vector<std::string> list { "b1:onclick::f", "B2:onclick::g", "b1:onexit::h" };
    ql::RenameBindings(list, "B1", "Next");
    EXPECT_EQ(list, (std::vector<std::string> { "next:onclick::f", "B2:onclick::g", "next:onexit::h" }));
}

TEST_F(BridgeTest, ControlsSitInTheirFormAndOwnersFreeThem)
{
    run(kPrelude);
    // The lookup ignores case: b1 finds the button created as B1.
    QObject* form = ql::FindScriptObject("F1", true).qobject();
    QObject* button = ql::FindScriptObject("b1", true).qobject();
    QObject* timer = ql::FindScriptObject("T1", true).qobject();
    ASSERT_TRUE(form && button && timer);
    EXPECT_EQ(button->parent(), form);
    // Ownership is checked separately from the Qt parent, and the form itself is owned by the
    // script application object.
    EXPECT_EQ(ql::comp::ownerOf(button), form);
    // The timer is a plain QObject, not a widget, yet it is still found and freed with its owner.
    EXPECT_FALSE(timer->isWidgetType());
    EXPECT_EQ(ql::comp::ownerOf(form), &ql::scriptApplication());
    EXPECT_FALSE(static_cast<QWidget*>(form)->isVisible()); // forms start hidden
    // The wrapper carries the name; the lookup gives the list unless asked for the wrapper.
    EXPECT_EQ(ql::FindScriptObject("S1", true).classInfo()->name, "TStringList");
    EXPECT_EQ(ql::FindScriptObject("S1", false).classInfo()->name, "TObjectComp");

    // The guards turn null when their objects are deleted, so the checks below read no dangling
    // pointers after F1 frees what it owns.
    QPointer<QObject> guardButton = button, guardTimer = timer;
    // delobj on the form prints bool(true), and freeing the form also frees the button and timer
    // it owns.
    EXPECT_EQ(run("var_dump(delobj('F1'));"), "bool(true)\n");
    EXPECT_TRUE(guardButton.isNull());
    EXPECT_TRUE(guardTimer.isNull());
}

TEST_F(BridgeTest, TheEditorKeepsItsGridAfterAScriptTriedToFreeIt)
{
    // The exposed grid is refused by delobj and survives, yet scripts can still write its
    // properties.
    EXPECT_EQ(run("var_dump(delobj('StringGridTable'));"), "bool(false)\n");
    ASSERT_FALSE(m_grid.isNull());
    // Reading 150 back through the script and through the grid shows the write reached the very
    // object the editor holds.
    EXPECT_EQ(run("setprop('StringGridTable', 'Scale', 150); echo getprop('StringGridTable', 'Scale');"), "150");
    EXPECT_EQ(m_grid->Scale(), 150);
}

// A form's client area begins below its main menu, whether the controls came before the form
// was shown, before the menu was set, or after both.
TEST_F(BridgeTest, ControlsAtTopZeroSitBelowTheMainMenu)
{
    // The three buttons are created at three points: before the menu is attached, after it while
    // the form is still hidden, and after the form is shown.
    const std::string script = R"(
createobj('TForm', 'F1', '');
createobj('TButton', 'Early', 'F1');
setprop('Early', 'Top', 0);
createobj('TMainMenu', 'MM', 'F1'); createobj('TMenuItem', 'MI', 'F1');
setprop('MI', 'Caption', 'File'); callfunc2('MM', ['Items'], 'add', ['MI']);
setpropasprop('F1', 'Menu', 'MM', '');
createobj('TButton', 'Hidden', 'F1');
setprop('Hidden', 'Top', 0); setprop('Hidden', 'Left', 100);
setprop('F1', 'Visible', true);
createobj('TButton', 'Shown', 'F1');
setprop('Shown', 'Top', 0); setprop('Shown', 'Left', 200);
echo getprop('Early', 'Top'), getprop('Hidden', 'Top'), getprop('Shown', 'Top');
)";
    // Every button reads Top 0 from the script although its widget sits lower, because the
    // property counts from the client area below the menu bar.
    EXPECT_EQ(run(script), "000");
    auto* form = ql::FindScriptObject("F1", true).as<QWidget>();
    ASSERT_TRUE(form);
    // Events are processed so the shown form lays out its menu bar before its geometry is read.
    QApplication::processEvents();
    const QMenuBar* bar = form->findChild<QMenuBar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    for (const char* name : { "Early", "Hidden", "Shown" }) {
        const QWidget* button = ql::FindScriptObject(name, true).as<QWidget>();
        ASSERT_TRUE(button) << name;
        // QRect::bottom() is the last row inside the bar, so bottom() + 1 is the first row below
        // it.
        EXPECT_EQ(button->y(), bar->geometry().bottom() + 1) << name;
    }
}

TEST_F(BridgeTest, ScriptWindowShowsItsControls)
{
    // Bar, at alBottom with height 41 in a client height of 220, gets Top 220 - 41 = 179 and the
    // full width 320. The echo at the end prints both together with the check box state.
    const std::string script = R"(
createobj('TForm', 'Demo', '');
setprop('Demo', 'Caption', 'Order');
setprop('Demo', 'ClientWidth', 320);
setprop('Demo', 'ClientHeight', 220);
createobj('TPanel', 'Bar', 'Demo');
setprop('Bar', 'Height', 41);
setprop('Bar', 'Align', 'alBottom');
setprop('Bar', 'Caption', '');
createobj('TButton', 'OkButton', 'Bar');
setprop('OkButton', 'Caption', 'OK');
setprop('OkButton', 'Left', 230);
setprop('OkButton', 'Top', 8);
createobj('TLabel', 'NameLabel', 'Demo');
setprop('NameLabel', 'Caption', 'Name:');
setprop('NameLabel', 'Left', 8);
setprop('NameLabel', 'Top', 12);
createobj('TEdit', 'NameEdit', 'Demo');
setprop('NameEdit', 'Left', 60);
setprop('NameEdit', 'Top', 8);
setprop('NameEdit', 'Text', 'Quillane');
createobj('TCheckBox', 'Urgent', 'Demo');
setprop('Urgent', 'Left', 200);
setprop('Urgent', 'Top', 10);
setprop('Urgent', 'Checked', true);
createobj('TListBox', 'ItemList', 'Demo');
callfunc('ItemList', 'setbounds', [8, 40, 304, 130]);
callfunc2('ItemList', ['Items'], 'add', ['First line']);
callfunc2('ItemList', ['Items'], 'add', ['Second line']);
callfunc('ItemList', 'additem', ['Third line']);
callfunc('NameEdit', 'selectall', []);
setprop('Demo', 'Visible', true);
echo getprop('Bar', 'Top'), ',', getprop('Bar', 'Width'), ',', getprop('Urgent', 'Checked');
)";
    EXPECT_EQ(run(script), "179,320,True");
    // qobject_cast returns null unless the object is a QWidget, in which case the ASSERT stops the
    // test.
    auto* form = qobject_cast<QWidget*>(ql::FindScriptObject("Demo", true).qobject());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // Setting Caption on a script form sets its window title.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Order"));
    // Pending events are handled first so the grab shows the form after layout and painting.
    QApplication::processEvents();
    // grab() renders the widget into a pixmap, which is converted to a QImage so single pixels can
    // be read.
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The list box's white area differs from the panel's button face.
    EXPECT_NE(shot.pixel(100, 100), shot.pixel(100, 200));
    // When QL_SHOT_DIR is set, the grab is also saved there as script-window.png for inspection;
    // otherwise nothing is written.
    if (const QByteArray dir = qgetenv("QL_SHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/script-window.png"));
}

} // namespace
