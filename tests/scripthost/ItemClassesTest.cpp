// Tree views, list views and status bars: their methods and those of their items, and the
// events they raise with node and item indexes.
#include "BridgeScripts.h"
#include "HostTest.h"
#include "MethodDispatch.h"
#include "ObjectLookup.h"
#include "TreeView.h"
#include "IndexedPaths.h"
#include "ListView.h"
#include "Component.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using bridgetest::Case;
using hosttest::host;
using hosttest::run;

namespace {

// A tree view, a list view and a status bar; node() adds a node and gives its identity; tree()
// prints the tree as saved to a file, one node a "/", each level a ">".
const std::string kItemPrelude = bridgetest::kPrint + R"(
function show(...$a) { echo implode('|', $a), ';'; }
createobj('TForm', 'F1', '');
createobj('TTreeView', 'TV', 'F1');
createobj('TListView', 'LV', 'F1');
createobj('TStatusBar', 'SB', 'F1');
function node($f, $n, $t) { $r = callfunc2('TV', ['Items'], $f, [$n, $t]); return $r[0]; }
function tree() {
  $f = sys_get_temp_dir() . '/qltree' . getmypid() . '.txt';
  callfunc('TV', 'savetofile', [$f]);
  echo str_replace(["\r\n", "\t"], ['/', '>'], file_get_contents($f)), ';';
  unlink($f);
}
)";

// Runs each case as one script: the shared prelude, which creates the form, the three views and
// the helper functions, followed by the case's body. The script's printed output is compared with
// the case's expected string.
class ItemClassScripts : public ::testing::TestWithParam<Case> {
protected:
    // An ASSERT in SetUp stops the case before its body when the script engine is not active, and
    // shows the engine's error as the message.
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
    // Frees what the script created, so the next case's prelude can create F1, TV, LV and SB under
    // the same names again.
    void TearDown() override { bridgetest::freeScriptObjects(); }
};

TEST_P(ItemClassScripts, GiveTheirResults)
{
    // The expected strings show each printed value ending in ";". So the order of e(...) arguments
    // and of echo calls in a body fixes the order of the expected text.
    EXPECT_EQ(run(kItemPrelude + GetParam().body), GetParam().expected);
}

// A worked trace of the first case. B is added at top level. addfirst puts A before B, add puts C
// after B, and insert puts BC before C. addchild puts A2 under A and addchildfirst puts A1 ahead
// of it, giving A/>A1/>A2/B/BC/C/. getfirstnode then gives [0]. Adding under the unknown identity
// 99, or under the text 'x', gives '' and leaves the tree unchanged.
INSTANTIATE_TEST_SUITE_P(Items, ItemClassScripts,
    ::testing::Values(
        Case { "NodesAddedAroundOthers",
            "$b = node('add', 0, 'B'); $a = node('addfirst', $b, 'A'); $c = node('add', $b, 'C');"
            " node('insert', $c, 'BC'); node('addchild', $a, 'A2'); node('addchildfirst', $a, 'A1'); tree();"
            " e(callfunc2('TV', ['Items'], 'getfirstnode', []), node('addchild', 99, 'x'), node('add', 'x', 'y'));"
            " tree();",
            "A/>A1/>A2/B/BC/C/;[0];'';'';A/>A1/>A2/B/BC/C/;" },
        Case { "SortAndLoad",
            "$c = node('add', 0, 'c'); node('add', 0, 'B'); node('add', 0, 'a');"
            " node('addchild', $c, 'z'); node('addchild', $c, 'y');"
            " e(callfunc('TV', 'alphasort', ['False'])); tree(); e(callfunc('TV', 'alphasort', [1])); tree();"
            " $f = sys_get_temp_dir() . '/qlload' . getmypid() . '.txt';"
            " file_put_contents($f, \"X\\r\\n\\tX1\\r\\n\\t\\tX11\\r\\nY\\r\\n\");"
            " $r = callfunc('TV', 'loadfromfile', [$f]); e($r[0]); unlink($f); tree();"
            " e(getordprop('TV', ['items', 'item[2]'], 'getnext'), getordprop('TV', ['items', 'item[1]'], 'getprevsibling'),"
            " getordprop('TV', ['items', 'item[0]'], 'getlastchild'));",
            "[True,False];a/B/c/>z/>y/;[True,1];a/B/c/>y/>z/;'';X/>X1/>>X11/Y/;3;-1;1;" },
        Case { "SelectionAndNodesAtPoints",
            "$a = node('add', 0, 'A'); $b = node('add', 0, 'B'); node('add', 0, 'C'); createobj('TStringList', 'SL', 'F1');"
            " setprop('TV', 'MultiSelect', true); callfunc('TV', 'select', [$b]); callfunc('TV', 'subselect', [$a, 'True']);"
            " e(callfunc('TV', 'getselections', ['SL']), callfunc('SL', 'indexof', ['0']), callfunc('SL', 'indexof', ['1']),"
            " callfunc('TV', 'findnexttoselect', []), callfunc('TV', 'select', [0]), callfunc('TV', 'deselect', [$a]),"
            " callfunc('TV', 'getselections', ['SL']), callfunc('TV', 'isediting', []));",
            "[1,SL];[0,0];[1,1];[2];[,0];[,1];[1,SL];[False];" },
        Case { "ListViewMethods",
            "callfunc('LV', 'additem', ['alpha']); callfunc('LV', 'additem', ['beta']); callfunc('LV', 'additem', ['Alpine']);"
            " e(callfunc('LV', 'findcaption', [0, 'al', 'True', 'True', 'False']),"
            " callfunc('LV', 'findcaption', [0, 'al', 'True', 'False', 'False']),"
            " callfunc('LV', 'findcaption', [2, 'AL', 'True', 'False', 'True']),"
            " callfunc('LV', 'findcaption', [0, 'al', 'False', 'True', 'True']),"
            " callfunc('LV', 'findcaption', [0, 'alpine', 'False', 'True', 'True']),"
            " callfunc('LV', 'alphasort', []), getordprop('LV', ['items', 'item[1]'], 'caption'),"
            " callfunc('LV', 'stringwidth', ['']));"
            " setordprop('LV', ['items', 'item[0]'], 'selected', 'True'); callfunc('LV', 'deleteselected', []);"
            " e(getordprop('LV', ['items', 'item[0]'], 'caption'), callfunc2('LV', ['Items'], 'add', []),"
            " callfunc2('LV', ['Items'], 'insert', [0]), callfunc2('LV', ['Items'], 'insert', [9]),"
            " callfunc2('LV', ['Items'], 'delete', [9]), callfunc2('LV', ['Items'], 'delete', [0]),"
            " getordprop('LV', ['items', 'item[0]'], 'caption'), callfunc2('LV', ['Columns'], 'add', []),"
            " callfunc2('LV', ['Columns'], 'owner', []),"
            // a name that is no item property is the item's method: its work area (none)
            " getordprop('LV', ['items', 'item[0]'], 'workarea'));"
            " callfunc('LV', 'clear', []); e(getordprop('LV', ['items', 'item[0]'], 'caption'));",
            "[0,0,al,True,True,False];[2,0,al,True,False,False];[0,2,AL,True,False,True];[,0,al,False,True,True];"
            "[2,0,alpine,False,True,True];[True];'Alpine';[0,];"
            "'Alpine';[2];[0,0];[,9];[,9];[,0];'Alpine';[0];[LV];-1;NULL;" },
        Case { "StatusPanelsMethods",
            "e(callfunc2('SB', ['Panels'], 'add', []), callfunc2('SB', ['Panels'], 'insert', [0]),"
            " callfunc2('SB', ['Panels'], 'insert', [3]), callfunc2('SB', ['Panels'], 'additem', ['nosuch', -1]),"
            " callfunc('SB', 'flipchildren', ['True']), getprop('SB', 'Align'));"
            " setordprop('SB', ['panels[0]'], 'Text', 'first'); setordprop('SB', ['panels[0]'], 'Width', '80');"
            " e(getordprop('SB', ['panels[1]'], 'Width'), getordprop('SB', ['panels[2]'], 'Text'));",
            "[0];[0,0];[,3];[2,nosuch,-1];[,True];'alBottom';50;'';" },
        // Node events give absolute indexes, deletion children first; item events give indexes.
        Case { "EventsWithNodeAndItemIndexes",
            "foreach (['onaddition', 'ondeletion', 'onexpanding', 'onexpanded', 'oncollapsed'] as $ev) setevent('TV', $ev, "
            "'show');"
            " $a = node('add', 0, 'A'); node('addchild', $a, 'A1');"
            " setordprop('TV', ['items', 'item[0]'], 'expand', 'False'); setordprop('TV', ['items', 'item[0]'], 'collapse', "
            "'False');"
            " setordprop('TV', ['items', 'item[0]'], 'delete', ''); echo '|';"
            " foreach (['oninsert', 'ondeletion', 'onchange', 'onselectitem'] as $ev) setevent('LV', $ev, 'show');"
            " callfunc('LV', 'additem', ['a']); callfunc2('LV', ['Items'], 'insert', [0]);"
            " setordprop('LV', ['items', 'item[1]'], 'focused', 'True'); callfunc2('LV', ['Items'], 'delete', [0]);",
            "TV|0;TV|1;TV|0;TV|0;TV|0;TV|1;TV|0;|LV|0;LV|0;LV|1;LV|1;LV|0;" },
        // A deletion handler that frees the whole view ends the deleting quietly.
        Case { "DeletionHandlersFreeingTheirView",
            "function killtree(...$a) { delobj('TV'); echo 'tree gone;'; }"
            " function killlist(...$a) { delobj('LV'); echo 'list gone;'; }"
            " $a = node('add', 0, 'A'); node('addchild', $a, 'A1'); node('addchild', $a, 'A2');"
            " setevent('TV', 'ondeletion', 'killtree');"
            " e(setordprop('TV', ['items', 'item[0]'], 'delete', ''), getordprop('TV', ['items', 'item[0]'], 'getnext'));"
            " callfunc('LV', 'additem', ['a']); callfunc('LV', 'additem', ['b']); setevent('LV', 'ondeletion', 'killlist');"
            " e(callfunc('LV', 'clear', []), getordprop('LV', ['items', 'item[0]'], 'caption'));",
            "tree gone;NULL;false;list gone;[];false;" }));

// A node method through the dispatcher with a node object for a deleted node: nothing happens.
TEST(TreeNodeObjects, LookUpTheirNodeOnEveryUse)
{
    // The view is driven directly, without scripts. addNode takes a parent node (null for top
    // level), a position and a text, and returns the new node's identity; positions 0 and 1 here
    // put B after A.
    ql::comp::TTreeView view;
    const int a = view.addNode(nullptr, 0, QStringLiteral("A"));
    const int b = view.addNode(nullptr, 1, QStringLiteral("B"));
    const int b1 = view.addNode(view.nodeById(b), 0, QStringLiteral("B1"));
    // Each node object holds the view and an identity. Every dispatched call therefore finds its
    // node again through the view, which is what lets the calls after the deletion below find B
    // gone.
    ql::comp::TTreeNode nodeA(&view, a);
    ql::comp::TTreeNode nodeB(&view, b);

    // moveto: A becomes B's first child, then goes back before B.
    std::vector<ql::ScriptValue> args { {}, ql::ScriptValue::integer(b), ql::ScriptValue::integer(3) };
    // Each argument vector in these tests starts with an empty value ahead of the method's own
    // arguments; here they are the target identity b and the mode 3.
    ql::DispatchMethod(ql::comp::ObjectRef(&nodeA), "TTreeNode", "moveto", args);
    // After the move the order by absolute index is B, A, B1, so A is at 1.
    EXPECT_EQ(view.absoluteIndex(view.nodeById(a)), 1);
    EXPECT_EQ(view.nodeById(a)->parent(), view.nodeById(b));
    args = { {}, ql::ScriptValue::integer(b), ql::ScriptValue::integer(4) };
    ql::DispatchMethod(ql::comp::ObjectRef(&nodeA), "TTreeNode", "moveto", args);
    // With A back ahead of B the order is A, B, B1, and A's absolute index is 0 again.
    EXPECT_EQ(view.absoluteIndex(view.nodeById(a)), 0);
    // A node cannot move under its own child.
    args = { {}, ql::ScriptValue::integer(b1), ql::ScriptValue::integer(2) };
    // B1 is B's own child, so this move is refused and B keeps a null parent, that is, it stays at
    // top level.
    ql::DispatchMethod(ql::comp::ObjectRef(&nodeB), "TTreeNode", "moveto", args);
    EXPECT_EQ(view.nodeById(b)->parent(), nullptr);

    std::vector<ql::ScriptValue> none { {} };
    // Deleting B also deletes its child B1, which leaves only A; the next three checks confirm
    // this.
    ql::DispatchMethod(ql::comp::ObjectRef(&nodeB), "TTreeNode", "delete", none);
    EXPECT_EQ(view.nodeById(b), nullptr);
    EXPECT_EQ(view.nodeById(b1), nullptr);
    EXPECT_EQ(view.nodeCount(), 1);
    // The object of the deleted node finds it gone: no result, nothing touched.
    EXPECT_TRUE(ql::DispatchMethod(ql::comp::ObjectRef(&nodeB), "TTreeNode", "getnext", none).isNull());
    // A second delete through the same object gives null and removes nothing, so A is still the
    // only node.
    EXPECT_TRUE(ql::DispatchMethod(ql::comp::ObjectRef(&nodeB), "TTreeNode", "delete", none).isNull());
    EXPECT_EQ(view.nodeCount(), 1);
    // Identities are never given again.
    EXPECT_GT(view.addNode(nullptr, 0, QStringLiteral("C")), b1);
}

// In-place editing of a node's text, ended as the user would end it.
TEST(TreeNodeObjects, EditTextAndEndEdit)
{
    // Shown so that in-place editing can be started and its editor found under the viewport.
    ql::comp::TTreeView view;
    view.show();
    const int a = view.addNode(nullptr, 0, QStringLiteral("A"));
    ql::comp::TTreeNode node(&view, a);
    // Wraps a dispatch call and its argument vector. The leading empty value is always there; arg
    // is appended only when it is not null, so calls without an argument pass the empty value
    // alone.
    auto call = [&](const ql::comp::ObjectRef& o, const char* cls, const char* method, ql::ScriptValue arg = {}) {
        std::vector<ql::ScriptValue> args { {} };
        if (!arg.isNull())
            args.push_back(arg);
        return ql::DispatchMethod(o, cls, method, args);
    };
    // The first pass cancels, which keeps "A". The second pass commits, which stores "typed", and
    // also shows that editing can start again after an earlier edit ended.
    for (const bool cancel : { true, false }) {
        EXPECT_TRUE(call(ql::comp::ObjectRef(&node), "TTreeNode", "edittext").boolValue());
        EXPECT_TRUE(call(ql::comp::ObjectRef(&view), "TTreeView", "isediting").boolValue());
        // The in-place editor is looked for as a QLineEdit child of the viewport; setting its text
        // stands for the user's typing.
        auto* editor = view.viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("typed"));
        // endedit's boolean says whether to cancel: true drops the typed text and false writes it
        // to the node, as the check of text(0) below shows.
        call(ql::comp::ObjectRef(&node), "TTreeNode", "endedit", ql::ScriptValue::boolean(cancel));
        // Lets the editor's closing, and any deferred deletion, run before isediting is asked.
        QApplication::processEvents();
        EXPECT_FALSE(call(ql::comp::ObjectRef(&view), "TTreeView", "isediting").boolValue());
        EXPECT_EQ(view.nodeById(a)->text(0), cancel ? QStringLiteral("A") : QStringLiteral("typed"));
    }
}

// OnEdited is for the user's edits: the layer's own writes raise nothing.
TEST(ListViewEvents, EditedOnlyByTheUser)
{
    ql::comp::TListView view;
    view.show();
    std::vector<int> edited;
    // The handler records the first event argument, the item index, for each onedited call.
    ql::comp::setEventHandler(&view, "onedited",
        [&edited](QObject*, const std::vector<ql::Variant>& args) { edited.push_back(args.at(0).toInt()); });
    view.insertItem(0, QStringLiteral("a"));
    view.insertItem(1, QStringLiteral("b"));
    // These writes go through the layer itself: the caption and image index through
    // SetListItemProp, and the sub-items through setSubItems, on top of the two insertions. None
    // of them may raise onedited, so edited must still be empty afterward.
    ql::SetListItemProp(*view.itemAtIndex(1), "Caption", QStringLiteral("B"));
    ql::SetListItemProp(*view.itemAtIndex(1), "imageindex", QStringLiteral("3"));
    view.setSubItems(view.itemAtIndex(1), { QStringLiteral("s") });
    EXPECT_TRUE(edited.empty());

    // Opens the in-place editor on column 0 of item 1. Return then commits the typed text the way
    // a user would, and that commit is the one write that raises onedited.
    view.editItem(view.itemAtIndex(1), 0);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // Exactly one event, carrying the index 1 of the edited item.
    EXPECT_EQ(edited, std::vector<int> { 1 });
    EXPECT_EQ(view.itemAtIndex(1)->text(0), QStringLiteral("typed"));
}

} // namespace
