// The in-place editor controls over cells of a real sheet: each loads a cell of every class it
// serves, takes keys, stores, and either writes the cell or throws and leaves it as it was.
#include "XLEditors.h"
#include "XLSheet.h"
#include "XLValues.h"
#include "FormatSettings.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace ql;

namespace {

namespace C = XLCellClasses;

// Converts a UTF-16 literal to the cell's AnsiString, so expected values compare with GetAsString
// directly.
ql::AnsiString A(const char16_t* text)
{
    return ql::toAnsi(text);
}

// The cell's formatted display text, which can differ from GetAsString, for example "7.0" for an
// integer 7 under format "0.0".
QString Shown(TXLCell* cell)
{
    return ql::fromAnsi(cell->GetText());
}

// Records the keys that reach the control's event filters after the editor's own, as the
// editing host's key handling would see them.
class KeySpy : public QObject {
public:
    std::vector<int> Keys;
    // Returns false so every key still reaches the edit after being recorded; only key presses are
    // kept, not releases.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            Keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

// A cell whose text cannot be read.
class BrokenCell : public TXLCell {
public:
    BrokenCell(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    TXLCellClass GetCellClass() override;
    // Throws on every read, so the pick editor test can check that such a cell is passed over when
    // texts are gathered.
    ql::AnsiString GetAsString() override { throw ql::ConversionError("unreadable"); }
};
// Derives from the base cell class info and is made through the base's template factory, so
// SetCellClass can place it in the sheet.
TXLCellClassInfo BrokenClass { "TXLTestBroken", &XLCellClasses::TXLCell, &TXLCell::Make<BrokenCell> };
TXLCellClass BrokenCell::GetCellClass()
{
    return &BrokenClass;
}

// The message of the EXLGridError that f throws, or "no error".
template <typename F> std::string ErrorOf(F&& f)
{
    // Only EXLGridError is caught; any other exception leaves the helper and fails the test
    // outright.
    try {
        f();
    } catch (const EXLGridError& e) {
        return e.what();
    }
    return "no error";
}

class Editors : public ::testing::Test {
protected:
    // m_settings is declared first, so the neutral format settings are in force before the sheet
    // is built and are restored only after it is gone.
    Editors()
        : m_settings(ql::FormatSettings::neutral())
    {
        m_sheet.SetColCount(4);
        // 120 rows leave room for the pick editor test, which fills rows 0 to 70 of one column.
        m_sheet.SetRowCount(120);
        m_host.resize(400, 300);
    }

    // Sets the class and then fetches the cell, because changing the class can replace the cell
    // object; the expectation checks that the class really took.
    TXLCell* Make(int col, int row, TXLCellClass cellClass)
    {
        m_sheet.SetCellClass(col, row, cellClass);
        TXLCell* cell = m_sheet.GetCell(col, row);
        EXPECT_EQ(cell->GetCellClass(), cellClass);
        return cell;
    }

    TXLCell* Text(int col, int row, const QString& text)
    {
        TXLCell* cell = Make(col, row, &C::TXLCString);
        cell->SetAsString(ql::toAnsi(text));
        return cell;
    }
    TXLCell* Text(int col, int row, const char16_t* text) { return Text(col, row, QString::fromUtf16(text)); }

    // Types each character as a key of the keyboard would bring it, letters of any script too.
    static void Type(QWidget* widget, const QString& text)
    {
        // The key code is the upper-case character's code point, and the event text carries the
        // character itself. 'a' is sent as Key_A with text "a", and a Cyrillic letter keeps its
        // own text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

    // Replaces the whole text by typing, as the host does when typing starts an edit.
    static void TypeOver(QLineEdit& edit, const QString& text)
    {
        // Selecting everything first makes the first typed character replace the loaded text
        // instead of being inserted into it.
        edit.selectAll();
        Type(&edit, text);
    }

    ql::ScopedFormatSettings m_settings;
    TXLSheet m_sheet;
    QWidget m_host;
};

// ---- Masked edit ----

TEST_F(Editors, MaskEditLoadsTypedTextAndStoresIt)
{
    TXLCell* cell = Text(0, 0, u"abc");
    TXLMaskEdit edit(&m_host);
    edit.EditorLoad(cell);
    EXPECT_EQ(edit.text(), "abc");
    // Cyrillic letters typed one by one must pass through the mask edit, the AnsiString conversion
    // and the cell's display unchanged.
    TypeOver(edit, QStringLiteral("Привет"));
    edit.EditorStore(cell);
    EXPECT_EQ(cell->GetAsString(), A(u"Привет"));
    EXPECT_EQ(Shown(cell), QStringLiteral("Привет"));
}

TEST_F(Editors, MaskEditTypesIntoTheMaskPositions)
{
    TXLCell* cell = Text(0, 0, u"ab12");
    // In ">LL-00", '>' makes letters upper case, L is a letter position, 0 a digit position and
    // '-' a literal. "ab12" therefore loads as "ab-12".
    cell->SetFormat(">LL-00");
    TXLMaskEdit edit(&m_host);
    edit.EditorLoad(cell);
    EXPECT_EQ(edit.text(), "ab-12");

    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("z9"));
    // The letter is taken in upper case; the digit does not fit a letter position.
    EXPECT_EQ(edit.text(), "Zb-12");
    QTest::keyClicks(&edit, QStringLiteral("q5"));
    // After the second letter the caret skips the literal.
    EXPECT_EQ(edit.text(), "ZQ-52");
    EXPECT_EQ(edit.cursorPosition(), 4);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Backspace from position 4 blanks the digit at position 3 and shows the blank as '_'.
    EXPECT_EQ(edit.text(), "ZQ-_2");

    // Leaving with an incomplete text does not reject it.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), "ZQ-_2");

    edit.EditorStore(cell);
    // The blank '_' is stored as a space, so the literals stay and "ZQ-_2" becomes "ZQ- 2".
    EXPECT_EQ(cell->GetAsString(), "ZQ- 2");
    EXPECT_EQ(Shown(cell), "ZQ- 2");
}

TEST_F(Editors, MaskEditWithoutSavedLiteralsLoadsTheDisplayTextInPlace)
{
    TXLCell* cell = Text(0, 0, u"1234");
    // The trailing ";0" section stops literals being saved. The edit shows "12-34", but only the
    // four digits go back into the cell.
    cell->SetFormat("00-00;0");
    TXLMaskEdit edit(&m_host);
    edit.EditorLoad(cell);
    EXPECT_EQ(edit.text(), "12-34");
    edit.EditorStore(cell);
    EXPECT_EQ(cell->GetAsString(), "1234");

    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_9);
    edit.EditorStore(cell);
    // Typing 9 over the first digit position gives "92-34" in the edit, and without the literal it
    // is stored as "9234".
    EXPECT_EQ(cell->GetAsString(), "9234");
}

TEST_F(Editors, MaskEditBackspaceAfterTextPutInPastTheMask)
{
    TXLCell* cell = Text(0, 0, u"12");
    cell->SetFormat("00");
    TXLMaskEdit edit(&m_host);
    edit.EditorLoad(cell);
    // The edit's menu pastes without asking the mask.
    edit.setCursorPosition(2);
    // Insert bypasses the key filtering, so "345" ends up past the two-digit mask with the caret
    // at 5.
    edit.insert(QStringLiteral("345"));
    ASSERT_EQ(edit.cursorPosition(), 5);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // The last position of the mask is blanked.
    EXPECT_EQ(edit.text(), "1_345");
    // The caret lands on the blanked position 1, not just before the pasted tail.
    EXPECT_EQ(edit.cursorPosition(), 1);
}

TEST_F(Editors, MaskEditTypesInputMethodTextIntoTheMask)
{
    TXLCell* cell = Text(0, 0, u"ab12");
    cell->SetFormat("LL-00");
    TXLMaskEdit edit(&m_host);
    edit.EditorLoad(cell);
    // A committed input-method string takes the same mask route as a typed key, both for what is
    // accepted and for what is refused.
    auto commit = [&](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&edit, &event);
    };
    // Position 3 is the first digit after the literal, so the committed "9" replaces the '1' of
    // "ab-12".
    edit.setCursorPosition(3);
    commit(QStringLiteral("9"));
    EXPECT_EQ(edit.text(), "ab-92");
    // A letter has no place in a digit position.
    commit(QStringLiteral("x"));
    EXPECT_EQ(edit.text(), "ab-92");
    edit.EditorStore(cell);
    EXPECT_EQ(cell->GetAsString(), "ab-92");
}

TEST_F(Editors, MaskEditKeepsLeftAndRightInsideAMaskedText)
{
    TXLCell* cell = Text(0, 0, u"ab12");
    cell->SetFormat("LL-00");
    TXLMaskEdit edit(&m_host);
    // The host takes over the keys after the editor is made and before it is loaded.
    KeySpy host;
    // The filter is installed before EditorLoad, so the edit's own handling must still see the
    // arrows first to keep them inside the mask.
    edit.installEventFilter(&host);
    edit.EditorLoad(cell);

    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 1);
    QTest::keyClick(&edit, Qt::Key_Right);
    EXPECT_EQ(edit.cursorPosition(), 2);
    EXPECT_TRUE(host.Keys.empty());

    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Left);
    edit.setCursorPosition(5);
    QTest::keyClick(&edit, Qt::Key_Right);
    // Left at position 0 and Right at position 5, the end of "ab-12", cannot move the caret, so
    // only these two reach the host.
    EXPECT_EQ(host.Keys, (std::vector<int> { Qt::Key_Left, Qt::Key_Right }));

    // Without a mask every arrow key goes to the host.
    host.Keys.clear();
    // An empty format drops the mask on reload, and arrow keys then go to the host even from the
    // middle of the text.
    cell->SetFormat("");
    edit.EditorLoad(cell);
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(host.Keys, (std::vector<int> { Qt::Key_Left }));
}

TEST_F(Editors, LayoutSetsMarginsByAlignment)
{
    struct Case {
        THorzAlign align;
        int left, right;
    };
    // Each case gives a 5-pixel layout margin on the aligned side; centred text gets it on both
    // sides.
    for (const Case& c : { Case { haLeft, 5, 0 }, Case { haRight, 0, 5 }, Case { haCenter, 5, 5 } }) {
        TXLMaskEdit edit(&m_host);
        edit.EditorLayout(TXLLayout { c.align, vaTop, 5, wmClip });
        EXPECT_EQ(edit.textMargins().left(), c.left) << int(c.align);
        EXPECT_EQ(edit.textMargins().right(), c.right) << int(c.align);
        EXPECT_EQ(edit.Alignment(), c.align);
    }
    // The number editor keeps room for its up-down control and spinner.
    TXLNumEdit num(&m_host);
    num.EditorLayout(TXLLayout { haRight, vaTop, 5, wmClip });
    // The right margin is the layout's 5 plus 16 reserved for the up-down control. A spinner adds
    // the style's scroll bar width on top.
    EXPECT_EQ(num.textMargins().right(), 5 + 16);
    num.SetSpinner(true);
    EXPECT_EQ(num.textMargins().right(), 5 + 16 + num.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// ---- Number editor ----

TEST_F(Editors, NumEditFormatsSetIntegerOnlyIncrementAndSpinner)
{
    struct Case {
        const char16_t* given;
        const char* format;
        bool integerOnly;
        double increment;
        bool spinner;
    };
    // Increment is one unit of the last decimal: "0.00" gives 0.01, and a format without decimals
    // gives 1 and integer-only. A '%' adds two decimal places, so "0.0%" becomes "0.0##" with
    // 0.001. A "|spin" or "|S" suffix turns the spinner on, while any other suffix is dropped.
    const Case cases[] = {
        { u"0.00", "0.00", false, 0.01, false },
        { u"#,##0", "#,##0", true, 1, false },
        { u"0.0%", "0.0##", false, 0.001, false },
        { u"0|spin", "0", true, 1, true },
        { u"0|S", "0", true, 1, true },
        { u"0", "0", true, 1, false },
        { u"0.0|x", "0.0", false, 0.1, false },
        { u"#,##0.00 $;(#,##0.00 $)", "#,##0.00", false, 0.01, false },
        // The sections and "%" as the display reads them; text is no part of the number.
        { u"\"a;b\"0.0%", "0.0##", false, 0.001, false },
        { u"0.0\"%\"", "0.0", false, 0.1, false },
        { u"0.0 \"each\"", "0.0", false, 0.1, false },
        { u"0.0 each", "0.0", false, 0.1, false },
        { u"000-000", "000000", true, 1, false },
        { u"0.0E+00", "0.0E+00", false, 0.001, false },
    };
    for (const Case& c : cases) {
        TXLNumEdit edit(&m_host);
        edit.SetFormat(QString::fromUtf16(c.given));
        EXPECT_EQ(edit.Format(), c.format) << QString::fromUtf16(c.given).toStdString();
        EXPECT_EQ(edit.IntegerOnly(), c.integerOnly) << c.format;
        EXPECT_NEAR(edit.Increment(), c.increment, 1e-12) << c.format;
        EXPECT_EQ(edit.Spinner(), c.spinner) << c.format;
        EXPECT_EQ(edit.SpinBar() != nullptr, c.spinner) << c.format;
    }
}

TEST_F(Editors, NumEditReusedForAPercentCellAfterAPlainOne)
{
    TXLNumEdit edit(&m_host);
    TXLCell* plain = Make(0, 0, &C::TXLCDouble);
    plain->SetFormat("0.0");
    plain->SetAsDouble(0.5);
    TXLCell* percent = Make(1, 0, &C::TXLCDouble);
    percent->SetFormat("0.0%");
    percent->SetAsDouble(0.125);
    edit.EditorLoad(plain);
    EXPECT_EQ(edit.text(), "0.5");
    // The same number part, but the percent format still gets its two more decimals.
    edit.EditorLoad(percent);
    // The format is rebuilt on each load, so the plain cell's "0.0" does not carry over to the
    // percent cell, nor the other way round.
    EXPECT_EQ(edit.Format(), "0.0##");
    EXPECT_NEAR(edit.Increment(), 0.001, 1e-12);
    EXPECT_EQ(edit.text(), "0.125");
    edit.EditorLoad(plain);
    EXPECT_EQ(edit.Format(), "0.0");
    EXPECT_NEAR(edit.Increment(), 0.1, 1e-12);
}

TEST_F(Editors, NumEditRoundsIntegersHalfToEvenAndStepsWithShiftArrows)
{
    TXLNumEdit edit(&m_host);
    edit.SetFormat(QStringLiteral("#,##0"));
    // 2.5 shows as "2" and 3.5 as "4": halves go to the even neighbour, not always up.
    edit.SetValue(2.5);
    EXPECT_EQ(edit.text(), "2");
    edit.SetValue(3.5);
    EXPECT_EQ(edit.text(), "4");
    edit.SetValue(1234567);
    EXPECT_EQ(edit.text(), "1,234,567");
    EXPECT_DOUBLE_EQ(edit.Value(), 1234567);

    edit.SetFormat(QStringLiteral("0.00"));
    edit.SetValue(1.5);
    // Shift+Up adds the 0.01 increment of "0.00", so 1.50 becomes 1.51. Two Shift+Down steps then
    // give 1.49.
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(edit.Value(), 1.51, 1e-9);
    EXPECT_EQ(edit.text(), "1.51");
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "1.49");

    // The up-down control follows the value rounded to an integer.
    edit.SetValue(12.6);
    // 12.6 rounds to 13 for the up-down position.
    EXPECT_EQ(edit.UpDown()->Position(), 13);
}

TEST_F(Editors, NumEditFiltersTypedCharacters)
{
    TXLNumEdit edit(&m_host);
    edit.SetFormat(QStringLiteral("0.0"));
    edit.clear();
    // The second '.' is refused because a separator is already there, and 'E' is refused because
    // "0.0" has no exponent.
    QTest::keyClicks(&edit, QStringLiteral("1.5.E"));
    EXPECT_EQ(edit.text(), "1.5");
    QTest::keyClicks(&edit, QStringLiteral("x "));
    // A letter and a blank are both refused.
    EXPECT_EQ(edit.text(), "1.5");
    // The grouping character goes in, to be refused when the number is read.
    QTest::keyClicks(&edit, QStringLiteral(","));
    EXPECT_EQ(edit.text(), "1.5,");
    EXPECT_EQ(ErrorOf([&] { edit.Value(); }), "\"1.5,\" is not a number");

    // Without a range both signs go in.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("-+"));
    EXPECT_EQ(edit.text(), "-+");

    // Enter never goes into the text.
    edit.setText(QStringLiteral("7"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), "7");

    // A separator replacing the selected text is no second separator.
    edit.setText(QStringLiteral("1.5"));
    TypeOver(edit, QStringLiteral(".5"));
    EXPECT_EQ(edit.text(), ".5");

    // An integer format takes no decimals at all.
    edit.SetFormat(QStringLiteral("0"));
    edit.clear();
    // Under "0" neither '.' nor 'e' goes in, so "2.5e" leaves only the digits "25".
    QTest::keyClicks(&edit, QStringLiteral("2.5e"));
    EXPECT_EQ(edit.text(), "25");

    // Text an input method commits is filtered the same way.
    for (const char* committed : { "x", ".", "7" }) {
        QInputMethodEvent event;
        event.setCommitString(QString::fromLatin1(committed));
        QApplication::sendEvent(&edit, &event);
    }
    EXPECT_EQ(edit.text(), "257");
}

TEST_F(Editors, NumEditRangeRefusesMinusClampsAndRaises)
{
    TXLNumEdit edit(&m_host);
    edit.SetMinValue(0);
    edit.SetMaxValue(10);
    edit.clear();
    // With a minimum of 0 the minus key is refused, so "-3" becomes "3".
    QTest::keyClicks(&edit, QStringLiteral("-3"));
    EXPECT_EQ(edit.text(), "3");
    edit.SetValue(12);
    // SetValue clamps to the range: 12 shows as 10 and -4 as 0.
    EXPECT_EQ(edit.text(), "10");
    edit.SetValue(-4);
    EXPECT_EQ(edit.text(), "0");

    edit.setText(QStringLiteral("15"));
    EXPECT_EQ(ErrorOf([&] { edit.Value(); }), "Value out of range!");
    // Shift+Up on a text out of range leaves it for the user to mend.
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "15");

    // Steps go through the setter: clamped at either end.
    edit.SetValue(10);
    // Stepping past the maximum goes through SetValue, which clamps 11 back to 10.
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "10");

    // A range reaching below 0 takes a minus sign.
    edit.SetMinValue(-5);
    edit.SetMaxValue(5);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("-3"));
    EXPECT_EQ(edit.text(), "-3");
    edit.SetValue(-5);
    // Stepping down from the minimum -5 is clamped the same way.
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "-5");
}

TEST_F(Editors, NumEditReadsTheLocaleDecimalSeparatorAndDropsTheRest)
{
    // The Russian settings use a comma as decimal separator and a blank for grouping, so "1 234,5"
    // reads as 1234.5 and empty text reads as 0.
    ql::ScopedFormatSettings comma(ql::FormatSettings::russian());
    TXLNumEdit edit(&m_host);
    edit.SetFormat(QStringLiteral("0.0"));
    edit.setText(QStringLiteral("1 234,5"));
    EXPECT_DOUBLE_EQ(edit.Value(), 1234.5);
    edit.setText(QString());
    EXPECT_DOUBLE_EQ(edit.Value(), 0);
    // Pasted text with anything but blanks and grouping beside the number is refused, not read as 0 or 12.
    for (const char* pasted : { "abc", "12 kg", "12%" }) {
        SCOPED_TRACE(pasted);
        edit.setText(QString::fromUtf8(pasted));
        EXPECT_THROW(edit.Value(), EXLGridError);
    }
    // Typed: the comma is the separator here, the point is not.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("2.7,5"));
    // In "2.7,5" the point is refused and the comma kept, giving "27,5".
    EXPECT_EQ(edit.text(), "27,5");
    // Pasted decimals into an integer format are read, not glued to the integer part.
    edit.SetFormat(QStringLiteral("0"));
    edit.setText(QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(edit.Value(), 2.5);
}

// Typed where "," groups digits: "3,5" meant three and a half, never 35.
TEST_F(Editors, NumEditRefusesAGroupingCharacterThatGroupsNothing)
{
    TXLNumEdit edit(&m_host);
    TXLCell* real = Make(0, 0, &C::TXLCDouble);
    real->SetFormat("#,##0.00");
    real->SetAsDouble(7);
    TXLCell* integer = Make(1, 0, &C::TXLCInteger);
    integer->SetFormat("#,##0");
    integer->SetAsInteger(7);
    // A grouping comma must stand left of the decimal separator and have exactly three digits
    // after it. "1,234.5" stores, while "3,5", "12,34", "1,2345", ",5" and a trailing comma are
    // refused. Each refused store leaves 7 in the cell, and the cell is set back to 7 after every
    // case.
    const struct {
        const char* typed;
        TXLCell* cell;
        const char* error; // or nullptr when it stores
        double stored;
    } cases[] = {
        { "3,5", real, "\"3,5\" is not a number", 7 },
        { "12,34", real, "\"12,34\" is not a number", 7 },
        { "1,2345", real, "\"1,2345\" is not a number", 7 },
        { ",5", real, "\",5\" is not a number", 7 },
        { "1.5,", real, "\"1.5,\" is not a number", 7 },
        { "1,234.5", real, nullptr, 1234.5 },
        { "-1,234,567", real, nullptr, -1234567 },
        { "3,5", integer, "\"3,5\" is not a number", 7 },
        { "1,234", integer, nullptr, 1234 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit.EditorLoad(c.cell);
        TypeOver(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(ErrorOf([&] { edit.EditorStore(c.cell); }), c.error ? c.error : "no error");
        EXPECT_DOUBLE_EQ(c.cell->GetAsDouble(), c.stored);
        c.cell->SetAsDouble(7);
    }

    // Where the grouping character is the no-break space, a typed blank groups.
    ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    edit.EditorLoad(real);
    TypeOver(edit, QStringLiteral("1 234,5"));
    edit.EditorStore(real);
    EXPECT_DOUBLE_EQ(real->GetAsDouble(), 1234.5);
    // "3 5" has one digit after the blank, so the blank groups nothing and the text is refused
    // like "3,5".
    TypeOver(edit, QStringLiteral("3 5"));
    EXPECT_EQ(ErrorOf([&] { edit.EditorStore(real); }), "\"3 5\" is not a number");
    EXPECT_DOUBLE_EQ(real->GetAsDouble(), 1234.5);
}

// A whole number too large for the cell is out of range, not "no whole number".
TEST_F(Editors, NumEditNumbersBeyondTheCellsRangeAreOutOfRange)
{
    TXLNumEdit edit(&m_host);
    TXLCell* integer = Make(0, 0, &C::TXLCInteger);
    integer->SetAsInteger(7);
    // 2147483648 is one more than the largest int32 and -2147483649 one less than the smallest, so
    // both fall just outside an integer cell.
    for (const std::string typed : { "99999999999999", "2147483648", "-2147483649" }) {
        SCOPED_TRACE(typed);
        edit.EditorLoad(integer);
        TypeOver(edit, QString::fromStdString(typed));
        EXPECT_EQ(ErrorOf([&] { edit.EditorStore(integer); }),
            '"' + typed + "\" is out of range: a whole number here lies between -2147483648 and 2147483647");
        EXPECT_EQ(integer->GetAsInteger(), 7);
    }
    // The ends of the range are stored.
    for (const int32_t end : { std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() }) {
        edit.EditorLoad(integer);
        TypeOver(edit, QString::number(end));
        edit.EditorStore(integer);
        EXPECT_EQ(integer->GetAsInteger(), end);
    }

    TXLCell* real = Make(1, 0, &C::TXLCDouble);
    edit.EditorLoad(real);
    // 1E400 is beyond the largest double, so the real cell reports its range instead of storing
    // infinity.
    TypeOver(edit, QStringLiteral("1E400"));
    EXPECT_EQ(ErrorOf([&] { edit.EditorStore(real); }),
        "\"1E400\" is out of range: a number lies between -1.7E308 and 1.7E308");
}

TEST_F(Editors, NumEditSpinnerAndUpDownStepTheValue)
{
    TXLNumEdit edit(&m_host);
    // The "|spin" suffix creates the spin bar; setting a plain format later removes it again, as
    // the end of the test checks.
    edit.SetFormat(QStringLiteral("0|spin"));
    ASSERT_NE(edit.SpinBar(), nullptr);
    edit.SetValue(5);
    // Down on the bar raises its position and lowers the value; the bar springs back.
    edit.SpinBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(edit.text(), "4");
    EXPECT_EQ(edit.SpinBar()->value(), 0);
    edit.SpinBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    edit.SpinBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(edit.text(), "6");

    // Each up-down button click moves the value by one increment of 1 under "0".
    edit.UpDown()->UpButton()->click();
    EXPECT_EQ(edit.text(), "7");
    edit.UpDown()->DownButton()->click();
    edit.UpDown()->DownButton()->click();
    EXPECT_EQ(edit.text(), "5");

    edit.SetFormat(QStringLiteral("0"));
    EXPECT_EQ(edit.SpinBar(), nullptr);
}

TEST_F(Editors, NumEditOnSaveCellMayChangeTheText)
{
    TXLNumEdit edit(&m_host);
    QString seen;
    // The hook receives the text by reference before it is parsed, so the value read is taken from
    // the rewritten text: "5k" becomes "5000", while the hook itself saw the original "5k".
    edit.OnSaveCell = [&](TXLNumEdit* sender, QString& text) {
        EXPECT_EQ(sender, &edit);
        seen = text;
        text.replace(u'k', QStringLiteral("000"));
    };
    edit.setText(QStringLiteral("5k"));
    EXPECT_DOUBLE_EQ(edit.Value(), 5000);
    EXPECT_EQ(seen, "5k");
}

TEST_F(Editors, NumEditLoadsAndStoresEachNumberClass)
{
    TXLNumEdit edit(&m_host);

    TXLCell* integer = Make(0, 0, &C::TXLCInteger);
    integer->SetAsInteger(7);
    edit.EditorLoad(integer);
    EXPECT_EQ(edit.text(), "7");
    // An integer cell makes the editor integer-only even though the cell has no format.
    EXPECT_TRUE(edit.IntegerOnly());
    TypeOver(edit, QStringLiteral("12"));
    edit.EditorStore(integer);
    EXPECT_EQ(integer->GetAsInteger(), 12);
    EXPECT_EQ(Shown(integer), "12");

    TXLCell* real = Make(1, 0, &C::TXLCDouble);
    real->SetFormat("0.00");
    real->SetAsDouble(1.5);
    edit.EditorLoad(real);
    EXPECT_EQ(edit.text(), "1.50");
    EXPECT_FALSE(edit.IntegerOnly());
    TypeOver(edit, QStringLiteral("2.25"));
    edit.EditorStore(real);
    EXPECT_DOUBLE_EQ(real->GetAsDouble(), 2.25);
    EXPECT_EQ(Shown(real), "2.25");

    // A real cell without a format takes decimals.
    TXLCell* plain = Make(1, 1, &C::TXLCDouble);
    edit.EditorLoad(plain);
    EXPECT_FALSE(edit.IntegerOnly());

    TXLCell* money = Make(2, 0, &C::TXLCCurrency);
    money->SetFormat("#,##0.00");
    edit.EditorLoad(money);
    TypeOver(edit, QStringLiteral("1234.5"));
    edit.EditorStore(money);
    // The raw currency value is scaled by 10000, so 1234.5 is stored as 12345000 and shown under
    // "#,##0.00" as "1,234.50".
    EXPECT_EQ(money->GetAsCurrency(), ql::Currency::fromRaw(12345000));
    EXPECT_EQ(Shown(money), "1,234.50");
}

TEST_F(Editors, NumEditStoredUnchangedKeepsTheExactValue)
{
    TXLCell* real = Make(1, 0, &C::TXLCDouble);
    real->SetFormat("0.00");
    real->SetAsDouble(1.23456);
    TXLNumEdit edit(&m_host);
    edit.EditorLoad(real);
    EXPECT_EQ(edit.text(), "1.23");
    edit.EditorStore(real);
    // The text was not edited, so the store keeps 1.23456 instead of reading back the shown
    // "1.23".
    EXPECT_DOUBLE_EQ(real->GetAsDouble(), 1.23456);
}

TEST_F(Editors, NumEditFailedStoreThrowsAndLeavesTheCell)
{
    TXLNumEdit edit(&m_host);

    // A whole-number cell refuses decimals.
    TXLCell* integer = Make(0, 0, &C::TXLCInteger);
    // The "0.0" format lets the editor accept a decimal point, but the integer cell still refuses
    // 2.5 on store and keeps showing "7.0".
    integer->SetFormat("0.0");
    integer->SetAsInteger(7);
    edit.EditorLoad(integer);
    TypeOver(edit, QStringLiteral("2.5"));
    EXPECT_EQ(ErrorOf([&] { edit.EditorStore(integer); }), "\"2.5\" is not a whole number");
    EXPECT_EQ(integer->GetAsInteger(), 7);
    EXPECT_EQ(Shown(integer), "7.0");

    // Out of range.
    edit.SetMinValue(0);
    edit.SetMaxValue(10);
    TypeOver(edit, QStringLiteral("15"));
    // A range check failure is thrown from the store too, and the cell keeps 7.
    EXPECT_EQ(ErrorOf([&] { edit.EditorStore(integer); }), "Value out of range!");
    EXPECT_EQ(integer->GetAsInteger(), 7);
    edit.SetMaxValue(0);

    // No number at all.
    edit.setText(QStringLiteral("1+2"));
    EXPECT_EQ(ErrorOf([&] { edit.EditorStore(integer); }), "\"1+2\" is not a number");
    EXPECT_EQ(integer->GetAsInteger(), 7);

    // An amount beyond what a currency cell holds.
    TXLCell* money = Make(2, 0, &C::TXLCCurrency);
    // Raw 30000 is 3.00 at the scale of 10000; after the refused 1E20 the raw value must still be
    // 30000.
    money->SetAsCurrency(ql::Currency::fromRaw(30000));
    edit.EditorLoad(money);
    TypeOver(edit, QStringLiteral("1E20"));
    EXPECT_EQ(ErrorOf([&] { edit.EditorStore(money); }),
        "\"1E20\" is out of range: an amount lies between -922337203685477.5808 and 922337203685477.5807");
    EXPECT_EQ(money->GetAsCurrency(), ql::Currency::fromRaw(30000));
}

// ---- Memo ----

TEST_F(Editors, MemoLoadsAndStoresTextWithLineBreaks)
{
    TXLCell* cell = Text(0, 0, u"a\r\nb");
    TXLMemo memo(&m_host);
    memo.EditorLoad(cell);
    // CR LF from the cell shows as a single line break in the memo.
    EXPECT_EQ(memo.toPlainText(), "a\nb");
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("c"));
    QTest::keyClick(&memo, Qt::Key_Return);
    Type(&memo, QStringLiteral("d\u00A0e"));
    memo.EditorStore(cell);
    // After an edit every break is stored as CR LF, and the typed no-break space is kept as is.
    EXPECT_EQ(cell->GetAsString(), A(u"a\r\nbc\r\nd\u00A0e"));
}

TEST_F(Editors, MemoLeftUnchangedKeepsTheCellsLineBreaks)
{
    TXLCell* cell = Text(0, 0, u"a\nb\rc");
    TXLMemo memo(&m_host);
    memo.EditorLoad(cell);
    EXPECT_EQ(memo.toPlainText(), "a\nb\nc");
    memo.EditorStore(cell);
    // With no edit, the original mixed LF and CR breaks are stored back untouched, although the
    // memo shows three plain lines.
    EXPECT_EQ(cell->GetAsString(), "a\nb\rc");
    // An edit writes the memo's breaks.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("d"));
    memo.EditorStore(cell);
    // After any edit every break is written as CR LF, including the ones that were LF or CR.
    EXPECT_EQ(cell->GetAsString(), "a\r\nb\r\ncd");
}

TEST_F(Editors, MemoPageKeysGoToTheEndsOfTheText)
{
    TXLCell* cell = Text(0, 0, u"one\ntwo\nthree");
    TXLMemo memo(&m_host);
    memo.EditorLoad(cell);
    memo.moveCursor(QTextCursor::Start);
    QTest::keyClick(&memo, Qt::Key_Right);
    QTest::keyClick(&memo, Qt::Key_PageDown, Qt::ShiftModifier);
    // characterCount counts the document's closing paragraph separator, so the last caret position
    // is one less.
    EXPECT_EQ(memo.textCursor().position(), memo.document()->characterCount() - 1);
    // QTextCursor::selectedText shows line breaks as U+2029, so the selection runs from after "o"
    // to the end of "three".
    EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("ne\u2029two\u2029three"));
    QTest::keyClick(&memo, Qt::Key_PageUp);
    EXPECT_EQ(memo.textCursor().position(), 0);
    // PageUp without Shift moves to position 0 and drops the selection.
    EXPECT_FALSE(memo.textCursor().hasSelection());
    // Typing after the page keys lands inside the text.
    QTest::keyClick(&memo, Qt::Key_PageDown);
    QTest::keyClicks(&memo, QStringLiteral("!"));
    EXPECT_EQ(memo.toPlainText(), "one\ntwo\nthree!");
}

TEST_F(Editors, TextOutsideTheCellCodePageIsRefusedNotMangled)
{
    TXLCell* cell = Text(0, 0, u"keep");
    TXLMemo memo(&m_host);
    memo.EditorLoad(cell);
    memo.setPlainText(QStringLiteral("ok \u6F22 no"));
    // A character the cell's code page cannot hold makes the store throw, instead of being
    // replaced, and the cell keeps "keep".
    EXPECT_EQ(ErrorOf([&] { memo.EditorStore(cell); }), "The character U+6F22 cannot be stored in a cell");
    EXPECT_EQ(cell->GetAsString(), "keep");

    TXLMaskEdit edit(&m_host);
    edit.EditorLoad(cell);
    TypeOver(edit, QStringLiteral("\u20AC\u2116"));
    // These two signs can be held by the cell's code page, so the mask edit stores them as typed.
    edit.EditorStore(cell);
    EXPECT_EQ(cell->GetAsString(), A(u"\u20AC\u2116"));
}

TEST_F(Editors, MemoEditsTheItemsOfAListCell)
{
    auto* cell = static_cast<TXLCStrings*>(Make(0, 0, &C::TXLCStrings));
    // On a list cell the string sets the items, one per CR LF line, and the integer sets the
    // chosen index.
    cell->SetAsString("x\r\ny");
    cell->SetAsInteger(1);
    TXLMemo memo(&m_host);
    memo.EditorLoad(cell);
    EXPECT_EQ(memo.toPlainText(), "x\ny");
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, QStringLiteral("z"));
    memo.EditorStore(cell);
    // The memo's lines become the list items, and the chosen index 1 is not changed by the store.
    EXPECT_EQ(cell->Items().Items, (std::vector<ql::AnsiString> { "x", "y", "z" }));
    EXPECT_EQ(cell->GetAsInteger(), 1);
}

TEST_F(Editors, MemoHeightFollowsTheWrappedText)
{
    TXLCell* cell = Text(0, 0, u"a");
    TXLMemo memo(&m_host);
    memo.resize(80, 10);
    memo.EditorLoad(cell);
    // The 10-pixel height set by resize is replaced on load by at least one line of the font.
    const int oneLine = memo.height();
    EXPECT_GE(oneLine, QFontMetrics(memo.font()).height());
    QTest::keyClicks(&memo, QStringLiteral(" many words that wrap in a narrow cell"));
    EXPECT_GT(memo.height(), oneLine);
    // A trailing empty line counts.
    memo.setPlainText(QStringLiteral("a\n"));
    EXPECT_GT(memo.height(), oneLine);
    // Never taller than the host.
    memo.setPlainText(QString(2000, u'w'));
    // 2000 characters wrap to many lines, but the height stops at the host's contents height.
    EXPECT_LE(memo.height(), m_host.contentsRect().height());
}

// ---- Pick editor ----

TEST_F(Editors, PickEditOffersTheSortedDistinctFirstLinesAbove)
{
    // Above the edited cell the column holds "b", "a", "B", a two-line text and an unreadable
    // cell. "B" matches "b" without regard to case, only "x" of the two-line text counts, the
    // broken cell is skipped and row 6 below is ignored.
    Text(0, 0, u"b");
    Text(0, 1, u"a");
    Text(0, 2, u"B");
    Text(0, 3, u"x\r\nsecond");
    Make(0, 4, &BrokenClass);
    TXLCell* cell = Text(0, 5, u"");
    Text(0, 6, u"below");
    TXLPickEdit pick(&m_host);
    pick.EditorLoad(cell);
    EXPECT_EQ(pick.Items(), (QStringList { "a", "b", "x" }));
    // The cell's empty text is not offered as an item.
    EXPECT_EQ(pick.Text(), "");

    // The edited cell's own text takes part.
    cell->SetAsString("c");
    pick.EditorLoad(cell);
    EXPECT_EQ(pick.Items(), (QStringList { "a", "b", "c", "x" }));
    EXPECT_EQ(pick.Text(), "c");
}

TEST_F(Editors, PickEditStopsAtFiftyTexts)
{
    // From the top down: t69, t68, ... so the first fifty met are t69 .. t20.
    for (int row = 0; row < 70; ++row)
        Text(1, row, QStringLiteral("t%1").arg(69 - row, 2, 10, QChar(u'0')));
    TXLCell* cell = Text(1, 70, u"");
    const QStringList items = TXLPickEdit::ColumnTexts(cell);
    ASSERT_EQ(items.size(), 50);
    EXPECT_EQ(items.front(), "t20");
    EXPECT_EQ(items.back(), "t69");
    // The fifty texts come back sorted, so "t20" is first and "t69" last.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
}

TEST_F(Editors, PickEditStoresTextAndRefusesWhatTheClassCannotRead)
{
    TXLCell* cell = Text(0, 0, u"old");
    TXLPickEdit pick(&m_host);
    pick.EditorLoad(cell);
    // The host selects the text by name before it sends the first typed key.
    ASSERT_TRUE(QMetaObject::invokeMethod(pick.List(), "selectAll", Qt::DirectConnection));
    QTest::keyClicks(pick.List(), QStringLiteral("new"));
    // Events are processed so the list's deferred text handling runs before the store reads it.
    QCoreApplication::processEvents();
    pick.EditorStore(cell);
    EXPECT_EQ(cell->GetAsString(), "new");

    TXLCell* date = Make(1, 0, &C::TXLCDateTime);
    date->SetFormat("dd mmmm yyyy");
    date->SetAsDateTime(*ql::encodeDate(2024, 3, 15));
    pick.EditorLoad(date);
    EXPECT_EQ(pick.Text(), "15 March 2024");
    // Unchanged, the long date is not read back.
    EXPECT_NO_THROW(pick.EditorStore(date));
    pick.SetText(QStringLiteral("soon"));
    EXPECT_EQ(ErrorOf([&] { pick.EditorStore(date); }), "\"soon\" is not a date or time");
    EXPECT_EQ(date->GetAsDateTime(), *ql::encodeDate(2024, 3, 15));
    // Under neutral settings "04/01/2024" reads month first, giving April 1; it then shows under
    // the cell's own format.
    pick.SetText(QStringLiteral("04/01/2024"));
    pick.EditorStore(date);
    EXPECT_EQ(date->GetAsDateTime(), *ql::encodeDate(2024, 4, 1));
    EXPECT_EQ(Shown(date), "01 April 2024");
}

TEST_F(Editors, PickEditOnAListCellStoresTheIndex)
{
    auto* cell = static_cast<TXLCStrings*>(Make(0, 0, &C::TXLCStrings));
    cell->SetAsString("one\r\ntwo\r\nthree");
    cell->SetAsInteger(1);
    TXLPickEdit pick(&m_host);
    pick.EditorLoad(cell);
    EXPECT_EQ(pick.Items(), (QStringList { "one", "two", "three" }));
    EXPECT_EQ(pick.Text(), "two");
    EXPECT_EQ(pick.ItemIndex(), 1);

    pick.SetText(QStringLiteral("THREE"));
    // "THREE" matches "three" without regard to case, which sets the index to 2.
    EXPECT_EQ(pick.ItemIndex(), 2);
    pick.EditorStore(cell);
    EXPECT_EQ(cell->GetAsInteger(), 2);

    pick.SetText(QStringLiteral("four"));
    // Text outside the items is refused, and the stored index stays 2.
    EXPECT_EQ(ErrorOf([&] { pick.EditorStore(cell); }), "\"four\" is not in the list");
    EXPECT_EQ(cell->GetAsInteger(), 2);
}

TEST_F(Editors, PickEditOnAListCellWithoutAValidIndexShowsNoText)
{
    TXLCell* text = Text(1, 0, u"other");
    auto* cell = static_cast<TXLCStrings*>(Make(0, 0, &C::TXLCStrings));
    cell->SetAsString("one\r\ntwo");
    TXLPickEdit pick(&m_host);
    // -1, 2, one past the last of two items, and 7 are all invalid indexes.
    for (const int index : { -1, 2, 7 }) {
        cell->SetAsInteger(index);
        // The text of the cell edited before does not stay.
        pick.EditorLoad(text);
        pick.EditorLoad(cell);
        EXPECT_EQ(pick.Text(), "") << index;
        EXPECT_EQ(pick.ItemIndex(), -1) << index;
        EXPECT_EQ(ErrorOf([&] { pick.EditorStore(cell); }), "no error") << index;
        // The store writes -1 back, so an invalid index in the cell becomes the no-choice index.
        EXPECT_EQ(cell->GetAsInteger(), -1) << index;
    }
}

TEST_F(Editors, PickListExactSearchStartsAtTheSecondItem)
{
    TPickList list(&m_host);
    list.addItems({ "a", "A", "b" });
    // Search starts at index 1 and ignores case, so "a" finds "A" at 1 before "a" at 0.
    EXPECT_EQ(list.FindExact(QStringLiteral("a")), 1);
    EXPECT_EQ(list.FindExact(QStringLiteral("B")), 2);
    EXPECT_EQ(list.FindExact(QStringLiteral("c")), -1);
    list.clear();
    EXPECT_EQ(list.FindExact(QStringLiteral("a")), -1);
    // Both an empty list and an empty prefix give -1.
    EXPECT_EQ(list.FindPrefix(QString()), -1);
}

TEST_F(Editors, PickListCompletesFromTheSecondItemAndWraps)
{
    struct Case {
        QStringList items;
        QString typed;
        QString text;
        QString selected;
    };
    // Completion also starts at the second item and wraps to the first. "a" finds "abc" before
    // "ab", and "x" skips "b" to wrap back to "xa". The typed part keeps its case ("APple"), and
    // only the completed tail is selected. An exact item leaves nothing selected, and a text with
    // no match stays as typed.
    const Case cases[] = {
        { { "ab", "abc" }, "a", "abc", "bc" },
        { { "xa", "b" }, "x", "xa", "a" },
        { { "Apple", "banana" }, "AP", "APple", "ple" },
        { { "a", "b", "x" }, "b", "b", "" },
        { { "a" }, "q", "q", "" },
    };
    for (const Case& c : cases) {
        TPickList list(&m_host);
        list.addItems(c.items);
        list.setCurrentIndex(-1);
        QTest::keyClicks(&list, c.typed);
        QCoreApplication::processEvents();
        EXPECT_EQ(list.currentText(), c.text) << c.typed.toStdString();
        EXPECT_EQ(list.lineEdit()->selectedText(), c.selected) << c.typed.toStdString();
    }
}

TEST_F(Editors, PickListBackspaceDoesNotComplete)
{
    TPickList list(&m_host);
    list.addItems({ "abc" });
    list.setCurrentIndex(-1);
    list.setEditText(QStringLiteral("ab"));
    QTest::keyClick(&list, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    // Deleting from "ab" gives "a" and does not complete back to "abc".
    EXPECT_EQ(list.currentText(), "a");
}

// ---- Combo box ----

TEST_F(Editors, ComboBoxOffersExactlyTheListAndStoresTheChosenIndex)
{
    auto* cell = static_cast<TXLCStrings*>(Make(0, 0, &C::TXLCStrings));
    cell->SetAsString("red\r\ngreen\r\nblue");
    cell->SetAsInteger(0);
    TXLComboBox combo(&m_host);
    combo.EditorLoad(cell);
    EXPECT_EQ(combo.Items(), (QStringList { "red", "green", "blue" }));
    EXPECT_EQ(combo.ItemIndex(), 0);
    // No free text: there is no edit part, and letters only choose items.
    EXPECT_EQ(combo.List()->lineEdit(), nullptr);
    QTest::keyClicks(combo.List(), QStringLiteral("zzz"));
    EXPECT_EQ(combo.Items().size(), 3);
    EXPECT_TRUE(combo.Items().contains(combo.Text()));

    QTest::keyClick(combo.List(), Qt::Key_Down);
    // Two Down keys from "red" at index 0 reach "blue" at index 2.
    QTest::keyClick(combo.List(), Qt::Key_Down);
    EXPECT_EQ(combo.Text(), "blue");
    combo.EditorStore(cell);
    EXPECT_EQ(cell->GetAsInteger(), 2);
    // Storing the index leaves the cell's three items as they were.
    EXPECT_EQ(cell->Items().Count(), 3);
}

TEST_F(Editors, ComboBoxOnATextCellStoresOnlyAPick)
{
    TXLCell* cell = Text(0, 0, u"a\r\nb");
    TXLComboBox combo(&m_host);
    combo.EditorLoad(cell);
    EXPECT_EQ(combo.Items(), (QStringList { "a", "b" }));
    // On a text cell the lines become items, but nothing is chosen, so the index is -1.
    EXPECT_EQ(combo.ItemIndex(), -1);
    // Nothing picked: the text stays.
    combo.EditorStore(cell);
    EXPECT_EQ(cell->GetAsString(), "a\r\nb");
    combo.SetItemIndex(1);
    combo.EditorStore(cell);
    // A choice is written into the text cell as the index in text form, "1", replacing the lines.
    EXPECT_EQ(cell->GetAsString(), "1");
}

// ---- Date and time ----

TEST_F(Editors, DateEditStepsTheDateAndKeepsTheTime)
{
    TXLCell* cell = Make(0, 0, &C::TXLCDateTime);
    // The 250 milliseconds are not shown by the picker, so an exact store must keep them from the
    // loaded value.
    const ql::DateTime value = ql::combineDateTime(*ql::encodeDate(2024, 3, 15), *ql::encodeTime(10, 30, 0, 250));
    cell->SetAsDateTime(value);
    TXLDateEdit edit(&m_host);
    edit.EditorLoad(cell);
    EXPECT_FALSE(edit.Picker()->calendarPopup());
    EXPECT_EQ(edit.Picker()->date(), QDate(2024, 3, 15));
    // Neutral settings show the date month first.
    EXPECT_EQ(edit.Picker()->text(), "03/15/2024");

    // Unchanged, the value stays exact.
    edit.EditorStore(cell);
    EXPECT_EQ(cell->GetAsDateTime(), value);

    edit.Picker()->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(edit.Picker(), Qt::Key_Up);
    EXPECT_EQ(edit.Picker()->date(), QDate(2024, 4, 15));
    edit.EditorStore(cell);
    EXPECT_EQ(
        cell->GetAsDateTime(), ql::combineDateTime(*ql::encodeDate(2024, 4, 15), *ql::encodeTime(10, 30, 0, 250)));
    // The month step keeps the time, milliseconds included; the display format shows no
    // milliseconds.
    EXPECT_EQ(Shown(cell), "04/15/2024 10:30:00");
}

TEST_F(Editors, TimeEditStepsTheTimeAndKeepsTheDate)
{
    ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    TXLCell* cell = Make(0, 0, &C::TXLCDateTime);
    cell->SetAsDateTime(ql::combineDateTime(*ql::encodeDate(2024, 3, 15), *ql::encodeTime(10, 30, 0)));
    TXLTimeEdit edit(&m_host);
    edit.EditorLoad(cell);
    EXPECT_EQ(edit.Picker()->text(), "10:30:00");
    edit.Picker()->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(edit.Picker(), Qt::Key_Up);
    edit.EditorStore(cell);
    // Stepping the hour keeps the date of the loaded value.
    EXPECT_EQ(cell->GetAsDateTime(), ql::combineDateTime(*ql::encodeDate(2024, 3, 15), *ql::encodeTime(11, 30, 0)));

    TXLDateEdit date(&m_host);
    date.EditorLoad(cell);
    // Under the Russian settings the date picker shows day.month.year.
    EXPECT_EQ(date.Picker()->text(), "15.03.2024");
}

TEST_F(Editors, PickersLeaveAValueTheyCannotShow)
{
    // Far beyond the last day the picker knows.
    TXLCell* far = Make(0, 0, &C::TXLCDateTime);
    // 1e12 is far beyond the picker's last date, so loading it leaves the picker showing something
    // other than the cell's value.
    far->SetAsDateTime(1e12);
    TXLCell* text = Text(1, 0, u"abc");
    TXLDateEdit date(&m_host);
    TXLTimeEdit time(&m_host);
    for (TXLDateTimePicker* picker : std::initializer_list<TXLDateTimePicker*> { &date, &time }) {
        IXLEditor* editor = picker;
        editor->EditorLoad(far);
        editor->EditorStore(far);
        EXPECT_EQ(far->GetAsDateTime(), 1e12);
        editor->EditorLoad(text);
        editor->EditorStore(text);
        // A text cell is also left untouched when loaded and stored without a step.
        EXPECT_EQ(text->GetAsString(), "abc");
    }
    // Once the picker is stepped, what it shows is stored.
    date.EditorLoad(far);
    date.Picker()->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(date.Picker(), Qt::Key_Down);
    date.EditorStore(far);
    EXPECT_NE(far->GetAsDateTime(), 1e12);
    // After the unshowable load the picker shows the current date, so one step down in the year
    // gives last year.
    EXPECT_EQ(ql::decodeDate(far->GetAsDateTime())->year, QDate::currentDate().year() - 1);
}

TEST_F(Editors, QtDisplayFormatsOfTheSuiteLetters)
{
    const ql::FormatSettings fs = ql::FormatSettings::neutral();
    struct Case {
        const char* suite;
        const char* qt;
    };
    // In the suite's letters "mm" next to hours means minutes and otherwise months, and "nn" is
    // minutes. Literals, quoted text included, become Qt quoted text, and "am/pm" becomes "ap".
    for (const Case& c : {
             Case { "dd.mm.yyyy", "dd'.'MM'.'yyyy" },
             Case { "hh:nn:ss", "HH':'mm':'ss" },
             Case { "hh:mm", "HH':'mm" },
             Case { "h:nn am/pm", "h':'mm' 'ap" },
             Case { "mmmm d, yy", "MMMM' 'd', 'yy" },
             Case { "d \"of\" mmm", "d' of 'MMM" },
             Case { "dd/mm/yy", "dd'/'MM'/'yy" },
         })
        EXPECT_EQ(XLQtDisplayFormat(QString::fromLatin1(c.suite), fs), QString::fromLatin1(c.qt)) << c.suite;
}

// ---- Binding ----

TEST_F(Editors, BindingMakesEachEditorWithItsInputControl)
{
    BindXLEditors();
    // Binding runs twice, so the checks below hold after a repeated bind as well.
    BindXLEditors();
    namespace E = XLEditorClasses;
    struct Case {
        TXLEditorClassInfo* info;
        bool (*is)(QWidget*);
        bool innerInput;
    };
    const Case cases[] = {
        { &E::TXLPickEdit, [](QWidget* w) { return dynamic_cast<TXLPickEdit*>(w) != nullptr; }, true },
        { &E::TXLMemo, [](QWidget* w) { return dynamic_cast<TXLMemo*>(w) != nullptr; }, false },
        { &E::TXLMaskEdit, [](QWidget* w) { return dynamic_cast<TXLMaskEdit*>(w) != nullptr; }, false },
        { &E::TXLComboBox, [](QWidget* w) { return dynamic_cast<TXLComboBox*>(w) != nullptr; }, true },
        { &E::TXLNumEdit, [](QWidget* w) { return dynamic_cast<TXLNumEdit*>(w) != nullptr; }, false },
        { &E::TXLDateEdit, [](QWidget* w) { return dynamic_cast<TXLDateEdit*>(w) != nullptr; }, true },
        { &E::TXLTimeEdit, [](QWidget* w) { return dynamic_cast<TXLTimeEdit*>(w) != nullptr; }, true },
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.info->Create, nullptr) << c.info->Name;
        std::unique_ptr<QWidget> control(c.info->Create(&m_host));
        EXPECT_TRUE(c.is(control.get())) << c.info->Name;
        EXPECT_EQ(control->parentWidget(), &m_host) << c.info->Name;
        IXLEditor* editor = XLEditorOf(control.get());
        ASSERT_NE(editor, nullptr) << c.info->Name;
        QWidget* input = control.get();
        // EditorAttach may replace the control with the child that takes the keys. The pick,
        // combo, date and time editors name an inner child, while the memo, mask and number
        // editors keep themselves.
        editor->EditorAttach(input);
        EXPECT_EQ(input != control.get(), c.innerInput) << c.info->Name;
        // An inner input control must be a direct child of the editor.
        EXPECT_EQ(input == control.get() || input->parentWidget() == control.get(), true) << c.info->Name;
    }
}

TEST_F(Editors, FixedHeightEditorsKeepTheEditHeight)
{
    // Hidden widgets get their resize events when shown.
    m_host.show();
    TXLPickEdit pick(&m_host);
    pick.show();
    // The asked height of 80 is overridden by the edit height of the current font.
    pick.setGeometry(0, 0, 120, 80);
    EXPECT_EQ(pick.height(), XLEditHeight(pick.font()));
    QFont big = pick.font();
    big.setPointSize(big.pointSize() * 2);
    pick.setFont(big);
    // A larger font raises the fixed height to match it.
    EXPECT_EQ(pick.height(), XLEditHeight(big));
    // The list's edit part covers the editor.
    const QRect list = pick.List()->geometry();
    EXPECT_LE(list.left(), 0);
    EXPECT_GE(list.right(), pick.width() - 1);

    TXLTimeEdit time(&m_host);
    time.show();
    time.setGeometry(0, 0, 120, 80);
    EXPECT_EQ(time.height(), XLEditHeight(time.font()));
    // The picker reaches 3 pixels past each side of the editor, so its own frame lies outside the
    // editor's rectangle.
    EXPECT_EQ(time.Picker()->geometry(), time.rect().adjusted(-3, -3, 3, 3));
}

} // namespace
