/*
 * Drives a shared small grid with synthetic mouse, wheel, drag-and-drop and context-menu events
 * and checks how the grid chooses, runs and ends each mouse action. PrepareMouseAction picks
 * between range selection, line sizing and nothing from the pane, point, options and sheet state;
 * the press, moves and release then change the current cell, the selection or the scaled size
 * lists, and the sheet itself changes only when a sized line is dropped. Automatic scrolling, the
 * wheel and Ctrl+wheel zoom, hints, painting and the event callbacks are checked after that. Going
 * by the expected values, columns are 50 pixels wide, rows 20 high, the title column 30 wide and
 * the title row 18 high.
 */
#include "GridTestFixture.h"
#include "MouseEvents.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

using namespace ql;

using namespace sheettest;

namespace {

// The shared small grid, with line sizing on.
class MouseTest : public GridFixture {
protected:
    // Every test starts with column and row sizing switched on, on top of whatever options the
    // base fixture sets, so borders can be chosen unless a test removes these options.
    void SetUp() override
    {
        GridFixture::SetUp();
        grid->SetOptions(grid->Options() + TXLOptions { oColSizing, oRowSizing });
    }
    TXLView* Cols() const { return grid->Pane(sCols); }
    TXLView* Rows() const { return grid->Pane(sRows); }
    TXLView* Corner() const { return grid->Pane(sTitle); }
    // Reads one line of the grid's scaled size list, which changes while a line is dragged, while
    // sheet->GetSize only changes when the line is dropped; comparing the two shows whether a drag
    // has been stored yet.
    int Scaled(TXLAxis axis, TXLSizeKind kind, int index) const { return grid->ScaledList(axis, kind).GetValue(index); }
};

// ---- Choosing the action ----

struct ChoiceCase {
    // One row of the table below, with the pane and pane-relative point that are probed and the
    // cursor and action expected back.
    const char* name;
    TXLSector sector;
    QPoint point;
    TXLCursor cursor;
    TXLDragAction action;
    TXLAxis axis;
    // Index of the sized line in sheet terms, where 0 is a client line when clientLine is true and
    // a title line when it is false; line, axis and clientLine are only checked for daSize cases.
    int line;
    bool clientLine;
};

TEST_F(MouseTest, PrepareMouseActionChoosesSelectionOrSizing)
{
    // Column 1 covers pane pixels 50 to 100 and row 1 covers 20 to 40, so 99 and 39 are the last
    // pixels of those lines. 101 shows that the border zone reaches past the line's end. In the
    // column titles, y 16 is near the bottom of the title row at 18, and in the row titles x 28 is
    // near the right edge of the title column at 30. At x 350 the point lies past the six columns
    // (300 pixels), so nothing is chosen.
    const ChoiceCase cases[] = {
        { "client cell", sClient, { 75, 30 }, TXLCursor::Default, daSelect, axCols, 0, false },
        // With title columns a column border inside the client pane is no border.
        { "client near a column border", sClient, { 49, 5 }, TXLCursor::Default, daSelect, axCols, 0, false },
        { "client column border on the first row", sClient, { 99, 3 }, TXLCursor::Default, daSelect, axCols, 0, false },
        { "column titles: border of column 1", sCols, { 99, 5 }, TXLCursor::HSplit, daSize, axCols, 1, true },
        { "column titles: just after the border", sCols, { 101, 5 }, TXLCursor::HSplit, daSize, axCols, 1, true },
        { "column titles: cell", sCols, { 70, 5 }, TXLCursor::Default, daSelect, axCols, 0, false },
        { "column titles: border of the title row", sCols, { 70, 16 }, TXLCursor::VSplit, daSize, axRows, 0, false },
        { "row titles: border of the title column", sRows, { 28, 50 }, TXLCursor::HSplit, daSize, axCols, 0, false },
        { "row titles: border of row 1", sRows, { 10, 39 }, TXLCursor::VSplit, daSize, axRows, 1, true },
        { "corner: border of the title column", sTitle, { 27, 8 }, TXLCursor::HSplit, daSize, axCols, 0, false },
        { "corner: cell", sTitle, { 10, 8 }, TXLCursor::Default, daSelect, axCols, 0, false },
        { "column titles beyond the content", sCols, { 350, 5 }, TXLCursor::Default, daNone, axCols, 0, false },
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // PrepareMouseAction returns the cursor to show and leaves the chosen action and its drag
        // record in the grid, so they are read straight after the call.
        EXPECT_EQ(grid->PrepareMouseAction(grid->Pane(c.sector), c.point), c.cursor);
        EXPECT_EQ(grid->DragAction(), c.action);
        if (c.action == daSize) {
            EXPECT_EQ(grid->DragRecord().Axis, c.axis);
            EXPECT_EQ(grid->DragRecord().LineIndex, c.line);
            EXPECT_EQ(grid->DragRecord().ClientLine, c.clientLine);
        }
    }
}

TEST_F(MouseTest, TitleColumnsDecideWhereBordersOfBothAxesCount)
{
    // Title rows but no title column: rows are sized in the first column of every pane, the
    // client pane included (the row-titles pane is empty then).
    sheet->SetTitleCols(0);
    // With no title column the row titles pane gets zero width, which is why the client pane has
    // to take over row sizing.
    ASSERT_EQ(Rows()->width(), 0);
    // Row 0 covers 0 to 20, so y 19 is its lower border; x 5 is inside the first column. At x 55
    // the same y is in column 1, which is not the first column, so no row border is found there.
    EXPECT_EQ(grid->PrepareMouseAction(Client(), QPoint(5, 19)), TXLCursor::VSplit);
    EXPECT_EQ(grid->DragRecord().Axis, axRows);
    EXPECT_EQ(grid->DragRecord().LineIndex, 0);
    EXPECT_TRUE(grid->DragRecord().ClientLine);
    EXPECT_EQ(grid->PrepareMouseAction(Client(), QPoint(49, 5)), TXLCursor::HSplit);
    EXPECT_EQ(grid->PrepareMouseAction(Client(), QPoint(55, 19)), TXLCursor::Default);
    Press(Client(), QPoint(5, 19));
    Move(Client(), QPoint(5, 40));
    Release(Client(), QPoint(5, 40));
    // The drag starts on the border of row 0, which begins at 0, so a release at y 40 makes the
    // row 40 high.
    EXPECT_EQ(sheet->GetSize(0, axRows), 40);

    // A title column but no title row: no border in the client pane; rows are sized in the
    // row titles.
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(0);
    // Without a title row the client pane offers no border on either axis.
    EXPECT_EQ(grid->PrepareMouseAction(Client(), QPoint(5, 39)), TXLCursor::Default);
    EXPECT_EQ(grid->DragAction(), daSelect);
    EXPECT_EQ(grid->PrepareMouseAction(Rows(), QPoint(10, 39)), TXLCursor::VSplit);
    EXPECT_TRUE(grid->DragRecord().ClientLine);
}

TEST_F(MouseTest, WhatMayBeChosenDependsOnOptionsCellsAndTheSheet)
{
    // Borders only with their sizing option.
    grid->SetOptions(grid->Options() - TXLOptions { oColSizing });
    // (99, 5) is the border of column 1. Once oColSizing is gone the point is not turned into a
    // selection either: the column titles choose nothing. Row sizing keeps working because it has
    // its own option.
    EXPECT_EQ(grid->PrepareMouseAction(Cols(), QPoint(99, 5)), TXLCursor::Default);
    EXPECT_EQ(grid->DragAction(), daNone);
    EXPECT_EQ(grid->PrepareMouseAction(Rows(), QPoint(10, 39)), TXLCursor::VSplit);
    grid->SetOptions(grid->Options() - TXLOptions { oRowSizing });
    EXPECT_EQ(grid->PrepareMouseAction(Rows(), QPoint(10, 39)), TXLCursor::Default);
    EXPECT_EQ(grid->DragAction(), daNone);

    // Without oRangeSelect only the client pane selects.
    grid->SetOptions(grid->Options() - TXLOptions { oRangeSelect });
    grid->PrepareMouseAction(Cols(), QPoint(70, 5));
    EXPECT_EQ(grid->DragAction(), daNone);
    grid->PrepareMouseAction(Client(), QPoint(70, 5));
    EXPECT_EQ(grid->DragAction(), daSelect);

    // A cell that cannot become current starts nothing.
    sheet->GetCell(1, 0)->SetStyles(TXLCellStyles { csHidden });
    grid->PrepareMouseAction(Client(), QPoint(70, 5));
    EXPECT_EQ(grid->DragAction(), daNone);

    // A read-only sheet gets no mouse action at all.
    grid->SetOptions(grid->Options() + TXLOptions { oColSizing, oRangeSelect });
    sheet->ReadOnly = true;
    // oColSizing and oRangeSelect are back on here, so every daNone that follows comes from
    // ReadOnly alone.
    EXPECT_EQ(grid->PrepareMouseAction(Cols(), QPoint(99, 5)), TXLCursor::Default);
    EXPECT_EQ(grid->DragAction(), daNone);
    grid->PrepareMouseAction(Client(), QPoint(75, 30));
    EXPECT_EQ(grid->DragAction(), daNone);
    int clicks = 0;
    grid->OnCellClick = [&](QObject*, int, int) { ++clicks; };
    Press(Client(), QPoint(175, 70));
    Release(Client(), QPoint(175, 70));
    // The cell under (175, 70) would be (3, 3), but with the sheet read-only the current cell
    // stays at the origin and no click is raised.
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 0));
    EXPECT_EQ(clicks, 0);
    Press(Cols(), QPoint(99, 5));
    Move(Cols(), QPoint(140, 5));
    Release(Cols(), QPoint(140, 5));
    // A drag from 99 to 140 would have made column 1 ninety pixels wide; it keeps its 50.
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
}

TEST_F(MouseTest, HoveringShowsTheSplitCursorsOnBorders)
{
    // Hover sends a move with no button held, so the grid chooses an action and sets the pane's
    // cursor without starting a drag.
    Hover(Cols(), QPoint(99, 5));
    ASSERT_TRUE(Cols()->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(Cols()->cursor().shape(), Qt::SplitHCursor);
    Hover(Rows(), QPoint(10, 39));
    EXPECT_EQ(Rows()->cursor().shape(), Qt::SplitVCursor);
    Hover(Cols(), QPoint(70, 5));
    // Over a plain cell the grid unsets the pane cursor rather than setting an arrow, so
    // WA_SetCursor is cleared.
    EXPECT_FALSE(Cols()->testAttribute(Qt::WA_SetCursor));
    // While a line is dragged the cursor stays and nothing new is chosen.
    Press(Cols(), QPoint(99, 5));
    // The move crosses to a plain cell while the button is held; the action chosen at the press
    // stays and the split cursor stays with it.
    Move(Cols(), QPoint(70, 5));
    EXPECT_EQ(Cols()->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(grid->DragAction(), daSize);
    Release(Cols(), QPoint(70, 5));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
}

// ---- Range selection ----

TEST_F(MouseTest, DraggingSelectsARangeAndTheReleaseClicks)
{
    std::vector<QPoint> clicks;
    grid->OnCellClick = [&](QObject* sender, int c, int r) {
        EXPECT_EQ(sender, grid.get());
        clicks.emplace_back(c, r);
    };
    Press(Client(), QPoint(75, 30));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Pressed);
    // A press already makes its cell current and selects it: (75, 30) is column 1, row 1.
    // Selection rectangles have exclusive right and bottom edges, so (1, 1, 2, 2) is one cell.
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 2, 2));
    Move(Client(), QPoint(175, 70));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Dragging);
    // (175, 70) is column 3, row 3, so the rectangle runs from the current cell to 4, 4 exclusive,
    // while the current cell stays at the press.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 4, 4));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
    // Back across the current cell: the rectangle turns round it.
    Move(Client(), QPoint(10, 10));
    // (10, 10) is cell (0, 0); the rectangle reaches from there to the current cell (1, 1) and
    // includes it.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(0, 0, 2, 2));
    EXPECT_TRUE(clicks.empty());
    Release(Client(), QPoint(125, 50));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 3, 3));
    // The release at (125, 50) over cell (2, 2) ends the drag and raises the only click, for the
    // cell under the release and not for the pressed cell.
    EXPECT_EQ(clicks, (std::vector<QPoint> { { 2, 2 } }));

    // A click without a move selects and clicks its cell.
    Press(Client(), QPoint(225, 110));
    Release(Client(), QPoint(225, 110));
    // (225, 110) is column 4 (200 to 250) and row 5 (100 to 120).
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 5));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(4, 5, 5, 6));
    EXPECT_EQ(clicks.back(), QPoint(4, 5));

    // Shift at the press anchors the selection at the current cell.
    Press(Client(), QPoint(125, 50), Qt::ShiftModifier);
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 5));
    // With Shift the current cell (4, 5) stays and the rectangle reaches to the pressed cell (2,
    // 2), that is columns 2 to 4 and rows 2 to 5.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 2, 5, 6));
    Release(Client(), QPoint(125, 50));
    EXPECT_EQ(clicks.back(), QPoint(2, 2));
}

TEST_F(MouseTest, MergedRangesAndOptionsShapeTheDraggedSelection)
{
    // With exclusive edges the merged range covers columns 2 to 3 and rows 2 to 3, and (175, 70)
    // lands on its covered cell (3, 3).
    sheet->Section(sClient)->Merge(TXLRect(2, 2, 4, 4));
    // A press on the covered part of a merged range selects the range from its top-left.
    Press(Client(), QPoint(175, 70));
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 2));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 2, 4, 4));
    Move(Client(), QPoint(75, 90));
    // (75, 90) is column 1, row 4. The rectangle grows to take the whole merged range in, so it
    // runs from column 1 to column 3 and from row 2 to row 4.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 2, 4, 5));
    Release(Client(), QPoint(75, 90));

    // Whole rows with oRowSelect.
    grid->SetOptions(grid->Options() + TXLOptions { oRowSelect });
    Press(Client(), QPoint(25, 150));
    Move(Client(), QPoint(25, 190));
    Release(Client(), QPoint(25, 190));
    // Rows 7 to 9 come from y 150 and 190, and with oRowSelect the rectangle covers all six
    // columns.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(0, 7, 6, 10));

    // Without oRangeSelect the drag moves the current cell instead.
    grid->SetOptions(grid->Options() - TXLOptions { oRowSelect, oRangeSelect });
    Press(Client(), QPoint(25, 10));
    Move(Client(), QPoint(125, 30));
    // (125, 30) is column 2, row 1. Without range selection the drag keeps a one-cell selection
    // that follows the current cell.
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 1));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 1, 3, 2));
    Release(Client(), QPoint(125, 30));
}

TEST_F(MouseTest, TitlePanesSelectWholeColumnsAndRows)
{
    // The current cell starts on row 7 so the test can show that a column-title drag keeps the
    // client row.
    grid->SetCurCell(QPoint(0, 7));
    std::vector<TXLSector> changed;
    grid->OnSelChanged = [&](QObject*, TXLSector s) { changed.push_back(s); };
    Press(Cols(), QPoint(120, 5));
    Move(Cols(), QPoint(220, 5));
    Release(Cols(), QPoint(220, 5));
    // The title pane stays a title pane: the client selects the same columns over all rows.
    EXPECT_EQ(grid->ActivePane(), Client());
    EXPECT_EQ(Cols()->SelectionRect(), TXLRect(2, 0, 5, 1));
    // The client pane takes columns 2 to 4 (from x 120 and 220) over all 40 rows, and the current
    // cell moves into column 2 while keeping row 7.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 0, 5, 40));
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 7));
    EXPECT_FALSE(changed.empty());

    Press(Rows(), QPoint(10, 65));
    Move(Rows(), QPoint(10, 105));
    Release(Rows(), QPoint(10, 105));
    // In the row titles y 65 and 105 are rows 3 and 5. The client pane selects those rows across
    // all six columns, and the column titles lose their earlier selection.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(0, 3, 6, 6));
    EXPECT_EQ(Cols()->SelectionRect(), TXLRect());
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 3));
}

TEST_F(MouseTest, DoubleClicksRaiseClickDoubleClickAndClick)
{
    std::vector<std::pair<char, QPoint>> log;
    grid->OnCellClick = [&](QObject*, int c, int r) { log.emplace_back('c', QPoint(c, r)); };
    grid->OnCellDblClick = [&](QObject*, int c, int r) { log.emplace_back('d', QPoint(c, r)); };
    int sheetDbl = 0;
    sheet->OnCellDblClick = [&](QObject* sender, int, int) {
        EXPECT_EQ(sender, sheet.get());
        ++sheetDbl;
    };
    int paneDbl = 0;
    grid->OnDblClick = [&](QObject* sender) {
        EXPECT_EQ(sender, Client());
        ++paneDbl;
    };
    DoubleClick(Client(), QPoint(125, 50));
    // The order is the click of the first press, then the double click, then the click of the
    // second press's release; (125, 50) is cell (2, 2).
    const std::vector<std::pair<char, QPoint>> expected { { 'c', { 2, 2 } }, { 'd', { 2, 2 } }, { 'c', { 2, 2 } } };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(sheetDbl, 1);
    EXPECT_EQ(paneDbl, 1);
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    // The double click made the cell (the boolean cell toggles, the hyperlink opens).
    EXPECT_NE(sheet->FindCell(2, 2), nullptr);

    // In a title pane in sheet coordinates; the active pane stays.
    log.clear();
    grid->OnDblClick = nullptr;
    DoubleClick(Corner(), QPoint(12, 8));
    ASSERT_EQ(log.size(), 3u);
    // Cells of the corner pane are title lines on both axes, reported as column -1, row -1 in
    // sheet coordinates.
    EXPECT_EQ(log[1], std::make_pair('d', QPoint(-1, -1)));
    EXPECT_EQ(grid->ActivePane(), Client());
}

// ---- Line sizing ----

TEST_F(MouseTest, DraggingAColumnBorderSizesTheColumn)
{
    std::vector<std::pair<int, int>> sizing;
    // OnSizing lets a handler change the proposed size through the reference; here it only records
    // each check.
    sheet->OnSizing = [&](QObject* sender, TXLAxis axis, int index, int& value) {
        EXPECT_EQ(sender, sheet.get());
        EXPECT_EQ(axis, axCols);
        sizing.emplace_back(index, value);
    };
    int lineChanges = 0;
    // A second view registered with the sheet that counts only LineSizeChanged, to show whether
    // the sheet is told of the change during the drag or only at the drop.
    struct Echo : IXLSheetView {
        int* count;
        void InvalidateCells(TXLSector, const TXLRect&, bool) override { }
        void InvalidateSector(TXLSector) override { }
        void InvalidateAll() override { }
        void PrintLayoutChanged() override { }
        void SizesChanged(TXLAxes, TXLSizeKind) override { }
        void LineSizeChanged(TXLAxis, TXLSizeKind, int) override { ++*count; }
        void SectorChanged(TXLSector, const std::optional<TXLRect>&) override { }
        void SheetDestroyed() override { }
        void StopEditing(TXLCell*) override { }
        void SelectionsChanged(bool) override { }
    } other;
    other.count = &lineChanges;
    sheet->AddGrid(&other);

    Press(Cols(), QPoint(99, 5));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Pressed);
    // Column 1 starts at 50 in the column titles, and dragging its border from 99 proposes the
    // mouse x minus that start as the new width.
    EXPECT_EQ(grid->DragRecord().LineStart, 50);
    EXPECT_EQ(grid->DragRecord().InitialSize, 50);
    // The client pane marks the line from just before its start to its end.
    EXPECT_EQ(Client()->SizeTrackRect(), TXLRect(49, 0, 100, Client()->ClientSize().height()));
    Move(Cols(), QPoint(130, 5));
    // 130 minus the start at 50 gives 80.
    EXPECT_EQ(sizing.back(), std::make_pair(1, 80));
    EXPECT_EQ(Scaled(axCols, skClient, 1), 80);
    // The title strip shows the new width at once; the client pane only its tracking rectangle.
    EXPECT_EQ(Cols()->Extent().width(), 330);
    EXPECT_EQ(Client()->Extent().width(), 300);
    // The client pane keeps its own size list during the drag; after the drop its list is the
    // grid's shared scaled list again.
    EXPECT_EQ(Client()->ColSizes()->GetValue(1), 50);
    EXPECT_EQ(Client()->SizeTrackRect(), TXLRect(49, 0, 130, Client()->ClientSize().height()));
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
    EXPECT_EQ(lineChanges, 0);

    Release(Cols(), QPoint(130, 5));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    EXPECT_EQ(sheet->GetSize(1, axCols), 80);
    // The sheet stores 80 on release, and the other view hears of it exactly once.
    EXPECT_EQ(lineChanges, 1);
    EXPECT_EQ(Client()->Extent().width(), 330);
    EXPECT_EQ(Client()->ColSizes(), &grid->ScaledList(axCols, skClient));
    EXPECT_TRUE(Client()->SizeTrackRect().IsEmpty());
    // Checked once while dragging, not again when stored.
    const size_t checks = sizing.size();

    // Narrower than 5 pixels stays at 5; outside the grid the line goes back to its size.
    Press(Cols(), QPoint(128, 5));
    Move(Cols(), QPoint(52, 5));
    EXPECT_EQ(Scaled(axCols, skClient, 1), 5);
    // Past the right side of the grid (500) and the left side (-40) the drag proposes the size the
    // line had at the press.
    Move(Cols(), QPoint(500, 5));
    EXPECT_EQ(Scaled(axCols, skClient, 1), 80);
    Move(Cols(), QPoint(-40, 5));
    EXPECT_EQ(Scaled(axCols, skClient, 1), 80);
    Move(Cols(), QPoint(53, 5));
    // 53 - 50 = 3 is held at the floor, so 5 is stored.
    Release(Cols(), QPoint(53, 5));
    EXPECT_EQ(sheet->GetSize(1, axCols), 5);
    // The moves of this second drag went through OnSizing again.
    EXPECT_GT(sizing.size(), checks);
    sheet->RemoveGrid(&other);
}

TEST_F(MouseTest, OnSizingTheCapAndTheScaleShapeADraggedSize)
{
    sheet->OnSizing = [](QObject*, TXLAxis, int, int& value) {
        if (value < 20)
            value = 20;
    };
    Press(Cols(), QPoint(99, 5));
    // The move proposes 55 - 50 = 5; the handler raises anything below 20 to 20 and the stored
    // size follows.
    Move(Cols(), QPoint(55, 5));
    Release(Cols(), QPoint(55, 5));
    EXPECT_EQ(sheet->GetSize(1, axCols), 20);

    sheet->OnSizing = nullptr;
    sheet->SetColMaxWidth(60);
    // Column 1 now spans 50 to 70, so 69 is its border. 250 - 50 = 200 is capped by the maximum
    // width of 60.
    Press(Cols(), QPoint(69, 5));
    Move(Cols(), QPoint(250, 5));
    Release(Cols(), QPoint(250, 5));
    EXPECT_EQ(sheet->GetSize(1, axCols), 60);
    // A maximum of 0 removes the cap for the rest of the test.
    sheet->SetColMaxWidth(0);

    // At Scale 200 the mouse moves pixels of the scaled list; the sheet stores them unscaled.
    grid->SetScale(200);
    ASSERT_EQ(Scaled(axCols, skClient, 0), 100);
    Press(Cols(), QPoint(99, 5));
    Move(Cols(), QPoint(119, 5));
    // At scale 200 the mouse proposes 119 scaled pixels for column 0, which starts at 0. That
    // becomes 59 sheet pixels, so the list already shows 118 while dragging and the sheet stores
    // 59 at the drop.
    EXPECT_EQ(Scaled(axCols, skClient, 0), 118);
    Release(Cols(), QPoint(119, 5));
    EXPECT_EQ(sheet->GetSize(0, axCols), 59);
    EXPECT_EQ(Scaled(axCols, skClient, 0), 118);
}

TEST_F(MouseTest, EscapeDuringALineDragRestoresTheLine)
{
    Press(Cols(), QPoint(99, 5));
    Move(Cols(), QPoint(160, 5));
    // 160 - 50 = 110, and the strip grows by the 60 extra pixels to 360.
    ASSERT_EQ(Scaled(axCols, skClient, 1), 110);
    ASSERT_EQ(Cols()->Extent().width(), 360);
    // The Escape goes to the client pane although the drag was started in the column titles.
    QTest::keyClick(Client(), Qt::Key_Escape);
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    EXPECT_EQ(Scaled(axCols, skClient, 1), 50);
    EXPECT_EQ(Cols()->Extent().width(), 300);
    EXPECT_EQ(Client()->Extent().width(), 300);
    EXPECT_TRUE(Client()->SizeTrackRect().IsEmpty());
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
    // The release that follows does nothing more.
    Move(Cols(), QPoint(170, 5));
    Release(Cols(), QPoint(170, 5));
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
    EXPECT_EQ(Scaled(axCols, skClient, 1), 50);

    // Esc during a range drag ends it where it is, without a click.
    int clicks = 0;
    grid->OnCellClick = [&](QObject*, int, int) { ++clicks; };
    Press(Client(), QPoint(75, 30));
    Move(Client(), QPoint(175, 70));
    QTest::keyClick(Client(), Qt::Key_Escape);
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    // The rectangle stays where the last move left it, (1, 1) to (3, 3); the later release at
    // another cell neither grows it nor raises a click.
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 4, 4));
    Release(Client(), QPoint(225, 90));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 4, 4));
    EXPECT_EQ(clicks, 0);
}

TEST_F(MouseTest, DoubleClickOnABorderRaisesTheLineEventsInSheetCoordinates)
{
    std::vector<QPoint> colDbl;
    std::vector<QPoint> rowDbl;
    grid->OnColDblClick = [&](QObject* sender, int c, int r) {
        EXPECT_EQ(sender, grid.get());
        colDbl.emplace_back(c, r);
    };
    grid->OnRowDblClick = [&](QObject*, int c, int r) { rowDbl.emplace_back(c, r); };
    // These four double clicks land on the title column's border, column 1's border, row 1's
    // border and the title row's border. A title line is reported as -1 and the other coordinate
    // as 0.
    DoubleClick(Rows(), QPoint(28, 50));
    DoubleClick(Cols(), QPoint(99, 5));
    DoubleClick(Rows(), QPoint(10, 39));
    DoubleClick(Cols(), QPoint(70, 16));
    EXPECT_EQ(colDbl, (std::vector<QPoint> { { -1, 0 }, { 1, 0 } }));
    EXPECT_EQ(rowDbl, (std::vector<QPoint> { { 0, 1 }, { 0, -1 } }));
    // Nothing was sized.
    EXPECT_EQ(sheet->GetSize(-1, axCols), 30);
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
    EXPECT_EQ(sheet->GetSize(1, axRows), 20);
    EXPECT_EQ(sheet->GetSize(-1, axRows), 18);
    EXPECT_EQ(Scaled(axCols, skTitle, 0), 30);
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
}

TEST_F(MouseTest, AltAtTheReleaseSizesEverySelectedColumn)
{
    // Columns 2 to 4 are selected from the titles first, so that a later Alt release has a
    // selection to spread to.
    Press(Cols(), QPoint(120, 5));
    Move(Cols(), QPoint(220, 5));
    Release(Cols(), QPoint(220, 5));
    ASSERT_EQ(Cols()->SelectionRect(), TXLRect(2, 0, 5, 1));
    // Without Alt only the dragged column.
    Press(Cols(), QPoint(199, 5));
    Move(Cols(), QPoint(210, 5));
    Release(Cols(), QPoint(210, 5));
    // 199 is the border of column 3 (150 to 200); 210 - 150 = 60. Without Alt the column next to
    // it keeps its size.
    EXPECT_EQ(sheet->GetSize(3, axCols), 60);
    EXPECT_EQ(sheet->GetSize(2, axCols), 50);

    Press(Cols(), QPoint(209, 5));
    Move(Cols(), QPoint(230, 5));
    // Column 3 now spans 150 to 210, so 209 is its border and 230 - 150 = 80. With Alt at the
    // release, every selected column (2, 3 and 4) takes the 80.
    Release(Cols(), QPoint(230, 5), Qt::AltModifier);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(sheet->GetSize(c, axCols), c >= 2 && c <= 4 ? 80 : 50) << c;
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Scaled(axCols, skClient, c), c >= 2 && c <= 4 ? 80 : 50) << c;
    // Three columns of 80 and three of 50 give 390.
    EXPECT_EQ(Client()->Extent().width(), 390);
    EXPECT_EQ(Cols()->Extent().width(), 390);

    // Sized in the active pane, Alt sizes only the dragged line.
    sheet->SetTitleCols(0);
    sheet->SetTitleRows(0);
    Press(Client(), QPoint(25, 30));
    Move(Client(), QPoint(125, 30));
    Release(Client(), QPoint(125, 30));
    // The client selection (0, 1) to (2, 1) is set so that Alt has selected columns to ignore when
    // the dragged line is in the active pane.
    ASSERT_EQ(Client()->SelectionRect(), TXLRect(0, 1, 3, 2));
    Press(Client(), QPoint(49, 5));
    Move(Client(), QPoint(70, 5));
    Release(Client(), QPoint(70, 5), Qt::AltModifier);
    // 70 - 0 = 70 goes to column 0 only. Column 2 keeps the 80 from before, since Alt does not
    // spread a size dragged in the active pane.
    EXPECT_EQ(sheet->GetSize(0, axCols), 70);
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
    EXPECT_EQ(sheet->GetSize(2, axCols), 80);
}

TEST_F(MouseTest, RowsAndTitleLinesSizeInTheirOwnPanes)
{
    // A client row from the row titles.
    Press(Rows(), QPoint(10, 39));
    Move(Rows(), QPoint(10, 60));
    // Row 1 spans 20 to 40 in the row titles; 60 - 20 = 40 adds 20 to the strip's 800 while the
    // client pane waits for the drop.
    EXPECT_EQ(Rows()->Extent().height(), 820);
    EXPECT_EQ(Client()->Extent().height(), 800);
    Release(Rows(), QPoint(10, 60));
    EXPECT_EQ(sheet->GetSize(1, axRows), 40);
    EXPECT_EQ(Client()->Extent().height(), 820);

    // The title column: its strip and the corner widen while the mouse moves, the client pane
    // makes room when the line is dropped.
    Press(Rows(), QPoint(28, 50));
    Move(Rows(), QPoint(48, 50));
    // The title column ends at 30, so 48 - 0 = 48. The row titles strip and the corner follow at
    // once, while the client pane keeps its x of 30 and shows no tracking rectangle for a title
    // line.
    EXPECT_EQ(Scaled(axCols, skTitle, 0), 48);
    EXPECT_EQ(Rows()->width(), 48);
    EXPECT_EQ(Corner()->width(), 48);
    EXPECT_EQ(Client()->x(), 30);
    EXPECT_TRUE(Client()->SizeTrackRect().IsEmpty());
    Release(Rows(), QPoint(48, 50));
    EXPECT_EQ(sheet->GetSize(-1, axCols), 48);
    EXPECT_EQ(Client()->geometry(), QRect(48, 18, 352, 282));
    // The title strip ends where the client area ends, beside the vertical scroll bar.
    EXPECT_EQ(Cols()->geometry(), QRect(48, 0, 338, 18));
}

TEST_F(MouseTest, SizingFromTheClientPaneWaitsForFivePixels)
{
    sheet->SetTitleCols(0);
    sheet->SetTitleRows(0);
    // With no title lines, client borders count, and 49 is the end of column 0.
    ASSERT_EQ(grid->PrepareMouseAction(Client(), QPoint(49, 5)), TXLCursor::HSplit);
    Press(Client(), QPoint(49, 5));
    Move(Client(), QPoint(52, 5));
    // A move of 3 pixels from the press is inside the 5-pixel dead zone, so nothing changes and
    // the release stores nothing.
    EXPECT_EQ(Scaled(axCols, skClient, 0), 50);
    Release(Client(), QPoint(52, 5));
    EXPECT_EQ(sheet->GetSize(0, axCols), 50);
    EXPECT_EQ(Scaled(axCols, skClient, 0), 50);
    EXPECT_TRUE(Client()->SizeTrackRect().IsEmpty());

    Press(Client(), QPoint(49, 5));
    Move(Client(), QPoint(52, 5));
    Move(Client(), QPoint(60, 5));
    // Once the mouse has moved 11 pixels the size follows it: 60 - 0 = 60. The tracking rectangle
    // starts one pixel before column 0, at -1.
    EXPECT_EQ(Scaled(axCols, skClient, 0), 60);
    EXPECT_EQ(Client()->Extent().width(), 300);
    EXPECT_EQ(Client()->SizeTrackRect(), TXLRect(-1, 0, 60, Client()->ClientSize().height()));
    // Past the dead zone every change counts.
    Move(Client(), QPoint(62, 5));
    EXPECT_EQ(Scaled(axCols, skClient, 0), 62);
    Release(Client(), QPoint(62, 5));
    EXPECT_EQ(sheet->GetSize(0, axCols), 62);
    // Column 0 at 62 plus five columns of 50 gives 312.
    EXPECT_EQ(Client()->Extent().width(), 312);
    EXPECT_TRUE(Client()->SizeTrackRect().IsEmpty());
}

TEST_F(MouseTest, ChangingTheSheetEndsTheDragUnderWay)
{
    // A second sheet with two columns of 60 and two rows, swapped in during drags so that none of
    // the old drag's state reaches it.
    TXLSheet other;
    UseTestClasses(other);
    other.SetColDefWidth(60);
    other.SetColCount(2);
    other.SetRowCount(2);
    // A column of the old sheet being sized: none of it reaches the new sheet.
    Press(Cols(), QPoint(199, 5));
    Move(Cols(), QPoint(230, 5));
    // 199 is the border of column 3 (150 to 200); 230 - 150 = 80 in the scaled list.
    ASSERT_EQ(Scaled(axCols, skClient, 3), 80);
    grid->SetSheet(&other);
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    EXPECT_TRUE(Client()->SizeTrackRect().IsEmpty());
    EXPECT_EQ(Client()->ColSizes(), &grid->ScaledList(axCols, skClient));
    Move(Cols(), QPoint(240, 5));
    Release(Cols(), QPoint(240, 5));
    EXPECT_EQ(other.GetSize(1, axCols), 60);
    // After the swap the lists are rebuilt from the new sheet: two columns of 60 are 120, and the
    // moves and release that follow change nothing.
    EXPECT_EQ(Client()->Extent().width(), 120);
    EXPECT_EQ(Cols()->Extent().width(), 120);
    EXPECT_EQ(grid->ScaledList(axCols, skClient).Count(), 2);
    // The old sheet never stores the dragged 80.
    EXPECT_EQ(sheet->GetSize(3, axCols), 50);

    // OnSizing attaching another sheet ends the drag there; the new sheet's lines stay as
    // they are.
    TXLSheet third;
    UseTestClasses(third);
    third.SetColDefWidth(60);
    third.SetColCount(4);
    third.SetRowCount(2);
    third.SetTitleRows(1);
    grid->SetSheet(sheet.get());
    // The handler runs on the first move of the drag and swaps the sheet while OnSizing is still
    // being called.
    sheet->OnSizing = [&](QObject*, TXLAxis, int, int&) { grid->SetSheet(&third); };
    Press(Cols(), QPoint(99, 5));
    Move(Cols(), QPoint(130, 5));
    EXPECT_EQ(grid->Sheet(), &third);
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    Move(Cols(), QPoint(140, 5));
    Release(Cols(), QPoint(140, 5));
    EXPECT_EQ(Scaled(axCols, skClient, 1), 60);
    // The third sheet's four columns of 60 give 240 in both panes, and its column 1 keeps 60.
    EXPECT_EQ(Client()->Extent().width(), 240);
    EXPECT_EQ(Cols()->Extent().width(), 240);
    EXPECT_EQ(third.GetSize(1, axCols), 60);
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
    sheet->OnSizing = nullptr;
    grid->SetSheet(&other);

    // A range drag: the timer goes with it.
    Press(Client(), QPoint(10, 10));
    Move(Client(), QPoint(600, 10));
    // A move out to x 600 starts automatic scrolling for the client pane, so the sheet swap must
    // stop its timer as well.
    ASSERT_EQ(grid->AutoScrollPane(), Client());
    grid->SetSheet(sheet.get());
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    EXPECT_EQ(grid->AutoScrollPane(), nullptr);
    EXPECT_EQ(Scaled(axCols, skClient, 3), 50);
    EXPECT_EQ(Client()->Extent().width(), 300);
    Release(Client(), QPoint(600, 10));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
}

TEST_F(MouseTest, TheSheetOrTheGridGoingAwayDuringADragIsSafe)
{
    Press(Cols(), QPoint(99, 5));
    Move(Cols(), QPoint(130, 5));
    // Removing the sheet in the middle of a drag ends the drag, and the moves and release that
    // follow find nothing to act on.
    grid->SetSheet(nullptr);
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
    EXPECT_TRUE(Client()->SizeTrackRect().IsEmpty());
    Move(Cols(), QPoint(140, 5));
    Release(Cols(), QPoint(140, 5));
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);
    // Without a sheet the wheel is not handled.
    EXPECT_EQ(grid->DoMouseWheel(TXLShiftState(), 120, QPoint()), false);

    // A grid destroyed while one of its lines is sized leaves the sheet alone.
    {
        TXLGrid second;
        second.resize(400, 300);
        second.SetOptions(second.Options() + TXLOptions { oColSizing });
        second.SetSheet(sheet.get());
        // This second grid has its own drag state over the same sheet; its destruction at the end
        // of the block must not store its dragged 80.
        Press(second.Pane(sCols), QPoint(99, 5));
        Move(second.Pane(sCols), QPoint(130, 5));
        ASSERT_EQ(second.MouseState(), TXLMouseState::Dragging);
    }
    EXPECT_EQ(sheet->GetSize(1, axCols), 50);

    // The timer of a range drag dies with the grid.
    grid->SetSheet(sheet.get());
    // Thirty columns make the content wider than the pane, so a drag past its right edge starts
    // automatic scrolling.
    sheet->SetColCount(30);
    Press(Client(), QPoint(75, 30));
    Move(Client(), QPoint(Client()->ClientSize().width() + 20, 30));
    ASSERT_EQ(grid->AutoScrollPane(), Client());
    grid.reset();
    // Any timer that outlived the grid would fire within this wait.
    QTest::qWait(120);
}

TEST_F(MouseTest, SizingAColumnOfAScrolledGridCountsTheOffset)
{
    sheet->SetColCount(30);
    Client()->ScrollTo(100, 0);
    // Scrolling the client by 100 scrolls the column titles with it.
    ASSERT_EQ(Cols()->Offset().x(), 100);
    // Column 3 ends at content 200, pane pixel 100.
    ASSERT_EQ(grid->PrepareMouseAction(Cols(), QPoint(99, 5)), TXLCursor::HSplit);
    EXPECT_EQ(grid->DragRecord().LineIndex, 3);
    Press(Cols(), QPoint(99, 5));
    EXPECT_EQ(grid->DragRecord().LineStart, 150);
    Move(Cols(), QPoint(130, 5));
    Release(Cols(), QPoint(130, 5));
    // Pane pixel 130 is content 230, and 230 - 150 = 80; storing the size does not reset the
    // scroll.
    EXPECT_EQ(sheet->GetSize(3, axCols), 80);
    EXPECT_EQ(Client()->Offset().x(), 100);
}

// ---- Automatic scrolling ----

TEST_F(MouseTest, DraggingOutOfThePaneScrollsOneLinePerTick)
{
    sheet->SetColCount(30);
    const int width = Client()->ClientSize().width();
    Press(Client(), QPoint(75, 30));
    Move(Client(), QPoint(width + 20, 30));
    ASSERT_EQ(grid->MouseState(), TXLMouseState::Dragging);
    EXPECT_EQ(grid->AutoScrollPane(), Client());
    const TXLRect before = Client()->SelectionRect();
    grid->AutoScrollTick();
    // Each tick scrolls by one 50-pixel column and moves the selection with it; the column titles
    // follow the client offset.
    EXPECT_EQ(Client()->Offset().x(), 50);
    EXPECT_EQ(Cols()->Offset().x(), 50);
    // The tick's move carried the selection one column further.
    EXPECT_EQ(Client()->SelectionRect().Right, before.Right + 1);
    grid->AutoScrollTick();
    EXPECT_EQ(Client()->Offset().x(), 100);
    EXPECT_EQ(Cols()->Offset().x(), 100);
    EXPECT_EQ(Client()->Offset().y(), 0);
    // Back inside the pane nothing scrolls.
    Move(Client(), QPoint(100, 30));
    grid->AutoScrollTick();
    EXPECT_EQ(Client()->Offset().x(), 100);
    // Left of the pane one column back.
    Move(Client(), QPoint(-5, 30));
    grid->AutoScrollTick();
    EXPECT_EQ(Client()->Offset().x(), 50);
    // The release scrolls its cell (column 0) into view; then the timer is gone.
    Release(Client(), QPoint(-5, 30));
    // The release at x -5 is over column 0, which is scrolled back into view, and the automatic
    // scrolling ends.
    EXPECT_EQ(Client()->Offset().x(), 0);
    EXPECT_EQ(grid->AutoScrollPane(), nullptr);
    Client()->ScrollTo(50, 0);
    grid->AutoScrollTick();
    // With the timer gone a manual tick no longer scrolls.
    EXPECT_EQ(Client()->Offset().x(), 50);

    // The real timer does the same while the mouse rests outside.
    Press(Client(), QPoint(75, 30));
    Move(Client(), QPoint(75, Client()->ClientSize().height() + 30));
    // A generous wait for the real timer, since it scrolls only after its interval and some ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Client()->Offset().y() > 0; }, 10000));
    EXPECT_EQ(Rows()->Offset().y(), Client()->Offset().y());
    Release(Client(), QPoint(75, 30));
    EXPECT_EQ(grid->AutoScrollPane(), nullptr);
}

TEST_F(MouseTest, MovesOutsideThePaneDoNotHoldTheScrollingBack)
{
    // The mouse held outside the pane but still moving a little: each move must not start the
    // timer afresh, or it never fires.
    sheet->SetColCount(30);
    const int width = Client()->ClientSize().width();
    Press(Client(), QPoint(75, 30));
    int x = width + 20;
    // The x alternates between width+20 and width+21 every 5 milliseconds, for at most 400 moves,
    // until the pane has scrolled.
    for (int i = 0; i < 400 && Client()->Offset().x() == 0; ++i) {
        Move(Client(), QPoint(x, 30));
        x = x == width + 20 ? width + 21 : width + 20;
        QTest::qWait(5);
    }
    EXPECT_GT(Client()->Offset().x(), 0);
    EXPECT_EQ(grid->AutoScrollPane(), Client());
    Release(Client(), QPoint(x, 30));
    EXPECT_EQ(grid->AutoScrollPane(), nullptr);
}

TEST_F(MouseTest, TitleStripsScrollOnlyAlongTheirAxis)
{
    sheet->SetColCount(30);
    Press(Cols(), QPoint(75, 5));
    // The mouse also leaves the strip downwards (y 40 against a height of 18), yet the column
    // titles only scroll horizontally.
    Move(Cols(), QPoint(Cols()->width() + 10, 40));
    ASSERT_EQ(grid->AutoScrollPane(), Cols());
    grid->AutoScrollTick();
    EXPECT_EQ(Client()->Offset(), QPoint(50, 0));
    Release(Cols(), QPoint(Cols()->width() + 10, 40));
    // A line drag never scrolls.
    Client()->ScrollTo(0, 0);
    // 199 is the border of column 3, so this drag sizes a line; ticks must leave the offset alone
    // even with the mouse outside.
    Press(Cols(), QPoint(199, 5));
    ASSERT_EQ(grid->DragAction(), daSize);
    Move(Cols(), QPoint(Cols()->width() + 10, 5));
    ASSERT_EQ(grid->MouseState(), TXLMouseState::Dragging);
    grid->AutoScrollTick();
    EXPECT_EQ(Client()->Offset(), QPoint(0, 0));
    Release(Cols(), QPoint(Cols()->width() + 10, 5));
}

// ---- Wheel and zoom ----

TEST_F(MouseTest, WheelScrollsTheClientByLines)
{
    sheet->SetRowDefHeight(15);
    sheet->SetRowCount(200);
    Client()->ScrollTo(0, 300);
    struct Step {
        int delta;
        int offset;
    };
    // 120 / 2 / 15 = 4, plus one: five lines a notch.
    const Step steps[] = { { 120, 225 }, { -120, 300 }, { 20, 285 }, { -20, 300 }, { 240, 165 }, { -1, 180 } };
    for (const Step& s : steps) {
        EXPECT_TRUE(Wheel(Client(), QPoint(50, 50), s.delta)) << s.delta;
        EXPECT_EQ(Client()->Offset().y(), s.offset) << s.delta;
        EXPECT_EQ(Rows()->Offset().y(), s.offset) << s.delta;
    }
    // Over a title pane too; at the top it stops.
    EXPECT_TRUE(Wheel(Rows(), QPoint(5, 50), 1200));
    // 1200 / 2 / 15 + 1 = 41 rows, 615 pixels, far more than the 165 left, so the offset stops at
    // 0.
    EXPECT_EQ(Client()->Offset().y(), 0);
    // No notch and no row height: nothing to scroll by, and no division by zero.
    Client()->ScrollTo(0, 300);
    EXPECT_FALSE(Wheel(Client(), QPoint(50, 50), 0));
    EXPECT_EQ(Client()->Offset().y(), 300);
    sheet->SetRowDefHeight(0);
    // With a row height of 0 the wheel is still handled, but there is no content to scroll.
    EXPECT_TRUE(grid->DoMouseWheel(TXLShiftState(), 120, QPoint()));
    EXPECT_TRUE(grid->DoMouseWheel(TXLShiftState(), -120, QPoint()));
    EXPECT_EQ(Client()->Offset().y(), 0);
    EXPECT_EQ(Client()->Extent().height(), 0);

    TXLGrid empty;
    // A grid that never had a sheet does not handle the wheel.
    EXPECT_FALSE(empty.DoMouseWheel(TXLShiftState(), 120, QPoint()));
}

TEST_F(MouseTest, CtrlWheelZoomsInTheWheelSteps)
{
    struct Zoom {
        int from;
        int delta;
        int to;
    };
    // Going up from 100 or more the step is 25, and from below 100 it is 15: 90 becomes 105 and 99
    // becomes 114. Going down from above 100 the step is 25, otherwise 15: 101 becomes 76 and 100
    // becomes 85. The result stays between 25 and 200, so 300 goes down to 200.
    const Zoom cases[] = { { 100, 120, 125 }, { 90, 120, 105 }, { 110, -120, 85 }, { 100, -120, 85 }, { 40, -120, 25 },
        { 25, -120, 25 }, { 190, 120, 200 }, { 200, 120, 200 }, { 300, -120, 200 }, { 99, 120, 114 },
        { 101, -120, 76 } };
    int changes = 0;
    grid->OnScaleChanged = [&](QObject*) { ++changes; };
    for (const Zoom& z : cases) {
        grid->SetScale(z.from);
        EXPECT_TRUE(Wheel(Client(), QPoint(50, 50), z.delta, Qt::ControlModifier));
        EXPECT_EQ(grid->Scale(), z.to) << z.from << " " << z.delta;
    }
    EXPECT_GT(changes, 0);
    // Ctrl with Shift is no zoom: the wheel scrolls.
    grid->SetScale(100);
    // With Ctrl and Shift a notch down scrolls the client, which is why its offset rises above 0.
    Wheel(Client(), QPoint(50, 50), -120, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid->Scale(), 100);
    EXPECT_GT(Client()->Offset().y(), 0);
}

TEST_F(MouseTest, WheelDoesNothingWhileOnALineBorder)
{
    Client()->ScrollTo(0, 100);
    // Hovering on the border of column 1 leaves daSize chosen, and while it is chosen both the
    // plain wheel and Ctrl+wheel are taken and ignored.
    Hover(Cols(), QPoint(99, 5));
    ASSERT_EQ(grid->DragAction(), daSize);
    EXPECT_TRUE(Wheel(Cols(), QPoint(99, 5), -120));
    EXPECT_TRUE(Wheel(Cols(), QPoint(99, 5), 120, Qt::ControlModifier));
    EXPECT_EQ(Client()->Offset().y(), 100);
    EXPECT_EQ(grid->Scale(), 100);
    // Off the border again the wheel acts.
    Hover(Cols(), QPoint(70, 5));
    Wheel(Cols(), QPoint(70, 5), 120);
    EXPECT_LT(Client()->Offset().y(), 100);
}

// ---- Right button, hints, drag and drop, the selection property ----

TEST_F(MouseTest, RightPressMovesTheCellOnlyOutsideTheSelection)
{
    Press(Client(), QPoint(75, 30));
    Move(Client(), QPoint(125, 50));
    Release(Client(), QPoint(125, 50));
    // The right press at (110, 45) is on cell (2, 2), inside the selection (1, 1) to (2, 2), so
    // neither the current cell nor the selection moves.
    SendMouse(Client(), QEvent::MouseButtonPress, QPoint(110, 45), Qt::RightButton, Qt::RightButton);
    SendMouse(Client(), QEvent::MouseButtonRelease, QPoint(110, 45), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(1, 1, 3, 3));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
    SendMouse(Client(), QEvent::MouseButtonPress, QPoint(225, 90), Qt::RightButton, Qt::RightButton);
    // (225, 90) is column 4, row 4, outside the selection, so the right press makes it current and
    // selects it alone.
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 4));
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(4, 4, 5, 5));
    // Beyond the content nothing moves.
    SendMouse(Client(), QEvent::MouseButtonPress, QPoint(350, 90), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 4));
    EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);

    // The context menu belongs to the cells: none beyond the content.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    int menus = 0;
    QObject::connect(grid.get(), &QWidget::customContextMenuRequested, [&] { ++menus; });
    for (QPoint p : { QPoint(225, 90), QPoint(350, 90) }) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, Client()->mapToGlobal(p));
        QApplication::sendEvent(Client(), &menu);
    }
    // Only (225, 90) is on a cell, so only that event asks for a menu.
    EXPECT_EQ(menus, 1);
}

TEST_F(MouseTest, HintsFollowTheCellUnderTheMouse)
{
    sheet->GetCell(1, 1)->SetHint("first");
    sheet->GetCell(2, 1)->SetHint("second");
    Hover(Client(), QPoint(75, 30));
    // While hints are off the pane sets no tooltip even over a cell that has one.
    EXPECT_TRUE(Client()->toolTip().isEmpty());
    grid->SetShowHint(true);
    EXPECT_TRUE(Client()->ShowHint());
    Hover(Client(), QPoint(75, 30));
    EXPECT_EQ(Client()->toolTip(), "first");
    Hover(Client(), QPoint(125, 30));
    EXPECT_EQ(Client()->toolTip(), "second");
    Hover(Client(), QPoint(175, 30));
    EXPECT_EQ(Client()->toolTip(), "");
    Hover(Client(), QPoint(125, 30));
    // Each move off a hinted cell clears the tooltip, whether onto a cell without a hint (3, 1) or
    // beyond the content.
    Hover(Client(), QPoint(350, 30));
    EXPECT_EQ(Client()->toolTip(), "");
    Hover(Client(), QPoint(125, 30));
    grid->SetShowHint(false);
    // Turning hints off also clears the tooltip that is shown.
    EXPECT_TRUE(Client()->toolTip().isEmpty());
}

TEST_F(MouseTest, DragAndDropReachesTheGridInItsCoordinates)
{
    QMimeData data;
    data.setText("x");
    // Without a handler nothing is accepted.
    {
        QDragMoveEvent move(QPoint(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Client(), &move);
        // Without an OnDragOver handler the move is not accepted.
        EXPECT_FALSE(move.isAccepted());
    }
    std::vector<std::pair<TXLDragState, QPoint>> overs;
    std::vector<QPoint> drops;
    grid->OnDragOver = [&](QObject* sender, QObject*, const QMimeData* d, QPoint p, TXLDragState state, bool& accept) {
        EXPECT_EQ(sender, grid.get());
        overs.emplace_back(state, p);
        // The handler accepts only text "x", and never on leave.
        accept = state != dsDragLeave && d && d->text() == "x";
    };
    grid->OnDragDrop = [&](QObject*, QObject*, const QMimeData* d, QPoint p) {
        EXPECT_EQ(d->text(), "x");
        drops.push_back(p);
    };
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(4, 7), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(Client(), &leave);
    QDragEnterEvent rowsEnter(QPoint(4, 7), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Rows(), &rowsEnter);
    QDropEvent drop(QPointF(5, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Rows(), &drop);
    ASSERT_EQ(overs.size(), 4u);
    EXPECT_EQ(overs[0], std::make_pair(dsDragEnter, QPoint(50, 28)));
    EXPECT_EQ(overs[1], std::make_pair(dsDragMove, QPoint(34, 25)));
    EXPECT_EQ(overs[2].first, dsDragLeave);
    EXPECT_EQ(overs[3], std::make_pair(dsDragEnter, QPoint(4, 25)));
    // Points are mapped to grid coordinates. The client pane sits at (30, 18), so (20, 10) becomes
    // (50, 28) and (4, 7) becomes (34, 25). The row titles sit at (0, 18), so (4, 7) becomes (4,
    // 25) and (5, 12) becomes (5, 30).
    EXPECT_EQ(drops, (std::vector<QPoint> { { 5, 30 } }));
}

TEST_F(MouseTest, WritingTheSelectionTakesTheRangeAndItsProperties)
{
    // The range covers columns 0 to 1 and rows 6 to 7, since its right and bottom edges are
    // exclusive.
    TXLProRange range(nullptr, sheet->Section(sClient), TXLRect(0, 6, 2, 8));
    // The font is changed while flSuppress is set, and the test then expects that font to reach
    // the sheet's cells when the selection is written.
    range.SetFlag(TXLPersistent::flSuppress);
    range.GetFont()->SetSize(17);
    range.ClearFlag(TXLPersistent::flSuppress);
    std::vector<TXLSector> changed;
    grid->OnSelChanged = [&](QObject*, TXLSector s) { changed.push_back(s); };
    grid->SetSelection(&range);
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(0, 6, 2, 8));
    ASSERT_NE(sheet->FindCell(1, 7), nullptr);
    EXPECT_EQ(sheet->FindCell(1, 7)->GetFont()->GetSize(), 17);
    // Column 2 is outside the range, so no cell is made there.
    EXPECT_EQ(sheet->FindCell(2, 7), nullptr);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front(), sClient);
    // Without a sheet there is no selection to write.
    grid->SetSheet(nullptr);
    grid->SetSelection(&range);
    // With no sheet SetSelection writes nothing and GetSelection returns null.
    EXPECT_EQ(grid->GetSelection(), nullptr);
}

// ---- Panes: feedback painting and look ----

TEST_F(MouseTest, TheTrackingRectangleIsPaintedOverTheCells)
{
    auto grab = [&] {
        QImage image(Client()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        // PaintPane draws straight into the image, so no window has to be shown.
        Client()->PaintPane(p, QRect(QPoint(0, 0), Client()->size()));
        return image;
    };
    const QImage plain = grab();
    Press(Cols(), QPoint(99, 5));
    Move(Cols(), QPoint(140, 5));
    const TXLRect track = Client()->SizeTrackRect();
    // The tracking rectangle starts one pixel before column 1 (at 49) and ends at the mouse x of
    // 140, exclusive.
    ASSERT_EQ(track, TXLRect(49, 0, 140, Client()->ClientSize().height()));
    const QImage tracked = grab();
    // The dotted outline: every other pixel of its right edge differs, the inside does not.
    int changedEdge = 0;
    for (int y = 40; y < 60; ++y)
        changedEdge += plain.pixel(139, y) != tracked.pixel(139, y);
    // Its right edge is pixel column 139. Over the 20 rows from 40 to 59 a dotted line changes
    // every other pixel, that is 10.
    EXPECT_EQ(changedEdge, 10);
    EXPECT_EQ(plain.pixel(120, 50), tracked.pixel(120, 50));
    // The cells themselves have not moved: the boundary of column 1 is still at 100.
    EXPECT_EQ(plain.pixel(99, 50), tracked.pixel(99, 50));
    Release(Cols(), QPoint(140, 5));
}

// Counts the paint events a widget receives.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The filter only counts and returns false, so the paint event still reaches the pane.
        return false;
    }
};

TEST_F(MouseTest, HintAnd3DLookChangesRepaintThePanes)
{
    grid->show();
    // The grid is shown and exposed so that repaints are real paint events that the filters can
    // count.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QApplication::processEvents();
    PaintCount counts[4];
    for (TXLView* pane : { Cols(), Rows(), Corner(), Client() })
        pane->installEventFilter(&counts[pane->Sector()]);
    // Switching the 3D look off has to repaint every pane at least once and clears the client's
    // Look3D.
    grid->SetCtl3D(false);
    QApplication::processEvents();
    for (const PaintCount& c : counts)
        EXPECT_GE(c.paints, 1);
    EXPECT_FALSE(Client()->Look3D);
    int before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = counts[i].paints;
    // Turning hints on also repaints all four panes: every count has to rise above its value
    // before the change.
    grid->SetShowHint(true);
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(counts[i].paints, before[i]) << i;
}

TEST_F(MouseTest, MouseEventsReachTheGridWithThePaneAndGridCoordinates)
{
    std::vector<std::tuple<char, QObject*, QPoint>> log;
    grid->OnMouseDown
        = [&](QObject* s, Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) { log.emplace_back('d', s, p); };
    grid->OnMouseMove
        = [&](QObject* s, Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) { log.emplace_back('m', s, p); };
    grid->OnMouseUp
        = [&](QObject* s, Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) { log.emplace_back('u', s, p); };
    Press(Client(), QPoint(10, 5));
    Move(Client(), QPoint(20, 6));
    Release(Client(), QPoint(20, 6));
    Hover(Cols(), QPoint(3, 4));
    // The client pane sits at (30, 18) in the grid, so (10, 5) is reported as (40, 23). The column
    // titles sit at (30, 0), so (3, 4) is reported as (33, 4). The sender is always the pane that
    // got the event, and the move with no button held is reported too.
    const std::vector<std::tuple<char, QObject*, QPoint>> expected { { 'd', Client(), { 40, 23 } },
        { 'm', Client(), { 50, 24 } }, { 'u', Client(), { 50, 24 } }, { 'm', Cols(), { 33, 4 } } };
    EXPECT_EQ(log, expected);
}

} // namespace
