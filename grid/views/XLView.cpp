/*
 * Draws and scrolls one sector of a grid section, mapping pixels to cells through the column and
 * row size lists and a pixel offset into the content. Scrolling moves the offset and drags the
 * partner panes along the same axis. In the client pane it also drives two scroll bars, whose
 * units are divided by a power of two to stay within 32000. Selection is drawn by inverting a
 * region, and the panes in m_panes keep title and client selections in step. While m_updateCount
 * is above zero or a paint runs, repaints are skipped, and EndUpdate repaints the whole pane.
 */
#include "XLView.h"

#include "XLDrawShim.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace ql {

namespace {

// Moves each edge outwards by the given number of pixels; a negative value shrinks the rectangle,
// as Grown(d, -1) does for one-pixel outlines.
TXLRect Grown(const TXLRect& r, int by)
{
    return TXLRect(r.Left - by, r.Top - by, r.Right + by, r.Bottom + by);
}

} // namespace

TXLView::TXLView(TXLSector sector, QWidget* parent)
    : QWidget(parent)
    , m_sector(sector)
{
    // The pane fills its whole update area itself (background, cells, scroll-bar corner), so Qt
    // need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Only the client pane takes keyboard focus.
    setFocusPolicy(sector == sClient ? Qt::StrongFocus : Qt::NoFocus);
    // Moves without a button choose the cursor and the hint; drops go to the grid.
    setMouseTracking(true);
    setAcceptDrops(true);
    m_selectionProxy = std::make_unique<TXLSelection>(this);
    // Only the client pane gets scroll bars; they start hidden, and UpdateScrollBars shows each
    // when the extent outgrows the client.
    if (sector == sClient) {
        m_hbar = new QScrollBar(Qt::Horizontal, this);
        m_vbar = new QScrollBar(Qt::Vertical, this);
        m_hbar->hide();
        m_vbar->hide();
        // Both bars share one pair of handlers, told apart by the captured orientation.
        for (QScrollBar* bar : { m_hbar, m_vbar }) {
            const Qt::Orientation axis = bar->orientation();
            connect(bar, &QScrollBar::actionTriggered, this, [this, axis](int action) { BarAction(axis, action); });
            connect(bar, &QScrollBar::sliderReleased, this, [this, axis] { BarReleased(axis); });
        }
    }
}

TXLView::~TXLView() = default;

void TXLView::SetSection(TXLSection* section)
{
    m_section = section;
    // Selection and current cell are section coordinates, so a new section resets them to an empty
    // selection at cell (0, 0).
    m_selection = TXLRect();
    m_current = m_cursor = QPoint(0, 0);
    Invalidate();
}

void TXLView::SetSizeLists(const TXLSizeList* cols, const TXLSizeList* rows)
{
    m_colSizes = cols;
    m_rowSizes = rows;
}

void TXLView::SetScrollPartners(TXLView* horz, TXLView* vert)
{
    m_horzPartner = horz;
    m_vertPartner = vert;
}

QPoint TXLView::LocalToSheet(QPoint p) const
{
    // Without a section the point comes back unchanged.
    if (!m_section)
        return p;
    TXLCustomSheet* sheet = m_section->Sheet();
    // Title sectors are shifted back by the sheet's title rows (column and corner sectors) and
    // title columns (row and corner sectors): with TitleRows 2, the point (3, 1) in the column
    // sector gives (3, -1). The client sector is left as it is.
    if (m_sector == sCols || m_sector == sTitle)
        p.ry() -= sheet->TitleRows();
    if (m_sector == sRows || m_sector == sTitle)
        p.rx() -= sheet->TitleCols();
    return p;
}

void TXLView::EndUpdate()
{
    // The count never drops below zero, so an unmatched call still ends in a full repaint.
    if (m_updateCount > 0)
        --m_updateCount;
    if (m_updateCount == 0)
        Invalidate();
}

void TXLView::Invalidate()
{
    // A paint under way draws everything it covers; asking again would paint forever.
    if (m_updateCount > 0 || XLPaintDepth() > 0)
        return;
    update();
}

QSize TXLView::ClientSize() const
{
    // The bars' size hints are the sizes UpdateScrollBars lays them out with, so the client ends
    // exactly where a visible bar begins; the result never goes below zero.
    int w = width();
    int h = height();
    if (m_vbar && !m_vbar->isHidden())
        w -= m_vbar->sizeHint().width();
    if (m_hbar && !m_hbar->isHidden())
        h -= m_hbar->sizeHint().height();
    return QSize(std::max(w, 0), std::max(h, 0));
}

TXLRect TXLView::ClientRect() const
{
    const QSize s = ClientSize();
    return TXLRect(0, 0, s.width(), s.height());
}

int TXLView::Count(bool horizontal) const
{
    const TXLRect b = Bounds();
    // Counts are the right or bottom edge of the section's bounds, and 0 without a section.
    return horizontal ? b.Right : b.Bottom;
}

TXLRect TXLView::Bounds() const
{
    return m_section ? m_section->GetBounds() : TXLRect();
}

TXLRect TXLView::CellsToDevice(const TXLRect& cells, int kind, bool* visible) const
{
    // The end offset is exclusive: with 20-pixel columns, the range Left 1, Right 2 (column 1
    // alone) gives pixels 20 to 40. Without both size lists the rectangle stays empty and is never
    // visible.
    TXLRect c;
    if (m_colSizes && m_rowSizes)
        c = TXLRect(m_colSizes->Offset(cells.Left), m_rowSizes->Offset(cells.Top), m_colSizes->Offset(cells.Right),
            m_rowSizes->Offset(cells.Bottom));
    // Visible means inside the content extent, not inside the client: a range scrolled out of
    // sight still counts as visible.
    if (visible)
        *visible = !c.IsEmpty() && c.Left < m_extent.width() && c.Right <= m_extent.width() && c.Top < m_extent.height()
            && c.Bottom <= m_extent.height();
    TXLRect d = c.Translated(-m_offset.x(), -m_offset.y());
    // Kind 1 insets the top-left by one pixel and the bottom-right by two (20..40 becomes 21..38);
    // kind 2 insets by two and three. These match the selection frame and the current cell's
    // cut-out in SelectionRegion.
    if (kind == 1)
        d = TXLRect(d.Left + 1, d.Top + 1, d.Right - 2, d.Bottom - 2);
    else if (kind == 2)
        d = TXLRect(d.Left + 2, d.Top + 2, d.Right - 3, d.Bottom - 3);
    return d;
}

TXLRect TXLView::UpdateRectToBlock(const TXLRect& device) const
{
    // Turns a device rectangle into the half-open range of cells it touches, empty when it starts
    // past the last column or row.
    if (!m_colSizes || !m_rowSizes || device.IsEmpty())
        return TXLRect();
    const int cols = Count(true);
    const int rows = Count(false);
    int x = device.Left + m_offset.x();
    int y = device.Top + m_offset.y();
    // IndexAt moves its position argument to the start of the line it finds, which is why
    // positions are passed as variables.
    const int left = m_colSizes->IndexAt(x);
    const int top = m_rowSizes->IndexAt(y);
    if (left >= cols || top >= rows)
        return TXLRect();
    // An edge inside a line includes that line; an edge exactly on a line's start does not. With
    // 20-pixel columns, a right edge at 45 finds column 2 (start 40) and returns 3; an edge at 40
    // returns 2.
    auto end = [](const TXLSizeList* list, int pos) {
        int start = pos;
        const int index = list->IndexAt(start);
        return start < pos ? index + 1 : index;
    };
    const int right = end(m_colSizes, device.Right + m_offset.x());
    const int bottom = end(m_rowSizes, device.Bottom + m_offset.y());
    // Clipping to the section keeps the range within the lines the pane has.
    return TXLRect(left, top, right, bottom).Intersected(TXLRect(0, 0, cols, rows));
}

QPoint TXLView::PointToCell(QPoint p, bool* inside) const
{
    int x = p.x() + m_offset.x();
    int y = p.y() + m_offset.y();
    // Inside tests the content extent, so a point past the last line reports false but still
    // yields a cell.
    if (inside)
        *inside = x >= 0 && x < m_extent.width() && y >= 0 && y < m_extent.height();
    if (!m_colSizes || !m_rowSizes || !m_section)
        return QPoint(0, 0);
    int px = x;
    int py = y;
    QPoint cell(m_colSizes->IndexAt(px), m_rowSizes->IndexAt(py));
    // A point on a merged range gives the range's origin cell. The result is then clamped into the
    // section, so points beyond the edges give the nearest edge cell.
    cell = m_section->CellOrigin(cell);
    cell.setX(std::clamp(cell.x(), 0, std::max(0, Count(true) - 1)));
    cell.setY(std::clamp(cell.y(), 0, std::max(0, Count(false) - 1)));
    return cell;
}

// ---- Scrolling ----

void TXLView::SetExtent(int width, int height)
{
    const QSize extent(width, height);
    // While updates are held, the extent is stored without repainting, since EndUpdate repaints
    // everything; the bars still follow.
    if (m_updateCount > 0) {
        m_extent = extent;
        UpdateScrollBars();
        return;
    }
    if (extent == m_extent)
        return;
    // Only what lies inside exactly one of the old and new content changes.
    const TXLRect client = ClientRect();
    const QRegion before
        = XLRegion(TXLRect(0, 0, m_extent.width(), m_extent.height()).Translated(-m_offset.x(), -m_offset.y()));
    const QRegion after = XLRegion(TXLRect(0, 0, width, height).Translated(-m_offset.x(), -m_offset.y()));
    // Example: growing the width from 100 to 150 at offset 0 repaints only content x 100 to 150,
    // cut to the client.
    const QRegion changed = (before ^ after) & XLRegion(client);
    m_extent = extent;
    // As in Invalidate, no update is requested during a paint.
    if (!changed.isEmpty() && XLPaintDepth() == 0)
        update(changed);
    UpdateScrollBars();
}

void TXLView::UpdateExtent()
{
    if (!m_colSizes || !m_rowSizes || !m_section) {
        SetExtent(0, 0);
        return;
    }
    // The extent is the pixel offset just past the last column and row.
    SetExtent(m_colSizes->Offset(Count(true)), m_rowSizes->Offset(Count(false)));
}

void TXLView::ScrollTo(int x, int y)
{
    if (QPoint(x, y) == m_offset)
        return;
    // dx and dy are how far the content moves on screen: scrolling right by 30 gives dx -30.
    const int dx = m_offset.x() - x;
    const int dy = m_offset.y() - y;
    const QPoint old = m_offset;
    // The offset is set before the partners are told, so a partner that scrolls this pane back to
    // the same offset returns at once and the chain ends.
    m_offset = QPoint(x, y);
    if (m_updateCount == 0 && XLPaintDepth() == 0) {
        // With a sheet background, the client is repainted whole rather than moved by scroll.
        if (m_section && !m_section->Sheet()->Background().isNull() && m_sector == sClient)
            update(XLToQRect(ClientRect()));
        else
            scroll(dx, dy, XLToQRect(ClientRect()));
    }
    UpdateScrollBars();
    // Partners follow only the axis that changed and keep their own offset on the other axis.
    if (m_horzPartner && x != old.x())
        m_horzPartner->ScrollTo(x, m_horzPartner->Offset().y());
    if (m_vertPartner && y != old.y())
        m_vertPartner->ScrollTo(m_vertPartner->Offset().x(), y);
    if (OnScrolled)
        OnScrolled(this);
}

void TXLView::ClampOffset()
{
    const QSize s = ClientSize();
    // Pulls the offset into 0 .. extent - client: with client 300, extent 500 and offset 350 the
    // result is 200; a client wider than the extent gives 0.
    auto clamp = [](int o, int client, int extent) {
        if (o < 0)
            o = 0;
        if (o + client > extent)
            o = client > extent ? 0 : extent - client;
        return o;
    };
    const int x = clamp(m_offset.x(), s.width(), m_extent.width());
    const int y = clamp(m_offset.y(), s.height(), m_extent.height());
    if (QPoint(x, y) != m_offset)
        ScrollTo(x, y);
}

int TXLView::AxisOffset(bool horizontal, TXLScrollRequest request, int thumb) const
{
    const TXLSizeList* list = List(horizontal);
    const int s = horizontal ? ClientSize().width() : ClientSize().height();
    const int o = horizontal ? m_offset.x() : m_offset.y();
    // m is the largest offset; every request ends clamped to 0 .. m.
    const int m = std::max(0, (horizontal ? m_extent.width() : m_extent.height()) - s);
    const int factor = m_factor[horizontal ? 0 : 1];
    // Snaps a position to the start of the line holding it, and gives 0 for positions at or before
    // the top.
    auto lineStart = [list](int pos) {
        if (!list || pos <= 0)
            return 0;
        list->IndexAt(pos);
        return pos;
    };
    // Bar units are pixels divided by the factor: the thumb at the bar's end stands for the
    // last offset, which a multiple of the factor may fall short of by many lines.
    const auto thumbOffset = [&] {
        const TXLScrollBarInfo info = ScrollBarInfo(horizontal ? Qt::Horizontal : Qt::Vertical);
        // The 64-bit product keeps thumb * factor from overflowing before it is capped at m.
        return factor > 1 && thumb >= info.Max + 1 - info.Page ? m : int(std::min<int64_t>(int64_t(thumb) * factor, m));
    };
    int n = o;
    switch (request) {
    case srLineBack:
        // Back one line means the start of the line holding o - 1: with 20-pixel rows, offset 40
        // goes to 20 and offset 45 goes to 40.
        n = lineStart(o - 1);
        break;
    case srLineForward:
        // Forward one line means the start of the line after the one holding o: with 20-pixel
        // rows, 45 gives 60.
        if (list) {
            int pos = std::max(o, 0);
            const int index = list->IndexAt(pos);
            n = pos + list->GetValue(index);
        }
        break;
    case srPageBack:
        // A page back or forward lands on the start of the line holding o - s or o + s, so the
        // view never starts partway through a line.
        n = lineStart(o - s);
        break;
    case srPageForward:
        n = lineStart(o + s);
        break;
    // Without tracking, a released thumb snaps to a line start, and a moving thumb leaves the
    // offset where it was.
    case srThumbReleased:
        n = thumbOffset();
        if (!Tracking)
            n = lineStart(n);
        break;
    case srThumbMoving:
        if (Tracking)
            n = thumbOffset();
        break;
    case srTop:
        n = 0;
        break;
    case srBottom:
        n = m;
        break;
    }
    return std::clamp(n, 0, m);
}

void TXLView::ScrollRequest(Qt::Orientation axis, TXLScrollRequest request, int thumbPosition)
{
    // Only the requested axis changes; the other keeps its offset.
    const bool horizontal = axis == Qt::Horizontal;
    const int n = AxisOffset(horizontal, request, thumbPosition);
    if (horizontal)
        ScrollTo(n, m_offset.y());
    else
        ScrollTo(m_offset.x(), n);
}

void TXLView::BarAction(Qt::Orientation axis, int action)
{
    QScrollBar* bar = axis == Qt::Horizontal ? m_hbar : m_vbar;
    TXLScrollRequest request;
    // Qt's slider actions map to scroll requests; any other action is ignored.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        request = srLineForward;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        request = srLineBack;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        request = srPageForward;
        break;
    case QAbstractSlider::SliderPageStepSub:
        request = srPageBack;
        break;
    case QAbstractSlider::SliderToMinimum:
        request = srTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        request = srBottom;
        break;
    case QAbstractSlider::SliderMove:
        request = srThumbMoving;
        break;
    default:
        return;
    }
    ScrollRequest(axis, request, bar->sliderPosition());
    // The bar shows where the pane went, except for a thumb dragged without tracking.
    if (request != srThumbMoving || Tracking) {
        // The pane's offset is converted back into bar units, so line snapping and clamping show
        // on the bar.
        bar->setSliderPosition(ScrollBarInfo(axis).Position);
    }
}

void TXLView::BarReleased(Qt::Orientation axis)
{
    QScrollBar* bar = axis == Qt::Horizontal ? m_hbar : m_vbar;
    // The release scrolls to the thumb's place, then the bars take the range and position of the
    // new offset.
    ScrollRequest(axis, srThumbReleased, bar->sliderPosition());
    UpdateScrollBars();
}

TXLScrollBarInfo TXLView::ScrollBarInfo(Qt::Orientation axis) const
{
    TXLScrollBarInfo info;
    const bool horizontal = axis == Qt::Horizontal;
    const QScrollBar* bar = horizontal ? m_hbar : m_vbar;
    if (!bar)
        return info;
    info.Visible = !bar->isHidden();
    int extent = horizontal ? m_extent.width() : m_extent.height();
    int page = horizontal ? ClientSize().width() : ClientSize().height();
    int pos = horizontal ? m_offset.x() : m_offset.y();
    // The end is judged in pixels, before the values are divided.
    const bool atEnd = pos > 0 && pos >= extent - page;
    // Bar values stay within 32000.
    while (extent > 32000) {
        info.Factor *= 2;
        extent /= 2;
        page /= 2;
        pos /= 2;
    }
    info.Max = extent - 1;
    info.Page = page;
    // The last offset is the bar's end, which the divided offset may fall short of.
    info.Position = atEnd ? std::max(0, info.Max + 1 - info.Page) : pos;
    return info;
}

void TXLView::UpdateScrollBars()
{
    // Only the client pane has bars. m_barsUpdating stops calls made while the bars are shown,
    // hidden and placed from starting the work again.
    if (m_sector != sClient || !m_hbar || m_barsUpdating)
        return;
    m_barsUpdating = true;
    const int vw = m_vbar->sizeHint().width();
    const int hh = m_hbar->sizeHint().height();
    bool v = !m_vbar->isHidden();
    bool h = !m_hbar->isHidden();
    // Showing one bar narrows the client, which may call for the other.
    for (int pass = 0; pass < 3; ++pass) {
        // A horizontal bar takes height, so a later pass may add the vertical bar, which takes
        // width in turn; three passes are enough for both to settle.
        const int cw = width() - (v ? vw : 0);
        const int ch = height() - (h ? hh : 0);
        const bool nv = ScrollVert && m_extent.height() > ch;
        const bool nh = ScrollHorz && m_extent.width() > cw;
        if (nv == v && nh == h)
            break;
        v = nv;
        h = nh;
    }
    // shown is true when either bar's visibility changes, and OnScrollBarsShown is then called
    // last.
    const bool shown = v != !m_vbar->isHidden() || h != !m_hbar->isHidden();
    m_vbar->setVisible(v);
    m_hbar->setVisible(h);
    m_vbar->setGeometry(width() - vw, 0, vw, std::max(0, height() - (h ? hh : 0)));
    m_hbar->setGeometry(0, height() - hh, std::max(0, width() - (v ? vw : 0)), hh);
    m_barsUpdating = false;
    if (const TXLRect corner = ScrollBarCorner(); !corner.IsEmpty() && XLPaintDepth() == 0)
        update(XLToQRect(corner));
    // The offset is clamped after the bars are placed, because the client size depends on them,
    // and before the bars take their values from it.
    ClampOffset();
    ApplyBar(Qt::Vertical);
    ApplyBar(Qt::Horizontal);
    if (shown && OnScrollBarsShown)
        OnScrollBarsShown(this);
}

TXLRect TXLView::ScrollBarCorner() const
{
    // The corner exists only while both bars are visible.
    if (!m_vbar || m_vbar->isHidden() || m_hbar->isHidden())
        return TXLRect();
    const QSize s = ClientSize();
    return TXLRect(s.width(), s.height(), width(), height());
}

void TXLView::ApplyBar(Qt::Orientation axis)
{
    QScrollBar* bar = axis == Qt::Horizontal ? m_hbar : m_vbar;
    const TXLScrollBarInfo info = ScrollBarInfo(axis);
    // AxisOffset reads this factor to turn thumb positions back into pixels.
    m_factor[axis == Qt::Horizontal ? 0 : 1] = info.Factor;
    // Signals are blocked so that setting the range and value does not come back as bar actions.
    const QSignalBlocker block(bar);
    // The range ends at Max + 1 - Page, the last offset in bar units: with Max 24999 and Page 125
    // it ends at 24875.
    bar->setRange(0, std::max(0, info.Max + 1 - info.Page));
    bar->setPageStep(std::max(1, info.Page));
    bar->setSingleStep(1);
    bar->setValue(info.Position);
}

void TXLView::ScrollIntoView(const TXLRect& r)
{
    bool visible = false;
    const TXLRect d = CellsToDevice(r, 0, &visible);
    // Ranges outside the content extent are left alone.
    if (!visible)
        return;
    const QSize s = ClientSize();
    // Moves the offset by as much as the range sticks out (back by its start, forward by its
    // overhang past the client), then snaps to a line start. If that start lies before the target
    // in a line ahead of the range, the next line is taken instead. Example: with 20-pixel rows,
    // offset 0 and client 110, row 5 ends at 120, so o becomes 10. Row 0 starts at 0, so pos
    // becomes 20, and row 5 at 100..120 appears within 20..130.
    auto axis = [&](const TXLSizeList* list, int o, int first, int start, int end, int client) {
        if (start <= 0)
            o += start;
        else if (end > client)
            o += end - client;
        int pos = std::max(o, 0);
        const int index = list->IndexAt(pos);
        if (pos < o && index < first)
            pos += list->GetValue(index);
        return pos;
    };
    const int x = axis(m_colSizes, m_offset.x(), r.Left, d.Left, d.Right, s.width());
    const int y = axis(m_rowSizes, m_offset.y(), r.Top, d.Top, d.Bottom, s.height());
    const int mx = std::max(0, m_extent.width() - s.width());
    const int my = std::max(0, m_extent.height() - s.height());
    // The result is clamped to the largest offsets, so the view never runs past the content.
    ScrollTo(std::clamp(x, 0, mx), std::clamp(y, 0, my));
}

// ---- Invalidation ----

void TXLView::InvalidateCells(TXLRect r, bool expandToMerged, int mode)
{
    // Nothing is queued without a section, during a paint, or while updates are held, since
    // EndUpdate repaints everything.
    if (!m_section || XLPaintDepth() > 0 || m_updateCount > 0)
        return;
    // A cell that is part of a merged range repaints the whole range.
    if (expandToMerged)
        r = m_section->ExpandToUnions(r);
    bool visible = false;
    TXLRect d = CellsToDevice(r, 2, &visible);
    if (!visible)
        return;
    // Cells out of the pane's sight need nothing; this test spares them the client rectangle,
    // which asks the scroll bars for their size (a fill of a large table passes here per cell).
    if (d.Right < -4 || d.Bottom < -4 || d.Left > width() + 4 || d.Top > height() + 4)
        return;
    const TXLRect client = ClientRect();
    // Clamping to 4 pixels past the client keeps the regions of huge ranges small, while the grown
    // edges stay off screen.
    d = TXLRect(std::clamp(d.Left, client.Left - 4, client.Right + 4),
        std::clamp(d.Top, client.Top - 4, client.Bottom + 4), std::clamp(d.Right, client.Left - 4, client.Right + 4),
        std::clamp(d.Bottom, client.Top - 4, client.Bottom + 4));
    QRegion region;
    // Mode 1 repaints only a 4-pixel ring outside the cells, mode 0 repaints the cells grown by 3
    // pixels, and any other mode repaints just the cells.
    if (mode == 1)
        region = XLRegion(Grown(d, 4)) - XLRegion(d);
    else if (mode == 0)
        region = XLRegion(Grown(d, 3));
    else
        region = XLRegion(d);
    region &= XLRegion(client);
    if (!region.isEmpty())
        update(region);
}

void TXLView::LineSizeChanged(TXLAxis axis, int lineStart, int newSize, int oldSize)
{
    if (newSize == oldSize)
        return;
    const bool horizontal = axis == axCols;
    const TXLRect client = ClientRect();
    const int s = horizontal ? client.Right : client.Bottom;
    const int o = horizontal ? m_offset.x() : m_offset.y();
    const int diff = newSize - oldSize;
    const bool picture = m_sector == sClient && m_section && !m_section->Sheet()->Background().isNull();
    // A line starting past the end of the client only changes the extent.
    if (lineStart < o + s) {
        // The line overlaps the view, so what follows it moves by the difference.
        if (lineStart + oldSize > o) {
            const int at = lineStart - o;
            const TXLRect after = horizontal ? TXLRect(at, 0, client.Right, client.Bottom)
                                             : TXLRect(0, at, client.Right, client.Bottom);
            if (!picture) {
                if (m_updateCount == 0 && XLPaintDepth() == 0) {
                    // Content past the shorter of the two sizes is blitted by diff: a column at 50
                    // growing from 20 to 30 moves x 70 onwards right by 10 and repaints 49 to 80.
                    const TXLRect moved = horizontal
                        ? TXLRect(at + std::min(oldSize, newSize), 0, client.Right, client.Bottom)
                        : TXLRect(0, at + std::min(oldSize, newSize), client.Right, client.Bottom);
                    if (!moved.IsEmpty())
                        scroll(horizontal ? diff : 0, horizontal ? 0 : diff, XLToQRect(moved));
                    const int size = std::max(oldSize, newSize);
                    // The line itself and the grid line before it.
                    update(XLToQRect(horizontal ? TXLRect(at - 1, 0, at + size, client.Bottom)
                                                : TXLRect(0, at - 1, client.Right, at + size)));
                }
            } else if (m_updateCount == 0 && XLPaintDepth() == 0) {
                // The picture's tiles are anchored to the content and do not move with the cells,
                // so everything from the line's start onwards is repainted instead of blitted.
                update(XLToQRect(after));
            }
        } else {
            // The line lies wholly before the view, so the offset moves with it and the visible
            // cells stay put: with 20-pixel rows at offset 100, row 2 growing to 30 gives offset
            // 110.
            if (horizontal)
                m_offset.rx() += diff;
            else
                m_offset.ry() += diff;
            if (horizontal && m_horzPartner)
                m_horzPartner->ScrollTo(m_offset.x(), m_horzPartner->Offset().y());
            if (!horizontal && m_vertPartner)
                m_vertPartner->ScrollTo(m_vertPartner->Offset().x(), m_offset.y());
            if (picture)
                Invalidate();
        }
    }
    // The extent follows the size change whether or not the line is seen.
    if (horizontal)
        m_extent.rwidth() += diff;
    else
        m_extent.rheight() += diff;
    // Merged ranges crossing the line are repainted, since their drawn area covers it.
    if (m_section && (horizontal ? m_colSizes : m_rowSizes)) {
        int pos = lineStart;
        const int index = (horizontal ? m_colSizes : m_rowSizes)->IndexAt(pos);
        constexpr int all = std::numeric_limits<int>::max();
        const TXLRect line = horizontal ? TXLRect(index, 0, index + 1, all) : TXLRect(0, index, all, index + 1);
        for (TXLUnion* u : m_section->UnionsIn(line))
            InvalidateCells(u->Rect(), false, 0);
    }
    UpdateScrollBars();
    // A title strip is as wide (high) as its lines, so that a title line sized with the mouse
    // shows at once, before the grid lays its panes out again.
    if (!ClientRect().IsEmpty()) {
        QSize size = this->size();
        if (m_sector == sRows || m_sector == sTitle)
            size.setWidth(m_extent.width());
        if (m_sector == sCols || m_sector == sTitle)
            size.setHeight(m_extent.height());
        if (size != this->size())
            resize(size);
    }
}

// ---- Selection ----

void TXLView::SetCurrentCell(QPoint cell)
{
    if (cell == m_current)
        return;
    const QPoint old = m_current;
    m_current = cell;
    // The current cell is cut out of the selection only when focus is drawn or editing is
    // permanent, so only then does moving it need a repaint, and only of the two regions'
    // difference.
    if ((DrawFocus || PermEdit) && m_updateCount == 0 && XLPaintDepth() == 0) {
        const QRegion changed = SelectionRegion(m_selection, old) ^ SelectionRegion(m_selection, cell);
        if (!changed.isEmpty())
            update(changed);
    }
}

QRegion TXLView::SelectionRegion(const TXLRect& r, QPoint current) const
{
    if (r.IsEmpty() || !m_section)
        return QRegion();
    // Device values are clamped to 10 pixels past the client, so huge selections stay small
    // regions with their edges off screen.
    const QSize s = ClientSize();
    auto clamp = [&](TXLRect d) {
        d.Left = std::clamp(d.Left, -10, s.width() + 10);
        d.Right = std::clamp(d.Right, -10, s.width() + 10);
        d.Top = std::clamp(d.Top, -10, s.height() + 10);
        d.Bottom = std::clamp(d.Bottom, -10, s.height() + 10);
        return d;
    };
    QRegion region;
    if (!Active) {
        // An inactive pane inverts the whole cells.
        region = XLRegion(clamp(CellsToDevice(r, 0)));
    } else {
        const TXLRect d = clamp(CellsToDevice(r, 1));
        // The 3D frame lies on the selected cells and the grid lines around them: a ring of
        // three pixels from those grid lines inwards, a one-pixel outline left as it is, then
        // the inside. Nothing reaches the rows or columns beside the selection, and the ring
        // ends where the current cell's cut-out (kind 2) begins.
        if (Look3D)
            region = (XLRegion(Grown(d, 2)) - XLRegion(Grown(d, -1))) | XLRegion(Grown(d, -2));
        else
            region = XLRegion(d);
    }
    if (DrawFocus || PermEdit) {
        // The current cell, widened to its merged range, is cut out with the kind 2 inset.
        const TXLRect cell
            = m_section->ExpandToUnions(TXLRect::Cell(current));
        region -= XLRegion(clamp(CellsToDevice(cell, 2)));
    }
    return region;
}

TXLRect TXLView::PressedBand(const TXLRect& sel) const
{
    // The title cells across the selection: its columns in the column pane, its rows in the
    // others, over the pane's whole other axis and widened to merged ranges.
    if (sel.IsEmpty() || !m_section)
        return TXLRect();
    const TXLRect b = Bounds();
    const TXLRect band
        = m_sector == sCols ? TXLRect(sel.Left, 0, sel.Right, b.Bottom) : TXLRect(0, sel.Top, b.Right, sel.Bottom);
    return m_section->ExpandToUnions(band);
}

void TXLView::SetSelection(const TXLRect& r, QPoint oldCurrent)
{
    if (m_updateCount == 0 && XLPaintDepth() == 0) {
        // Only pixels whose inversion differs between the old and new selection are repainted.
        const QRegion changed = SelectionRegion(m_selection, oldCurrent) ^ SelectionRegion(r, m_current);
        if (!changed.isEmpty())
            update(changed);
        // In the 3-D look, title cells across the selection are drawn pressed, and cells entering
        // or leaving that band are repainted.
        if (m_sector == sClient && Active && Look3D) {
            for (TXLView* title : { m_panes[sCols], m_panes[sRows] }) {
                if (!title || title == this)
                    continue;
                // Cells of the pressed band that changed, in cell units.
                const QRegion before = XLRegion(title->PressedBand(m_selection));
                const QRegion after = XLRegion(title->PressedBand(r));
                // These regions hold cell rectangles, not pixels, and each is converted back for
                // InvalidateCells.
                for (const QRect& cells : before ^ after)
                    title->InvalidateCells(XLFromQRect(cells), true, 0);
            }
        }
    }
    m_selection = r;
}

void TXLView::Select(TXLRect r, QPoint current, TXLView* source)
{
    if (!m_section)
        return;
    const TXLRect bounds = Bounds();
    if (!r.IsEmpty()) {
        // Row selection widens client selections to whole rows.
        if (m_sector == sClient && RowSelect) {
            r.Left = 0;
            r.Right = bounds.Right;
        }
        // An inactive title pane selects whole lines: full rows in the row and corner panes, full
        // columns in the column and corner panes.
        if (m_sector != sClient && !Active) {
            if (m_sector == sRows || m_sector == sTitle) {
                r.Left = 0;
                r.Right = bounds.Right;
            }
            if (m_sector == sCols || m_sector == sTitle) {
                r.Top = 0;
                r.Bottom = bounds.Bottom;
            }
        }
        if (m_sector == sCols || m_sector == sRows) {
            TXLSection* client = m_section->Sheet()->Section(sClient);
            const TXLRect cb = client->GetBounds();
            // Repeats until nothing changes: a merged title range may widen the band, the wider
            // band may meet a merged client range, and so on.
            for (TXLRect before; !(before == r);) {
                before = r;
                r = m_section->ExpandToUnions(r);
                if (m_sector == sCols) {
                    const TXLRect g = client->ExpandToUnions(TXLRect(r.Left, 0, r.Right, cb.Bottom));
                    r.Left = g.Left;
                    r.Right = g.Right;
                } else {
                    const TXLRect g = client->ExpandToUnions(TXLRect(0, r.Top, cb.Right, r.Bottom));
                    r.Top = g.Top;
                    r.Bottom = g.Bottom;
                }
            }
        }
    }
    r = m_section->ExpandToUnions(r);
    const TXLRect clipped = m_section->ClipToBounds(r);
    // A selection outside the section, or one equal to the old selection, is stored and repainted
    // without notifying anyone.
    if (clipped.IsEmpty() || r == m_selection) {
        SetSelection(r, current);
        return;
    }
    SetSelection(r, current);
    // The proxy reloads from the new origin before PaneSelChanged reports the change.
    m_selectionProxy->LoadFromOrigin();
    PaneSelChanged();

    TXLView* client = m_panes[sClient];
    // A selection in an inactive title pane selects whole columns or rows in the client. The
    // client's current cell moves into the band, taking this pane's current column or row, and is
    // scrolled into view.
    if (m_sector != sClient && !Active && client && client->Section()) {
        const TXLRect cb = client->Bounds();
        TXLRect band;
        QPoint cur = client->CurrentCell();
        if (m_sector == sCols) {
            band = TXLRect(r.Left, 0, r.Right, cb.Bottom);
            if (!band.Contains(cur.x(), cur.y()))
                cur = QPoint(m_current.x(), cur.y());
        } else if (m_sector == sRows) {
            band = TXLRect(0, r.Top, cb.Right, r.Bottom);
            if (!band.Contains(cur.x(), cur.y()))
                cur = QPoint(cur.x(), m_current.y());
        }
        if (!band.IsEmpty()) {
            const QPoint old = client->CurrentCell();
            if (cur != old) {
                client->SetCurrentCell(cur);
                client->ScrollIntoView(TXLRect::Cell(cur));
            }
            // Passing this pane as source keeps an active client from clearing this pane's
            // selection while it clears the other title panes.
            client->Select(band, old, this);
        }
    } else if (m_sector == sClient && Active) {
        for (TXLView* pane : { m_panes[sCols], m_panes[sRows], m_panes[sTitle] })
            if (pane && pane != source && pane != this)
                pane->ClearSelection();
    }
}

// ---- Painting ----

void TXLView::PaintBackground(QPainter& p, const TXLRect& update)
{
    const QImage* picture = nullptr;
    if (m_sector == sClient && m_section) {
        const QImage& bg = m_section->Sheet()->Background();
        if (!bg.isNull() && bg.width() > 0 && bg.height() > 0)
            picture = &bg;
    }
    // The colour comes from the pane's own Color, else the section's base style colour, else the
    // window colour.
    const TColor color = Color != clNone ? Color : (m_section ? m_section->BaseStyle()->GetColor() : clWindow);
    if (!picture) {
        XLFillRect(p, update, XLPaintColor(color));
        return;
    }
    // Tiles anchored at content (0, 0), so they scroll with the cells.
    const int w = picture->width();
    const int h = picture->height();
    // A picture with transparency is laid over the colour.
    if (picture->hasAlphaChannel())
        XLFillRect(p, update, XLPaintColor(color));
    const int ox = m_offset.x();
    const int oy = m_offset.y();
    // Tile indices cover the update area rounded outwards: with 100-pixel tiles, offset 150 and
    // update rows 0 to 120, tile rows 1 to 3 are drawn at y -50, 50 and 150.
    for (int j = (update.Top + oy) / h; j <= (oy + update.Bottom + h - 1) / h; ++j)
        for (int i = (update.Left + ox) / w; i <= (ox + update.Right + w - 1) / w; ++i)
            p.drawImage(w * i - ox, h * j - oy, *picture);
}

void TXLView::PaintPageLayout(QPainter& p, const TXLRect& blockRect)
{
    // Both break lists are needed. Two 2-pixel black lines run from the pane's top and left edges
    // to the last column and row break, and each break gets a blue line on the pixel before it,
    // within the painted block.
    if (ColBreaks.empty() || RowBreaks.empty() || !m_colSizes || !m_rowSizes)
        return;
    const int x = m_colSizes->Offset(ColBreaks.back()) - m_offset.x();
    const int y = m_rowSizes->Offset(RowBreaks.back()) - m_offset.y();
    const QColor black = XLPaintColor(clBlack);
    XLDrawLine(p, 0, y, x, y, black, 2);
    XLDrawLine(p, x, y, x, 0, black, 2);
    const QColor blue = XLPaintColor(clBlue);
    for (int b : ColBreaks) {
        const int bx = m_colSizes->Offset(b) - m_offset.x() - 1;
        XLDrawLine(p, bx, blockRect.Top, bx, blockRect.Bottom, blue, 1);
    }
    for (int b : RowBreaks) {
        const int by = m_rowSizes->Offset(b) - m_offset.y() - 1;
        XLDrawLine(p, blockRect.Left, by, blockRect.Right, by, blue, 1);
    }
}

void TXLView::FillBlock(const TXLRect& block)
{
    // Cells the host fills on demand are filled before the layout (colours, merged ranges) is
    // read, so this paint shows them whole and none has to follow it.
    TXLCustomSheet* sheet = m_section->Sheet();
    if (!sheet->OnFillCell || block.IsEmpty())
        return;
    const auto unfilled = [&](int col, int row) {
        const QPoint at = m_section->SectionToSheet(QPoint(col, row));
        const TXLCell* cell = sheet->FindCell(at.x(), at.y());
        return !cell || !cell->Filled();
    };
    // A first pass looks for any unfilled cell, so a block that is already filled costs no
    // WhileUpdating call.
    bool any = false;
    for (int row = block.Top; row < block.Bottom && !any; ++row)
        for (int col = block.Left; col < block.Right && !any; ++col)
            any = unfilled(col, row);
    if (!any)
        return;
    sheet->WhileUpdating([&] {
        for (int row = block.Top; row < block.Bottom; ++row)
            for (int col = block.Left; col < block.Right; ++col) {
                const QPoint at = m_section->SectionToSheet(QPoint(col, row));
                sheet->FillCell(at.x(), at.y());
            }
    });
}

void TXLView::PaintPane(QPainter& p, const QRect& updateRect)
{
    TXLPaintingScope painting;
    // Only the client part of the update is painted here; paintEvent paints the scroll-bar corner.
    const TXLRect update = XLFromQRect(updateRect).Intersected(ClientRect());
    if (update.IsEmpty())
        return;
    p.save();
    p.setClipRect(XLToQRect(update), Qt::IntersectClip);
    const TXLRect block = UpdateRectToBlock(update);
    bool visible = false;
    const TXLRect blockRect = CellsToDevice(block, 0, &visible);
    // Cells are filled on demand before Paint reads the section's layout.
    if (m_section && visible)
        FillBlock(block);
    // With no cells to draw, only the background and the size-track outline are painted.
    if (!m_section || block.IsEmpty() || !visible) {
        PaintBackground(p, update);
        XLDrawFocusRect(p, SizeTrackRect());
        p.restore();
        return;
    }

    TXLPaintInfo info;
    info.ColSizes = m_colSizes;
    info.RowSizes = m_rowSizes;
    info.FontScale = Scale;
    info.LineScale = Scale;
    // Grid lines are left out below scale 25.
    info.VertLines = Scale >= 25 && VertLines;
    info.HorzLines = Scale >= 25 && HorzLines;
    info.ShowMarks = false;
    info.HintMarks = true;
    // The selection's frame covers a cell's last two pixels before its grid line, and a range's
    // frame leaves a one-pixel outline inside that: a right-aligned text ends 2 pixels before it
    // all, wherever the frame goes, so that no digit touches it or is cut by the outline.
    info.TextMarginRight = 5;
    info.Canvas = &p;
    info.Block = block;
    info.BlockRect = blockRect;
    info.PaintRect = update;
    info.Background = [this](TXLPaintInfo& i) { PaintBackground(*i.Canvas, i.PaintRect); };
    // Merged ranges go to the painter with their device rectangles, but only those inside the
    // content extent.
    for (TXLUnion* u : m_section->UnionsIn(block)) {
        bool shown = false;
        const TXLRect d = CellsToDevice(u->Rect(), 0, &shown);
        if (shown)
            info.Unions.push_back({ u, d });
    }
    TXLView* client = m_panes[sClient];
    // Inactive 3-D title panes draw the cells across the client's selection with frDeepUp, while
    // other cells keep their stored frame; m_titleMark records the band.
    if ((m_sector == sCols || m_sector == sRows) && Look3D && !Active && client) {
        const TXLRect band = PressedBand(client->SelectionRect());
        m_titleMark = band;
        if (!band.IsEmpty()) {
            TXLSection* s = m_section;
            info.FrameFunc = [band, s](int col, int row) {
                return band.Contains(col, row) ? frDeepUp : TXLFrame(s->GetLayerItem(5, col, row));
            };
        }
    }
    m_section->Paint(info);
    if (m_sector == sClient && PrintLayout)
        PaintPageLayout(p, blockRect);
    TXLCustomSheet* sheet = m_section->Sheet();
    if (sheet->OnFillCell && !m_selection.IsEmpty()) {
        const TXLRect fill = m_section->ClipToBounds(m_selection);
        for (int row = fill.Top; row < fill.Bottom; ++row)
            for (int col = fill.Left; col < fill.Right; ++col) {
                const QPoint at = m_section->SectionToSheet(QPoint(col, row));
                sheet->FillCell(at.x(), at.y());
            }
    }
    // The selection is inverted over the painted cells, then the size-track outline is drawn on
    // top.
    XLInvertRegion(p, SelectionRegion(m_selection, m_current));
    XLDrawFocusRect(p, SizeTrackRect());
    p.restore();
}

void TXLView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    PaintPane(p, event->rect());
    // No scroll bar covers the square between the two.
    const TXLRect corner = ScrollBarCorner().Intersected(XLFromQRect(event->rect()));
    if (!corner.IsEmpty())
        XLFillRect(p, corner, palette().color(QPalette::Window));
}

void TXLView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size changes the client, and so which bars are needed.
    UpdateScrollBars();
}

// ---- Mouse sizing feedback, hints, 3-D look ----

void TXLView::SizeFeedback(TXLAxis axis, int index, int lineStart, int oldSize, int newSize)
{
    // Title panes show the new size at once through LineSizeChanged.
    if (m_sector != sClient) {
        LineSizeChanged(axis, lineStart, newSize, oldSize);
        return;
    }
    // A reference to the pane's own list pointer, so assigning to it switches the pane over to the
    // copy.
    const TXLSizeList*& sizes = axis == axCols ? m_colSizes : m_rowSizes;
    if (!m_shownSizes && sizes) {
        // The grid's list changes with every move; the cells stay where they were until the
        // line is dropped, so the pane paints from a copy of the sizes as they were.
        auto shown = std::make_unique<TXLSizeList>();
        shown->SetDefault(sizes->Default());
        const int count = sizes->Count();
        shown->SetCount(count);
        for (int i = 0; i < count; ++i)
            if (const int v = sizes->GetValue(i); v != shown->Default())
                shown->SetValue(i, v);
        // The dragged line keeps its old size in the copy.
        if (index >= 0 && index < count)
            shown->SetValue(index, oldSize);
        // m_liveSizes holds the grid's list for EndSizeFeedback to put back.
        m_liveSizes = sizes;
        sizes = shown.get();
        m_shownSizes = std::move(shown);
    }
    const TXLRect before = SizeTrackRect();
    m_sizeTrack = TXLSizeTrack { axis, lineStart, newSize };
    const TXLRect after = SizeTrackRect();
    // Nothing is repainted when the rectangle is unchanged, updates are held or a paint runs.
    if (before == after || m_updateCount > 0 || XLPaintDepth() > 0)
        return;
    // Only the outlines change: the rectangle is painted over the cells.
    for (const TXLRect& r : { before, after })
        if (!r.IsEmpty())
            update(XLRegion(r) - XLRegion(Grown(r, -1)));
}

void TXLView::EndSizeFeedback()
{
    const TXLRect before = SizeTrackRect();
    // The grid's list goes back onto the axis of the track, or onto the columns when there is no
    // track.
    if (m_shownSizes) {
        (m_sizeTrack && m_sizeTrack->Axis == axRows ? m_rowSizes : m_colSizes) = m_liveSizes;
        m_shownSizes.reset();
        m_liveSizes = nullptr;
    }
    m_sizeTrack.reset();
    // Only the old outline is repainted here.
    if (!before.IsEmpty() && m_updateCount == 0 && XLPaintDepth() == 0)
        update(XLRegion(before) - XLRegion(Grown(before, -1)));
}

TXLRect TXLView::SizeTrackRect() const
{
    if (!m_sizeTrack)
        return TXLRect();
    // Example: a column starting at content 100, at offset 20 and dragged to 50 pixels, gives a
    // track rectangle from x 79 to 130.
    const TXLRect client = ClientRect();
    // From just before the line's start to its new end, across the client area.
    if (m_sizeTrack->Axis == axCols) {
        const int x = m_sizeTrack->LineStart - m_offset.x();
        return TXLRect(x - 1, client.Top, x + m_sizeTrack->Size, client.Bottom);
    }
    const int y = m_sizeTrack->LineStart - m_offset.y();
    return TXLRect(client.Left, y - 1, client.Right, y + m_sizeTrack->Size);
}

void TXLView::SetShowHint(bool value)
{
    if (value == m_showHint)
        return;
    m_showHint = value;
    // Turning hints off also clears the pane's tooltip text.
    if (!value)
        setToolTip(QString());
    Invalidate();
}

void TXLView::SetLook3D(bool value)
{
    if (value == Look3D)
        return;
    // The 3-D look changes frames across the pane, so the whole pane is repainted.
    Look3D = value;
    Invalidate();
}

} // namespace ql
