#include "EditMask.h"

#include <gtest/gtest.h>

using namespace ql;

TEST(EditMask, Fields)
{
    const FormatSettings ru = FormatSettings::russian();
    EditMask keep("000-000;1;*", ru);
    EXPECT_TRUE(keep.saveLiterals());
    EXPECT_EQ(keep.blank(), u'*');
    EXPECT_EQ(keep.positions().size(), 7u);

    EditMask drop("000-000;0", ru);
    EXPECT_FALSE(drop.saveLiterals());
    EXPECT_EQ(drop.blank(), u'_');

    EditMask none("000-000", ru);
    EXPECT_TRUE(none.saveLiterals());

    EditMask escaped("\\;00;0;#", ru); // an escaped ";" is a literal, not a field separator
    EXPECT_EQ(escaped.positions().size(), 3u);
    EXPECT_EQ(escaped.positions()[0].literal, u';');
    EXPECT_FALSE(escaped.saveLiterals());
    EXPECT_EQ(escaped.blank(), u'#');

    EXPECT_TRUE(EditMask("", ru).isEmpty());
    EXPECT_TRUE(EditMask(";1;_", ru).isEmpty());
}

TEST(EditMask, CharacterClasses)
{
    const FormatSettings ru = FormatSettings::russian();
    const EditMask m("Ll Aa Cc 09 # :/_\\L", ru);
    struct Case {
        qsizetype index;
        QChar c;
        bool accepted;
    };
    const Case cases[] = {
        { 0, u'ж', true }, // letters of any alphabet
        { 0, u'5', false },
        { 1, u'Q', true },
        { 3, u'7', true },
        { 3, u'-', false },
        { 6, u' ', true },
        { 6, u'%', true },
        { 9, u'3', true },
        { 9, u'x', false },
        { 12, u'-', true },
        { 12, u'+', true },
        { 12, u'a', false },
        { 14, u':', true }, // the settings' time separator
        { 15, u'.', true }, // the settings' date separator
        { 15, u'/', false },
        { 16, u' ', true }, // "_" is a blank
        { 17, u'L', true }, // an escaped mask letter is a literal
        { 17, u'x', false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(m.accepts(c.index, c.c), c.accepted);
    }
    EXPECT_TRUE(m.positions()[0].required);
    EXPECT_FALSE(m.positions()[1].required);
    EXPECT_FALSE(m.accepts(99, u'1'));

    const EditMask cases2(">LL<LL<>L", ru);
    EXPECT_EQ(cases2.convertCase(0, u'a'), u'A');
    EXPECT_EQ(cases2.convertCase(2, u'Ж'), u'ж');
    EXPECT_EQ(cases2.convertCase(4, u'q'), u'q');
}

TEST(EditMask, FormattingStoredValues)
{
    const FormatSettings ru = FormatSettings::russian();
    struct Case {
        const char16_t* mask;
        const char16_t* value;
        const char16_t* expected;
    };
    const Case cases[] = {
        { u"000-000;0;_", u"123456", u"123-456" }, // literals put in place
        { u"000-000;1;_", u"123-456", u"123-456" }, // the value holds them already
        { u"000-000;0;_", u"12", u"12 -   " }, // missing characters as spaces
        { u"(999) 000-0000;0;_", u"4951234567", u"(495) 123-4567" },
        { u"!99/99/0000;1;_", u"01.02.2003", u"01.02.2003" },
        { u"!999;0;_", u"12", u" 12" }, // "!": the gap goes to the front
        { u"00:00;0;_", u"1230", u"12:30" },
        { u"0;0;_", u"123", u"123" }, // characters beyond the mask stay
        { u"#,##0.00", u"abc", u"a,bc .  " }, // a number format used as a mask on text
        { u"", u"as is", u"as is" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.mask).toStdString());
        EXPECT_EQ(formatMaskText(QString::fromUtf16(c.mask), QString::fromUtf16(c.value), ru),
            QString::fromUtf16(c.expected));
    }
}

TEST(EditMask, EditTextAndStoredValue)
{
    const FormatSettings ru = FormatSettings::russian();
    const EditMask drop("000-000;0;_", ru);
    EXPECT_EQ(drop.editText(""), "___-___");
    EXPECT_EQ(drop.editText("12"), "12_-___");
    EXPECT_EQ(drop.valueFromEditText("123-456"), "123456");
    EXPECT_EQ(drop.parse("123-456"), QString("123456"));
    EXPECT_EQ(drop.firstInvalidPosition("12_-___"), 2); // a required digit is missing
    EXPECT_EQ(drop.parse("12_-___"), std::nullopt);
    EXPECT_EQ(drop.firstInvalidPosition("12a-456"), 2);
    EXPECT_EQ(drop.firstInvalidPosition("123+456"), 3); // the literal is not where it belongs
    EXPECT_EQ(drop.firstInvalidPosition("123-4567"), 7); // too long

    const EditMask keep("!99/99/0000;1;_", ru);
    EXPECT_EQ(keep.editText(""), "__.__.____");
    EXPECT_EQ(keep.valueFromEditText("01.02.2003"), "01.02.2003");
    EXPECT_EQ(keep.parse("__.__.2003"), QString("  .  .2003")); // optional digits may stay empty

    const EditMask upper(">LL<ll;0;_", ru);
    EXPECT_EQ(upper.valueFromEditText("abCD"), "ABcd");
    EXPECT_EQ(upper.parse(QStringLiteral("жж__")), QStringLiteral("ЖЖ  "));
    EXPECT_EQ(upper.parse("a1__"), std::nullopt);

    // What the edit shows for a stored value gives that value back.
    for (const QString& value : { QString("123456"), QString("000001") })
        EXPECT_EQ(drop.parse(drop.editText(value)), value);
    EXPECT_EQ(keep.parse(keep.editText("01.02.2003")), QString("01.02.2003"));
}

TEST(EditMask, QtInputMask)
{
    const FormatSettings ru = FormatSettings::russian();
    EXPECT_EQ(EditMask("000-000;0;_", ru).toQtInputMask(), "999-999;_");
    EXPECT_EQ(EditMask("(999) 000;1;*", ru).toQtInputMask(), "(000) 999;*");
    EXPECT_EQ(EditMask(">LL<aa<>C#", ru).toQtInputMask(), ">XX<xx!X#;_");
    EXPECT_EQ(EditMask("99/99", ru).toQtInputMask(), "00.00;_");
    EXPECT_EQ(EditMask("\\A0", ru).toQtInputMask(), "\\A9;_"); // literals that Qt reads as mask letters
    EXPECT_EQ(EditMask("", ru).toQtInputMask(), QString());
}
