/*
 * Drives the grid's editing host through test editors and checks how an edit starts, stores,
 * refuses and ends. Edits start from keys, double clicks, input-method events and direct calls
 * such as SetEditMode and PrepareEditor. They end on Enter, arrows, Escape, or changes to the
 * sheet, the cell, the editor or the grid itself. The fixture builds a sheet of 6 columns by 10
 * rows, with one title column and one title row and cells 50 by 20, and shows the grid with (1,1)
 * current and the pane focused. Each test then checks the mode, the cell text, the focus, the
 * event log of reported modes, refused-store messages, and the counts kept by the editor log.
 */
#include "MouseEvents.h"
#include "EditFixture.h"
#include "XLEditTestEditors.h"
#include "XLDrawShim.h"
#include "XLGrids.h"
#include "XLPaint.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ql;

using namespace edittest;
using namespace sheettest;

namespace {

class EditTest : public EditFixture {
protected:
    // The order matters. The test editors are registered and their shared log reset before a sheet
    // with the test classes exists. The event log is cleared last, so each test starts with
    // nothing from setup.
    void SetUp() override
    {
        RegisterTestEditors();
        // Resets the shared editor log, so that created, loads and layout describe only this test.
        Log() = EditorLog();
        sheet = std::make_unique<TXLSheet>();
        UseTestClasses(*sheet);
        sheet->SetColDefWidth(50);
        sheet->SetRowDefHeight(20);
        sheet->SetColCount(6);
        sheet->SetRowCount(10);
        sheet->SetTitleCols(1);
        sheet->SetTitleRows(1);
        ShowGrid(400, 300);
        grid->SetCurCell(QPoint(1, 1));
        grid->ActivePane()->setFocus();
        events.clear();
    }
    // Returns null when the input control is not a QLineEdit, for example a memo, so callers use
    // it only on cells with the line editor.
    QLineEdit* Line() const { return qobject_cast<QLineEdit*>(Host()->InputControl()); }
    // Reads whichever kind of input control is current, and gives an empty string when it is
    // neither a line nor a plain-text edit.
    QString EditorText() const
    {
        if (auto* line = qobject_cast<QLineEdit*>(Host()->InputControl()))
            return line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(Host()->InputControl()))
            return memo->toPlainText();
        return QString();
    }
    TXLCell* Cell(int col, int row) { return sheet->GetCell(col, row); }
    QString Text(int col, int row) { return ql::fromAnsi(sheet->GetCell(col, row)->GetAsString()); }
    void SetText(int col, int row, const char* text) { sheet->GetCell(col, row)->SetAsString(text); }
    // Sets the class before the value, so the value goes through the number class. Such a cell
    // refuses non-numeric text, which several tests rely on.
    void MakeNumber(int col, int row, double value)
    {
        sheet->SetCellClass(col, row, &NumberClass);
        sheet->GetCell(col, row)->SetAsDouble(value);
    }
};

// Constructing a host under a plain widget throws EXLGridError, and the failed construction leaves
// no child object on the owner.
TEST(EditHostCreation, OnlyAGridCanOwnTheHost)
{
    QWidget owner;
    try {
        TXLEdit edit(&owner);
        FAIL() << "a host outside a grid";
    } catch (const EXLGridError& e) {
        EXPECT_STREQ(e.what(), "XLEdit is designed for XLGrid only!");
    }
    EXPECT_TRUE(owner.children().isEmpty());
    // The grid makes its own, in the client pane, hidden.
    TXLGrid grid;
    ASSERT_NE(grid.EditHost(), nullptr);
    EXPECT_EQ(grid.EditHost()->parentWidget(), grid.Pane(sClient));
    EXPECT_TRUE(grid.EditHost()->isHidden());
    EXPECT_EQ(grid.GetEditMode(), TXLEditMode::None);
}

// The message numbers are also used as plain literals, so the test pins the values of the named
// constants it uses.
TEST(EditHostCreation, EditorMessagesKeepTheirNumbers)
{
    RegisterTestEditors();
    TXLSheet sheet;
    UseTestClasses(sheet);
    sheet.SetColCount(2);
    sheet.SetRowCount(2);
    TXLCell* cell = sheet.GetCell(0, 0);
    cell->SetAsString("abc");
    TXLGrid grid;
    InnerEditor editor(&grid);
    QWidget* input = &editor;
    EXPECT_EQ(XLM_ATTACH, 2898);
    EXPECT_EQ(XLM_LAYOUT, 2901);
    // The attach message writes the control that should take the keys through the
    // pointer-to-pointer argument. For this editor that control is its inner line.
    EXPECT_TRUE(XLEditorMessage(&editor, 2898, &input));
    EXPECT_EQ(input, editor.Line());
    // As the following checks show, 2899 loads the cell's text into the editor and 2900 stores the
    // editor's text into the cell.
    EXPECT_TRUE(XLEditorMessage(&editor, 2899, cell));
    EXPECT_EQ(editor.Line()->text(), QStringLiteral("abc"));
    editor.Line()->setText(QStringLiteral("xyz"));
    EXPECT_TRUE(XLEditorMessage(&editor, 2900, cell));
    EXPECT_EQ(cell->GetAsString(), "xyz");
    const TXLLayout layout { haRight, vaCenter, 3, wmClip };
    // The const_cast exists only because the message takes a non-const pointer.
    EXPECT_TRUE(XLEditorMessage(&editor, 2901, const_cast<TXLLayout*>(&layout)));
    // Unknown numbers and controls that are no editors: nothing happens.
    EXPECT_FALSE(XLEditorMessage(&editor, 2902, cell));
    QWidget plain;
    EXPECT_FALSE(XLEditorMessage(&plain, XLM_LOAD, cell));
    EXPECT_FALSE(XLEditorMessage(nullptr, XLM_LOAD, cell));
    // A refused store surfaces as an exception.
    sheet.SetCellClass(1, 1, &NumberClass);
    editor.Line()->setText(QStringLiteral("many"));
    // A store that the number class refuses comes back as an EXLGridError rather than as a false
    // result.
    EXPECT_THROW(XLEditorMessage(&editor, XLM_STORE, sheet.GetCell(1, 1)), EXLGridError);
}

// Only F2, Insert and Ctrl+Insert start editing. F2 with Ctrl or Shift, and Insert with Alt, leave
// the mode at None.
TEST_F(EditTest, KeysThatStartEditing)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        TXLEditMode mode;
    };
    const Case cases[] = {
        { "F2", Qt::Key_F2, Qt::NoModifier, TXLEditMode::Editing },
        { "Insert", Qt::Key_Insert, Qt::NoModifier, TXLEditMode::Editing },
        { "Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, TXLEditMode::Editing },
        { "Ctrl+F2", Qt::Key_F2, Qt::ControlModifier, TXLEditMode::None },
        { "Shift+F2", Qt::Key_F2, Qt::ShiftModifier, TXLEditMode::None },
        { "Alt+Insert", Qt::Key_Insert, Qt::AltModifier, TXLEditMode::None },
    };
    SetText(1, 1, "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.key, c.mods);
        EXPECT_EQ(grid->GetEditMode(), c.mode);
        if (c.mode != TXLEditMode::None) {
            EXPECT_EQ(EditorText(), QStringLiteral("old"));
            EXPECT_TRUE(Host()->isVisible());
            // flEditing marks the cell while it is edited. Every end of the edit clears it, which
            // the bottom of the loop checks.
            EXPECT_TRUE(Cell(1, 1)->HasFlag(TXLPersistent::flEditing));
            EXPECT_EQ(QApplication::focusWidget(), Host()->InputControl());
            // Starting with a key logs only mode 2, and Escape adds nothing, so the later check
            // expects an empty log.
            EXPECT_EQ(TakeEvents(), "G2");
            Key(Qt::Key_Escape);
        }
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
        EXPECT_EQ(TakeEvents(), "");
        EXPECT_EQ(QApplication::focusWidget(), Client());
        EXPECT_FALSE(Cell(1, 1)->HasFlag(TXLPersistent::flEditing));
    }
}

TEST_F(EditTest, TypingReplacesTheTextAndEnterStoresAndMovesOn)
{
    SetText(1, 1, "old");
    Type("x");
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(EditorText(), QStringLiteral("x"));
    // The caret stands after the typed character, so further typing appends to it.
    EXPECT_EQ(Line()->cursorPosition(), 1);
    // Typing only changes the editor. The cell keeps "old" until Enter stores.
    EXPECT_EQ(Text(1, 1), QStringLiteral("old"));
    // Started in mode 2, then the character sets the entering flag.
    EXPECT_EQ(TakeEvents(), "G2 G1");
    Type("yz");
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(1, 1), QStringLiteral("xyz"));
    EXPECT_EQ(ql::fromAnsi(Cell(1, 1)->GetText()), QStringLiteral("xyz"));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 2));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_TRUE(Host()->isHidden());
    // When Enter moves on to the next cell, the end is logged as 0 alone, without the N0 seen when
    // an edit stops in place.
    EXPECT_EQ(TakeEvents(), "G0");
    EXPECT_EQ(QApplication::focusWidget(), Client());

    // Backspace opens the editor with an empty text; the entering flag is still set.
    SetText(1, 2, "abc");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(EditorText(), QString());
    EXPECT_EQ(TakeEvents(), "G1");
    // Escape: the cell keeps its text, no notification.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(1, 2), QStringLiteral("abc"));
    EXPECT_EQ(TakeEvents(), "");
    EXPECT_TRUE(errors.isEmpty());
}

// Enter moves in the direction of the last move (here Right), and Shift+Enter goes the opposite
// way. Setting EnterDir overrides the last direction.
TEST_F(EditTest, EnterFollowsTheLastDirectionAndShiftReversesIt)
{
    grid->SetCurCell(QPoint(2, 2));
    Key(Qt::Key_Right);
    ASSERT_EQ(grid->GetCurCell(), QPoint(3, 2));
    Type("a");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 2));
    EXPECT_EQ(Text(3, 2), QStringLiteral("a"));
    Type("b");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetCurCell(), QPoint(3, 2));
    EXPECT_EQ(Text(4, 2), QStringLiteral("b"));
    // EnterDir decides over the last direction.
    grid->EnterDir = dDown;
    Type("c");
    // The keypad Enter acts like Return.
    Key(Qt::Key_Enter);
    EXPECT_EQ(grid->GetCurCell(), QPoint(3, 3));
    EXPECT_EQ(Text(3, 2), QStringLiteral("c"));
}

// Each row pairs a way to start with a way to end, and gives the events each step logs and whether
// "new" reached the cell.
TEST_F(EditTest, ModeSequencesOfStartsAndEnds)
{
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<void()> end;
        const char* startEvents;
        const char* endEvents;
        bool stored;
    };
    // The helpers build closures, so the rows can state modes as the numbers 0, 1 and 2 and keys
    // as key codes.
    auto mode = [this](int m) { return [this, m] { grid->SetEditMode(TXLEditMode(m)); }; };
    auto key = [this](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { return [this, k, mods] { Key(k, mods); }; };
    const Case cases[] = {
        { "F2, Enter", key(Qt::Key_F2), key(Qt::Key_Return), "G2", "G0", true },
        { "mode 1, Enter", mode(1), key(Qt::Key_Return), "G1", "G0", true },
        { "mode 1, arrow moves away", mode(1), key(Qt::Key_Down), "G1", "G0", true },
        { "mode 2, current cell set", mode(2), [this] { grid->SetCurCell(QPoint(3, 3)); }, "G2", "G0", true },
        { "mode 2, mode 0", mode(2), mode(0), "G2", "G0 N0", true },
        { "mode 1, mode 0", mode(1), mode(0), "G1", "G2 G0 N0", true },
        { "mode 2, Escape", mode(2), key(Qt::Key_Escape), "G2", "", false },
        { "mode 2, Shift+Down", mode(2), key(Qt::Key_Down, Qt::ShiftModifier), "G2", "", false },
        { "mode 1, Shift+Down", mode(1), key(Qt::Key_Down, Qt::ShiftModifier), "G1", "G0 N0", true },
        { "mode 2, title pane", mode(2), [this] { grid->SetCurCell(QPoint(-1, 4)); }, "G2", "G0 N0", true },
        { "mode 2, StopEditing", mode(2), [this] { sheet->NotifyStopEditing(Cell(1, 1)); }, "G2", "G0 N0", true },
        { "mode 2, sheet detached", mode(2), [this] { grid->SetSheet(nullptr); }, "G2", "G0 N0", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A previous row may have detached the sheet, so it is attached again before the setup of
        // each round.
        if (!grid->Sheet())
            grid->SetSheet(sheet.get());
        grid->SetCurCell(QPoint(1, 1));
        grid->SetEditMode(TXLEditMode::None);
        grid->ActivePane()->setFocus();
        SetText(1, 1, "old");
        TakeEvents();
        c.start();
        EXPECT_EQ(TakeEvents(), c.startEvents);
        ASSERT_NE(grid->GetEditMode(), TXLEditMode::None);
        Line()->setText(QStringLiteral("new"));
        c.end();
        EXPECT_EQ(TakeEvents(), c.endEvents);
        EXPECT_EQ(Text(1, 1), c.stored ? QStringLiteral("new") : QStringLiteral("old"));
        // Only Escape, and Shift+Down in mode 2, log nothing and store nothing. Shift+Down leaves
        // the editor open, so it is closed here so that the check below and the next row start
        // from None.
        if (std::string(c.endEvents).empty() && !c.stored) {
            // Escape ends; Shift+Down in mode 2 stays in the editor.
            grid->SetEditMode(TXLEditMode::None);
        }
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Row 9 is the last of 10 rows, so Enter has nowhere to go. It stores, stays on the cell and logs
// an explicit stop, "G0 N0".
TEST_F(EditTest, EnterWithNowhereToGoIsAnExplicitStop)
{
    grid->SetCurCell(QPoint(1, 9));
    grid->SetEditMode(TXLEditMode::Editing);
    Line()->setText(QStringLiteral("last"));
    TakeEvents();
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(1, 9), QStringLiteral("last"));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 9));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(TakeEvents(), "G0 N0");
    // Enter and Escape in the pane with nothing edited change nothing.
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 9));
    EXPECT_EQ(TakeEvents(), "");
}

// F2 inside an open editor switches between Entering and Editing without ending the edit. The mode
// decides whether arrows move the caret or leave the cell.
TEST_F(EditTest, F2InTheEditorTogglesEnteringAndArrowsFollowTheMode)
{
    SetText(1, 1, "abc");
    grid->SetEditMode(TXLEditMode::Entering);
    TakeEvents();
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    // Mode 2: the arrows move the caret, the cell stays.
    Line()->setCursorPosition(3);
    Key(Qt::Key_Left);
    Key(Qt::Key_Down);
    // In Editing mode Left moves the caret from 3 to 2. Down does not move the current cell.
    EXPECT_EQ(Line()->cursorPosition(), 2);
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 1));
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(TakeEvents(), "G2 G1");
    // Mode 1 with Alt alone: the editor's; any other arrow leaves the cell, storing.
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    Line()->setText(QStringLiteral("moved"));
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 1));
    EXPECT_EQ(Text(1, 1), QStringLiteral("moved"));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(TakeEvents(), "G0");
    // The entering flag outlives the edit: F2 in the pane starts in mode 2 all the same.
    EXPECT_TRUE(Host()->Entering());
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    // Setting the other mode only changes the flag.
    grid->SetEditMode(TXLEditMode::Entering);
    EXPECT_EQ(TakeEvents(), "G2 G1");
}

// A number cell refuses "abc". Every way of leaving is then blocked with one message each, and the
// editor stays open with its text until the user fixes the text or presses Escape.
TEST_F(EditTest, ARefusedValueKeepsTheEditorOpenUntilEscape)
{
    MakeNumber(2, 2, 7);
    grid->SetCurCell(QPoint(2, 2));
    TakeEvents();
    Type("abc");
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(TakeEvents(), "G2 G1");
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* events;
    };
    const Case cases[] = {
        { "Enter", [this] { Key(Qt::Key_Return); }, "" },
        { "Down", [this] { Key(Qt::Key_Down); }, "" },
        { "Shift+Down", [this] { Key(Qt::Key_Down, Qt::ShiftModifier); }, "" },
        { "current cell set", [this] { grid->SetCurCell(QPoint(4, 4)); }, "" },
        { "title pane", [this] { grid->SetCurCell(QPoint(-1, 4)); }, "" },
        // The entering flag goes, and comes back with the edit still open.
        { "mode 0", [this] { grid->SetEditMode(TXLEditMode::None); }, "G2 G1" },
        // A press on a column border would end the edit before sizing: no sizing either.
        { "border drag",
            [this] {
                TXLView* cols = grid->Pane(sCols);
                Press(cols, QPoint(48, 10));
                Move(cols, QPoint(90, 10));
                Release(cols, QPoint(90, 10));
            },
            "G2 G1" },
    };
    // Column sizing is switched on so that the border-drag case would really resize column 0 if
    // the refusal did not stop it.
    grid->SetOptions(grid->Options() + TXLOptions { oColSizing });
    // Counts the messages expected so far, so each case must add exactly one.
    int reported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
        EXPECT_EQ(EditorText(), QStringLiteral("abc"));
        EXPECT_EQ(Cell(2, 2)->GetAsDouble(), 7);
        EXPECT_TRUE(Cell(2, 2)->HasFlag(TXLPersistent::flEditing));
        EXPECT_EQ(grid->GetCurCell(), QPoint(2, 2));
        EXPECT_EQ(grid->ActivePane(), Client());
        EXPECT_EQ(QApplication::focusWidget(), Host()->InputControl());
        ASSERT_EQ(errors.size(), ++reported);
        EXPECT_EQ(errors.back(), QStringLiteral("\"abc\" is no number"));
        // The sheet width and the scaled width of column 0 both stay 50, which shows the drag
        // resized nothing.
        EXPECT_EQ(sheet->GetSize(0, axCols), 50);
        EXPECT_EQ(grid->ScaledList(axCols, skClient).GetValue(0), 50);
    }
    // The user mends the text: stored.
    Line()->setText(QStringLiteral("12"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(2, 2)->GetAsDouble(), 12);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 3));
    // Or abandons it.
    grid->SetCurCell(QPoint(2, 2));
    Type("x");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(Cell(2, 2)->GetAsDouble(), 12);
    EXPECT_FALSE(Cell(2, 2)->HasFlag(TXLPersistent::flEditing));
    EXPECT_EQ(QApplication::focusWidget(), Client());
}

TEST_F(EditTest, ARefusedValueShowsATooltipWithoutAHandler)
{
    // With no handler set, the refusal message is shown as a tooltip instead.
    grid->OnEditError = nullptr;
    MakeNumber(2, 2, 7);
    grid->SetCurCell(QPoint(2, 2));
    Type("z");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("\"z\" is no number"));
    Key(Qt::Key_Escape);
    // Hides the tooltip so it does not carry over into later tests.
    QToolTip::hideText();
}

// When the edit cannot stay open, refused text is dropped and reported once, and the cell keeps 7.
// This happens when the sheet is detached, the cell's class is replaced, the cells are freed, or
// the grid is destroyed.
TEST_F(EditTest, WhereTheEditCannotStayARefusedValueIsAbandonedAndReported)
{
    struct Case {
        const char* name;
        std::function<void()> end;
        const char* events;
    };
    const Case cases[] = {
        { "sheet detached", [this] { grid->SetSheet(nullptr); }, "G0 N0" },
        { "cell replaced", [this] { sheet->SetCellClass(2, 2, &TextClass); }, "G0 N0" },
        { "cell freed", [this] { sheet->Section(sClient)->FreeCells(TXLRect(2, 2, 3, 3)); }, "G0 N0" },
        { "grid destroyed", [this] { grid.reset(); }, "G0 N0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetSheet(sheet.get());
        MakeNumber(2, 2, 7);
        grid->SetCurCell(QPoint(2, 2));
        grid->SetEditMode(TXLEditMode::Editing);
        ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
        Line()->setText(QStringLiteral("seven"));
        errors.clear();
        TakeEvents();
        c.end();
        EXPECT_EQ(TakeEvents(), c.events);
        // The last case leaves the grid null, so the mode check is skipped. That case must stay
        // last, because every round begins by calling the grid.
        if (grid) {
            EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0], QStringLiteral("\"seven\" is no number"));
        // After the freed-cells case there is no cell. Otherwise the cell must have lost flEditing
        // and still read 7.
        if (TXLCell* cell = sheet->FindCell(2, 2)) {
            EXPECT_FALSE(cell->HasFlag(TXLPersistent::flEditing));
            EXPECT_EQ(ql::fromAnsi(cell->GetAsString()).toDouble(), 7);
        }
    }
}

// Detaching the sheet and destroying the grid both store the open text into the cell and clear
// flEditing.
TEST_F(EditTest, DetachingTheSheetAndDestroyingTheGridStoreTheEdit)
{
    grid->SetEditMode(TXLEditMode::Editing);
    Line()->setText(QStringLiteral("kept"));
    grid->SetSheet(nullptr);
    EXPECT_EQ(Text(1, 1), QStringLiteral("kept"));
    EXPECT_FALSE(Cell(1, 1)->HasFlag(TXLPersistent::flEditing));
    grid->SetSheet(sheet.get());
    grid->SetCurCell(QPoint(3, 3));
    grid->SetEditMode(TXLEditMode::Entering);
    Line()->setText(QStringLiteral("last words"));
    TakeEvents();
    grid.reset();
    EXPECT_EQ(Text(3, 3), QStringLiteral("last words"));
    EXPECT_FALSE(Cell(3, 3)->HasFlag(TXLPersistent::flEditing));
    // As with setting mode 0 from Entering, an end from Entering first logs 2 and then the
    // explicit stop.
    EXPECT_EQ(TakeEvents(), "G2 G0 N0");
    // A sheet destroyed under an open edit: stored into it first, nothing left pointing at it.
    grid = std::make_unique<TXLGrid>();
    grid->SetSheet(sheet.get());
    grid->SetCurCell(QPoint(1, 1));
    grid->SetEditMode(TXLEditMode::Editing);
    // Destroying the sheet under an open edit ends it, and the host is left pointing at no cell.
    sheet.reset();
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(grid->EditHost()->Cell(), nullptr);
}

// Freeing the edited cell stores into it before it goes, then ends with an explicit stop. The
// context menu policy, the focus and the hidden host are restored as for any other end.
TEST_F(EditTest, FreeingTheEditedCellStoresIntoItAndEndsAsAnExplicitStop)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->SetEditMode(TXLEditMode::Entering);
    Line()->setText(QStringLiteral("gone"));
    TakeEvents();
    sheet->Section(sClient)->FreeCells(TXLRect(1, 1, 2, 2));
    EXPECT_EQ(sheet->FindCell(1, 1), nullptr);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(Host()->Cell(), nullptr);
    EXPECT_TRUE(Host()->isHidden());
    EXPECT_EQ(TakeEvents(), "G0 N0");
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(QApplication::focusWidget(), Client());
    EXPECT_TRUE(errors.isEmpty());
    // The next edit there makes a new cell and starts from nothing.
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    EXPECT_EQ(Host()->Cell(), sheet->FindCell(1, 1));
    EXPECT_EQ(EditorText(), QString());
}

TEST_F(EditTest, TheFormulaIsEditedInsteadOfItsResult)
{
    SetText(1, 1, "5");
    Cell(1, 1)->SetFormula("=A1");
    Key(Qt::Key_F2);
    EXPECT_EQ(EditorText(), QStringLiteral("=A1"));
    EXPECT_EQ(Text(1, 1), QStringLiteral("=A1"));
    EXPECT_EQ(TakeEvents(), "G2");
    // Escape gives back what the cell showed, not the formula.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(1, 1), QStringLiteral("5"));
    EXPECT_EQ(Cell(1, 1)->GetFormula(), "=A1");
    // A formula without "=" is no formula to edit.
    SetText(2, 1, "6");
    Cell(2, 1)->SetFormula("A1");
    grid->SetCurCell(QPoint(2, 1));
    Key(Qt::Key_F2);
    EXPECT_EQ(EditorText(), QStringLiteral("6"));
}

// None of F2, Insert, typing or SetEditMode opens an editor on these cells. The read-only settings
// carry over to later cases, so each case uses its own cell.
TEST_F(EditTest, CellsThatAreNeverEditedInPlace)
{
    namespace K = XLCellClasses;
    struct Case {
        const char* name;
        QPoint cell;
        std::function<void()> setup;
    };
    const Case cases[] = {
        { "boolean", { 1, 1 }, [this] { sheet->SetCellClass(1, 1, &K::TXLCBoolean); } },
        { "url", { 1, 2 }, [this] { sheet->SetCellClass(1, 2, &K::TXLCUrl); } },
        { "picture", { 1, 3 }, [this] { sheet->SetCellClass(1, 3, &K::TXLCPicture); } },
        { "read-only style", { 2, 2 }, [this] { Cell(2, 2)->SetStyles(TXLCellStyles { csReadOnly }); } },
        { "read-only sheet", { 3, 3 }, [this] { sheet->ReadOnly = true; } },
        { "read-only grid", { 4, 4 }, [this] { grid->SetOptions(grid->Options() + TXLOptions { oReadOnly }); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        grid->SetCurCell(c.cell);
        EXPECT_FALSE(grid->IsEditable(Client(), c.cell));
        Key(Qt::Key_F2);
        Key(Qt::Key_Insert);
        Type("a");
        grid->SetEditMode(TXLEditMode::Editing);
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
        EXPECT_TRUE(Host()->isHidden());
    }
    // No case logged any event.
    EXPECT_EQ(TakeEvents(), "");
    // A space on the boolean cell reaches the cell, which toggles.
    sheet->ReadOnly = false;
    grid->SetOptions(grid->Options() - TXLOptions { oReadOnly });
    grid->SetCurCell(QPoint(1, 1));
    const bool before = Cell(1, 1)->GetAsBoolean();
    Type(" ");
    EXPECT_NE(Cell(1, 1)->GetAsBoolean(), before);
}

// Cells with the same editor index share one control, which is loaded again for each cell. A
// different index creates a new control and deletes the old one later.
TEST_F(EditTest, AnEditorIsReusedForItsClassAndReplacedForAnother)
{
    Cell(1, 1)->SetEditor(1);
    Cell(2, 1)->SetEditor(1);
    Cell(3, 1)->SetEditor(0);
    SetText(2, 1, "two\nlines");
    Key(Qt::Key_F2);
    QPointer<QWidget> memo = Host()->EditorControl();
    ASSERT_NE(dynamic_cast<MemoEditor*>(memo.data()), nullptr);
    Key(Qt::Key_Escape);
    grid->SetCurCell(QPoint(2, 1));
    Key(Qt::Key_F2);
    EXPECT_EQ(Host()->EditorControl(), memo.data());
    EXPECT_EQ(EditorText(), QStringLiteral("two\nlines"));
    // One creation and two loads: the memo was reused for the second cell.
    EXPECT_EQ(Log().created, 1);
    EXPECT_EQ(Log().loads, 2);
    // Keys in a memo: Enter stores and leaves as well.
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 2));
    grid->SetCurCell(QPoint(3, 1));
    Key(Qt::Key_F2);
    EXPECT_NE(dynamic_cast<LineEditor*>(Host()->EditorControl()), nullptr);
    EXPECT_EQ(Log().created, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(memo.isNull());
}

// With editor 2 the host's input control is the editor's inner line. It takes the focus and the
// typed keys, and Down from it stores and moves on.
TEST_F(EditTest, AnInnerInputControlTakesTheKeys)
{
    Cell(1, 1)->SetEditor(2);
    SetText(1, 1, "inner");
    Type("q");
    auto* editor = dynamic_cast<InnerEditor*>(Host()->EditorControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Host()->InputControl(), editor->Line());
    EXPECT_EQ(QApplication::focusWidget(), editor->Line());
    EXPECT_EQ(editor->Line()->text(), QStringLiteral("q"));
    Type("r");
    Key(Qt::Key_Down);
    EXPECT_EQ(Text(1, 1), QStringLiteral("qr"));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 2));
}

// Deleting the editor control from outside ends the edit like any normal end. A later F2 creates a
// fresh control, so created becomes 2.
TEST_F(EditTest, AnEditorFreedElsewhereEndsTheEdit)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Key(Qt::Key_F2);
    TakeEvents();
    delete Host()->EditorControl();
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(Host()->Cell(), nullptr);
    EXPECT_FALSE(Cell(1, 1)->HasFlag(TXLPersistent::flEditing));
    // Ended like any other edit: the menu is back, the keys reach the pane, the end is told.
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(QApplication::focusWidget(), Client());
    EXPECT_TRUE(Host()->isHidden());
    EXPECT_EQ(TakeEvents(), "G0");
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    EXPECT_EQ(Log().created, 2);
}

// A class that cannot make its cell objects.
TXLCellClassInfo UnmadeClass { "TXLTestUnmade", &XLCellClasses::TXLCell, nullptr };

// The class has no factory, so the cell cannot be created. Keys asking the cell for a character
// must not throw, must leave no cell and no edit, and must keep the focus on the pane.
TEST_F(EditTest, AKeyOnAPositionWhoseCellCannotBeMadeStaysInThePane)
{
    sheet->BaseClientStyle()->SetCellClass(&UnmadeClass);
    grid->SetCurCell(QPoint(4, 4));
    ASSERT_EQ(sheet->FindCell(4, 4), nullptr);
    // The cell is asked for the character: it cannot be made, and the pane keeps the key.
    EXPECT_NO_THROW(Type("a"));
    EXPECT_NO_THROW(Key(Qt::Key_Backspace));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(sheet->FindCell(4, 4), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Client());
    // The pane goes on as before.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCurCell(), QPoint(4, 5));
}

TEST_F(EditTest, TheHostLiesOverTheCellInsetByItsFrame)
{
    // Computes where the host should lie: the device rectangle of the cells, shrunk by the frame
    // inset on each side, then grown by one pixel on every side for the edge.
    auto expected = [this](const TXLRect& cells, TXLFrame frame) {
        const TXLRect d = Client()->CellsToDevice(cells, 0);
        const TXLRect in = XLFrameInset(frame);
        // Grown by the one-pixel edge, which lies on the grid lines around the cells.
        return QRect(d.Left + in.Left - 1, d.Top + in.Top - 1, d.Width() - in.Left - in.Right + 2,
            d.Height() - in.Top - in.Bottom + 2);
    };
    sheet->SetRowCount(40);
    Key(Qt::Key_F2);
    // Compares the computed rectangle with fixed numbers, which ties the formula to real
    // coordinates for cell (1,1) with no frame.
    EXPECT_EQ(Host()->geometry(), expected(TXLRect(1, 1, 2, 2), frNone));
    EXPECT_EQ(Host()->geometry(), QRect(49, 19, 51, 21));
    Key(Qt::Key_Escape);
    // Over the whole merged range, inset by a deep frame.
    sheet->Section(sClient)->Merge(TXLRect(2, 3, 4, 5));
    Cell(2, 3)->SetFrame(frDeepUp);
    grid->SetCurCell(QPoint(2, 3));
    Key(Qt::Key_F2);
    EXPECT_EQ(Host()->geometry(), expected(TXLRect(2, 3, 4, 5), frDeepUp));
    // Scrolling and zooming take the editor along.
    const QRect before = Host()->geometry();
    Client()->ScrollTo(0, 20);
    // Scrolling down by 20 moves the host up by 20 with the content.
    EXPECT_EQ(Host()->geometry(), before.translated(0, -20));
    grid->SetScale(200);
    EXPECT_EQ(Host()->geometry(), expected(TXLRect(2, 3, 4, 5), frDeepUp));
    // Two columns of 50 at scale 200 give 200 device pixels. The deep frame takes 4 across both
    // sides, and the edge adds 2.
    EXPECT_EQ(Host()->geometry().width(), 200 - 4 + 2);
    // A changed column width too.
    sheet->SetSize(2, axCols, 70);
    EXPECT_EQ(Host()->geometry(), expected(TXLRect(2, 3, 4, 5), frDeepUp));
}

// The host takes the cell's colour as its window and base colour, the font colour as text, a font
// scaled with the grid, and the cell's vertical alignment for placing the editor.
TEST_F(EditTest, TheEditorTakesTheCellsColourFontAndAlignment)
{
    sheet->BaseClientStyle()->SetColor(clYellow);
    Cell(1, 1)->GetFont()->SetSize(10);
    Cell(1, 1)->GetFont()->SetColor(clRed);
    Cell(1, 1)->SetLayout(TXLLayout { haRight, vaBottom, 4, wmClip });
    grid->SetScale(200);
    Key(Qt::Key_F2);
    EXPECT_EQ(Host()->palette().color(QPalette::Window), XLPaintColor(clYellow));
    EXPECT_EQ(Host()->EditorControl()->palette().color(QPalette::Base), XLPaintColor(clYellow));
    EXPECT_EQ(Host()->EditorControl()->palette().color(QPalette::Text), XLPaintColor(clRed));
    TFont twenty(*Cell(1, 1)->GetFont());
    twenty.SetSize(20);
    EXPECT_EQ(Host()->font().pixelSize(), twenty.ToQFont().pixelSize());
    EXPECT_EQ(Host()->EditorControl()->font().pixelSize(), twenty.ToQFont().pixelSize());
    EXPECT_EQ(Log().layout, (TXLLayout { haRight, vaBottom, 4, wmClip }));
    EXPECT_EQ(Host()->VertAlign(), vaBottom);
    const QRect area = Host()->contentsRect();
    const QRect editor = Host()->EditorControl()->geometry();
    EXPECT_EQ(editor.bottom(), area.bottom());
    EXPECT_EQ(editor.width(), area.width());
    // The editor keeps its own height of 16 and spans the contents width. With vaBottom its bottom
    // sits on the bottom of the contents area.
    EXPECT_EQ(editor.height(), 16);
    // Back at 100 the font follows; a colour of its own and a centred layout arrive while editing.
    grid->SetScale(100);
    EXPECT_EQ(Host()->font().pixelSize(), Cell(1, 1)->GetFont()->ToQFont().pixelSize());
    Cell(1, 1)->SetColor(clLime);
    EXPECT_EQ(Host()->palette().color(QPalette::Window), XLPaintColor(clLime));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    // Changing the layout makes the cell ask the grids to stop, so the edit closes; colour and
    // scale changes do not.
    Cell(1, 1)->SetVertAlign(vaCenter);
    // A layout change ends the edit (the cell asks the grids to stop).
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    Key(Qt::Key_F2);
    const QRect centred = Host()->EditorControl()->geometry();
    const QRect a = Host()->contentsRect();
    // A centred editor starts at the rounded-down midpoint of the free space: the top plus (height
    // minus 16) divided by 2.
    EXPECT_EQ(centred.top(), (a.top() + a.top() + a.height() - 16) / 2);
    // The editor resizing itself is placed again.
    Host()->EditorControl()->resize(Host()->EditorControl()->width(), 10);
    EXPECT_EQ(Host()->EditorControl()->geometry().top(), (a.top() + a.top() + a.height() - 10) / 2);
}

// While editing, the grid's context menu policy is set aside and replaced by PreventContextMenu. A
// second PrepareEditor on an open edit must not save PreventContextMenu as the policy to restore.
TEST_F(EditTest, TheGridsContextMenuIsPutAsideWhileEditing)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::PreventContextMenu);
    // A second start while editing keeps the saved menu.
    grid->SetEditMode(TXLEditMode::Editing);
    grid->PrepareEditor(Client(), Client()->CurrentCell());
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
    Key(Qt::Key_F2);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(EditTest, TitleCellsAreEditedInTheirOwnPane)
{
    grid->SetCurCell(QPoint(-1, 3));
    Type("t");
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    // A title cell is edited with the host moved into the row-title pane, and the host moves back
    // to the client pane when a client cell becomes current.
    EXPECT_EQ(Host()->parentWidget(), grid->Pane(sRows));
    EXPECT_EQ(Host()->Pane(), grid->ActivePane());
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(-1, 3), QStringLiteral("t"));
    EXPECT_EQ(grid->GetCurCell(), QPoint(-1, 4));
    grid->SetCurCell(QPoint(2, 2));
    EXPECT_EQ(Host()->parentWidget(), Client());
}

// A click in a title strip selects whole columns or rows and shows the clicked title as that
// strip's current cell, which is no cell the strip edits. Typing then writes into no cell at all:
// not into the client's current cell under the selection, a space not into a check box there.
// Keys that move the current cell, or a click into the cells, make typing edit again.
TEST_F(EditTest, TypingAfterAClickInATitleStripWritesNothing)
{
    SetText(1, 1, "old");
    SetText(1, 5, "kept");
    struct Case {
        const char* name;
        TXLSector strip;
        QPoint at; // a title of column 1 or of row 1: the current cell stays inside the selection
    };
    const Case cases[] = {
        { "column titles", sCols, { 70, 5 } },
        { "row titles", sRows, { 10, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCurCell(QPoint(1, 1));
        grid->ActivePane()->setFocus();
        // The click selects the whole column or row but leaves (1,1) current and the client as the
        // active pane.
        Press(grid->Pane(c.strip), c.at);
        Release(grid->Pane(c.strip), c.at);
        ASSERT_EQ(grid->GetCurCell(), QPoint(1, 1));
        ASSERT_EQ(grid->ActivePane(), Client());
        Type("7");
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
        // Enter stores nothing either, so (1,1) keeps "old".
        Key(Qt::Key_Return);
        EXPECT_EQ(Text(1, 1), QStringLiteral("old"));
        // A key that moves the current cell ends it.
        Key(Qt::Key_Down);
        Type("x");
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Text(1, 2), QString());
        // So does a click into the cells.
        Press(grid->Pane(c.strip), c.at);
        Release(grid->Pane(c.strip), c.at);
        // A click into the cells makes typing edit again. The cell checked afterwards is (1,5),
        // which Escape leaves as "kept".
        Press(Client(), QPoint(75, 110));
        Release(Client(), QPoint(75, 110));
        Type("y");
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Text(1, 5), QStringLiteral("kept"));
    }
    EXPECT_TRUE(errors.isEmpty());
}

// With oPermEdit, each cell reached opens in Entering mode with its text loaded. Typing appends,
// and Enter stores and reopens on the next cell.
TEST_F(EditTest, PermanentEditingReopensAtEveryCell)
{
    SetText(2, 2, "p");
    grid->SetOptions(grid->Options() + TXLOptions { oPermEdit });
    grid->SetCurCell(QPoint(2, 2));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(EditorText(), QStringLiteral("p"));
    EXPECT_EQ(TakeEvents(), "G1");
    Type("q");
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(2, 2), QStringLiteral("pq"));
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 3));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    // Enter logs the end at the old cell and then the reopen at the new one.
    EXPECT_EQ(TakeEvents(), "G0 G1");
    // Enter from the line into a cell with another editor: the line goes while its key is handled.
    Cell(2, 4)->SetEditor(1);
    // (2,4) uses a different editor, so the line is replaced while its own Enter is still being
    // handled. The old control is only deleted later, which the flush below completes.
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 4));
    EXPECT_NE(dynamic_cast<MemoEditor*>(Host()->EditorControl()), nullptr);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 5));
    EXPECT_NE(dynamic_cast<LineEditor*>(Host()->EditorControl()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Switched to mode 2 in the editor: the next cell starts in mode 1 all the same.
    Key(Qt::Key_F2);
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    TakeEvents();
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 6));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(TakeEvents(), "G0 G1");
    // Shift and an arrow extend the selection; the editor stays open in mode 1.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    // The selection runs from (2,6) to (3,8) with exclusive right and bottom edges: column 2, rows
    // 6 and 7. The current cell stays at (2,6).
    EXPECT_EQ(Client()->SelectionRect(), TXLRect(2, 6, 3, 8));
    EXPECT_EQ(grid->GetCurCell(), QPoint(2, 6));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(TakeEvents(), "");
    // Nowhere to go: the editor stays open.
    grid->SetCurCell(QPoint(2, 9));
    TakeEvents();
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(TakeEvents(), "");
}

TEST_F(EditTest, AnInputMethodCompositionStartsTheEditor)
{
    SetText(1, 1, "old");
    // A commit string alone opens Entering mode with that text. A preedit opens the editor empty,
    // and the commit that follows goes into it. An empty event starts nothing.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(Client(), &commit);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(EditorText(), QStringLiteral("é"));
    Key(Qt::Key_Escape);
    // A composition: the preedit opens the editor, the commit that follows reaches it.
    QInputMethodEvent preedit(QStringLiteral("ж"), {});
    QApplication::sendEvent(Client(), &preedit);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(EditorText(), QString());
    QInputMethodEvent done;
    done.setCommitString(QStringLiteral("жи"));
    QApplication::sendEvent(Client(), &done);
    EXPECT_EQ(EditorText(), QStringLiteral("жи"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(1, 1), QStringLiteral("жи"));
    // An empty event on a pane with nothing edited starts nothing.
    QInputMethodEvent empty;
    QApplication::sendEvent(Client(), &empty);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
}

// Inside a dialog, Enter on an editable cell stays with the grid. Once the cell is read-only,
// Enter reaches the default button.
TEST_F(EditTest, EnterReachesADialogsDefaultButtonOnlyFromACellThatCannotBeEdited)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* inner = new TXLGrid(&dialog);
    inner->setMinimumSize(300, 200);
    layout->addWidget(inner);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    int clicked = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicked; });
    inner->SetSheet(sheet.get());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    inner->SetCurCell(QPoint(1, 1));
    inner->ActivePane()->setFocus();
    QTest::keyClick(inner->ActivePane(), Qt::Key_Return);
    EXPECT_EQ(clicked, 0);
    Cell(1, 1)->SetStyles(TXLCellStyles { csReadOnly });
    QTest::keyClick(inner->ActivePane(), Qt::Key_Return);
    EXPECT_EQ(clicked, 1);
    // Detaches the fixture's sheet before the dialog and its grid are destroyed.
    inner->SetSheet(nullptr);
}

TEST_F(EditTest, TheGridPassesTheFocusToAnOpenEditor)
{
    Key(Qt::Key_F2);
    QWidget* input = Host()->InputControl();
    // Focusing the grid sends the focus on to the open editor's input control, or to the client
    // pane when nothing is edited.
    grid->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), input);
    Key(Qt::Key_Escape);
    grid->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), Client());
}

// The first F2 and Escape set the log's load count and layout to known values.
TEST_F(EditTest, ASuppressedCellIsNeitherLaidOutNorLoaded)
{
    SetText(1, 1, "first");
    SetText(2, 1, "second");
    Key(Qt::Key_F2);
    Key(Qt::Key_Escape);
    const int loads = Log().loads;
    const TXLLayout layout = Log().layout;
    Cell(2, 1)->SetLayout(TXLLayout { haRight, vaBottom, 2, wmClip });
    ASSERT_NE(Cell(2, 1)->GetLayout(), layout);
    grid->SetCurCell(QPoint(2, 1));
    // With flSuppress on the cell, F2 still enters Editing and sets flEditing. The editor is
    // neither loaded nor laid out, so it still shows "first" from the previous cell.
    Cell(2, 1)->SetFlag(TXLPersistent::flSuppress);
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    EXPECT_EQ(Log().loads, loads);
    EXPECT_EQ(Log().layout, layout);
    EXPECT_TRUE(Cell(2, 1)->HasFlag(TXLPersistent::flEditing));
    EXPECT_EQ(EditorText(), QStringLiteral("first"));
    Key(Qt::Key_Escape);
    Cell(2, 1)->ClearFlag(TXLPersistent::flSuppress);
}

// PrepareEditor on another cell first stores the open edit and moves the host, without logging an
// end. This holds even when the new cell loads a formula.
TEST_F(EditTest, StartingAnotherCellStoresTheOpenEditFirst)
{
    Key(Qt::Key_F2);
    Line()->setText(QStringLiteral("one"));
    TakeEvents();
    grid->PrepareEditor(Client(), QPoint(3, 3));
    EXPECT_EQ(Text(1, 1), QStringLiteral("one"));
    EXPECT_FALSE(Cell(1, 1)->HasFlag(TXLPersistent::flEditing));
    EXPECT_EQ(Host()->Cell(), Cell(3, 3));
    EXPECT_EQ(TakeEvents(), "");
    // Straight on to a formula cell: the store of the open edit is no end of editing either.
    Line()->setText(QStringLiteral("three"));
    SetText(5, 5, "5");
    Cell(5, 5)->SetFormula("=A1");
    grid->PrepareEditor(Client(), QPoint(5, 5));
    EXPECT_EQ(Text(3, 3), QStringLiteral("three"));
    EXPECT_EQ(Host()->Cell(), Cell(5, 5));
    EXPECT_EQ(EditorText(), QStringLiteral("=A1"));
    EXPECT_EQ(TakeEvents(), "");
    // One that cannot be stored stays.
    MakeNumber(4, 4, 1);
    grid->PrepareEditor(Client(), QPoint(4, 4));
    Line()->setText(QStringLiteral("x"));
    grid->PrepareEditor(Client(), QPoint(3, 3));
    EXPECT_EQ(Host()->Cell(), Cell(4, 4));
    EXPECT_EQ(EditorText(), QStringLiteral("x"));
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
