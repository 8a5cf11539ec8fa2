// The window's options as the settings file holds them: every check-mark option under its own
// key, the formula time limit kept within its bounds, and what is written reads back the same.
#include "EditorOptions.h"

#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Settings section shared by the file writes below and by the options that ReadOptions reads.
const QString kSetupSection = QStringLiteral("Setup");

// A settings file that does not exist yields every OptionKey default, the same values a
// default-built TEditorOptions holds. Each key is then written alone with its value flipped, in a
// file of its own, and only the field bound to that key may change.
TEST(EditorOptions, EachCheckMarkOptionIsReadFromItsOwnKeyElseItsDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TEditorOptions defaults = ReadOptions(IniFile(dir.filePath(QStringLiteral("none.ini"))));
    for (const OptionKey& option : OptionKeys()) {
        SCOPED_TRACE(option.Key);
        EXPECT_EQ(defaults.*option.Field, option.Default);
        EXPECT_EQ(TEditorOptions().*option.Field, option.Default);
        // Only this key is set, the other way round: only this field changes.
        IniFile ini(dir.filePath(QString::fromLatin1(option.Key) + QStringLiteral(".ini")));
        ASSERT_TRUE(ini.writeBool(kSetupSection, QString::fromLatin1(option.Key), !option.Default));
        const TEditorOptions read = ReadOptions(ini);
        for (const OptionKey& other : OptionKeys()) {
            // Entries are told apart by address, so both loops must walk the same entries returned
            // by OptionKeys().
            EXPECT_EQ(read.*other.Field, &other == &option ? !other.Default : other.Default) << other.Key;
        }
    }
}

// Stored values from 1 to 3600 are kept as they are. A missing value, 0, 3601, -5 and a non-number
// all read back as 10 seconds.
TEST(EditorOptions, TheFormulaTimeLimitOutsideOneSecondToAnHourIsTen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* stored;
        unsigned seconds;
    } cases[] = { { nullptr, 10 }, { "1", 1 }, { "3600", 3600 }, { "0", 10 }, { "3601", 10 }, { "-5", 10 },
        { "many", 10 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // One file per case keeps a value written in an earlier case from being read in a later
        // one.
        IniFile ini(dir.filePath(QStringLiteral("limit-%1.ini").arg(c.stored ? c.stored : "none")));
        if (c.stored) {
            ASSERT_TRUE(ini.writeString(kSetupSection, QStringLiteral("FormulaTimeLimit"), QString::fromLatin1(c.stored)));
        }
        EXPECT_EQ(ReadOptions(ini).FormulaTimeLimit, c.seconds);
    }
}

// All check-mark options are written with non-default values. While AspellLanguage is unset, no
// LangASpell key is written under Orthography, and ClearMem holds TrimMemory as "1" or "0". Once
// the language is set to 3, everything reads back unchanged.
TEST(EditorOptions, WhatIsWrittenReadsBackAndTheAspellLanguageOnlyWhenChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEditorOptions options;
    for (const OptionKey& option : OptionKeys())
        options.*option.Field = !option.Default;
    options.FormulaTimeLimit = 77;
    options.SpellEngine = 1;

    IniFile without(dir.filePath(QStringLiteral("without.ini")));
    WriteOptions(without, options);
    EXPECT_FALSE(without.valueExists(QStringLiteral("Orthography"), QStringLiteral("LangASpell")));
    EXPECT_EQ(without.readString(kSetupSection, QStringLiteral("ClearMem")), options.TrimMemory ? "1" : "0");

    options.AspellLanguage = 3;
    IniFile with(dir.filePath(QStringLiteral("with.ini")));
    WriteOptions(with, options);
    const TEditorOptions read = ReadOptions(with);
    for (const OptionKey& option : OptionKeys()) {
        EXPECT_EQ(read.*option.Field, !option.Default) << option.Key;
    }
    EXPECT_EQ(read.FormulaTimeLimit, 77u);
    EXPECT_EQ(read.SpellEngine, 1);
    EXPECT_EQ(read.AspellLanguage, 3);
}

} // namespace
