/*
 * Shows a 56-colour palette as a grid of eight-wide cells under an optional Auto button, and
 * tracks which entry, or the custom colour, is active. TXLColorBoxLayout turns the box's contents
 * size and Auto height into cell rectangles for painting and into indexes for mouse hits; both
 * paths go through Layout(). Each box keeps its own palette copy plus a custom-colour slot. Boxes
 * with m_global set mirror one shared palette, and every live box is listed so that
 * XLSetGlobalColor can update and repaint the mirrors. Presses and drags pick cells through Pick
 * and SetActiveIndex, so OnChange is raised only on a real change.
 */
#include "XLColorBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <qdrawutil.h>

namespace ql {

namespace {

// Seven rows of eight, as the box shows them (red, green, blue), half a row to a line.
// clang-format off
constexpr TXLPalette StandardColors = {
    MakeColor(0, 0, 0), MakeColor(146, 48, 0), MakeColor(48, 48, 0), MakeColor(0, 48, 0),  // 0
    MakeColor(0, 48, 96), MakeColor(0, 0, 127), MakeColor(48, 48, 146), MakeColor(48, 48, 48),
    MakeColor(127, 0, 0), MakeColor(255, 96, 0), MakeColor(127, 127, 0), MakeColor(0, 127, 0),  // 8
    MakeColor(0, 127, 127), MakeColor(0, 0, 255), MakeColor(96, 96, 146), MakeColor(127, 127, 127),
    MakeColor(255, 0, 0), MakeColor(255, 146, 0), MakeColor(146, 200, 0), MakeColor(48, 151, 96),  // 16
    MakeColor(48, 200, 200), MakeColor(48, 96, 255), MakeColor(127, 0, 127), MakeColor(146, 146, 146),
    MakeColor(255, 0, 255), MakeColor(255, 200, 0), MakeColor(255, 255, 0), MakeColor(0, 255, 0),  // 24
    MakeColor(0, 255, 255), MakeColor(0, 200, 255), MakeColor(146, 48, 96), MakeColor(191, 191, 191),
    MakeColor(255, 151, 200), MakeColor(255, 200, 146), MakeColor(255, 255, 146), MakeColor(200, 255, 200),  // 32
    MakeColor(200, 255, 255), MakeColor(146, 200, 255), MakeColor(200, 151, 255), MakeColor(255, 255, 255),
    MakeColor(146, 151, 255), MakeColor(146, 48, 96), MakeColor(255, 255, 200), MakeColor(200, 255, 255),  // 40
    MakeColor(96, 0, 96), MakeColor(255, 127, 127), MakeColor(0, 100, 200), MakeColor(200, 200, 255),
    MakeColor(0, 0, 127), MakeColor(255, 0, 255), MakeColor(255, 255, 0), MakeColor(0, 255, 255),  // 48
    MakeColor(127, 0, 127), MakeColor(127, 0, 0), MakeColor(0, 127, 127), MakeColor(0, 0, 255),
};
// clang-format on

TXLPalette& GlobalColors()
{
    // Made from the standard colours on the first call and changed in place afterwards by
    // XLSetGlobalColor; the reference stays valid for the program's life.
    static TXLPalette colors = StandardColors;
    return colors;
}

// Boxes that show the shared palette repaint when it changes.
std::vector<TXLColorBox*>& LiveBoxes()
{
    // Every box adds itself in its constructor and removes itself in its destructor, so the list
    // never holds a destroyed box.
    static std::vector<TXLColorBox*> boxes;
    return boxes;
}

// A checked push button's face: the platform's dither of face and highlight.
QBrush CheckedFace()
{
    QBrush brush(ToQColor(clBtnHighlight), Qt::Dense4Pattern);
    return brush;
}

} // namespace

const TXLPalette& XLStandardPalette()
{
    return StandardColors;
}

const TXLPalette& XLGlobalPalette()
{
    return GlobalColors();
}

int XLFontPixelHeight(const QWidget* widget)
{
    const QFont font = widget->font();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // Converts points to pixels at the widget's vertical resolution: 9 pt at 96 dpi gives 9 * 96 /
    // 72 = 12.
    return qRound(font.pointSizeF() * widget->logicalDpiY() / 72.0);
}

// ---- Layout ----

TXLColorBoxLayout TXLColorBoxLayout::Of(QSize client, int autoHeight)
{
    TXLColorBoxLayout g;
    g.AutoHeight = autoHeight;
    g.CellWidth = client.width() / 8;
    // Seven rows share what is left below the Auto button, with PaintHeight taking 6 pixels off
    // first and HitHeight 7. A 144 by 153 box with AutoHeight 22 gives CellWidth 144 / 8 = 18,
    // PaintHeight (153 - 22 - 6) / 7 = 17 and HitHeight (153 - 22 - 7) / 7 = 17. The clamp at 0
    // gives a box too low for the button empty cells rather than negative ones.
    g.PaintHeight = std::max(0, (client.height() - autoHeight - 6) / 7);
    g.HitHeight = std::max(0, (client.height() - autoHeight - 7) / 7);
    return g;
}

QRect TXLColorBoxLayout::PaintCell(int index) const
{
    const int row = index / 8;
    const int col = index % 8;
    // Rows 5 and 6 sit GroupGap lower. Index 42 with AutoHeight 22 and PaintHeight 17 is row 5,
    // column 2, so x is 36 and top is 22 + 85 + 7 = 114.
    const int top = AutoHeight + row * PaintHeight + (row >= 5 ? GroupGap : 0);
    return QRect(col * CellWidth, top, CellWidth, PaintHeight);
}

int TXLColorBoxLayout::HitTest(QPoint point) const
{
    const int x = point.x();
    const int y = point.y();
    // This is checked before the size test, so the Auto button answers even in a box too small for
    // any cell.
    if (AutoHeight > 0 && y < AutoHeight)
        return AutoCell;
    // A box narrower or lower than one cell has no cells to hit.
    if (CellWidth <= 0 || HitHeight <= 0 || x < 0 || x >= 8 * CellWidth || y < AutoHeight)
        return NoCell;
    // upper is the bottom of row 4; the GroupGap pixels below it and anything past row 6 answer
    // NoCell. With AutoHeight 22 and HitHeight 17, upper is 107 and lower is 114. A point at y
    // 120, x 40 gives row 5 + 6 / 17 = 5 and column 40 / 18 = 2, so index 42.
    const int upper = AutoHeight + 5 * HitHeight;
    int row;
    if (y < upper) {
        row = (y - AutoHeight) / HitHeight;
    } else {
        const int lower = upper + GroupGap;
        if (y < lower || y >= lower + 2 * HitHeight)
            return NoCell;
        row = 5 + (y - lower) / HitHeight;
    }
    return row * 8 + x / CellWidth;
}

// ---- The shared palette ----

void XLSetGlobalColor(int index, TColor color)
{
    // The shared entry changes first. Each box showing it then copies the colour into m_palette,
    // so SetActiveColor, which searches m_palette, finds the colour the box shows.
    GlobalColors()[size_t(index)] = color;
    // A box that shows the shared palette keeps its own copy equal to it, so that finding a
    // colour in it (SetActiveColor) finds what the box shows.
    for (TXLColorBox* box : LiveBoxes()) {
        if (box->m_global) {
            box->m_palette[size_t(index)] = color;
            box->update();
        }
    }
}

// ---- TXLColorBox ----

TXLColorBox::TXLColorBox(QWidget* parent)
    : QWidget(parent)
    , m_color(clBtnFace)
{
    // A new box starts as a copy of the shared palette, matching m_global's initial true. The slot
    // after the 56 colours is the custom colour, clNone until SetActiveColor stores one.
    std::copy(GlobalColors().begin(), GlobalColors().end(), m_palette.begin());
    m_palette[XLPaletteSize] = clNone;
    // paintEvent fills the whole rect, so Qt need not erase behind the box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(DefaultWidth, DefaultHeight);
    LiveBoxes().push_back(this);
}

TXLColorBox::~TXLColorBox()
{
    auto& boxes = LiveBoxes();
    // Removing the box here keeps XLSetGlobalColor from reaching it after destruction.
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

TColor TXLColorBox::Colors(int index) const
{
    if (index < 0 || index >= XLPaletteSize)
        return clNone;
    // With m_global set, the shared palette is read directly, though m_palette mirrors it.
    return m_global ? GlobalColors()[size_t(index)] : m_palette[size_t(index)];
}

void TXLColorBox::SetColors(int index, TColor color)
{
    if (index < 0 || index >= XLPaletteSize)
        return;
    m_palette[size_t(index)] = color;
    // XLSetGlobalColor writes the same colour into this box and every other global box and
    // repaints them.
    if (m_global)
        XLSetGlobalColor(index, color);
    update();
}

void TXLColorBox::SetGlobal(bool value)
{
    m_global = value;
    // Turning it off leaves the last mirrored copy as the box's own palette.
    if (value)
        std::copy(GlobalColors().begin(), GlobalColors().end(), m_palette.begin());
    update();
}

int TXLColorBox::AutoHeight() const
{
    // Uses the same formula as SetShowAuto's button height; the two must agree for the box to grow
    // and shrink by exactly what the layout reserves.
    return m_showAuto ? std::abs(XLFontPixelHeight(this)) + 9 : 0;
}

void TXLColorBox::SetShowAuto(bool value)
{
    if (value == m_showAuto)
        return;
    // The height is taken before m_showAuto changes, so the box grows or shrinks by exactly the
    // button: a 153-pixel box with a 22-pixel button becomes 131 when the button is hidden. A box
    // whose minimum and maximum heights are equal is fixed and resize alone would be clamped back,
    // so its fixed height is set instead.
    const int button = std::abs(XLFontPixelHeight(this)) + 9;
    m_showAuto = value;
    const int h = std::max(0, height() + (value ? button : -button));
    if (minimumHeight() == maximumHeight())
        setFixedHeight(h);
    else
        resize(width(), h);
    update();
}

void TXLColorBox::SetActiveIndex(int value)
{
    // The equality test below keeps OnChange and the repaint to real changes.
    if (value < -1)
        return;
    if (value >= XLPaletteSize)
        value = -1;
    if (value == m_activeIndex)
        return;
    m_activeIndex = value;
    if (OnChange)
        OnChange(this);
    update();
}

TColor TXLColorBox::GetActiveColor() const
{
    // -1 reads the custom slot; any other index goes through Colors, so a global box reports the
    // shared entry.
    return m_activeIndex == -1 ? CustomColor() : Colors(m_activeIndex);
}

void TXLColorBox::SetActiveColor(TColor color)
{
    // The search covers only the 56 palette entries, not the custom slot. It takes the first match
    // when a colour appears twice, as several standard colours do.
    const auto end = m_palette.begin() + XLPaletteSize;
    const auto found = std::find(m_palette.begin(), end, color);
    if (found != end) {
        SetActiveIndex(int(found - m_palette.begin()));
        return;
    }
    m_palette[XLPaletteSize] = color;
    SetActiveIndex(-1);
    // SetActiveIndex returns without repainting when -1 was already active, so the new custom
    // colour needs its own repaint.
    update();
}

void TXLColorBox::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    update();
}

TXLColorBoxLayout TXLColorBox::Layout() const
{
    return TXLColorBoxLayout::Of(contentsRect().size(), AutoHeight());
}

void TXLColorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TXLColorBoxLayout g = Layout();
    // Every pixel is painted, as WA_OpaquePaintEvent requires; the background is the box's Color,
    // not a palette entry.
    painter.fillRect(rect(), ToQColor(m_color));
    if (m_showAuto)
        PaintAutoButton(painter, g);
    PaintCells(painter, g);
    // The groove between the two groups of rows.
    const int y = g.GapTop();
    const int right = 8 * g.CellWidth - 2;
    if (right > 2) {
        painter.setPen(ToQColor(clBtnShadow));
        painter.drawLine(2, y + 3, right - 1, y + 3);
        painter.setPen(ToQColor(clBtnHighlight));
        painter.drawLine(2, y + 4, right - 1, y + 4);
    }
}

void TXLColorBox::PaintAutoButton(QPainter& painter, const TXLColorBoxLayout& g)
{
    const QRect button = QRect(0, 0, 8 * g.CellWidth, g.AutoHeight).adjusted(2, 2, -2, -2);
    if (button.isEmpty())
        return;
    // The button looks pressed, with the dithered face, while the custom colour is active, and
    // raised otherwise.
    if (m_activeIndex == -1) {
        const QBrush face = CheckedFace();
        qDrawWinButton(&painter, button, palette(), true, &face);
    } else {
        qDrawShadePanel(&painter, button, palette(), false, 1);
    }
    painter.setPen(ToQColor(clBtnText));
    painter.setFont(font());
    painter.drawText(button, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Auto"));
}

void TXLColorBox::PaintCells(QPainter& painter, const TXLColorBoxLayout& g)
{
    if (g.CellWidth <= 0 || g.PaintHeight <= 0)
        return;
    for (int i = 0; i < XLPaletteSize; ++i) {
        const QRect cell = g.PaintCell(i);
        // The active cell is drawn as a pressed button beneath its swatch.
        if (i == m_activeIndex) {
            const QBrush face = CheckedFace();
            qDrawWinButton(&painter, cell, palette(), true, &face);
        }
        // The swatch is inset 4 pixels, with a raised 1-pixel outline inset 3 around it, and each
        // is skipped when the cell is too small. An 18 by 17 cell gives a 10 by 9 swatch.
        const QRect swatch = cell.adjusted(4, 4, -4, -4);
        if (!swatch.isEmpty())
            painter.fillRect(swatch, ToQColor(Colors(i)));
        const QRect edge = cell.adjusted(3, 3, -3, -3);
        if (edge.width() > 1 && edge.height() > 1)
            qDrawShadePanel(&painter, edge, palette(), false, 1);
    }
}

void TXLColorBox::Pick(QPoint point)
{
    // Mouse positions are widget coordinates, but the layout counts from the contents rect. A hit
    // on the Auto button (-1) selects the custom colour; NoCell leaves the selection as it is.
    const int hit = HitTest(point - contentsRect().topLeft());
    if (hit != TXLColorBoxLayout::NoCell)
        SetActiveIndex(hit);
}

void TXLColorBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_pressed lets a drag with the left button keep picking cells until release.
    m_pressed = true;
    Pick(event->position().toPoint());
}

void TXLColorBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton))
        Pick(event->position().toPoint());
}

void TXLColorBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // OnClick fires only when the button is released inside the box, after the pick already made
    // on press or drag.
    if (rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}

void TXLColorBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt follows a double-click with a release, so setting m_pressed here lets that release raise
    // OnClick as well.
    m_pressed = true;
    Pick(event->position().toPoint());
    if (OnDblClick)
        OnDblClick(this);
}

} // namespace ql
