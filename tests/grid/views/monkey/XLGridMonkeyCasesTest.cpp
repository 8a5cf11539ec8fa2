// Small cases that random input against a live grid turned up, each kept as it was reduced.
#include "MouseEvents.h"
#include "EditFixture.h"
#include "XLDrawShim.h"
#include "XLEditors.h"
#include "XLValues.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ql;

namespace {

namespace K = XLCellClasses;
using edittest::ValueClassFixture;
using namespace sheettest;

class MonkeyCases : public ValueClassFixture {
protected:
    QString Text(int col, int row) const
    {
        TXLCell* cell = sheet->FindCell(col, row);
        return cell ? ql::fromAnsi(cell->GetAsString()) : QString();
    }
    // The edit host sits on the active pane's current cell, the only cell flagged as edited.
    void ExpectHostOnCurrentCell()
    {
        TXLView* pane = grid->ActivePane();
        if (grid->GetEditMode() != TXLEditMode::None) {
            ASSERT_NE(Host()->Cell(), nullptr);
            EXPECT_EQ(Host()->Pane(), pane);
            EXPECT_EQ(Host()->Cell(), pane->Section()->FindCell(pane->CurrentCell()));
        }
        for (int s = 0; s < 4; ++s)
            for (TXLCell* cell : sheet->Section(TXLSector(s))->AllCells())
                EXPECT_EQ(cell->HasFlag(TXLPersistent::flEditing),
                    grid->GetEditMode() != TXLEditMode::None && cell == Host()->Cell());
    }
};

// A press on the pick editor's frame is ignored by the combo box and used to reach the pane: the
// grid started selecting, the release stayed with the editor, and the grid kept dragging.
TEST_F(MonkeyCases, APressOnTheEditorStartsNoMouseActionInThePane)
{
    Put(1, 1, &K::TXLCString, ql::Variant::fromString(QStringLiteral("text")));
    grid->SetCurCell(QPoint(1, 1));
    Key(Qt::Key_F2);
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    QWidget* input = Host()->InputControl();
    ASSERT_NE(dynamic_cast<TPickList*>(input), nullptr);
    for (bool drag : { false, true }) {
        SCOPED_TRACE(drag ? "press, move, release" : "press, release");
        Press(input, QPoint(4, 3));
        if (drag)
            Move(input, QPoint(300, -40));
        Release(input, QPoint(300, -40));
        EXPECT_EQ(grid->MouseState(), TXLMouseState::Idle);
        EXPECT_EQ(grid->AutoScrollPane(), nullptr);
        EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    }
}

// Shrinking the sheet under the edited cell moved the current cell into the new counts but left the
// editor open over the cell outside them, where a store would land unseen.
TEST_F(MonkeyCases, ShrinkingTheCountsEndsTheEditOfACellLeftOutside)
{
    struct Case {
        const char* name;
        QPoint cell;
        TXLAxis axis;
        int count;
        QPoint current;
    };
    const Case cases[] = {
        { "rows", QPoint(1, 8), axRows, 5, QPoint(1, 4) },
        { "columns", QPoint(4, 2), axCols, 2, QPoint(1, 2) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet->SetColCount(6);
        sheet->SetRowCount(10);
        Put(c.cell.x(), c.cell.y(), &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")));
        grid->SetCurCell(c.cell);
        Type("new");
        ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
        TakeEvents();
        sheet->SetCount(c.axis, c.count);
        EXPECT_EQ(grid->GetCurCell(), c.current);
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
        EXPECT_EQ(TakeEvents(), "G0");
        ExpectHostOnCurrentCell();
        // What was typed was stored, and is there when the lines come back.
        sheet->SetCount(c.axis, 10);
        EXPECT_EQ(Text(c.cell.x(), c.cell.y()), QStringLiteral("new"));
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The same with columns selected from their titles: the column title pane, clipping its selection
// to the new count first, moved the client's current cell before the client's edit was seen.
TEST_F(MonkeyCases, ShrinkingTheCountsUnderSelectedColumnsEndsTheEdit)
{
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(1);
    sheet->SetSize(-1, axCols, 30);
    sheet->SetSize(-1, axRows, 18);
    Put(4, 0, &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")));
    TXLView* cols = grid->Pane(sCols);
    // Columns 1 to 4 dragged from 4: the clipped selection keeps column 1, not the current cell.
    Press(cols, CellCenter(cols, QPoint(4, 0)));
    Move(cols, CellCenter(cols, QPoint(1, 0)));
    Release(cols, CellCenter(cols, QPoint(1, 0)));
    ASSERT_EQ(grid->GetCurCell(), QPoint(4, 0));
    ASSERT_EQ(cols->SelectionRect().Left, 1);
    ASSERT_EQ(cols->SelectionRect().Right, 5);
    // Typing after a click in a title strip writes into no cell; F2 edits the current cell, at
    // the end of its text.
    Key(Qt::Key_F2);
    Type("new");
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    sheet->SetColCount(2);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    ExpectHostOnCurrentCell();
    sheet->SetColCount(6);
    EXPECT_EQ(Text(4, 0), QStringLiteral("oldnew"));
    EXPECT_TRUE(errors.isEmpty());
}

// A pane that is not active moves the active pane's current cell with its own: a click on a
// column title moves the client's current cell into that column, a click on the client moves
// the row title's. The edit open in the active pane stayed open over a cell no longer current.
TEST_F(MonkeyCases, AClickInAPaneThatIsNotActiveStoresTheEditFirst)
{
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(1);
    sheet->SetSize(-1, axCols, 30);
    sheet->SetSize(-1, axRows, 18);
    auto click = [](QWidget* w, QPoint p) {
        Press(w, p);
        Release(w, p);
    };
    // Editing in the client, a click on the title of another column.
    Put(1, 1, &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")));
    grid->SetCurCell(QPoint(1, 1));
    Type("abc");
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    click(grid->Pane(sCols), CellCenter(grid->Pane(sCols), QPoint(3, 0)));
    EXPECT_EQ(grid->GetCurCell(), QPoint(3, 1));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(Text(1, 1), QStringLiteral("abc"));
    ExpectHostOnCurrentCell();
    // Editing a row title, a click on a client cell of another row.
    grid->SetCurCell(QPoint(-1, 2));
    ASSERT_EQ(grid->ActivePane(), grid->Pane(sRows));
    Type("t");
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    click(Client(), CellCenter(Client(), QPoint(2, 5)));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(Text(-1, 2), QStringLiteral("t"));
    ExpectHostOnCurrentCell();
    EXPECT_TRUE(errors.isEmpty());
}

// The same for the ways that only extend a title pane's selection: a Shift+click on a column
// title, and Shift+Right in the column title pane with the editor kept open (oPermEdit).
TEST_F(MonkeyCases, ExtendingATitleSelectionStoresTheEditFirst)
{
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(1);
    sheet->SetSize(-1, axCols, 30);
    sheet->SetSize(-1, axRows, 18);
    TXLView* cols = grid->Pane(sCols);
    Put(1, 1, &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")));
    grid->SetCurCell(QPoint(1, 1));
    Type("abc");
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    const QPoint title = CellCenter(cols, QPoint(3, 0));
    Press(cols, title, Qt::ShiftModifier);
    Release(cols, title, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(Text(1, 1), QStringLiteral("abc"));
    ExpectHostOnCurrentCell();

    grid->SetOptions(grid->Options() + TXLOptions { oPermEdit });
    Put(2, 3, &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")));
    grid->SetCurCell(QPoint(2, 3));
    ASSERT_NE(grid->GetEditMode(), TXLEditMode::None);
    Type("x");
    QTest::keyClick(cols, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Text(2, 3), QStringLiteral("oldx"));
    ExpectHostOnCurrentCell();
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
