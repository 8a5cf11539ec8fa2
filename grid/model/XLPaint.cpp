#include "XLPaint.h"

#include "XLDrawShim.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QRawFont>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <unordered_map>

namespace ql {

namespace {

int paintDepth = 0;
// Off: the plain drawing, for tests to compare with.
bool paintShortcuts = true;

struct DepthGuard {
    DepthGuard() { ++paintDepth; }
    ~DepthGuard() { --paintDepth; }
};

struct EdgeOfFrame {
    unsigned edge;
    unsigned flags;
};

constexpr EdgeOfFrame frameEdges[] = {
    { 0, 0 },
    { BDR_RAISEDINNER, 0 },
    { BDR_SUNKENINNER, BF_SOFT },
    { EDGE_RAISED, BF_SOFT },
    { EDGE_SUNKEN, BF_SOFT },
    { EDGE_BUMP, 0 },
    { EDGE_ETCHED, 0 },
};

TXLRect Inset(const TXLRect& r, const TXLRect& by)
{
    return TXLRect(r.Left + by.Left, r.Top + by.Top, r.Right - by.Right, r.Bottom - by.Bottom);
}

// Everything one call needs besides the info.
class Painter {
public:
    Painter(TXLSection& section, TXLPaintInfo& info)
        : s(section)
        , info(info)
        , p(*info.Canvas)
        , sheet(*section.Sheet())
    {
    }

    void Run();

private:
    TXLRect CellRect(int col, int row) const
    {
        return TXLRect(xs[size_t(col - info.Block.Left)], ys[size_t(row - info.Block.Top)],
            xs[size_t(col - info.Block.Left + 1)], ys[size_t(row - info.Block.Top + 1)]);
    }
    TXLFrame FrameAt(int col, int row) const
    {
        return info.FrameFunc ? info.FrameFunc(col, row) : TXLFrame(s.GetLayerItem(5, col, row));
    }
    TXLCellStyles StylesAt(int col, int row) const
    {
        return TXLCellStyles::FromBits(uint8_t(s.GetLayerItem(6, col, row)));
    }
    void Backgrounds();
    void GridLines();
    void Cells();
    void DrawFrame(const TXLRect& r, int col, int row, TXLFrame frame, TXLCellStyles styles);
    void DrawValue(TXLCell* cell, const TXLRect& r, int col, int row, TXLFrame frame, TXLCellStyles styles);
    void Borders();
    const QFont& FontOf(TXLCell* cell, TColor& color);

    TXLSection& s;
    TXLPaintInfo& info;
    // Device pixels of a one-pixel line.
    const int lw = std::max(info.LinePixels, 1);
    QPainter& p;
    TXLCustomSheet& sheet;
    // Device position of each line of the block and of the line after it.
    std::vector<int> xs;
    std::vector<int> ys;
    QRegion area;
    QRegion excluded;
    bool updating = false;
    // By the font's address, with the value it had: cells share fonts, and one freed while the
    // pane paints (a cell filled on demand) may leave its address to another value.
    std::unordered_map<const TFont*, std::pair<TFont, QFont>> fonts;
};

void Painter::Run()
{
    const TXLRect& b = info.Block;
    info.Widths.resize(size_t(b.Width() + 1));
    info.Heights.resize(size_t(b.Height() + 1));
    xs.resize(info.Widths.size() + 1);
    ys.resize(info.Heights.size() + 1);
    xs[0] = info.BlockRect.Left;
    for (size_t i = 0; i < info.Widths.size(); ++i) {
        info.Widths[i] = info.ColSizes ? info.ColSizes->GetValue(b.Left + int(i)) : 0;
        xs[i + 1] = xs[i] + info.Widths[i];
    }
    ys[0] = info.BlockRect.Top;
    for (size_t i = 0; i < info.Heights.size(); ++i) {
        info.Heights[i] = info.RowSizes ? info.RowSizes->GetValue(b.Top + int(i)) : 0;
        ys[i + 1] = ys[i] + info.Heights[i];
    }
    const TXLRect& br = info.BlockRect;
    area = XLRegion(info.PaintRect) | XLRegion(TXLRect(br.Left - 1, br.Top - 1, br.Right, br.Bottom));

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    Backgrounds();
    if (info.Background) {
        p.save();
        p.setClipRegion(area - excluded, Qt::IntersectClip);
        info.Background(info);
        p.restore();
    }
    for (const TXLPaintUnion& u : info.Unions) {
        const TXLRect& d = u.DeviceRect;
        excluded |= XLRegion(TXLRect(d.Left, d.Top, d.Right - lw, d.Bottom - lw));
    }
    GridLines();
    Cells();
    if (s.Sector() == sClient)
        Borders();
    p.restore();
}

void Painter::Backgrounds()
{
    TListSList& colors = s.Layer(s.LayerOfItem(itColor));
    if (colors.IsEmpty())
        return;
    const TColor base = s.BaseStyle()->GetColor();
    const TXLRect& b = info.Block;
    const int lastRow = std::min(b.Bottom - 1, colors.Last());
    TColor current = base;
    QColor brush;
    // Neighbours of one colour are filled as one rectangle: the colours are opaque, so the
    // pixels are those of filling each in turn.
    TXLRect run;
    const auto flush = [&] {
        if (run.IsEmpty())
            return;
        XLFillRect(p, run, brush);
        excluded |= XLRegion(run);
        run = TXLRect();
    };
    for (int row = b.Top; row <= lastRow; ++row) {
        if (!colors.FindList(row))
            continue;
        for (int col = b.Left; col < b.Right; ++col) {
            const TColor color = s.GetLayerItem(4, col, row);
            if (color == base) {
                flush();
                continue;
            }
            if (color != current || !brush.isValid()) {
                flush();
                current = color;
                brush = XLPaintColor(color);
            }
            const TXLRect r = CellRect(col, row);
            const TXLRect grown(r.Left - lw, r.Top - lw, r.Right, r.Bottom);
            if (!run.IsEmpty()
                && (!paintShortcuts || brush.alpha() != 255 || grown.Left > run.Right || grown.Top != run.Top || grown.Bottom != run.Bottom))
                flush();
            if (run.IsEmpty())
                run = grown;
            else
                run.Right = grown.Right;
        }
        flush();
    }
}

void Painter::GridLines()
{
    TXLBaseStyle* base = s.BaseStyle();
    if (base->GetColor() == base->GetLinesColor() || info.FontScale <= 25)
        return;
    const TXLRect& br = info.BlockRect;
    std::vector<QLine> lines;
    lines.reserve(size_t(std::max(info.Widths.size(), info.Heights.size()) + 3));
    p.save();
    p.setClipRegion(area - excluded, Qt::IntersectClip);
    const QColor color = XLPaintColor(base->GetLinesColor());
    if (lw > 1) {
        // Thick lines end at the grid line's pixel, inside the line or row before it.
        if (info.HorzLines && br.Right > br.Left) {
            int y = br.Top - 1;
            for (size_t i = 0; y < br.Bottom; ++i) {
                XLFillRect(p, TXLRect(br.Left, y - lw + 1, br.Right, y + 1), color);
                if (i >= info.Heights.size())
                    break;
                y += info.Heights[i];
            }
        }
        if (info.VertLines && br.Bottom > br.Top) {
            int x = br.Left - 1;
            for (size_t i = 0; x < br.Right; ++i) {
                XLFillRect(p, TXLRect(x - lw + 1, br.Top, x + 1, br.Bottom), color);
                if (i >= info.Widths.size())
                    break;
                x += info.Widths[i];
            }
        }
        p.restore();
        return;
    }
    p.setPen(QPen(color, 0));
    // Qt's cosmetic lines include their end point; the grid's leave it out.
    if (info.HorzLines && br.Right > br.Left) {
        int y = br.Top - 1;
        for (size_t i = 0; y < br.Bottom; ++i) {
            lines.emplace_back(br.Left, y, br.Right - 1, y);
            if (i >= info.Heights.size())
                break;
            y += info.Heights[i];
        }
        p.drawLines(lines.data(), int(lines.size()));
    }
    lines.clear();
    if (info.VertLines && br.Bottom > br.Top) {
        int x = br.Left - 1;
        for (size_t i = 0; x < br.Right; ++i) {
            lines.emplace_back(x, br.Top, x, br.Bottom - 1);
            if (i >= info.Widths.size())
                break;
            x += info.Widths[i];
        }
        p.drawLines(lines.data(), int(lines.size()));
    }
    p.restore();
}

void Painter::Cells()
{
    const TXLRect& b = info.Block;
    if (sheet.OnFillCell) {
        // Title positions go to the host in sheet coordinates; client ones keep their numbers.
        const QPoint first = s.SectionToSheet(QPoint(b.Left, b.Top));
        const TXLCell* firstCell = sheet.FindCell(first.x(), first.y());
        const bool bracket = !firstCell || !firstCell->Filled();
        const auto fill = [&] {
            for (int row = b.Top; row < b.Bottom; ++row)
                for (int col = b.Left; col < b.Right; ++col) {
                    const QPoint at = s.SectionToSheet(QPoint(col, row));
                    sheet.FillCell(at.x(), at.y());
                }
        };
        if (bracket)
            sheet.WhileUpdating(fill);
        else
            fill();
    }
    updating = sheet.Updating();

    QRegion cellsClip = area;
    for (const TXLPaintUnion& u : info.Unions) {
        const TXLRect& r = u.Union->Rect();
        const TXLFrame frame = FrameAt(r.Left, r.Top);
        const TXLCellStyles styles = StylesAt(r.Left, r.Top);
        if (TXLCell* cell = u.Union->Cell())
            DrawValue(cell, u.DeviceRect, r.Left, r.Top, frame, styles);
        DrawFrame(u.DeviceRect, r.Left, r.Top, frame, styles);
        cellsClip -= XLRegion(u.DeviceRect);
    }

    // The clip leaves out the merged ranges drawn above. A cell away from them needs no part of
    // it, and a clip of many rectangles costs the raster engine much more per cell and glyph.
    const TXLRect& br = info.BlockRect;
    const TXLRect grownBlock(br.Left - 1, br.Top - 1, br.Right, br.Bottom);
    const auto needsCellsClip = [&](const TXLRect& r, int col, int row) {
        // Wide diagonal lines reach a pixel beyond the cell.
        const int margin = s.GetLayerItem(2, col, row) || s.GetLayerItem(3, col, row) ? 2 : 0;
        const TXLRect reach(r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin);
        if (!info.PaintRect.Contains(reach) && !grownBlock.Contains(reach))
            return true;
        return std::any_of(info.Unions.begin(), info.Unions.end(),
            [&](const TXLPaintUnion& u) { return u.DeviceRect.Intersects(reach); });
    };
    for (int row = b.Top; row < b.Bottom; ++row) {
        TXLRow* cells = s.Row(row);
        for (int col = b.Left; col < b.Right; ++col) {
            TXLCell* cell = cells ? cells->Get(col) : nullptr;
            if (cell && cell->HasFlag(TXLPersistent::flUnionOrigin))
                continue;
            const TXLRect r = CellRect(col, row);
            const bool clip = !info.Unions.empty() && (!paintShortcuts || needsCellsClip(r, col, row));
            if (clip) {
                p.save();
                p.setClipRegion(cellsClip, Qt::IntersectClip);
            }
            const TXLFrame frame = FrameAt(col, row);
            const TXLCellStyles styles = StylesAt(col, row);
            if (cell)
                DrawValue(cell, r, col, row, frame, styles);
            DrawFrame(r, col, row, frame, styles);
            if (clip)
                p.restore();
        }
    }
}

void Painter::DrawFrame(const TXLRect& r, int col, int row, TXLFrame frame, TXLCellStyles styles)
{
    if (updating)
        return;
    const bool hidden = styles.Contains(csHidden);
    if (frame != frNone && unsigned(frame) < std::size(frameEdges) && (!hidden || info.ShowMarks))
        XLDrawEdge(p, r, frameEdges[frame].edge, BF_RECT | frameEdges[frame].flags, lw);

    const TXLLine bias1 = TXLLine::Unpack(uint32_t(s.GetLayerItem(2, col, row)));
    const TXLLine bias2 = TXLLine::Unpack(uint32_t(s.GetLayerItem(3, col, row)));
    if (bias1.Width > 0 || bias2.Width > 0) {
        const bool clip = bias1.Width == 3 || bias2.Width == 3;
        if (clip) {
            p.save();
            p.setClipRect(XLToQRect(r), Qt::IntersectClip);
        }
        if (bias1.Width > 0)
            XLDrawLine(p, r.Left, r.Top, r.Right - 1, r.Bottom - 1, XLPaintColor(bias1.Color), bias1.Width * lw);
        if (bias2.Width > 0)
            XLDrawLine(p, r.Right - 1, r.Top, r.Left, r.Bottom - 1, XLPaintColor(bias2.Color), bias2.Width * lw);
        if (clip)
            p.restore();
    }

    if (!info.ShowMarks)
        return;
    if (styles.Contains(csProtect))
        XLInvertRect(p, TXLRect(r.Left, r.Top, r.Left + 3, r.Top + 3));
    if (hidden) {
        p.save();
        p.setClipRect(XLToQRect(r), Qt::IntersectClip);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setBrushOrigin(r.Left, r.Top);
        p.fillRect(XLToQRect(r), QBrush(Qt::white, Qt::BDiagPattern));
        p.restore();
    }
    if (styles.Contains(csNotify))
        XLDrawFocusRect(p, r);
}

const QFont& Painter::FontOf(TXLCell* cell, TColor& color)
{
    TXLPersistent* source = cell->GetGroupSource(prFont);
    if (!source)
        source = s.BaseStyle();
    const TFont* font = &source->FontInForce();
    color = font->GetColor();
    auto it = fonts.find(font);
    if (it != fonts.end()) {
        if (it->second.first.Equals(*font))
            return it->second.second;
        fonts.erase(it);
    }
    // A font that cannot be made falls back to the default one; painting shows no message.
    QFont q = font->GetName().empty() ? QFont() : font->ToQFont();
    if (q.pixelSize() > 0)
        q.setPixelSize(std::max(1, q.pixelSize() * info.FontScale / 100));
    else if (q.pointSizeF() > 0)
        q.setPointSizeF(q.pointSizeF() * info.FontScale / 100);
    return fonts.emplace(std::piecewise_construct, std::forward_as_tuple(font), std::forward_as_tuple(*font, q))
        .first->second.second;
}

void Painter::DrawValue(TXLCell* cell, const TXLRect& r, int col, int row, TXLFrame frame, TXLCellStyles styles)
{
    if (updating)
        return;
    cell->ClearFlag(TXLPersistent::flRepaint);
    if (cell->HasFlag(TXLPersistent::flEditing) || (styles.Contains(csHidden) && !info.ShowMarks))
        return;
    const TXLRect inset = XLFrameInset(frame);
    TXLRect content
        = Inset(r, TXLRect(inset.Left * lw, inset.Top * lw, inset.Right * lw, inset.Bottom * lw));
    p.save();
    p.setClipRect(XLToQRect(content), Qt::IntersectClip);

    TXLDrawInfo di;
    di.Canvas = &p;
    di.Layout = TXLLayout::Unpack(uint32_t(s.GetLayerItem(7, col, row)));
    content.Left += di.Layout.Indent;
    content.Right -= di.Layout.Indent;
    TColor fontColor = clWindowText;
    di.Font = FontOf(cell, fontColor);
    di.ErrorColor = s.BaseStyle()->GetErrorColor();
    di.Scale = info.FontScale;
    di.TextMarginLeft = info.TextMarginLeft;
    di.TextMarginRight = info.TextMarginRight;
    di.ShowMarks = info.ShowMarks;
    di.Frame = frame;
    di.Styles = styles;
    di.Col = col;
    di.Row = row;
    p.setFont(di.Font);
    p.setPen(XLPaintColor(fontColor));
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(Qt::TransparentMode);
    QRect target = XLToQRect(content);
    if (target.width() > 0 && target.height() > 0)
        cell->Draw(di, target);

    if (info.HintMarks && cell->GetProps().Contains(prHint)) {
        p.setClipping(false);
        p.setPen(QPen(Qt::red, 0));
        p.setBrush(Qt::red);
        const QPoint tri[3]
            = { QPoint(r.Right - 5, r.Top), QPoint(r.Right - 1, r.Top), QPoint(r.Right - 1, r.Top + 4) };
        p.drawPolygon(tri, 3);
    }
    p.restore();
}

void Painter::Borders()
{
    const TXLRect& b = info.Block;
    auto draw = [&](int layer) {
        const bool vertical = layer == 0;
        TListSList& lines = s.Layer(layer);
        const std::vector<int>& outerPos = vertical ? xs : ys;
        const std::vector<int>& outerSize = vertical ? info.Widths : info.Heights;
        const std::vector<int>& innerPos = vertical ? ys : xs;
        const std::vector<int>& innerSize = vertical ? info.Heights : info.Widths;
        const int outerFirst = vertical ? b.Left : b.Top;
        const int outerEnd = vertical ? b.Right : b.Bottom;
        const int innerFirst = vertical ? b.Top : b.Left;
        const int innerEnd = vertical ? b.Bottom : b.Right;
        const int lastOuter = std::min(outerEnd, lines.Last());
        for (int o = std::max(outerFirst, 0); o <= lastOuter; ++o) {
            const size_t oi = size_t(o - outerFirst);
            if (outerSize[oi] <= 0)
                continue;
            const auto* list = static_cast<const TSList*>(lines.FindList(o));
            if (!list)
                continue;
            const int at = outerPos[oi] - 1;
            const int lastInner = std::min(innerEnd, list->Last());
            // A run of neighbouring pieces of one line is drawn as one line: the pieces are
            // opaque rectangles that meet end to end.
            uint32_t runLine = 0;
            int runBefore = 0;
            int runAfter = 0;
            const auto flush = [&] {
                if (runLine == 0)
                    return;
                const TXLLine line = TXLLine::Unpack(runLine);
                const QColor color = XLPaintColor(line.Color);
                if (vertical)
                    XLDrawLine(p, at, runAfter, at, runBefore, color, line.Width * lw);
                else
                    XLDrawLine(p, runAfter, at, runBefore, at, color, line.Width * lw);
                runLine = 0;
            };
            for (int i = innerFirst; i <= lastInner; ++i) {
                const size_t ii = size_t(i - innerFirst);
                const uint32_t packed = uint32_t(list->Get(i));
                if (innerSize[ii] <= 0)
                    continue;
                if (TXLLine::Unpack(packed).Width == 0) {
                    flush();
                    continue;
                }
                const int before = innerPos[ii] - 1;
                const int after = innerPos[ii + 1] - 1;
                if (!paintShortcuts || packed != runLine || before != runAfter)
                    flush();
                if (runLine == 0) {
                    runLine = packed;
                    runBefore = before;
                }
                runAfter = after;
            }
            flush();
        }
    };
    draw(0);
    draw(1);
}

} // namespace

// ---- Value text ----

namespace {

// What QPainter::drawText(rect, flags, text) takes into account besides the rectangle's place.
struct ValueTextKey {
    QString Text;
    QFont Font;
    // Of the font, worked out once for it.
    size_t FontHash = 0;
    int Dpi = 0;
    int Flags = 0;
    // The line width when wrapping, otherwise -1.
    int Width = -1;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    bool operator==(const ValueTextKey&) const = default;
};

struct ValueTextKeyHash {
    size_t operator()(const ValueTextKey& k) const noexcept
    {
        return qHashMulti(k.FontHash, k.Text, k.Dpi, k.Flags, k.Width, int(k.Direction));
    }
};

// One line laid out as QPainter lays it out, or nothing when the text takes more lines.
struct ValueTextLayout {
    std::unique_ptr<QTextLayout> Layout;
    int Lines = 0;
    // What QPainter::boundingRect gives as the height, of one line.
    int Height = 0;
};

// Not a character that QPainter lays out in a way of its own (tabs, line breaks, length
// variants) or that may run right to left.
bool ValueCharIsPlain(QChar c)
{
    if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x9C))
        return false;
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
    case QChar::DirBN:
    case QChar::DirNSM:
        return true;
    default:
        return false;
    }
}

// One line of text laid out by Qt as the painter would lay it out for drawing.
struct ShapedLine {
    QList<QGlyphRun> Runs;
    qreal Advance = 0;
    qreal Ascent = 0;
    qreal Descent = 0;
};

bool ShapeOneLine(const QFont& font, const QString& text, ShapedLine& shaped)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (more)
        return false;
    shaped.Runs = layout.glyphRuns();
    shaped.Advance = line.horizontalAdvance();
    shaped.Ascent = line.ascent();
    shaped.Descent = line.descent();
    return true;
}

// A length in 64ths of a pixel, as Qt places glyphs; false when it is not a whole number of them.
bool ToSixtyFourths(qreal v, int32_t& out)
{
    const qreal scaled = v * 64;
    if (scaled != std::floor(scaled) || std::abs(scaled) > 1e9)
        return false;
    out = int32_t(scaled);
    return true;
}

// The glyph of each character of one font, and how neighbouring characters shape together.
// Qt lays a one-line text out as the glyphs of its characters side by side, each pair of
// neighbours moved closer or apart by the font's kerning, unless the font joins or changes
// neighbours (ligatures, marks) or a character comes from another font. Qt lays each character,
// and each pair of neighbours met, out once here; a text whose characters and neighbour pairs
// all came out plain or kerned is then drawn from these glyphs without laying it out. That is
// most of a grid's texts, and laying them out is most of a repaint after a scroll. A font that
// rewrites runs of three or more characters none of whose pairs it touches would be drawn
// unjoined; Latin and Cyrillic faces do not do that.
class FontGlyphs {
public:
    explicit FontGlyphs(const QFont& font)
        : m_font(font)
        , m_usable(!font.underline() && !font.overline() && !font.strikeOut() && font.letterSpacing() == 0
              && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase)
    {
    }

    // Glyphs and their places (64ths from the text's start) for a one-line text and the advance
    // Qt measures for it, trailing spaces included; false when the text must be laid out.
    bool Place(const QString& text, int32_t& advance, int& slot)
    {
        if (!m_usable)
            return false;
        const qsizetype n = text.size();
        m_glyphs.resize(size_t(n));
        m_places.resize(size_t(n));
        int32_t x = 0;
        slot = -1;
        char16_t before = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text.at(i).unicode();
            const CharGlyph& g = Glyph(c);
            if (g.State != Plain || (slot >= 0 && g.Slot != slot))
                return false;
            if (i > 0) {
                int32_t kern = 0;
                if (!Apart(before, c, kern))
                    return false;
                x += kern;
            }
            slot = g.Slot;
            m_glyphs[size_t(i)] = g.Index;
            m_places[size_t(i)] = x;
            x += g.Advance;
            before = c;
        }
        advance = x;
        return true;
    }

    // Draws what Place placed, the line's top left at (x, top), as QTextLine::draw would.
    void Draw(QPainter& p, qreal x, int top, int slot)
    {
        const Slot& s = m_slots[size_t(slot)];
        // Qt places the line where the 64ths of x fall, truncated, and the glyphs from there.
        const int32_t x64 = int32_t(x * 64);
        const qreal baseline = top + s.Ascent / 64.0;
        m_points.resize(m_places.size());
        for (size_t i = 0; i < m_places.size(); ++i)
            m_points[i] = QPointF((x64 + m_places[i]) / 64.0, baseline);
        s.Run.setRawData(m_glyphs.data(), m_points.data(), int(m_glyphs.size()));
        p.drawGlyphRun(QPointF(0, 0), s.Run);
    }

    // The line height Qt gives the texts of a slot.
    int Height(int slot) const { return m_slots[size_t(slot)].Height; }

    // How far the text placed last reaches, in 64ths of a pixel rounded up: the furthest end of
    // a glyph's advance and what the glyph draws past it. Qt breaks a line where the width up to
    // the end of a glyph, with that overhang, exceeds the line's width; the text is one line
    // when no glyph reaches that far.
    int32_t Reach(const QString& text, int32_t advance)
    {
        int32_t most = 0;
        for (size_t i = 0; i < m_places.size(); ++i) {
            const int32_t end = i + 1 < m_places.size() ? m_places[i + 1] : advance;
            most = std::max(most, end + Overhang(text.at(qsizetype(i))));
        }
        return most;
    }

private:
    enum GlyphState : uint8_t { Unknown, Plain, Joined };
    struct CharGlyph {
        quint32 Index = 0;
        int32_t Advance = 0;
        // What the glyph draws past its advance, asked for when a text wraps; -1 for not yet.
        int32_t Overhang = -1;
        int Slot = -1;
        GlyphState State = Unknown;
    };
    // The glyphs of one font engine: characters of a script the font lacks come from another.
    struct Slot {
        QRawFont Raw;
        int32_t Ascent = 0;
        int32_t Descent = 0;
        int Height = 0;
        mutable QGlyphRun Run;
    };

    CharGlyph& Known(char16_t c) { return c < std::size(m_low) ? m_low[c] : m_high[c]; }

    int32_t Overhang(QChar q)
    {
        int32_t& known = Known(q.unicode()).Overhang;
        if (known < 0) {
            if (!m_metrics)
                m_metrics = std::make_unique<QFontMetricsF>(m_font);
            known = int32_t(std::ceil(std::max<qreal>(0, -m_metrics->rightBearing(q)) * 64));
        }
        return known;
    }

    const CharGlyph& Glyph(char16_t c)
    {
        CharGlyph& g = Known(c);
        if (g.State == Unknown)
            g = MakeGlyph(c);
        return g;
    }

    CharGlyph MakeGlyph(char16_t c)
    {
        CharGlyph g;
        g.State = Joined;
        const QChar q(c);
        // Other spaces, controls and halves of surrogate pairs are left to the layout, as are
        // characters the value drawing lays out itself.
        if (!ValueCharIsPlain(q) || q.isSurrogate() || (q.isSpace() && c != u' ') || q.category() == QChar::Other_Control
            || q.category() == QChar::Mark_NonSpacing || q.category() == QChar::Mark_Enclosing
            || q.category() == QChar::Mark_SpacingCombining || q.category() == QChar::Other_Format)
            return g;
        ShapedLine shaped;
        if (!ShapeOneLine(m_font, QString(q), shaped) || shaped.Runs.size() != 1)
            return g;
        const QGlyphRun& run = shaped.Runs.front();
        if (run.glyphIndexes().size() != 1 || run.positions().size() != 1)
            return g;
        int32_t ascent = 0;
        int32_t descent = 0;
        if (!ToSixtyFourths(shaped.Ascent, ascent) || !ToSixtyFourths(shaped.Descent, descent))
            return g;
        if (run.positions().front() != QPointF(0, shaped.Ascent))
            return g;
        const QRawFont raw = run.rawFont();
        // A line of spaces alone may measure nothing; ask the font, and let pairs confirm it.
        const qreal advance = c == u' ' ? raw.advancesForGlyphIndexes(run.glyphIndexes()).value(0).x() : shaped.Advance;
        if (!ToSixtyFourths(advance, g.Advance) || (c == u' ' && shaped.Advance != 0 && shaped.Advance != advance))
            return g;
        int slot = 0;
        while (slot < int(m_slots.size()) && m_slots[size_t(slot)].Raw != raw)
            ++slot;
        if (slot == int(m_slots.size())) {
            Slot s;
            s.Raw = raw;
            s.Ascent = ascent;
            s.Descent = descent;
            s.Height = qCeil(shaped.Ascent + shaped.Descent);
            s.Run.setRawFont(raw);
            m_slots.push_back(std::move(s));
        } else if (m_slots[size_t(slot)].Ascent != ascent || m_slots[size_t(slot)].Descent != descent) {
            return g;
        }
        g.Index = run.glyphIndexes().front();
        g.Slot = slot;
        g.State = Plain;
        return g;
    }

    // Whether a and b, both plain and of one slot, shape as themselves side by side, b moved by
    // kern (64ths) when the font kerns the pair.
    bool Apart(char16_t a, char16_t b, int32_t& kern)
    {
        const uint32_t key = (uint32_t(a) << 16) | b;
        const PairTable::Entry* known = m_pairs.Find(key);
        if (!known) {
            int32_t found = 0;
            const bool apart = PairShapesApart(a, b, found);
            known = &m_pairs.Insert(key, apart ? Plain : Joined, found);
        }
        kern = known->Kern;
        return known->State == Plain;
    }

    // Kerning moves the second glyph and leaves both glyphs and the second's advance as they are;
    // Qt adds the kerning of each neighbouring pair along a line.
    bool PairShapesApart(char16_t a, char16_t b, int32_t& kern)
    {
        const CharGlyph ga = Glyph(a);
        const CharGlyph gb = Glyph(b);
        if (ga.Slot != gb.Slot)
            return false;
        const Slot& s = m_slots[size_t(ga.Slot)];
        ShapedLine shaped;
        const char16_t pair[2] = { a, b };
        if (!ShapeOneLine(m_font, QString(reinterpret_cast<const QChar*>(pair), 2), shaped) || shaped.Runs.size() != 1)
            return false;
        const QGlyphRun& run = shaped.Runs.front();
        const qreal ascent = s.Ascent / 64.0;
        const QList<QPointF> positions = run.positions();
        if (run.rawFont() != s.Raw || run.glyphIndexes() != QList<quint32> { ga.Index, gb.Index } || positions.size() != 2
            || positions[0] != QPointF(0, ascent) || positions[1].y() != ascent || shaped.Ascent != ascent
            || shaped.Descent * 64 != s.Descent)
            return false;
        int32_t second = 0;
        if (!ToSixtyFourths(positions[1].x(), second))
            return false;
        kern = second - ga.Advance;
        return shaped.Advance * 64 == ga.Advance + kern + gb.Advance;
    }

    // Pairs met, by both characters: a small open table, as a repaint asks for thousands.
    class PairTable {
    public:
        struct Entry {
            uint32_t Key = 0;
            GlyphState State = Unknown;
            int32_t Kern = 0;
        };
        const Entry* Find(uint32_t key) const
        {
            if (m_slots.empty())
                return nullptr;
            for (size_t i = Hash(key) & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
                const Entry& e = m_slots[i];
                if (e.State == Unknown)
                    return nullptr;
                if (e.Key == key)
                    return &e;
            }
        }
        const Entry& Insert(uint32_t key, GlyphState state, int32_t kern)
        {
            if ((m_used + 1) * 2 > m_slots.size())
                Grow();
            return Put(Entry { key, state, kern });
        }

    private:
        static size_t Hash(uint32_t key) { return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32); }
        const Entry& Put(const Entry& entry)
        {
            size_t i = Hash(entry.Key) & (m_slots.size() - 1);
            while (m_slots[i].State != Unknown && m_slots[i].Key != entry.Key)
                i = (i + 1) & (m_slots.size() - 1);
            if (m_slots[i].State == Unknown)
                ++m_used;
            m_slots[i] = entry;
            return m_slots[i];
        }
        void Grow()
        {
            std::vector<Entry> old = std::move(m_slots);
            m_slots.assign(std::max<size_t>(64, old.size() * 2), Entry {});
            m_used = 0;
            for (const Entry& e : old)
                if (e.State != Unknown)
                    Put(e);
        }
        std::vector<Entry> m_slots;
        size_t m_used = 0;
    };

    QFont m_font;
    bool m_usable;
    // Latin and Cyrillic directly; the rest by character.
    CharGlyph m_low[0x500];
    std::unordered_map<char16_t, CharGlyph> m_high;
    // For the overhangs, made when first asked.
    std::unique_ptr<QFontMetricsF> m_metrics;
    std::vector<Slot> m_slots;
    PairTable m_pairs;
    // Of the text being placed and drawn.
    std::vector<quint32> m_glyphs;
    std::vector<int32_t> m_places;
    std::vector<QPointF> m_points;
};

// Least recently used first out. Layouts hold font engines, so they go before the application
// does, and when the font database changes.
//
// Few layouts are kept: measured on a 1080p pane of 1,600 formatted cells, keeping 4,096 made a
// repaint after a scroll (all new texts) 3-4 ms slower, from the memory the kept layouts hold,
// and saved only 1-2 ms on a repaint of the same place, where drawing the glyphs dominates.
class ValueTextCache {
public:
    static constexpr size_t Capacity = 16;
    static constexpr size_t FontCapacity = 256;

    // One font object for each font and resolution, so layouts share the font engines it has
    // looked up instead of looking them up again for every cell.
    struct SharedFont {
        QFont Font;
        size_t Hash = 0;
        // Made when the font first draws.
        std::unique_ptr<FontGlyphs> Glyphs;
    };
    SharedFont& Font(const QFont& font, int dpi)
    {
        if (m_fonts.size() >= FontCapacity)
            m_fonts.clear();
        const size_t hash = qHashMulti(0, font, dpi);
        const auto [it, added] = m_fonts.try_emplace(FontKey { font, dpi, hash });
        if (added)
            it->second = SharedFont { font, hash, nullptr };
        return it->second;
    }
    FontGlyphs& Glyphs(const QFont& font, int dpi)
    {
        SharedFont& shared = Font(font, dpi);
        if (!shared.Glyphs)
            shared.Glyphs = std::make_unique<FontGlyphs>(shared.Font);
        return *shared.Glyphs;
    }
    void CountGlyphText() { ++m_glyphTexts; }
    int GlyphTexts() const { return m_glyphTexts; }

    const ValueTextLayout& Get(ValueTextKey&& key)
    {
        if (const auto it = m_index.find(key); it != m_index.end()) {
            m_order.splice(m_order.begin(), m_order, it->second);
            return it->second->second;
        }
        if (m_order.size() >= Capacity) {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        ValueTextLayout laid = Make(key);
        ++m_made;
        m_order.emplace_front(std::move(key), std::move(laid));
        m_index.emplace(m_order.front().first, m_order.begin());
        return m_order.front().second;
    }
    void Clear()
    {
        m_fonts.clear();
        m_index.clear();
        m_order.clear();
        m_made = 0;
        m_glyphTexts = 0;
    }
    size_t Size() const { return m_order.size(); }
    int Made() const { return m_made; }

private:
    static ValueTextLayout Make(const ValueTextKey& key)
    {
        ValueTextLayout laid;
        auto layout = std::make_unique<QTextLayout>(key.Text, key.Font);
        QTextOption option;
        option.setTextDirection(key.Direction);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(key.Width >= 0 ? key.Width : 0x01000000);
        line.setPosition(QPointF(0, 0));
        QTextLine next = layout->createLine();
        const bool more = next.isValid();
        // A wrapping text of more lines is laid out further, each line placed as QPainter
        // places it: on a whole pixel, the font's leading below the one before. Lines under or
        // through the text are drawn with it, so such texts are left to QPainter.
        const bool wrapped = more && key.Width >= 0 && !key.Font.underline() && !key.Font.overline() && !key.Font.strikeOut();
        if (wrapped) {
            const qreal leading = QFontMetricsF(key.Font).leading();
            qreal height = line.ascent() + line.descent();
            for (; next.isValid(); next = layout->createLine()) {
                next.setLineWidth(key.Width);
                height = qCeil(height + leading);
                next.setPosition(QPointF(0, height));
                height += next.ascent() + next.descent();
            }
        }
        layout->endLayout();
        if (more && !wrapped)
            return laid;
        laid.Lines = layout->lineCount();
        laid.Height = qCeil(line.ascent() + line.descent());
        laid.Layout = std::move(layout);
        return laid;
    }

    struct FontKey {
        QFont Font;
        int Dpi = 0;
        size_t Hash = 0;
        bool operator==(const FontKey& o) const { return Dpi == o.Dpi && Font == o.Font; }
    };
    struct FontKeyHash {
        size_t operator()(const FontKey& k) const noexcept { return k.Hash; }
    };
    std::unordered_map<FontKey, SharedFont, FontKeyHash> m_fonts;
    int m_made = 0;
    int m_glyphTexts = 0;
    std::list<std::pair<ValueTextKey, ValueTextLayout>> m_order;
    std::unordered_map<ValueTextKey, std::list<std::pair<ValueTextKey, ValueTextLayout>>::iterator, ValueTextKeyHash> m_index;
};

ValueTextCache* valueTextCache = nullptr;

ValueTextCache* ValueTexts()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!paintShortcuts || !app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!valueTextCache) {
        valueTextCache = new ValueTextCache;
        qAddPostRoutine([] {
            delete valueTextCache;
            valueTextCache = nullptr;
        });
        if (auto* gui = qobject_cast<QGuiApplication*>(app))
            QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, [] {
                if (valueTextCache)
                    valueTextCache->Clear();
            });
    }
    return valueTextCache;
}

bool ValueTextIsPlain(const QString& text)
{
    return std::all_of(text.begin(), text.end(), ValueCharIsPlain);
}

constexpr int valueTextFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::TextExpandTabs
    | Qt::TextDontClip | Qt::TextWordWrap;

// The kept layouts and glyphs, when the painter would lay the text out as they do: flags that
// QPainter::drawText treats alike, left to right, with a pen; otherwise none.
ValueTextCache* ValueTextsFor(QPainter& p, const QString& text, int flags)
{
    if ((flags & ~valueTextFlags) || p.layoutDirection() == Qt::RightToLeft || text.isEmpty()
        || p.pen().style() == Qt::NoPen)
        return nullptr;
    return ValueTexts();
}

int PainterDpi(QPainter& p)
{
    return p.device() ? p.device()->logicalDpiY() : 0;
}

const ValueTextLayout* FindValueText(QPainter& p, const QString& text, int flags, int width)
{
    ValueTextCache* cache = ValueTextIsPlain(text) ? ValueTextsFor(p, text, flags) : nullptr;
    if (!cache)
        return nullptr;
    const int dpi = PainterDpi(p);
    const auto& shared = cache->Font(p.font(), dpi);
    const ValueTextLayout& laid = cache->Get(ValueTextKey { text, shared.Font, shared.Hash, dpi, flags, flags & Qt::TextWordWrap ? std::max(0, width) : -1 });
    return laid.Layout ? &laid : nullptr;
}

// The text's rectangle placed by its height and vertical alignment, its left edge moved margin
// pixels right, as XLDrawValueText places it.
template <typename Height>
void PlaceValueRect(QRect& rect, TVertAlign align, int margin, const Height& height)
{
    if (align != vaTop) {
        const int h = height();
        const int bottom = rect.top() + rect.height();
        if (align == vaCenter)
            rect.moveTop((bottom + rect.top() - h) / 2);
        else
            rect.moveTop(bottom - h);
        rect.setHeight(h);
    }
    rect.setLeft(rect.left() + margin);
}

// Where a line of the given advance starts in rect, as QPainter aligns it.
qreal AlignedX(const QRect& rect, int flags, qreal advance)
{
    qreal x = rect.x();
    if (flags & Qt::AlignRight)
        x += rect.width() - advance;
    else if (flags & Qt::AlignHCenter)
        x += (rect.width() - advance) / 2;
    return x;
}

// Places rect as XLDrawValueText does and draws the text from its font's glyphs; false when the
// text is not one whose glyphs may be drawn side by side.
bool DrawValueGlyphs(QPainter& p, QRect& rect, const QString& text, int flags, TVertAlign align, int margin)
{
    // Place() takes plain characters alone.
    ValueTextCache* cache = ValueTextsFor(p, text, flags);
    if (!cache)
        return false;
    FontGlyphs& glyphs = cache->Glyphs(p.font(), PainterDpi(p));
    int32_t advance = 0;
    int slot = -1;
    if (!glyphs.Place(text, advance, slot))
        return false;
    // A wrapping text is one line when no glyph reaches the line's end (a pixel narrower than the
    // rectangle, as XLDrawValueText measures), with no space at the end for the line to break
    // at; otherwise the layout decides.
    if ((flags & Qt::TextWordWrap)
        && (text.back() == u' ' || int64_t(glyphs.Reach(text, advance)) >= int64_t(rect.width() - margin) * 64))
        return false;
    PlaceValueRect(rect, align, margin, [&] { return glyphs.Height(slot); });
    glyphs.Draw(p, AlignedX(rect, flags, advance / 64.0), rect.y(), slot);
    cache->CountGlyphText();
    return true;
}

} // namespace

void XLDrawValueText(QPainter& p, QRect& rect, const QString& text, int flags, TVertAlign align, int margin)
{
    if (DrawValueGlyphs(p, rect, text, flags, align, margin))
        return;
    // Wrapping measures at the full width and draws margin pixels narrower: one line at the
    // narrower width is one line at the full one too, of the same height.
    const ValueTextLayout* laid = FindValueText(p, text, flags, rect.width() - margin);
    PlaceValueRect(rect, align, margin, [&] {
        return laid && laid->Lines == 1 ? laid->Height : p.boundingRect(QRect(rect.left(), 0, rect.width(), 65536), flags, text).height();
    });
    if (!laid) {
        p.drawText(rect, flags, text);
        return;
    }
    // Each line aligned in the rectangle on its own, as QPainter aligns them.
    for (int i = 0; i < laid->Lines; ++i) {
        const QTextLine line = laid->Layout->lineAt(i);
        line.draw(&p, QPointF(AlignedX(rect, flags, line.horizontalAdvance()), rect.y()));
    }
}

void XLSetPaintShortcuts(bool on)
{
    paintShortcuts = on;
    if (valueTextCache)
        valueTextCache->Clear();
}

int XLTextLayoutsMade()
{
    return valueTextCache ? valueTextCache->Made() : 0;
}

int XLTextsDrawnFromGlyphs()
{
    return valueTextCache ? valueTextCache->GlyphTexts() : 0;
}

TXLRect XLFrameInset(TXLFrame frame)
{
    switch (frame) {
    case frNone:
        return TXLRect(0, 0, 1, 1);
    case frFlatUp:
    case frFlatDown:
        return TXLRect(1, 1, 1, 1);
    default:
        return TXLRect(2, 2, 2, 2);
    }
}

int XLPaintDepth()
{
    return paintDepth;
}

TXLPaintingScope::TXLPaintingScope()
{
    ++paintDepth;
}

TXLPaintingScope::~TXLPaintingScope()
{
    --paintDepth;
}

void TXLSection::Paint(TXLPaintInfo& info)
{
    if (!info.Canvas || info.Block.IsEmpty())
        return;
    DepthGuard guard;
    Painter(*this, info).Run();
}

} // namespace ql
