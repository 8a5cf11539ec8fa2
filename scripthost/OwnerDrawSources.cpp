/*
 * Hooks scripts' drawing events into Qt's painting of owner-drawn controls. watchOwnerDrawSource,
 * given an object and a lowercase event name, installs at most once per control an item delegate
 * for list and combo boxes, a paint filter for a combo box's edit field or a tab bar, or a single
 * application-wide filter for menus; installStringGridCellSource installs the delegate for grid
 * cells. When painting, each hook reads the control's stored style values to decide whether the
 * script draws, opens a canvas scope on Qt's painter and raises the event with the item's index
 * and rectangle. Because handlers may destroy controls, the hooks hold QPointers and check them
 * between events.
 */
#include "OwnerDrawSources.h"

#include "Canvas.h"
#include "Component.h"
#include "Controls.h"
#include "Menus.h"
#include "PageControls.h"
#include "StandardControls.h"
#include "StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTabBar>

namespace ql {

namespace {

using comp::raiseEvent;

ql::Variant drawNumber(int v)
{
    return ql::Variant::fromInt(v);
}

int64_t storedOrd(QWidget* control, const char* name)
{
    // Reads the ordinal of a stored value by property name; used here for style enumerations and
    // on/off flags.
    return comp::storedValue(comp::ObjectRef(static_cast<QObject*>(control)), name).ord;
}

// The platform's rectangle: left, top, right, bottom, the last two outside it.
void appendRect(std::vector<ql::Variant>& args, const QRect& r)
{
    args.push_back(drawNumber(r.left()));
    args.push_back(drawNumber(r.top()));
    // QRect's right() and bottom() are inclusive, so one is added: QRect(10, 20, 30, 15) goes out
    // as 10, 20, 40, 35.
    args.push_back(drawNumber(r.right() + 1));
    args.push_back(drawNumber(r.bottom() + 1));
}

enum class ItemControl { ListBox, ComboBox, StringGrid };

// The items of a list box or combo box and the cells of a string grid, drawn as the control's
// style says: by the platform's look, or by the script through the control's canvas.
class ScriptItemDelegate : public QStyledItemDelegate {
public:
    // The control is the delegate's Qt parent, so the delegate goes away with it.
    ScriptItemDelegate(QWidget* control, ItemControl kind)
        : QStyledItemDelegate(control)
        , m_control(control)
        , m_kind(kind)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Once the control is gone, rows draw as Qt draws them.
        if (!m_control) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (m_kind == ItemControl::StringGrid) {
            paintCell(painter, option, index);
            return;
        }
        // A virtual list box asks the script for the row's data each time the row is painted,
        // whether or not it is owner-drawn.
        if (m_kind == ItemControl::ListBox && listStyle() == ListStyle::Virtual)
            raiseEvent(m_control, "OnData", { drawNumber(index.row()) });
        if (!ownerDrawn()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        comp::CanvasPaintScope scope(m_control, painter, selected);
        std::vector<ql::Variant> args { drawNumber(index.row()) };
        appendRect(args, option.rect);
        // The arguments are the row and the four rectangle values; a false result means no handler
        // ran.
        if (!raiseEvent(m_control, "OnDrawItem", args)) {
            // Without a handler the item is drawn as the platform draws it: filled, its text at
            // two pixels from the left.
            comp::TCanvasObject& canvas = comp::controlCanvas(m_control);
            canvas.fillRect(option.rect);
            canvas.textOut(option.rect.topLeft() + QPoint(2, 0), index.data(Qt::DisplayRole).toString());
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!m_control || m_kind == ItemControl::StringGrid || !ownerDrawn())
            return size;
        // Every owner-drawn item takes the stored ItemHeight; for variable height the script is
        // told the row and that height.
        const int height = int(storedOrd(m_control, "ItemHeight"));
        size.setHeight(height);
        if (variableHeight())
            raiseEvent(m_control, "OnMeasureItem", { drawNumber(index.row()), drawNumber(height) });
        return size;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (m_control && m_kind == ItemControl::StringGrid) {
            // The mask first, then the text, as the grid's editor asks for them.
            const QString text = index.data(Qt::EditRole).toString();
            // A handler may destroy the grid, so the second event is raised only while it still
            // exists.
            QPointer<QWidget> alive(m_control);
            raiseEvent(m_control, "OnGetEditMask",
                { drawNumber(index.column()), drawNumber(index.row()), ql::Variant::fromString(QString()) });
            if (alive)
                raiseEvent(m_control, "OnGetEditText",
                    { drawNumber(index.column()), drawNumber(index.row()), ql::Variant::fromString(text) });
        }
        // The editor is still filled from the model after both events.
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    // The order follows the stored ordinals: 0 is Standard through 4 VirtualOwnerDraw, read by
    // casting in listStyle.
    enum class ListStyle { Standard, OwnerDrawFixed, OwnerDrawVariable, Virtual, VirtualOwnerDraw };

    ListStyle listStyle() const { return ListStyle(storedOrd(m_control, "Style")); }

    // The combo box keeps its style apart from the stored table.
    int64_t comboStyle() const { return storedOrd(m_control, "ComboStyle"); }

    bool ownerDrawn() const
    {
        if (m_kind == ItemControl::ComboBox)
            return comboStyle() == 3 || comboStyle() == 4;
        const ListStyle s = listStyle();
        return s == ListStyle::OwnerDrawFixed || s == ListStyle::OwnerDrawVariable || s == ListStyle::VirtualOwnerDraw;
    }

    bool variableHeight() const
    {
        return m_kind == ItemControl::ComboBox ? comboStyle() == 4 : listStyle() == ListStyle::OwnerDrawVariable;
    }

    // With DefaultDrawing the grid draws the cell, then the script draws over it.
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        if (storedOrd(m_control, "DefaultDrawing") != 0)
            QStyledItemDelegate::paint(painter, option, index);
        comp::CanvasPaintScope scope(m_control, painter, option.state & QStyle::State_Selected);
        std::vector<ql::Variant> args { drawNumber(index.column()), drawNumber(index.row()) };
        appendRect(args, option.rect);
        // Every cell raises OnDrawCell with column, row and rectangle, drawn over the default cell
        // when DefaultDrawing is set.
        raiseEvent(m_control, "OnDrawCell", args);
    }

    QPointer<QWidget> m_control;
    ItemControl m_kind;
};

// Tabs drawn by the script: the tab bar paints its tabs, then the script draws over each.
class TabOwnerDrawFilter : public QObject {
public:
    // Parented to the tab bar, so the filter is freed with it.
    TabOwnerDrawFilter(QWidget* control, QTabBar* bar)
        : QObject(bar)
        , m_control(control)
        , m_bar(bar)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Anything but a paint of the watched bar, or a paint when the script does not draw tabs,
        // passes on unchanged.
        if (event->type() != QEvent::Paint || watched != m_bar || !m_control || !ownerDrawn())
            return false;
        // QWidget::event is protected, so the call goes through QObject's public declaration; the
        // bar paints its tabs first.
        static_cast<QObject*>(m_bar.data())->event(event);
        QPainter painter(m_bar);
        QPointer<QWidget> alive(m_control);
        // The loop stops as soon as a handler has destroyed the control or the bar.
        for (int i = 0; i < m_bar->count() && alive && m_bar; ++i) {
            comp::CanvasPaintScope scope(m_control, &painter, i == m_bar->currentIndex());
            // The rectangle in the control's own coordinates.
            const QRect r = m_bar->tabRect(i).translated(m_bar->mapTo(m_control, QPoint(0, 0)));
            std::vector<ql::Variant> args { drawNumber(i) };
            appendRect(args, r);
            // A tab set also says whether the tab is the selected one.
            if (dynamic_cast<comp::TTabSet*>(m_control.data()))
                args.push_back(drawNumber(i == m_bar->currentIndex() ? 1 : 0));
            raiseEvent(m_control, "OnDrawTab", args);
        }
        // True swallows the paint, so Qt does not paint the bar a second time over the script's
        // drawing.
        return true;
    }

private:
    bool ownerDrawn() const
    {
        if (dynamic_cast<comp::TTabSet*>(m_control.data()))
            return storedOrd(m_control, "Style") == 1; // tsOwnerDraw
        return storedOrd(m_control, "OwnerDraw") != 0;
    }

    QPointer<QWidget> m_control;
    QPointer<QTabBar> m_bar;
};

// The edit field of an owner-drawn combo box shows its chosen item: the box paints its frame and
// button, then the script draws the item into the field.
class ComboFieldOwnerDrawFilter : public QObject {
public:
    explicit ComboFieldOwnerDrawFilter(QComboBox* combo)
        : QObject(combo)
        , m_combo(combo)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type first: a box being destroyed is no combo box any more.
        if (event->type() != QEvent::Paint || watched != m_combo || !ownerDrawn() || m_combo->currentIndex() < 0)
            return false;
        static_cast<QObject*>(m_combo.data())->event(event);
        QPainter painter(m_combo);
        const QRect field = comboEditField(m_combo);
        // The item is drawn as selected while the box has focus.
        comp::CanvasPaintScope scope(m_combo, &painter, m_combo->hasFocus());
        std::vector<ql::Variant> args { drawNumber(m_combo->currentIndex()) };
        appendRect(args, field);
        raiseEvent(m_combo, "OnDrawItem", args);
        return true;
    }

private:
    bool ownerDrawn() const
    {
        const int64_t style = storedOrd(m_combo, "ComboStyle");
        return style == 3 || style == 4;
    }

    QPointer<QComboBox> m_combo;
};

// Menu items of menus with OwnerDraw: every menu and menu bar measures them when it shows and
// draws them as the platform does, then tells each item where it was drawn.
class MenuOwnerDrawFilter : public QObject {
public:
    // Installed on the application, so it sees every object's events; only shows and paints of
    // menus and menu bars with owner-drawn items are handled.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        if (!paint && event->type() != QEvent::Show)
            return false;
        auto* menu = qobject_cast<QWidget*>(watched);
        if (!menu || (!qobject_cast<QMenu*>(menu) && !qobject_cast<QMenuBar*>(menu)))
            return false;
        // Only actions whose parent is a menu item with an OwnerDraw menu count; QPointers since
        // handlers may destroy items.
        std::vector<QPointer<comp::TMenuItem>> items;
        for (QAction* action : menu->actions())
            if (auto* item = qobject_cast<comp::TMenuItem*>(action->parent()); item && ownerDrawn(item))
                items.emplace_back(item);
        if (items.empty())
            return false;
        QPointer<QWidget> alive(menu);
        // On show each item gets OnMeasureItem without arguments, and false lets the show
        // continue.
        if (!paint) {
            for (const auto& item : items)
                if (item && alive)
                    raiseEvent(item, "OnMeasureItem");
            return false;
        }
        // Calls the menu's own protected event handler, so the platform's drawing comes before the
        // script's.
        static_cast<QObject*>(menu)->event(event);
        for (const auto& item : items) {
            if (!item || !alive)
                break;
            std::vector<ql::Variant> args;
            appendRect(args, actionRect(menu, item->action()));
            // Each item gets OnDrawItem and then, if it and the menu still exist,
            // OnAdvancedDrawItem with the same rectangle.
            QPointer<comp::TMenuItem> guard = item;
            raiseEvent(item, "OnDrawItem", args);
            if (guard && alive)
                raiseEvent(item, "OnAdvancedDrawItem", args);
        }
        return true;
    }

private:
    static bool ownerDrawn(comp::TMenuItem* item)
    {
        comp::TMenu* menu = item->menu();
        // An item without a menu is never owner-drawn.
        return menu && comp::storedValue(comp::ObjectRef(static_cast<QObject*>(menu)), "OwnerDraw").ord != 0;
    }

    static QRect actionRect(QWidget* menu, QAction* action)
    {
        if (auto* popup = qobject_cast<QMenu*>(menu))
            return popup->actionGeometry(action);
        // Reached only for a menu bar, as the filter admits nothing else.
        return static_cast<QMenuBar*>(menu)->actionGeometry(action);
    }
};

bool isMenuDrawEvent(const std::string& event)
{
    return event == "ondrawitem" || event == "onmeasureitem" || event == "onadvanceddrawitem";
}

bool isItemDrawEvent(const std::string& event)
{
    return event == "ondrawitem" || event == "onmeasureitem" || event == "ondata";
}

// Once per control.
bool firstTime(QWidget* control, const char* flag)
{
    // The flag is a dynamic Qt property on the control, so repeated calls never stack a second
    // delegate or filter.
    if (control->property(flag).toBool())
        return false;
    control->setProperty(flag, true);
    return true;
}

} // namespace

QRect comboEditField(QComboBox* combo)
{
    // A style option set up like the box lets the style report where the edit field lies.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
}

void installStringGridCellSource(QWidget* grid)
{
    auto* table = dynamic_cast<comp::TStringGrid*>(grid);
    // Only string grids get the delegate, once each.
    if (table && firstTime(grid, "qlScriptCells"))
        table->setItemDelegate(new ScriptItemDelegate(grid, ItemControl::StringGrid));
}

void watchOwnerDrawSource(QObject* object, const std::string& event)
{
    if (dynamic_cast<comp::TMenuItem*>(object) && isMenuDrawEvent(event) && qApp) {
        // One filter serves all menus; it is parented to qApp and made anew only if it has been
        // destroyed.
        static QPointer<MenuOwnerDrawFilter> filter;
        if (!filter) {
            filter = new MenuOwnerDrawFilter;
            filter->setParent(qApp);
            qApp->installEventFilter(filter);
        }
        // Menu items stop here whether or not the filter was just made.
        return;
    }
    auto* control = qobject_cast<QWidget*>(object);
    if (!control)
        return;
    if (isItemDrawEvent(event)) {
        if (auto* list = dynamic_cast<comp::TListBox*>(control); list && firstTime(list, "qlScriptItems")) {
            list->setItemDelegate(new ScriptItemDelegate(list, ItemControl::ListBox));
            // Relaying out makes the view ask the new delegate for item sizes.
            list->doItemsLayout();
        } else if (auto* combo = dynamic_cast<comp::TComboBox*>(control); combo && firstTime(combo, "qlScriptItems")) {
            combo->setItemDelegate(new ScriptItemDelegate(combo, ItemControl::ComboBox));
            combo->installEventFilter(new ComboFieldOwnerDrawFilter(combo));
            combo->update();
        }
    } else if (event == "ondrawtab" && firstTime(control, "qlScriptTabs")) {
        auto* bar = qobject_cast<QTabBar*>(control);
        if (!bar && dynamic_cast<comp::TPageControl*>(control))
            bar = control->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        // When no bar is found the flag is already set, so later calls for that control install
        // nothing.
        if (bar) {
            bar->installEventFilter(new TabOwnerDrawFilter(control, bar));
            bar->update();
        }
    }
}

} // namespace ql
