/*
 * Tests how the program's interface language is chosen and applied, with 0 meaning the built-in
 * Russian and 1 English. It covers the default rule over keyboard layouts and locales, the
 * Setup/Lang ini key, the naming and lookup of the English pack, loading and freeing it,
 * retranslating open forms, the language menu, and the texts of Qt's own dialogs. Most tests run
 * in LangSandbox, so the program folder is a temporary directory, the program name is LangProbe,
 * and the keyboard file and locale variables start empty. The tests follow the start-up flow:
 * ReadProgramLanguage, then SetLanguage with its result. A choice saved by WriteProgramLanguage
 * takes effect only at the next start.
 */
#include "LangSandbox.h"

#include "TestSupport.h"
#include "IniFile.h"

#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <functional>

using namespace ql;

namespace {

// Looks up the text with an explicit context through whatever translators are installed at that
// moment, so each call shows the current language.
QString tr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

TEST(DefaultLanguageRule, RussianLayoutOrLocaleChoosesRussian)
{
    QStringList manyLayouts;
    // Sixty-four "us" entries test the scan limit. With all 64 in front, "ru" is the 65th layout
    // and is ignored (1); with 63 in front, it is the 64th and counts (0).
    for (int i = 0; i < 64; ++i)
        manyLayouts << QStringLiteral("us");
    struct Case {
        QStringList layouts;
        QStringList locales;
        int expected;
    };
    // Matching is on the language code alone and ignores case. A layout variant in parentheses is
    // dropped, and locale suffixes such as a region, ".UTF-8" or "@latin" do not matter. "rus" and
    // "rue_UA" do not match, and empty lists give English.
    const Case cases[] = {
        { {}, {}, 1 },
        { { "us" }, { "C.UTF-8" }, 1 },
        { { "us", "ru" }, {}, 0 },
        { { "RU" }, {}, 0 },
        { { "ru(phonetic)" }, {}, 0 },
        { { "rus", "ro" }, { "en_US.UTF-8", "rw_RW" }, 1 },
        { {}, { "ru_RU.UTF-8" }, 0 },
        { {}, { "ru" }, 0 },
        { {}, { "ru-RU" }, 0 },
        { {}, { "ru_UA@latin" }, 0 },
        { {}, { "en_US", "de", "ru" }, 0 },
        { {}, { "rue_UA" }, 1 },
        { manyLayouts + QStringList { "ru" }, {}, 1 }, // beyond the 64 layouts looked at
        { manyLayouts.mid(1) + QStringList { "ru" }, {}, 0 },
    };
    for (const Case& c : cases) {
        // Passing the lists directly tests the rule without reading the system's keyboard file or
        // environment.
        EXPECT_EQ(DefaultLanguage(LanguageEnvironment { c.layouts, c.locales }), c.expected)
            << c.layouts.join(',').toStdString() << " / " << c.locales.join(',').toStdString();
    }
}

using LanguageSetting = LangSandbox;

TEST_F(LanguageSetting, DefaultFollowsKeyboardConfigAndLocale)
{
    EXPECT_EQ(DefaultLanguage(), 1) << "no layout and no locale";

    ASSERT_TRUE(
        qltest::writeFileBytes(path("keyboard"), "XKBMODEL=\"pc105\"\nXKBLAYOUT=\"us,ru\"\nXKBVARIANT=\",\"\n"));
    EXPECT_EQ(CurrentLanguageEnvironment().keyboardLayouts, (QStringList { "us", "ru" }));
    EXPECT_EQ(DefaultLanguage(), 0);

    ASSERT_TRUE(qltest::writeFileBytes(path("keyboard"), "XKBLAYOUT=us\n"));
    EXPECT_EQ(DefaultLanguage(), 1);
    // XKB_DEFAULT_LAYOUT is consulted as well, and "ru" in second place still counts.
    qputenv("XKB_DEFAULT_LAYOUT", "de,ru");
    EXPECT_EQ(DefaultLanguage(), 0);
    qunsetenv("XKB_DEFAULT_LAYOUT");

    qputenv("LANG", "en_GB.UTF-8");
    EXPECT_EQ(DefaultLanguage(), 1);
    // LANG alone says English, but any later locale variable naming Russian, such as LC_MESSAGES
    // or the colon-separated LANGUAGE list, switches the result to 0.
    qputenv("LC_MESSAGES", "ru_RU.UTF-8");
    EXPECT_EQ(DefaultLanguage(), 0);
    qunsetenv("LC_MESSAGES");
    qputenv("LANGUAGE", "de:ru");
    EXPECT_EQ(DefaultLanguage(), 0);
}

TEST_F(LanguageSetting, WithoutIniFileTheLocaleDecides)
{
    ASSERT_FALSE(QFile::exists(SettingsFileName()));
    qputenv("LC_ALL", "ru_RU.UTF-8");
    EXPECT_EQ(ReadProgramLanguage(), 0);
    qputenv("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(ReadProgramLanguage(), 1);
    EXPECT_FALSE(QFile::exists(SettingsFileName())) << "reading must not create the file";
}

TEST_F(LanguageSetting, IniKeyIsReadAndWritten)
{
    EXPECT_EQ(SettingsFileName(), dir.path() + "/LangProbe.ini");
    EXPECT_EQ(SettingsFileName("Kelmo"), dir.path() + "/Kelmo.ini");

    // An ini file without the key means Russian, whatever the locale says.
    qputenv("LC_ALL", "en_US.UTF-8");
    // An existing ini file without the key means Russian even though LC_ALL is English, so the
    // locale decides only when the file is absent.
    ASSERT_TRUE(qltest::writeFileBytes(SettingsFileName(), "[MainWinPos]\nLeft=10\n"));
    EXPECT_EQ(ReadProgramLanguage(), 0);

    ASSERT_TRUE(WriteProgramLanguage(1));
    EXPECT_EQ(ReadProgramLanguage(), 1);
    IniFile ini(SettingsFileName());
    EXPECT_EQ(ini.readInteger("Setup", "Lang", -1), 1);
    // Writing the language keeps the other sections and keys of the file.
    EXPECT_EQ(ini.readInteger("MainWinPos", "Left", -1), 10) << "other keys survive";

    // The key as another program or an earlier start wrote it.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    // A lower-case section and key with CRLF line ends are still read, so the lookup ignores case
    // and line-ending style.
    ASSERT_TRUE(qltest::writeFileBytes(SettingsFileName(), "[setup]\r\nlang=1\r\n"));
    EXPECT_EQ(ReadProgramLanguage(), 1);
    ASSERT_TRUE(WriteProgramLanguage(0));
    EXPECT_EQ(ReadProgramLanguage(), 0);
}

TEST_F(LanguageSetting, NamesAndSuffixFollowTheProgram)
{
    EXPECT_EQ(LanguageName(1, false), "English");
    EXPECT_EQ(LanguageName(1, true), "LangProbe.Eng");
    EXPECT_EQ(LanguageSuffix(1), "LangProbe.Eng");
    // Only 1 has a name or suffix. 0 is built in and needs none, and every other number, including
    // negatives, gives empty strings.
    for (int n : { 0, 2, -1, 255 }) {
        EXPECT_TRUE(LanguageName(n, false).isEmpty()) << n;
        EXPECT_TRUE(LanguageName(n, true).isEmpty()) << n;
        EXPECT_TRUE(LanguageSuffix(n).isEmpty()) << n;
    }
    SetProgramNameOverride("Kelmo");
    EXPECT_EQ(LanguageSuffix(1), "Kelmo.Eng");
    EXPECT_EQ(SettingsFileName(), dir.path() + "/Kelmo.ini");

    SetProgramNameOverride({});
    // With no override, the program name is the executable's own file name.
    EXPECT_EQ(ProgramName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(LanguageSuffix(1), QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ".Eng");
}

TEST_F(LanguageSetting, PackIsLookedUpInProgramThenDataFolder)
{
    // Before a pack is installed, no file is found; language 0 never has a pack file.
    EXPECT_TRUE(LanguagePackFile(1).isEmpty());
    EXPECT_TRUE(LanguagePackFile(0).isEmpty());
    installPack();
    EXPECT_EQ(LanguagePackFile(1), path("LangProbe.Eng.qm"));
    EXPECT_TRUE(LanguagePackFile(0).isEmpty());

    // Renaming the program makes it look for another pack.
    SetProgramNameOverride("Nerit");
    EXPECT_TRUE(LanguagePackFile(1).isEmpty());
    EXPECT_FALSE(SetLanguage(1));
    EXPECT_FALSE(LanguageResourcesLoaded());
    SetProgramNameOverride("LangProbe");

    // A read-only program folder: the pack in the user's data folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // XDG_DATA_HOME is saved here and restored by hand at the end, because the sandbox restores
    // only the locale and keyboard variables.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    setProgramFolderOverride("/proc");
    ASSERT_TRUE(QDir().mkpath(home.path() + "/Quillane"));
    installPack(home.path() + "/Quillane");
    EXPECT_EQ(LanguagePackFile(1), home.path() + "/Quillane/LangProbe.Eng.qm");
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

TEST_F(LanguageSetting, EnglishPackReplacesTexts)
{
    const char* ctx = "LangProbe";
    EXPECT_EQ(tr(ctx, "Файл не найден."), "Файл не найден.");
    EXPECT_EQ(tr("TAboutBox", "О..."), "О...");

    // Russian is built in, and a missing pack leaves it in place.
    EXPECT_FALSE(SetLanguage(0));
    EXPECT_FALSE(SetLanguage(1));
    EXPECT_EQ(tr(ctx, "Файл не найден."), "Файл не найден.");

    installPack();
    EXPECT_FALSE(SetLanguage(0));
    EXPECT_FALSE(LanguageResourcesLoaded());
    EXPECT_TRUE(SetLanguage(1));
    EXPECT_EQ(tr(ctx, "Файл не найден."), "File not found.");
    EXPECT_EQ(tr(ctx, "Редактор баз данных"), "Database editor");
    EXPECT_EQ(tr("TAboutBox", "О..."), "About...");
    EXPECT_EQ(tr("TAboutBox", "&Ok"), "&OK");
    EXPECT_EQ(tr("BaseFile", "Файл «%1» повреждён или не является базой."), "File \"%1\" is damaged or is not a base.");
    // A text with no entry in the pack falls back to its Russian source.
    EXPECT_EQ(tr(ctx, "Текст без перевода"), "Текст без перевода");

    // A second load replaces the first rather than stacking on it.
    EXPECT_TRUE(SetLanguage(1));
    FreeLanguageResources();
    EXPECT_EQ(tr(ctx, "Файл не найден."), "Файл не найден.");
}

TEST_F(LanguageSetting, UnreadablePackChangesNothing)
{
    ASSERT_TRUE(qltest::writeFileBytes(path("LangProbe.Eng.qm"), "not a translation file"));
    // A file that is not a valid pack fails to load, and the built-in texts stay in place.
    EXPECT_FALSE(SetLanguage(1));
    EXPECT_FALSE(LanguageResourcesLoaded());
    EXPECT_EQ(tr("TAboutBox", "О..."), "О...");

    ASSERT_TRUE(QFile::remove(path("LangProbe.Eng.qm")));
    installPack();
    ASSERT_TRUE(SetLanguage(1));
    // A failed load, from a missing path or an empty name, leaves the pack already loaded in use.
    EXPECT_FALSE(LoadLanguageResources(path("missing.qm")));
    EXPECT_FALSE(LoadLanguageResources(QString()));
    EXPECT_EQ(tr("TAboutBox", "О..."), "About...") << "a failed load keeps the pack in use";
}

TEST_F(LanguageSetting, ExistingFormsAreReloaded)
{
    installPack();
    TAboutBox box;
    QWidget plain;
    plain.setWindowTitle("Окно");
    EXPECT_EQ(box.windowTitle(), "О...");
    EXPECT_EQ(box.OkButton->text(), "&Ok");

    ASSERT_TRUE(SetLanguage(1));
    // SetLanguage retranslates a form that is already open, without a call to ReloadForm.
    EXPECT_EQ(box.windowTitle(), "About...");
    EXPECT_EQ(box.OkButton->text(), "&OK");
    EXPECT_EQ(plain.windowTitle(), "Окно");
    // ReloadForm reports false for a widget with no retranslatable form, and for a null pointer.
    EXPECT_FALSE(ReloadForm(&plain));
    EXPECT_FALSE(ReloadForm(nullptr));

    FreeLanguageResources();
    // After the pack is freed, an explicit ReloadForm brings the open box back to its Russian
    // texts.
    EXPECT_TRUE(ReloadForm(&box));
    EXPECT_EQ(box.windowTitle(), "О...");
}

TEST_F(LanguageSetting, ChangeTakesEffectAtNextStart)
{
    installPack();
    qputenv("LC_ALL", "ru_RU.UTF-8");
    // First start: no ini file, Russian locale.
    int language = ReadProgramLanguage();
    EXPECT_EQ(language, 0);
    EXPECT_FALSE(SetLanguage(language));
    // The user picks English: stored, nothing changes until the restart.
    ASSERT_TRUE(WriteProgramLanguage(1));
    EXPECT_EQ(tr("LangProbe", "Файл не найден."), "Файл не найден.");

    // Next start.
    language = ReadProgramLanguage();
    ASSERT_EQ(language, 1);
    EXPECT_TRUE(SetLanguage(language));
    AboutLanguage = std::uint8_t(language);
    EXPECT_EQ(tr("LangProbe", "Файл не найден."), "File not found.");
    TAboutBox box;
    box.show();
    EXPECT_EQ(box.windowTitle(), "About...");
    EXPECT_EQ(box.OkButton->text(), "&OK");
    EXPECT_EQ(box.Copyright->text(), RightsLine(true));
    box.close();
}

TEST(LanguageMenu, OneItemPerLanguageAfterRussian)
{
    // The name override is active only while the menu is built, and is cleared right after.
    SetProgramNameOverride("Kelmo");
    QMenu menu;
    QObject owner;
    QList<QAction*> clicked;
    BuildLanguageMenu(&menu, &owner, [&](QAction* a) { clicked << a; });
    SetProgramNameOverride({});

    // Russian gets no item, so the menu holds the English item alone.
    ASSERT_EQ(menu.actions().size(), 1);
    QAction* english = menu.actions().first();
    EXPECT_EQ(english->text(), "English");
    // The item is named LangMenus plus its language number, and both its data and its "Tag"
    // property carry that number.
    EXPECT_EQ(english->objectName(), "LangMenus1");
    EXPECT_EQ(english->data().toInt(), 1);
    EXPECT_EQ(english->property("Tag").toInt(), 1);
    // The items belong to the owner object, not to the menu.
    EXPECT_EQ(english->parent(), &owner);
    EXPECT_TRUE(english->shortcut().isEmpty());
    EXPECT_NE(menu.defaultAction(), english);

    // Triggering the item passes that same action to the handler.
    english->trigger();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first(), english);

    // Without a handler the item still appears.
    QMenu bare;
    // An empty handler is allowed; the item is still added.
    BuildLanguageMenu(&bare, &owner, {});
    EXPECT_EQ(bare.actions().size(), 1);
}

// Qt's own dialogs speak the interface language too: under Russian, the system's Qt
// translations; under English, Qt's built-in texts.
TEST(QtLanguage, QtsOwnDialogsFollowTheLanguage)
{
    struct Case {
        const char* what;
        std::function<QString()> text;
        QString english;
        QString russian;
    };
    const auto fileDialogLabel = [](QFileDialog::DialogLabel label) {
        QFileDialog dialog;
        // The non-native dialog is forced so the label comes from Qt's own widgets, which Qt's
        // translations cover.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        return dialog.labelText(label);
    };
    const Case cases[] = {
        { "Yes", [] { return QDialogButtonBox(QDialogButtonBox::Yes).buttons().value(0)->text(); }, "&Yes", "&Да" },
        { "No", [] { return QDialogButtonBox(QDialogButtonBox::No).buttons().value(0)->text(); }, "&No", "&Нет" },
        { "Cancel", [] { return QDialogButtonBox(QDialogButtonBox::Cancel).buttons().value(0)->text(); }, "Cancel",
            "Отмена" },
        { "file dialog", [&] { return fileDialogLabel(QFileDialog::FileName); }, "File &name:", "&Имя файла:" },
        { "colour dialog", [] { return QColorDialog().windowTitle(); }, "Select Color", "Выбор цвета" },
    };
    const auto check = [&](int language, bool russian) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.text(), russian ? c.russian : c.english) << "language " << language;
        }
    };
    // Before any SetQtLanguage call, Qt's built-in English texts apply.
    check(1, false);
    // Language 0 loads the system's Russian Qt translations; the test cannot go on without them.
    ASSERT_TRUE(SetQtLanguage(0)) << "qt6-translations-l10n is missing: run scripts/install-deps.sh";
    check(0, true);
    ASSERT_TRUE(SetQtLanguage(1));
    check(1, false);
    // Every language but English is the built-in Russian.
    ASSERT_TRUE(SetQtLanguage(7));
    check(7, true);
    // Setting English again leaves Qt's built-in texts for later tests; its result is not checked.
    SetQtLanguage(1);
}
