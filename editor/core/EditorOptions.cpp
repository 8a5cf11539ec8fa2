/*
 * Reads and writes the editor's options in a settings file. A static table of keys, member
 * pointers and defaults drives the check-mark options in both directions, so adding a row there
 * covers reading and writing alike. The formula time limit and the two spelling settings are
 * handled one by one beside the table; the time limit is checked against its range on reading.
 */
#include "EditorOptions.h"

#include "SettingsKeys.h"

#include "IniFile.h"

namespace ql::kelmo {
namespace {

constexpr unsigned kDefaultFormulaTimeLimit = 10;
constexpr unsigned kLongestFormulaTimeLimit = 3600;

// Each key name is turned into a QString from Latin-1 bytes.
QString settingKey(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

const std::vector<OptionKey>& OptionKeys()
{
    using O = TEditorOptions;
    // The table is built once on first call and shared; its order is the order WriteOptions
    // writes.
    static const std::vector<OptionKey> options = {
        { keys::CutAsText, &O::CutAsText, false },
        { keys::CreateHeader, &O::CreateHeader, true },
        { keys::FitHeightAfterEdit, &O::FitHeightAfterEdit, true },
        { keys::FitWidthAfterEdit, &O::FitWidthAfterEdit, false },
        { keys::NumberHeader, &O::NumberHeader, false },
        { keys::NewCellsFilled, &O::NewCellsFilled, false },
        { keys::SortWithOtherColumns, &O::SortWithOtherColumns, false },
        { keys::WriteIndexFile, &O::WriteIndexFile, true },
        { keys::SaveAfterLinkedChange, &O::SaveAfterLinkedChange, true },
        { keys::PrintGridLines, &O::PrintGridLines, true },
        { keys::AutoTrimMemory, &O::TrimMemory, false },
        { keys::StandardButtons, &O::StandardButtons, false },
        { keys::MainToolBar, &O::MainToolBar, true },
        { keys::ExtraToolBar, &O::ExtraToolBar, true },
        { keys::BorderToolBar, &O::BorderToolBar, true },
        { keys::FormattingToolBar, &O::FormattingToolBar, true },
    };
    return options;
}

TEditorOptions ReadOptions(const IniFile& ini)
{
    const QString setup = settingKey(keys::Setup);
    const QString orthography = settingKey(keys::Orthography);
    TEditorOptions options;
    for (const OptionKey& option : OptionKeys())
        options.*option.Field = ini.readBool(setup, settingKey(option.Key), option.Default);
    // Examples: 0 or -5 give 10, 4000 gives 10, 60 gives 60.
    const int seconds = ini.readInteger(setup, settingKey(keys::FormulaTimeLimit), int(kDefaultFormulaTimeLimit));
    // No limit at all would let one formula hold the editor for good.
    options.FormulaTimeLimit
        = seconds >= 1 && unsigned(seconds) <= kLongestFormulaTimeLimit ? unsigned(seconds) : kDefaultFormulaTimeLimit;
    // The spelling values are taken as they stand; ReadOptions always fills AspellLanguage, 0 when
    // the key is absent, so writing back what was read always writes it.
    options.SpellEngine = ini.readInteger(orthography, settingKey(keys::SpellEngine), 0);
    options.AspellLanguage = ini.readInteger(orthography, settingKey(keys::AspellLanguage), 0);
    return options;
}

void WriteOptions(IniFile& ini, const TEditorOptions& options)
{
    const QString setup = settingKey(keys::Setup);
    const QString orthography = settingKey(keys::Orthography);
    ini.writeInteger(setup, settingKey(keys::FormulaTimeLimit), int(options.FormulaTimeLimit));
    // TrimMemory goes under this key here and again under the table's key; ReadOptions reads only
    // the table's.
    ini.writeBool(setup, settingKey(keys::TrimMemory), options.TrimMemory);
    ini.writeInteger(orthography, settingKey(keys::SpellEngine), options.SpellEngine);
    if (options.AspellLanguage)
        ini.writeInteger(orthography, settingKey(keys::AspellLanguage), *options.AspellLanguage);
    for (const OptionKey& option : OptionKeys())
        ini.writeBool(setup, settingKey(option.Key), options.*option.Field);
}

} // namespace ql::kelmo
