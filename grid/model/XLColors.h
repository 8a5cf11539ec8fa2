#pragma once
// The colour model of the grid and of everything stored with it: a 32-bit value 0x00BBGGRR
// for a red/green/blue colour, a negative value for a system colour whose index is the low
// byte (0xFF0000nn as the stream writes it), and clNone for "no colour of its own".
// System colours are looked up in the application palette through one table.
#include <QColor>
#include <cstdint>

namespace ql {

using TColor = int32_t;

constexpr TColor MakeColor(int red, int green, int blue)
{
    return TColor((uint32_t(red) & 0xFF) | ((uint32_t(green) & 0xFF) << 8) | ((uint32_t(blue) & 0xFF) << 16));
}

constexpr TColor clSystemColor = TColor(0xFF000000u);
constexpr TColor SystemColor(int index)
{
    return TColor(uint32_t(clSystemColor) | (uint32_t(index) & 0xFF));
}

constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor clBlack = MakeColor(0, 0, 0);
constexpr TColor clMaroon = MakeColor(0x80, 0, 0);
constexpr TColor clGreen = MakeColor(0, 0x80, 0);
constexpr TColor clOlive = MakeColor(0x80, 0x80, 0);
constexpr TColor clNavy = MakeColor(0, 0, 0x80);
constexpr TColor clPurple = MakeColor(0x80, 0, 0x80);
constexpr TColor clTeal = MakeColor(0, 0x80, 0x80);
constexpr TColor clGray = MakeColor(0x80, 0x80, 0x80);
constexpr TColor clSilver = MakeColor(0xC0, 0xC0, 0xC0);
constexpr TColor clRed = MakeColor(0xFF, 0, 0);
constexpr TColor clLime = MakeColor(0, 0xFF, 0);
constexpr TColor clYellow = MakeColor(0xFF, 0xFF, 0);
constexpr TColor clBlue = MakeColor(0, 0, 0xFF);
constexpr TColor clFuchsia = MakeColor(0xFF, 0, 0xFF);
constexpr TColor clAqua = MakeColor(0, 0xFF, 0xFF);
constexpr TColor clWhite = MakeColor(0xFF, 0xFF, 0xFF);

// System colours by their index.
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

// Any negative value is a system colour (a packed border line keeps only bit 31 of the
// colour's top bits), and its index is the low byte.
constexpr bool IsSystemColor(TColor color)
{
    return color < 0;
}
constexpr int SystemColorIndex(TColor color)
{
    return int(uint32_t(color) & 0xFF);
}

constexpr int ColorRed(TColor rgb)
{
    return int(uint32_t(rgb) & 0xFF);
}
constexpr int ColorGreen(TColor rgb)
{
    return int((uint32_t(rgb) >> 8) & 0xFF);
}
constexpr int ColorBlue(TColor rgb)
{
    return int((uint32_t(rgb) >> 16) & 0xFF);
}

// The 0x00BBGGRR value of a colour: system colours from the application palette (a fixed
// classic set without a GUI application); other values keep their low three bytes.
TColor ColorToRGB(TColor color);

// For painting: clNone is transparent.
QColor ToQColor(TColor color);
// The 0x00BBGGRR value with system colours taken from the fixed classic column of the table
// (never the desktop palette): the grid paints with it, so its pictures are the same under any
// theme.
TColor ColorToFixedRGB(TColor color);
// An opaque colour becomes its 0x00BBGGRR value; a fully transparent one clNone.
TColor FromQColor(const QColor& color);

} // namespace ql
