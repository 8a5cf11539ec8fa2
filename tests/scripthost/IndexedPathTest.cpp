// Indexed property paths: setordprop and getordprop through the items of trees, list views,
// menus, status bars, page controls, string grids, lists of texts and the editor's grid; every
// index outside what the control holds gives null and changes nothing.
#include "IndexedPaths.h"
#include "BridgeScripts.h"
#include "HostTest.h"
#include "ObjectLookup.h"
#include "XLCell.h"
#include "XLGrids.h"
#include "XLManager.h"
#include "XLSheet.h"

#include <QPointer>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>

using bridgetest::Case;
using hosttest::host;
using hosttest::run;

namespace {

TEST(PathIndexes, ReadFromTheirFixedPositions)
{
    struct Row {
        const char* element;
        int from;
        int expected;
    };
    const Row rows[] = {
        { "items[7]", 7, 7 },
        { "item[12]", 6, 12 },
        { "panels[3]", 8, 3 },
        { "subitems[2]", 10, 2 },
        { "items[-1]", 7, -1 },
        { "items", 7, 0 }, // no bracket
        { "items[]", 7, 0 }, // empty
        { "items[x]", 7, 0 }, // unreadable
        { "items[4", 7, 0 }, // no closing bracket
    };
    for (const Row& r : rows)
        EXPECT_EQ(ql::PathIndex(r.element, r.from), r.expected) << r.element;

    EXPECT_EQ(ql::PathCell("cells[2,5]"), std::make_pair(2, 5));
    EXPECT_EQ(ql::PathCell("cells[10,-1]"), std::make_pair(10, -1));
    EXPECT_EQ(ql::PathCell("cells[3]"), std::make_pair(0, 0));
}

// The scripts' objects: a tree of six nodes (A with A1 (with A1x) and A2, then B with B1), a list
// view with three columns and two items, a main menu with two items, a status bar with two
// panels, a page control with two pages, a string grid, a memo, a list box and a tab set.
const std::string kPathPrelude = bridgetest::kPrint + R"(
createobj('TForm', 'F1', '');
createobj('TTreeView', 'TV', 'F1');
function node($f, $n, $t) { $r = callfunc2('TV', ['Items'], $f, [$n, $t]); return $r[0]; }
$a = node('add', 0, 'A'); $a1 = node('addchild', $a, 'A1'); node('addchild', $a, 'A2');
node('addchild', $a1, 'A1x'); $b = node('add', $a, 'B'); node('addchild', $b, 'B1');
createobj('TListView', 'LV', 'F1');
callfunc2('LV', ['Columns'], 'add', []); callfunc2('LV', ['Columns'], 'add', []); callfunc2('LV', ['Columns'], 'add', []);
callfunc2('LV', ['Items'], 'add', []); callfunc2('LV', ['Items'], 'add', []);
createobj('TMainMenu', 'MM', 'F1'); createobj('TMenuItem', 'MI1', 'F1'); createobj('TMenuItem', 'MI2', 'F1');
callfunc2('MM', ['Items'], 'add', ['MI1']); callfunc2('MM', ['Items'], 'add', ['MI2']);
createobj('TStatusBar', 'SB', 'F1'); callfunc2('SB', ['Panels'], 'add', []); callfunc2('SB', ['Panels'], 'add', []);
createobj('TPageControl', 'PC', 'F1'); createobj('TTabSheet', 'TS1', 'PC'); createobj('TTabSheet', 'TS2', 'PC');
createobj('TStringGrid', 'SG', 'F1');
createobj('TMemo', 'M1', 'F1'); callfunc2('M1', ['Lines'], 'clear', []);
callfunc2('M1', ['Lines'], 'add', ['a']); callfunc2('M1', ['Lines'], 'add', ['b']); callfunc2('M1', ['Lines'], 'add', ['c']);
createobj('TListBox', 'LB', 'F1'); callfunc('LB', 'additem', ['x']);
createobj('TTabSet', 'TB', 'F1'); callfunc2('TB', ['Tabs'], 'add', ['t0']);
)";

// The editor's grid exposed under its name, with a sheet whose cells are filled on demand: a
// cell holds "filled c,r" once its fill ran.
class IndexedPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        m_hostForm = std::make_unique<QWidget>();
        m_hostForm->setObjectName(QStringLiteral("FormEditBase1"));
        m_sheet = std::make_unique<ql::TXLSheet>();
        m_sheet->SetColCount(10);
        m_sheet->SetRowCount(10);
        m_sheet->SetTitleCols(1);
        m_sheet->SetTitleRows(1);
        m_sheet->OnFillCell = [this](QObject*, int col, int row) {
            ++fills;
            ql::TXLCell* cell = m_sheet->GetCell(col, row);
            cell->SetAsStringText(QStringLiteral("filled %1,%2").arg(col).arg(row));
            cell->SetFilled(true);
        };
        m_grid = new ql::TXLGrid(m_hostForm.get());
        m_grid->setObjectName(QStringLiteral("StringGridTable"));
        m_grid->SetSheet(m_sheet.get());
        m_tabs = new QTabBar(m_hostForm.get());
        m_tabs->setObjectName(QStringLiteral("TabSet"));
        m_tabs->addTab(QStringLiteral("Table1"));
        m_tabs->addTab(QStringLiteral("Table2"));
        host().ExposedComponents.Count = 0;
        ASSERT_TRUE(ql::ExposeComponent(m_grid));
        ASSERT_TRUE(ql::ExposeComponent(m_tabs));
    }
    void TearDown() override
    {
        host().ExposedComponents.Count = 0;
        bridgetest::freeScriptObjects();
        m_hostForm.reset();
        m_sheet.reset();
    }
    int fills = 0;
    std::unique_ptr<QWidget> m_hostForm;
    std::unique_ptr<ql::TXLSheet> m_sheet;
    QPointer<ql::TXLGrid> m_grid;
    QPointer<QTabBar> m_tabs;
};

class IndexedPathScripts : public IndexedPathTest, public ::testing::WithParamInterface<Case> { };

TEST_P(IndexedPathScripts, GiveTheirResults)
{
    EXPECT_EQ(run(kPathPrelude + GetParam().body), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, IndexedPathScripts,
    ::testing::Values(
        // Nodes by absolute index over the whole tree: 0 A, 1 A1, 2 A1x, 3 A2, 4 B, 5 B1.
        Case { "TreeNodesByAbsoluteIndex",
            "e(getordprop('TV', ['items', 'item[4]'], 'getfirstchild'), getordprop('TV', ['items', 'item[0]'], 'getnext'),"
            " getordprop('TV', ['items', 'item[0]'], 'GetNextSibling'), getordprop('TV', ['items', 'item[3]'], 'getprev'),"
            " getordprop('TV', ['items', 'item[5]'], 'getnextsibling'), getordprop('TV', ['items', 'item[0]'], 'getlastchild'),"
            " getordprop('TV', ['items', 'item[2]'], 'isfirstnode'), getordprop('TV', ['items', 'item[0]'], 'isfirstnode'));",
            "5;1;4;2;-1;3;false;true;" },
        // expand with True takes the children along; before it the next visible node of A is B.
        Case { "TreeNodeExpandThroughSetordprop",
            "e(getordprop('TV', ['items', 'item[0]'], 'getnextvisible'));"
            " e(setordprop('TV', ['items', 'item[0]'], 'expand', 'True'));"
            " e(getordprop('TV', ['items', 'item[0]'], 'getnextvisible'), getordprop('TV', ['items', 'item[1]'], "
            "'getnextvisible'));",
            "4;NULL;1;2;" },
        // A node's text, read and written through the path as a list view item's caption is;
        // the write is completed inside the path and gives false, as those do.
        Case { "TreeNodeText",
            "e(getordprop('TV', ['items', 'item[1]'], 'text'), setordprop('TV', ['items', 'item[1]'], 'Text', "
            "'renamed'),"
            " getordprop('TV', ['items', 'item[1]'], 'TEXT'), getordprop('TV', ['items', 'item[2]'], 'text'),"
            " setordprop('TV', ['items', 'item[9]'], 'text', 'x'));",
            "'A1';false;'renamed';'A1x';NULL;" },
        // A deleted node's identity finds nothing: adding under it does nothing.
        Case { "DeletedNodeIdentityFindsNothing",
            "setordprop('TV', ['items', 'item[1]'], 'delete', '');"
            " e(callfunc2('TV', ['Items'], 'addchild', [$a1, 'x']), getordprop('TV', ['items', 'item[1]'], 'getnext'),"
            " getordprop('TV', ['items', 'item[4]'], 'getnext'));",
            "[,2,x];2;NULL;" },
        Case { "ListViewItemsAndColumns",
            "e(setordprop('LV', ['items', 'item[0]'], 'caption', 'first'), getordprop('LV', ['items', 'item[0]'], 'Caption'),"
            " setordprop('LV', ['items', 'item[1]'], 'selected', 'True'), getordprop('LV', ['items', 'item[1]'], 'selected'),"
            " getordprop('LV', ['items', 'item[0]'], 'selected'), getordprop('LV', ['items', 'item[1]'], 'caption'),"
            " setordprop('LV', ['items', 'item[0]'], 'imageindex', 'x'), getordprop('LV', ['items', 'item[0]'], 'imageindex'),"
            // a name that is no item property goes to the item's methods, which know no such one
            " getordprop('LV', ['items', 'item[0]'], 'nosuch'));"
            " e(setordprop('LV', ['columns', 'items[1]'], 'Width', '120'), getordprop('LV', ['columns', 'items[1]'], 'Width'),"
            " getordprop('LV', ['columns', 'items[0]'], 'Width'), setordprop('LV', ['Columns', 'Items[2]'], 'Caption', 'Size'),"
            " getordprop('LV', ['columns', 'items[2]'], 'caption'));",
            "false;'first';false;true;false;false;false;0;NULL;true;120;50;true;'Size';" },
        // Sub-item lists: their methods through the path, their lines by number.
        Case { "ListViewSubItems",
            "e(setordprop('LV', ['items', 'item[0]', 'subitems[0]'], 'add', 's0'),"
            " setordprop('LV', ['items', 'item[0]', 'subitems[0]'], 'add', 's1'),"
            " getordprop('LV', ['items', 'item[0]', 'subitems[1]'], ''),"
            " setordprop('LV', ['items', 'item[0]', 'subitems[1]'], '', 'S1'),"
            " getordprop('LV', ['items', 'item[0]', 'subitems[1]'], ''), getordprop('LV', ['items', 'item[0]', 'subitems'], ''),"
            " getordprop('LV', ['items', 'item[1]', 'subitems[0]'], ''));",
            "0;1;'s1';true;'S1';'s0';NULL;" },
        Case { "MenuItemsByPath",
            "e(setordprop('MM', ['items'], 'caption', 'Root'), getordprop('MM', ['items'], 'Caption'),"
            " setordprop('MM', ['items[0]'], 'caption', 'File'), getprop('MI1', 'Caption'),"
            " setordprop('MM', ['items[1]'], 'Checked', 'True'), getprop('MI2', 'Checked'),"
            " getordprop('MM', ['items[1]'], 'name'));",
            "true;'Root';true;'File';true;'True';'MI2';" },
        Case { "StatusPanels",
            "e(setordprop('SB', ['panels[1]'], 'Text', 'Ready'), getordprop('SB', ['panels[1]'], 'Text'),"
            " getordprop('SB', ['panels[0]'], 'Width'), getordprop('SB', ['panels[0]'], 'bevel'),"
            " getordprop('SB', ['panels[0]'], 'userighttoleftalignment'), getordprop('SB', ['panels[0]'], 'text'));",
            "true;'Ready';50;'pbLowered';false;'';" },
        // An object-valued property takes the object that the text names; none when nothing has
        // that name; an object of another class is not written.
        Case { "ObjectValuedPropertiesByName",
            "createobj('TPopupMenu', 'PM', 'F1');"
            " e(setordprop('PC', ['pages[0]'], 'PopupMenu', 'PM'), getordprop('PC', ['pages[0]'], 'PopupMenu') > 0,"
            " setordprop('PC', ['pages[0]'], 'PopupMenu', 'SB'), getordprop('PC', ['pages[0]'], 'PopupMenu') > 0,"
            " setordprop('PC', ['pages[0]'], 'PopupMenu', 'nosuch'), getordprop('PC', ['pages[0]'], 'PopupMenu'));",
            "true;true;true;true;true;0;" },
        Case { "PagesOfAPageControl",
            "e(setordprop('PC', ['pages[1]'], 'caption', 'Second'), getprop('TS2', 'Caption'),"
            " getordprop('PC', ['pages[0]'], 'Name'));",
            "true;'Second';'TS1';" },
        // A string grid's cells are completed inside the path: a write gives false, an empty cell
        // reads false.
        Case { "StringGridCells",
            "e(setordprop('SG', ['cells[1,2]'], '', 'abc'), getordprop('SG', ['cells[1,2]'], ''),"
            " getordprop('SG', ['cells[0,0]'], ''), getordprop('SG', ['CELLS[1,2]'], 'anything'));",
            "false;'abc';false;'abc';" },
        Case { "LinesOfMemosListBoxesAndTabSets",
            "e(setordprop('M1', ['lines[2]'], '', 'C'), getordprop('M1', ['lines[2]'], ''), getordprop('M1', ['lines'], ''),"
            " getordprop('LB', ['items[0]'], ''), getordprop('LB', ['items[0]'], 'Count'), getordprop('TB', ['tabs[0]'], ''),"
            " setordprop('M1', ['lines[0]'], 'add', 'd'), getordprop('M1', ['lines[3]'], ''));",
            "true;'C';'a';'x';NULL;'t0';3;'d';" },
        // A radio group's items are its buttons' captions: read, written, counted through the
        // list's methods, and one past the end refused.
        Case { "RadioGroupItems",
            "createobj('TRadioGroup', 'RG', 'F1'); callfunc2('RG', ['Items'], 'add', ['one']);"
            " callfunc2('RG', ['Items'], 'add', ['two']);"
            " e(getordprop('RG', ['items[1]'], ''), setordprop('RG', ['items[0]'], '', 'First'),"
            " callfunc2('RG', ['Items'], 'indexof', ['first'])[0], setordprop('RG', ['items[0]'], 'add', 'three'),"
            " getordprop('RG', ['items[2]'], ''), getordprop('RG', ['items[3]'], ''));",
            "'two';true;'0';2;'three';NULL;" },
        Case { "NoFormMatches",
            "e(getordprop('F1', ['items[0]'], ''), setordprop('TV', ['nodes[0]'], 'expand', 'True'),"
            " getordprop('nosuch', ['items'], ''), setordprop('LV', ['columns', 'x'], 'Width', '1'));",
            "false;false;false;false;" },
        // The path given no array is refused by the handler: null.
        Case { "PathNotAnArray", "e(getordprop('LV', null, 'caption'));", "NULL;" }));

// Every index outside what the control holds gives null and leaves everything as it was.
TEST_F(IndexedPathTest, OutOfRangeIndexesGiveNullAndChangeNothing)
{
    const std::string body = R"(
$forms = [
  ['TV', ['items', 'item[6]'], 'expand'], ['TV', ['items', 'item[-1]'], 'expand'],
  ['LV', ['items', 'item[2]'], 'caption'], ['LV', ['items', 'item[-1]'], 'caption'],
  ['LV', ['columns', 'items[3]'], 'Caption'], ['LV', ['items', 'item[0]', 'subitems[0]'], ''],
  ['LV', ['items', 'item[5]', 'subitems[0]'], 'add'],
  ['MM', ['items[2]'], 'caption'], ['MM', ['items[-1]'], 'caption'],
  ['SB', ['panels[2]'], 'Text'], ['PC', ['pages[2]'], 'caption'],
  ['SG', ['cells[5,0]'], ''], ['SG', ['cells[0,5]'], ''], ['SG', ['cells[1,-1]'], ''],
  ['M1', ['lines[3]'], ''], ['M1', ['lines[-1]'], ''], ['LB', ['items[1]'], ''], ['TB', ['tabs[1]'], ''],
  ['StringGridTable', ['sheet', 'cells[10,0]'], 'AsString'], ['StringGridTable', ['sheet', 'cells[0,10]'], 'AsString'],
  ['StringGridTable', ['sheet', 'cells[-2,0]'], 'AsString'],
];
foreach ($forms as $f) { e(setordprop($f[0], $f[1], $f[2], 'X'), getordprop($f[0], $f[1], $f[2])); }
e(callfunc2('LV', ['Items'], 'indexof', ['nosuch']), getprop('MI1', 'Caption'), getordprop('SG', ['cells[4,4]'], ''),
  getordprop('M1', ['lines[0]'], ''), getordprop('M1', ['lines[2]'], ''), getordprop('LB', ['items[0]'], ''));
)";
    std::string expected;
    for (int i = 0; i < 21; ++i)
        expected += "NULL;NULL;";
    expected += "[-1,nosuch];'';false;'a';'c';'x';";
    EXPECT_EQ(run(kPathPrelude + body), expected);
    EXPECT_EQ(fills, 0);
}

TEST_F(IndexedPathTest, EditorGridCellsAreFilledBeforeTheyAreRead)
{
    EXPECT_EQ(run(bridgetest::kPrint
                  + "e(getordprop('StringGridTable', ['sheet', 'cells[2,3]'], 'AsString'),"
                    " getordprop('StringGridTable', ['Sheet', 'Cells[2,3]'], 'asstring'));"),
        "'filled 2,3';'filled 2,3';");
    EXPECT_EQ(fills, 1); // the second read found the cell filled

    EXPECT_EQ(run(bridgetest::kPrint + "e(setordprop('StringGridTable', ['sheet', 'cells[4,5]'], 'AsString', 'typed'));"),
        "true;");
    EXPECT_EQ(m_sheet->GetCell(4, 5)->AsStringText(), QStringLiteral("typed"));
    EXPECT_EQ(fills, 2); // filled first, then written over

    // Title cells have negative coordinates.
    EXPECT_EQ(run(bridgetest::kPrint + "e(getordprop('StringGridTable', ['sheet', 'cells[-1,-1]'], 'AsString'));"),
        "'filled -1,-1';");
    EXPECT_EQ(fills, 3);
}

// The editor's tab set: its tabs are lines of its list of tab texts.
TEST_F(IndexedPathTest, EditorTabSetTabs)
{
    EXPECT_EQ(run(bridgetest::kPrint
                  + "e(getordprop('TabSet', ['tabs[1]'], ''), setordprop('TabSet', ['tabs[0]'], '', 'Prices'),"
                    " getordprop('TabSet', ['tabs[2]'], ''));"),
        "'Table2';true;NULL;");
    EXPECT_EQ(m_tabs->tabText(0), QStringLiteral("Prices"));
    EXPECT_EQ(m_tabs->count(), 2);
}

TEST_F(IndexedPathTest, EditorGridCellClassByName)
{
    EXPECT_EQ(run(bridgetest::kPrint
                  + "e(setordprop('StringGridTable', ['sheet', 'cells[2,3]'], 'cellclass', 'Integer'),"
                    " setordprop('StringGridTable', ['sheet', 'cells[3,3]'], 'CellClass', 'bOOLEAN'));"),
        "false;false;");
    EXPECT_EQ(m_sheet->GetCellClass(2, 3), &ql::XLCellClasses::TXLCInteger);
    EXPECT_EQ(m_sheet->GetCellClass(3, 3), &ql::XLCellClasses::TXLCBoolean);
    EXPECT_EQ(fills, 2); // each cell was filled before its class changed

    const ql::TXLCellClass before = m_sheet->GetCellClass(2, 3);
    EXPECT_EQ(run(bridgetest::kPrint + "e(setordprop('StringGridTable', ['sheet', 'cells[2,3]'], 'cellclass', 'nosuch'));"),
        "false;");
    EXPECT_EQ(m_sheet->GetCellClass(2, 3), before);
}

} // namespace
