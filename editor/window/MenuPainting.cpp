/*
 * Draws the window's menus and menu bar in the editor's own look through a proxy style, and keeps
 * a window's menus under that style. Items carry an integer "Tag" property: 3 asks for a wrapped
 * caption in a 10-point font, and a value above 100 carries a shortcut to show instead of the
 * item's own. SetMenuPaint writes the Tag; measuring, drawing and the menu painter read it.
 * TMenuStyle sizes each item, including a shortcut surplus worked out over the whole menu, and
 * paints the background, picture column, caption, shortcut, submenu arrow and selection frame.
 * MenuStyle hands out one shared instance, and PaintWindowMenus attaches a painter that applies it
 * to the bar, its menus, submenus and menus made later.
 */
#include "MenuPainting.h"

#include "Menus.h"
#include "ObjectNames.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

namespace ql::kelmo {
namespace {

// Tag value for a wrapped item; itemFont, settle and drawMenuItem all test for exactly this value.
constexpr int kWrapTag = 3;
constexpr int kWrapPointSize = 10;
// A Tag above this carries a shortcut code as Tag minus 100: Tag 105 passes 5 to
// comp::shortCutToQtKey.
constexpr int kShownShortcutBase = 100;
constexpr int kImageTop = 4;
constexpr int kCaptionIndent = 4;
constexpr int kCaptionTop = 6;
constexpr int kShortcutRightInset = 5;
constexpr int kShortcutGap = 16;
constexpr int kMeasureExtraHeight = 9;
constexpr int kMeasureExtraWidth = 13;
constexpr int kBarCaptionLeft = 4;
constexpr int kBarCaptionTop = 2;

// A null item, or one without the property, gives 0, which is neither the wrap tag nor in the
// shown-shortcut range.
int itemTag(const QAction* item)
{
    return item ? item->property("Tag").toInt() : 0;
}

// The system colours the drawing names, from the widget's palette.
QColor buttonFace(const QStyleOption& o)
{
    return o.palette.color(QPalette::Button);
}

QColor windowText(const QStyleOption& o)
{
    return o.palette.color(QPalette::WindowText);
}

// Taken from the Active group whatever the widget's state, so the selection frame keeps one colour
// when the window is inactive.
QColor activeCaption(const QStyleOption& o)
{
    return o.palette.color(QPalette::Active, QPalette::Highlight);
}

// The window's check mark picture, image 0 of its menu pictures.
const QPixmap& checkMarkPicture()
{
    // Built once, on first use, as a square of the menu picture width on a transparent ground;
    // later calls return the same pixmap.
    static const QPixmap picture = [] {
        QPixmap pm(kMenuImageWidth, kMenuImageWidth);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // Crisp, as a small menu picture is: ink or nothing.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(20, 20, 20), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QPoint tick[] = { { 3, 8 }, { 6, 11 }, { 12, 4 } };
        p.drawPolyline(tick, 3);
        return pm;
    }();
    return picture;
}

// The caption and the shortcut text QMenu put into the option ("caption\tshortcut").
QString captionOf(const QStyleOptionMenuItem& option)
{
    // With no tab the whole text is the caption.
    const qsizetype tab = option.text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? option.text : option.text.left(tab);
}

// Text after a tab in the item's own text wins over its key sequence; an item with neither gives
// an empty string.
QString ownShortcutTextOf(const QAction& item)
{
    const QString text = item.text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        return text.mid(tab + 1);
    return item.shortcut().toString(QKeySequence::NativeText);
}

// Both changes can apply at once: a Tag 3 default item is 10-point and bold.
QFont itemFont(const QStyleOptionMenuItem& option, const QAction* item)
{
    QFont f = option.font;
    if (itemTag(item) == kWrapTag)
        f.setPointSize(kWrapPointSize);
    if (option.menuItemType == QStyleOptionMenuItem::DefaultItem)
        f.setBold(true);
    return f;
}

// Mnemonic underlines follow the style hint; otherwise the marker is hidden rather than drawn as
// text.
int mnemonicFlag(const QStyle& style, const QWidget* widget)
{
    return style.styleHint(QStyle::SH_UnderlineShortcut, nullptr, widget) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
}

// What the menu's shortcut column must hold beyond the column QMenu adds by itself (its
// items' own shortcuts): the texts of items with a Tag above 100, and the gap before them.
int shortcutSurplus(const QMenu& menu)
{
    // own is measured in the menu's font, and shown in that font resized for Tag 3 items. With own
    // 40 and shown 60 the result is 16 + 20 = 36; with own 60 and shown 40 it is 16 + 0 = 16. It
    // is 0 only when no visible item shows any shortcut text.
    const QFontMetrics qtMetrics = menu.fontMetrics();
    int own = 0;
    int shown = 0;
    for (const QAction* item : menu.actions()) {
        if (!item->isVisible() || item->isSeparator())
            continue;
        own = std::max(own, qtMetrics.horizontalAdvance(ownShortcutTextOf(*item)));
        QFont f = menu.font();
        if (itemTag(item) == kWrapTag)
            f.setPointSize(kWrapPointSize);
        shown = std::max(shown, QFontMetrics(f).horizontalAdvance(ShownShortcutText(*item)));
    }
    return shown > 0 ? kShortcutGap + std::max(0, shown - own) : 0;
}

} // namespace

// Wrapped takes precedence over ShownShortcut. When neither is set, any Tag already on the item is
// left as it was.
void SetMenuPaint(QAction& item, TMenuPaint paint)
{
    if (paint.Wrapped)
        item.setProperty("Tag", kWrapTag);
    else if (paint.ShownShortcut != 0)
        item.setProperty("Tag", kShownShortcutBase + paint.ShownShortcut);
}

// For a Tag above 100 the converted key is used even when it is 0, which gives an empty string and
// not the item's own shortcut.
QString ShownShortcutText(const QAction& item)
{
    const int tag = itemTag(&item);
    if (tag > kShownShortcutBase) {
        const int key = comp::shortCutToQtKey(tag - kShownShortcutBase);
        return key ? QKeySequence(QKeyCombination::fromCombined(key)).toString(QKeySequence::NativeText) : QString();
    }
    return ownShortcutTextOf(item);
}

TMenuStyle::TMenuStyle()
{
    setObjectName(QLatin1String(names::MenuStyle));
}

// The one-pixel vertical margin and panel width leave room for the one-pixel frame drawn for
// PE_FrameMenu.
int TMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarPanelWidth:
        return 0;
    case PM_MenuVMargin:
    case PM_MenuPanelWidth:
        return 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize TMenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item)
        return measureMenuItem(*item, widget);
    // Example: a 30×15 caption in a smaller size gives 30 + 8 + 4 = 42 wide and 15 + 4 + 3 = 22
    // high.
    if (type == CT_MenuBarItem && item) {
        const QFontMetrics fm(item->font);
        const QSize text = fm.size(Qt::TextShowMnemonic | Qt::TextSingleLine, item->text);
        return QSize(std::max(size.width(), text.width()) + 2 * kBarCaptionLeft + 4,
            std::max(size.height(), text.height()) + 2 * kBarCaptionTop + 3);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

// Every non-separator item of a menu gets the same surplus, because shortcutSurplus reruns over
// all of the menu's actions for each item measured.
QSize TMenuStyle::measureMenuItem(const QStyleOptionMenuItem& option, const QWidget* widget) const
{
    // Separators keep the default measure: they have no measure handler.
    if (option.menuItemType == QStyleOptionMenuItem::Separator)
        return QSize(kMenuSeparatorIndent + 10, kMenuSeparatorHeight);
    // The size of the item as the platform measures it, then 9 higher and 13 wider. QMenu adds
    // the column of its items' own shortcuts to the width afterwards.
    const QFontMetrics fm(option.font);
    const int captionWidth
        = fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, captionOf(option)).width();
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const int surplus = menu ? shortcutSurplus(*menu) : 0;
    const int arrow = option.menuItemType == QStyleOptionMenuItem::SubMenu ? 8 : 0;
    // The columns are summed in the order drawMenuItem lays them out: picture offset, picture,
    // gap, caption indent, caption, shortcut surplus, 8 for a submenu arrow, and the right inset.
    const int width = kMenuImageLeft + kMenuImageWidth + kMenuTextAreaGap + kCaptionIndent + captionWidth + surplus
        + arrow + kShortcutRightInset;
    // The height is at least the picture width, so a picture never overflows a row in a small
    // font.
    const int height = std::max(fm.height(), kMenuImageWidth);
    return QSize(width + kMeasureExtraWidth, height + kMeasureExtraHeight);
}

// Menu panels take the button face; the frame is a one-pixel Dark rectangle, shrunk by one so its
// right and bottom edges fall inside the rect.
void TMenuStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_PanelMenu:
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, buttonFace(*option));
        return;
    case PE_FrameMenu:
        painter->save();
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void TMenuStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Items without a menu-item option fall through to the base style. Saving and restoring keeps
    // the pens, fonts and brushes set while drawing from reaching QMenu's later painting.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    switch (element) {
    case CE_MenuItem:
        if (item) {
            painter->save();
            drawMenuItem(*item, *painter, widget);
            painter->restore();
            return;
        }
        break;
    case CE_MenuBarItem:
        if (item) {
            painter->save();
            drawMenuBarItem(*item, *painter, widget);
            painter->restore();
            return;
        }
        break;
    case CE_MenuBarEmptyArea:
    case CE_MenuEmptyArea:
        painter->fillRect(option->rect, buttonFace(*option));
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TMenuStyle::drawMenuItem(const QStyleOptionMenuItem& option, QPainter& p, const QWidget* widget) const
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // The option carries no action, so the item is looked up at its rect's centre. Outside a QMenu
    // it is null, which means Tag 0 and the shortcut taken from the option text.
    const QAction* item = menu ? menu->actionAt(option.rect.center()) : nullptr;
    const QRect r = option.rect;
    const int left = r.left();
    const int top = r.top();
    const int right = r.left() + r.width(); // exclusive, as the drawing counts
    const bool enabled = option.state & State_Enabled;
    const bool selected = option.state & State_Selected;
    const QFont font = itemFont(option, item);
    p.setFont(font);

    // A selected but disabled item keeps the button face and gets only the silver frame.
    const QColor background = selected ? (enabled ? MenuHighlight : buttonFace(option)) : buttonFace(option);
    p.fillRect(r, background);

    // The image column, with the picture's shadow when selected.
    const int x = left + kMenuImageLeft;
    const int y = top + kImageTop;
    const QIcon::Mode own = enabled ? QIcon::Normal : QIcon::Disabled;
    const QIcon::Mode opposite = enabled ? QIcon::Disabled : QIcon::Normal;
    const auto picture
        = [&](QIcon::Mode mode) { return option.icon.pixmap(QSize(kMenuImageWidth, kMenuImageWidth), mode); };
    const bool checked = option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked;
    // A checked item draws its icon, then the check mark over it. When selected, a Disabled copy
    // of the mark one pixel right and down serves as its shadow and the mark sits one pixel higher
    // than when unselected.
    if (checked) {
        if (!option.icon.isNull())
            p.drawPixmap(x + 1, y + 2, picture(own));
        const QPixmap& mark = checkMarkPicture();
        if (selected) {
            p.drawPixmap(x + 1, y + 1, generatedIconPixmap(QIcon::Disabled, mark, &option));
            p.drawPixmap(x, y, mark);
        } else {
            p.drawPixmap(x, y + 2, mark);
        }
    } else if (!option.icon.isNull()) {
        // An unchecked selected icon gets the same treatment: the opposite mode's picture as a
        // shadow, and the picture lifted to x, y.
        if (selected) {
            p.drawPixmap(x + 1, y + 1, picture(opposite));
            p.drawPixmap(x, y, picture(own));
        } else {
            p.drawPixmap(x + 1, y + 2, picture(own));
        }
    }

    const int textLeft = x + kMenuImageWidth + kMenuTextAreaGap;
    // Only the text area turns white when unselected; the picture column keeps the button face.
    p.fillRect(QRect(textLeft, top, right - textLeft, r.height()), selected ? background : QColor(Qt::white));

    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        p.setPen(MenuSilver);
        p.drawLine(left + kMenuSeparatorIndent, top + 3, right, top + 3);
        return;
    }
    const QColor ink = enabled ? windowText(option) : MenuSilver;
    p.setPen(ink);
    const QRect textRect(textLeft + kCaptionIndent, top + kCaptionTop,
        right - textLeft - kCaptionIndent - kShortcutRightInset, r.height() - kCaptionTop);
    // Only Tag 3 items wrap inside the text rect, which is why measuring gives them a smaller
    // font.
    const int wrap = itemTag(item) == kWrapTag ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | wrap | mnemonicFlag(*this, widget), captionOf(option));
    // The shortcut shares the caption's rect, aligned right, so its room comes from the width the
    // surplus adds.
    const QString shortcut = item ? ShownShortcutText(*item) : option.text.section(QLatin1Char('\t'), 1);
    if (!shortcut.isEmpty())
        p.drawText(textRect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, shortcut);
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow of a submenu, in the last pixels of the item.
        const int cx = right - kShortcutRightInset - 3;
        const int cy = r.center().y();
        QPainterPath arrow;
        arrow.moveTo(cx - 3, cy - 4);
        arrow.lineTo(cx + 1, cy);
        arrow.lineTo(cx - 3, cy + 4);
        arrow.closeSubpath();
        p.fillPath(arrow, ink);
    }

    // The frame is drawn last so it sits over every fill. Adjusting by −2 keeps a one-pixel pen
    // wholly inside the item.
    if (selected) {
        p.setPen(enabled ? activeCaption(option) : MenuSilver);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void TMenuStyle::drawMenuBarItem(const QStyleOptionMenuItem& option, QPainter& p, const QWidget* widget) const
{
    const QRect r = option.rect;
    if (!(option.state & State_Enabled)) {
        // A disabled item of the menu bar is not drawn: only the bar shows there.
        p.fillRect(r, buttonFace(option));
        return;
    }
    const bool selected = option.state & State_Selected;
    p.fillRect(r, selected ? MenuHighlight : buttonFace(option));
    if (selected) {
        p.setPen(activeCaption(option));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    QFont f = option.font;
    if (option.menuItemType == QStyleOptionMenuItem::DefaultItem)
        f.setBold(true);
    p.setFont(f);
    p.setPen(windowText(option));
    // The caption is inset 4 pixels at each side and 2 at the top, matching what sizeFromContents
    // adds for bar items.
    const QRect textRect = r.adjusted(kBarCaptionLeft, kBarCaptionTop, -kBarCaptionLeft, 0);
    const QString caption = captionOf(option);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | mnemonicFlag(*this, widget), caption);
    const QString shortcut = option.text.section(QLatin1Char('\t'), 1);
    if (!shortcut.isEmpty())
        p.drawText(textRect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, shortcut);
}

// The QPointer becomes null if the instance is ever deleted, so the next call builds a new one
// instead of returning a dangling pointer. Parented to qApp, it lasts until the application object
// goes.
TMenuStyle* MenuStyle()
{
    // Widgets keep a plain pointer to their style: it must outlive every menu.
    static QPointer<TMenuStyle> style;
    if (!style) {
        style = new TMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

namespace {

// Keeps the window's menus under the menu style: menus made later, submenus added to a
// menu, and the items' Tag 3 font and shortcut column, which are settled before each show.
class MenuPainter : public QObject {
public:
    // The native bar is turned off so the style draws it. Menus already on the bar are taken, then
    // a scan catches every menu under the window. The window's filter then watches for children
    // added later.
    MenuPainter(QMainWindow& window, QMenuBar& bar)
        : QObject(&window)
        , m_window(window)
    {
        setObjectName(QLatin1String(names::MenuPainter));
        bar.setNativeMenuBar(false);
        bar.setStyle(MenuStyle());
        bar.installEventFilter(this);
        for (QAction* item : bar.actions())
            if (item->menu())
                take(item->menu());
        scan();
        window.installEventFilter(this);
    }

protected:
    // No event is consumed. Action events come from the bar and from every taken menu, and a menu
    // seen twice is ignored by take. A burst of ChildAdded events collapses into one deferred scan
    // through m_scanQueued.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
            if (QMenu* sub = static_cast<QActionEvent*>(event)->action()->menu())
                take(sub);
            break;
        case QEvent::ChildAdded:
            // A menu made for the window later (a tool button's drop-down): taken once it is
            // fully made.
            if (watched == &m_window && !m_scanQueued) {
                m_scanQueued = true;
                QTimer::singleShot(0, this, [this] {
                    m_scanQueued = false;
                    scan();
                });
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // findChildren searches recursively, so it also finds menus owned by the window's descendants,
    // such as tool button drop-downs.
    void scan()
    {
        for (QMenu* menu : m_window.findChildren<QMenu*>())
            take(menu);
    }

    void take(QMenu* menu)
    {
        // The "PaintedMenu" flag makes take run once per menu, so repeated scans and action events
        // never connect aboutToShow twice.
        if (!menu || menu->property("PaintedMenu").toBool())
            return;
        menu->setProperty("PaintedMenu", true);
        menu->setStyle(MenuStyle());
        menu->installEventFilter(this);
        // Before QMenu measures its items.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { settle(*menu); });
        settle(*menu);
    }

    // Runs when a menu is taken and again before every show, so items added or retagged since then
    // are corrected. Fonts are only rewritten when they are not already 10-point.
    void settle(QMenu& menu)
    {
        for (QAction* item : menu.actions()) {
            // Every menu shows its shortcuts, pop-up menus too, so QMenu's column holds them.
            item->setShortcutVisibleInContextMenu(true);
            if (itemTag(item) == kWrapTag && item->font().pointSize() != kWrapPointSize) {
                QFont f = item->font();
                f.setPointSize(kWrapPointSize);
                item->setFont(f);
            }
            if (item->menu())
                take(item->menu());
        }
    }

    QMainWindow& m_window;
    bool m_scanQueued = false;
};

} // namespace

// The painter is parented to the window and is deleted with it; the caller keeps no handle.
void PaintWindowMenus(QMainWindow& window, QMenuBar& bar)
{
    new MenuPainter(window, bar);
}

} // namespace ql::kelmo
