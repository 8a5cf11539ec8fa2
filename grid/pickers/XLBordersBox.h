#pragma once
// The border preview of the cell format dialog: the eight sides of a cell or range drawn into a
// small box (two cells across and two down when the range has inner lines), and which side a
// click on the box means.
#include "XLCells.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace ql {

using TXLBorderLines = std::array<TXLLine, 8>;

// The side a click at point means: the four margins of 10 pixels first (left, right, top,
// bottom), then within 4 pixels of the vertical and of the horizontal middle the inner sides
// whose buttons are enabled; none elsewhere.
std::optional<TXLSide> XLBordersBoxHit(QPoint point, QSize size, bool hInside, bool vInside);

// White ground, dotted guides, the outer sides in the order top, right, bottom, left, the inner
// lines that are enabled, then both diagonals in every cell.
void XLPaintBordersBox(QPainter& painter, QSize size, const TXLBorderLines& lines, bool hInside, bool vInside);

class TXLBordersBox : public QWidget {
    Q_OBJECT
public:
    explicit TXLBordersBox(QWidget* parent = nullptr);

    std::function<void(QPainter& painter)> OnPaint;
    // dbl: the second press of a double click.
    std::function<void(Qt::MouseButton button, QPoint point, bool dbl)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace ql
