/*
 * Exercises the date-time value, a day count with the time of day as its fraction. The tests cover
 * encoding and decoding calendar parts, converting to and from QDateTime, and formatting with
 * format letters under the Russian and neutral setting sets. They also check which strings count
 * as date formats, and parse dates and times. Expected values are built through encodeDate and
 * encodeTime, the same encoding the parsers must reproduce. Round-trip tests tie both halves
 * together: text written by dateTimeToStr, dateToStr, timeToStr or formatDateTime must read back
 * to the value it came from.
 */
#include "DateTimeFormat.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// Both parts are optionals and .value() throws std::bad_optional_access on an invalid part, so a
// mistyped literal fails the test loudly instead of giving a wrong value.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return combineDateTime(encodeDate(y, mo, d).value(), encodeTime(h, mi, s, ms).value());
}

// Thursday 5 March 2026, 14:05:09.007
const DateTime kSample = at(2026, 3, 5, 14, 5, 9, 7);

} // namespace

TEST(DateTimeValues, EncodeAndDecode)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2, 1 January 2000 is day 36526, and
    // earlier days are negative. 29 February of non-leap 2026, year 0 and year 10000 give no
    // value.
    EXPECT_EQ(encodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(encodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(encodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(encodeDate(1899, 12, 29), -1.0);
    EXPECT_EQ(encodeDate(2026, 2, 29), std::nullopt);
    EXPECT_EQ(encodeDate(0, 1, 1), std::nullopt);
    EXPECT_EQ(encodeDate(10000, 1, 1), std::nullopt);
    // A time is the fraction of a day, so noon is 0.5. Hour 24 and minute 60 are refused rather
    // than carried into the next unit.
    EXPECT_EQ(encodeTime(12, 0, 0), 0.5);
    EXPECT_EQ(encodeTime(24, 0, 0), std::nullopt);
    EXPECT_EQ(encodeTime(1, 60, 0), std::nullopt);

    const DateParts d = decodeDate(kSample).value();
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 5);
    const TimeParts t = decodeTime(kSample).value();
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 9);
    EXPECT_EQ(t.msec, 7);
    // Sunday counts as 1, so Thursday 5 March 2026 gives 5.
    EXPECT_EQ(dayOfWeek(kSample), 5); // Thursday, counting from Sunday = 1

    // Before 1899 the fraction still counts forward from midnight: -1.25 is 29.12.1899 6:00.
    EXPECT_EQ(at(1899, 12, 29, 6), -1.25);
    // The fraction 0.25 gives 6:00 and the day comes from the integer part -1, 29 December.
    // Flooring -1.25 to -2 would give the 28th instead.
    EXPECT_EQ(decodeTime(-1.25).value().hour, 6);
    EXPECT_EQ(decodeDate(-1.25).value().day, 29);
    // A hair before midnight rounds into the next day.
    EXPECT_EQ(decodeDate(1 - 1e-11).value().day, 31);
    // 1e-11 of a day is under a microsecond, so rounding to the millisecond carries it to 00:00 of
    // day 1. Date and time must agree on that carry.
    EXPECT_EQ(decodeTime(1 - 1e-11).value().hour, 0);

    // NaN and a value far past year 9999 (1e10 days) decode to no date.
    EXPECT_EQ(decodeDate(std::nan("")), std::nullopt);
    EXPECT_EQ(decodeDate(1e10), std::nullopt);

    // The millisecond survives the trip to QDateTime, and converting back gives exactly the same
    // double.
    const QDateTime q = toQDateTime(kSample);
    EXPECT_EQ(q, QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9, 7)));
    EXPECT_EQ(fromQDateTime(q), kSample);
}

TEST(DateTimeFormat, FormatLetters)
{
    const FormatSettings ru = FormatSettings::russian();
    const FormatSettings en = FormatSettings::neutral();
    // russianSet picks FormatSettings::russian or neutral, which supply the separators, the month
    // and day names and the AM/PM texts.
    struct Case {
        const char16_t* format;
        DateTime value;
        bool russianSet;
        const char16_t* expected;
    };
    // Half past midnight checks that hour 0 shows as 12 AM in twelve-hour formats.
    const DateTime night = at(2026, 1, 9, 0, 30, 0);
    // Uppercase letters act like lowercase. "mm" means minutes right after an hour, even across
    // quoted text, and the month anywhere else; "nn" always means minutes. "ddddd" and "dddddd"
    // are the settings' short and long dates. "c" is the short date plus the long time, with the
    // time left out at midnight, and an empty format acts as "c". "/" becomes the settings' date
    // separator, so under the Russian set "dd/mm/yyyy" writes "05.03.2026".
    const Case cases[] = {
        // The date-time format list of the cells.
        { u"DD.MM.YYYY", kSample, true, u"05.03.2026" },
        { u"DD.MM.YY", kSample, true, u"05.03.26" },
        { u"DD.MM", kSample, true, u"05.03" },
        { u"MM.YY", kSample, true, u"03.26" },
        { u"HH.MM.SS", kSample, true, u"14.05.09" }, // MM right after HH: minutes
        { u"h:nn AM/PM", kSample, true, u"2:05 PM" },
        { u"h:nn:ss AM/PM", night, true, u"12:30:00 AM" },
        { u"h:nn", kSample, true, u"14:05" },
        { u"h:nn:ss", kSample, true, u"14:05:09" },
        { u"DD.MM.YYYY h:nn", kSample, true, u"05.03.2026 14:05" },
        // Minutes or month.
        { u"hh:mm", kSample, true, u"14:05" },
        { u"mm", kSample, true, u"03" },
        { u"m/d/yy", kSample, false, u"3/5/26" },
        { u"h \"h\" m", kSample, false, u"14 h 5" }, // quoted text does not break the rule
        { u"hh:nn mm", kSample, false, u"14:05 03" }, // after a minute it is the month again
        { u"h mmm", kSample, false, u"14 Mar" }, // names are never minutes
        // Names.
        { u"mmmm", kSample, true, u"Март" },
        { u"mmmm", kSample, false, u"March" },
        { u"mmm", kSample, true, u"мар" },
        { u"ddd", kSample, true, u"Чт" },
        { u"dddd", kSample, false, u"Thursday" },
        { u"dddd, d mmmm yyyy", kSample, true, u"четверг, 5 Март 2026" },
        // Settings formats and separators.
        { u"ddddd", kSample, true, u"05.03.2026" },
        { u"ddddd", kSample, false, u"03/05/2026" },
        { u"dddddd", kSample, true, u"5 Март 2026 г." },
        { u"t", kSample, true, u"14:05" },
        { u"tt", kSample, false, u"14:05:09" },
        { u"dd/mm/yyyy", kSample, true, u"05.03.2026" },
        { u"c", kSample, true, u"05.03.2026 14:05:09" },
        { u"c", at(2026, 3, 5), true, u"05.03.2026" }, // no time at midnight
        { u"", kSample, false, u"03/05/2026 14:05:09" },
        // Smaller pieces.
        { u"yyyy-mm-dd", kSample, false, u"2026-03-05" },
        { u"d.m.y", kSample, true, u"5.3.26" },
        { u"s.z|ss.zzz", kSample, false, u"9.7|09.007" },
        { u"a/p A/P am/pm", kSample, false, u"p P pm" },
        { u"h ampm", kSample, false, u"2 PM" },
        { u"h ampm", kSample, true, u"2 " }, // the Russian set has no AM/PM texts
        { u"'dd' dd \"mm\"", kSample, false, u"dd 05 mm" },
        { u"Дата: dd", kSample, true, u"Дата: 05" },
        { u"c", -1.25, true, u"29.12.1899 6:00:00" },
    };
    for (const Case& c : cases) {
        const QString format = QString::fromUtf16(c.format);
        SCOPED_TRACE(format.toStdString());
        EXPECT_EQ(formatDateTime(format, c.value, c.russianSet ? ru : en), QString::fromUtf16(c.expected));
    }
    // A value beyond the date range formats to an empty string, not to partial text.
    EXPECT_EQ(formatDateTime("dd.mm.yyyy", 1e10, ru), QString());
    // dateTimeToStr joins the short date and the long time: under the Russian set that is
    // dd.mm.yyyy followed by hh:nn:ss.
    EXPECT_EQ(dateTimeToStr(kSample, ru), "05.03.2026 14:05:09");
    EXPECT_EQ(dateToStr(kSample, ru), "05.03.2026");
    EXPECT_EQ(timeToStr(kSample, en), "14:05:09");
}

// Formats of date and time letters, against edit masks and number formats.
TEST(DateTimeFormat, WhichFormatsShowDates)
{
    // Quoted text does not stop a string counting as a date format, as "'day' d" shows. Strings
    // with a ";", with letters such as "L" or "ccc", or with a quote that never closes give false
    // even where they also hold date letters.
    const struct {
        const char* format;
        bool date;
    } cases[] = {
        { "dd.mm.yyyy", true },
        { "DD.MM.YYYY h:nn", true },
        { "d-mmm-yy", true },
        { "h:nn AM/PM", true },
        { "h:mm a/p", true },
        { "yyyy \"г.\"", true },
        { "'day' d", true },
        { "HH.MM.SS", true },
        { "", false },
        { "-/.", false }, // no letter of a date
        { "0.00", false },
        { "#,##0", false },
        { "!99/99/0000;1;_", false },
        { "000-000;0;_", false },
        { "LLL-dd", false },
        { "ccc", false },
        { "dd.mm;yy", false },
        { "\"open", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(isDateTimeFormat(QString::fromUtf8(c.format)), c.date);
    }
}

TEST(DateTimeParse, DatesAndTimes)
{
    const FormatSettings ru = FormatSettings::russian();
    const FormatSettings en = FormatSettings::neutral();
    // A date typed without a year takes the current year, so expected values are computed at run
    // time.
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char* text;
        bool russianSet;
        std::optional<DateTime> expected;
    };
    // Only the settings' date separator splits the parts. Blanks around parts and a trailing
    // separator are allowed, and the part order follows the settings, month first in the neutral
    // set. Impossible days, trailing text, an added time, a lone number and a five-digit year give
    // no value.
    const Case dates[] = {
        { "05.03.2026", true, at(2026, 3, 5) },
        { " 5 . 3 . 2026 ", true, at(2026, 3, 5) },
        { "5.3.26", true, at(2026, 3, 5) },
        { "5.3.2026.", true, at(2026, 3, 5) }, // a trailing separator is allowed
        { "5.3", true, at(thisYear, 3, 5) },
        { "03/05/2026", false, at(2026, 3, 5) }, // month first in the neutral order
        { "31.02.2026", true, std::nullopt },
        { "05/03/2026", true, std::nullopt }, // the settings' separator only
        { "05.03.2026x", true, std::nullopt },
        { "05.03.2026 12:00", true, std::nullopt },
        { "5", true, std::nullopt },
        { "", true, std::nullopt },
        { "abc", true, std::nullopt },
        { "12345.1.1", true, std::nullopt },
    };
    for (const Case& c : dates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strToDate(c.text, c.russianSet ? ru : en), c.expected);
    }

    // An hour alone is a time, and AM/PM may stand before or after it. 12 AM is midnight, while 13
    // PM, a trailing colon and trailing text are refused.
    const Case times[] = {
        { "14:05", true, encodeTime(14, 5, 0) },
        { "14:05:09", true, encodeTime(14, 5, 9) },
        { "7", true, encodeTime(7, 0, 0) },
        { "2:05 PM", false, encodeTime(14, 5, 0) },
        { "pm 2:05", false, encodeTime(14, 5, 0) },
        { "12:00 AM", false, encodeTime(0, 0, 0) },
        { "12:00 pm", true, encodeTime(12, 0, 0) }, // "AM"/"PM" are read under any settings
        { "13 PM", false, std::nullopt },
        { "25:00", true, std::nullopt },
        { "10:61", true, std::nullopt },
        { "10:", true, std::nullopt },
        { "10:05x", true, std::nullopt },
        { "", true, std::nullopt },
    };
    for (const Case& c : times) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strToTime(c.text, c.russianSet ? ru : en), c.expected);
    }

    // Date and time, date alone, or time alone are all accepted; a time alone gives just the
    // fraction on day 0. A bad part anywhere refuses the whole text.
    EXPECT_EQ(strToDateTime("05.03.2026 14:05:09", ru), at(2026, 3, 5, 14, 5, 9));
    EXPECT_EQ(strToDateTime("05.03.2026", ru), at(2026, 3, 5));
    EXPECT_EQ(strToDateTime("14:05", ru), encodeTime(14, 5, 0)); // a time alone
    EXPECT_EQ(strToDateTime("05.03.2026 25:00", ru), std::nullopt);
    EXPECT_EQ(strToDateTime("05.03.2026 нет", ru), std::nullopt);
}

TEST(DateTimeParse, TwoDigitYears)
{
    FormatSettings ru = FormatSettings::russian();
    const int thisYear = QDate::currentDate().year();
    // With window w, each two-digit year maps to the single year in [thisYear - w, thisYear - w +
    // 100) ending in those digits. For instance, were windowStart 1976, "75" would read as 2075
    // and "76" as 1976.
    const int windowStart = thisYear - ru.twoDigitYearCenturyWindow;
    // Every two-digit year lands in the hundred years from windowStart on.
    for (int yy : { 0, 5, 49, 50, 75, 99 }) {
        // The argument is padded to two digits with '0', so 5 gives "1.1.05".
        const std::optional<DateTime> d = strToDate(QStringLiteral("1.1.%1").arg(yy, 2, 10, QChar(u'0')), ru);
        ASSERT_TRUE(d.has_value());
        const int year = decodeDate(*d).value().year;
        EXPECT_EQ(year % 100, yy);
        EXPECT_GE(year, windowStart);
        EXPECT_LT(year, windowStart + 100);
    }
    // A year written with three or four digits stays as written.
    EXPECT_EQ(decodeDate(strToDate("1.1.0099", ru).value()).value().year, 99);
}

TEST(DateTimeParse, WhatTheFormatterWritesReadsBack)
{
    // The values cover a leap day, a date at midnight, one second into 1 January 1900, and noon,
    // under both setting sets.
    const DateTime values[] = { at(2026, 3, 5, 14, 5, 9), at(1999, 12, 31, 23, 59, 59), at(2000, 2, 29),
        at(1900, 1, 1, 0, 0, 1), at(2026, 7, 1, 12, 0, 0) };
    for (const FormatSettings& fs : { FormatSettings::russian(), FormatSettings::neutral() }) {
        for (DateTime v : values) {
            const QString text = dateTimeToStr(v, fs);
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(strToDateTime(text, fs), v);
            // dateToStr drops the time, so it reads back as the floored value. strToTime gives
            // only the fraction, compared within 1e-9 because v - floor(v) and a fraction rebuilt
            // from hours and minutes may differ in the last bits.
            EXPECT_EQ(strToDate(dateToStr(v, fs), fs), std::floor(v));
            const std::optional<DateTime> time = strToTime(timeToStr(v, fs), fs);
            ASSERT_TRUE(time.has_value());
            EXPECT_NEAR(*time, v - std::floor(v), 1e-9);
        }
    }
    // Twelve-hour texts read back too.
    const FormatSettings en = FormatSettings::neutral();
    // Every hour 0 to 23 makes the trip, including the two edge cases: 12 AM is hour 0 and 12 PM
    // is hour 12.
    for (int h = 0; h < 24; ++h) {
        const DateTime t = encodeTime(h, 15, 0).value();
        EXPECT_EQ(strToTime(formatDateTime("h:nn am/pm", t, en), en), t) << h;
    }
}
