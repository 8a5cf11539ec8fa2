/*
 * Lays out a bar's child controls in rows, drives tool buttons as plain, check, drop-down,
 * separator or divider buttons, and registers both as script classes. Most property setters store
 * a field and call arrange. arrange takes the controls in the order controls() keeps in m_order,
 * and gives each button the bar's size, caption mode and image before placing it. setMenu turns
 * the top-level items of a main menu into buttons whose clicks go through trackMenu. Both paint
 * events raise script drawing events inside a CanvasPaintScope, and after each handler they check
 * through a QPointer that the bar still exists.
 */
#include "ToolBars.h"

#include "Canvas.h"
#include "Component.h"
#include "ComponentClasses.h"
#include "Controls.h"
#include "ImageLists.h"
#include "Menus.h"
#include "PropAccess.h"

#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

namespace ql::comp {

namespace {

// placeArea shrinks the layout area by this much on each side whose bit is set, and paintEvent
// draws two one-pixel lines in that strip.
constexpr int kEdge = 2; // each edge border's width
// Each bit is 1 shifted by the name's position in the TEdgeBorder enum declared below, which has
// the same order; the bar's default of 2 therefore means only ebTop.
enum EdgeBit { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };

} // namespace

// ---- tool bar ----

void TToolBar::showImage(TToolButton* button) const
{
    // The image of the button's index in the bar's list, when both exist.
    const auto* list = qobject_cast<const TImageList*>(images.data());
    // ImageIndex is a stored property with a default of -1 in the class table, so a button that
    // never got an index ends up with no icon.
    const int index = int(storedValue(ObjectRef(button), "ImageIndex").ord);
    // The index must fall inside the list: with a list of 3 images, index 3 takes the else branch.
    if (list && index >= 0 && index < list->count()) {
        // The icon size follows the image so the style does not scale it to its own default size.
        button->setIconSize(list->image(index).size());
        button->setIcon(QIcon(QPixmap::fromImage(list->image(index))));
    } else {
        // arrange calls this on every pass, so replacing or removing the list also clears icons
        // that are no longer valid.
        button->setIcon(QIcon());
    }
}

TToolBar::TToolBar(QWidget* parent)
    : QWidget(parent)
{
    resize(150, 29);
}

std::vector<QWidget*> TToolBar::controls()
{
    // Drops entries whose widget was destroyed (the QPointer went null) or moved to another
    // parent, so m_order holds only current children.
    std::erase_if(m_order, [this](const QPointer<QWidget>& w) { return !w || w->parentWidget() != this; });
    // New controls join at the end, in the order they arrived.
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Skips non-widgets, top-level windows parented to the bar, and children with no component
        // state, so only controls placed as components are laid out.
        if (!w || w->isWindow() || !findComponentState(w))
            continue;
        // A widget already in m_order keeps its place; only unseen ones are appended.
        if (std::none_of(m_order.begin(), m_order.end(), [w](const QPointer<QWidget>& p) { return p == w; }))
            m_order.emplace_back(w);
    }
    std::vector<QWidget*> list;
    for (const auto& w : m_order)
        list.push_back(w.data());
    return list;
}

QRect TToolBar::placeArea() const
{
    // Left and top move in, right and bottom move back. With ebTop alone on a 150x29 bar, the area
    // is (0,2) to (149,28).
    return rect().adjusted(edgeBorders & ebLeft ? kEdge : 0, edgeBorders & ebTop ? kEdge : 0,
        edgeBorders & ebRight ? -kEdge : 0, edgeBorders & ebBottom ? -kEdge : 0);
}

void TToolBar::arrange()
{
    // A nested call made while a pass runs returns at once, so only the pass in progress places
    // controls.
    if (m_arranging)
        return;
    m_arranging = true;
    const QRect area = placeArea();
    int x = area.left() + indent, y = area.top();
    // Wrapping is never applied to the first control of a row, so a control wider than the bar
    // still gets a row of its own.
    bool rowEmpty = true;
    bool breakAfter = false;
    for (QWidget* w : controls()) {
        // Controls for which ownVisible is false are skipped and take no room in the row.
        if (!ownVisible(w))
            continue;
        auto* button = qobject_cast<TToolButton*>(w);
        const bool separator
            = button && (button->buttonStyle() == TToolButton::tbsSeparator || button->buttonStyle() == TToolButton::tbsDivider);
        // Controls that are not tool buttons keep their own size.
        QSize size = w->size();
        if (button)
            showImage(button);
        if (button) {
            button->setAutoRaise(flat);
            // With List the caption sits beside the icon, otherwise under it; without ShowCaptions
            // only the icon shows.
            button->setToolButtonStyle(showCaptions ? (list ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon)
                                                    : Qt::ToolButtonIconOnly);
            // Separators and dividers keep their width (8 from setButtonStyle). Every other button
            // starts from buttonWidth, for example 23.
            int width = separator ? w->width() : buttonWidth;
            // A captioned button widens to fit its text: a size hint of 60 beats a buttonWidth of
            // 23, so it becomes 60.
            if (showCaptions && !separator)
                width = std::max(width, button->sizeHint().width());
            size = QSize(width, buttonHeight);
        }
        // area.right() + 1 is the first column past the area. With an area of 0..149, x = 138 and
        // width 23, 161 > 150 starts a new row. The previous button's Wrap forces a break even
        // when Wrapable is off.
        if (!rowEmpty && (breakAfter || (wrapable && x + size.width() > area.right() + 1))) {
            x = area.left() + indent;
            // Rows step by buttonHeight even when a non-button control on the row is taller.
            y += buttonHeight;
        }
        w->setGeometry(QRect(QPoint(x, y), size));
        x += size.width();
        rowEmpty = false;
        // Wrap on this button takes effect when the next visible control is placed, so it is
        // ignored on the last one.
        breakAfter = button && button->wrapAfter;
    }
    m_arranging = false;
}

void TToolBar::flipChildren(bool allLevels)
{
    // controls() runs first so that m_order is pruned and complete before it is reversed; list
    // keeps the old order and is only used for the recursion.
    std::vector<QWidget*> list = controls();
    // Reversing m_order changes what later calls to controls() return; controls added afterwards
    // still join at the end.
    std::reverse(m_order.begin(), m_order.end());
    if (allLevels)
        for (QWidget* w : list)
            if (auto* inner = qobject_cast<TToolBar*>(w))
                inner->flipChildren(true);
    arrange();
}

bool TToolBar::trackMenu(TToolButton* button)
{
    if (!button || button->toolBar() != this)
        return false;
    // Global point at the button's bottom-left corner, so the menu opens just under the button.
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    // A DropdownMenu wins over a menu item, but only while a popup hook is installed; otherwise
    // the menu item's submenu is tried.
    if (button->dropdownMenu && popupMenuHook()) {
        popupMenuHook()(button->dropdownMenu, below);
        return true;
    }
    if (auto* item = qobject_cast<TMenuItem*>(button->menuItem.data()); item && item->submenu()) {
        // QMenu::exec blocks until the menu closes.
        item->submenu()->exec(below);
        return true;
    }
    // False lets the caller fall back to clicking the menu item itself.
    return false;
}

void TToolBar::setMenu(QObject* mainMenu)
{
    // Only buttons that a previous setMenu built are deleted; a QPointer that is already null
    // makes this delete a no-op.
    for (const QPointer<TToolButton>& b : m_menuButtons)
        delete b.data();
    m_menuButtons.clear();
    // The object is kept even when it is not a TMainMenu, so the Menu property reads back what was
    // set.
    menu = mainMenu;
    auto* source = qobject_cast<TMainMenu*>(mainMenu);
    const ClassInfo* buttonClass = findClassInfo("TToolButton");
    if (!source || !buttonClass)
        return;
    TMenuItem* root = source->items();
    for (int i = 0; i < root->count(); ++i) {
        TMenuItem* item = root->item(i);
        // The registered TToolButton class builds a TToolButton (see its createComponent below),
        // which the static_cast relies on.
        auto* button = static_cast<TToolButton*>(constructComponent(*buttonClass, this));
        button->setText(item->caption());
        button->menuItem = item;
        button->grouped = true;
        button->setVisible(item->visible());
        // Parenting the button makes controls() append it after the controls already on the bar.
        setParentControl(button, this);
        m_menuButtons.emplace_back(button);
        // A top-level item drops its items down, or clicks when it has none.
        connect(button, &QToolButton::clicked, this, [this, button, item = QPointer<TMenuItem>(item)] {
            // The constructor's OnClick connection was made first, so scripts hear OnClick before
            // the menu drops. The item is held by a QPointer, so clicking after the item is freed
            // does nothing.
            if (item && !trackMenu(button))
                item->click();
        });
    }
    // Places the new buttons at the end of the rows.
    arrange();
}

void TToolBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Scripts draw on the bar's canvas before its buttons, which paint themselves on top.
    QPointer<TToolBar> alive(this);
    {
        // The scope ends before the edges are drawn, so the etched lines land on top of whatever
        // the handlers drew.
        const CanvasPaintScope scope(this, &p, false);
        // Bounds are left, top, right, bottom with an exclusive right and bottom: a 150x29 bar
        // gives 0, 0, 150, 29.
        const std::vector<ql::Variant> bounds { ql::Variant::fromInt(0), ql::Variant::fromInt(0),
            ql::Variant::fromInt(width()), ql::Variant::fromInt(height()) };
        raiseEvent(this, "OnCustomDraw", bounds);
        // An OnCustomDraw handler may destroy the bar; the QPointer stops the second event from
        // being raised on a freed object.
        if (alive)
            raiseEvent(this, "OnAdvancedCustomDraw", bounds);
    }
    if (!alive || !edgeBorders)
        return;
    // Etched edges: a dark line with a light one inside, outside what scripts draw.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    auto edge = [&p, dark, light](QPoint a, QPoint b, QPoint inward) {
        p.setPen(dark);
        p.drawLine(a, b);
        p.setPen(light);
        p.drawLine(a + inward, b + inward);
    };
    if (edgeBorders & ebTop)
        edge(r.topLeft(), r.topRight(), QPoint(0, 1));
    // The dark line goes one row up so that the light line, offset inward by one, lands on the
    // last row. With a height of 29: dark on row 27, light on row 28.
    if (edgeBorders & ebBottom)
        edge(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1), QPoint(0, 1));
    if (edgeBorders & ebLeft)
        edge(r.topLeft(), r.bottomLeft(), QPoint(1, 0));
    // As for the bottom: the dark line sits one column in and the light line lies on the last
    // column.
    if (edgeBorders & ebRight)
        edge(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0), QPoint(1, 0));
}

// ---- tool button ----

TToolButton::TToolButton(QWidget* parent)
    : QToolButton(parent)
{
    // Matches the bar's default buttonWidth and buttonHeight.
    resize(23, 22);
    // Clicking a tool button leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Every click raises OnClick, including the clicks of buttons built by setMenu.
    connect(this, &QToolButton::clicked, this, [this] { raiseEvent(this, "OnClick"); });
}

TToolBar* TToolButton::toolBar() const
{
    // Null when the parent is not a TToolBar; callers then skip the bar-related work.
    return qobject_cast<TToolBar*>(parentWidget());
}

void TToolButton::setButtonStyle(int value)
{
    const bool wasSeparator = m_style == tbsSeparator || m_style == tbsDivider;
    m_style = value;
    const bool separator = value == tbsSeparator || value == tbsDivider;
    // Only tbsCheck buttons are checkable, and only they toggle through nextCheckState.
    setCheckable(value == tbsCheck);
    // A drop-down button gets a separate arrow part, which mousePressEvent intercepts.
    setPopupMode(value == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    setEnabled(isEnabled());
    // A separator takes its own width: the platform's 8.
    if (separator && !wasSeparator)
        resize(8, height());
    // Separators keep their width while buttons take buttonWidth, so a change of style changes the
    // layout.
    if (TToolBar* bar = toolBar())
        bar->arrange();
    update();
}

std::vector<TToolButton*> TToolButton::group()
{
    std::vector<TToolButton*> mates;
    TToolBar* bar = toolBar();
    // Empty unless this is a grouped check button on a bar.
    if (!bar || !grouped || m_style != tbsCheck)
        return mates;
    const std::vector<QWidget*> list = bar->controls();
    const auto self = std::find(list.begin(), list.end(), this);
    auto inGroup = [](QWidget* w) {
        auto* b = qobject_cast<TToolButton*>(w);
        return b && b->grouped && b->m_style == tbsCheck ? b : nullptr;
    };
    // Walks left until the first control that is not a grouped check button, so a group is one
    // unbroken run. For A, B, separator, C (all grouped check buttons except the separator), B's
    // group is {A} and C is alone.
    for (auto it = self; it != list.begin();) {
        TToolButton* b = inGroup(*--it);
        if (!b)
            break;
        mates.push_back(b);
    }
    // The walk right stops the same way; the result never includes this button.
    for (auto it = self + 1; it != list.end(); ++it) {
        TToolButton* b = inGroup(*it);
        if (!b)
            break;
        mates.push_back(b);
    }
    return mates;
}

void TToolButton::setDownState(bool value)
{
    if (value == isChecked())
        return;
    // mates excludes this button, so none_of below asks whether any other member is down.
    const std::vector<TToolButton*> mates = group();
    // The last button down of a group stays down unless the group allows all up.
    if (!value && grouped && !allowAllUp && std::none_of(mates.begin(), mates.end(), [](TToolButton* b) { return b->isChecked(); }))
        return;
    // Other styles are not checkable, so Down shows only as the pressed look given by setDown.
    if (m_style != tbsCheck) {
        setDown(value);
        return;
    }
    setChecked(value);
    // Checking one member lifts every other member of its run: with A down, checking B leaves only
    // B down.
    if (value)
        for (TToolButton* b : mates)
            b->setChecked(false);
}

void TToolButton::mousePressEvent(QMouseEvent* event)
{
    // The arrow of a drop-down button drops its menu down.
    if (m_style == tbsDropDown && event->button() == Qt::LeftButton && toolBar()) {
        // Asks the current style where it draws the menu arrow of this button.
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
        // A press on the arrow returns without the base handler, so it raises no click or OnClick
        // and only drops the menu.
        if (arrow.contains(event->position().toPoint())) {
            toolBar()->trackMenu(this);
            return;
        }
    }
    QToolButton::mousePressEvent(event);
}

void TToolButton::nextCheckState()
{
    // Qt calls this on each click of a checkable button; routing it through setDownState applies
    // the group rules instead of a plain toggle.
    setDownState(!isChecked());
}

void TToolButton::paintEvent(QPaintEvent* event)
{
    if (m_style != tbsSeparator && m_style != tbsDivider) {
        QToolButton::paintEvent(event);
        // The bar's handlers draw over the button on the bar's canvas, in the bar's coordinates.
        TToolBar* bar = toolBar();
        // Without handlers for either event, nothing is drawn past the platform's own painting.
        if (!bar || (!handlesEvent(bar, "OnCustomDrawButton") && !handlesEvent(bar, "OnAdvancedCustomDrawButton")))
            return;
        QPainter p(this);
        // Shifting by -pos() lets handlers draw in the bar's coordinates, the same ones as the
        // bounds passed to them.
        p.translate(-pos());
        const QPointer<TToolBar> alive(bar);
        const CanvasPaintScope scope(bar, &p, isDown());
        const QRect r = geometry();
        // Arguments are the name, then left, top, right and bottom in the bar's coordinates with
        // an exclusive right and bottom: a 23x22 button at (23,0) gives 23, 0, 46, 22.
        const std::vector<ql::Variant> args { ql::Variant::fromString(objectName()), ql::Variant::fromInt(r.left()),
            ql::Variant::fromInt(r.top()), ql::Variant::fromInt(r.right() + 1), ql::Variant::fromInt(r.bottom() + 1) };
        raiseEvent(bar, "OnCustomDrawButton", args);
        // Skipped when the first handler destroyed the bar.
        if (alive)
            raiseEvent(bar, "OnAdvancedCustomDrawButton", args);
        return;
    }
    // A separator paints nothing; a divider draws a dark and a light vertical line at its centre.
    if (m_style == tbsDivider) {
        QPainter p(this);
        // With the separator width of 8, x is 4: the dark line is at column 3 and the light one at
        // column 4, running from y 2 to height - 3.
        const int x = width() / 2;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(x - 1, 2, x - 1, height() - 3);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x, 2, x, height() - 3);
    }
}

// ---- tables ----

void declareToolBarClasses()
{
    // Names must stay in the same order as the EdgeBit values at the top of the file.
    const TypeInfo& edgeBorder = enumType("TEdgeBorder", { "ebLeft", "ebTop", "ebRight", "ebBottom" });
    const TypeInfo& edgeStyle = enumType("TEdgeStyle", { "esNone", "esRaised", "esLowered" });
    // Shared by every setter that changes layout or looks: it places the controls again, then
    // repaints the bar.
    auto relayout = [](TToolBar& t) {
        t.arrange();
        t.update();
    };

    declareClassInfo("TToolWindow", "TWinControl", Binding::QObject);
    ClassInfo& bar = declareClassInfo("TToolBar", "TToolWindow", Binding::QObject, &TToolBar::staticMetaObject);
    bar.createComponent = [](QObject*) -> QObject* { return new TToolBar; };
    bar.acceptsControls = true;
    // Gives generic control code a way to make the bar place its children again.
    bar.arrangeChildren = [](QWidget& w) {
        if (auto* t = qobject_cast<TToolBar*>(&w))
            t->arrange();
    };
    // A new bar starts aligned to the top.
    bar.initialValues = { { "Align", ql::Variant::fromInt(alTop) } };
    {
        ClassInfo own;
        ClassBuilder<TToolBar> b(own);
        // Builds an integer property over a member pointer; its setter stores the value and then
        // relays out the bar.
        auto number = [&b, relayout](const char* name, int TToolBar::*field) {
            b.integer(name, [field](TToolBar& t) { return t.*field; },
                [field, relayout](TToolBar& t, int v) {
                    t.*field = v;
                    relayout(t);
                });
        };
        auto flag = [&b, relayout](const char* name, bool TToolBar::*field) {
            b.boolean(name, [field](TToolBar& t) { return t.*field; },
                [field, relayout](TToolBar& t, bool v) {
                    t.*field = v;
                    relayout(t);
                });
        };
        // The image-list setters only store the object; only Images gets a relayout, added next.
        auto images = [&b](const char* name, QPointer<QObject> TToolBar::*field, const char* cls) {
            b.object(name, cls, [field](TToolBar& t) { return ObjectRef((t.*field).data()); },
                [field](TToolBar& t, const ObjectRef& v) { t.*field = v.qobject(); });
        };
        number("ButtonHeight", &TToolBar::buttonHeight);
        number("ButtonWidth", &TToolBar::buttonWidth);
        number("Indent", &TToolBar::indent);
        flag("Flat", &TToolBar::flat);
        flag("List", &TToolBar::list);
        flag("ShowCaptions", &TToolBar::showCaptions);
        flag("Wrapable", &TToolBar::wrapable);
        images("DisabledImages", &TToolBar::disabledImages, "TCustomImageList");
        images("HotImages", &TToolBar::hotImages, "TCustomImageList");
        // Must stay the last property added before the setter replacement below, which wraps
        // props.back().
        images("Images", &TToolBar::images, "TCustomImageList");
        // A new list shows its images at once.
        b.info().props.back().set = [set = b.info().props.back().set, relayout](const ObjectRef& r, const PropValue& v) {
            set(r, v);
            // Relaying out runs showImage, so each button's icon comes from the new list.
            if (auto* t = r.as<TToolBar>())
                relayout(*t);
        };
        // The setter goes through setMenu, which rebuilds the menu buttons.
        b.object("Menu", "TMainMenu", [](TToolBar& t) { return ObjectRef(t.menu.data()); },
            [](TToolBar& t, const ObjectRef& v) { t.setMenu(v.qobject()); });
        // EdgeBorders is a set over TEdgeBorder whose setter relays out. EdgeInner and EdgeOuter
        // are stored values with the defaults esRaised (1) and esLowered (2).
        b.ord("EdgeBorders", setType("TEdgeBorders", edgeBorder), [](TToolBar& t) { return int64_t(t.edgeBorders); },
             [relayout](TToolBar& t, int64_t v) {
                 t.edgeBorders = int(v);
                 relayout(t);
             })
            .stored("EdgeInner", edgeStyle, PropValue::ofOrd(1))
            .stored("EdgeOuter", edgeStyle, PropValue::ofOrd(2))
            .stored("Caption", tString())
            .stored("Transparent", tBoolean());
        // A name=value entry gives a published default, and name:Type gives an event its handler
        // type.
        publishInOrder(bar,
            "Align=alTop Anchors AutoSize BorderWidth ButtonHeight ButtonWidth Caption Color Constraints Ctl3D "
            "DisabledImages DockSite DragCursor DragKind DragMode EdgeBorders EdgeInner EdgeOuter Enabled Flat Font "
            "Height HotImages Images Indent List Menu ParentColor ParentFont ParentShowHint PopupMenu ShowCaptions "
            "ShowHint TabOrder TabStop Transparent Visible Wrapable "
            "OnAdvancedCustomDraw:TTBAdvancedCustomDrawEvent "
            "OnAdvancedCustomDrawButton:TTBAdvancedCustomDrawBtnEvent OnCanResize OnClick OnConstrainedResize "
            "OnContextPopup OnCustomDraw:TTBCustomDrawEvent OnCustomDrawButton:TTBCustomDrawBtnEvent OnDockDrop "
            "OnDockOver OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnGetSiteInfo "
            "OnMouseDown OnMouseMove OnMouseUp OnResize OnStartDock OnStartDrag OnUnDock",
            &own);
    }

    // Ordinals follow TToolButton::Style in the same order, so the Style setter converts them with
    // a plain int cast.
    const TypeInfo& buttonStyle
        = enumType("TToolButtonStyle", { "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider" });
    ClassInfo& button
        = declareClassInfo("TToolButton", "TGraphicControl", Binding::QObject, &TToolButton::staticMetaObject);
    button.createComponent = [](QObject*) -> QObject* { return new TToolButton; };
    button.caption = [](QObject& o) { return static_cast<QToolButton&>(o).text(); };
    // The caption changes the width of captioned buttons, so the bar places its controls again.
    button.setCaption = [](QObject& o, const QString& t) {
        auto& b = static_cast<QToolButton&>(o);
        b.setText(t);
        if (auto* bar = qobject_cast<TToolBar*>(b.parentWidget()))
            bar->arrange();
    };
    {
        ClassInfo own;
        ClassBuilder<TToolButton> b(own);
        // Flags can change the layout (Wrap), so the setter rearranges the bar and repaints the
        // button.
        auto flag = [&b](const char* name, bool TToolButton::*field) {
            b.boolean(name, [field](TToolButton& t) { return t.*field; },
                [field](TToolButton& t, bool v) {
                    t.*field = v;
                    if (TToolBar* bar = t.toolBar())
                        bar->arrange();
                    t.update();
                });
        };
        flag("AllowAllUp", &TToolButton::allowAllUp);
        // Caption goes through the class hooks so that it also rearranges the bar. Down reads true
        // when the button is checked or pressed, and its setter goes through setDownState with the
        // group rules.
        b.text("Caption", [cls = &button](TToolButton& t) { return cls->caption(t); },
             [cls = &button](TToolButton& t, const QString& v) { cls->setCaption(t, v); })
            .boolean("Down", [](TToolButton& t) { return t.isChecked() || t.isDown(); },
                [](TToolButton& t, bool v) { t.setDownState(v); })
            .object("DropdownMenu", "TPopupMenu", [](TToolButton& t) { return ObjectRef(t.dropdownMenu.data()); },
                [](TToolButton& t, const ObjectRef& v) { t.dropdownMenu = v.qobject(); });
        flag("Grouped", &TToolButton::grouped);
        // The default of -1 means no image; changing the index rearranges the bar, which refreshes
        // the icon through showImage.
        b.add(storedWithEffect("ImageIndex", tInteger(), PropValue::ofOrd(-1), [](QWidget& w, const PropValue&) {
            if (auto* t = qobject_cast<TToolButton*>(&w); t && t->toolBar())
                t->toolBar()->arrange();
        }));
        flag("Indeterminate", &TToolButton::indeterminate);
        flag("Marked", &TToolButton::marked);
        // Style is written through setButtonStyle, which also sets checkable state, popup mode and
        // separator width.
        b.object("MenuItem", "TMenuItem", [](TToolButton& t) { return ObjectRef(t.menuItem.data()); },
             [](TToolButton& t, const ObjectRef& v) { t.menuItem = v.qobject(); })
            .ord("Style", buttonStyle, [](TToolButton& t) { return int64_t(t.buttonStyle()); },
                [](TToolButton& t, int64_t v) { t.setButtonStyle(int(v)); });
        // The published Wrap property is the wrapAfter field that arrange reads.
        flag("Wrap", &TToolButton::wrapAfter);
        publishInOrder(button,
            "Action AllowAllUp AutoSize Caption Down DragCursor DragKind DragMode DropdownMenu Enabled Grouped Height "
            "ImageIndex Indeterminate Marked MenuItem ParentShowHint PopupMenu Wrap ShowHint Style Visible Width "
            "OnClick OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove OnMouseUp "
            "OnStartDock OnStartDrag",
            &own);
    }
}

} // namespace ql::comp
