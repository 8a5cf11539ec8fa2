// Ordering a column's texts for the sort command, without a window.
#include "ColumnSort.h"

#include "FormatSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using ql::kelmo::PlanColumnSort;
using ql::kelmo::SortEntriesByNumber;
using ql::kelmo::TRowMove;
using ql::kelmo::TSortEntry;
using ql::kelmo::TSortOrder;

// "target<-source:key" for each move.
std::string planText(const std::vector<TRowMove>& moves)
{
    // Moves are joined with single spaces, so an empty plan gives "".
    std::string out;
    for (const TRowMove& m : moves) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(m.Target) + "<-" + std::to_string(m.Source) + ":" + m.Key;
    }
    return out;
}

// Russian settings use a comma as the decimal separator. In the expected results, an entry the
// sort writes back gets the text of its number: "1,50" becomes "1,5", "1E3" becomes "1000" and
// "0010" becomes "10". An entry it leaves alone, or moves the other way, keeps its original text.
TEST(ColumnSort, QuickSortRewritesOnlyTheEntryMovedFromIToJ)
{
    const ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { { "10", "9", "100" }, { "9", "10", "100" } },
        { { "1,50", "0,5" }, { "0,5", "1,5" } }, // the larger one moved from i to j
        { { "2,0", "1,00" }, { "1,00", "2" } }, // the one moved from j to i keeps its text
        { { "1,0", "2,0", "3,0" }, { "1,0", "2", "3,0" } }, // only the pivot met itself
        { { "1E3", "5" }, { "5", "1000" } }, { { "0010", "3" }, { "3", "10" } },
        { { "5", "abc", "-1" }, { "-1", "abc", "5" } }, // no number: 0, and keeps its text
        { { "7" }, { "7" } }, // nothing to exchange
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        std::vector<TSortEntry> entries;
        for (size_t k = 0; k < c.texts.size(); ++k)
            entries.push_back({ c.texts[k], int(k) });
        // The bounds are inclusive indexes, so a single entry gives the range 0..0 and nothing to
        // exchange.
        SortEntriesByNumber(entries, 0, int(entries.size()) - 1, ql::formatSettings());
        std::vector<std::string> texts;
        for (const TSortEntry& e : entries)
            texts.push_back(e.Text);
        EXPECT_EQ(texts, c.expected);
    }
}

// Each case lists keys for the rows from top downward. For "text without case", rows 3, 4 and 5
// hold b, A and c; sorting without regard to case gives A from row 4, b from row 3 and c from row
// 5. The first text decides the kind of sort. "x" is not a number, so "10", "9" and "x" are
// compared as texts. Empty keys go last in both orders, and empty rows above the first text get no
// move.
TEST(ColumnSort, PlansEveryRowOnceFromTheFirstText)
{
    const ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        int top;
        TSortOrder order;
        const char* expected;
    };
    const Case cases[] = {
        { "numeric", { "10", "9", "100" }, 0, TSortOrder::Ascending, "0<-1:9 1<-0:10 2<-2:100" },
        { "numeric descending", { "10", "9", "100" }, 0, TSortOrder::Descending, "0<-2:100 1<-0:10 2<-1:9" },
        { "text without case", { "b", "A", "c" }, 3, TSortOrder::Ascending, "3<-4:A 4<-3:b 5<-5:c" },
        { "text descending", { "b", "A", "c" }, 3, TSortOrder::Descending, "3<-5:c 4<-3:b 5<-4:A" },
        { "equal but for case keep their order", { "b", "A", "c", "a" }, 0, TSortOrder::Ascending,
            "0<-1:A 1<-3:a 2<-0:b 3<-2:c" },
        { "first text decides: no number", { "x", "10", "9" }, 0, TSortOrder::Ascending, "0<-1:10 1<-2:9 2<-0:x" },
        { "empty inside goes last", { "b", "", "a" }, 5, TSortOrder::Ascending, "5<-7:a 6<-5:b 7<-6:" },
        { "empty inside, descending", { "b", "", "a" }, 5, TSortOrder::Descending, "5<-5:b 6<-7:a 7<-6:" },
        { "rows before the first text stay", { "", "b", "a" }, 0, TSortOrder::Ascending, "1<-2:a 2<-1:b" },
        { "no text", { "", "" }, 0, TSortOrder::Ascending, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planText(PlanColumnSort(c.keys, c.top, c.order, ql::formatSettings())), c.expected);
    }
}

// Random columns of whole numbers and empty cells: the plan is a permutation of the rows from
// the first text on, every key arrives with its own row, and the keys come out in order.
TEST(ColumnSort, RandomColumnsArePermutedNeverCopied)
{
    const ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    // The fixed seed makes all 200 rounds the same on every run. About a quarter of the keys are
    // empty; the rest are whole numbers from -10 to 19.
    std::mt19937 random(50);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int size = 1 + int(random() % 40);
        std::vector<std::string> keys;
        for (int k = 0; k < size; ++k)
            keys.push_back(random() % 4 == 0 ? std::string() : std::to_string(int(random() % 30) - 10));
        // At least one key must be non-empty, or the plan would be empty and nothing could be
        // checked.
        if (std::all_of(keys.begin(), keys.end(), [](const std::string& k) { return k.empty(); }))
            keys[0] = "1";
        const TSortOrder order = round % 2 ? TSortOrder::Descending : TSortOrder::Ascending;
        const std::vector<TRowMove> moves = PlanColumnSort(keys, 10, order, ql::formatSettings());
        // first is the sheet row of the first non-empty key, counted from top 10. Every row from
        // there to the end needs one move.
        const int first = 10 + int(std::find_if(keys.begin(), keys.end(), [](const std::string& k) {
            return !k.empty();
        }) - keys.begin());
        ASSERT_EQ(int(moves.size()), 10 + size - first);
        std::vector<int> sources;
        std::vector<int> values;
        for (size_t k = 0; k < moves.size(); ++k) {
            EXPECT_EQ(moves[k].Target, first + int(k));
            EXPECT_EQ(moves[k].Key, keys[size_t(moves[k].Source - 10)]);
            sources.push_back(moves[k].Source);
            if (!moves[k].Key.empty()) {
                // values.size() equals k only when no empty key came before position k, so all
                // texts precede all empty keys.
                EXPECT_TRUE(values.size() == k) << "an empty key before a text";
                values.push_back(std::stoi(moves[k].Key));
            }
        }
        // Sorted, the sources must be exactly first, first+1 and so on, which means each row is
        // taken once and never copied.
        std::sort(sources.begin(), sources.end());
        for (size_t k = 0; k < sources.size(); ++k)
            EXPECT_EQ(sources[k], first + int(k));
        if (order == TSortOrder::Ascending)
            EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        else
            EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
    }
}

} // namespace
