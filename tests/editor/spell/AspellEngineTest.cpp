/*
 * Tests TAspellEngine over a fresh temporary home folder per test: a language is picked by its
 * code through the Languages list, then words are checked and suggested, added and ignored words
 * are followed across two engines, and out-of-range language indexes are tried. Tests that need a
 * dictionary skip when Aspell lists no such language.
 */
#include "AspellEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql::spell;

namespace {

// Skips rather than fails the test when the engine's language list lacks the code; it expands to a
// bare if statement, so it must stand alone as a statement.
#define REQUIRE_ASPELL_LANGUAGE(engine, code)                                                                      \
    if (!(engine).Languages().contains(QStringLiteral(code)))                                                      \
    GTEST_SKIP() << "no Aspell dictionary for " code " (scripts/install-deps.sh installs aspell-en)"

void selectCode(TAspellEngine& engine, const char* code)
{
    // indexOf gives -1 for a missing code, and the last test expects SelectLanguage to ignore such
    // an index, so the language stays unchanged.
    engine.SelectLanguage(int(engine.Languages().indexOf(QLatin1String(code))));
}

} // namespace

TEST(AspellEngine, ChecksAndSuggests)
{
    // A new temporary home per test keeps words added in one test out of the others.
    QTemporaryDir home;
    TAspellEngine engine(home.path());
    REQUIRE_ASPELL_LANGUAGE(engine, "en");
    // Before any selection the index is expected to be 0.
    EXPECT_EQ(engine.Language(), 0);
    selectCode(engine, "en");
    ASSERT_TRUE(engine.Ready()) << engine.LastError().toStdString();
    EXPECT_TRUE(engine.Check(QStringLiteral("Hello")));
    EXPECT_FALSE(engine.Check(QStringLiteral("wrld")));
    EXPECT_TRUE(engine.Suggest(QStringLiteral("wrld")).contains(QStringLiteral("world")));
}

TEST(AspellEngine, AddedWordsOutliveTheEngineIgnoredOnesDoNot)
{
    QTemporaryDir home;
    {
        TAspellEngine engine(home.path());
        REQUIRE_ASPELL_LANGUAGE(engine, "en");
        selectCode(engine, "en");
        EXPECT_FALSE(engine.Check(QStringLiteral("quillanex")));
        // AddWord goes to the word list kept under home; IgnoreWord only affects this engine,
        // which is destroyed at the closing brace.
        engine.AddWord(QStringLiteral("quillanex"));
        engine.IgnoreWord(QStringLiteral("zorbly"));
        EXPECT_TRUE(engine.Check(QStringLiteral("quillanex")));
        EXPECT_TRUE(engine.Check(QStringLiteral("zorbly")));
    }
    // A second engine over the same home shows what was kept: the added word is known, the ignored
    // one is not.
    TAspellEngine again(home.path());
    selectCode(again, "en");
    EXPECT_TRUE(again.Check(QStringLiteral("quillanex")));
    EXPECT_FALSE(again.Check(QStringLiteral("zorbly")));
}

TEST(AspellEngine, RussianThroughUtf8)
{
    QTemporaryDir home;
    TAspellEngine engine(home.path());
    REQUIRE_ASPELL_LANGUAGE(engine, "ru");
    selectCode(engine, "ru");
    ASSERT_TRUE(engine.Ready()) << engine.LastError().toStdString();
    // The two words differ only in their third code point: the first is expected to be correct,
    // the second not.
    EXPECT_TRUE(engine.Check(QStringLiteral("\u043F\u0440\u0438\u0432\u0435\u0442")));
    EXPECT_FALSE(engine.Check(QStringLiteral("\u043F\u0440\u0435\u0432\u0435\u0442")));
}

TEST(AspellEngine, ALanguageOutsideTheListChoosesNothing)
{
    QTemporaryDir home;
    TAspellEngine engine(home.path());
    const int before = engine.Language();
    // -1 lies before the list and size() one past its last index; neither call may move the index,
    // even with an empty list.
    engine.SelectLanguage(-1);
    engine.SelectLanguage(int(engine.Languages().size()));
    EXPECT_EQ(engine.Language(), before);
}
