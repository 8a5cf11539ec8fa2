#include "NumberFormat.h"
#include "NumberFormatLexer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace ql;

namespace {

const QString nbsp(QChar(0x00A0));

QString ru(const char16_t* text)
{
    return QString::fromUtf16(text).replace(u'_', nbsp);
}

struct FormatCase {
    const char16_t* format;
    double value;
    const char16_t* expected; // "_" stands for the no-break space of the Russian set
};

using Formatter = QString (*)(const QString&, double, const FormatSettings&);

void checkFormats(const FormatSettings& fs, const std::vector<FormatCase>& cases, Formatter format = formatFloat)
{
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.format).toStdString() + " of " + std::to_string(c.value));
        EXPECT_EQ(format(QString::fromUtf16(c.format), c.value, fs), ru(c.expected));
    }
}

} // namespace

TEST(NumberFormat, PlaceholdersAndRounding)
{
    checkFormats(FormatSettings::neutral(),
        {
            { u"0", 2.5, u"3" }, // half away from zero, unlike the integer rounding
            { u"0", -2.5, u"-3" }, { u"0", 0.5, u"1" }, { u"0", 0.49, u"0" }, { u"0.00", 1234.567, u"1234.57" },
            { u"0.00", 0.125, u"0.13" }, { u"0.00", 1.005, u"1.00" }, // the double is just below 1.005
            { u"0.00", 9.999, u"10.00" }, { u"0.##", 1, u"1" }, { u"0.##", 1.5, u"1.5" }, { u"0.0#", 2, u"2.0" },
            { u"#", 0, u"" }, { u"#.##", 0.5, u".5" }, { u".00", 12.5, u"12.50" }, { u"00000", 42, u"00042" },
            { u"#0#", 5, u"05" }, { u"0", 123456, u"123456" }, { u"0.000", -0.0005, u"-0.001" },
            { u"0.0", -0.04, u"0.0" }, // no "-0.0"
            { u"#,##0", 1234567, u"1,234,567" }, { u"#,##0", 999, u"999" }, { u"#,##0.00", -1234.5, u"-1,234.50" },
            { u"#,##0", 0, u"0" }, { u"0,000", 1234, u"1,234" }, { u"000-000", 123456, u"123-456" },
            { u"0", 1e20, u"1E20" }, // more integer digits than fixed notation holds
        });
}

TEST(NumberFormat, SectionsAndLiterals)
{
    checkFormats(FormatSettings::neutral(),
        {
            { u"0;(0)", -5, u"(5)" },
            { u"0;(0)", 5, u"5" },
            { u"0;\"minus\"", -5, u"minus" }, // a section without placeholders shows no digits
            { u"0.00;-0.00;\"нет\"", 0, u"нет" },
            { u"0;-0;zero", -0.4, u"zero" }, // rounds to zero: the zero section
            { u"0;;zero", -3, u"-3" }, // an empty negative section means the first, with a minus
            { u"0;(0);", 0, u"0" }, // an empty zero section means the first
            { u"0.##%", 1200, u"1200%" }, // the caller scales percentages
            { u"0%;(0%)", -50, u"(50%)" },
            { u"0 'шт.'", 5, u"5 шт." },
            { u"\"Итого: \"0.00", 3, u"Итого: 3.00" },
            { u"\"a;b\"0", 7, u"a;b7" }, // a quoted ";" does not split sections
            { u"#,##0р", 1500, u"1,500р" },
            { u"$# ##0", 1234, u"$1 234" },
            { u"$# ##0", 1234567, u"$1234 567" }, // extra digits go to the first placeholder
            { u"$# ##0.00", 12.3, u"$ 12.30" },
        });
}

// The cells' display: the section that the sign chose decides the percent scaling.
TEST(NumberFormat, PercentScalesOnlyTheChosenSection)
{
    checkFormats(FormatSettings::neutral(),
        {
            { u"0.##%", 12, u"1200%" },
            { u"0.00%", 0.256, u"25.60%" },
            { u"0%;(0%)", -0.5, u"(50%)" },
            { u"0%;0", -0.5, u"1" }, // the negative section has no "%" (not "50")
            { u"0%;-0.0", -0.25, u"-0.3" },
            { u"0;0%", -0.5, u"50%" }, // only the negative section scales
            { u"0;0%", 0.5, u"1" },
            { u"0%;", -0.5, u"-50%" }, // an empty negative section is the first one, with a minus
            { u"0%;0;\"none\"", 0, u"none" },
            { u"0.0%;-0.0%;\"none\"", 0.0004, u"none" }, // rounds to zero after the scaling
            { u"0.0%;-0.0%;\"none\"", 0.0005, u"0.1%" },
            { u"0%;0", -0.004, u"0" },
            { u"\"a;b\"0%", 0.5, u"a;b50%" }, // a quoted ";" splits nothing (not "a;b1%")
            { u"0\"%\"", 5, u"5%" }, // a quoted "%" is only text
            { u"0'%';0%", -5, u"500%" },
            { u"0.0E+0%", 0.5, u"5.0E+1%" }, // "%" after the exponent still scales
            { u"0%", 1e17, u"1E19" }, // too many integer digits after the scaling: general form
            { u"0.00%", 0.29, u"29.00%" }, // scaled in decimal digits, not in binary
            { u"", 0.5, u"0.5" },
        },
        formatNumber);
    checkFormats(FormatSettings::russian(), { { u"#,##0.0%", 12.5, u"1_250,0%" } }, formatNumber);
    // The platform's own formatting shows "%" as text only.
    EXPECT_EQ(formatFloat("0%;0", -0.5, FormatSettings::neutral()), "1");
    EXPECT_EQ(formatFloat("0%", 0.5, FormatSettings::neutral()), "1%");
}

TEST(NumberFormat, LexerSectionsQuotesAndExponent)
{
    using Kind = NumberFormatToken::Kind;
    const std::vector<NumberFormatSection> s = lexNumberFormat(QStringLiteral("#,##0.0\"x;%\";0'%';0.0E+00%"));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].text, "#,##0.0\"x;%\"");
    EXPECT_FALSE(s[0].percent);
    ASSERT_EQ(s[0].tokens.size(), 8u);
    EXPECT_EQ(s[0].tokens[1].kind, Kind::Grouping);
    EXPECT_EQ(s[0].tokens[5].kind, Kind::Point);
    EXPECT_EQ(s[0].tokens[7].kind, Kind::Literal);
    EXPECT_EQ(s[0].tokens[7].text, "x;%");
    EXPECT_EQ(s[1].text, "0'%'");
    EXPECT_FALSE(s[1].percent);
    EXPECT_TRUE(s[2].percent);
    ASSERT_EQ(s[2].tokens.size(), 5u);
    EXPECT_EQ(s[2].tokens[3].kind, Kind::Exponent);
    EXPECT_TRUE(s[2].tokens[3].exponentPlus);
    EXPECT_EQ(s[2].tokens[3].exponentWidth, 2);
    EXPECT_EQ(s[2].tokens[4].kind, Kind::Percent);

    // After the exponent placeholders are text; an open quote runs to the end, ";" included.
    const std::vector<NumberFormatSection> tail = lexNumberFormat(QStringLiteral("0E-0#.;'a;b"));
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].tokens.back().kind, Kind::Literal);
    EXPECT_EQ(tail[0].tokens.back().text, ".");
    EXPECT_EQ(tail[1].text, "'a;b");
    ASSERT_EQ(tail[1].tokens.size(), 1u);
    EXPECT_EQ(tail[1].tokens[0].text, "a;b");
    EXPECT_EQ(lexNumberFormat(QString()).size(), 1u);
}

TEST(NumberFormat, Scientific)
{
    checkFormats(FormatSettings::neutral(),
        {
            { u"0.00E+00", 1234.5, u"1.23E+03" },
            { u"0.00E+00", 0.00012, u"1.20E-04" },
            { u"0.00E+00", 0, u"0.00E+00" },
            { u"0.###E-0", 1234.5, u"1.235E3" },
            { u"0.###E-0", 0.001, u"1E-3" },
            { u"00.0E+0", 1234.5, u"12.3E+2" },
            { u"0.0e+000", -98765, u"-9.9e+004" },
        });
}

TEST(NumberFormat, SettingsSeparators)
{
    checkFormats(FormatSettings::russian(),
        {
            { u"#,##0.00", 1234.5, u"1_234,50" },
            { u"#,##0", 1234567, u"1_234_567" },
            { u"0.00", 3.14159, u"3,14" },
            { u"0.##%", 12.5, u"12,5%" },
            { u"#,##0р", 1500, u"1_500р" },
        });
}

TEST(NumberFormat, GeneralForm)
{
    const FormatSettings neutral = FormatSettings::neutral();
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        { 0, "0" },
        { 100, "100" },
        { 0.1, "0.1" },
        { 1.0 / 3, "0.333333333333333" },
        { 2.0 / 3, "0.666666666666667" },
        { 123456789012345, "123456789012345" },
        { 1e15, "1E15" },
        { 2.5e20, "2.5E20" },
        { 0.0001, "0.0001" },
        { 0.00001, "1E-5" },
        { -1.5e-7, "-1.5E-7" },
        { 0.1 + 0.2, "0.3" },
        { std::numeric_limits<double>::quiet_NaN(), "NAN" },
        { -std::numeric_limits<double>::infinity(), "-INF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(floatToStr(c.value, neutral), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(floatToStr(-1.5, FormatSettings::russian()), "-1,5");
    EXPECT_EQ(formatFloat("", 1.25, FormatSettings::russian()), "1,25"); // empty format: general form
    EXPECT_EQ(floatToStrGeneral(1234.5678, 6, neutral), "1234.57");
}

TEST(NumberFormat, CurrencyTexts)
{
    const FormatSettings neutral = FormatSettings::neutral();
    const FormatSettings russian = FormatSettings::russian();
    EXPECT_EQ(currToStr(Currency::fromRaw(125000), neutral), "12.5");
    EXPECT_EQ(currToStr(Currency::fromRaw(-1), russian), "-0,0001");
    EXPECT_EQ(currToStr(Currency::fromRaw(std::numeric_limits<std::int64_t>::max()), neutral), "922337203685477.5807");
    EXPECT_EQ(currToStr(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()), neutral), "-922337203685477.5808");
    // Exact digits, beyond what a double holds.
    EXPECT_EQ(formatCurr("#,##0.00", Currency::fromRaw(12345678901234567), neutral), "1,234,567,890,123.46");
    EXPECT_EQ(formatCurr("0.0000", Currency::fromRaw(-5), neutral), "-0.0005");
    EXPECT_EQ(formatCurrency(Currency::fromRaw(12345000), russian), ru(u"1_234,50 р."));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(-12345000), russian), ru(u"-1_234,50 р."));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(12345000), neutral), "$1,234.50");
    EXPECT_EQ(formatCurrency(Currency::fromRaw(-12345000), neutral), "($1,234.50)");
    EXPECT_EQ(formatCurrency(Currency::fromRaw(-1), neutral), "$0.00"); // rounds to no amount
}

TEST(NumberParse, FloatText)
{
    const FormatSettings neutral = FormatSettings::neutral();
    const FormatSettings russian = FormatSettings::russian();
    struct Case {
        const char16_t* text;
        bool russianSet;
        std::optional<double> expected;
    };
    const Case cases[] = {
        { u"1,5", true, 1.5 },
        { u"1.5", true, std::nullopt }, // only the settings' separator
        { u"1.5", false, 1.5 },
        { u" -2E3 ", false, -2000.0 },
        { u"+.5", false, 0.5 },
        { u"7.", false, 7.0 },
        { u"1e-2", false, 0.01 },
        { u"1e", false, std::nullopt },
        { u".", false, std::nullopt },
        { u"", false, std::nullopt },
        { u"   ", false, std::nullopt },
        { u"abc", false, std::nullopt },
        { u"12a", false, std::nullopt },
        { u"1 234", false, std::nullopt }, // no grouping
        { u"1,234", false, std::nullopt },
        { u"1e400", false, std::nullopt }, // out of range
        { u"--1", false, std::nullopt },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(strToFloat(text, c.russianSet ? russian : neutral), c.expected);
    }
}

TEST(NumberParse, FormattedNumbersReadBack)
{
    const FormatSettings neutral = FormatSettings::neutral();
    const FormatSettings russian = FormatSettings::russian();
    EXPECT_EQ(parseFormattedNumber(ru(u"1_234_567,5"), russian), 1234567.5);
    EXPECT_EQ(parseFormattedNumber(QStringLiteral("1 234,5"), russian), 1234.5); // a typed ordinary blank too
    EXPECT_EQ(parseFormattedNumber("1,234.5", neutral), 1234.5);
    EXPECT_EQ(parseFormattedNumber("1,,2", neutral), std::nullopt);
    EXPECT_EQ(parseFormattedNumber(",5", neutral), std::nullopt);

    // What a format writes reads back as the rounded number.
    const QString formats[] = { "0", "0.00", "0.###", "#,##0.00", "0.00E+00", "#,##0.####" };
    const double values[] = { 0, 1, -1, 0.5, 1234.5678, -98765.4321, 1e-3, 123456789.25 };
    for (const FormatSettings* fs : { &neutral, &russian }) {
        for (const QString& format : formats) {
            for (double v : values) {
                const QString text = formatFloat(format, v, *fs);
                SCOPED_TRACE((format + " -> " + text).toStdString());
                const std::optional<double> back = parseFormattedNumber(text, *fs);
                ASSERT_TRUE(back.has_value());
                EXPECT_EQ(formatFloat(format, *back, *fs), text);
            }
        }
    }
}

// What a user types into a number: grouping only where it groups three digits, and a number
// beyond the range told apart from no number.
TEST(NumberParse, TypedNumbersGroupByThreesAndTellOutOfRange)
{
    using Outcome = NumberReadOutcome;
    const FormatSettings neutral = FormatSettings::neutral();
    const FormatSettings russian = FormatSettings::russian();
    struct Case {
        const char16_t* text;
        bool russianSet;
        Outcome outcome;
        double value;
    };
    const Case cases[] = {
        { u"1,234.5", false, Outcome::Read, 1234.5 },
        { u"-1,234,567", false, Outcome::Read, -1234567 },
        { u"1234,567", false, Outcome::Read, 1234567 }, // every separator groups three
        { u"3,5", false, Outcome::NotANumber, 0 }, // the decimal separator mistyped: never 35
        { u"12,34", false, Outcome::NotANumber, 0 },
        { u"1,2345", false, Outcome::NotANumber, 0 },
        { u"1,234,5", false, Outcome::NotANumber, 0 },
        { u"1,23.5", false, Outcome::NotANumber, 0 },
        { u"1.234,567", false, Outcome::NotANumber, 0 }, // not in the decimals
        { u",123", false, Outcome::NotANumber, 0 },
        { u"1,,234", false, Outcome::NotANumber, 0 },
        { u"1 234", false, Outcome::NotANumber, 0 }, // a blank groups nothing here
        { u" 12 ", false, Outcome::Read, 12 },
        { u"1e400", false, Outcome::OutOfRange, 0 },
        { u"-1,234e400", false, Outcome::OutOfRange, 0 },
        { u"", false, Outcome::NotANumber, 0 },
        { u"1_234,5", true, Outcome::Read, 1234.5 },
        { u"1 234 567", true, Outcome::Read, 1234567 }, // a typed blank for the no-break space
        { u"3 5", true, Outcome::NotANumber, 0 },
        { u"3,5", true, Outcome::Read, 3.5 }, // the comma is the decimal separator here
        { u"1,234", true, Outcome::Read, 1.234 },
    };
    for (const Case& c : cases) {
        const QString text = ru(c.text);
        SCOPED_TRACE(text.toStdString());
        const NumberRead<double> r = readNumber(text, c.russianSet ? russian : neutral);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == Outcome::Read) {
            EXPECT_EQ(r.value, c.value);
        }
        EXPECT_EQ(parseFormattedNumber(text, c.russianSet ? russian : neutral),
            c.outcome == Outcome::Read ? std::optional<double>(c.value) : std::nullopt);
    }
    EXPECT_TRUE(isDigitGrouping(u' ', russian));
    EXPECT_FALSE(isDigitGrouping(u' ', neutral));

    // Amounts read the same text exactly to four decimals.
    EXPECT_EQ(readAmount("922,337,203,685,477.5807", neutral).value,
        Currency::fromRaw(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(readAmount("922,337,203,685,478", neutral).outcome, Outcome::OutOfRange);
    EXPECT_EQ(readAmount("1,23455", russian).value, Currency::fromRaw(12346));
    EXPECT_EQ(readAmount("3,5", neutral).outcome, Outcome::NotANumber);

    // Whole numbers of 32 bits: a fraction is none, a large whole number is out of range.
    EXPECT_EQ(wholeNumberOf(-2147483648.0).value, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(wholeNumberOf(2147483647.0).value, 2147483647);
    EXPECT_EQ(wholeNumberOf(99999999999999.0).outcome, Outcome::OutOfRange);
    EXPECT_EQ(wholeNumberOf(2147483648.0).outcome, Outcome::OutOfRange);
    EXPECT_EQ(wholeNumberOf(2.5).outcome, Outcome::NotANumber);
    EXPECT_EQ(wholeNumberOf(std::nan("")).outcome, Outcome::NotANumber);
}

TEST(NumberParse, IntegersCurrencyAndBooleans)
{
    struct IntCase {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    const IntCase ints[] = {
        { "123", 123 },
        { " -7", -7 },
        { "+7", 7 },
        { "$FF", 255 },
        { "0x10", 16 },
        { "-2147483648", std::numeric_limits<std::int32_t>::min() },
        { "2147483647", 2147483647 },
        { "2147483648", std::nullopt },
        { "12 ", std::nullopt },
        { "1.5", std::nullopt },
        { "", std::nullopt },
        { "+", std::nullopt },
        { "$", std::nullopt },
        { "0x1G", std::nullopt },
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strToInt(c.text), c.expected);
    }
    EXPECT_EQ(strToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(strToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(strToInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(strToInt64Def("-1000000x", -1000000), -1000000);
    EXPECT_EQ(strToIntDef("abc", 0), 0);

    const FormatSettings russian = FormatSettings::russian();
    EXPECT_EQ(strToCurr("1,23455", russian), Currency::fromRaw(12346)); // halves to even
    EXPECT_EQ(strToCurr("1,23445", russian), Currency::fromRaw(12344));
    EXPECT_EQ(strToCurr("-0,00005", russian), Currency::fromRaw(0));
    EXPECT_EQ(strToCurr("-0,000051", russian), Currency::fromRaw(-1));
    EXPECT_EQ(strToCurr("922337203685477,5807", russian), Currency::fromRaw(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(strToCurr("922337203685478", russian), std::nullopt);
    EXPECT_EQ(strToCurr("1E3", russian), Currency::fromInt(1000));
    EXPECT_EQ(strToCurr("abc", russian), std::nullopt);

    EXPECT_EQ(strToBool("tRuE", russian), true);
    EXPECT_EQ(strToBool("FALSE", russian), false);
    EXPECT_EQ(strToBool("0", russian), false);
    EXPECT_EQ(strToBool("-1", russian), true);
    EXPECT_EQ(strToBool("0,5", russian), true);
    EXPECT_EQ(strToBool("yes", russian), std::nullopt);
    EXPECT_EQ(boolToStr(true), "True");
}

TEST(NumberParse, HalfEvenRounding)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(-3.5), -4);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    EXPECT_EQ(roundHalfEven(std::nan("")), std::nullopt);
    EXPECT_EQ(roundHalfEven(1e19), std::nullopt);
    EXPECT_EQ(Currency::fromDouble(1.5), Currency::fromRaw(15000));
    EXPECT_EQ(Currency::fromDouble(-0.00004), Currency::fromRaw(0));
    EXPECT_EQ(Currency::fromDouble(1e300), std::nullopt);
}

TEST(NumberParse, ReadingsTheCallersCombine)
{
    const FormatSettings russian = FormatSettings::russian();
    // Script array elements: a 64-bit integer when the text reads as one, else a float with
    // the user's separator, else the text itself.
    EXPECT_EQ(strToInt64Def("12", -1000000), 12);
    EXPECT_EQ(strToInt64Def("3000000000", -1000000), 3000000000LL);
    EXPECT_EQ(strToInt64Def("1.5", -1000000), -1000000);
    EXPECT_EQ(strToInt64Def("x", -1000000), -1000000);
    EXPECT_EQ(strToFloat("2,5", russian), 2.5);
    EXPECT_EQ(strToFloat("12", russian), 12.0);
    EXPECT_EQ(strToFloat("x", russian), std::nullopt);
    // A number rewritten in the general form: "1,50" becomes "1,5".
    EXPECT_EQ(floatToStr(strToFloat("1,50", russian).value(), russian), "1,5");
    // Display of a number held as text: "007" shows as 7 under an empty format.
    EXPECT_EQ(formatFloat("", strToFloat("007", russian).value(), russian), "7");
    // An integer cell takes a value only when its text is an integer: 7.0 is, 7.5 is not.
    EXPECT_EQ(strToInt(floatToStr(7.0, russian)), 7);
    EXPECT_EQ(strToInt(floatToStr(7.5, russian)), std::nullopt);
    EXPECT_EQ(strToInt("12a"), std::nullopt);
}
