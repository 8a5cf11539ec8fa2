/*
 * Splits a sheet across four TXLView panes, one per sector (the client cells, the two title strips
 * and the corner), and keeps them in step with the sheet and with one another. The grid holds
 * scaled copies of the sheet's line sizes in m_scaled, indexed axis * 2 + kind: SizesChanged fills
 * them, RebindPanes hands them to the panes, and AlignPanes lays the panes out from the title
 * sums. Only the client pane owns the scroll offsets; the strips copy its offset on their axis,
 * and linked grids get it through SyncLinkedGrids at their own scale. Keys and mouse presses on a
 * pane reach eventFilter, which moves the current cell through PaneKeyDown, NextCell and
 * SetCurrent, or through HitTest and PanePress.
 */
#include "grid/XLGrids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// A one-cell rectangle with exclusive Right and Bottom, so (3, 4) gives Left 3, Top 4, Right 4,
// Bottom 5.
TXLRect CellRect(QPoint p)
{
    return TXLRect(p.x(), p.y(), p.x() + 1, p.y() + 1);
}

// Narrows a 64-bit sum or product to an int for extents and sizes: a negative value becomes 0, and
// anything above INT_MAX, such as 3 000 000 000, becomes INT_MAX.
int ClampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, 0, INT_MAX));
}

// The sum of the first count sizes of a list; 64 bits, as a large scale can overflow 32.
int64_t SizeSum(const TXLSizeList& list, int count)
{
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += list.GetValue(i);
    return sum;
}

} // namespace

TXLCustomGrid::TXLCustomGrid(QWidget* parent)
    : QWidget(parent)
{
    // StrongFocus lets the grid take focus by tab and by click; focusInEvent then passes the focus
    // on to the active pane.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (TXLSector s : { sClient, sCols, sRows, sTitle }) {
        // Each pane is a child widget stored in m_panes under its sector. The filter sends the
        // pane's keys and mouse events to eventFilter before the pane sees them.
        TXLView* pane = new TXLView(s, this);
        m_panes[s] = pane;
        pane->installEventFilter(this);
        pane->OnSelChanged = [this](TXLView* p) {
            if (OnSelChanged)
                OnSelChanged(this, p->Sector());
        };
    }
    // The panes learn of one another only after all four exist, so every pane receives the full
    // set.
    for (TXLView* pane : m_panes)
        pane->SetPanes(m_panes);
    m_panes[sClient]->SetScrollPartners(m_panes[sCols], m_panes[sRows]);
    // The title strips follow the client through OnScrolled, not as partners: a strip has no
    // scroll bar, so it may allow another range of offsets and the two would clamp each other
    // back and forth.
    m_panes[sClient]->Active = true;
    // Every scroll of the client is passed on to the linked grids.
    m_panes[sClient]->OnScrolled = [this](TXLView*) { SyncLinkedGrids(); };
    // A title strip scrolled by its own keys takes the client pane along; the guard ends the
    // exchange when the two clamp the offset differently.
    m_panes[sCols]->OnScrolled = [this](TXLView* p) {
        // AlignPanes also raises m_titleScrolling while it moves the strips itself, so these
        // handlers ignore those moves as well.
        if (m_titleScrolling)
            return;
        m_titleScrolling = true;
        m_panes[sClient]->ScrollTo(p->Offset().x(), m_panes[sClient]->Offset().y());
        m_titleScrolling = false;
    };
    m_panes[sRows]->OnScrolled = [this](TXLView* p) {
        if (m_titleScrolling)
            return;
        m_titleScrolling = true;
        m_panes[sClient]->ScrollTo(m_panes[sClient]->Offset().x(), p->Offset().y());
        m_titleScrolling = false;
    };
    // Binding comes before ApplyOptions, which copies the scale, the line, selection and
    // scroll-bar options into every pane.
    RebindPanes();
    ApplyOptions();
}

TXLCustomGrid::~TXLCustomGrid()
{
    // With m_destroying set, SetSheet below only leaves the sheet. It skips rebinding, resizing
    // and repainting the panes of a grid that is being torn down.
    m_destroying = true;
    // Both links are cut, so no partner keeps a pointer to this grid.
    SetHorzLink(nullptr);
    SetVertLink(nullptr);
    SetSheet(nullptr);
}

// ---- Linked grids ----

void TXLCustomGrid::SetHorzLink(TXLCustomGrid* grid)
{
    SetLink(m_horzLink, grid, true);
}

void TXLCustomGrid::SetVertLink(TXLCustomGrid* grid)
{
    SetLink(m_vertLink, grid, false);
}

// link is this grid's own field for the axis. The partner's field for the same axis always points
// back, so links come in pairs. Example: A is linked with B and calls SetHorzLink(C). B's
// horizontal link is cleared, C's old partner loses its link to C, and A and C then point at each
// other.
void TXLCustomGrid::SetLink(TXLCustomGrid*& link, TXLCustomGrid* grid, bool horizontal)
{
    // A grid linked to itself would scroll itself, so it counts as no link.
    if (grid == this)
        grid = nullptr;
    if (grid == link)
        return;
    // The old partner forgets this grid before the new partner is set.
    if (TXLCustomGrid* old = link) {
        link = nullptr;
        (horizontal ? old->m_horzLink : old->m_vertLink) = nullptr;
    }
    link = grid;
    if (!grid)
        return;
    // The partner's old link goes first, so that no third grid still points at it.
    if (TXLCustomGrid* theirs = horizontal ? grid->m_horzLink : grid->m_vertLink; theirs && theirs != this)
        (horizontal ? theirs->m_horzLink : theirs->m_vertLink) = nullptr;
    (horizontal ? grid->m_horzLink : grid->m_vertLink) = this;
    // The new partner is scrolled at once to this grid's offset.
    SyncLinkedGrids();
}

void TXLCustomGrid::SyncLinkedGrids()
{
    // The client offset is taken back to 100 % and scaled again for each partner. Example: at
    // scale 200 an offset of 400 is 200 unscaled, and a partner at scale 50 scrolls to 100.
    const QPoint o = m_panes[sClient]->Offset();
    const int x = UnscaleValue(o.x());
    const int y = UnscaleValue(o.y());
    // A grid linked on both axes gets a single ScrollTo, so it moves once rather than once per
    // axis.
    if (m_horzLink && m_horzLink == m_vertLink) {
        m_horzLink->m_panes[sClient]->ScrollTo(m_horzLink->ScaleValue(x), m_horzLink->ScaleValue(y));
        return;
    }
    // Each scroll that changes nothing ends the exchange between the two grids.
    if (m_horzLink) {
        TXLView* pane = m_horzLink->m_panes[sClient];
        // Each partner keeps its own offset on the other axis.
        pane->ScrollTo(m_horzLink->ScaleValue(x), pane->Offset().y());
    }
    if (m_vertLink) {
        TXLView* pane = m_vertLink->m_panes[sClient];
        pane->ScrollTo(pane->Offset().x(), m_vertLink->ScaleValue(y));
    }
}

// ---- Sheet ----

void TXLCustomGrid::SetSheet(TXLCustomSheet* sheet)
{
    // Setting the same sheet again does nothing, not even the OnSheetChanged event.
    if (sheet == m_sheet)
        return;
    if (m_sheet) {
        // The old sheet drops this grid from its list before the new sheet adds it.
        m_sheet->RemoveGrid(this);
        m_sheet = nullptr;
    }
    m_sheet = sheet;
    if (m_sheet)
        m_sheet->AddGrid(this);
    if (m_destroying)
        return;
    RebindPanes();
    // An empty axis set makes SizesChanged rebuild both axes from the new sheet, or empty every
    // list when there is none.
    SizesChanged(TXLAxes(), skClient);
    PrintLayoutChanged();
    InvalidateAll();
    // With true, the active pane selects its current cell again and every other pane loses its
    // selection.
    SelectionsChanged(true);
    if (OnSheetChanged)
        OnSheetChanged(this);
}

void TXLCustomGrid::RebindPanes()
{
    // These are the column and row size lists for each pane, looked up by the pane's sector value.
    // The pairs match the panes that SizesChanged sizes: client columns go to sCols and sClient,
    // title columns to sRows and sTitle, client rows to sRows and sClient, and title rows to sCols
    // and sTitle.
    const TXLSizeList* cols[4] = { &m_scaled[axCols * 2 + skClient], &m_scaled[axCols * 2 + skTitle],
        &m_scaled[axCols * 2 + skTitle], &m_scaled[axCols * 2 + skClient] };
    const TXLSizeList* rows[4] = { &m_scaled[axRows * 2 + skTitle], &m_scaled[axRows * 2 + skClient],
        &m_scaled[axRows * 2 + skTitle], &m_scaled[axRows * 2 + skClient] };
    for (TXLView* pane : m_panes) {
        const TXLSector s = pane->Sector();
        // Without a sheet every pane gets no section. The key, mouse and selection methods check
        // for that before they act.
        pane->SetSection(m_sheet ? m_sheet->Section(s) : nullptr);
        pane->SetSizeLists(cols[s], rows[s]);
        // clNone: the section's base colour; without a sheet the grid's own.
        pane->Color = m_sheet ? clNone : Color;
        // A new section may be smaller than the old one, so the current cell and the cursor start
        // again at the top-left.
        pane->SetCurrentCell(QPoint(0, 0));
        pane->SetCursor(QPoint(0, 0));
    }
}

// The sheet going away detaches the grid just as SetSheet(nullptr) does, which unbinds every pane.
void TXLCustomGrid::SheetDestroyed()
{
    SetSheet(nullptr);
}

// ---- Scale, options, scrolls ----

int TXLCustomGrid::ScaleValue(int value) const
{
    // The scale is a percentage. 37 at 150 gives 55 (5550 / 100, truncated), and the result is
    // clamped to 0..INT_MAX.
    return m_scale == 100 ? value : ClampToInt(int64_t(value) * m_scale / 100);
}

int TXLCustomGrid::UnscaleValue(int value) const
{
    // The inverse also truncates: 55 at 150 gives 36, not 37, so a round trip through both can
    // lose a pixel.
    return m_scale == 100 ? value : int(int64_t(value) * 100 / m_scale);
}

void TXLCustomGrid::SetScale(int value)
{
    // Out-of-range values are clamped before the equality check, so asking twice for more than
    // MaxScale changes the scale only once.
    value = std::clamp(value, MinScale, MaxScale);
    if (value == m_scale)
        return;
    m_scale = value;
    for (TXLView* pane : m_panes) {
        pane->Scale = m_scale;
        // Every pane holds its updates while the sizes are rebuilt. The catch block ends them
        // before it rethrows, so a throw in SizesChanged or PrintLayoutChanged never leaves a pane
        // stuck inside an update.
        pane->BeginUpdate();
    }
    try {
        SizesChanged(TXLAxes(), skClient);
        PrintLayoutChanged();
    } catch (...) {
        for (TXLView* pane : m_panes)
            pane->EndUpdate();
        throw;
    }
    for (TXLView* pane : m_panes)
        pane->EndUpdate();
    if (OnScaleChanged)
        OnScaleChanged(this);
}

void TXLCustomGrid::SetOptions(TXLOptions value)
{
    if (value == m_options)
        return;
    // XOR of the old and new options gives the ones that changed in either direction, so clearing
    // an option acts just as setting it does.
    const TXLOptions changed = value ^ m_options;
    m_options = value;
    ApplyOptions();
    // Showing or hiding a title strip moves the borders between the panes.
    if (changed.Contains(oTitleCols) || changed.Contains(oTitleRows))
        AlignPanes();
    if (changed.Contains(oVertLines) || changed.Contains(oHorzLines) || changed.Contains(oPrintLayout))
        InvalidateAll();
}

void TXLCustomGrid::SetScrolls(TXLScrolls value)
{
    if (value == m_scrolls)
        return;
    m_scrolls = value;
    ApplyOptions();
    // The bars are brought up to date when an update ends.
    TXLView* client = m_panes[sClient];
    client->BeginUpdate();
    client->SetExtent(client->Extent().width(), client->Extent().height());
    client->EndUpdate();
    // The offset is clamped after EndUpdate, once the bars are settled, against the extent and the
    // pane's size as they now stand.
    client->ClampOffset();
}

void TXLCustomGrid::ApplyOptions()
{
    for (TXLView* pane : m_panes) {
        pane->Scale = m_scale;
        pane->VertLines = m_options.Contains(oVertLines);
        pane->HorzLines = m_options.Contains(oHorzLines);
        pane->DrawFocus = m_options.Contains(oDrawFocus);
        pane->PermEdit = m_options.Contains(oPermEdit);
        pane->RowSelect = m_options.Contains(oRowSelect);
        pane->Tracking = m_options.Contains(oTracking);
        pane->PrintLayout = m_options.Contains(oPrintLayout);
        const bool client = pane->Sector() == sClient;
        // Only the client pane gets scroll bars; the strips follow its offset.
        pane->ScrollHorz = client && m_scrolls.Contains(sbHorizontal);
        pane->ScrollVert = client && m_scrolls.Contains(sbVertical);
    }
}

// ---- Layout ----

void TXLCustomGrid::AlignPanes()
{
    // w is the total scaled width of the title columns and h the total height of the title rows.
    // ClampToInt keeps a huge sum at INT_MAX.
    const int w = ClampToInt(SizeSum(m_scaled[axCols * 2 + skTitle], m_scaled[axCols * 2 + skTitle].Count()));
    const int h = ClampToInt(SizeSum(m_scaled[axRows * 2 + skTitle], m_scaled[axRows * 2 + skTitle].Count()));
    const int l0 = 0;
    const int t0 = 0;
    int left = l0;
    int top = t0;
    // oTitleRows opens the left strip (sRows and the corner) at the title columns' width.
    // oTitleCols opens the top strip (sCols and the corner) at the title rows' height. Each is
    // capped at the grid's own size, so no pane gets a negative size. Example: w = 120 in a grid
    // 100 wide gives left = 100 and a client pane 0 wide.
    if (m_options.Contains(oTitleRows))
        left = std::min(l0 + w, width());
    if (m_options.Contains(oTitleCols))
        top = std::min(t0 + h, height());
    m_panes[sClient]->setGeometry(left, top, width() - left, height() - top);
    m_panes[sCols]->setGeometry(left, t0, width() - left, top - t0);
    m_panes[sRows]->setGeometry(l0, top, left - l0, height() - top);
    m_panes[sTitle]->setGeometry(l0, t0, left - l0, top - t0);
    // Only the client pane limits the offsets; the strips take its offset on their axis.
    TXLView* client = m_panes[sClient];
    client->ClampOffset();
    // The flag keeps the strips' OnScrolled handlers from scrolling the client back while the
    // strips take its offset here.
    m_titleScrolling = true;
    m_panes[sCols]->ScrollTo(client->Offset().x(), m_panes[sCols]->Offset().y());
    m_panes[sRows]->ScrollTo(m_panes[sRows]->Offset().x(), client->Offset().y());
    m_titleScrolling = false;
}

void TXLCustomGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignPanes();
}

void TXLCustomGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus given to the grid goes on to the active pane, whose keys eventFilter receives.
    ActivePane()->setFocus();
}

// ---- Sheet notifications ----

void TXLCustomGrid::InvalidateCells(TXLSector sector, const TXLRect& rect, bool border)
{
    m_panes[sector]->InvalidateCells(rect, true, border ? 0 : 2);
}

void TXLCustomGrid::InvalidateSector(TXLSector sector)
{
    m_panes[sector]->Invalidate();
}

void TXLCustomGrid::InvalidateAll()
{
    for (TXLView* pane : m_panes)
        pane->Invalidate();
}

void TXLCustomGrid::PrintLayoutChanged()
{
    if (m_sheet && m_options.Contains(oPrintLayout))
        m_panes[sClient]->Invalidate();
}

void TXLCustomGrid::SizesChanged(TXLAxes axes, TXLSizeKind)
{
    // Without a sheet the scaled lists are emptied and every extent becomes 0 × 0.
    if (!m_sheet) {
        for (TXLSizeList& list : m_scaled)
            list.SetCount(0);
        for (TXLView* pane : m_panes)
            pane->SetExtent(0, 0);
        return;
    }
    if (axes.IsEmpty())
        axes = TXLAxes { axCols, axRows };
    // Extents start from the current ones, so an axis left out keeps its size.
    std::array<QSize, 4> extent;
    for (TXLView* pane : m_panes)
        extent[pane->Sector()] = pane->Extent();
    for (TXLAxis axis : { axCols, axRows }) {
        if (!axes.Contains(axis))
            continue;
        for (TXLSizeKind kind : { skTitle, skClient }) {
            const TXLSizeList& source = m_sheet->SizeList(axis, kind);
            TXLSizeList& target = m_scaled[axis * 2 + kind];
            const int count = source.Count();
            target.SetDefault(ScaleValue(source.Default()));
            target.SetCount(count);
            int64_t sum = 0;
            // With 3 title lines, pane position 0 takes sheet index 2 and position 2 takes sheet
            // index 0. Each value is scaled on the way.
            for (int i = 0; i < count; ++i) {
                // Title lists count outwards in the sheet, from the outer edge in a pane.
                const int value = ScaleValue(source.GetValue(kind == skTitle ? count - 1 - i : i));
                target.SetValue(i, value);
                sum += value;
            }
            // The two panes that show these lines.
            const bool cols = axis == axCols;
            // Client columns set the width of sCols and sClient, and title columns that of sRows
            // and the corner. Client rows set the height of sRows and sClient, and title rows that
            // of sCols and the corner.
            const std::array<TXLSector, 2> panes = kind == skClient
                ? std::array<TXLSector, 2> { cols ? sCols : sRows, sClient }
                : std::array<TXLSector, 2> { cols ? sRows : sCols, sTitle };
            for (TXLSector s : panes) {
                if (cols)
                    extent[s].setWidth(ClampToInt(sum));
                else
                    extent[s].setHeight(ClampToInt(sum));
                m_panes[s]->Invalidate();
            }
        }
    }
    for (TXLView* pane : m_panes)
        pane->SetExtent(extent[pane->Sector()].width(), extent[pane->Sector()].height());
    PrintLayoutChanged();
    AlignPanes();
    // Once extents and layout are new, false clamps the current cells and clips existing
    // selections to the sections as they now are, without resetting them.
    SelectionsChanged(false);
}

void TXLCustomGrid::LineSizeChanged(TXLAxis axis, TXLSizeKind kind, int index)
{
    // index is a sheet index. Title lists run reversed in the grid, so with 3 title lines sheet
    // index 0 is local 2. An index past the count of a title list gives a negative local and is
    // ignored.
    TXLSizeList& list = m_scaled[axis * 2 + kind];
    const int local = kind == skTitle ? list.Count() - 1 - index : index;
    if (local < 0)
        return;
    const int oldSize = list.GetValue(local);
    const int newSize = m_sheet ? ScaleValue(m_sheet->SizeList(axis, kind).GetValue(index)) : 0;
    if (oldSize != newSize) {
        // The line's start offset is read before the new size is stored. The panes get that
        // position with both sizes and can shift whatever lies after it.
        const int start = list.Offset(local);
        list.SetValue(local, newSize);
        const bool cols = axis == axCols;
        const std::array<TXLSector, 2> panes = kind == skClient
            ? std::array<TXLSector, 2> { cols ? sCols : sRows, sClient }
            : std::array<TXLSector, 2> { cols ? sRows : sCols, sTitle };
        for (TXLSector s : panes)
            m_panes[s]->LineSizeChanged(axis, start, newSize, oldSize);
        // The title sums may have changed, so the panes are laid out again.
        AlignPanes();
    }
    // With the print layout shown, the client is repainted even when the size did not change.
    if (m_options.Contains(oPrintLayout))
        m_panes[sClient]->Invalidate();
}

// Only a change to the whole sector repaints its pane; a change given with a rectangle repaints
// nothing here.
void TXLCustomGrid::SectorChanged(TXLSector sector, const std::optional<TXLRect>& rect)
{
    // Without a rectangle the pane takes its section's base colour again (clNone reads it).
    if (!rect)
        m_panes[sector]->Invalidate();
}

void TXLCustomGrid::StopEditing(TXLCell*)
{
    // No in-place editor is open in this grid yet.
}

void TXLCustomGrid::SelectionsChanged(bool flag)
{
    for (TXLView* pane : m_panes) {
        TXLSection* section = pane->Section();
        if (!section)
            continue;
        const TXLRect bounds = section->GetBounds();
        QPoint cur = pane->CurrentCell();
        // std::max(0, ...) keeps an empty section's range at 0..0, so the current cell becomes (0,
        // 0) rather than clamping against -1.
        const QPoint clamped(std::clamp(cur.x(), 0, std::max(0, bounds.Right - 1)),
            std::clamp(cur.y(), 0, std::max(0, bounds.Bottom - 1)));
        if (clamped != cur) {
            pane->SetCurrentCell(clamped);
            pane->SetCursor(clamped);
        }
        // There are three cases. The active pane selects its current cell when flag is set or it
        // has no selection. Other panes lose their selection when flag is set. Otherwise a
        // selection is kept but clipped to the section's bounds.
        if (pane->Active && (flag || pane->SelectionRect().IsEmpty()))
            pane->Select(CellRect(clamped), clamped, pane);
        else if (!pane->Active && flag)
            pane->ClearSelection();
        else if (!pane->SelectionRect().IsEmpty())
            pane->Select(section->ClipToBounds(pane->SelectionRect()), clamped, pane);
    }
}

// ---- Current cell ----

QPoint TXLCustomGrid::SheetPoint(const TXLView* pane, QPoint local) const
{
    return pane->LocalToSheet(local);
}

QPoint TXLCustomGrid::GetCurCell() const
{
    return SheetPoint(ActivePane(), ActivePane()->CurrentCell());
}

TXLSelection* TXLCustomGrid::GetSelection() const
{
    // Without a sheet there is no selection to return.
    return m_sheet ? ActivePane()->Selection() : nullptr;
}

void TXLCustomGrid::SetActive(TXLSector sector)
{
    if (sector == m_activeSector)
        return;
    // Changing the active pane clears the selection in every pane and repaints all four, so only
    // the new pane shows a mark.
    for (TXLView* pane : m_panes) {
        pane->ClearSelection();
        pane->Active = pane->Sector() == sector;
        pane->Invalidate();
    }
    m_activeSector = sector;
    // The mark of the new active pane: its current cell.
    if (TXLView* pane = ActivePane(); pane->Section())
        pane->Select(CellRect(pane->CurrentCell()), pane->CurrentCell(), pane);
    // Focus moves to the new pane only when the grid has it, or IsAncestorWindow accepts the
    // current focus widget; otherwise the focus stays where it is.
    if (hasFocus() || IsAncestorWindow(this, QApplication::focusWidget()))
        ActivePane()->setFocus();
}

void TXLCustomGrid::SetCurCell(QPoint p)
{
    if (!m_sheet)
        return;
    QPoint local;
    // p is a sheet position. SheetToSection picks the section that holds it and puts the position
    // within that section in local.
    TXLSection* section = m_sheet->SheetToSection(p.x(), p.y(), local);
    // A position beyond the counts would leave a current cell that no key can leave cleanly.
    if (!section || !section->GetBounds().Contains(local.x(), local.y()))
        return;
    // The section's pane becomes active before the cell is made current and scrolled into view.
    SetActive(section->Sector());
    SetCurrent(ActivePane(), local, true, true);
}

void TXLCustomGrid::SetCurrent(TXLView* pane, QPoint p, bool selectCell, bool scroll)
{
    // Nothing happens, not even OnCurChanged, when the pane has no section or p is already
    // current.
    if (!pane->Section() || p == pane->CurrentCell())
        return;
    const QPoint old = pane->CurrentCell();
    pane->SetCurrentCell(p);
    if (pane->Sector() == sClient) {
        // A current cell in the client is mirrored into the strips. The column strip takes its
        // column and the row strip its row, each keeping its own other coordinate.
        m_panes[sCols]->SetCurrentCell(QPoint(p.x(), m_panes[sCols]->CurrentCell().y()));
        m_panes[sRows]->SetCurrentCell(QPoint(m_panes[sRows]->CurrentCell().x(), p.y()));
    }
    pane->SetCursor(p);
    // With selectCell false and range selection on, the selection stays as it is and only the
    // current cell moves inside it. Otherwise the selection becomes the single cell.
    const TXLRect r = !selectCell && m_options.Contains(oRangeSelect) ? pane->SelectionRect() : CellRect(p);
    pane->Select(r, old, pane);
    if (scroll)
        pane->ScrollIntoView(pane->Section()->ExpandToUnions(CellRect(p)));
    if (OnCurChanged)
        OnCurChanged(this);
}

bool TXLCustomGrid::IsSelectable(const TXLView* pane, QPoint p) const
{
    // A cell can be current only under four conditions. It lies inside the section, and its column
    // and row are at least 1 pixel in this pane's scaled lists. UnionAt(p, false) finds no range
    // there. Its style bits hold neither csHidden nor csProtect.
    const TXLSection* section = pane->Section();
    if (!section || !pane->ColSizes() || !pane->RowSizes())
        return false;
    if (!section->GetBounds().Contains(p.x(), p.y()))
        return false;
    if (pane->ColSizes()->GetValue(p.x()) < 1 || pane->RowSizes()->GetValue(p.y()) < 1)
        return false;
    if (section->UnionAt(p, false))
        return false;
    const auto styles
        = TXLCellStyles::FromBits(uint8_t(section->GetLayerItem(TXLSection::LayerOfItem(itStyles), p.x(), p.y())));
    return !styles.Contains(csHidden) && !styles.Contains(csProtect);
}

bool TXLCustomGrid::NextCell(TXLView* pane, QPoint& p, TXLDirection direction, bool inSelection) const
{
    const TXLSection* section = pane->Section();
    // Only dLeft and the directions after it in TXLDirection walk. Any smaller value ends at once
    // with false.
    if (!section || direction < dLeft)
        return false;
    const TXLRect bounds = section->GetBounds();
    const TXLRect sel = pane->SelectionRect();
    // A one-cell selection, or one that exactly covers a single merged range, counts as no
    // selection, so the walk then covers the whole section.
    bool single = sel.IsEmpty() || (sel.Width() == 1 && sel.Height() == 1);
    if (!single) {
        const TXLUnion* u = section->UnionAt(QPoint(sel.Left, sel.Top), true);
        single = u && u->Rect() == sel;
    }
    const bool useSelection = inSelection && !single;
    const TXLRect area = useSelection ? sel.Intersected(bounds) : bounds;
    // Inside a selection the walk always wraps, whatever oWrapKeys says. Over the whole section it
    // wraps only with oWrapKeys.
    const bool wrap = useSelection || m_options.Contains(oWrapKeys);
    if (area.IsEmpty())
        return false;
    // A start outside the area is first clamped into it.
    int x = std::clamp(p.x(), area.Left, area.Right - 1);
    int y = std::clamp(p.y(), area.Top, area.Bottom - 1);
    // One full round of the area at most: with wrapping on and nothing selectable the walk
    // would never end.
    const int64_t limit = int64_t(area.Width()) * area.Height() + 1;
    // For a 3 × 2 area the limit is 7 steps, one more than the cells, so after a full round the
    // walk can come back to its start.
    for (int64_t step = 0; step < limit; ++step) {
        // Standing in a merged range, the walk first jumps to the range's far side in the
        // direction of travel. The step below then leaves the range instead of landing inside it
        // again.
        if (const TXLUnion* u = section->UnionAt(QPoint(x, y), true)) {
            const TXLRect ur = u->Rect().Intersected(area);
            if (!ur.IsEmpty()) {
                if (direction == dRight)
                    x = ur.Right - 1;
                else if (direction == dDown)
                    y = ur.Bottom - 1;
                else if (direction == dLeft)
                    x = ur.Left;
                else
                    y = ur.Top;
            }
        }
        switch (direction) {
        case dRight:
            if (x + 1 < area.Right)
                ++x;
            else if (!wrap)
                return false;
            else {
                // Wrapping right goes to the first column of the next row, and from the last row
                // to the top. In a 3 × 2 area, (2, 1) goes to (0, 0).
                x = area.Left;
                y = y + 1 < area.Bottom ? y + 1 : area.Top;
            }
            break;
        case dDown:
            if (y + 1 < area.Bottom)
                ++y;
            else if (!wrap)
                return false;
            else {
                // Down wraps to the top of the next column, and from the last column to the first.
                y = area.Top;
                x = x + 1 < area.Right ? x + 1 : area.Left;
            }
            break;
        case dLeft:
            if (x - 1 >= area.Left)
                --x;
            else if (!wrap)
                return false;
            else {
                // Left wraps to the last column of the previous row, and from the top row to the
                // bottom. Up wraps the same way, through the previous column.
                x = area.Right - 1;
                y = y - 1 >= area.Top ? y - 1 : area.Bottom - 1;
            }
            break;
        default:
            if (y - 1 >= area.Top)
                --y;
            else if (!wrap)
                return false;
            else {
                y = area.Bottom - 1;
                x = x - 1 >= area.Left ? x - 1 : area.Right - 1;
            }
            break;
        }
        // A cell inside a merged range stands for the range's origin. The origin is clamped to the
        // section's bounds before it is tested.
        QPoint origin = section->CellOrigin(QPoint(x, y));
        origin.setX(std::clamp(origin.x(), 0, std::max(0, bounds.Right - 1)));
        origin.setY(std::clamp(origin.y(), 0, std::max(0, bounds.Bottom - 1)));
        if (IsSelectable(pane, origin)) {
            // The cursor stops on the range's top-left, the only selectable part of it.
            const bool moved = origin != p;
            p = origin;
            // moved is false when the walk comes back to the start, yet p is written either way.
            return moved;
        }
    }
    return false;
}

bool TXLCustomGrid::MoveCursor(TXLDirection direction, bool reverse)
{
    if (!m_sheet)
        return false;
    // dAuto resolves first to EnterDir. When that is dAuto too, it resolves to the direction of
    // the last navigation key.
    if (direction == dAuto)
        direction = EnterDir;
    if (direction == dAuto)
        direction = m_lastDir;
    // reverse flips the four arrow directions; any other value passes through unchanged.
    if (reverse) {
        switch (direction) {
        case dLeft:
            direction = dRight;
            break;
        case dRight:
            direction = dLeft;
            break;
        case dUp:
            direction = dDown;
            break;
        case dDown:
            direction = dUp;
            break;
        default:
            break;
        }
    }
    TXLView* pane = ActivePane();
    const TXLRect sel = pane->SelectionRect();
    const TXLUnion* u = pane->Section()->UnionAt(QPoint(sel.Left, sel.Top), true);
    // This is computed as in NextCell. With a real range selected, SetCurrent keeps the range
    // (given oRangeSelect) while the cursor walks inside it.
    const bool single = sel.IsEmpty() || (sel.Width() == 1 && sel.Height() == 1) || (u && u->Rect() == sel);
    QPoint p = pane->Cursor();
    if (!NextCell(pane, p, direction, true))
        return false;
    SetCurrent(pane, p, single, true);
    // SetCurrent returns early when p is already current, so the cursor is set here in every case.
    pane->SetCursor(p);
    return true;
}

// ---- Keys ----

bool TXLCustomGrid::PaneKeyDown(TXLView* pane, int key, Qt::KeyboardModifiers modifiers)
{
    // Only paging, Home, End and the arrows are handled here. Any other key returns false, so
    // eventFilter offers it to PaneKeyPress.
    const bool navigation = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home
        || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
        || key == Qt::Key_Down;
    if (!navigation || !m_sheet || !pane->Section())
        return false;
    // Shift with range selection grows the selection instead of moving the current cell.
    if ((modifiers & Qt::ShiftModifier) && m_options.Contains(oRangeSelect)) {
        ExtendSelection(pane, key);
        return true;
    }
    // Alt with a navigation key is consumed and does nothing.
    if (modifiers & Qt::AltModifier)
        return true;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const TXLRect bounds = pane->Section()->GetBounds();
    const TXLSizeList* rows = pane->RowSizes();
    QPoint cursor = pane->Cursor();
    // dir does two jobs: it becomes m_lastDir, and it is the direction NextCell searches in when
    // the target cannot be selected. Paging up searches down, paging down searches up, End
    // searches left and Home searches right, so the search runs back into the area the key just
    // reached.
    TXLDirection dir = dNone;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    switch (key) {
    case Qt::Key_PageUp:
        dir = dDown;
        if (ctrl) {
            pane->ScrollRequest(Qt::Vertical, srTop);
            cursor.setY(0);
        } else {
            // The target row lies one client height above the top of the cursor row. Example: rows
            // 20 high, cursor row 10 at offset 200 and a client 100 high give pos 100, which is
            // row 5. A negative pos gives row 0.
            int pos = rows->Offset(std::max(0, cursor.y())) - pane->ClientSize().height();
            pane->ScrollRequest(Qt::Vertical, srPageBack);
            if (pos < 0)
                cursor.setY(0);
            else
                cursor.setY(rows->IndexAt(pos));
        }
        break;
    case Qt::Key_PageDown:
        dir = dUp;
        if (ctrl) {
            pane->ScrollRequest(Qt::Vertical, srBottom);
            // bounds.Bottom is one past the last row, and the clamp below brings it back to the
            // last one. End's bounds.Right works the same way.
            cursor.setY(bounds.Bottom);
        } else {
            int pos = rows->Offset(std::max(0, cursor.y())) + pane->ClientSize().height();
            pane->ScrollRequest(Qt::Vertical, srPageForward);
            cursor.setY(rows->IndexAt(pos));
        }
        break;
    case Qt::Key_End:
        dir = dLeft;
        cursor.setX(bounds.Right);
        if (ctrl) {
            cursor.setY(bounds.Bottom);
            const QSize s = pane->ClientSize();
            pane->ScrollTo(
                std::max(0, pane->Extent().width() - s.width()), std::max(0, pane->Extent().height() - s.height()));
        }
        break;
    case Qt::Key_Home:
        dir = dRight;
        cursor.setX(0);
        if (ctrl) {
            cursor.setY(0);
            pane->ScrollTo(0, 0);
        }
        break;
    default: {
        const bool horz = key == Qt::Key_Left || key == Qt::Key_Right;
        const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
        dir = key == Qt::Key_Left ? dLeft : key == Qt::Key_Right ? dRight : key == Qt::Key_Up ? dUp : dDown;
        // Ctrl with an arrow also scrolls one line, as well as moving.
        if (ctrl)
            pane->ScrollRequest(horz ? Qt::Horizontal : Qt::Vertical, back ? srLineBack : srLineForward);
        break;
    }
    }
    m_lastDir = dir;
    // The clamp keeps the cursor inside the section, at (0, 0) when the section is empty.
    cursor.setX(std::clamp(cursor.x(), 0, std::max(0, bounds.Right - 1)));
    cursor.setY(std::clamp(cursor.y(), 0, std::max(0, bounds.Bottom - 1)));
    // An arrow always takes one step through NextCell, skipping cells that cannot be selected.
    // Other keys search only when they land on such a cell. A false return leaves the cursor where
    // the key put it.
    if (arrow || !IsSelectable(pane, cursor))
        NextCell(pane, cursor, dir, false);
    pane->SetCursor(cursor);
    SetCurrent(pane, cursor, true, true);
    return true;
}

void TXLCustomGrid::ExtendSelection(TXLView* pane, int key)
{
    TXLSection* section = pane->Section();
    const TXLRect bounds = section->GetBounds();
    if (bounds.IsEmpty())
        return;
    // fixed is the anchor: the current cell widened to any merged range it touches. The moving
    // corner (mx, my) is the side of the old selection away from the anchor. Example: with the
    // anchor in column 5 (Left 5, Right 6) and an old selection with Left 2 and Right 6, mx is 2;
    // with Left 5 and Right 9, mx is 8.
    const TXLRect fixed = section->ExpandToUnions(CellRect(pane->CurrentCell()));
    const TXLRect old = pane->SelectionRect().IsEmpty() ? fixed : pane->SelectionRect();
    int mx = old.Left < fixed.Left && old.Right == fixed.Right ? old.Left : old.Right - 1;
    int my = old.Top < fixed.Top && old.Bottom == fixed.Bottom ? old.Top : old.Bottom - 1;
    // Every new selection spans both the anchor and the corner, widened to merged ranges.
    auto selectionTo = [&](int x, int y) { return section->ExpandToUnions(fixed.United(CellRect(QPoint(x, y)))); };
    TXLRect next = old;
    switch (key) {
    case Qt::Key_PageUp:
        // The page keys move the corner 20 rows, kept within the section.
        my = std::max(0, my - 20);
        break;
    case Qt::Key_PageDown:
        my = std::min(bounds.Bottom - 1, my + 20);
        break;
    case Qt::Key_Home:
        mx = 0;
        break;
    case Qt::Key_End:
        mx = bounds.Right - 1;
        break;
    default: {
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        // The arrow direction is kept as m_lastDir, just as PaneKeyDown keeps it.
        m_lastDir = dx < 0 ? dLeft : dx > 0 ? dRight : dy < 0 ? dUp : dDown;
        // Over merged ranges one step may change nothing: go on until the selection grows or
        // shrinks, or the edge is reached.
        do {
            const int nx = std::clamp(mx + dx, 0, bounds.Right - 1);
            const int ny = std::clamp(my + dy, 0, bounds.Bottom - 1);
            // At the section's edge a step changes nothing, and the loop stops.
            if (nx == mx && ny == my)
                break;
            mx = nx;
            my = ny;
            next = selectionTo(mx, my);
        } while (next == old);
        break;
    }
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End)
        next = selectionTo(mx, my);
    // When the selection is unchanged, nothing is selected and nothing is scrolled.
    if (next == old)
        return;
    pane->Select(next, pane->CurrentCell(), pane);
    // The view follows the moving corner, not the anchor.
    pane->ScrollIntoView(section->ExpandToUnions(CellRect(QPoint(mx, my))));
}

// ---- Mouse ----

int TXLCustomGrid::HitTest(const TXLView* pane, QPoint point, QPoint& cell) const
{
    // Returns 0 for nothing and 1 for a cell, with the cell's origin in cell. It returns 2 for the
    // border at the right of column cell.x and 3 for the border below row cell.y.
    const TXLSection* section = pane->Section();
    if (!section || !pane->ColSizes() || !pane->RowSizes())
        return 0;
    // point is local to the pane. Adding the offset gives a position in the pane's content, which
    // is then checked against the extent.
    const int x = point.x() + pane->Offset().x();
    const int y = point.y() + pane->Offset().y();
    if (x < 0 || y < 0 || x >= pane->Extent().width() || y >= pane->Extent().height())
        return 0;
    // The line whose border a content position is near, or -2 for none.
    auto border = [](const TXLSizeList* list, int pos) {
        int start = pos;
        const int index = list->IndexAt(start);
        if (pos - start <= 1)
            return index - 1;
        if (start + list->GetValue(index) - pos <= 4)
            return index;
        return -2;
    };
    int px = x;
    int py = y;
    const int col = pane->ColSizes()->IndexAt(px);
    const int row = pane->RowSizes()->IndexAt(py);
    int colBorder = border(pane->ColSizes(), x);
    int rowBorder = border(pane->RowSizes(), y);
    const TXLCustomSheet* sheet = section->Sheet();
    // Column borders count outside the client pane when the sheet has title columns, and only on
    // row 0 when it has none. Row borders follow the same rule with title rows and column 0.
    if (sheet->TitleCols() > 0 ? pane->Sector() == sClient : row != 0)
        colBorder = -2;
    if (sheet->TitleRows() > 0 ? pane->Sector() == sClient : col != 0)
        rowBorder = -2;
    // A border inside a merged range that covers both sides of it is not a border.
    if (colBorder != -2)
        if (const TXLUnion* u = section->UnionAt(QPoint(colBorder + 1, row), false);
            u && u->Rect().Left < colBorder + 1)
            colBorder = -2;
    if (rowBorder != -2)
        if (const TXLUnion* u = section->UnionAt(QPoint(col, rowBorder + 1), false); u && u->Rect().Top < rowBorder + 1)
            rowBorder = -2;
    if (colBorder >= 0) {
        cell = QPoint(colBorder, row);
        return 2;
    }
    if (rowBorder >= 0) {
        cell = QPoint(col, rowBorder);
        return 3;
    }
    // A result of -1, the outer edge of the first line, matches neither branch and gives 0.
    if (colBorder == -2 && rowBorder == -2) {
        cell = section->CellOrigin(QPoint(col, row));
        return 1;
    }
    return 0;
}

void TXLCustomGrid::CellClick(TXLView* pane, QPoint p)
{
    if (!pane->Section())
        return;
    // A stored cell gets its own Click before the grid's handler runs, and the sheet's handler
    // runs after that.
    if (TXLCell* cell = pane->Section()->FindCell(p))
        cell->Click();
    // The host addresses cells by sheet position: title lines are negative.
    const QPoint s = SheetPoint(pane, p);
    if (OnCellClick)
        OnCellClick(this, s.x(), s.y());
    if (m_sheet && m_sheet->OnCellClick)
        m_sheet->OnCellClick(m_sheet, s.x(), s.y());
}

void TXLCustomGrid::CellDblClick(TXLView* pane, QPoint p)
{
    if (!pane->Section())
        return;
    if (TXLCell* cell = pane->Section()->GetCell(p))
        cell->DblClick();
    const QPoint s = SheetPoint(pane, p);
    if (OnCellDblClick)
        OnCellDblClick(this, s.x(), s.y());
    if (m_sheet && m_sheet->OnCellDblClick)
        m_sheet->OnCellDblClick(m_sheet, s.x(), s.y());
}

bool TXLCustomGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* pane = qobject_cast<TXLView*>(watched);
    // Events of any other watched object, and of the panes of another grid, go to the base filter.
    if (!pane || pane->parentWidget() != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // PaneKeyDown gets the key first, and only keys it refuses reach PaneKeyPress.
        if (PaneKeyDown(pane, ke->key(), ke->modifiers()) || PaneKeyPress(pane, ke)) {
            ke->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool handled = PanePress(pane, me);
        // OnMouseDown is raised even when the press was handled, after PanePress has already moved
        // the current cell.
        RaiseMouse(OnMouseDown, pane, me);
        if (event->type() == QEvent::MouseButtonDblClick && OnDblClick)
            OnDblClick(pane);
        // Only a left press is remembered for the click; any other button clears it.
        m_pressPane = me->button() == Qt::LeftButton ? pane : nullptr;
        if (handled)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        RaiseMouse(OnMouseUp, pane, me);
        // OnClick needs a left press and release on the same pane, with the release inside that
        // pane.
        if (me->button() == Qt::LeftButton && m_pressPane == pane && pane->rect().contains(me->position().toPoint())
            && OnClick)
            OnClick(pane);
        m_pressPane = nullptr;
        break;
    }
    case QEvent::MouseMove:
        RaiseMouse(OnMouseMove, pane, static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TXLCustomGrid::RaiseMouse(const TXLMouseEvent& handler, TXLView* pane, QMouseEvent* me)
{
    // Positions go out in grid coordinates: the pane's own position is added.
    if (handler)
        handler(pane, me->button(), me->modifiers(), me->position().toPoint() + pane->pos());
}

bool TXLCustomGrid::PanePress(TXLView* pane, QMouseEvent* me)
{
    if (!m_sheet || !pane->Section())
        return false;
    QPoint cell;
    const int hit = HitTest(pane, me->position().toPoint(), cell);
    if (me->button() == Qt::RightButton) {
        // Inside the selection the context menu acts on it; outside, on the cell clicked.
        if (hit == 1 && !pane->SelectionRect().Contains(cell.x(), cell.y())) {
            SetActive(pane->Sector());
            SetCurrent(pane, cell, true, false);
        }
        // Returning false lets the press go on to the pane's own handling.
        return false;
    }
    if (me->button() != Qt::LeftButton)
        return false;
    // A left press gives the focus to the grid, and through focusInEvent to the active pane. This
    // is skipped when IsAncestorWindow already finds the focus widget within the active pane.
    if (!IsAncestorWindow(ActivePane(), QApplication::focusWidget()))
        setFocus();
    // Presses on a border (hit 2 or 3) or outside the cells are not handled here.
    if (hit != 1)
        return false;
    if (me->type() == QEvent::MouseButtonDblClick) {
        SetActive(pane->Sector());
        SetCurrent(pane, cell, true, false);
        CellDblClick(pane, cell);
        return true;
    }
    // A Shift-click with range selection in the active pane selects from the current cell to the
    // clicked one, widened to merged ranges. The current cell stays where it was.
    if ((me->modifiers() & Qt::ShiftModifier) && m_options.Contains(oRangeSelect) && pane->Active) {
        pane->Select(pane->Section()->ExpandToUnions(CellRect(pane->CurrentCell()).United(CellRect(cell))),
            pane->CurrentCell(), pane);
    } else {
        SetActive(pane->Sector());
        SetCurrent(pane, cell, true, false);
    }
    // CellClick runs for both plain clicks and Shift-clicks.
    CellClick(pane, cell);
    return true;
}

bool TXLCustomGrid::PaneKeyPress(TXLView* pane, QKeyEvent* ke)
{
    // No cell is edited in place yet: Enter and Escape have nothing to store or cancel.
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Escape)
        return true;
    const QString text = ke->text();
    if (text.isEmpty() || !m_sheet || !pane->Section())
        return false;
    char16_t ch = text.at(0).unicode();
    // Control characters other than backspace (8) are left to the pane. Backspace and printable
    // characters go to the current cell.
    if (ch != 8 && ch < 32)
        return false;
    TXLCell* cell = pane->Section()->GetCell(pane->CurrentCell());
    if (!cell)
        return false;
    cell->KeyPress(ch);
    // A cell that used the character clears it.
    return ch == 0;
}
