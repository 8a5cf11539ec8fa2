/*
 * Draws the border preview box and finds which side a click on it means, while the widget itself
 * only hands its painting and mouse presses to callbacks set by its owner. XLPaintBordersBox and
 * XLBordersBoxHit place the inner lines at the same half width and half height, so both must be
 * given the same size and the same inner-line flags for a click to land on the line that is drawn.
 */
#include "XLBordersBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <vector>

namespace ql {

namespace {

// Pixels between the box's edge and the outer sides.
constexpr int Margin = 5;

void DrawSide(QPainter& painter, const TXLLine& line, QPoint from, QPoint to)
{
    // A side of width 0 is off and draws nothing.
    if (line.Width == 0)
        return;
    QPen pen(ToQColor(line.Color));
    pen.setWidth(line.Width);
    // Square ends reach the end points, so at a corner the side drawn later shows.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

} // namespace

// Margins are tested before the middles, so a click in a corner goes to left or right. In a 130 by
// 96 box, x up to 9 is left, x from 121 is right, y up to 9 is top, y from 87 is bottom, x 61 to
// 69 is the vertical inner line and y 44 to 52 the horizontal one.
std::optional<TXLSide> XLBordersBoxHit(QPoint point, QSize size, bool hInside, bool vInside)
{
    const int x = point.x();
    const int y = point.y();
    const int w = size.width();
    const int h = size.height();
    if (x <= 9)
        return sLeft;
    if (x > w - 10)
        return sRight;
    if (y <= 9)
        return sTop;
    if (y > h - 10)
        return sBottom;
    if (std::abs(x - w / 2) < 5 && vInside)
        return sVInside;
    if (std::abs(y - h / 2) < 5 && hInside)
        return sHInside;
    return std::nullopt;
}

void XLPaintBordersBox(QPainter& painter, QSize size, const TXLBorderLines& lines, bool hInside, bool vInside)
{
    const int w = size.width();
    const int h = size.height();
    painter.fillRect(0, 0, w, h, Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    // Their edges run along the outer sides and on to the box's edge, so where each side lies
    // shows even when the side is off.
    painter.drawRect(Margin, 0, w - 2 * Margin, h - 1);
    painter.drawRect(0, Margin, w - 1, h - 2 * Margin);

    const int left = Margin;
    const int top = Margin;
    const int right = w - Margin;
    const int bottom = h - Margin;
    DrawSide(painter, lines[sTop], QPoint(left, top), QPoint(right, top));
    DrawSide(painter, lines[sRight], QPoint(right, top), QPoint(right, bottom));
    DrawSide(painter, lines[sBottom], QPoint(right, bottom), QPoint(left, bottom));
    DrawSide(painter, lines[sLeft], QPoint(left, bottom), QPoint(left, top));

    // xs and ys are the cell edges, and each inner line that is enabled splits them. With both
    // enabled in a 130 by 96 box, xs are 5, 65, 125 and ys are 5, 48, 91, so the two diagonals are
    // drawn in four cells.
    std::vector<int> xs { left, right };
    std::vector<int> ys { top, bottom };
    if (hInside) {
        DrawSide(painter, lines[sHInside], QPoint(left, h / 2), QPoint(right, h / 2));
        ys = { top, h / 2, bottom };
    }
    if (vInside) {
        DrawSide(painter, lines[sVInside], QPoint(w / 2, top), QPoint(w / 2, bottom));
        xs = { left, w / 2, right };
    }
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        for (size_t c = 0; c + 1 < xs.size(); ++c) {
            DrawSide(painter, lines[sBias1], QPoint(xs[c], ys[r]), QPoint(xs[c + 1], ys[r + 1]));
            DrawSide(painter, lines[sBias2], QPoint(xs[c], ys[r + 1]), QPoint(xs[c + 1], ys[r]));
        }
    }
}

TXLBordersBox::TXLBordersBox(QWidget* parent)
    : QWidget(parent)
{
    // Qt skips filling the background before each paint, which the white fill of XLPaintBordersBox
    // covers.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TXLBordersBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}

void TXLBordersBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint(), false);
}

void TXLBordersBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint(), true);
}

} // namespace ql
