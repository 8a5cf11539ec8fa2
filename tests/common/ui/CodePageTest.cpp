/*
 * Checks how a QLocale maps to a code page and a character-set number, and how text converts
 * between QString and 8-bit bytes in a given code page. Each table row pairs a locale with its
 * expected numbers, or a string with its expected bytes. Every conversion row is checked in both
 * directions. The edge cases pin down empty input, characters with no mapping, bytes that cannot
 * be decoded, and code page numbers that are not known.
 */
#include "LangSandbox.h"
#include "Langs.h"

#include "AnsiText.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace ql;

TEST(CodePages, LocaleGivesCodePageAndCharSet)
{
    struct Case {
        const char* locale;
        int codePage;
        int charSet;
    };
    const Case cases[] = {
        { "ru_RU", 1251, 204 },
        { "uk_UA", 1251, 204 },
        { "sr_Cyrl_RS", 1251, 204 },
        { "sr_Latn_RS", 1250, 238 },
        { "en_US", 1252, 0 },
        { "de_DE", 1252, 0 },
        { "pl_PL", 1250, 238 },
        { "el_GR", 1253, 161 },
        { "tr_TR", 1254, 162 },
        { "he_IL", 1255, 177 },
        { "ar_EG", 1256, 178 },
        { "lt_LT", 1257, 186 },
        { "vi_VN", 1258, 163 },
        { "th_TH", 874, 222 },
        { "ja_JP", 932, 128 },
        { "zh_CN", 936, 134 },
        { "zh_TW", 950, 136 },
        { "ko_KR", 949, 129 },
        // No 8-bit code page of its own: the system's.
        { "hi_IN", 1251, 204 },
        { "C", 1251, 204 },
    };
    // Each expectation is tagged with the locale name, because one test runs every row and a
    // failure must name its row.
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(CodePageFromLocale(locale), c.codePage) << c.locale;
        EXPECT_EQ(CharSetFromLocale(locale), c.charSet) << c.locale;
    }
    // A code page with no known character set gives 1.
    EXPECT_EQ(CharSetFromCodePage(12345), 1);
}

TEST(CodePages, TextConvertsBothWays)
{
    struct Case {
        int codePage;
        QString wide;
        std::string bytes;
    };
    const Case cases[] = {
        { 1252, QStringLiteral("Café €5"),
            "Caf\xE9 \x80"
            "5" },
        { 1250, QStringLiteral("Łódź"), "\xA3\xF3\x64\x9F" },
        { 1253, QStringLiteral("Αβγ"), "\xC1\xE2\xE3" },
        { 1251, QStringLiteral("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2" },
        { 932, QStringLiteral("日本"), "\x93\xFA\x96\x7B" },
    };
    for (const Case& c : cases) {
        // Both directions use the same row, so each pair must round-trip exactly.
        EXPECT_EQ(WideToAnsiCP(c.wide, c.codePage), c.bytes) << c.codePage;
        EXPECT_EQ(AnsiToWideCP(c.bytes, c.codePage), c.wide) << c.codePage;
    }
}

TEST(CodePages, EdgeCases)
{
    EXPECT_EQ(AnsiToWideCP("", 1252), QString());
    EXPECT_EQ(WideToAnsiCP(QString(), 1252), std::string());
    // Characters the code page lacks become '?', one each, the rest goes on.
    EXPECT_EQ(WideToAnsiCP(QStringLiteral("aЖb日c"), 1252), "a?b?c");
    // The emoji takes two QChars as a surrogate pair, yet it still yields a single '?'.
    EXPECT_EQ(WideToAnsiCP(QStringLiteral("x😀y"), 1252), "x?y");
    // No literal is used here: the expected bytes are whatever toAnsi produces for the same
    // character.
    EXPECT_EQ(WideToAnsiCP(QStringLiteral("é"), 1251), toAnsi(QStringLiteral("é")));
    // A byte the code page leaves unassigned, and a cut-off double-byte character.
    EXPECT_EQ(AnsiToWideCP("a\x81z", 1252), QStringLiteral("a?z"));
    // A lead byte with no trail byte at the end of the input decodes to one '?' and is not
    // dropped.
    EXPECT_EQ(AnsiToWideCP("a\x93", 932), QStringLiteral("a?"));
    // An unknown code page is read as the system's.
    EXPECT_EQ(AnsiToWideCP("\xCF", 99999), QStringLiteral("П"));
    // The reverse direction also falls back to the system code page for the unknown number.
    EXPECT_EQ(WideToAnsiCP(QStringLiteral("П"), 99999), "\xCF");
}
