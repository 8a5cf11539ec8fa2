#pragma once
// The options of an editor window's settings menu and the settings read with them, each with
// its key in the settings file (SettingsKeys.h, tests/data/editor/settings-keys.txt). A window
// reads them when it is made and keeps them; its option items set them when checked or
// unchecked. Only the main window writes its own when it closes: an option changed in another
// window lasts as long as that window.
#include <optional>
#include <vector>

namespace ql {
class IniFile;
}

namespace ql::kelmo {

struct TEditorOptions {
    bool CutAsText = false; // [Setup] CutAsTextMenu
    bool CreateHeader = true; // [Setup] CreateHeadMenu
    bool FitHeightAfterEdit = true; // [Setup] AutoSizeHeightMenu
    bool FitWidthAfterEdit = false; // [Setup] AutoSizeWidthMenu
    bool NumberHeader = false; // [Setup] AutoNumMenu
    bool NewCellsFilled = false; // [Setup] AutoNewCellMenu
    bool SortWithOtherColumns = false; // [Setup] SortWithStolb2 (also the sort pop-up's SortWithStolb)
    bool WriteIndexFile = true; // [Setup] CreateidxMenu
    bool SaveAfterLinkedChange = true; // [Setup] SaveSvyas
    bool PrintGridLines = true; // [Setup] PrintGridLinesMenu
    bool TrimMemory = false; // [Setup] AutoClearMemMenu, written as ClearMem too (never read)
    bool StandardButtons = false; // [Setup] StandartMenu
    bool MainToolBar = true; // [Setup] P1
    bool ExtraToolBar = true; // [Setup] P2
    bool BorderToolBar = true; // [Setup] P3
    bool FormattingToolBar = true; // [Setup] P4
    unsigned FormulaTimeLimit = 10; // [Setup] FormulaTimeLimit: seconds, 1..3600 (else 10)
    int SpellEngine = 0; // [Orthography] Dictionary: 0 Hunspell, 1 Aspell
    // [Orthography] LangASpell: the Aspell language; written only when one is chosen.
    std::optional<int> AspellLanguage;
};

// A check-mark option: its key (SettingsKeys.h: its item's object name), field and default.
struct OptionKey {
    const char* Key;
    bool TEditorOptions::*Field;
    bool Default;
};
// The check-mark options, in the order they are written.
const std::vector<OptionKey>& OptionKeys();

TEditorOptions ReadOptions(const IniFile& ini);
void WriteOptions(IniFile& ini, const TEditorOptions& options);

} // namespace ql::kelmo
