#pragma once
// The editor window's commands and the places that show them. A command is one thing the
// user can do; a place is a menu item or a tool-bar button, with the object name scripts and
// the settings know it by. Each command has one action, made at its first place; a further
// place either shows that same action (Shared) or, where it looks different on purpose, is a
// presentation of its own that runs the same command (Own: another caption, no shortcut, a
// picture, its own enabled or shown rule). An item that is no command (a sub-menu, a check
// mark kept in the settings) exists all the same, so scripts and the menus' shape see it.
#include "MenuPainting.h"
#include "ObjectNames.h"

#include <QtGlobal>

#include <vector>

namespace ql::kelmo {

struct TCommandContext;

enum class TCommandId : quint16 {
    None,
    OpenNewWindow,
    OpenDocument,
    SaveDocument,
    SaveDocumentAs,
    ToggleEditLock,
    SetAccessPassword,
    PrintTable,
    TogglePrintPreview,
    CreateReport,
    ExitProgram,
    Undo,
    Redo,
    CutCells,
    CopyCells,
    CopyCellsAsText,
    CopyCellAddress,
    CopyFormulas,
    PasteCells,
    ClearContents,
    ClearFormats,
    SelectAll,
    ShowFindBar,
    ShowReplaceBar,
    InsertPicture,
    InsertHyperlink,
    CopyTextToHints,
    FormatCells,
    ShowTablesPopup,
    WidenColumnTo600,
    RestoreColumnWidth,
    SetColumnCount,
    SetRowCount,
    ToggleHeaderEditing,
    NumberHeaderRows,
    NumberHeaderColumns,
    FocusScaleBox,
    LinkCells,
    SetCellTag,
    RemoveCellTags,
    RecalculateTable,
    EditFunctionLibrary,
    NewApplication,
    ChartSelection,
    OpenApplication,
    OpenChart,
    CheckSpelling,
    UseOrdinaryStorage,
    UseFixedLengthStorage,
    UseSharedFormatStorage,
    EditDataLengths,
    SetDefaultColumnWidth,
    UseHunspell,
    UseAspell,
    ChooseAspellLibrary,
    ApplyHeaderOption,
    ApplyNumberHeaderOption,
    ApplyNewCellsOption,
    ApplyPrintGridLines,
    ChooseIncludeFolder,
    SwitchLanguage,
    ApplyStandardButtons,
    ShowFileBar,
    ShowExtrasBar,
    ShowBorderBar,
    ShowFormatBar,
    ShowMainWindow,
    ShowPreviousWindow,
    ShowNextWindow,
    ShowHelp,
    ShowFunctionHelp,
    ShowAbout,
    AddTable,
    CopyTable,
    DeleteTable,
    RenameTable,
    MoveTableLeft,
    MoveTableRight,
    ShowNextTable,
    ShowPreviousTable,
    SortAscending,
    SortDescending,
    FitCurrentColumn,
    FitAllColumns,
    FitCurrentRow,
    FitAllRows,
    InsertRow,
    InsertColumn,
    DeleteRow,
    DeleteColumn,
    MergeCells,
    SplitCells,
    ToggleTransparentPicture,
    OpenLinkedCell,
    PickBorderColour,
    RemoveBorders,
    DrawAllBorders,
    DrawOuterBorder,
    DrawInnerBorders,
    ToggleLeftBorder,
    ToggleTopBorder,
    ToggleRightBorder,
    ToggleBottomBorder,
    ToggleDiagonalDown,
    ToggleDiagonalUp,
    MergeCellsByRows,
    ToggleBold,
    ToggleItalic,
    ToggleUnderline,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignTop,
    AlignMiddle,
    AlignBottom,
    PickTextColour,
    PickCellColour,
    ToggleProtection,
    Count
};

using TCommandRun = void (*)(TCommandContext&);

// What the command does; null for None.
TCommandRun CommandRun(TCommandId id);
// The click handler the command was known by before it was named after what it does (the name
// a description of the window gives it: "PasteStrokaMenuClick" for InsertRow, the one handler
// "BBoldClick" for bold, italic and underline), so the command is found from either name.
const char* CommandHandlerName(TCommandId id);

// Command: the place makes the command's action and gives it its name. Shared: the place
// shows that action; its name finds it too. Own: the place has an action of its own that runs
// the command and follows its check mark.
enum class TPlaceKind : quint8 { Command, Shared, Own };

enum class ItemKind : quint8 { Menu, Command, Check, Separator };

// Works: the command runs on a click. Option: a check mark kept in the settings (its command,
// when it has one, runs on a click).
enum class ItemState : quint8 { Works, Option };

struct MenuItemDef {
    const char* Parent; // object name of the menu it belongs to ("" for the menu bar)
    const char* Name;
    const char* Caption; // untranslated, context "TFormEditBase1"
    const char* Shortcut; // portable key text, or null
    ItemKind Kind;
    ItemState State;
    TCommandId Command;
    bool Checked = false;
    TMenuPaint Paint = {};
    TPlaceKind Place = TPlaceKind::Command;
};

enum class ButtonKind : quint8 { Button, Check, DropDown, Separator };

struct ToolButtonDef {
    const char* Bar;
    const char* Name;
    const char* Caption; // hint, and the text where no picture is drawn
    ButtonKind Kind;
    ItemState State;
    TCommandId Command;
    const char* DropDownMenu = nullptr; // object name of the pop-up it drops down
    int Tag = 0; // a side button's border side (TXLSide), which shows the selection's line
    TPlaceKind Place = TPlaceKind::Command;
};

// Main menu, pop-up menus (their Parent is the pop-up's name) and tool bars, in the order
// they are built: a command's first place comes first.
const std::vector<MenuItemDef>& MainMenuItems();
const std::vector<MenuItemDef>& PopupMenuItems();
const std::vector<ToolButtonDef>& ToolButtons();

// The pop-up menus of the window, by object name.
inline constexpr const char* kPopupMenus[]
    = { names::TablesPopup, names::SortPopup, names::FitWidthPopup, names::FitHeightPopup, names::SelectionPopup };

// Main-menu sub-menus that show a pop-up's items: the same actions, each also found by its
// name with "Copy" added.
struct MirroredPopup {
    const char* Popup;
    const char* Menu;
};
inline constexpr MirroredPopup kMirroredPopups[]
    = { { names::FitWidthPopup, "WidthFromTextMenu" }, { names::FitHeightPopup, "HeightFromTextMenu" },
          { names::SortPopup, "SortMenu" }, { names::TablesPopup, "ListMenu" } };
inline constexpr char kMirrorSuffix[] = "Copy";

} // namespace ql::kelmo
