#pragma once
// The editor window draws its menus itself: a light-blue highlight, an image column on the
// button face with the item's picture and its shadow, a white text area, separators from
// 30 pixels in, and shortcut texts that an item may only show.
//
// Every item is measured and drawn by TMenuStyle, a proxy of the application's style set on
// the window's menu bar and on every menu of the window (those made later too: the plug-in
// items, the language items, the copies and the application buttons). A menu item's Tag (its
// "Tag" property) chooses two things:
// - Tag 3: the caption is drawn at 10 points and may wrap;
// - Tag above 100: the item shows the text of the shortcut value Tag - 100 (key code plus
//   0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) without owning that shortcut, so that pressing the
//   key runs another item.
#include <QColor>
#include <QProxyStyle>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPixmap;
class QStyleOptionMenuItem;

namespace ql::kelmo {

// The highlight of a selected item, RGB(183, 209, 236).
inline const QColor MenuHighlight(183, 209, 236);
inline const QColor MenuSilver(192, 192, 192);

// Item geometry: the picture column starts 2 pixels in, the window's pictures are 16 wide,
// the text area starts 5 pixels after them and the caption 4 pixels into it.
inline constexpr int kMenuImageLeft = 2;
inline constexpr int kMenuImageWidth = 16;
inline constexpr int kMenuTextAreaGap = 5;
inline constexpr int kMenuSeparatorIndent = 30;
inline constexpr int kMenuSeparatorHeight = 7;

// How the drawing shows an item beyond its caption: wrapped at 10 points, or with the text of
// a shortcut value (as above) that it shows without owning.
struct TMenuPaint {
    bool Wrapped = false;
    int ShownShortcut = 0;
};

// Marks the item for the drawing (its Tag: 3, or 100 plus the shortcut value); an item with
// neither keeps its Tag.
void SetMenuPaint(QAction& item, TMenuPaint paint);

// The shortcut text a menu item shows: that of the shortcut value Tag - 100 when its Tag is
// above 100, else its own shortcut; empty when it shows none.
QString ShownShortcutText(const QAction& item);

class TMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    TMenuStyle();

    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    void drawMenuItem(const QStyleOptionMenuItem& option, QPainter& p, const QWidget* widget) const;
    void drawMenuBarItem(const QStyleOptionMenuItem& option, QPainter& p, const QWidget* widget) const;
    QSize measureMenuItem(const QStyleOptionMenuItem& option, const QWidget* widget) const;
};

// The one style of every painted menu; it lives as long as the application.
TMenuStyle* MenuStyle();

// Puts the window's menu bar (the platform's global menu bar turned off) and every menu of
// the window under TMenuStyle, and keeps doing so for menus and items added later.
void PaintWindowMenus(QMainWindow& window, QMenuBar& bar);

} // namespace ql::kelmo
