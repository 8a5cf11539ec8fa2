#include "XLColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace ql {

namespace {

// The one table from system-colour index to the palette; the last column is what a GUI-less
// process (a converter linking only the file code) gets.
struct SystemColorEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    TColor fallback;
};

constexpr SystemColorEntry systemColors[] = {
    { QPalette::Active, QPalette::Button, MakeColor(0xC8, 0xC8, 0xC8) }, // 0 scroll bar
    { QPalette::Active, QPalette::Dark, MakeColor(0, 0, 0) }, // 1 desktop
    { QPalette::Active, QPalette::Highlight, MakeColor(0x99, 0xB4, 0xD1) }, // 2 active caption
    { QPalette::Inactive, QPalette::Highlight, MakeColor(0xBF, 0xCD, 0xDB) }, // 3 inactive caption
    { QPalette::Active, QPalette::Window, MakeColor(0xF0, 0xF0, 0xF0) }, // 4 menu
    { QPalette::Active, QPalette::Base, MakeColor(0xFF, 0xFF, 0xFF) }, // 5 window
    { QPalette::Active, QPalette::Shadow, MakeColor(0x64, 0x64, 0x64) }, // 6 window frame
    { QPalette::Active, QPalette::WindowText, MakeColor(0, 0, 0) }, // 7 menu text
    { QPalette::Active, QPalette::Text, MakeColor(0, 0, 0) }, // 8 window text
    { QPalette::Active, QPalette::HighlightedText, MakeColor(0, 0, 0) }, // 9 caption text
    { QPalette::Active, QPalette::Window, MakeColor(0xB4, 0xB4, 0xB4) }, // 10 active border
    { QPalette::Inactive, QPalette::Window, MakeColor(0xF4, 0xF7, 0xFC) }, // 11 inactive border
    { QPalette::Active, QPalette::Dark, MakeColor(0xAB, 0xAB, 0xAB) }, // 12 application workspace
    { QPalette::Active, QPalette::Highlight, MakeColor(0x33, 0x99, 0xFF) }, // 13 highlight
    { QPalette::Active, QPalette::HighlightedText, MakeColor(0xFF, 0xFF, 0xFF) }, // 14 highlighted text
    { QPalette::Active, QPalette::Button, MakeColor(0xF0, 0xF0, 0xF0) }, // 15 button face
    { QPalette::Active, QPalette::Dark, MakeColor(0xA0, 0xA0, 0xA0) }, // 16 button shadow
    { QPalette::Disabled, QPalette::Text, MakeColor(0x6D, 0x6D, 0x6D) }, // 17 grey text
    { QPalette::Active, QPalette::ButtonText, MakeColor(0, 0, 0) }, // 18 button text
    { QPalette::Inactive, QPalette::HighlightedText, MakeColor(0, 0, 0) }, // 19 inactive caption text
    { QPalette::Active, QPalette::Light, MakeColor(0xFF, 0xFF, 0xFF) }, // 20 button highlight
    { QPalette::Active, QPalette::Shadow, MakeColor(0x69, 0x69, 0x69) }, // 21 3-D dark shadow
    { QPalette::Active, QPalette::Midlight, MakeColor(0xE3, 0xE3, 0xE3) }, // 22 3-D light
    { QPalette::Active, QPalette::ToolTipText, MakeColor(0, 0, 0) }, // 23 tooltip text
    { QPalette::Active, QPalette::ToolTipBase, MakeColor(0xFF, 0xFF, 0xE1) }, // 24 tooltip background
    { QPalette::Active, QPalette::NColorRoles, MakeColor(0, 0, 0) }, // 25 unused
    { QPalette::Active, QPalette::Link, MakeColor(0, 0x66, 0xCC) }, // 26 hot light
    { QPalette::Active, QPalette::Highlight, MakeColor(0xB9, 0xD1, 0xEA) }, // 27 active caption gradient
    { QPalette::Inactive, QPalette::Highlight, MakeColor(0xD7, 0xE4, 0xF2) }, // 28 inactive caption gradient
    { QPalette::Active, QPalette::Highlight, MakeColor(0x33, 0x99, 0xFF) }, // 29 menu highlight
    { QPalette::Active, QPalette::Window, MakeColor(0xF0, 0xF0, 0xF0) }, // 30 menu bar
};

constexpr int systemColorCount = int(sizeof(systemColors) / sizeof(systemColors[0]));

TColor FromRgb(QRgb rgb)
{
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!IsSystemColor(color))
        return TColor(uint32_t(color) & 0x00FFFFFF);
    const int index = SystemColorIndex(color);
    if (index >= systemColorCount)
        return clBlack;
    const SystemColorEntry& e = systemColors[index];
    if (e.role == QPalette::NColorRoles || !qGuiApp)
        return e.fallback;
    return FromRgb(QGuiApplication::palette().color(e.group, e.role).rgb());
}

TColor ColorToFixedRGB(TColor color)
{
    if (!IsSystemColor(color))
        return TColor(uint32_t(color) & 0x00FFFFFF);
    const int index = SystemColorIndex(color);
    return index < systemColorCount ? systemColors[index].fallback : clBlack;
}

QColor ToQColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(color);
    return QColor(ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
}

TColor FromQColor(const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0)
        return clNone;
    return FromRgb(color.rgb());
}

} // namespace ql
