#pragma once
// Menus: main menus (a bar above their form's client area), popup menus and the items of both.
// An item is a component with an action; an item with items of its own opens a submenu. Items
// belong to their owner as components; which menu shows them is a separate, non-owning link, so
// freeing an item takes it out of its menu and freeing a menu leaves items owned by others.
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace ql::comp {

class TMenu;

class TMenuItem : public QObject {
    Q_OBJECT
public:
    explicit TMenuItem(QObject* parent = nullptr);
    ~TMenuItem() override;

    QAction* action() const { return m_action; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& text);
    bool checked() const;
    void setChecked(bool value);
    bool enabled() const;
    void setEnabled(bool value);
    bool visible() const;
    void setVisible(bool value);
    int shortCut() const { return m_shortCut; }
    void setShortCut(int value);
    bool isDefault() const { return m_default; }
    void setDefault(bool value);
    bool radioItem() const { return m_radioItem; }
    void setRadioItem(bool value);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int value);
    bool autoCheck = false;

    // The items shown under this one.
    int count() const;
    TMenuItem* item(int index) const;
    int indexOf(const TMenuItem* item) const;
    // Adds (or moves) an item under this one; an item cannot hold itself or an item above it.
    void insert(int index, TMenuItem* item);
    void add(TMenuItem* item) { insert(count(), item); }
    void remove(TMenuItem* item);
    TMenuItem* parentItem() const { return m_parent.data(); }
    // The menu at the top of the chain of items, if any.
    TMenu* menu() const;
    void setMenu(TMenu* menu) { m_menu = menu; }

    // The submenu that shows this item's items; nullptr while it has none.
    QMenu* submenu() const { return m_submenu.get(); }
    // Runs the item's click: checks it (AutoCheck) and raises OnClick.
    void click();

private:
    void changed();
    void rebuildSubmenu();
    void uncheckGroup();

    QAction* m_action;
    std::unique_ptr<QMenu> m_submenu;
    QString m_caption;
    int m_shortCut = 0;
    bool m_default = false;
    bool m_radioItem = false;
    int m_groupIndex = 0;
    std::vector<QPointer<TMenuItem>> m_items;
    QPointer<TMenuItem> m_parent;
    QPointer<TMenu> m_menu;
};

class TMenu : public QObject {
    Q_OBJECT
public:
    explicit TMenu(QObject* parent = nullptr);
    ~TMenu() override;

    // The root item, whose items the menu shows.
    TMenuItem* items() const { return m_items; }

signals:
    // Something the menu shows changed.
    void changed();

private:
    TMenuItem* m_items;
};

class TMainMenu : public TMenu {
    Q_OBJECT
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
    Q_OBJECT
public:
    using TMenu::TMenu;
    // Raises OnPopup, shows the menu at a point of the screen and waits until it closes.
    void popup(QPoint globalPos);
};

// The platform's shortcut code (key code + 0x2000 Shift + 0x4000 Ctrl + 0x8000 Alt) as a Qt key.
int shortCutToQtKey(int code);

void declareMenuClasses();

} // namespace ql::comp
