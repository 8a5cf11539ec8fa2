/*
 * Tests cell references in formulas, and the text scrambling used for link passwords.
 * FormatCellRef and ParseCellRef write and read a reference of the form "~~base||table#CcolRrow".
 * base and table are optional, and positions are 1-based. ParseCellRef returns the position of the
 * reference's last character, or 0 when there is none. ScrambleText and UnscrambleText take two
 * 11-digit keys from linkKeyStrings. The keys are built-in defaults unless the shared settings
 * file overrides them. The test overrides either affect global state, so each test clears them
 * before it ends.
 */
#include "common/CellRef.h"
#include "common/SystemKeys.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

TEST(CellRef, Format)
{
    EXPECT_EQ(FormatCellRef("", "", 3, 7), "#C3R7");
    EXPECT_EQ(FormatCellRef("d:\\b.mb", "Sheet", 0, 12), "~~d:\\b.mb||Sheet#C0R12");
    // With an empty base but a table name, only the "||" part is written.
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
    };
    const std::string cyrC = toAnsi(u"#\u0421"); // "#С" with the Cyrillic letter
    // The last field is the 1-based position of the reference's final character. "x+#C3R7*2" read
    // from position 3 ends at 7, and "~~base.mb||T1#C2R10" ends at 19, its full length.
    const Case cases[] = {
        {"~~base.mb||T1#C2R10", 1, "base.mb", "T1", 2, 10, 19},
        {"#C3R7", 1, "", "", 3, 7, 5},
        {"x+#C3R7*2", 3, "", "", 3, 7, 7},
        {cyrC + "4r5", 1, "", "", 4, 5, 5},
        {"||Sheet#C-3R-3", 1, "", "Sheet", -3, -3, 14},
        {"~~b.mb#C1R2", 1, "b.mb", "", 1, 2, 11},
        {"#C1-2R3", 1, "", "", 0, 3, 7},       // '-' inside the run: no number
        {"#CR4", 1, "", "", 0, 4, 4},          // empty column digits
        {"#C99999999999R1", 1, "", "", 0, 1, 15}, // too large for a number
        // A "||" of a later reference does not belong to this one.
        {"#C1R1+||T#C2R2", 1, "", "", 1, 1, 5},
        {"#C1R1+||T#C2R2", 7, "", "T", 2, 2, 14},
        {"no reference", 1, "", "", 0, 0, 0},
    };
    // base, table, col and row start with stale values. Each case therefore also proves that the
    // parser overwrites every output, including with empty text or 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " from " + std::to_string(c.from));
        AnsiString base = "stale", table = "stale";
        int col = -99, row = -99;
        const int last = ParseCellRef(c.text, c.from, base, table, col, row);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(table, c.table);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(last, c.last);
    }
}

TEST(CellRef, SecondReferenceWithoutBaseHasEmptyBase)
{
    const std::string formula = "~~a.mb#C1R1+#C2R3";
    AnsiString base, table;
    int col = 0, row = 0;
    // "~~a.mb#C1R1" ends at 11, so last + 2 = 13 steps over the '+' to the second '#'.
    const int last = ParseCellRef(formula, 1, base, table, col, row);
    EXPECT_EQ(base, "a.mb");
    ParseCellRef(formula, last + 2, base, table, col, row);
    EXPECT_EQ(base, "");
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
}

TEST(CellRef, ParseDigits)
{
    int next = 0;
    AnsiString digits;
    // The run may start with a minus sign. Starting at position 3 in "ab-12x" takes "-12", and
    // next stops on 'x' at 6.
    ParseDigits("ab-12x", 3, next, digits);
    EXPECT_EQ(digits, "-12");
    EXPECT_EQ(next, 6);
    ParseDigits("R42", 2, next, digits);
    EXPECT_EQ(digits, "42");
    EXPECT_EQ(next, 4); // the run reaches the end: length + 1
    ParseDigits("abc", 2, next, digits);
    EXPECT_EQ(digits, "");
    // With no digit at the start, next stays where it began and the run is empty.
    EXPECT_EQ(next, 2);
}

TEST(CellRef, ScrambleRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    // Lengths 10 to 12 and 22 to 23 lie on either side of one and two 11-character key lengths. 0
    // and 256 cover empty text and every byte value.
    for (size_t len : {0u, 1u, 2u, 10u, 11u, 12u, 22u, 23u, 256u}) {
        const std::string text = all.substr(0, len);
        const AnsiString s = ScrambleText(text);
        EXPECT_EQ(s.size(), text.size());
        EXPECT_EQ(UnscrambleText(s), text) << "length " << len;
    }
    // The Cyrillic password is turned into single-byte text first, as the link stores it.
    const AnsiString pw = toAnsi(u"Пароль1");
    EXPECT_NE(ScrambleText(pw), pw);
}

TEST(CellRef, ScrambleFollowsTheKeys)
{
    // Two keys of all '0' (code 48): out[p] = in[p] + in[p+1] - 96, last = in - 96 + 100.
    setLinkKeyStringsOverride(std::pair<AnsiString, AnsiString>{"00000000000", "00000000000"});
    // For "ab", the first byte is 'a' + 'b' − 96 and the last is 'b' − 96 + 100, which is 'b' + 4.
    EXPECT_EQ(ScrambleText("ab"), std::string({char('a' + 'b' - 96), char('b' + 4)}));
    // The override is process-wide, so clearing it keeps the later tests on the real keys.
    setLinkKeyStringsOverride(std::nullopt);
}

TEST(CellRef, ExtractLinkPassword)
{
    EXPECT_EQ(ExtractLinkPassword("#C1R1"), "");
    // A "::" with nothing after it gives an empty password.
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
    const auto defaults = linkKeyStrings();
    // The defaults are two different 11-character keys.
    EXPECT_EQ(defaults.first.size(), 11u);
    EXPECT_EQ(defaults.second.size(), 11u);
    EXPECT_NE(defaults.first, defaults.second);

    IniFile ini(sharedSettingsFile());
    ASSERT_TRUE(ini.writeString("Security", "LinkKey1", "11111111111"));
    // Each key is checked on its own: the valid first key is taken, and the bad second one falls
    // back to its default.
    ASSERT_TRUE(ini.writeString("Security", "LinkKey2", "12345")); // not 11 digits: ignored
    const auto keys = linkKeyStrings();
    EXPECT_EQ(keys.first, "11111111111");
    EXPECT_EQ(keys.second, defaults.second);
    setProgramFolderOverride({});
}
