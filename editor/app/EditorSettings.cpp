/*
 * Reads and writes the editor's settings file. It keeps the recent-files list under a fixed count
 * of numbered keys, and the Aspell library path and include folder in file-scope variables.
 * ReadSettings applies the stored values to a window: placement, options and their menu check
 * marks, spell engine, column width, data lengths, storage mode and tool bars. BindOptionItems
 * makes m_options follow the option items' check marks, so a later click changes the options
 * directly. WriteSettings writes those values back, first taking the Aspell language from the
 * checked item of its menu.
 */
#include "EditorSettings.h"

#include "DocumentSession.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "SettingsKeys.h"
#include "SpellCommands.h"

#include "AnsiText.h"
#include "Compile.h"
#include "IniFile.h"
#include "KelmoLang.h"
#include "WindowPlacement.h"
#include "XLSheet.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolBar>

namespace ql::kelmo {
namespace {

const QString Setup = QLatin1String(keys::Setup);
const QString Orthography = QLatin1String(keys::Orthography);
const QString OldFile = QLatin1String(keys::RecentFiles);

// These hold one value for the whole program: whichever ReadSettings or setter ran last.
QString includeFolder;
QString aspellLibrary;

// The data lengths of the settings and the document fields they fill.
struct LengthKey {
    const char* Key;
    int Default;
    int32_t TArrayList::*Field;
};
constexpr LengthKey kLengthKeys[] = {
    { keys::FontNameLength, 40, &TArrayList::FontNameLength },
    { keys::FormatLength, 30, &TArrayList::FormatLength },
    { keys::FormulaLength, 100, &TArrayList::FormulaLength },
    { keys::HintLength, 30, &TArrayList::HintLength },
    { keys::LinkLength, 50, &TArrayList::LinkLength },
};

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

QStringList RecentFiles(const IniFile& ini)
{
    QStringList files;
    // The list always has kRecentFileCount entries, with an empty string for a missing key, so key
    // n is entry n - 1.
    for (int n = 1; n <= kRecentFileCount; ++n)
        files << ini.readString(OldFile, QString::number(n));
    return files;
}

QStringList RecentFiles()
{
    return RecentFiles(IniFile(EditorSettingsFile()));
}

bool AddRecentFile(IniFile& ini, const QString& fileName)
{
    const QStringList files = RecentFiles(ini);
    // A name already listed keeps its place and nothing is written.
    if (files.contains(fileName))
        return true;
    // The first empty key takes the new name.
    for (int n = 1; n <= kRecentFileCount; ++n) {
        if (files[n - 1].isEmpty())
            return ini.writeString(OldFile, QString::number(n), fileName);
    }
    bool written = true;
    // When every key is full, each entry moves one key down, starting from the end so no entry is
    // overwritten before it has been copied. With a count of 5, 4 moves to 5, 3 to 4, 2 to 3 and 1
    // to 2, then the new name goes into 1 and the old fifth entry is dropped.
    for (int n = kRecentFileCount - 1; n >= 1; --n) {
        if (!files[n - 1].isEmpty())
            written = ini.writeString(OldFile, QString::number(n + 1), files[n - 1]) && written;
    }
    return ini.writeString(OldFile, QStringLiteral("1"), fileName) && written;
}

bool AddRecentFile(const QString& fileName)
{
    IniFile ini(EditorSettingsFile());
    return AddRecentFile(ini, fileName);
}

QString AspellLibraryFile()
{
    return aspellLibrary;
}

void SetAspellLibraryFile(const QString& file)
{
    aspellLibrary = file;
}

QString IncludeFolder()
{
    return includeFolder;
}

void SetIncludeFolder(const QString& folder)
{
    includeFolder = folder;
    // When the compile form exists, its include folder follows the new value, converted by toAnsi.
    if (FormCompileAndRun)
        FormCompileAndRun->IncludeDir = toAnsi(folder);
}

void TFormEditBase1::ReadSettings()
{
    const IniFile ini(EditorSettingsFile());
    // The window's placement is applied before anything else is read.
    ApplyWindowPlacement(this, ini);

    m_options = ReadOptions(ini);
    aspellLibrary = ini.readString(Orthography, key(keys::AspellLibrary));
    TCommandContext c = Context();
    // 0 chooses Hunspell and 1 chooses Aspell.
    if (m_options.SpellEngine == 0) {
        HunSpell1Click(c);
    } else if (m_options.SpellEngine == 1) {
        ASpell1Click(c);
        // With no stored language, the item with tag 0 is looked up; when there is no such item,
        // no language is chosen.
        if (QAction* language = AspellLanguageItem(m_options.AspellLanguage.value_or(0)))
            LangASpellItemClick(language);
    } else {
        // Another number chooses no engine; the marks still show Hunspell's, as written back.
        m_options.SpellEngine = 0;
    }

    for (const OptionKey& option : OptionKeys()) {
        // Setting a check mark fires toggled, so once BindOptionItems has run, the bound handler
        // writes back the value it was just given.
        if (QAction* item = Action(key(option.Key)))
            item->setChecked(m_options.*option.Field);
    }

    XLSheet1->SetColDefWidth(ini.readInteger(Setup, key(keys::DefaultColumnWidth), XLSheet1->ColDefWidth()));
    // With CreateHeader on, the column count is capped at 100.
    if (m_options.CreateHeader && XLSheet1->GetSize(-1, axCols) > 100)
        XLSheet1->SetSize(-1, axCols, 100);

    DefLenPole = ini.readInteger(Setup, key(keys::DefaultDataLength), 200);
    for (const LengthKey& length : kLengthKeys)
        Document().Base().*length.Field = ini.readInteger(Setup, key(length.Key), length.Default);

    SetIncludeFolder(ini.readString(Setup, key(keys::IncludeFolder)));

    // A number outside 1..3 is kept as the file's byte, and no menu item is checked.
    const int stored = ini.readInteger(Setup, key(keys::StorageMode), 3);
    // The raw byte is kept even when it names no valid mode, so WriteSettings writes it back
    // unchanged.
    Document().Base().StorageMode = TStorageMode(uint8_t(stored));
    // Only a valid number selects a storage mode in the session.
    if (const std::optional<TStorageMode> mode = StorageModeFromNumber(stored))
        Session().ChooseStorageMode(*mode);

    ApplyOptionsToSheet();
    // The switches P1 to P4 show and hide the tool bars.
    ToolBarEditBase3->setVisible(m_options.MainToolBar);
    ToolBarEditBase1->setVisible(m_options.ExtraToolBar);
    StandardBar->setVisible(m_options.BorderToolBar);
    FormattingBar->setVisible(m_options.FormattingToolBar);
}

void TFormEditBase1::BindOptionItems()
{
    // The options follow their items' check marks, whoever sets them: a click, the settings
    // file, a script or the item's twin.
    const auto bind = [this](const QString& name, bool TEditorOptions::*field) {
        if (QAction* item = Action(name))
            connect(item, &QAction::toggled, this, [this, field](bool on) { m_options.*field = on; });
    };
    for (const OptionKey& option : OptionKeys())
        bind(key(option.Key), option.Field);
    bind(QStringLiteral("SortWithStolb"), &TEditorOptions::SortWithOtherColumns);
    if (QAction* hunspell = Action(QStringLiteral("HunSpell1")))
        connect(hunspell, &QAction::toggled, this, [this](bool on) { m_options.SpellEngine = on ? 0 : 1; });
}

void TFormEditBase1::WriteSettings()
{
    IniFile ini(EditorSettingsFile());
    WriteWindowPlacement(ini, this);
    ini.writeInteger(Setup, key(keys::DefaultColumnWidth), XLSheet1->ColDefWidth());
    ini.writeInteger(Setup, key(keys::DefaultDataLength), DefLenPole);
    ini.writeString(Orthography, key(keys::AspellLibrary), aspellLibrary);
    for (const LengthKey& length : kLengthKeys)
        ini.writeInteger(Setup, key(length.Key), Document().Base().*length.Field);
    ini.writeInteger(Setup, key(keys::StorageMode), StoredByte(Document().Base().StorageMode));
    ini.writeString(Setup, key(keys::IncludeFolder), IncludeFolder());
    ini.writeInteger(Setup, key(keys::Language), ProgramLanguage);
    // The Aspell language is the one its menu shows, once the engine has listed its languages.
    m_options.AspellLanguage.reset();
    if (QMenu* languages = Menu(QStringLiteral("LangASpell2"))) {
        for (QAction* item : languages->actions()) {
            if (item->isChecked())
                m_options.AspellLanguage = item->property("Tag").toInt();
        }
    }
    // The options are written only after AspellLanguage has been updated, so the language read
    // from the menu is the one saved.
    WriteOptions(ini, m_options);
}

} // namespace ql::kelmo
