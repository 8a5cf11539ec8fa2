/*
 * Checks the two fixed setting sets and the scoped replacement of the process-wide set that
 * formatters use when given none. It also checks that the set read from the system locale is
 * complete, and that Qt date-time patterns translate into the program's own format letters.
 */
#include "FormatSettings.h"
#include "NumberFormat.h"

#include <gtest/gtest.h>

using namespace ql;

TEST(FormatSettings, PinnedSets)
{
    const FormatSettings ru = FormatSettings::russian();
    EXPECT_EQ(ru.decimalSeparator, u',');
    // The Russian thousand separator is the no-break space U+00A0, not an ordinary blank.
    EXPECT_EQ(ru.thousandSeparator, QChar(0x00A0));
    EXPECT_EQ(ru.dateSeparator, u'.');
    // Name arrays count from 0: month index 11 is December and day index 0 is Sunday.
    EXPECT_EQ(ru.longMonthNames[11], QStringLiteral("Декабрь"));
    EXPECT_EQ(ru.shortDayNames[0], QStringLiteral("Вс"));

    const FormatSettings en = FormatSettings::neutral();
    EXPECT_EQ(en.decimalSeparator, u'.');
    EXPECT_EQ(en.thousandSeparator, u',');
    EXPECT_EQ(en.longDayNames[6], "Saturday");
    EXPECT_EQ(en.shortMonthNames[0], "Jan");
}

TEST(FormatSettings, ScopedSetRestoresThePrevious)
{
    // Scoped sets nest like a stack: leaving the inner one brings back the outer, and leaving the
    // outer brings back whatever was in force before.
    const QChar before = formatSettings().decimalSeparator;
    {
        ScopedFormatSettings outer(FormatSettings::russian());
        EXPECT_EQ(floatToStr(0.5), "0,5"); // the formatters follow the set in force
        {
            ScopedFormatSettings inner(FormatSettings::neutral());
            EXPECT_EQ(floatToStr(0.5), "0.5");
        }
        EXPECT_EQ(formatSettings().decimalSeparator, u',');
    }
    EXPECT_EQ(formatSettings().decimalSeparator, before);
}

TEST(FormatSettings, SystemLocaleGivesACompleteSet)
{
    // The system locale differs from machine to machine, so only completeness is checked, not
    // particular values.
    const FormatSettings s = FormatSettings::fromSystemLocale();
    EXPECT_FALSE(s.decimalSeparator.isNull());
    EXPECT_NE(s.decimalSeparator, s.thousandSeparator);
    EXPECT_FALSE(s.shortDateFormat.isEmpty());
    EXPECT_FALSE(s.longTimeFormat.isEmpty());
    for (const QString& name : s.longMonthNames)
        EXPECT_FALSE(name.isEmpty());
    for (const QString& name : s.shortDayNames)
        EXPECT_FALSE(name.isEmpty());
}

TEST(FormatSettings, QtFormatsInOurLetters)
{
    struct Case {
        const char16_t* qt;
        const char16_t* ours;
    };
    // Qt's "M" (month) becomes "m" and its "m" (minutes) becomes "n". "AP" and "ap" become "AM/PM"
    // and "am/pm", and "H" becomes "h". "t" is dropped along with the blank before it.
    // Single-quoted text becomes double-quoted, with a doubled '' turning into one '.
    const Case cases[] = {
        { u"dd.MM.yyyy", u"dd.mm.yyyy" },
        { u"HH:mm:ss", u"hh:nn:ss" },
        { u"h:mm AP", u"h:nn AM/PM" },
        { u"h:mm:ss ap t", u"h:nn:ss am/pm" },
        { u"dddd, d MMMM yyyy", u"dddd, d mmmm yyyy" },
        { u"d MMMM yyyy 'г.'", u"d mmmm yyyy \"г.\"" },
        { u"M/d/yy", u"m/d/yy" },
        { u"'o''clock' H", u"\"o'clock\" h" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.qt).toStdString());
        EXPECT_EQ(dateFormatFromQt(QString::fromUtf16(c.qt)), QString::fromUtf16(c.ours));
    }
}
