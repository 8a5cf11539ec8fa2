// The editing host with the grid's own editor controls over the grid's value classes.
#include "MouseEvents.h"
#include "EditFixture.h"
#include "XLColors.h"
#include "XLDrawShim.h"
#include "XLEdit.h"
#include "XLEditors.h"
#include "XLGrids.h"
#include "XLValues.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ql;

namespace {

namespace K = XLCellClasses;
using edittest::ValueClassFixture;
using namespace sheettest;

// The fixture adds Shown, which turns a cell's display text (GetText) into a QString. Tests can
// then compare what the cell shows separately from its stored value, which GetAsString and
// GetValue give.
class RealEditorsTest : public ValueClassFixture {
protected:
    QString Shown(int col, int row) { return ql::fromAnsi(sheet->GetCell(col, row)->GetText()); }
};

// Each pair of cell class and editor index must open one particular control class on F2, with the
// keyboard focus on the host's input control. Boolean, URL and picture cells must not enter edit
// mode at all.
TEST_F(RealEditorsTest, EachClassGetsTheEditorAtItsIndex)
{
    // The `is` predicate checks the dynamic type of the host's editor control. It returns false
    // for a null pointer, so a missing editor fails the expectation instead of crashing.
    struct Case {
        const char* name;
        TXLCellClass cellClass;
        ql::Variant value;
        int editor;
        std::function<bool(QWidget*)> is;
    };
    const ql::Variant text = ql::Variant::fromString(QStringLiteral("t"));
    const ql::Variant number = ql::Variant::fromInt(3);
    const ql::Variant date = ql::Variant::fromDouble(46000.25);
    // The same index means different controls for different classes. For a single string, index 0
    // is a pick edit and 2 a mask edit. For a string list, index 0 is a memo and 2 a combo box.
    // The three number classes all get a TXLNumEdit at index 0.
    const Case cases[] = {
        { "string 0", &K::TXLCString, text, 0, [](QWidget* w) { return dynamic_cast<TXLPickEdit*>(w); } },
        { "string 1", &K::TXLCString, text, 1, [](QWidget* w) { return dynamic_cast<TXLMemo*>(w); } },
        { "string 2", &K::TXLCString, text, 2, [](QWidget* w) { return dynamic_cast<TXLMaskEdit*>(w); } },
        { "strings 0", &K::TXLCStrings, text, 0, [](QWidget* w) { return dynamic_cast<TXLMemo*>(w); } },
        { "strings 2", &K::TXLCStrings, text, 2, [](QWidget* w) { return dynamic_cast<TXLComboBox*>(w); } },
        { "integer", &K::TXLCInteger, number, 0, [](QWidget* w) { return dynamic_cast<TXLNumEdit*>(w); } },
        { "double", &K::TXLCDouble, number, 0, [](QWidget* w) { return dynamic_cast<TXLNumEdit*>(w); } },
        { "currency", &K::TXLCCurrency, number, 0, [](QWidget* w) { return dynamic_cast<TXLNumEdit*>(w); } },
        { "date 0", &K::TXLCDateTime, date, 0, [](QWidget* w) { return dynamic_cast<TXLPickEdit*>(w); } },
        { "date 1", &K::TXLCDateTime, date, 1, [](QWidget* w) { return dynamic_cast<TXLDateEdit*>(w); } },
        { "date 2", &K::TXLCDateTime, date, 2, [](QWidget* w) { return dynamic_cast<TXLTimeEdit*>(w); } },
    };
    // Every case reuses cell (2,2), so Put has to replace the class, value and editor index left
    // by the previous case. Escape at the end brings the mode back to None before the next case
    // starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(2, 2, c.cellClass, c.value, c.editor);
        grid->SetCurCell(QPoint(2, 2));
        Key(Qt::Key_F2);
        // ASSERT stops this case at once if F2 did not start editing, so the type and focus checks
        // never run against a closed host.
        ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
        EXPECT_TRUE(c.is(Host()->EditorControl()));
        // The focus is compared with InputControl rather than EditorControl because an editor may
        // take its keys through an inner widget.
        EXPECT_EQ(QApplication::focusWidget(), Host()->InputControl());
        Key(Qt::Key_Escape);
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    }
    // These rounds keep the cell left by the last case and change only its class. F2 must then
    // leave the mode at None for each of the three classes.
    for (TXLCellClass never : { &K::TXLCBoolean, &K::TXLCUrl, &K::TXLCPicture }) {
        sheet->SetCellClass(2, 2, never);
        Key(Qt::Key_F2);
        EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None) << never->Name;
    }
}

// A string cell can be opened three ways. Typing opens it in Entering mode with the old text
// replaced. F2 opens it in Editing mode with the text unchanged. A double click opens Editing on
// an existing cell and Entering on an empty position.
TEST_F(RealEditorsTest, TextCellByKeyByTypingAndByDoubleClick)
{
    Put(0, 0, &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")));
    grid->SetCurCell(QPoint(0, 0));
    // Discards the events logged so far, so the later check sees only the mode changes made by
    // this edit.
    TakeEvents();
    // Typing: the text is replaced, Enter stores and moves down.
    Type("new");
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(dynamic_cast<TXLPickEdit*>(Host()->EditorControl())->Text(), QStringLiteral("new"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("new"));
    EXPECT_EQ(ql::fromAnsi(sheet->GetCell(0, 0)->GetAsString()), QStringLiteral("new"));
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 1));
    // The log lists the reported modes in order: the typed key starts mode 2, the character
    // switches to 1, and Enter ends with 0.
    EXPECT_EQ(TakeEvents(), "G2 G1 G0");
    // F2 shows the text as it is; Escape leaves the cell alone.
    grid->SetCurCell(QPoint(0, 0));
    Key(Qt::Key_F2);
    auto* pick = dynamic_cast<TXLPickEdit*>(Host()->EditorControl());
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Text(), QStringLiteral("new"));
    // Changes the control's text directly. Escape must then throw this text away and keep the cell
    // as it was.
    pick->SetText(QStringLiteral("dropped"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("new"));
    // Escape logs nothing, so only the start of this edit appears.
    EXPECT_EQ(TakeEvents(), "G2");
    // A double click on a cell that exists edits in mode 2, on an empty position in mode 1.
    DoubleClick(Client(), CellCenter(0, 0));
    EXPECT_EQ(grid->GetCurCell(), QPoint(0, 0));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    Key(Qt::Key_Escape);
    // Checks first that no cell object exists at (3,3). The double click therefore lands on an
    // empty position, and the grid must create the cell it edits.
    ASSERT_EQ(sheet->FindCell(3, 3), nullptr);
    DoubleClick(Client(), CellCenter(3, 3));
    EXPECT_EQ(grid->GetCurCell(), QPoint(3, 3));
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    Type("d");
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(3, 3), QStringLiteral("d"));
    // `errors` collects the messages of refused stores, so an empty list means every Enter stored
    // its text.
    EXPECT_TRUE(errors.isEmpty());
}

// While editing, the editor shows the formula rather than the display text "5", and the cell's
// GetAsString also returns the formula.
TEST_F(RealEditorsTest, TheFormulaIsShownInTheEditor)
{
    TXLCell* cell = Put(1, 1, &K::TXLCString, ql::Variant::fromString(QStringLiteral("5")));
    cell->SetFormula("=A1");
    grid->SetCurCell(QPoint(1, 1));
    Key(Qt::Key_F2);
    EXPECT_EQ(dynamic_cast<TXLPickEdit*>(Host()->EditorControl())->Text(), QStringLiteral("=A1"));
    EXPECT_EQ(cell->GetAsString(), "=A1");
}

// A number cell stores 42 on Enter. Then a range placed on the number editor refuses 12, and the
// edit stays open.
TEST_F(RealEditorsTest, NumberCellStoresAndARangeRefusalKeepsTheText)
{
    Put(1, 0, &K::TXLCInteger, ql::Variant::fromInt(5));
    grid->SetCurCell(QPoint(1, 0));
    Type("42");
    Key(Qt::Key_Return);
    EXPECT_EQ(sheet->GetCell(1, 0)->GetAsInteger(), 42);
    EXPECT_EQ(Shown(1, 0), QStringLiteral("42"));
    // The editor keeps its range between cells: 12 is out of it.
    auto* number = dynamic_cast<TXLNumEdit*>(Host()->EditorControl());
    ASSERT_NE(number, nullptr);
    number->SetMinValue(0);
    number->SetMaxValue(10);
    grid->SetCurCell(QPoint(1, 0));
    Type("12");
    Key(Qt::Key_Return);
    // The refusal leaves the mode at Entering, the typed text in place and the current cell
    // unmoved. It reports one message with no line break, and the cell keeps 42.
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    EXPECT_EQ(grid->GetCurCell(), QPoint(1, 0));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors[0].isEmpty());
    EXPECT_FALSE(errors[0].contains(QLatin1Char('\n')));
    EXPECT_EQ(sheet->GetCell(1, 0)->GetAsInteger(), 42);
    // Escape is the way out of a refused edit, and the cell goes on showing the last stored value.
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(Shown(1, 0), QStringLiteral("42"));
}

// Two cells with the same class and editor index 1 share one memo control. A third cell with index
// 0 replaces the memo with a pick edit, and the memo is then deleted.
TEST_F(RealEditorsTest, TheMemoIsReusedThenReplacedByThePickEditor)
{
    Put(0, 0, &K::TXLCString, ql::Variant::fromString(QStringLiteral("a")), 1);
    Put(0, 1, &K::TXLCString, ql::Variant::fromString(QStringLiteral("b")), 1);
    Put(0, 2, &K::TXLCString, ql::Variant::fromString(QStringLiteral("c")), 0);
    grid->SetCurCell(QPoint(0, 0));
    Key(Qt::Key_F2);
    // A QPointer becomes null once its widget is destroyed, which lets the end of the test see
    // whether the memo was deleted.
    QPointer<QWidget> memo = Host()->EditorControl();
    ASSERT_NE(dynamic_cast<TXLMemo*>(memo.data()), nullptr);
    Key(Qt::Key_Escape);
    grid->SetCurCell(QPoint(0, 1));
    Key(Qt::Key_F2);
    EXPECT_EQ(Host()->EditorControl(), memo.data());
    EXPECT_EQ(dynamic_cast<TXLMemo*>(memo.data())->toPlainText(), QStringLiteral("b"));
    // Ctrl+Enter breaks the line; Enter stores.
    dynamic_cast<TXLMemo*>(memo.data())->moveCursor(QTextCursor::End);
    Key(Qt::Key_Return, Qt::ControlModifier);
    Type("c");
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
    // The memo stores its lines joined by CR LF, so "b", a break, then "c" give "b\r\nc".
    EXPECT_EQ(sheet->GetCell(0, 1)->GetAsString(), "b\r\nc");
    grid->SetCurCell(QPoint(0, 1));
    Key(Qt::Key_F2);
    Key(Qt::Key_Escape);
    grid->SetCurCell(QPoint(0, 2));
    Key(Qt::Key_F2);
    EXPECT_NE(dynamic_cast<TXLPickEdit*>(Host()->EditorControl()), nullptr);
    // The replaced editor goes away only when deferred-delete events are processed, so they are
    // flushed before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(memo.isNull());
}

// A size-10 font at scale 200 must give the input control the same pixel size as a copy of the
// cell's font set to 20. Comparing through ToQFont keeps the test from depending on how sizes
// become pixels.
TEST_F(RealEditorsTest, TheEditorsFontFollowsTheScale)
{
    TXLCell* cell = Put(0, 0, &K::TXLCString, ql::Variant::fromString(QStringLiteral("big")));
    cell->GetFont()->SetSize(10);
    grid->SetScale(200);
    grid->SetCurCell(QPoint(0, 0));
    Key(Qt::Key_F2);
    TFont twenty(*cell->GetFont());
    twenty.SetSize(20);
    EXPECT_EQ(Host()->InputControl()->font().pixelSize(), twenty.ToQFont().pixelSize());
}

// Each text and number editor: started by F2, Insert, a double click or typing; the typed text
// stored by Enter into the value and the display text; another text abandoned by Escape.
TEST_F(RealEditorsTest, EveryTextAndNumberEditorStoresAndEscapeRestores)
{
    struct Case {
        const char* name;
        TXLCellClass cellClass;
        ql::Variant value;
        int editor;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        { "pick", &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")), 0, "abc", "abc" },
        { "memo", &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")), 1, "abc", "abc" },
        { "mask", &K::TXLCString, ql::Variant::fromString(QStringLiteral("old")), 2, "abc", "abc" },
        { "list memo", &K::TXLCStrings, ql::Variant::fromString(QStringLiteral("old")), 0, "abc", "abc" },
        { "integer", &K::TXLCInteger, ql::Variant::fromInt(5), 0, "42", "42" },
        { "double", &K::TXLCDouble, ql::Variant::fromDouble(1.5), 0, "7", "7" },
        { "currency", &K::TXLCCurrency, ql::Variant::fromDouble(1), 0, "3", "3" },
    };
    // byTyping opens straight into Entering mode with the typed text replacing the old. The other
    // three starts open Editing mode with the old text shown, so that text is selected first and
    // typing replaces it.
    enum Start { byF2, byInsert, byDoubleClick, byTyping };
    for (const Case& c : cases) {
        for (Start start : { byF2, byInsert, byDoubleClick, byTyping }) {
            SCOPED_TRACE(testing::Message() << c.name << " start " << int(start));
            // Both (2,2) and (2,3) are reset in every round. Enter moves down to (2,3), and the
            // Escape part of the round edits that cell.
            Put(2, 2, c.cellClass, c.value, c.editor);
            Put(2, 3, c.cellClass, c.value, c.editor);
            grid->SetCurCell(QPoint(2, 2));
            grid->ActivePane()->setFocus();
            // Taken from (2,2) right after the reset. Because (2,3) received the same value, this
            // is also the text (2,3) must show after Escape.
            const QString before = Shown(2, 2);
            if (start == byF2)
                Key(Qt::Key_F2);
            else if (start == byInsert)
                Key(Qt::Key_Insert);
            else if (start == byDoubleClick)
                DoubleClick(Client(), CellCenter(2, 2));
            if (start != byTyping) {
                ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
                // The slot is called by name through the meta-object, so it works for whichever
                // input control the editor uses without casting to its concrete type.
                QMetaObject::invokeMethod(Host()->InputControl(), "selectAll");
            }
            Type(c.typed);
            ASSERT_NE(grid->GetEditMode(), TXLEditMode::None);
            Key(Qt::Key_Return);
            EXPECT_EQ(grid->GetEditMode(), TXLEditMode::None);
            EXPECT_EQ(grid->GetCurCell(), QPoint(2, 3));
            EXPECT_EQ(Shown(2, 2), QString::fromUtf8(c.shown));
            // The stored value must read back as the same text. For example, 7 typed into the
            // double cell must give "7" both as the display text and as the value's string form.
            EXPECT_EQ(sheet->GetCell(2, 2)->GetValue().toString(), QString::fromUtf8(c.shown));
            // Escape: the next cell keeps its value.
            Type("9");
            EXPECT_NE(grid->GetEditMode(), TXLEditMode::None);
            Key(Qt::Key_Escape);
            EXPECT_EQ(Shown(2, 3), before);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(RealEditorsTest, PickersAndTheComboBoxStoreByKeys)
{
    struct Case {
        const char* name;
        TXLCellClass cellClass;
        ql::Variant value;
        int editor;
        int key;
    };
    const Case cases[] = {
        // The first section steps (December of 2025: Up would stay in it).
        { "date", &K::TXLCDateTime, ql::Variant::fromDouble(46000.25), 1, Qt::Key_Down },
        { "time", &K::TXLCDateTime, ql::Variant::fromDouble(46000.25), 2, Qt::Key_Up },
        { "combo", &K::TXLCStrings, ql::Variant::fromString(QStringLiteral("one\r\ntwo\r\nthree")), 2, Qt::Key_Down },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(1, 1, c.cellClass, c.value, c.editor);
        grid->SetCurCell(QPoint(1, 1));
        const ql::Variant before = sheet->GetCell(1, 1)->GetValue();
        // For the string-list case the test treats GetAsInteger as the selected position and
        // expects it to grow by one after Down. For the date cases it is only a second snapshot
        // that must not change after Escape.
        const int index = sheet->GetCell(1, 1)->GetAsInteger();
        Key(Qt::Key_F2);
        ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
        Key(c.key);
        // Escape first: nothing changes.
        Key(Qt::Key_Escape);
        EXPECT_EQ(sheet->GetCell(1, 1)->GetValue().toString(), before.toString());
        EXPECT_EQ(sheet->GetCell(1, 1)->GetAsInteger(), index);
        Key(Qt::Key_F2);
        Key(c.key);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetCurCell(), QPoint(1, 2));
        // Only the combo checks an exact step. For the date and time pickers the test requires
        // only that the stored value changed.
        if (c.cellClass == &K::TXLCStrings)
            EXPECT_EQ(sheet->GetCell(1, 1)->GetAsInteger(), index + 1);
        else
            EXPECT_NE(sheet->GetCell(1, 1)->GetValue().toString(), before.toString());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

// The multi-line editor over cell (1, 1), which lies at x 80..159, y 20..39 of the pane with the
// grid lines around it at x 79 and 159, y 19 and 39: the editor and its edge stay on the cell
// and those grid lines, and the edge shows on every side against the cell's colour.
TEST_F(RealEditorsTest, MemoStaysOnItsCellWithAVisibleEdge)
{
    // Coloured neighbours: a pixel the editor takes from them shows.
    for (QPoint p : { QPoint(0, 1), QPoint(2, 1), QPoint(1, 0), QPoint(1, 2) })
        sheet->GetCell(p.x(), p.y())->SetColor(clYellow);
    Put(1, 1, &K::TXLCString, ql::Variant::fromString(QStringLiteral("one\r\ntwo\r\nthree")), 1);
    grid->SetCurCell(QPoint(1, 1));
    // Processes pending events so that painting is current, then grabs the pane as RGB32 so that
    // pixels compare as plain QRgb values.
    auto shot = [&] {
        QApplication::processEvents();
        return Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = shot();
    Key(Qt::Key_F2);
    ASSERT_EQ(grid->GetEditMode(), TXLEditMode::Editing);
    ASSERT_NE(dynamic_cast<TXLMemo*>(Host()->EditorControl()), nullptr);
    const QImage editing = shot();

    // A QRect built from two corner points includes both corners, so this spans x 79..159 and y
    // 19..39: the cell and its four grid lines.
    const QRect cellAndLines(QPoint(79, 19), QPoint(159, 39));
    EXPECT_TRUE(cellAndLines.contains(Host()->geometry())) << Host()->geometry().x() << "," << Host()->geometry().y()
                                                           << " " << Host()->geometry().width() << "x"
                                                           << Host()->geometry().height();
    // The editor's geometry is relative to the host, so it is shifted by the host's position into
    // pane coordinates before the containment check.
    const QRect memo = Host()->EditorControl()->geometry().translated(Host()->pos());
    EXPECT_TRUE(Host()->geometry().contains(memo));
    auto changed = [&](int x, int y) { return before.pixel(x, y) != editing.pixel(x, y); };
    // Row 18 lies just above the top grid line and row 40 just below the bottom one. Columns 78
    // and 160 lie just outside the left and right lines. Any pixel that differs there means the
    // editor painted into a neighbouring cell.
    for (int x = 70; x < 170; ++x) {
        EXPECT_FALSE(changed(x, 18)) << "the row above, at x " << x;
        EXPECT_FALSE(changed(x, 40)) << "the row below, at x " << x;
    }
    for (int y = 10; y < 50; ++y) {
        EXPECT_FALSE(changed(78, y)) << "the cell to the left, at y " << y;
        EXPECT_FALSE(changed(160, y)) << "the cell to the right, at y " << y;
    }
    // The outermost pixels of the host are its edge; each side stands out from the white cell.
    const QRect h = Host()->geometry();
    const QPoint sides[] = { { h.left(), h.center().y() }, { h.right(), h.center().y() },
        { h.center().x(), h.top() }, { h.center().x(), h.bottom() } };
    for (const QPoint& at : sides)
        EXPECT_LE(qGray(editing.pixel(at)), 255 - 64) << "the edge at " << at.x() << "," << at.y();
    Key(Qt::Key_Escape);
}

} // namespace
