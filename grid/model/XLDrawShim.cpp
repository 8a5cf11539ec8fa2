/*
 * Maps the grid's classic drawing rules onto QPainter. Colours resolve through ColorToFixedRGB,
 * and rectangles convert between the grid's exclusive-edge TXLRect and QRect. Lines, 3-D edges,
 * focus dots and inversions are all built from fillRect or from single pixels drawn with
 * antialiasing off, so each pixel lands where the grid's geometry puts it. Every function that
 * changes pen, hints or composition mode wraps the change in save/restore, so the caller's painter
 * state survives.
 */
#include "XLDrawShim.h"

#include <QPainter>
#include <QPolygon>
#include <cstdlib>
#include <vector>

namespace ql {

QColor XLPaintColor(TColor color)
{
    // Transparent has alpha 0, so XLFillRect skips it entirely.
    if (color == clNone)
        return QColor(Qt::transparent);
    const TColor rgb = ColorToFixedRGB(color);
    return QColor(ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
}

QRect XLToQRect(const TXLRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TXLRect XLFromQRect(const QRect& r)
{
    // QRect::right() is left + width - 1, so left + width gives back the exclusive right edge; the
    // bottom edge works the same way.
    return TXLRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

QRegion XLRegion(const TXLRect& r)
{
    // An empty rectangle gives an empty region, which XLInvertRegion returns on at once.
    return r.IsEmpty() ? QRegion() : QRegion(XLToQRect(r));
}

void XLFillRect(QPainter& p, const TXLRect& r, const QColor& color)
{
    // An empty rectangle or a fully transparent colour has nothing to paint.
    if (r.IsEmpty() || color.alpha() == 0)
        return;
    p.fillRect(XLToQRect(r), color);
}

void XLDrawLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& color, int width)
{
    if (width < 1)
        width = 1;
    // Offset of the band across the line. For example, width 3 gives back 1 and covers y-1..y+1,
    // while width 2 gives back 1 and covers y-1..y.
    const int back = width / 2;
    if (y1 == y2) {
        // Start equal to end with the end point left out leaves no pixel.
        if (x1 == x2)
            return;
        // The end point is left out on whichever side it lies. For example, x1=5, x2=2 gives left
        // 3, right 6, which paints pixels 3, 4 and 5.
        const int left = x1 < x2 ? x1 : x2 + 1;
        const int right = x1 < x2 ? x2 : x1 + 1;
        XLFillRect(p, TXLRect(left, y1 - back, right, y1 - back + width), color);
        return;
    }
    if (x1 == x2) {
        const int top = y1 < y2 ? y1 : y2 + 1;
        const int bottom = y1 < y2 ? y2 : y1 + 1;
        XLFillRect(p, TXLRect(x1 - back, top, x1 - back + width, bottom), color);
        return;
    }
    // Any other slope: the classic stepping, end point left out.
    const int dx = std::abs(x2 - x1);
    // dy is kept negative so that err = dx + dy drives both steps.
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    std::vector<QPoint> points;
    // The loop stops on reaching (x2, y2) before adding it. For example, (0,0) to (3,1) yields
    // (0,0), (1,0), (2,1).
    while (x != x2 || y != y2) {
        points.emplace_back(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    // A cosmetic pen with antialiasing off turns each point into exactly one pixel.
    if (width == 1) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(color, 0));
        p.drawPoints(points.data(), int(points.size()));
        p.restore();
        return;
    }
    // Wider lines get a width-by-width square per point, offset by back like the straight cases.
    for (const QPoint& pt : points)
        p.fillRect(pt.x() - back, pt.y() - back, width, width, color);
}

namespace {

// Colours of the edge rings by the kind's four bits, as the classic controls draw them:
// index = edge & 0xF; -1 draws nothing.
constexpr int LTInnerNormal[16] = { -1, -1, -1, -1, -1, 20, 20, -1, -1, 21, 21, -1, -1, -1, -1, -1 };
// Entries are system-colour indices passed through SystemColor. For example, EDGE_RAISED (5) gives
// outer 22/21 and inner 20/16 for left-top/right-bottom.
constexpr int LTOuterNormal[16] = { -1, 22, 16, -1, 20, 22, 16, -1, 21, 22, 16, -1, -1, 22, 16, -1 };
constexpr int RBInnerNormal[16] = { -1, -1, -1, -1, -1, 16, 16, -1, -1, 22, 22, -1, -1, -1, -1, -1 };
constexpr int RBOuterNormal[16] = { -1, 21, 20, -1, 16, 21, 20, -1, 22, 21, 20, -1, -1, 21, 20, -1 };
// The soft variants replace only the left-top colours; right-bottom always uses the normal tables.
constexpr int LTInnerSoft[16] = { -1, -1, -1, -1, -1, 22, 22, -1, -1, 16, 16, -1, -1, -1, -1, -1 };
constexpr int LTOuterSoft[16] = { -1, 20, 21, -1, 22, 20, 21, -1, 16, 20, 21, -1, -1, 20, 21, -1 };

// Top and left are filled first, then bottom and right over them. Full-length strips therefore
// give the dark colour the top-right, bottom-left and bottom-right corners.
void Ring(QPainter& p, const TXLRect& r, unsigned flags, int lt, int rb, int w)
{
    if (r.IsEmpty())
        return;
    if (lt >= 0) {
        const QColor c = XLPaintColor(SystemColor(lt));
        if (flags & BF_TOP)
            XLFillRect(p, TXLRect(r.Left, r.Top, r.Right, r.Top + w), c);
        if (flags & BF_LEFT)
            XLFillRect(p, TXLRect(r.Left, r.Top, r.Left + w, r.Bottom), c);
    }
    if (rb >= 0) {
        const QColor c = XLPaintColor(SystemColor(rb));
        if (flags & BF_BOTTOM)
            XLFillRect(p, TXLRect(r.Left, r.Bottom - w, r.Right, r.Bottom), c);
        if (flags & BF_RIGHT)
            XLFillRect(p, TXLRect(r.Right - w, r.Top, r.Right, r.Bottom), c);
    }
}

} // namespace

void XLDrawEdge(QPainter& p, const TXLRect& r, unsigned edge, unsigned flags, int width)
{
    const int w = std::max(width, 1);
    const unsigned i = edge & 0xF;
    const bool soft = (flags & BF_SOFT) != 0;
    Ring(p, r, flags, soft ? LTOuterSoft[i] : LTOuterNormal[i], RBOuterNormal[i], w);
    // The inner ring shrinks by w only on the sides actually drawn.
    const TXLRect inner((flags & BF_LEFT) ? r.Left + w : r.Left, (flags & BF_TOP) ? r.Top + w : r.Top,
        (flags & BF_RIGHT) ? r.Right - w : r.Right, (flags & BF_BOTTOM) ? r.Bottom - w : r.Bottom);
    Ring(p, inner, flags, soft ? LTInnerSoft[i] : LTInnerNormal[i], RBInnerNormal[i], w);
}

void XLDrawFocusRect(QPainter& p, const TXLRect& r)
{
    if (r.IsEmpty())
        return;
    std::vector<QPoint> points;
    auto dot = [&](int x, int y) {
        // Parity on absolute coordinates keeps the dots on a fixed checkerboard, so a second call
        // inverts exactly the same pixels back.
        if (((x + y) & 1) == 0)
            points.emplace_back(x, y);
    };
    for (int x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top);
        // For a one-pixel-high rectangle the bottom row is the top row; adding it again would
        // invert those pixels twice and cancel them.
        if (r.Bottom - 1 > r.Top)
            dot(x, r.Bottom - 1);
    }
    // The top and bottom rows already include the corners, so the sides start one row in.
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        dot(r.Left, y);
        if (r.Right - 1 > r.Left)
            dot(r.Right - 1, y);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // NotDestination inverts whatever is underneath; the pen colour does not matter.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::black, 0));
    p.drawPoints(points.data(), int(points.size()));
    p.restore();
}

void XLInvertRect(QPainter& p, const TXLRect& r)
{
    XLInvertRegion(p, XLRegion(r));
}

void XLInvertRegion(QPainter& p, const QRegion& region)
{
    if (region.isEmpty())
        return;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    // A QRegion's rectangles do not overlap, so each pixel is inverted once.
    for (const QRect& r : region)
        p.fillRect(r, Qt::black);
    p.restore();
}

} // namespace ql
