// The settings file the main window writes when it closes: its sections, keys and values stay
// as tests/data/editor/settings-keys.txt has them, with the options as they start and with
// every option the other way round (other programs and older versions read the same file).
#include "EditorSandbox.h"
#include "GoldenFile.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QFile>

using namespace ql;
using namespace ql::kelmo;

namespace {

// "[Section] Key=value" for every key, in file order.
QStringList iniLines(const IniFile& file)
{
    QStringList lines;
    for (const QString& section : file.readSections())
        for (const QString& key : file.readSection(section))
            lines << QStringLiteral("[%1] %2=%3").arg(section, key, file.readString(section, key));
    return lines;
}

} // namespace

TEST_F(EditorSandbox, SettingsFileKeepsItsSectionsKeysAndValues)
{
    QStringList lines { QStringLiteral("# as the program starts") };
    TFormEditBase1* main = startMain();
    main->setGeometry(30, 40, 640, 480);
    ASSERT_TRUE(main->close());
    settle();
    delete main;
    lines << iniLines(ini());

    ASSERT_TRUE(QFile::remove(iniPath()));
    lines << QStringLiteral("# every option the other way round");
    main = startMain();
    main->setGeometry(30, 40, 640, 480);
    for (const OptionKey& option : OptionKeys())
        main->Action(QString::fromLatin1(option.Key))->setChecked(!option.Default);
    main->Session().ChooseStorageMode(TStorageMode::Ordinary);
    ASSERT_TRUE(main->close());
    settle();
    delete main;
    lines << iniLines(ini());
    ExpectLinesAsInFile(lines, QStringLiteral("editor/settings-keys.txt"));

    // The header that gathers the keys names the keys written.
    const IniFile file = ini();
    for (const char* key : { keys::DefaultColumnWidth, keys::DefaultDataLength, keys::FontNameLength,
             keys::FormatLength, keys::FormulaLength, keys::HintLength, keys::LinkLength, keys::StorageMode,
             keys::IncludeFolder, keys::Language, keys::FormulaTimeLimit, keys::TrimMemory })
        EXPECT_TRUE(file.valueExists(QLatin1String(keys::Setup), QLatin1String(key))) << key;
    for (const char* key : { keys::AspellLibrary, keys::SpellEngine })
        EXPECT_TRUE(file.valueExists(QLatin1String(keys::Orthography), QLatin1String(key))) << key;
}
