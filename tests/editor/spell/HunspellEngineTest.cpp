/*
 * Tests THunspellEngine and CollectHunDictionaries: the engine is given folders, collects the .dic
 * dictionaries in them and answers Check and Suggest from those it loaded. The system folder is
 * used only when the needed dictionary is installed, otherwise the test skips. Fixture folders
 * supplied through QL_SPELL_FIXTURES cover a dictionary stored in KOI8-R and two folders holding
 * the same dictionary name.
 */
#include "HunspellEngine.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql::spell;

namespace {

const QString kSystemFolder = QStringLiteral("/usr/share/hunspell");
// QL_SPELL_FIXTURES is a macro supplied by the build and must expand to a string literal for
// QStringLiteral.
const QString kFixtures = QStringLiteral(QL_SPELL_FIXTURES);

bool systemHas(const char* name)
{
    // For "en_US" this tests "/usr/share/hunspell/en_US.dic"; only the .dic file is looked for.
    return QFileInfo::exists(kSystemFolder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".dic"));
}

#define REQUIRE_SYSTEM_DICTIONARY(name)                                                                            \
    if (!systemHas(name))                                                                                          \
    GTEST_SKIP() << "the Hunspell dictionary " name " is not installed (scripts/install-deps.sh installs it)"

} // namespace

TEST(HunspellEngine, EnglishWordsAndSuggestions)
{
    REQUIRE_SYSTEM_DICTIONARY("en_US");
    THunspellEngine engine;
    // The braced list is the folder list; one folder here.
    engine.CollectDictionaries({ kSystemFolder });
    EXPECT_TRUE(engine.Check(QStringLiteral("Hello")));
    EXPECT_FALSE(engine.Check(QStringLiteral("wrld")));
    EXPECT_TRUE(engine.Suggest(QStringLiteral("wrld")).contains(QStringLiteral("world")));
}

TEST(HunspellEngine, RussianUtf8Dictionary)
{
    REQUIRE_SYSTEM_DICTIONARY("ru_RU");
    THunspellEngine engine;
    engine.CollectDictionaries({ kSystemFolder });
    EXPECT_TRUE(engine.Check(QStringLiteral("\u043F\u0440\u0438\u0432\u0435\u0442"))); // привет
    // "превет": the suggestions come back as Unicode text.
    const QStringList suggestions = engine.Suggest(QStringLiteral("\u043F\u0440\u0435\u0432\u0435\u0442"));
    EXPECT_TRUE(suggestions.contains(QStringLiteral("\u043F\u0440\u0438\u0432\u0435\u0442")))
        << suggestions.join(u',').toStdString();
}

TEST(HunspellEngine, EachDictionaryInItsOwnEncoding)
{
    THunspellEngine engine;
    // The koi fixture folder holds one dictionary, named ru_KOI as the next test shows;
    // LoadedCount of 1 means it really loaded, so the checks below are not vacuous.
    engine.CollectDictionaries({ kFixtures + QStringLiteral("/koi") });
    ASSERT_EQ(engine.LoadedCount(), 1);
    const QString milk = QStringLiteral("\u043C\u043E\u043B\u043E\u043A\u043E"); // молоко
    EXPECT_TRUE(engine.Check(milk));
    EXPECT_TRUE(engine.Check(QStringLiteral("\u0445\u043B\u0435\u0431"))); // хлеб
    // A word KOI8-R cannot hold is simply unknown.
    EXPECT_FALSE(engine.Check(QStringLiteral("\u4E2D")));
    // The misspelling is converted into the dictionary's encoding, and the suggestion back to
    // Unicode, before it can match.
    EXPECT_TRUE(engine.Suggest(QStringLiteral("\u043C\u043E\u043B\u043E\u043A")).contains(milk)); // "молок"
}

TEST(HunspellEngine, EarlierFolderHidesTheSameName)
{
    const QString first = kFixtures + QStringLiteral("/first");
    // Folders are searched in the given order and the result follows it: en_US from first, then
    // ru_KOI from koi.
    const std::vector<THunDictionary> found = CollectHunDictionaries({ first, kFixtures + QStringLiteral("/koi") });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Name, QStringLiteral("en_US"));
    EXPECT_EQ(found[1].Name, QStringLiteral("ru_KOI"));

    THunspellEngine engine;
    // The system folder comes second, so its en_US, if installed, is hidden by the one-word en_US
    // of first.
    engine.CollectDictionaries({ first, kSystemFolder });
    // Only the one-word en_US of the first folder answers for that name.
    EXPECT_TRUE(engine.Check(QStringLiteral("quillanex")));
    // Only with a system en_US present does the hiding matter; "house" is a word a full English
    // dictionary would know.
    if (systemHas("en_US")) {
        EXPECT_FALSE(engine.Check(QStringLiteral("house")));
    }
}

TEST(HunspellEngine, NoDictionariesKnowNoWord)
{
    QTemporaryDir empty;
    THunspellEngine engine;
    // An empty folder and a folder that does not exist both yield no dictionary, with no error.
    engine.CollectDictionaries({ empty.path(), empty.path() + QStringLiteral("/missing") });
    EXPECT_TRUE(engine.Dictionaries().empty());
    EXPECT_EQ(engine.LoadedCount(), 0);
    EXPECT_FALSE(engine.Check(QStringLiteral("hello")));
    EXPECT_TRUE(engine.Suggest(QStringLiteral("hello")).isEmpty());
}
