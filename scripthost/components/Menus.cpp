/*
 * Keeps a tree of menu items, each wrapping a QAction, and shows it through Qt menus. Inserting an
 * item under another records the parent and rebuilds the parent's QMenu from the actions of its
 * live children. Any change to a linked item walks up to the root item, whose TMenu emits changed,
 * which becomes the script event OnChange. Clicks reach scripts as OnClick, either from Qt's
 * triggered signal or from click, with AutoCheck and radio grouping deciding the checked state.
 * declareMenuClasses publishes the item, main menu and popup menu classes to scripts.
 */
#include "Menus.h"

#include "Component.h"
#include "Controls.h"
#include "Forms.h"
#include "ModalLoops.h"
#include "PropAccess.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QKeySequence>
#include <QMenu>

namespace ql::comp {

// ---- items ----

TMenuItem::TMenuItem(QObject* parent)
    : QObject(parent)
    , m_action(new QAction(this))
{
    connect(m_action, &QAction::triggered, this, [this] {
        // Qt has toggled a checkable action already; the item's own rule decides.
        if (m_action->isCheckable()) {
            // Example: an unchecked item reads as checked here after Qt's toggle, so before is
            // false and the action is set back to unchecked. With AutoCheck, setChecked(true) then
            // checks it and clears its radio group; without AutoCheck it keeps its old state.
            const bool before = !m_action->isChecked();
            m_action->setChecked(before);
            if (autoCheck)
                setChecked(!before);
        }
        // OnClick is raised for every trigger, checkable or not, after the checked state is
        // settled.
        raiseEvent(this, "OnClick");
    });
}

TMenuItem::~TMenuItem()
{
    // Out of the item that showed it; the items it showed stay with their owners.
    if (TMenuItem* parent = m_parent.data())
        parent->remove(this);
    // Children that outlive this item drop their link to it; they are not freed here.
    for (const auto& child : m_items)
        if (child)
            child->m_parent = nullptr;
    // The submenu is freed in the body, before QObject's destructor deletes the child action that
    // points at it.
    m_submenu.reset();
}

void TMenuItem::setCaption(const QString& text)
{
    m_caption = text;
    // A caption of exactly "-" makes the item a separator line; any other text makes it a normal
    // entry again.
    m_action->setSeparator(text == QLatin1String("-"));
    m_action->setText(text);
    changed();
}

bool TMenuItem::checked() const
{
    return m_action->isChecked();
}

void TMenuItem::setChecked(bool value)
{
    // Checking a radio item first unchecks its siblings of the same group; unchecking touches no
    // sibling.
    if (value && m_radioItem)
        uncheckGroup();
    // Checkability is only switched on here, never off. A radio, AutoCheck or already checkable
    // item stays checkable when unchecked, while unchecking a plain item leaves it uncheckable and
    // the next call has no effect.
    m_action->setCheckable(value || m_radioItem || autoCheck || m_action->isCheckable());
    m_action->setChecked(value);
}

bool TMenuItem::enabled() const
{
    return m_action->isEnabled();
}

void TMenuItem::setEnabled(bool value)
{
    m_action->setEnabled(value);
}

bool TMenuItem::visible() const
{
    return m_action->isVisible();
}

void TMenuItem::setVisible(bool value)
{
    m_action->setVisible(value);
}

void TMenuItem::setShortCut(int value)
{
    m_shortCut = value;
    // Zero clears the shortcut; any other code goes through shortCutToQtKey, and a code it does
    // not know also gives an empty sequence.
    m_action->setShortcut(value ? QKeySequence(shortCutToQtKey(value)) : QKeySequence());
}

void TMenuItem::setDefault(bool value)
{
    m_default = value;
    // The default item is shown in bold; the rest of the action's font is kept.
    QFont f = m_action->font();
    f.setBold(value);
    m_action->setFont(f);
}

void TMenuItem::setRadioItem(bool value)
{
    m_radioItem = value;
    // Turning RadioItem off leaves the action checkable.
    if (value)
        m_action->setCheckable(true);
}

void TMenuItem::setGroupIndex(int value)
{
    m_groupIndex = value;
}

void TMenuItem::uncheckGroup()
{
    // An item with no parent has no siblings, so nothing is unchecked.
    TMenuItem* parent = m_parent.data();
    if (!parent)
        return;
    for (int i = 0; i < parent->count(); ++i) {
        TMenuItem* sibling = parent->item(i);
        // Siblings are unchecked through their action directly, not setChecked, so no group walk
        // starts again from them.
        if (sibling != this && sibling->m_radioItem && sibling->m_groupIndex == m_groupIndex)
            sibling->m_action->setChecked(false);
    }
}

// Freed children leave null QPointers behind until the next insert or remove purges them; count
// and item skip them, so indexes run over live items only.
int TMenuItem::count() const
{
    int n = 0;
    for (const auto& i : m_items)
        if (i)
            ++n;
    return n;
}

TMenuItem* TMenuItem::item(int index) const
{
    int n = 0;
    for (const auto& i : m_items) {
        if (!i)
            continue;
        if (n++ == index)
            return i.data();
    }
    return nullptr;
}

int TMenuItem::indexOf(const TMenuItem* item) const
{
    for (int i = 0; i < count(); ++i)
        if (this->item(i) == item)
            return i;
    // -1 when the item is not a live child of this one.
    return -1;
}

void TMenuItem::insert(int index, TMenuItem* item)
{
    // Null and self are refused silently, and so is any item above this one, found by walking up
    // the parent chain, since holding it would close a loop.
    if (!item || item == this)
        return;
    for (TMenuItem* above = this; above; above = above->m_parent.data())
        if (above == item)
            return;
    // Moving an item within the same parent removes it first, so the index then counts the list
    // without it.
    if (TMenuItem* old = item->m_parent.data())
        old->remove(item);
    // Dead entries are purged before the index is used, so it matches the positions item()
    // reports.
    std::erase_if(m_items, [](const QPointer<TMenuItem>& p) { return p.isNull(); });
    // A negative or too large index appends: with three live items, index 7 becomes 3.
    if (index < 0 || size_t(index) > m_items.size())
        index = int(m_items.size());
    m_items.insert(m_items.begin() + index, item);
    item->m_parent = this;
    rebuildSubmenu();
    changed();
}

void TMenuItem::remove(TMenuItem* item)
{
    const auto before = m_items.size();
    std::erase_if(m_items, [item](const QPointer<TMenuItem>& p) { return p.isNull() || p == item; });
    // If nothing was erased, neither the item nor a dead entry, there is no rebuild and no
    // OnChange.
    if (m_items.size() == before)
        return;
    // The parent link is cleared only when it still points here.
    if (item && item->m_parent == this)
        item->m_parent = nullptr;
    rebuildSubmenu();
    changed();
}

TMenu* TMenuItem::menu() const
{
    // The TMenu constructor sets m_menu on its root item; the walk to the top reaches it, and an
    // item whose chain ends at another root gives that root's menu, often none.
    const TMenuItem* top = this;
    while (top->m_parent)
        top = top->m_parent.data();
    return top->m_menu.data();
}

void TMenuItem::rebuildSubmenu()
{
    // Without live children the action loses its submenu and shows as a plain entry.
    if (count() == 0) {
        m_action->setMenu(nullptr);
        m_submenu.reset();
        return;
    }
    // The QMenu is made once and then refilled, so the action keeps pointing at the same submenu.
    if (!m_submenu) {
        m_submenu = std::make_unique<QMenu>();
        m_action->setMenu(m_submenu.get());
    }
    m_submenu->clear();
    for (int i = 0; i < count(); ++i)
        m_submenu->addAction(item(i)->action());
}

void TMenuItem::changed()
{
    // Items not linked into a menu raise nothing.
    if (TMenu* m = menu())
        emit m->changed();
}

void TMenuItem::click()
{
    // Unlike a triggered click, this path goes straight to setChecked; an item without AutoCheck
    // keeps its state.
    if (autoCheck)
        setChecked(!checked());
    raiseEvent(this, "OnClick");
}

// ---- menus ----

TMenu::TMenu(QObject* parent)
    : QObject(parent)
    , m_items(new TMenuItem(this))
{
    // The root item is a QObject child of the menu and is freed with it; this link is what lets
    // items below report changes.
    m_items->setMenu(this);
    connect(this, &TMenu::changed, this, [this] { raiseEvent(this, "OnChange"); });
}

TMenu::~TMenu() = default;

void TPopupMenu::popup(QPoint globalPos)
{
    // OnPopup runs before the actions are gathered, so items its handlers add, remove or hide are
    // reflected in this popup.
    raiseEvent(this, "OnPopup");
    QMenu menu;
    for (int i = 0; i < items()->count(); ++i)
        menu.addAction(items()->item(i)->action());
    // The scope lets endModalLoops close the menu and end exec; declared after the menu, it is
    // unregistered before the menu is destroyed.
    const ModalScope scope([&menu] { menu.close(); });
    menu.exec(globalPos);
}

int shortCutToQtKey(int code)
{
    // Only the low byte picks the key; the bits 0x2000, 0x4000 and 0x8000 add Shift, Ctrl and Alt.
    const int vk = code & 0xFF;
    int key = 0;
    // Digits and capital letters share their codes with Qt's keys, and 0x70 to 0x87 map onto F1 to
    // F24 in order: 0x71 gives F2.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = vk;
    else if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key_F1 + (vk - 0x70);
    else {
        switch (vk) {
        case 0x08: key = Qt::Key_Backspace; break;
        case 0x09: key = Qt::Key_Tab; break;
        case 0x0D: key = Qt::Key_Return; break;
        case 0x1B: key = Qt::Key_Escape; break;
        case 0x20: key = Qt::Key_Space; break;
        case 0x21: key = Qt::Key_PageUp; break;
        case 0x22: key = Qt::Key_PageDown; break;
        case 0x23: key = Qt::Key_End; break;
        case 0x24: key = Qt::Key_Home; break;
        case 0x25: key = Qt::Key_Left; break;
        case 0x26: key = Qt::Key_Up; break;
        case 0x27: key = Qt::Key_Right; break;
        case 0x28: key = Qt::Key_Down; break;
        case 0x2D: key = Qt::Key_Insert; break;
        case 0x2E: key = Qt::Key_Delete; break;
        // An unknown key gives 0, with no modifiers, which setShortCut turns into no shortcut.
        default: return 0;
        }
    }
    // Example: 0x4053 is Ctrl plus 0x53, the code of 'S', giving Qt::CTRL | Qt::Key_S.
    if (code & 0x2000)
        key |= Qt::SHIFT;
    if (code & 0x4000)
        key |= Qt::CTRL;
    if (code & 0x8000)
        key |= Qt::ALT;
    return key;
}

void declareMenuClasses()
{
    const TypeInfo& autoFlag = enumType("TMenuAutoFlag", { "maAutomatic", "maManual", "maParent" });
    const TypeInfo& itemAutoFlag = enumType("TMenuItemAutoFlag", { "maAutomatic", "maManual", "maParent" });

    ClassBuilder<TMenuItem> item(
        declareClassInfo("TMenuItem", "TComponent", Binding::QObject, &TMenuItem::staticMetaObject));
    // The owner passed in is ignored: the new item has no QObject parent and sits under no other
    // item.
    item.info().createComponent = [](QObject*) -> QObject* { return new TMenuItem; };
    // Stored properties are only kept for scripts to read back; the others read and write the
    // action or the item's fields.
    item.stored("Action", classType("TBasicAction"))
        .boolean("AutoCheck", [](TMenuItem& i) { return i.autoCheck; },
            [](TMenuItem& i, bool v) {
                i.autoCheck = v;
                // Switching AutoCheck off leaves the action checkable.
                if (v)
                    i.action()->setCheckable(true);
            })
        .stored("AutoHotkeys", itemAutoFlag, PropValue::ofOrd(2))
        .stored("AutoLineReduction", itemAutoFlag, PropValue::ofOrd(2))
        .stored("Bitmap", classType("TBitmap"))
        .stored("Break", enumType("TMenuBreak", { "mbNone", "mbBreak", "mbBarBreak" }))
        .text("Caption", [](TMenuItem& i) { return i.caption(); }, [](TMenuItem& i, const QString& v) { i.setCaption(v); })
        .boolean("Checked", [](TMenuItem& i) { return i.checked(); }, [](TMenuItem& i, bool v) { i.setChecked(v); })
        .stored("SubMenuImages", classType("TCustomImageList"))
        .boolean("Default", [](TMenuItem& i) { return i.isDefault(); }, [](TMenuItem& i, bool v) { i.setDefault(v); })
        .boolean("Enabled", [](TMenuItem& i) { return i.enabled(); }, [](TMenuItem& i, bool v) { i.setEnabled(v); })
        .ord("GroupIndex", tByte(), [](TMenuItem& i) { return int64_t(i.groupIndex()); },
            [](TMenuItem& i, int64_t v) { i.setGroupIndex(int(v)); })
        .stored("HelpContext", integerType("THelpContext", -2147483647 - 1, 2147483647))
        .text("Hint", [](TMenuItem& i) { return i.action()->statusTip(); },
            [](TMenuItem& i, const QString& v) { i.action()->setStatusTip(v); })
        .stored("ImageIndex", tInteger(), PropValue::ofOrd(-1))
        .boolean("RadioItem", [](TMenuItem& i) { return i.radioItem(); }, [](TMenuItem& i, bool v) { i.setRadioItem(v); })
        .ord("ShortCut", tShortCut(), [](TMenuItem& i) { return int64_t(i.shortCut()); },
            [](TMenuItem& i, int64_t v) { i.setShortCut(int(v)); })
        .boolean("Visible", [](TMenuItem& i) { return i.visible(); }, [](TMenuItem& i, bool v) { i.setVisible(v); })
        .event("OnAdvancedDrawItem", eventType("TAdvancedMenuDrawItemEvent"))
        .event("OnClick")
        .event("OnDrawItem", eventType("TMenuDrawItemEvent"))
        .event("OnMeasureItem", eventType("TMenuMeasureItemEvent"));

    ClassBuilder<TMenu> menu(declareClassInfo("TMenu", "TComponent", Binding::QObject, &TMenu::staticMetaObject));
    menu.object("Items", "TMenuItem", [](TMenu& m) { return ObjectRef(m.items()); });

    // own is filled with properties of the two menu classes and handed to both publishInOrder
    // calls below.
    ClassInfo own;
    ClassBuilder<TMenu> m(own);
    m.stored("AutoHotkeys", autoFlag)
        .stored("AutoLineReduction", autoFlag)
        .stored("AutoMerge", tBoolean())
        .stored("Images", classType("TCustomImageList"))
        .stored("OwnerDraw", tBoolean())
        .stored("Alignment", enumType("TPopupAlignment", { "paLeft", "paRight", "paCenter" }))
        .stored("AutoPopup", tBoolean(), PropValue::ofOrd(1))
        .stored("HelpContext", integerType("THelpContext", -2147483647 - 1, 2147483647))
        .stored("MenuAnimation",
            setType("TMenuAnimation",
                enumType("TMenuAnimations", { "maLeftToRight", "maRightToLeft", "maTopToBottom", "maBottomToTop", "maNone" })))
        .stored("TrackButton", enumType("TTrackButton", { "tbRightButton", "tbLeftButton" }));

    ClassInfo& mainMenu = declareClassInfo("TMainMenu", "TMenu", Binding::QObject, &TMainMenu::staticMetaObject);
    // A main menu made with a form as owner becomes that form's menu when the form has none.
    mainMenu.createComponent = [](QObject* owner) -> QObject* {
        auto* menu = new TMainMenu;
        // A form that already has a menu keeps it; the new menu is then only a component.
        if (auto* form = qobject_cast<TForm*>(owner); form && !form->menu())
            form->setMenu(menu);
        return menu;
    };
    // TMainMenu publishes no OnPopup; only TPopupMenu below does.
    publishInOrder(mainMenu,
        "AutoHotkeys AutoLineReduction AutoMerge BiDiMode Images OwnerDraw ParentBiDiMode "
        "OnChange:TMenuChangeEvent",
        &own);

    ClassInfo& popupMenu = declareClassInfo("TPopupMenu", "TMenu", Binding::QObject, &TPopupMenu::staticMetaObject);
    popupMenu.createComponent = [](QObject*) -> QObject* { return new TPopupMenu; };
    publishInOrder(popupMenu,
        "Alignment AutoHotkeys AutoLineReduction AutoPopup BiDiMode HelpContext Images MenuAnimation OwnerDraw "
        "ParentBiDiMode TrackButton OnChange:TMenuChangeEvent OnPopup",
        &own);

    // A popup is shown only for a TPopupMenu whose stored AutoPopup ordinal is nonzero; any other
    // object passed in is ignored.
    popupMenuHook() = [](QObject* menu, QPoint at) {
        if (auto* popup = qobject_cast<TPopupMenu*>(menu); popup && storedValue(ObjectRef(popup), "AutoPopup").ord)
            popup->popup(at);
    };
}

} // namespace ql::comp
