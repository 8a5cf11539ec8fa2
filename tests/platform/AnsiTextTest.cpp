/*
 * Checks the Windows-1251 conversion of toAnsi and fromAnsi, first against fixed pairs and then
 * byte by byte against the system's codec. It then checks the case mapping and the
 * case-insensitive comparison built on the same code page.
 */
#include "AnsiText.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace ql;

TEST(AnsiText, ConversionTable)
{
    struct Case {
        const char16_t* text;
        const char* bytes;
    };
    const Case cases[] = {
        { u"abc", "abc" }, { u"Привет, мир", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0" },
        { u"Ёж ёлка", "\xA8\xE6 \xB8\xEB\xEA\xE0" }, { u"№ «—» €", "\xB9 \xAB\x97\xBB \x88" },
        { u"日本", "??" }, // outside the code page
        { u"a\U0001F600b", "a?b" }, // a surrogate pair is one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(toAnsi(QString::fromUtf16(c.text)), std::string(c.bytes));
        const std::string bytes = c.bytes;
        // A ? in the bytes stands for a character the code page lacks, so decoding cannot give the
        // original back. Only full mappings are checked both ways.
        if (bytes.find('?') == std::string::npos) {
            EXPECT_EQ(fromAnsi(bytes), QString::fromUtf16(c.text));
        }
    }
}

TEST(AnsiText, EveryByteRoundTripsAndMatchesTheSystemCodec)
{
    QStringDecoder icu("windows-1251");
    ASSERT_TRUE(icu.isValid());
    // Every byte from 1 to 255 must survive fromAnsi followed by toAnsi.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, char(b));
        const QString mine = fromAnsi(one);
        EXPECT_EQ(toAnsi(mine), one) << "byte " << b;
        if (b == 0x98)
            continue; // unassigned: we keep it as U+0098 so that it round-trips
        const QString theirs = icu.decode(QByteArray(one.data(), 1));
        EXPECT_EQ(mine, theirs) << "byte " << b;
    }
}

TEST(AnsiText, CaseMapping)
{
    EXPECT_EQ(ansiUpperCase("abc xyz"), "ABC XYZ");
    EXPECT_EQ(ansiUpperCase(toAnsi(u"ёлка жук щ")), toAnsi(u"ЁЛКА ЖУК Щ"));
    EXPECT_EQ(ansiLowerCase(toAnsi(u"ЁЛКА ЯЩИК Ї")), toAnsi(u"ёлка ящик ї"));
    EXPECT_EQ(ansiUpperCase(toAnsi(u"№ 5 µ")), toAnsi(u"№ 5 µ")); // no upper case in the code page
}

TEST(AnsiText, CompareWithoutCase)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    };
    // A text that equals the start of a longer one sorts first, whatever the case.
    const Case cases[] = {
        { u"Setup", u"SETUP", 0 },
        { u"Ёлка", u"ёЛКА", 0 },
        { u"абв", u"АБГ", -1 },
        { u"abc", u"ab", 1 },
        { u"", u"", 0 },
        { u"Таблица", u"таблица1", -1 },
    };
    for (const Case& c : cases) {
        const int r = ansiCompareText(toAnsi(QString::fromUtf16(c.a)), toAnsi(QString::fromUtf16(c.b)));
        // Only the sign of the comparison counts, and ansiSameText must be true exactly when that
        // sign is zero.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << QString::fromUtf16(c.a).toStdString();
        EXPECT_EQ(ansiSameText(toAnsi(QString::fromUtf16(c.a)), toAnsi(QString::fromUtf16(c.b))), c.sign == 0);
    }
}
