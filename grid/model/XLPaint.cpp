#include "XLPaint.h"

#include "XLDrawShim.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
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
        excluded |= XLRegion(TXLRect(d.Left, d.Top, d.Right - 1, d.Bottom - 1));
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
    for (int row = b.Top; row <= lastRow; ++row) {
        if (!colors.FindList(row))
            continue;
        for (int col = b.Left; col < b.Right; ++col) {
            const TColor color = s.GetLayerItem(4, col, row);
            if (color == base)
                continue;
            if (color != current || !brush.isValid()) {
                current = color;
                brush = XLPaintColor(color);
            }
            const TXLRect r = CellRect(col, row);
            const TXLRect grown(r.Left - 1, r.Top - 1, r.Right, r.Bottom);
            XLFillRect(p, grown, brush);
            excluded |= XLRegion(grown);
        }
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
    p.setPen(QPen(XLPaintColor(base->GetLinesColor()), 0));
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
        XLDrawEdge(p, r, frameEdges[frame].edge, BF_RECT | frameEdges[frame].flags);

    const TXLLine bias1 = TXLLine::Unpack(uint32_t(s.GetLayerItem(2, col, row)));
    const TXLLine bias2 = TXLLine::Unpack(uint32_t(s.GetLayerItem(3, col, row)));
    if (bias1.Width > 0 || bias2.Width > 0) {
        const bool clip = bias1.Width == 3 || bias2.Width == 3;
        if (clip) {
            p.save();
            p.setClipRect(XLToQRect(r), Qt::IntersectClip);
        }
        if (bias1.Width > 0)
            XLDrawLine(p, r.Left, r.Top, r.Right - 1, r.Bottom - 1, XLPaintColor(bias1.Color), bias1.Width);
        if (bias2.Width > 0)
            XLDrawLine(p, r.Right - 1, r.Top, r.Left, r.Bottom - 1, XLPaintColor(bias2.Color), bias2.Width);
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
    TXLRect content = Inset(r, XLFrameInset(frame));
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
            for (int i = innerFirst; i <= lastInner; ++i) {
                const size_t ii = size_t(i - innerFirst);
                const TXLLine line = TXLLine::Unpack(uint32_t(list->Get(i)));
                if (line.Width == 0 || innerSize[ii] <= 0)
                    continue;
                const int before = innerPos[ii] - 1;
                const int after = innerPos[ii + 1] - 1;
                const QColor color = XLPaintColor(line.Color);
                if (vertical)
                    XLDrawLine(p, at, after, at, before, color, line.Width);
                else
                    XLDrawLine(p, after, at, before, at, color, line.Width);
            }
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
    // What QPainter::boundingRect gives as the height.
    int Height = 0;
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
    };
    const SharedFont& Font(const QFont& font, int dpi)
    {
        if (m_fonts.size() >= FontCapacity)
            m_fonts.clear();
        const size_t hash = qHashMulti(0, font, dpi);
        const auto [it, added] = m_fonts.try_emplace(FontKey { font, dpi, hash });
        if (added)
            it->second = SharedFont { font, hash };
        return it->second;
    }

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
        const bool more = layout->createLine().isValid();
        layout->endLayout();
        if (more)
            return laid;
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

// Texts that QPainter lays out in a way of its own (tabs, line breaks, length variants) and
// those that may run right to left.
bool ValueTextIsPlain(const QString& text)
{
    for (const QChar c : text) {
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
            break;
        default:
            return false;
        }
    }
    return true;
}

constexpr int valueTextFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::TextExpandTabs
    | Qt::TextDontClip | Qt::TextWordWrap;

const ValueTextLayout* FindValueText(QPainter& p, const QString& text, int flags, int width)
{
    if ((flags & ~valueTextFlags) || p.layoutDirection() == Qt::RightToLeft || text.isEmpty()
        || p.pen().style() == Qt::NoPen || !ValueTextIsPlain(text))
        return nullptr;
    ValueTextCache* cache = ValueTexts();
    if (!cache)
        return nullptr;
    const QFont& font = p.font();
    const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
    const auto& shared = cache->Font(font, dpi);
    const ValueTextLayout& laid = cache->Get(ValueTextKey { text, shared.Font, shared.Hash, dpi, flags, flags & Qt::TextWordWrap ? std::max(0, width) : -1 });
    return laid.Layout ? &laid : nullptr;
}

} // namespace

void XLDrawValueText(QPainter& p, QRect& rect, const QString& text, int flags, TVertAlign align)
{
    // Wrapping measures at the full width and draws 2 pixels narrower: one line at the narrower
    // width is one line at the full one too, of the same height.
    const ValueTextLayout* laid = FindValueText(p, text, flags, rect.width() - 2);
    if (align != vaTop) {
        const int height = laid ? laid->Height : p.boundingRect(QRect(rect.left(), 0, rect.width(), 65536), flags, text).height();
        const int bottom = rect.top() + rect.height();
        if (align == vaCenter)
            rect.moveTop((bottom + rect.top() - height) / 2);
        else
            rect.moveTop(bottom - height);
        rect.setHeight(height);
    }
    rect.setLeft(rect.left() + 2);
    if (!laid) {
        p.drawText(rect, flags, text);
        return;
    }
    const QTextLine line = laid->Layout->lineAt(0);
    qreal x = rect.x();
    if (flags & Qt::AlignRight)
        x += rect.width() - line.horizontalAdvance();
    else if (flags & Qt::AlignHCenter)
        x += (rect.width() - line.horizontalAdvance()) / 2;
    line.draw(&p, QPointF(x, rect.y()));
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
