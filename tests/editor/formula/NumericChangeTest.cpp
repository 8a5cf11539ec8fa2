/*
 * Checks how a numeric edit is carried to a linked value. LinkedValueAfterEdit is tested alone
 * over a table of kinds and texts. ApplyNumericChangeRule is then run against a FakeEditor, where
 * the reference picks a sheet cell, a named table or a tagged cell. NumericChangeResult reports
 * whether the link was marked changed and whether a value was written. Format settings are scoped
 * to each test, so the decimal separator in the expected texts follows them.
 */
#include "NumericChange.h"

#include "FormulaFixture.h"
#include "FormatSettings.h"

#include <gtest/gtest.h>

#include <climits>

namespace ql::kelmo::formulatest {
namespace {

// One pure case; a written value of nullopt means nothing is written.
struct ChangeCase {
    const char* name;
    int kind;
    const char* start;
    const char* now;
    const char* linked;
    std::optional<AnsiString> written;
};

TEST(NumericChangeRule, ValueToWriteForEachKindAndText)
{
    const ScopedFormatSettings settings(FormatSettings::neutral());
    // The change is now minus start, added to the linked value by kinds 2 and 4 and subtracted by
    // kinds 3 and 5: 3 to 5 turns 10 into 12 or 8. A linked text that is no number counts as 0, so
    // kind 3 gives 0 - 2 = "-2".
    const ChangeCase cases[] = {
        { "kind 2 adds", 2, "3", "5", "10", "12" },
        { "kind 4 adds", 4, "3", "5", "10", "12" },
        { "kind 3 subtracts", 3, "3", "5", "10", "8" },
        { "kind 5 subtracts", 5, "3", "5", "10", "8" },
        { "a decrease", 2, "5", "3", "10", "8" },
        { "from empty: no change", 2, "", "5", "10", std::nullopt },
        { "from a word: no change", 2, "abc", "5", "10", std::nullopt },
        { "zero change keeps a word", 2, "5", "5", "abc", std::nullopt },
        { "new text no number", 2, "3", "x5", "10", std::nullopt },
        { "linked word counts as 0", 3, "3", "5", "abc", "-2" },
        { "linked empty counts as 0", 2, "1", "1.5", "", "0.5" },
        { "kind 1 writes nothing", 1, "3", "5", "10", std::nullopt },
        { "kind 6 writes nothing", 6, "3", "5", "10", std::nullopt },
        { "fifteen digits", 2, "0", "0.1", "0.2", "0.3" },
        { "large numbers in general form", 2, "0", "1E20", "0", "1E20" },
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkedValueAfterEdit(LinkKindFromStored(c.kind), c.start, c.now, c.linked), c.written);
    }
}

TEST(NumericChangeRule, UsesTheSystemDecimalSeparator)
{
    const ScopedFormatSettings settings(FormatSettings::russian());
    // Under a decimal comma, 2 - 1,5 = 0,5 is added to 10, and the result keeps the comma.
    EXPECT_EQ(LinkedValueAfterEdit(TLinkKind::Increase, "1,5", "2", "10"), AnsiString("10,5"));
    // "1.5" is no number under a decimal comma.
    EXPECT_EQ(LinkedValueAfterEdit(TLinkKind::Increase, "1", "1.5", "10"), std::nullopt);
    EXPECT_EQ(EditChange("1,50", "1,5"), 0.0);
}

class NumericChangeInDocument : public ::testing::Test {
protected:
    // Declared before the editor, so the settings are in force while the editor is built and
    // throughout each test.
    const ScopedFormatSettings settings { FormatSettings::neutral() };
    FakeEditor editor;
};

TEST_F(NumericChangeInDocument, LinkedSheetCellFollowsTheEdits)
{
    // B is (5,0), holding "10".
    const struct {
        const char* name;
        int kind;
        const char* start;
        const char* now;
        const char* expected;
        bool marked;
    } cases[] = {
        { "kind 2: 3 to 5", 2, "3", "5", "12", true },
        { "kind 3: 3 to 5", 3, "3", "5", "8", true },
        { "from empty", 2, "", "5", "10", true },
        { "to a word", 2, "3", "abc", "10", false },
        { "kind 6", 6, "3", "5", "10", true },
        { "kind 1", 1, "3", "5", "10", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.SetSheetText(5, 0, "10");
        const NumericChangeResult r
            = ApplyNumericChangeRule(&editor, LinkKindFromStored(c.kind), "#C5R0", c.start, c.now);
        EXPECT_EQ(editor.SheetText(5, 0), c.expected);
        EXPECT_EQ(r.linkedChanged, c.marked);
        // Every case starts the cell at "10", so written must be true exactly when the cell ends
        // up different.
        EXPECT_EQ(r.written, AnsiString(c.expected) != "10");
    }
    editor.SetSheetText(5, 0, "abc");
    ApplyNumericChangeRule(&editor, TLinkKind::Increase, "#C5R0", "5", "5");
    EXPECT_EQ(editor.SheetText(5, 0), "abc");
}

TEST_F(NumericChangeInDocument, RepeatedEditsIntoTheShownTableAccumulate)
{
    // The shown table named in the link: stored data and the filled sheet cell move together,
    // so the second edit builds on the first.
    editor.SetStored(0, 5, 0, "10");
    // 3 to 5 adds 2 and 5 to 9 adds 4, so the stored 10 becomes 16 in both the stored data and the
    // sheet.
    ASSERT_TRUE(ApplyNumericChangeRule(&editor, TLinkKind::Increase, "||Sales#C5R0", "3", "5").written);
    ASSERT_TRUE(ApplyNumericChangeRule(&editor, TLinkKind::Increase, "||Sales#C5R0", "5", "9").written);
    EXPECT_EQ(editor.StoredText(0, 5, 0), "16");
    EXPECT_EQ(editor.SheetText(5, 0), "16");
    // Another table by tag.
    ASSERT_TRUE(ApplyNumericChangeRule(&editor, TLinkKind::Decrease, "||Stock#C-7R-7", "0", "7").written);
    EXPECT_EQ(editor.StoredText(1, 0, 1), "70");
}

TEST_F(NumericChangeInDocument, EveryStoredKindActsAsItsNumberSays)
{
    // Stored bytes beyond the kinds, and script numbers beyond a byte, act as they always have:
    // above Open they mark the linked change; only Increase to OpenDecrease write.
    std::vector<int> stored { INT_MIN, -1, 256, INT_MAX };
    for (int v = 0; v <= 255; ++v)
        stored.push_back(v);
    for (const int v : stored) {
        SCOPED_TRACE(v);
        const TLinkKind kind = LinkKindFromStored(v);
        if (v >= 0 && v <= 6) {
            EXPECT_EQ(StoredLinkKind(kind), v);
        }
        editor.SetSheetText(5, 0, "10");
        const NumericChangeResult r = ApplyNumericChangeRule(&editor, kind, "#C5R0", "3", "5");
        // With 3 to 5, kinds 2 and 4 give 12, kinds 3 and 5 give 8, and every other value leaves
        // 10.
        EXPECT_EQ(r.linkedChanged, v > 1);
        EXPECT_EQ(r.written, v >= 2 && v <= 5);
        EXPECT_EQ(editor.SheetText(5, 0), v == 2 || v == 4 ? "12" : v == 3 || v == 5 ? "8" : "10");
    }
}

TEST_F(NumericChangeInDocument, LinkWithoutReferenceWritesNothing)
{
    // An empty reference still marks the link changed but reaches no linked cell, and the document
    // gets no modified mark.
    const NumericChangeResult r = ApplyNumericChangeRule(&editor, TLinkKind::Increase, "", "3", "5");
    EXPECT_TRUE(r.linkedChanged);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(editor.SheetText(0, 0), "5");
    EXPECT_EQ(editor.modifiedMarks, 0);
}

} // namespace
} // namespace ql::kelmo::formulatest
