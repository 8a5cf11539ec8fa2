/*
 * Checks how cell references are written as text and read back, and how the text scrambling behind
 * link passwords works. A reference has the form "~~base||table#C<col>R<row>", where the base and
 * table parts are optional. ParseCellRef takes a 1-based start position and returns the 1-based
 * position of the reference's last character, or 0 when no reference is found. The scrambling
 * tests change process-wide overrides for the key strings and the program folder, so each test
 * resets them before it ends.
 */
#include "CellRef.h"
#include "SystemKeys.h"

#include "Folders.h"
#include "IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

TEST(CellRef, Format)
{
    // An empty base or table drops its "~~" or "||" prefix entirely, which leaves "#C3R7" when
    // both are empty.
    EXPECT_EQ(FormatCellRef("", "", 3, 7), "#C3R7");
    EXPECT_EQ(FormatCellRef("d:\\b.mb", "Sheet", 0, 12), "~~d:\\b.mb||Sheet#C0R12");
    EXPECT_EQ(FormatCellRef("", "2", -3, -3), "||2#C-3R-3");
    EXPECT_EQ(FormatCellRef("b.mb", "", 1, 1), "~~b.mb#C1R1");
}

TEST(CellRef, Parse)
{
    struct Case {
        std::string text;
        int from;
        std::string base, table;
        int col, row, last;
        bool numbersFit;
    };
    const std::string cyrC = toAnsi(u"#\u0421"); // "#С" with the Cyrillic letter
    // In "x+#C3R7*2" read from position 3, the '#' is at 3 and the final '7' is at 7, so last is
    // 7. Texts that are not references give zeros throughout.
    const Case cases[] = {
        { "~~base.mb||T1#C2R10", 1, "base.mb", "T1", 2, 10, 19, true },
        { "#C3R7", 1, "", "", 3, 7, 5, true },
        { "x+#C3R7*2", 3, "", "", 3, 7, 7, true },
        { cyrC + "4r5", 1, "", "", 4, 5, 5, true },
        { "||Sheet#C-3R-3", 1, "", "Sheet", -3, -3, 14, true },
        { "~~b.mb#C1R2", 1, "b.mb", "", 1, 2, 11, true },
        { "#C1-2R3", 1, "", "", 1, 3, 7, true }, // a '-' counts only at the start of a run
        { "#C1R2-#C1R3", 1, "", "", 1, 2, 5, true }, // a formula subtracting two cells
        { "#C5", 1, "", "", 0, 0, 0, true }, // no row part: not a reference
        { "#", 1, "", "", 0, 0, 0, true },
        { "~~||#", 1, "", "", 0, 0, 0, true },
        { "#C1R1", 50, "", "", 0, 0, 49, true }, // from beyond the text
        { "#C1R1", -3, "", "", 1, 1, 5, true },
        { "#CR4", 1, "", "", 0, 4, 4, true }, // empty column digits
        { "#C99999999999R1", 1, "", "", 0, 1, 15, false }, // too large for a number
        { "#C1R-2147483649", 1, "", "", 1, 0, 15, false },
        { "#C-R1", 1, "", "", 0, 1, 5, true }, // a sign alone is no number
        // A "||" of a later reference does not belong to this one.
        { "#C1R1+||T#C2R2", 1, "", "", 1, 1, 5, true },
        { "#C1R1+||T#C2R2", 7, "", "T", 2, 2, 14, true },
        { "no reference", 1, "", "", 0, 0, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " from " + std::to_string(c.from));
        // The outputs start at values no case expects, so each check proves that the parser
        // overwrote them, failures included.
        AnsiString base = "stale", table = "stale";
        int col = -99, row = -99;
        // The fits flag starts opposite to the expected answer, so it must be written for the
        // check to pass.
        bool fits = !c.numbersFit;
        const int last = ParseCellRef(c.text, c.from, base, table, col, row, &fits);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(table, c.table);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(fits, c.numbersFit);
    }
}

TEST(CellRef, BuildThenParseGivesTheSameReference)
{
    struct Ref {
        std::string base, table;
        int col, row;
    };
    const Ref refs[] = {
        { "", "", 0, 0 },
        { "", "", 3, 7 },
        { "C:\\Data\\Shop.mb", "", 12, 40000 },
        { "/home/u/b.mb", "2", 1, 1 },
        { "", toAnsi(u"Склад"), -5, -5 }, // a tag lookup
        { "b.mb", "T", 2147483647, -2147483647 },
    };
    for (const Ref& r : refs) {
        const AnsiString text = FormatCellRef(r.base, r.table, r.col, r.row);
        SCOPED_TRACE(text);
        AnsiString base, table;
        int col = 0, row = 0;
        // Positions are 1-based, so consuming the whole formatted text makes the returned last
        // equal the text's length.
        EXPECT_EQ(ParseCellRef(text, 1, base, table, col, row), int(text.size()));
        EXPECT_EQ(base, r.base);
        EXPECT_EQ(table, r.table);
        EXPECT_EQ(col, r.col);
        EXPECT_EQ(row, r.row);
    }
}

TEST(CellRef, SecondReferenceWithoutBaseHasEmptyBase)
{
    const std::string formula = "~~a.mb#C1R1+#C2R3";
    AnsiString base, table;
    int col = 0, row = 0;
    const int last = ParseCellRef(formula, 1, base, table, col, row);
    EXPECT_EQ(base, "a.mb");
    // Here last is 11, the final '1' of "#C1R1". Adding 2 skips the '+' and lands on the '#' of
    // the second reference, whose missing "~~" part resets the base to empty.
    ParseCellRef(formula, last + 2, base, table, col, row);
    EXPECT_EQ(base, "");
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
}

TEST(CellRef, ParseDigits)
{
    int next = 0;
    AnsiString digits;
    // The run starts at 1-based position 3 with the '-'. The returned next is the position just
    // after the run: 'x' sits at 6.
    ParseDigits("ab-12x", 3, next, digits);
    EXPECT_EQ(digits, "-12");
    EXPECT_EQ(next, 6);
    ParseDigits("2-3", 1, next, digits);
    EXPECT_EQ(digits, "2");
    EXPECT_EQ(next, 2);
    ParseDigits("R42", 2, next, digits);
    EXPECT_EQ(digits, "42");
    EXPECT_EQ(next, 4); // the run reaches the end: length + 1
    // With no digit at the start, the digits come back empty and next stays at the start position.
    ParseDigits("abc", 2, next, digits);
    EXPECT_EQ(digits, "");
    EXPECT_EQ(next, 2);
}

TEST(CellRef, ScrambleRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    for (size_t len : { 0u, 1u, 2u, 10u, 11u, 12u, 22u, 23u, 256u }) {
        const std::string text = all.substr(0, len);
        const AnsiString s = ScrambleText(text);
        EXPECT_EQ(s.size(), text.size());
        EXPECT_EQ(UnscrambleText(s), text) << "length " << len;
    }
    const AnsiString pw = toAnsi(u"Пароль1");
    EXPECT_NE(ScrambleText(pw), pw);
}

TEST(CellRef, ScrambledFormsWithTheDefaultKeys)
{
    // Clearing the key override and pointing the program folder at an empty directory leaves only
    // the built-in keys in effect.
    setLinkKeyStringsOverride(std::nullopt);
    QTemporaryDir dir; // no settings file: the built-in keys
    setProgramFolderOverride(dir.path());
    struct Case {
        std::string plain;
        std::string scrambledHex;
    };
    const Case cases[] = {
        { "a", "5a" }, { "secret", "6d607171716d" }, { toAnsi(u"Пароль"), "44687a737ff5" },
        { std::string("\xff\x80\x00\x7f", 4), "14181b7d" },
        { "abcdefghijkl", "585d636363626b62676a7265" }, // the key wraps after 11
    };
    for (const Case& c : cases) {
        const QByteArray scrambled = QByteArray::fromHex(QByteArray::fromStdString(c.scrambledHex));
        const std::string s(scrambled.constData(), size_t(scrambled.size()));
        EXPECT_EQ(ScrambleText(c.plain), s) << c.scrambledHex;
        EXPECT_EQ(UnscrambleText(s), c.plain) << c.scrambledHex;
    }
    // The folder override is process-wide state, so it is restored for the tests that follow.
    setProgramFolderOverride({});
}

TEST(CellRef, ScrambleFollowsTheKeys)
{
    // Two keys of all '0' (code 48): out[p] = in[p] + in[p+1] - 96, last = in - 96 + 100.
    setLinkKeyStringsOverride(std::pair<AnsiString, AnsiString> { "00000000000", "00000000000" });
    // Worked through with key '0': out[0] = 97 + 98 - 96 = 99, and the last byte = 98 - 96 + 100,
    // which is 'b' + 4.
    EXPECT_EQ(ScrambleText("ab"), std::string({ char('a' + 'b' - 96), char('b' + 4) }));
    setLinkKeyStringsOverride(std::nullopt);
}

TEST(CellRef, ExtractLinkPassword)
{
    EXPECT_EQ(ExtractLinkPassword("#C1R1"), "");
    EXPECT_EQ(ExtractLinkPassword("#C1R1::"), "");
    const AnsiString pw = "secret";
    EXPECT_EQ(ExtractLinkPassword("~~b.mb#C1R1::" + ScrambleLinkPassword(pw)), pw);
    // Only the first "::" separates: the scrambled text may itself hold "::".
    const AnsiString tricky = UnscrambleText("::x");
    EXPECT_EQ(ExtractLinkPassword("#C0R0::" + ScrambleLinkPassword(tricky)), tricky);
}

TEST(CellRef, LinkKeysComeFromTheSharedSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolderOverride(dir.path()); // the shared settings file lives here now
    // The defaults are read before any settings are written, so they come from the built-in keys.
    const auto defaults = linkKeyStrings();
    EXPECT_EQ(defaults.first.size(), 11u);
    EXPECT_EQ(defaults.second.size(), 11u);
    EXPECT_NE(defaults.first, defaults.second);

    IniFile ini(sharedSettingsFile());
    ASSERT_TRUE(ini.writeString("Security", "LinkKey1", "11111111111"));
    // A key that is not 11 digits is ignored, so the second key keeps its default while the valid
    // first key replaces its default.
    ASSERT_TRUE(ini.writeString("Security", "LinkKey2", "12345")); // not 11 digits: ignored
    const auto keys = linkKeyStrings();
    EXPECT_EQ(keys.first, "11111111111");
    EXPECT_EQ(keys.second, defaults.second);
    setProgramFolderOverride({});
}
