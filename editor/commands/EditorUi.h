#pragma once
// The shape of the editor window's menus and tool bars, as tables: every item that a part of
// the editor names, in menu order, with its object name, caption, shortcut and handler. An
// item whose command is not built yet has no handler: it exists (so scripts and the menus'
// shape see it) and stays disabled.
#include "ObjectNames.h"

#include <QtGlobal>

#include <vector>

namespace ql::kelmo {

class TFormEditBase1;

enum class ItemKind : quint8 { Menu, Command, Check, Separator };

// Works: the handler runs on a click. Option: a check mark kept in the settings (its handler,
// when it has one, runs on a click).
enum class ItemState : quint8 { Works, Option };

using ItemHandler = void (*)(TFormEditBase1&);

struct MenuItemDef {
    const char* Parent; // object name of the menu it belongs to ("" for the menu bar)
    const char* Name;
    const char* Caption; // untranslated, context "TFormEditBase1"
    const char* Shortcut; // portable key text, or null
    ItemKind Kind;
    ItemState State;
    ItemHandler Handler;
    bool Checked = false;
    int Tag = 0;
};

enum class ButtonKind : quint8 { Button, Check, DropDown, Separator };

struct ToolButtonDef {
    const char* Bar;
    const char* Name;
    const char* Caption; // hint, and the text where no picture is drawn
    ButtonKind Kind;
    ItemState State;
    ItemHandler Handler;
    const char* DropDownMenu = nullptr; // object name of the pop-up it drops down
    int Tag = 0;
};

// Main menu, pop-up menus (their Parent is the pop-up's name) and tool bars.
const std::vector<MenuItemDef>& MainMenuItems();
const std::vector<MenuItemDef>& PopupMenuItems();
const std::vector<ToolButtonDef>& ToolButtons();

// The pop-up menus of the window, by object name.
inline constexpr const char* kPopupMenus[]
    = { names::TablesPopup, names::SortPopup, names::FitWidthPopup, names::FitHeightPopup, names::SelectionPopup };

} // namespace ql::kelmo
