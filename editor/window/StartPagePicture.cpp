/*
 * Paints the start page's picture once, at a fixed design size of 140 by 337, into a transparent
 * pixmap, and scales it on request. designPicture paints its layers in a fixed order: the band,
 * then three rotated sheets from back to front, then the quill. Each later layer covers the
 * earlier ones. StartPagePicture builds a fresh design on every call, and all coordinates below
 * are design pixels.
 */
#include "StartPagePicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ql::kelmo {
namespace {

// Drawn at this size; other sizes are scaled from it.
constexpr QSize kDesign(140, 337);

const QColor SheetLine(120, 150, 200);
const QColor GridLine(205, 218, 238);
const QColor HeaderFill(183, 209, 236);
const QColor Ink(35, 60, 130);

void drawBand(QPainter& p)
{
    QLinearGradient band(0, 0, 0, kDesign.height());
    band.setColorAt(0.0, QColor(228, 238, 252));
    band.setColorAt(0.7, QColor(242, 247, 254));
    // The alpha of 0 at the bottom lets the band fade out instead of ending on an edge.
    band.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(6, 0, 112, kDesign.height()), 14, 14);
}

// One sheet of cells, turned by angle degrees around its centre.
void drawSheet(QPainter& p, QPointF centre, qreal angle, bool front)
{
    constexpr qreal w = 72;
    constexpr qreal h = 92;
    constexpr qreal cell = 12;
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF sheet(-w / 2, -h / 2, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    // The shadow goes first, 2.5 px down and right, so the white sheet covers all of it but its
    // edge.
    p.drawRect(sheet.translated(2.5, 2.5));
    p.setBrush(Qt::white);
    p.setPen(QPen(SheetLine, 1));
    p.drawRect(sheet);
    if (front) {
        p.setPen(Qt::NoPen);
        p.setBrush(HeaderFill);
        p.drawRect(QRectF(sheet.left() + 1, sheet.top() + 1, w - 1, cell - 1));
        p.setBrush(QColor(255, 226, 150));
        p.drawRect(QRectF(sheet.left() + cell * 2, sheet.top() + cell * 3, cell * 2, cell));
        p.setBrush(QColor(196, 232, 196));
        p.drawRect(QRectF(sheet.left() + cell, sheet.top() + cell * 5, cell * 3, cell));
    }
    p.setPen(QPen(GridLine, 1));
    // The sheet runs from -36 to 36 and a cell is 12, so lines fall at -24, -12, 0, 12 and 24,
    // giving six columns. Row lines go down to 38, which leaves a short last row of 8 px above the
    // bottom at 46.
    for (qreal x = sheet.left() + cell; x < sheet.right() - 1; x += cell)
        p.drawLine(QPointF(x, sheet.top() + 1), QPointF(x, sheet.bottom() - 1));
    for (qreal y = sheet.top() + cell; y < sheet.bottom() - 1; y += cell)
        p.drawLine(QPointF(sheet.left() + 1, y), QPointF(sheet.right() - 1, y));
    p.restore();
}

void drawQuill(QPainter& p)
{
    const QPointF nib(30, 292);
    const QPointF tip(112, 128);
    QPainterPath vane;
    vane.moveTo(44, 262);
    vane.cubicTo(38, 215, 70, 150, tip.x(), tip.y());
    vane.cubicTo(104, 178, 92, 238, 56, 270);
    vane.closeSubpath();
    QLinearGradient fill(44, 262, tip.x(), tip.y());
    fill.setColorAt(0.0, QColor(60, 100, 190));
    fill.setColorAt(1.0, QColor(175, 205, 242));
    p.setPen(QPen(QColor(50, 85, 170), 1));
    p.setBrush(fill);
    p.drawPath(vane);
    // The barbs: light strokes across the vane.
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Eight barbs, at t = 1/9 to 8/9 along the straight chord from the vane's base to its tip,
    // each pointing up and left and steeper towards the tip: (-9.3, -6.4) at the first, (-4.7,
    // -9.6) at the last.
    for (int i = 1; i < 9; ++i) {
        const qreal t = i / 9.0;
        const QPointF on(44 + (tip.x() - 44) * t, 262 + (tip.y() - 262) * t);
        p.drawLine(on, on + QPointF(-10 + 6 * t, -6 - 4 * t));
    }
    p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(nib, QPointF(tip.x() - 6, tip.y() + 12));
    QPainterPath point;
    point.moveTo(nib);
    point.lineTo(nib + QPointF(7, -5));
    point.lineTo(nib + QPointF(3, -11));
    point.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPath(point);
    // A line of ink written under the sheets.
    QPainterPath stroke;
    stroke.moveTo(nib + QPointF(-2, 4));
    stroke.cubicTo(44, 318, 58, 286, 72, 304);
    stroke.cubicTo(84, 318, 96, 296, 108, 306);
    // The brush is still Ink from the nib; without clearing it, the open curve would be filled.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);
}

QPixmap designPicture()
{
    QPixmap pm(kDesign);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawBand(p);
    drawSheet(p, QPointF(56, 108), -9, false);
    drawSheet(p, QPointF(64, 120), -3, false);
    drawSheet(p, QPointF(72, 134), 3, true);
    drawQuill(p);
    p.end();
    return pm;
}

} // namespace

QPixmap StartPagePicture(QSize size)
{
    const QPixmap design = designPicture();
    // An empty size (width or height of 0 or less) also yields the design size. Otherwise the
    // picture fits inside size: 200 by 200 gives about 83 by 200.
    if (size == kDesign || size.isEmpty())
        return design;
    return design.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace ql::kelmo
