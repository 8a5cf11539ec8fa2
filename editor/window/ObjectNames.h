#pragma once
// The object names of the editor's windows and of what they are made of. Scripts find
// windows and controls by them (the script host looks names up in the window's tree), saved
// settings and tests name them, so none of them changes with the code around it:
// tests/data/editor/object-names.txt pins every one, the controls inside the dialogs too.
// Menu items and tool-bar actions are named in the command tables (EditorUi.cpp).
#include "HostFormNames.h"

namespace ql::kelmo::names {

// The windows: the main window, and an extra window's prefix followed by its slot.
inline constexpr const char* MainWindow = host::EditorMainForm;
inline constexpr const char* ExtraWindowPrefix = host::EditorExtraFormPrefix;

// What every window is made of.
inline constexpr char Sheet[] = "XLSheet1";
inline constexpr char CentralPanel[] = "Panel1";
inline constexpr char Grid[] = "StringGridTable";
inline constexpr char Tabs[] = "TabSet";
inline constexpr char SearchBar[] = "Panel2";
inline constexpr char StartPage[] = "Panel3";
inline constexpr char MainMenu[] = "MainMenuEditBase1";
inline constexpr char FileBar[] = "ToolBarEditBase3";
inline constexpr char ExtrasBar[] = "ToolBarEditBase1";
inline constexpr char AppBar[] = "ToolBarEditBase2";
inline constexpr char FormatBar[] = "FormattingBar";
inline constexpr char BorderBar[] = "StandardBar";
inline constexpr char TablesPopup[] = "PopupMenuEditBase1";
inline constexpr char SortPopup[] = "PopupMenuEditBase3";
inline constexpr char FitWidthPopup[] = "PopupMenuEditBase4";
inline constexpr char FitHeightPopup[] = "PopupMenuEditBase5";
inline constexpr char SelectionPopup[] = "SelectionMenu";
inline constexpr char ScaleBox[] = "ScaleSelector";
inline constexpr char FontBox[] = "FontSelector";
inline constexpr char SizeBox[] = "SizeSelector";
inline constexpr char StatusBar[] = "StatusBar";
inline constexpr char StatusPanelPrefix[] = "StatusPanel"; // then 0, 1, 2
inline constexpr char Progress[] = "LoadProgress";
inline constexpr char ColourPopup[] = "PopupColors";
inline constexpr char ColourBox[] = "Colors";
inline constexpr char MoreColours[] = "ColorSpeedButtons";
inline constexpr char MenuStyle[] = "MenuStyle";
inline constexpr char MenuPainter[] = "MenuPainter";
inline constexpr char Printer[] = "WindowPrinter";
inline constexpr char ReloadTimer[] = "ReloadTimer";
inline constexpr char SlideTimer[] = "Timer1"; // the start page's
// Made per window from the function library and the Aspell languages.
inline constexpr char AppButtonPrefix[] = "AppButton"; // then the library entry
inline constexpr char AspellLanguagePrefix[] = "LangASpellItem"; // then the language number

// The dialogs.
inline constexpr char LinkDialog[] = "ComunicForm";
inline constexpr char CopyTableDialog[] = "CopyTableForm";
inline constexpr const char* HyperlinkDialog = host::HyperlinkForm;
inline constexpr char DataLengthDialog[] = "FormLenPoleEditBase";
inline constexpr char FunctionLibraryDialog[] = "ScriptForm";
inline constexpr char SpellWordDialog[] = "frmRVSpellWord";

} // namespace ql::kelmo::names
