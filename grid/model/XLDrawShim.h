#pragma once
// The one layer between the grid's classic drawing rules and QPainter. Rectangles are TXLRect
// in device pixels (right and bottom exclusive) and a line leaves out its end point, as the
// grid's geometry counts them; Qt's own rectangles and cosmetic lines would include one more
// pixel. Colours go through the fixed system-colour table (ColorToFixedRGB), never the desktop
// palette, so the same sheet paints the same pixels everywhere.
#include "XLColors.h"
#include "XLTypes.h"

#include <QColor>
#include <QRegion>

class QPainter;

namespace ql {

// Edge kinds and flags of XLDrawEdge, with their classic values.
enum : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};
enum : unsigned {
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_SOFT = 0x1000,
};

// The colour the grid paints for a TColor (clNone: transparent).
QColor XLPaintColor(TColor color);

QRect XLToQRect(const TXLRect& r);
TXLRect XLFromQRect(const QRect& r);
QRegion XLRegion(const TXLRect& r);

void XLFillRect(QPainter& p, const TXLRect& r, const QColor& color);

// A line from (x1, y1) towards (x2, y2) without the end point. Width w covers, across the line,
// the pixels from x - w / 2 to x - w / 2 + w - 1 (likewise for y); straight lines keep flat ends.
void XLDrawLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& color, int width = 1);

// The 3-D edge of the classic controls: outer ring first, then inner ring. Left and top take the
// light colour of the ring and own the top-left corner; right and bottom the dark colour and own
// the other three corners. Each ring is width pixels thick.
void XLDrawEdge(QPainter& p, const TXLRect& r, unsigned edge, unsigned flags, int width = 1);

// The dotted focus outline, drawn by inverting every other pixel: drawing it twice removes it.
void XLDrawFocusRect(QPainter& p, const TXLRect& r);

// Inverts the pixels (colour channels only).
void XLInvertRect(QPainter& p, const TXLRect& r);
void XLInvertRegion(QPainter& p, const QRegion& region);

} // namespace ql
