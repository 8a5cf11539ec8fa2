#pragma once
// The sections and keys of the editor's settings file (EditorSettingsFile()). Older versions
// and the suite's other programs read the same file, so none of them changes:
// tests/data/editor/settings-keys.txt pins them. The options with their fields and defaults are
// in EditorOptions.h. Two belong to code the programs share:
// section "MainWinPos" (common/ui/WindowPlacement.cpp) and "Lang" of "Setup"
// (common/ui/KelmoLang.cpp, which Charts reads too).
namespace ql::kelmo::keys {

inline constexpr char Setup[] = "Setup";
inline constexpr char Orthography[] = "Orthography";
// The recent files, keys "1" to "5".
inline constexpr char RecentFiles[] = "OldFile";
// The trusted bases, keys "1", "2", ... (FormulaTrust.h).
inline constexpr char FormulaTrust[] = "FormulaTrust";

// [Setup]
inline constexpr char DefaultColumnWidth[] = "DefWidth";
inline constexpr char DefaultDataLength[] = "DefLenPole";
inline constexpr char FontNameLength[] = "LenFN";
inline constexpr char FormatLength[] = "LenF";
inline constexpr char FormulaLength[] = "LenFm";
inline constexpr char HintLength[] = "LenH";
inline constexpr char LinkLength[] = "LenRS";
inline constexpr char StorageMode[] = "MSave";
inline constexpr char IncludeFolder[] = "Path";
inline constexpr char Language[] = "Lang";
inline constexpr char FormulaTimeLimit[] = "FormulaTimeLimit";
// Written beside "AutoClearMemMenu", which is the one read back.
inline constexpr char TrimMemory[] = "ClearMem";

// [Setup] The check-mark options, "1" or "0", each under its menu item's object name.
inline constexpr char CutAsText[] = "CutAsTextMenu";
inline constexpr char CreateHeader[] = "CreateHeadMenu";
inline constexpr char FitHeightAfterEdit[] = "AutoSizeHeightMenu";
inline constexpr char FitWidthAfterEdit[] = "AutoSizeWidthMenu";
inline constexpr char NumberHeader[] = "AutoNumMenu";
inline constexpr char NewCellsFilled[] = "AutoNewCellMenu";
inline constexpr char SortWithOtherColumns[] = "SortWithStolb2";
inline constexpr char WriteIndexFile[] = "CreateidxMenu";
inline constexpr char SaveAfterLinkedChange[] = "SaveSvyas";
inline constexpr char PrintGridLines[] = "PrintGridLinesMenu";
inline constexpr char AutoTrimMemory[] = "AutoClearMemMenu";
inline constexpr char StandardButtons[] = "StandartMenu";
inline constexpr char MainToolBar[] = "P1";
inline constexpr char ExtraToolBar[] = "P2";
inline constexpr char BorderToolBar[] = "P3";
inline constexpr char FormattingToolBar[] = "P4";

// [Orthography]
inline constexpr char AspellLibrary[] = "DirASpell";
inline constexpr char SpellEngine[] = "Dictionary"; // 0 Hunspell, 1 Aspell
inline constexpr char AspellLanguage[] = "LangASpell";

} // namespace ql::kelmo::keys
