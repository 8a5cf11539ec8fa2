#include "GridTestFixture.h"
#include "MouseEvents.h"
#include "XLViewHooks.h"

#include <QApplication>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ql;

using namespace sheettest;

namespace {

class GridTest : public GridFixture {
protected:
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(grid->ActivePane(), Qt::Key(key), mods);
    }
    void SetStyles(int col, int row, TXLCellStyles styles) { sheet->GetCell(col, row)->SetStyles(styles); }
};

TEST(GridViewHooks, AncestorWindowFollowsTheParentChain)
{
    QWidget top;
    QWidget* mid = new QWidget(&top);
    QWidget* leaf = new QWidget(mid);
    EXPECT_TRUE(IsAncestorWindow(&top, leaf));
    EXPECT_TRUE(IsAncestorWindow(leaf, leaf));
    EXPECT_FALSE(IsAncestorWindow(leaf, &top));
    EXPECT_FALSE(IsAncestorWindow(nullptr, leaf));
}

TEST_F(GridTest, AttachesToTheSheetAndDetachesOnEitherSide)
{
    EXPECT_EQ(sheet->GridCount(), 1);
    EXPECT_EQ(grid->Pane(sClient)->Color, clNone);
    for (TXLView* pane : { grid->Pane(sCols), grid->Pane(sRows), grid->Pane(sTitle), grid->Pane(sClient) })
        EXPECT_EQ(pane->Section(), sheet->Section(pane->Sector()));
    int changed = 0;
    grid->OnSheetChanged = [&](QObject* sender) {
        EXPECT_EQ(sender, grid.get());
        ++changed;
    };
    grid->SetSheet(sheet.get());
    EXPECT_EQ(changed, 0);
    sheet.reset();
    EXPECT_EQ(grid->Sheet(), nullptr);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(grid->Pane(sClient)->Section(), nullptr);
    EXPECT_EQ(grid->GetSelection(), nullptr);
    EXPECT_EQ(grid->Pane(sClient)->Extent(), QSize(0, 0));
    EXPECT_EQ(grid->Pane(sClient)->Color, clBtnFace);
    // Without a sheet keys and the current cell do nothing.
    grid->SetCurCell(QPoint(2, 2));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 0));
}

TEST_F(GridTest, LaysOutTheFourPanesFromTheTitleSizes)
{
    EXPECT_EQ(grid->Pane(sTitle)->geometry(), QRect(0, 0, 30, 18));
    EXPECT_EQ(grid->Pane(sCols)->geometry(), QRect(30, 0, 370, 18));
    EXPECT_EQ(grid->Pane(sRows)->geometry(), QRect(0, 18, 30, 282));
    EXPECT_EQ(grid->Pane(sClient)->geometry(), QRect(30, 18, 370, 282));
    EXPECT_EQ(Client()->Extent(), QSize(300, 800));
    EXPECT_EQ(grid->Pane(sCols)->Extent(), QSize(300, 18));
    EXPECT_EQ(grid->Pane(sRows)->Extent(), QSize(30, 800));

    grid->SetOptions(grid->Options() - TXLOptions { oTitleRows });
    EXPECT_EQ(grid->Pane(sRows)->width(), 0);
    EXPECT_EQ(grid->Pane(sTitle)->width(), 0);
    EXPECT_EQ(grid->Pane(sCols)->geometry(), QRect(0, 0, 400, 18));
    grid->SetOptions(grid->Options() - TXLOptions { oTitleCols });
    EXPECT_EQ(grid->Pane(sClient)->geometry(), QRect(0, 0, 400, 300));
}

TEST_F(GridTest, ScaleIsClampedAndScalesEachLineSeparately)
{
    int scaled = 0;
    grid->OnScaleChanged = [&](QObject*) { ++scaled; };
    grid->SetScale(10);
    EXPECT_EQ(grid->Scale(), 25);
    grid->SetScale(600);
    EXPECT_EQ(grid->Scale(), 500);
    EXPECT_EQ(scaled, 2);
    grid->SetScale(500);
    EXPECT_EQ(scaled, 2);

    sheet->SetSize(0, axCols, 60);
    sheet->SetSize(0, axRows, 15);
    grid->SetScale(150);
    EXPECT_EQ(grid->ScaledList(axCols, skClient).GetValue(0), 90);
    EXPECT_EQ(grid->ScaledList(axRows, skClient).GetValue(0), 22);
    EXPECT_EQ(grid->ScaleValue(15), 22);
    EXPECT_EQ(grid->UnscaleValue(22), 14);
    EXPECT_EQ(Client()->Extent().width(), 90 + 5 * 75);
    EXPECT_EQ(Client()->Extent().height(), 22 + 39 * 30);
    // The title strip follows the scale too.
    EXPECT_EQ(grid->Pane(sTitle)->geometry(), QRect(0, 0, 45, 27));
    // One line changed in the sheet: only that line's scaled size.
    sheet->SetSize(2, axCols, 10);
    EXPECT_EQ(grid->ScaledList(axCols, skClient).GetValue(2), 15);
    EXPECT_EQ(Client()->Extent().width(), 90 + 4 * 75 + 15);
}

TEST_F(GridTest, ContentSizesBeyondThirtyTwoBitsDoNotWrap)
{
    sheet->SetColDefWidth(3000);
    sheet->SetColCount(1000000);
    grid->SetScale(500);
    EXPECT_EQ(grid->ScaledList(axCols, skClient).GetValue(5), 15000);
    EXPECT_EQ(Client()->Extent().width(), INT_MAX);
    EXPECT_GT(Client()->Extent().height(), 0);
}

TEST_F(GridTest, ScrollsDecideTheClientScrollBars)
{
    sheet->SetColCount(30);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    EXPECT_TRUE(Client()->ScrollBarInfo(Qt::Horizontal).Visible);
    EXPECT_TRUE(Client()->ScrollBarInfo(Qt::Vertical).Visible);
    EXPECT_FALSE(grid->Pane(sCols)->ScrollHorz);
    grid->SetScrolls(TXLScrolls { sbVertical });
    EXPECT_FALSE(Client()->ScrollBarInfo(Qt::Horizontal).Visible);
    EXPECT_TRUE(Client()->ScrollBarInfo(Qt::Vertical).Visible);
    grid->SetScrolls(TXLScrolls {});
    EXPECT_FALSE(Client()->ScrollBarInfo(Qt::Vertical).Visible);
    EXPECT_EQ(Client()->ClientSize(), Client()->size());
}

TEST_F(GridTest, CurCellUsesSheetCoordinatesAndActivatesThePane)
{
    int curChanged = 0;
    grid->OnCurChanged = [&](QObject*) { ++curChanged; };
    grid->SetCurCell(QPoint(-1, 3));
    EXPECT_EQ(grid->ActivePane(), grid->Pane(sRows));
    EXPECT_TRUE(grid->Pane(sRows)->Active);
    EXPECT_FALSE(Client()->Active);
    EXPECT_EQ(grid->Pane(sRows)->CurrentCell(), QPoint(0, 3));
    EXPECT_EQ(grid->GetCurCell(), QPoint(-1, 3));
    EXPECT_EQ(grid->GetSelection(), grid->Pane(sRows)->Selection());
    EXPECT_EQ(curChanged, 1);

    grid->SetCurCell(QPoint(2, 4));
    EXPECT_EQ(grid->ActivePane(), Client());
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 4));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 4, 3, 5));
    // The title panes' current lines follow the client's.
    EXPECT_EQ(grid->Pane(sCols)->CurrentCell().x(), 2);
    EXPECT_EQ(grid->Pane(sRows)->CurrentCell().y(), 4);
    grid->SetCurRow(7);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 7));
    grid->SetCurCol(-1);
    EXPECT_EQ(grid->GetCurCell(), QPoint(-1, 7));
    // Beyond the counts nothing changes.
    for (QPoint p : { QPoint(6, 0), QPoint(0, 40), QPoint(-2, 0), QPoint(0, -2) }) {
        grid->SetCurCell(p);
        EXPECT_EQ(grid->GetCurCell(), QPoint(-1, 7));
    }
}

struct KeyCase {
    const char* name;
    QPoint start;
    int key;
    Qt::KeyboardModifiers mods;
    QPoint current;
    TXLRect selection;
};

TEST_F(GridTest, KeyTableMovesTheCurrentCellAndShiftExtends)
{
    // Client pane: 6 columns by 40 rows; 282 - 0 pixels high, 20 per row.
    sheet->Section(sClient)->Merge(TXLRect(2, 2, 4, 4));
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        { "right", { 0, 0 }, Qt::Key_Right, none, { 1, 0 }, { 1, 0, 2, 1 } },
        { "down", { 0, 0 }, Qt::Key_Down, none, { 0, 1 }, { 0, 1, 1, 2 } },
        { "left at edge", { 0, 5 }, Qt::Key_Left, none, { 0, 5 }, { 0, 5, 1, 6 } },
        { "up at edge", { 3, 0 }, Qt::Key_Up, none, { 3, 0 }, { 3, 0, 4, 1 } },
        { "right at last column", { 5, 1 }, Qt::Key_Right, none, { 5, 1 }, { 5, 1, 6, 2 } },
        { "down at last row", { 1, 39 }, Qt::Key_Down, none, { 1, 39 }, { 1, 39, 2, 40 } },
        { "right into merged", { 1, 3 }, Qt::Key_Right, none, { 2, 2 }, { 2, 2, 4, 4 } },
        { "right out of merged", { 2, 2 }, Qt::Key_Right, none, { 4, 2 }, { 4, 2, 5, 3 } },
        { "down out of merged", { 2, 2 }, Qt::Key_Down, none, { 2, 4 }, { 2, 4, 3, 5 } },
        { "up into merged", { 3, 4 }, Qt::Key_Up, none, { 2, 2 }, { 2, 2, 4, 4 } },
        { "home", { 4, 6 }, Qt::Key_Home, none, { 0, 6 }, { 0, 6, 1, 7 } },
        { "end", { 1, 6 }, Qt::Key_End, none, { 5, 6 }, { 5, 6, 6, 7 } },
        { "ctrl end", { 1, 6 }, Qt::Key_End, ctrl, { 5, 39 }, { 5, 39, 6, 40 } },
        { "ctrl home", { 4, 30 }, Qt::Key_Home, ctrl, { 0, 0 }, { 0, 0, 1, 1 } },
        { "page down", { 1, 0 }, Qt::Key_PageDown, none, { 1, 14 }, { 1, 14, 2, 15 } },
        { "page up near top", { 1, 5 }, Qt::Key_PageUp, none, { 1, 0 }, { 1, 0, 2, 1 } },
        { "ctrl page down", { 1, 5 }, Qt::Key_PageDown, ctrl, { 1, 39 }, { 1, 39, 2, 40 } },
        { "ctrl page up", { 1, 20 }, Qt::Key_PageUp, ctrl, { 1, 0 }, { 1, 0, 2, 1 } },
        { "ctrl right", { 1, 1 }, Qt::Key_Right, ctrl, { 2, 1 }, { 2, 1, 3, 2 } },
        { "shift right", { 0, 0 }, Qt::Key_Right, shift, { 0, 0 }, { 0, 0, 2, 1 } },
        { "shift left", { 3, 6 }, Qt::Key_Left, shift, { 3, 6 }, { 2, 6, 4, 7 } },
        { "shift down over merged", { 2, 1 }, Qt::Key_Down, shift, { 2, 1 }, { 2, 1, 4, 4 } },
        { "shift up at top", { 1, 0 }, Qt::Key_Up, shift, { 1, 0 }, { 1, 0, 2, 1 } },
        { "shift page down", { 1, 2 }, Qt::Key_PageDown, shift, { 1, 2 }, { 1, 2, 2, 23 } },
        { "shift page up", { 1, 30 }, Qt::Key_PageUp, shift, { 1, 30 }, { 1, 10, 2, 31 } },
        { "shift end", { 1, 8 }, Qt::Key_End, shift, { 1, 8 }, { 1, 8, 6, 9 } },
        { "shift home", { 4, 8 }, Qt::Key_Home, shift, { 4, 8 }, { 0, 8, 5, 9 } },
        { "alt down", { 1, 1 }, Qt::Key_Down, Qt::AltModifier, { 1, 1 }, { 1, 1, 2, 2 } },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCurCell(c.start);
        Key(c.key, c.mods);
        EXPECT_EQ(grid->GetCurCell(), c.current);
        EXPECT_EQ(Client()->Cursor(), Client()->CurrentCell());
        const TXLRect s = Client()->SelectionRect();
        EXPECT_EQ(s, c.selection) << s.Left << "," << s.Top << "," << s.Right << "," << s.Bottom;
    }
}

TEST_F(GridTest, ShiftKeysGrowAndShrinkFromTheFixedCell)
{
    grid->SetCurCell(QPoint(2, 5));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 5, 4, 7));
    // Back past the current cell: the moving corner crosses it.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 5, 3, 7));
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(0, 5, 3, 7));
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 5));
    // A plain arrow collapses the selection again.
    Key(Qt::Key_Down);
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 6, 3, 7));

    // Without oRangeSelect Shift moves the cell like a plain key.
    grid->SetOptions(grid->Options() - TXLOptions { oRangeSelect });
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetCurCell(), QPoint(3, 6));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(3, 6, 4, 7));
}

TEST_F(GridTest, KeysInTitlePanesMoveWithinTheirSection)
{
    grid->SetCurCell(QPoint(-1, 3));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCurCell(), QPoint(-1, 4));
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(-1, 4));
    // Scrolling the row titles by keys takes the client rows along.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->GetCurCell(), QPoint(-1, 39));
    EXPECT_GT(grid->Pane(sRows)->Offset().y(), 0);
    EXPECT_EQ(Client()->Offset().y(), grid->Pane(sRows)->Offset().y());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Client()->Offset().y(), 0);
    EXPECT_EQ(grid->Pane(sRows)->Offset().y(), 0);
    // The client pane, narrowed by its horizontal scroll bar, scrolls further than the strip
    // alone could; the strip follows it, also after a resize.
    sheet->SetColCount(30);
    ASSERT_TRUE(Client()->ScrollBarInfo(Qt::Horizontal).Visible);
    grid->SetCurCell(QPoint(0, 0));
    Key(Qt::Key_End, Qt::ControlModifier);
    const int bottom = Client()->Extent().height() - Client()->ClientSize().height();
    const TXLView* rows = grid->Pane(sRows);
    EXPECT_GT(bottom, rows->Extent().height() - rows->height());
    EXPECT_EQ(Client()->Offset().y(), bottom);
    EXPECT_EQ(rows->Offset().y(), bottom);
    grid->resize(420, 300);
    EXPECT_EQ(Client()->Offset().y(), bottom);
    EXPECT_EQ(rows->Offset().y(), bottom);
    sheet->SetColCount(6);
    grid->SetCurCell(QPoint(2, -1));
    EXPECT_EQ(grid->ActivePane(), grid->Pane(sCols));
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(3, -1));
    Key(Qt::Key_End);
    EXPECT_EQ(grid->GetCurCell(), QPoint(5, -1));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCurCell(), QPoint(5, -1));
}

TEST_F(GridTest, ArrowsSkipWhatCannotBeSelected)
{
    sheet->SetSize(1, axCols, 0);
    SetStyles(2, 0, TXLCellStyles { csHidden });
    SetStyles(3, 0, TXLCellStyles { csProtect });
    grid->SetCurCell(QPoint(0, 0));
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 0));
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 0));
    // Read-only cells can still be selected.
    SetStyles(0, 1, TXLCellStyles { csReadOnly });
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 1));
    // Home lands on a cell that cannot be selected: the search goes right from there.
    grid->SetCurCell(QPoint(4, 5));
    SetStyles(0, 5, TXLCellStyles { csHidden });
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 5));
}

TEST_F(GridTest, WrapKeysWrapsAtTheEdgesOnlyWhenSet)
{
    grid->SetCurCell(QPoint(5, 2));
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(5, 2));
    grid->SetOptions(grid->Options() + TXLOptions { oWrapKeys });
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 3));
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->GetCurCell(), QPoint(5, 2));
    grid->SetCurCell(QPoint(5, 39));
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 0));
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->GetCurCell(), QPoint(5, 39));
    grid->SetCurCell(QPoint(2, 39));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCurCell(), QPoint(3, 0));
}

TEST_F(GridTest, NextCellStopsAfterOneRoundWhenNothingIsSelectable)
{
    sheet->SetColCount(3);
    sheet->SetRowCount(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            SetStyles(c, r, TXLCellStyles { csProtect });
    grid->SetOptions(grid->Options() + TXLOptions { oWrapKeys });
    for (TXLDirection d : { dLeft, dUp, dRight, dDown }) {
        QPoint p(1, 1);
        EXPECT_FALSE(grid->NextCell(Client(), p, d, false)) << int(d);
        EXPECT_EQ(p, QPoint(1, 1));
    }
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 0));
}

TEST_F(GridTest, EnterStepsStayInsideAMultiCellSelection)
{
    grid->SetCurCell(QPoint(1, 1));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 3, 3));
    // Last key was Down; EnterDir dAuto follows it, and wraps inside the selection.
    const QPoint expected[] = { { 1, 2 }, { 2, 1 }, { 2, 2 }, { 1, 1 } };
    for (QPoint e : expected) {
        ASSERT_TRUE(grid->MoveCursor(dAuto, false));
        EXPECT_EQ(grid->GetCurCell(), e);
        EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 3, 3));
    }
    ASSERT_TRUE(grid->MoveCursor(dAuto, true));
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 2));
    // A single cell: the whole section without wrapping.
    grid->SetCurCell(QPoint(3, 39));
    EXPECT_FALSE(grid->MoveCursor(dDown, false));
    grid->EnterDir = dRight;
    ASSERT_TRUE(grid->MoveCursor(dAuto, false));
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 39));
}

TEST_F(GridTest, HitTestFindsCellsAndLineBorders)
{
    QPoint cell;
    // Client pane: borders count only in title panes when the sheet has titles.
    EXPECT_EQ(grid->HitTest(Client(), QPoint(49, 5), cell), TXLHitArea::Cell);
    EXPECT_EQ(cell, QPoint(0, 0));
    EXPECT_EQ(grid->HitTest(Client(), QPoint(75, 30), cell), TXLHitArea::Cell);
    EXPECT_EQ(cell, QPoint(1, 1));
    EXPECT_EQ(grid->HitTest(Client(), QPoint(305, 5), cell), TXLHitArea::Nothing);
    TXLView* cols = grid->Pane(sCols);
    EXPECT_EQ(grid->HitTest(cols, QPoint(47, 5), cell), TXLHitArea::ColBorder);
    EXPECT_EQ(cell, QPoint(0, 0));
    EXPECT_EQ(grid->HitTest(cols, QPoint(51, 5), cell), TXLHitArea::ColBorder);
    EXPECT_EQ(cell, QPoint(0, 0));
    EXPECT_EQ(grid->HitTest(cols, QPoint(70, 5), cell), TXLHitArea::Cell);
    EXPECT_EQ(cell, QPoint(1, 0));
    // The first pixel of the content is the border of no line.
    EXPECT_EQ(grid->HitTest(cols, QPoint(0, 5), cell), TXLHitArea::Nothing);
    TXLView* rows = grid->Pane(sRows);
    EXPECT_EQ(grid->HitTest(rows, QPoint(10, 18), cell), TXLHitArea::RowBorder);
    EXPECT_EQ(cell, QPoint(0, 0));
    // A border hidden by a merged range of the title row does not count.
    sheet->Section(sCols)->Merge(TXLRect(1, 0, 3, 1));
    EXPECT_EQ(grid->HitTest(cols, QPoint(98, 5), cell), TXLHitArea::Cell);
    EXPECT_EQ(cell, QPoint(1, 0));

    // Without titles borders count in the first row and column of the client pane.
    sheet->SetTitleCols(0);
    sheet->SetTitleRows(0);
    EXPECT_EQ(grid->HitTest(Client(), QPoint(48, 5), cell), TXLHitArea::ColBorder);
    EXPECT_EQ(grid->HitTest(Client(), QPoint(48, 25), cell), TXLHitArea::Cell);
    EXPECT_EQ(grid->HitTest(Client(), QPoint(10, 38), cell), TXLHitArea::RowBorder);
    EXPECT_EQ(grid->HitTest(Client(), QPoint(70, 38), cell), TXLHitArea::Cell);
}

TEST_F(GridTest, ClicksReportSheetCoordinates)
{
    std::vector<QPoint> gridClicks;
    std::vector<QPoint> sheetClicks;
    std::vector<QPoint> dbl;
    grid->OnCellClick = [&](QObject* sender, int c, int r) {
        EXPECT_EQ(sender, grid.get());
        gridClicks.emplace_back(c, r);
    };
    sheet->OnCellClick = [&](QObject* sender, int c, int r) {
        EXPECT_EQ(sender, sheet.get());
        sheetClicks.emplace_back(c, r);
    };
    grid->OnCellDblClick = [&](QObject*, int c, int r) { dbl.emplace_back(c, r); };
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(75, 30));
    QTest::mouseClick(grid->Pane(sCols), Qt::LeftButton, Qt::NoModifier, QPoint(120, 8));
    QTest::mouseClick(grid->Pane(sRows), Qt::LeftButton, Qt::NoModifier, QPoint(12, 65));
    // A double click as the window system sends it: press, release, double click, release. The
    // title panes follow the client's selection; the active pane stays the client.
    TXLView* corner = grid->Pane(sTitle);
    DoubleClick(corner, QPoint(12, 8));
    const std::vector<QPoint> expected { { 1, 1 }, { 2, -1 }, { -1, 3 }, { -1, -1 }, { -1, -1 } };
    EXPECT_EQ(gridClicks, expected);
    EXPECT_EQ(sheetClicks, expected);
    EXPECT_EQ(dbl, (std::vector<QPoint> { { -1, -1 } }));
    EXPECT_EQ(grid->ActivePane(), Client());
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 3));

    // Shift with a click extends the selection from the current cell.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(75, 30));
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(175, 70));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 4, 4));
}

TEST_F(GridTest, TypedCharactersReachTheCurrentCell)
{
    sheet->SetCellClass(2, 2, &XLCellClasses::TXLCBoolean);
    grid->SetCurCell(QPoint(2, 2));
    const bool before = sheet->GetCell(2, 2)->GetAsBoolean();
    Key(Qt::Key_Space);
    EXPECT_NE(sheet->GetCell(2, 2)->GetAsBoolean(), before);
    Key(Qt::Key_Space);
    EXPECT_EQ(sheet->GetCell(2, 2)->GetAsBoolean(), before);
    // Another character leaves the boolean alone; a letter on an empty cell creates it.
    QTest::keyClick(Client(), 'x');
    EXPECT_EQ(sheet->GetCell(2, 2)->GetAsBoolean(), before);
    grid->SetCurCell(QPoint(4, 6));
    ASSERT_EQ(sheet->FindCell(4, 6), nullptr);
    QTest::keyClick(Client(), 'x');
    EXPECT_NE(sheet->FindCell(4, 6), nullptr);
    // Enter and Escape with no edit open move nothing.
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 6));
}

TEST_F(GridTest, RightClickMovesTheCellOnlyOutsideTheSelection)
{
    grid->SetCurCell(QPoint(1, 1));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    QTest::mouseClick(Client(), Qt::RightButton, Qt::NoModifier, QPoint(125, 30));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 3, 3));
    QTest::mouseClick(Client(), Qt::RightButton, Qt::NoModifier, QPoint(225, 90));
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 4));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(4, 4, 5, 5));
}

TEST_F(GridTest, PaneMouseEventsCarryThePaneAndGridCoordinates)
{
    std::vector<std::pair<QObject*, QPoint>> downs;
    std::vector<QObject*> clicks;
    grid->OnMouseDown
        = [&](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) { downs.emplace_back(sender, p); };
    grid->OnClick = [&](QObject* sender) { clicks.push_back(sender); };
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QTest::mouseClick(grid->Pane(sRows), Qt::LeftButton, Qt::NoModifier, QPoint(4, 7));
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].first, Client());
    EXPECT_EQ(downs[0].second, QPoint(40, 23));
    EXPECT_EQ(downs[1].first, grid->Pane(sRows));
    EXPECT_EQ(downs[1].second, QPoint(4, 25));
    EXPECT_EQ(clicks, (std::vector<QObject*> { Client(), grid->Pane(sRows) }));
}

TEST_F(GridTest, LinkedGridsScrollTogetherAcrossScales)
{
    TXLSheet other;
    UseTestClasses(other);
    other.SetColDefWidth(50);
    other.SetRowDefHeight(20);
    other.SetColCount(20);
    other.SetRowCount(100);
    sheet->SetColCount(20);
    sheet->SetRowCount(100);
    TXLGrid second;
    second.resize(400, 300);
    second.SetSheet(&other);
    second.SetScale(200);

    grid->SetHorzLink(grid.get());
    EXPECT_EQ(grid->HorzLink(), nullptr);
    grid->SetHorzLink(&second);
    EXPECT_EQ(second.HorzLink(), grid.get());
    Client()->ScrollTo(100, 40);
    EXPECT_EQ(second.Pane(sClient)->Offset(), QPoint(200, 0));
    // And back: the second grid's offset unscaled.
    second.Pane(sClient)->ScrollTo(300, 0);
    EXPECT_EQ(Client()->Offset(), QPoint(150, 40));

    grid->SetVertLink(&second);
    EXPECT_EQ(second.Pane(sClient)->Offset(), QPoint(300, 80));
    second.SetHorzLink(nullptr);
    EXPECT_EQ(grid->HorzLink(), nullptr);
    EXPECT_EQ(grid->VertLink(), &second);
    second.Pane(sClient)->ScrollTo(0, 0);
    EXPECT_EQ(Client()->Offset(), QPoint(150, 0));
    grid.reset();
    EXPECT_EQ(second.VertLink(), nullptr);
}

// Records the region of every paint event a pane receives.
class PaintLog : public QObject {
public:
    QRegion region;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

TEST_F(GridTest, ACellChangeRepaintsOnlyThatCell)
{
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QApplication::processEvents();
    PaintLog logs[4];
    for (TXLView* pane : { grid->Pane(sCols), grid->Pane(sRows), grid->Pane(sTitle), Client() })
        pane->installEventFilter(&logs[pane->Sector()]);

    sheet->GetCell(2, 3)->SetAsString("changed");
    QApplication::processEvents();
    EXPECT_EQ(logs[sCols].paints, 0);
    EXPECT_EQ(logs[sRows].paints, 0);
    EXPECT_EQ(logs[sTitle].paints, 0);
    ASSERT_EQ(logs[sClient].paints, 1);
    // Cell (2, 3) lies at x 100..149, y 60..79; a border may add a few pixels around it.
    const QRect bounds = logs[sClient].region.boundingRect();
    EXPECT_TRUE(QRect(96, 56, 58, 28).contains(bounds))
        << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
    // The value's area inside the cell at least.
    EXPECT_TRUE(bounds.contains(QRect(104, 64, 40, 12)));

    // A title cell repaints in its own pane only.
    logs[sClient].region = QRegion();
    logs[sClient].paints = 0;
    sheet->GetCell(1, -1)->SetAsString("B");
    QApplication::processEvents();
    EXPECT_EQ(logs[sClient].paints, 0);
    EXPECT_EQ(logs[sCols].paints, 1);
    EXPECT_TRUE(QRect(46, -4, 58, 28).contains(logs[sCols].region.boundingRect()));
}

TEST(GridTypes, EnumerationsKeepTheirOrderAndBits)
{
    const QMetaEnum options = QMetaEnum::fromType<TXLOption>();
    const char* names[]
        = { "oTitleCols", "oTitleRows", "oVertLines", "oHorzLines", "oColSizing", "oRowSizing", "oDrawFocus",
              "oPrintLayout", "oReadOnly", "oPermEdit", "oRowSelect", "oRangeSelect", "oTracking", "oWrapKeys" };
    ASSERT_EQ(options.keyCount(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(options.keyToValue(names[i]), i) << names[i];
    EXPECT_EQ(DefaultXLOptions.ToBits(), 0x184F);
    EXPECT_EQ(QMetaEnum::fromType<TXLDirection>().keyToValue("dAuto"), 1);
    EXPECT_EQ(QMetaEnum::fromType<TXLScroll>().keyToValue("sbVertical"), 1);
    TXLGrid grid;
    EXPECT_EQ(grid.Options(), DefaultXLOptions);
    EXPECT_EQ(grid.Scrolls().ToBits(), 3);
    EXPECT_EQ(grid.EnterDir, dAuto);
    EXPECT_EQ(grid.LastDirection(), dDown);
    EXPECT_EQ(grid.Scale(), 100);
}

} // namespace
