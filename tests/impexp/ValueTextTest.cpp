// The exchange rule for values, whatever the regional settings in force; texts of other code
// pages into the base's.
#include "ValueText.h"
#include "BaseText.h"
#include "FormatSettings.h"

#include <gtest/gtest.h>
#include <limits>

using namespace ql;
using namespace ql::impexp;

TEST(ValueText, NumbersDatesAndBooleans)
{
    // Russian settings write "," and would group digits; the rule must not follow them.
    const ScopedFormatSettings russian(FormatSettings::russian());
    struct Case {
        const char* name;
        AnsiString text;
        const char* expected;
    };
    const Case cases[] = {
        { "true", BooleanText(true), "True" },
        { "false", BooleanText(false), "False" },
        { "integer", IntegerText(-1234567), "-1234567" },
        { "double", DoubleText(1234.5), "1234.5" },
        { "double shortest", DoubleText(0.1), "0.1" },
        { "double large", DoubleText(1e20), "1E20" },
        { "single shortest", SingleText(0.1f), "0.1" },
        { "single", SingleText(-2.75f), "-2.75" },
        { "currency whole", ScaledText(180000, 4), "18" },
        { "currency cents", ScaledText(-1234500, 4), "-123.45" },
        { "currency tiny", ScaledText(7, 4), "0.0007" },
        { "currency smallest", ScaledText(std::numeric_limits<int64_t>::min(), 4), "-922337203685477.5808" },
        { "decimal comma", DecimalText("  -012,50 "), "-12.5" },
        { "decimal long", DecimalText("12345678901234567890"), "12345678901234567890" },
        { "decimal point only", DecimalText(".5"), "0.5" },
        { "decimal minus zero", DecimalText("-0.000"), "0" },
        { "decimal plus", DecimalText("+3."), "3" },
        { "decimal exponent", DecimalText("2.5E-3"), "0.0025" },
        { "not a number", DecimalText(" ***** "), "*****" },
        { "blank", DecimalText("   "), "" },
        { "date", DateText(2024, 2, 29), "29.02.2024" },
        { "no such day", DateText(2023, 2, 29), "" },
        { "early year", DateText(632, 1, 1), "01.01.0632" },
        { "date and time", DateTimeText(45000.75), "15.03.2023 18:00:00" },
        { "midnight", DateTimeText(45000.0), "15.03.2023" },
        { "before 1899", DateTimeText(-1.25), "29.12.1899 06:00:00" },
        { "out of range", DateTimeText(1e9), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

// Text of another code page into Windows-1251: what the code page holds arrives as it is, a
// letter it lacks loses its accent where that leaves one, else becomes "?", and is counted.
TEST(BaseText, LettersWindows1251LacksAreCounted)
{
    BaseText t;
    EXPECT_EQ(t.convert(u"Привет, мир?"), toAnsi(u"Привет, мир?"));
    EXPECT_EQ(t.missingCount(), 0);
    EXPECT_EQ(t.convert(u"Montréal Straße Umsätze"), "Montreal Stra?e Umsatze");
    // A character outside the basic plane is one letter.
    EXPECT_EQ(t.convert(QString::fromUtf8("a😀b")), "a?b");
    EXPECT_EQ(t.missingCount(), 4);
    EXPECT_EQ(t.missingLetters(), QString::fromUtf8("éßä😀"));
    EXPECT_EQ(CharactersOf(t.missingLetters()), (QStringList { "é", "ß", "ä", QString::fromUtf8("😀") }));
    // Every letter is counted; only the first few distinct ones are shown.
    QString many;
    for (char16_t c = u'α'; c <= u'ω'; ++c)
        many += QChar(c);
    t.convert(many + many);
    EXPECT_EQ(t.missingCount(), 4 + 2 * many.size());
    EXPECT_EQ(CharactersOf(t.missingLetters()).size(), BaseText::kShownLetters);
}
