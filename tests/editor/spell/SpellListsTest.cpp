/*
 * Tests TSpellLists, the session lists of ignored, added and change-all words kept as single-byte
 * text, and DecideWord, which consults those lists before a spell engine. FixedEngine stands in
 * for the engine: it knows a fixed set of words and counts Check calls, so each case shows whether
 * the engine was asked at all.
 */
#include "SpellLists.h"
#include "WordDecision.h"

#include <gtest/gtest.h>

#include <set>

using namespace ql::spell;

TEST(SpellLists, IgnoredAndAddedWordsMatchWithoutCase)
{
    TSpellLists lists;
    lists.IgnoreAll("Wrld");
    lists.Add("\xCF\xF0\xE8\xE2\xE5\xF2"); // "Привет"
    // Ignored words match whatever the case of the checked word.
    EXPECT_TRUE(lists.IsIgnored("wrld"));
    EXPECT_TRUE(lists.IsIgnored("WRLD"));
    EXPECT_FALSE(lists.IsAdded("wrld"));
    // Case folding also holds for the Cyrillic bytes of the added word.
    EXPECT_TRUE(lists.IsAdded("\xEF\xD0\xC8\xC2\xC5\xD2")); // "пРИВЕТ"
    // Matching is of whole words: a prefix of an ignored word is not ignored.
    EXPECT_FALSE(lists.IsIgnored("wrl"));
    lists.Clear();
    EXPECT_FALSE(lists.IsIgnored("wrld"));
}

TEST(SpellLists, ChangeAllIsExactAndTheFirstReplacementWins)
{
    TSpellLists lists;
    lists.ChangeAll("wrld", "world");
    lists.ChangeAll("wrld", "weird");
    EXPECT_EQ(lists.ReplacementOf("wrld"), std::optional<ql::AnsiString>("world"));
    // Unlike the ignored and added lists, change-all matching keeps case.
    EXPECT_EQ(lists.ReplacementOf("Wrld"), std::nullopt);
    EXPECT_EQ(lists.ChangeAllCount(), 2);
}

namespace {

// An engine that knows a fixed set of words and counts its questions.
class FixedEngine : public TSpellEngine {
public:
    explicit FixedEngine(std::set<QString> words)
        : m_words(std::move(words))
    {
    }
    TSpellEngineKind Kind() const override { return TSpellEngineKind::Hunspell; }
    bool HasDictionary() override { return true; }
    bool Check(const QString& word) override
    {
        // Counted for every call; the test loop resets it before each case.
        ++checks;
        // Exact set lookup: the engine side is case-sensitive.
        return m_words.count(word) != 0;
    }
    QStringList Suggest(const QString&) override { return {}; }
    void AddWord(const QString&) override { }
    void IgnoreWord(const QString&) override { }
    int checks = 0;

private:
    std::set<QString> m_words;
};

} // namespace

TEST(WordDecision, ListsComeBeforeTheEngine)
{
    FixedEngine engine({ QStringLiteral("hello"), QStringLiteral("\u043C\u0438\u0440") });
    TSpellLists lists;
    lists.IgnoreAll("ignored");
    lists.Add("added");
    lists.ChangeAll("wrld", "world");
    lists.ChangeAll("ignored", "never");

    // keepIgnored says whether the lists' ignored and added words take part; checks is the number
    // of Check calls expected.
    struct Case {
        const char* word;
        bool keepIgnored;
        TWordVerdict verdict;
        const char* replacement;
        int checks; // questions to the engine
    };
    // Traced: "IGNORED" and "Added" are settled by the lists with no engine call; with keepIgnored
    // false, "added" falls through to the engine, which does not know it, giving Ask after one
    // call, while "ignored" still takes its change-all entry "never" without one.
    const Case cases[] = {
        { "hello", true, TWordVerdict::Correct, "", 1 },
        { "\xEC\xE8\xF0", true, TWordVerdict::Correct, "", 1 }, // "мир" reaches the engine as Unicode
        { "helo", true, TWordVerdict::Ask, "", 1 },
        { "IGNORED", true, TWordVerdict::Correct, "", 0 },
        { "Added", true, TWordVerdict::Correct, "", 0 },
        { "wrld", true, TWordVerdict::ChangeAll, "world", 0 },
        // Aspell keeps ignored and added words itself: the lists' ones do not count.
        { "added", false, TWordVerdict::Ask, "", 1 },
        { "ignored", false, TWordVerdict::ChangeAll, "never", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Reset so each case counts only its own engine calls.
        engine.checks = 0;
        const TWordDecision d = DecideWord(engine, lists, c.keepIgnored, c.word);
        EXPECT_EQ(d.Verdict, c.verdict);
        EXPECT_EQ(d.Replacement, c.replacement);
        EXPECT_EQ(engine.checks, c.checks);
    }
}
