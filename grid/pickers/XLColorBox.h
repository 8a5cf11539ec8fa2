#pragma once
// The colour palette box: 56 colours shown as 7 rows of 8 (rows 5 and 6 drawn apart from the
// others) under an optional "Auto" button that stands for a custom colour, the colour that is
// active when no palette entry is.
//
// Every box keeps a palette of its own; a box with Global set shows, and changes, the palette
// that all such boxes share, so a colour changed through one of them shows in all of them.
#include "XLSheet.h"

#include <QWidget>
#include <array>

namespace ql {

inline constexpr int XLPaletteSize = 56;
using TXLPalette = std::array<TColor, XLPaletteSize>;

// The 56 colours every palette starts with.
const TXLPalette& XLStandardPalette();
// The palette that boxes with Global set share; the standard colours until one is changed.
const TXLPalette& XLGlobalPalette();

// Where the cells of a box lie. Painting and hit testing use cell heights that differ by the
// one pixel the layout leaves below the last row.
struct TXLColorBoxLayout {
    // Pixels between row 4 and row 5.
    static constexpr int GroupGap = 7;
    // Index answered by a point over no cell.
    static constexpr int NoCell = -2;
    // Index answered by the Auto button (the custom colour).
    static constexpr int AutoCell = -1;

    int AutoHeight = 0;
    int CellWidth = 0;
    int PaintHeight = 0;
    int HitHeight = 0;

    // autoHeight: the Auto button's height, 0 without one.
    static TXLColorBoxLayout Of(QSize client, int autoHeight);

    // The cell of a palette index as painted.
    QRect PaintCell(int index) const;
    // The top of the gap between the two groups of rows, as painted.
    int GapTop() const { return AutoHeight + 5 * PaintHeight; }
    // A palette index, AutoCell above the Auto button's bottom (when there is one) or NoCell.
    // A box too small for a cell answers NoCell everywhere below the Auto button.
    int HitTest(QPoint point) const;
};

class TXLColorBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool ShowAuto READ ShowAuto WRITE SetShowAuto)
    Q_PROPERTY(bool Global READ Global WRITE SetGlobal)
    Q_PROPERTY(int ActiveIndex READ ActiveIndex WRITE SetActiveIndex)
    Q_PROPERTY(int ActiveColor READ GetActiveColor WRITE SetActiveColor)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    // Kept for the forms that set them; they change nothing.
    Q_PROPERTY(int ItemHeight MEMBER m_itemHeight)
    Q_PROPERTY(int TabOrder MEMBER m_tabOrder)

public:
    static constexpr int DefaultWidth = 144;
    static constexpr int DefaultHeight = 153;

    explicit TXLColorBox(QWidget* parent = nullptr);
    ~TXLColorBox() override;

    // clNone outside 0..55; the shared palette's entry when Global is set, else the box's own.
    TColor Colors(int index) const;
    // Ignored outside 0..55. Writes the box's own entry and, with Global, the shared one.
    void SetColors(int index, TColor color);

    bool Global() const { return m_global; }
    // Setting it on copies the shared palette into the box's own.
    void SetGlobal(bool value);
    bool ShowAuto() const { return m_showAuto; }
    // The box grows or shrinks by the Auto button's height.
    void SetShowAuto(bool value);
    // -1 the custom colour, else a palette index.
    int ActiveIndex() const { return m_activeIndex; }
    // Below -1 ignored, above 55 becomes -1; a change raises OnChange.
    void SetActiveIndex(int value);
    TColor CustomColor() const { return m_palette[XLPaletteSize]; }
    TColor GetActiveColor() const;
    // The first entry of the box's own palette equal to color becomes active; without one the
    // colour becomes the custom colour.
    void SetActiveColor(TColor color);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);

    // The Auto button's height: the font's pixel height + 9, 0 without the button.
    int AutoHeight() const;
    TXLColorBoxLayout Layout() const;
    int HitTest(QPoint point) const { return Layout().HitTest(point); }

    QSize sizeHint() const override { return QSize(DefaultWidth, DefaultHeight); }

    TXLNotifyEvent OnChange;
    TXLNotifyEvent OnClick;
    TXLNotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend void XLSetGlobalColor(int index, TColor color);
    void PaintAutoButton(QPainter& painter, const TXLColorBoxLayout& layout);
    void PaintCells(QPainter& painter, const TXLColorBoxLayout& layout);
    void Pick(QPoint point);

    // The own palette followed by the custom colour.
    std::array<TColor, XLPaletteSize + 1> m_palette {};
    TColor m_color;
    int m_activeIndex = -1;
    int m_itemHeight = 0;
    int m_tabOrder = 0;
    bool m_global = true;
    bool m_showAuto = true;
    bool m_pressed = false;
};

// The pixel height of a widget's font: its pixel size, or its point size at the widget's
// resolution.
int XLFontPixelHeight(const QWidget* widget);

} // namespace ql
