#pragma once
// Cell painting: what a pane or the printer hands to TXLSection::Paint. Device rectangles are
// TXLRect in device pixels, right and bottom exclusive. A column of width w at x covers x..x+w-1
// and its last pixel carries the grid line to its right; rows likewise.
#include "XLSheet.h"

#include <QRegion>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QRect;

namespace ql {

// A merged range of the section and where it lies on the device for this drawing.
struct TXLPaintUnion {
    TXLUnion* Union = nullptr;
    TXLRect DeviceRect;
};

struct TXLPaintInfo {
    const TXLSizeList* ColSizes = nullptr;
    const TXLSizeList* RowSizes = nullptr;
    // Filled by the painter: the block's sizes, one more than the block has.
    std::vector<int> Widths;
    std::vector<int> Heights;
    std::vector<TXLPaintUnion> Unions;
    // Percent applied to font sizes; at 25 or below no grid lines.
    int FontScale = 100;
    int LineScale = 100;
    // Device pixels of a one-pixel line (grid lines, frames, borders and the frames' insets):
    // 1 on screen; on paper a sheet pixel's worth, so that the lines seen on screen are seen
    // there too and not a printer dot thin.
    int LinePixels = 1;
    // Device pixels a value's text keeps clear of its content's left and right edges. On paper
    // two sheet pixels' worth; on screen the right one also clears the selection's frame.
    int TextMarginLeft = 2;
    int TextMarginRight = 2;
    QPainter* Canvas = nullptr;
    // Section-local cells, right and bottom exclusive.
    TXLRect Block;
    // Device rectangle of the block: left and top are the first pixel after the grid lines
    // before the block.
    TXLRect BlockRect;
    // Device rectangle to repaint (what the background routine covers).
    TXLRect PaintRect;
    bool VertLines = true;
    bool HorzLines = true;
    bool ShowMarks = false;
    bool HintMarks = false;
    // The frame of a position; the section's Frame item when not set.
    std::function<TXLFrame(int col, int row)> FrameFunc;
    // Paints whatever coloured cells do not cover, within the canvas clip it is given.
    std::function<void(TXLPaintInfo& info)> Background;
};

// Draws a value's text: rect is first placed vertically by align, taking the height that
// QPainter::boundingRect(QRect(left, 0, width, 65536), flags, text) gives, and the text is then
// drawn as QPainter::drawText(rect with its left edge moved margin pixels right, flags, text)
// draws it. A one-line text whose characters the font does not join (kerning aside) is drawn
// from their glyphs without a layout; other one-line texts are laid out once for both, the last
// few layouts kept (by text, font, device resolution, flags and, when wrapping, width). Other
// texts go through QPainter as before. Same pixels.
void XLDrawValueText(QPainter& p, QRect& rect, const QString& text, int flags, TVertAlign align, int margin = 2);
// Off: the plain drawing that tests compare the shortcuts with. Every text goes through QPainter
// (the layout cache is emptied) and every cell is clipped against the merged ranges, near or not.
void XLSetPaintShortcuts(bool on);
// Layouts made for one-line texts since the shortcuts were last turned off.
int XLTextLayoutsMade();
// Texts drawn from their characters' glyphs, without a layout, since the shortcuts were last
// turned off.
int XLTextsDrawnFromGlyphs();

// Content inset of each frame: left, top, right, bottom.
TXLRect XLFrameInset(TXLFrame frame);

// Above 0 while a section paints; a view that receives invalidations then ignores them, since the
// paint under way draws the block anyway (the fill bracket would otherwise repaint endlessly).
int XLPaintDepth();
// Counts as painting for its lifetime (a pane around its whole paint).
struct TXLPaintingScope {
    TXLPaintingScope();
    ~TXLPaintingScope();
    TXLPaintingScope(const TXLPaintingScope&) = delete;
    TXLPaintingScope& operator=(const TXLPaintingScope&) = delete;
};

} // namespace ql
