#include "GridTestFixture.h"
#include "MouseEvents.h"
#include "XLEdit.h"
#include "XLValues.h"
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
    EXPECT_EQ(grid->Pane(sClient)->geometry(), QRect(30, 18, 370, 282));
    // 800 rows high: the vertical scroll bar shows, and the column titles end beside it.
    const int barWidth = grid->Pane(sClient)->width() - Client()->ClientSize().width();
    ASSERT_GT(barWidth, 0);
    EXPECT_EQ(Client()->ClientSize().height(), 282);
    EXPECT_EQ(grid->Pane(sCols)->geometry(), QRect(30, 0, 370 - barWidth, 18));
    EXPECT_EQ(grid->Pane(sRows)->geometry(), QRect(0, 18, 30, 282));
    EXPECT_EQ(Client()->Extent(), QSize(300, 800));
    EXPECT_EQ(grid->Pane(sCols)->Extent(), QSize(300, 18));
    EXPECT_EQ(grid->Pane(sRows)->Extent(), QSize(30, 800));

    grid->SetOptions(grid->Options() - TXLOptions { oTitleRows });
    EXPECT_EQ(grid->Pane(sRows)->width(), 0);
    EXPECT_EQ(grid->Pane(sTitle)->width(), 0);
    EXPECT_EQ(grid->Pane(sCols)->geometry(), QRect(0, 0, 400 - barWidth, 18));
    grid->SetOptions(grid->Options() - TXLOptions { oTitleCols });
    EXPECT_EQ(grid->Pane(sClient)->geometry(), QRect(0, 0, 400, 300));
}

TEST_F(GridTest, ScaleIsClampedAndScalesEachLineSeparately)
{
    int scaled = 0;
    grid->OnScaleChanged = [&](QObject*) { ++scaled; };
    grid->SetScale(10);
    EXPECT_EQ(grid->Scale(), 25);
    // No upper bound but the 16-bit field's, which a larger value would wrap.
    grid->SetScale(600);
    EXPECT_EQ(grid->Scale(), 600);
    EXPECT_EQ(scaled, 2);
    grid->SetScale(600);
    EXPECT_EQ(scaled, 2);
    grid->SetScale(70000);
    EXPECT_EQ(grid->Scale(), 65535);
    EXPECT_EQ(scaled, 3);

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
    // A horizontal scroll bar narrows the client pane, and the row-title strip with it: the
    // strip ends where the client rows do and follows the client's offset, also after a resize.
    sheet->SetColCount(30);
    ASSERT_TRUE(Client()->ScrollBarInfo(Qt::Horizontal).Visible);
    grid->SetCurCell(QPoint(0, 0));
    Key(Qt::Key_End, Qt::ControlModifier);
    const int bottom = Client()->Extent().height() - Client()->ClientSize().height();
    const TXLView* rows = grid->Pane(sRows);
    EXPECT_LT(Client()->ClientSize().height(), Client()->height());
    EXPECT_EQ(rows->height(), Client()->ClientSize().height());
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

namespace {

// The host's key hook on the client pane: it sees every key first and may change it, or use it
// up (0), before the pane acts; the cursor keys an entering editor hands back pass it too.
TEST_F(GridTest, KeyHookMayChangeOrUseUpAKeyBeforeThePaneActs)
{
    grid->show();
    QApplication::setActiveWindow(grid.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            sheet->SetCellClass(col, row, &XLCellClasses::TXLCString);

    struct HookCase {
        const char* name;
        int typed;
        int hookGives; // -1: no hook
        QPoint cell; // after the key, from (1, 1)
        TXLEditMode editMode;
    };
    const HookCase cases[] = {
        { "no hook: Down moves down", Qt::Key_Down, -1, QPoint(1, 2), TXLEditMode::None },
        { "Down made Right", Qt::Key_Down, Qt::Key_Right, QPoint(2, 1), TXLEditMode::None },
        { "Down used up", Qt::Key_Down, 0, QPoint(1, 1), TXLEditMode::None },
        { "no hook: a letter starts an edit", Qt::Key_A, -1, QPoint(1, 1), TXLEditMode::Entering },
        { "a letter used up", Qt::Key_A, 0, QPoint(1, 1), TXLEditMode::None },
        { "a letter made Left", Qt::Key_A, Qt::Key_Left, QPoint(0, 1), TXLEditMode::None },
    };
    std::vector<int> seen;
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetEditMode(TXLEditMode::None);
        grid->SetCurCell(QPoint(1, 1));
        seen.clear();
        Client()->OnKeyDown = nullptr;
        if (c.hookGives >= 0)
            Client()->OnKeyDown = [&, gives = c.hookGives](QObject* sender, int& key, Qt::KeyboardModifiers) {
                EXPECT_EQ(sender, Client());
                seen.push_back(key);
                key = gives;
            };
        QTest::keyClick(Client(), Qt::Key(c.typed), Qt::NoModifier);
        EXPECT_EQ(grid->GetCurCell(), c.cell);
        EXPECT_EQ(grid->GetEditMode(), c.editMode);
        if (c.hookGives >= 0) {
            EXPECT_EQ(seen, std::vector<int> { c.typed });
        }
    }

    // Entering: a cursor key in the editor goes back to the pane through the hook.
    grid->SetEditMode(TXLEditMode::None);
    grid->SetCurCell(QPoint(1, 1));
    Client()->OnKeyDown = nullptr;
    QTest::keyClick(Client(), Qt::Key_B);
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    QWidget* input = grid->EditHost()->InputControl();
    ASSERT_NE(input, nullptr);
    seen.clear();
    Client()->OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        seen.push_back(key);
        if (key == Qt::Key_Down)
            key = Qt::Key_Right;
    };
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_EQ(seen, std::vector<int> { Qt::Key_Down });
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 1));
    EXPECT_EQ(ql::fromAnsi(sheet->GetCell(1, 1)->GetAsString()), "b");
}

} // namespace

namespace {

// SelectionsChanged(true) clears the selection mark of every pane but the active one, which
// keeps a one-cell mark at its current cell: an empty selection draws nothing at all there, so
// the current cell would not show (the first comparison below).
TEST_F(GridTest, ClearedSelectionsKeepTheCurrentCellMarked)
{
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    auto shot = [&] {
        QApplication::processEvents();
        return Client()->grab().toImage();
    };
    // With no mark the current cell's place changes no pixel.
    grid->SetCurCell(QPoint(1, 1));
    Client()->ClearSelection();
    const QImage unmarkedAt11 = shot();
    grid->SetCurCell(QPoint(3, 4));
    Client()->ClearSelection();
    EXPECT_EQ(shot(), unmarkedAt11) << "an empty selection shows the current cell after all";

    // Selections in the title panes and a range in the client pane.
    grid->Pane(sCols)->Select(TXLRect(0, 0, 2, 1), QPoint(0, 0), grid->Pane(sCols));
    grid->Pane(sRows)->Select(TXLRect(0, 0, 1, 3), QPoint(0, 0), grid->Pane(sRows));
    grid->SetCurCell(QPoint(1, 1));
    Client()->Select(TXLRect(1, 1, 4, 5), QPoint(1, 1), Client());
    grid->SelectionsChanged(true);
    EXPECT_TRUE(grid->Pane(sCols)->SelectionRect().IsEmpty());
    EXPECT_TRUE(grid->Pane(sRows)->SelectionRect().IsEmpty());
    EXPECT_EQ(Client()->SelectionRect(), TXLRect::Cell(QPoint(1, 1)));
    EXPECT_NE(shot(), unmarkedAt11) << "the current cell shows no mark";
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
}

} // namespace

namespace {

// What a new user saw around the scroll bars: the square between the two bars is painted in the
// window colour, and no title strip runs on beside a bar, where no cell shows.
TEST_F(GridTest, NothingUnpaintedOrOrphanedBesideTheScrollBars)
{
    sheet->SetColCount(30);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QApplication::processEvents();
    ASSERT_TRUE(Client()->ScrollBarInfo(Qt::Horizontal).Visible);
    ASSERT_TRUE(Client()->ScrollBarInfo(Qt::Vertical).Visible);
    const QSize area = Client()->ClientSize();
    const QRect corner
        = QRect(QPoint(area.width(), area.height()), Client()->size() - area).translated(Client()->pos());
    ASSERT_FALSE(corner.isEmpty());
    const QImage image = grid->grab().toImage();
    const QColor expected = Client()->palette().color(QPalette::Window);
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), expected) << x << "," << y;
    // The strips end where the client area does.
    EXPECT_EQ(grid->Pane(sRows)->geometry().bottom(), Client()->geometry().top() + area.height() - 1);
    EXPECT_EQ(grid->Pane(sCols)->geometry().right(), Client()->geometry().left() + area.width() - 1);
    // Beside the bars the grid shows its own face, no title.
    const QColor face = grid->palette().color(QPalette::Button);
    EXPECT_EQ(image.pixelColor(5, Client()->geometry().top() + area.height() + 2), face);
    EXPECT_EQ(image.pixelColor(Client()->geometry().left() + area.width() + 2, 5), face);
}

} // namespace

namespace {

// The active pane frames its selection: a ring of three inverted pixels, a one-pixel outline
// left as it is, and the inside inverted. All of it lies on the selected cells and the grid
// lines around them; the rows and columns beside the selection keep every pixel.
TEST_F(GridTest, SelectionFrameStaysOnTheSelectedCells)
{
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    auto shot = [&] {
        QApplication::processEvents();
        return Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The same pane with the mark far away.
    grid->SetCurCell(QPoint(5, 10));
    const QImage plain = shot();
    grid->SetCurCell(QPoint(1, 1));
    Client()->Select(TXLRect(1, 1, 3, 3), QPoint(1, 1), Client());
    ASSERT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 3, 3));
    const QImage framed = shot();
    auto changed = [&](int x, int y) { return (framed.pixel(x, y) & 0xFFFFFF) != (plain.pixel(x, y) & 0xFFFFFF); };
    auto inverted = [&](int x, int y) { return (framed.pixel(x, y) & 0xFFFFFF) == (~plain.pixel(x, y) & 0xFFFFFF); };

    // Cells (1, 1) to (2, 2) lie at x 50..149, y 20..59 of the pane; the grid lines around them
    // at x 49 and 149, y 19 and 59.
    for (int x = 40; x < 160; ++x) {
        EXPECT_FALSE(changed(x, 60)) << "the row below, at x " << x;
        EXPECT_FALSE(changed(x, 18)) << "the row above, at x " << x;
    }
    for (int y = 10; y < 70; ++y) {
        EXPECT_FALSE(changed(150, y)) << "the column to the right, at y " << y;
        EXPECT_FALSE(changed(48, y)) << "the column to the left, at y " << y;
    }
    // Across the second row and down the second column: ring, outline, inside, outline, ring.
    struct Step {
        int at;
        bool inverted;
    };
    const Step across[] = { { 49, true }, { 50, true }, { 51, true }, { 52, false }, { 53, true }, { 100, true },
        { 145, true }, { 146, false }, { 147, true }, { 148, true }, { 149, true } };
    for (const Step& s : across) {
        EXPECT_EQ(inverted(s.at, 45), s.inverted) << "x " << s.at;
        EXPECT_EQ(changed(s.at, 45), s.inverted) << "x " << s.at;
    }
    const Step down[] = { { 19, true }, { 20, true }, { 21, true }, { 22, false }, { 23, true }, { 40, true },
        { 55, true }, { 56, false }, { 57, true }, { 58, true }, { 59, true } };
    for (const Step& s : down) {
        EXPECT_EQ(inverted(120, s.at), s.inverted) << "y " << s.at;
        EXPECT_EQ(changed(120, s.at), s.inverted) << "y " << s.at;
    }
    // The current cell is left out inside the ring; the ring beside it stays whole.
    EXPECT_FALSE(changed(70, 30));
    EXPECT_TRUE(inverted(51, 30));
    EXPECT_TRUE(inverted(70, 21));
}

} // namespace
