/*
 * Checks Variant's conversions while the Russian format settings are pinned: the text of each
 * kind, numbers, booleans and dates, the try forms that give nullopt, the messages of
 * ConversionError, held objects, equality and reassignment. The fixture pins the settings for
 * every test, so each expected text uses the comma as decimal separator and the dd.MM.yyyy date
 * order. An explicit FormatSettings argument overrides the pinned ones for that one call.
 */
#include "Variant.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>

using namespace ql;

class VariantTest : public ::testing::Test {
protected:
    // Held for the life of each test; every expected text below, such as "1,5" or "05.03.2026",
    // depends on these settings.
    ScopedFormatSettings pinned { FormatSettings::russian() };
};

TEST_F(VariantTest, ToText)
{
    // An empty variant renders as a null QString, not as "0".
    EXPECT_EQ(Variant().toString(), QString());
    EXPECT_EQ(Variant::fromInt(-42).toString(), "-42");
    EXPECT_EQ(Variant::fromInt64(3000000000LL).toString(), "3000000000");
    EXPECT_EQ(Variant::fromDouble(1.5).toString(), "1,5");
    // A double prints up to 15 significant digits (1/3 gives fifteen threes), drops a zero
    // fraction (5.0 gives "5"), and at 1e20 switches to an exponent with a capital E and no plus
    // sign.
    EXPECT_EQ(Variant::fromDouble(1.0 / 3).toString(), "0,333333333333333");
    EXPECT_EQ(Variant::fromDouble(5.0).toString(), "5");
    EXPECT_EQ(Variant::fromDouble(1e20).toString(), "1E20");
    EXPECT_EQ(Variant::fromBool(true).toString(), "True");
    EXPECT_EQ(Variant::fromBool(false).toString(), "False");
    // A currency's raw value counts ten-thousandths: raw 123456 / 10000 = 12.3456, printed with
    // the pinned comma.
    EXPECT_EQ(Variant::fromCurrency(Currency::fromRaw(123456)).toString(), "12,3456");
    const DateTime when = combineDateTime(*encodeDate(2026, 3, 5), *encodeTime(14, 5, 9));
    // A day number with a time part prints date and time; a whole day number prints the date
    // alone.
    EXPECT_EQ(Variant::fromDate(when).toString(), "05.03.2026 14:05:09");
    EXPECT_EQ(Variant::fromDate(*encodeDate(2026, 3, 5)).toString(), "05.03.2026");
    EXPECT_EQ(Variant::fromString(QStringLiteral("текст")).toString(), QStringLiteral("текст"));
    // The settings passed in win over the pinned ones.
    EXPECT_EQ(Variant::fromDouble(1.5).toString(FormatSettings::neutral()), "1.5");
}

TEST_F(VariantTest, ToNumbers)
{
    EXPECT_EQ(Variant().toDouble(), 0.0);
    EXPECT_EQ(Variant::fromString("1,5").toDouble(), 1.5);
    EXPECT_EQ(Variant::fromString(" 2E3 ").toDouble(), 2000.0);
    // True converts to -1, whether it comes from the text "true" or from the boolean kind.
    EXPECT_EQ(Variant::fromString("true").toDouble(), -1.0);
    EXPECT_EQ(Variant::fromBool(true).toDouble(), -1.0);
    EXPECT_EQ(Variant::fromBool(true).toInt(), -1);
    EXPECT_EQ(Variant::fromCurrency(Currency::fromRaw(25000)).toDouble(), 2.5);
    EXPECT_EQ(Variant::fromDate(36526.75).toDouble(), 36526.75); // a date is its day number

    // Floats become integers rounded half to even.
    struct Case {
        double value;
        std::int32_t expected;
    };
    // Worked cases: 2.5 gives 2 and 3.5 gives 4 because a tie goes to the even neighbour, -2.5
    // gives -2, and 7.49 gives 7. Each value is tried both as a double and as text.
    for (const Case& c : { Case { 2.5, 2 }, Case { 3.5, 4 }, Case { -2.5, -2 }, Case { 7.0, 7 }, Case { 7.49, 7 } }) {
        EXPECT_EQ(Variant::fromDouble(c.value).toInt(), c.expected) << c.value;
        // QString::number writes '.', which is swapped for ',' because the pinned settings reject
        // "1.5" (see FailuresAreClear).
        EXPECT_EQ(Variant::fromString(QString::number(c.value).replace(u'.', u',')).toInt(), c.expected) << c.value;
    }
    EXPECT_EQ(Variant::fromString("123").toInt(), 123);
    // A leading '$' reads the rest as hexadecimal, so "$10" is 16.
    EXPECT_EQ(Variant::fromString("$10").toInt(), 16);
    // Currency also rounds half to even: raw 25000 is 2.5 and gives 2, raw 35000 is 3.5 and gives
    // 4, and raw -25001 lies just below -2.5 and gives -3.
    EXPECT_EQ(Variant::fromCurrency(Currency::fromRaw(25000)).toInt(), 2);
    EXPECT_EQ(Variant::fromCurrency(Currency::fromRaw(35000)).toInt(), 4);
    EXPECT_EQ(Variant::fromCurrency(Currency::fromRaw(-25001)).toInt(), -3);
    EXPECT_EQ(Variant::fromString("3000000000").toInt64(), 3000000000LL);

    // 2.5 becomes raw 2.5 × 10000 = 25000. The text "0,00125" is 12.5 raw units, and that tie goes
    // to 12.
    EXPECT_EQ(Variant::fromDouble(2.5).toCurrency(), Currency::fromRaw(25000));
    EXPECT_EQ(Variant::fromString("0,00125").toCurrency(), Currency::fromRaw(12)); // exact, halves to even
    // Integers and booleans become whole currency units; true becomes -1.
    EXPECT_EQ(Variant::fromInt(-3).toCurrency(), Currency::fromInt(-3));
    EXPECT_EQ(Variant::fromBool(true).toCurrency(), Currency::fromInt(-1));
}

TEST_F(VariantTest, ToBooleanAndDate)
{
    // Text is compared with "true" and "false" regardless of case; any other text is read as a
    // number, and any nonzero number is true, so 0.1 counts.
    EXPECT_FALSE(Variant().toBool());
    EXPECT_TRUE(Variant::fromString("tRuE").toBool());
    EXPECT_FALSE(Variant::fromString("FALSE").toBool());
    EXPECT_FALSE(Variant::fromString("0").toBool());
    EXPECT_TRUE(Variant::fromString("2").toBool());
    EXPECT_TRUE(Variant::fromDouble(0.1).toBool());
    EXPECT_FALSE(Variant::fromCurrency(Currency {}).toBool());
    EXPECT_TRUE(Variant::fromInt(-1).toBool());

    // Text converts to a date in the pinned dd.MM.yyyy form, to a time alone as a fraction of a
    // day (12:00 is 0.5), or to a bare day number. Integer 2 becomes day 2.0.
    EXPECT_EQ(Variant::fromString("05.03.2026").toDateTime(), *encodeDate(2026, 3, 5));
    EXPECT_EQ(Variant::fromString("12:00").toDateTime(), 0.5);
    EXPECT_EQ(Variant::fromString("36526,5").toDateTime(), 36526.5); // a day number as text
    EXPECT_EQ(Variant::fromInt(2).toDateTime(), 2.0);
}

TEST_F(VariantTest, FailuresAreClear)
{
    // This text is no number, boolean or date, so every try form gives nullopt.
    const Variant word = Variant::fromString(QStringLiteral("слово"));
    EXPECT_EQ(word.tryToDouble(), std::nullopt);
    EXPECT_EQ(word.tryToInt(), std::nullopt);
    EXPECT_EQ(word.tryToBool(), std::nullopt);
    EXPECT_EQ(word.tryToCurrency(), std::nullopt);
    EXPECT_EQ(word.tryToDateTime(), std::nullopt);
    try {
        (void)word.toDouble();
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        // The message names the source type and the target type, each in parentheses.
        EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Double)");
    }
    try {
        (void)Variant::fromDouble(3e9).toInt();
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "Overflow while converting variant of type (Double) into type (Integer)");
    }
    EXPECT_THROW((void)Variant::fromInt64(std::numeric_limits<std::int64_t>::max()).toInt(), ConversionError);
    EXPECT_THROW((void)Variant::fromString("1.5").toDouble(), ConversionError); // not the Russian separator
    // 1e300 is far outside the currency range, and NaN has no integer value.
    EXPECT_THROW((void)Variant::fromDouble(1e300).toCurrency(), ConversionError);
    EXPECT_THROW((void)Variant::fromDouble(std::numeric_limits<double>::quiet_NaN()).toInt64(), ConversionError);
    // A date text converts to a date (see ToBooleanAndDate) but not to a double.
    EXPECT_THROW((void)Variant::fromString("05.03.2026").toDouble(), ConversionError);
}

TEST_F(VariantTest, ObjectsAndEquality)
{
    // The list belongs to the test; the variant holds only its address.
    QStringList items { "a", "b" };
    const Variant v = Variant::fromObject(&items);
    EXPECT_EQ(v.type(), VariantType::Object);
    EXPECT_EQ(v.object<QStringList>(), &items);
    // object<T>() gives null when the held type differs or when the variant holds no object at
    // all.
    EXPECT_EQ(v.object<QString>(), nullptr); // fetched under another type
    EXPECT_EQ(Variant::fromString("x").object<QStringList>(), nullptr);
    // An object has no text or boolean form; the try forms give nullopt for it instead of
    // throwing.
    EXPECT_THROW((void)v.toString(), ConversionError);
    EXPECT_THROW((void)v.toBool(), ConversionError);
    EXPECT_EQ(v.tryToInt(), std::nullopt);

    // Equality needs the same kind and value. Int 5 differs from double 5.0, and a double differs
    // from a date with the same number. Currencies compare by raw value, objects by address.
    EXPECT_EQ(Variant(), Variant());
    EXPECT_EQ(Variant::fromString("a"), Variant::fromString("a"));
    EXPECT_NE(Variant::fromString("a"), Variant::fromString("A"));
    EXPECT_NE(Variant::fromInt(5), Variant::fromDouble(5)); // the kind counts
    EXPECT_NE(Variant::fromDouble(5), Variant::fromDate(5));
    EXPECT_EQ(Variant::fromCurrency(Currency::fromInt(1)), Variant::fromCurrency(Currency::fromRaw(10000)));
    EXPECT_EQ(v, Variant::fromObject(&items));
    EXPECT_EQ(Variant::fromBool(true).type(), VariantType::Boolean);
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_EQ(Variant::typeName(VariantType::Currency), "Currency");
}

// A variant assigned over another of a different kind takes the new kind and keeps nothing of the
// old value (a text left behind would show through toString).
TEST_F(VariantTest, AssignmentReplacesKind)
{
    QStringList items;
    // One value of each of the nine kinds; the nested loops assign every kind over every kind, 81
    // pairs, same-kind pairs included.
    const Variant values[] = { Variant(), Variant::fromInt(7), Variant::fromInt64(3000000000LL),
        Variant::fromDouble(2.5), Variant::fromDate(2.5), Variant::fromString("text"), Variant::fromBool(true),
        Variant::fromCurrency(Currency::fromInt(3)), Variant::fromObject(&items) };
    for (const Variant& before : values) {
        for (const Variant& after : values) {
            Variant v = before;
            v = after;
            // Names the pair of kinds in any failure message.
            SCOPED_TRACE(Variant::typeName(before.type()).toStdString() + " then "
                + Variant::typeName(after.type()).toStdString());
            EXPECT_EQ(v.type(), after.type());
            EXPECT_EQ(v, after);
            // tryToString is compared rather than toString because an object variant throws from
            // toString.
            EXPECT_EQ(v.tryToString(), after.tryToString());
            EXPECT_EQ(v.object<QStringList>(), after.object<QStringList>());
        }
    }
}
