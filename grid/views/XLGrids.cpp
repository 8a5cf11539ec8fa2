#include "XLGrids.h"

#include "XLEdit.h"
#include "XLViewHooks.h"

#include <QApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace ql {

namespace {

TXLRect CellRect(QPoint p)
{
    return TXLRect(p.x(), p.y(), p.x() + 1, p.y() + 1);
}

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
    InstallXLViewHooks();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (TXLSector s : { sClient, sCols, sRows, sTitle }) {
        TXLView* pane = new TXLView(s, this);
        m_panes[s] = pane;
        pane->installEventFilter(this);
        pane->OnSelChanged = [this](TXLView* p) {
            if (OnSelChanged)
                OnSelChanged(this, p->Sector());
        };
    }
    for (TXLView* pane : m_panes)
        pane->SetPanes(m_panes);
    m_panes[sClient]->SetScrollPartners(m_panes[sCols], m_panes[sRows]);
    // The title strips follow the client through OnScrolled, not as partners: a strip has no
    // scroll bar, so it may allow another range of offsets and the two would clamp each other
    // back and forth.
    m_panes[sClient]->Active = true;
    m_panes[sClient]->OnScrolled = [this](TXLView*) { SyncLinkedGrids(); };
    // A title strip scrolled by its own keys takes the client pane along; the guard ends the
    // exchange when the two clamp the offset differently.
    m_panes[sCols]->OnScrolled = [this](TXLView* p) {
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
    // In-place editing: the host lives in the client pane and follows the scrolling of its pane.
    m_edit = new TXLEdit(this);
    m_edit->SetPane(m_panes[sClient]);
    for (TXLView* pane : m_panes) {
        pane->setAttribute(Qt::WA_InputMethodEnabled);
        pane->OnScrolled = [this, next = pane->OnScrolled](TXLView* p) {
            if (next)
                next(p);
            if (m_edit->Pane() == p)
                m_edit->UpdateBounds();
        };
    }
    RebindPanes();
    ApplyOptions();
}

TXLCustomGrid::~TXLCustomGrid()
{
    m_destroying = true;
    EndEditing();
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

void TXLCustomGrid::SetLink(TXLCustomGrid*& link, TXLCustomGrid* grid, bool horizontal)
{
    if (grid == this)
        grid = nullptr;
    if (grid == link)
        return;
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
    SyncLinkedGrids();
}

void TXLCustomGrid::SyncLinkedGrids()
{
    const QPoint o = m_panes[sClient]->Offset();
    const int x = UnscaleValue(o.x());
    const int y = UnscaleValue(o.y());
    if (m_horzLink && m_horzLink == m_vertLink) {
        m_horzLink->m_panes[sClient]->ScrollTo(m_horzLink->ScaleValue(x), m_horzLink->ScaleValue(y));
        return;
    }
    // Each scroll that changes nothing ends the exchange between the two grids.
    if (m_horzLink) {
        TXLView* pane = m_horzLink->m_panes[sClient];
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
    if (sheet == m_sheet)
        return;
    // A drag under way belongs to the old sheet's lines: it ends here, a sized line back at its
    // size, so that nothing of it reaches the new sheet or its panes.
    if (m_mouseState != 0) {
        if (m_dragAction == daSize)
            RestoreSizing();
        SetAutoScroll(nullptr);
        m_mouseState = 0;
        m_dragPane = nullptr;
    }
    if (m_sheet) {
        EndEditing();
        m_sheet->RemoveGrid(this);
        m_sheet = nullptr;
    }
    m_sheet = sheet;
    if (m_sheet)
        m_sheet->AddGrid(this);
    if (m_destroying)
        return;
    RebindPanes();
    SizesChanged(TXLAxes(), skClient);
    PrintLayoutChanged();
    InvalidateAll();
    SelectionsChanged(true);
    if (OnSheetChanged)
        OnSheetChanged(this);
}

void TXLCustomGrid::RebindPanes()
{
    const TXLSizeList* cols[4] = { &m_scaled[axCols * 2 + skClient], &m_scaled[axCols * 2 + skTitle],
        &m_scaled[axCols * 2 + skTitle], &m_scaled[axCols * 2 + skClient] };
    const TXLSizeList* rows[4] = { &m_scaled[axRows * 2 + skTitle], &m_scaled[axRows * 2 + skClient],
        &m_scaled[axRows * 2 + skTitle], &m_scaled[axRows * 2 + skClient] };
    for (TXLView* pane : m_panes) {
        const TXLSector s = pane->Sector();
        pane->SetSection(m_sheet ? m_sheet->Section(s) : nullptr);
        pane->SetSizeLists(cols[s], rows[s]);
        // clNone: the section's base colour; without a sheet the grid's own.
        pane->Color = m_sheet ? clNone : Color;
        pane->SetCurrentCell(QPoint(0, 0));
        pane->SetCursor(QPoint(0, 0));
    }
}

void TXLCustomGrid::SheetDestroyed()
{
    SetSheet(nullptr);
}

// ---- Scale, options, scrolls ----

int TXLCustomGrid::ScaleValue(int value) const
{
    return m_scale == 100 ? value : ClampToInt(int64_t(value) * m_scale / 100);
}

int TXLCustomGrid::UnscaleValue(int value) const
{
    return m_scale == 100 ? value : int(int64_t(value) * 100 / m_scale);
}

void TXLCustomGrid::SetScale(int value)
{
    value = std::clamp(value, MinScale, MaxScale);
    if (value == m_scale)
        return;
    m_scale = value;
    for (TXLView* pane : m_panes)
        pane->Scale = m_scale;
    UpdatingPanes([&] {
        SizesChanged(TXLAxes(), skClient);
        PrintLayoutChanged();
        // The editor over its cell again, with its font at the new scale.
        m_edit->UpdateBounds();
        m_edit->UpdateLayout();
    });
    if (OnScaleChanged)
        OnScaleChanged(this);
}

void TXLCustomGrid::SetOptions(TXLOptions value)
{
    if (value == m_options)
        return;
    const TXLOptions changed = value ^ m_options;
    m_options = value;
    ApplyOptions();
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
        pane->ScrollHorz = client && m_scrolls.Contains(sbHorizontal);
        pane->ScrollVert = client && m_scrolls.Contains(sbVertical);
    }
}

// ---- Layout ----

void TXLCustomGrid::AlignPanes()
{
    // A press or drag under way keeps the panes where they are until it ends.
    if (m_mouseState == 1 || m_mouseState == 2) {
        m_alignPending = true;
        return;
    }
    m_alignPending = false;
    const int w = ClampToInt(SizeSum(m_scaled[axCols * 2 + skTitle], m_scaled[axCols * 2 + skTitle].Count()));
    const int h = ClampToInt(SizeSum(m_scaled[axRows * 2 + skTitle], m_scaled[axRows * 2 + skTitle].Count()));
    const int l0 = 0;
    const int t0 = 0;
    int left = l0;
    int top = t0;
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
    // An open editor keeps the keys.
    if (m_edit->IsEditing() && m_edit->InputControl())
        m_edit->InputControl()->setFocus();
    else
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
    if (!m_sheet) {
        for (TXLSizeList& list : m_scaled)
            list.SetCount(0);
        for (TXLView* pane : m_panes)
            pane->SetExtent(0, 0);
        return;
    }
    if (axes.IsEmpty())
        axes = TXLAxes { axCols, axRows };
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
            for (int i = 0; i < count; ++i) {
                // Title lists count outwards in the sheet, from the outer edge in a pane.
                const int value = ScaleValue(source.GetValue(kind == skTitle ? count - 1 - i : i));
                target.SetValue(i, value);
                sum += value;
            }
            // The two panes that show these lines.
            const bool cols = axis == axCols;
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
    SelectionsChanged(false);
    m_edit->UpdateBounds();
}

void TXLCustomGrid::LineSizeChanged(TXLAxis axis, TXLSizeKind kind, int index)
{
    // A size this grid stored from a mouse drag: it shows that size already.
    if (m_ownLineSize)
        return;
    TXLSizeList& list = m_scaled[axis * 2 + kind];
    const int local = kind == skTitle ? list.Count() - 1 - index : index;
    if (local < 0)
        return;
    const int oldSize = list.GetValue(local);
    const int newSize = m_sheet ? ScaleValue(m_sheet->SizeList(axis, kind).GetValue(index)) : 0;
    if (oldSize != newSize) {
        const int start = list.Offset(local);
        list.SetValue(local, newSize);
        const bool cols = axis == axCols;
        const std::array<TXLSector, 2> panes = kind == skClient
            ? std::array<TXLSector, 2> { cols ? sCols : sRows, sClient }
            : std::array<TXLSector, 2> { cols ? sRows : sCols, sTitle };
        for (TXLSector s : panes)
            m_panes[s]->LineSizeChanged(axis, start, newSize, oldSize);
        AlignPanes();
        m_edit->UpdateBounds();
    }
    if (m_options.Contains(oPrintLayout))
        m_panes[sClient]->Invalidate();
}

void TXLCustomGrid::SectorChanged(TXLSector sector, const std::optional<TXLRect>& rect)
{
    // Without a rectangle the pane takes its section's base colour again (clNone reads it).
    if (!rect) {
        m_panes[sector]->Invalidate();
        return;
    }
    // The edited cell's colour, font or alignment may have changed.
    if (m_edit->IsEditing() && m_edit->Pane() == ActivePane() && sector == m_activeSector) {
        const TXLRect r = m_edit->Cell()->GetRect();
        if (rect->Contains(r.Left, r.Top))
            m_edit->UpdateLayout();
    }
}

void TXLCustomGrid::StopEditing(TXLCell* cell)
{
    // The cell goes away or changes its editor: the edit cannot stay open.
    if (!cell || m_edit->Cell() != cell)
        return;
    TXLEdit::AbandonScope abandon(m_edit);
    m_edit->Attach(nullptr, nullptr);
}

void TXLCustomGrid::SelectionsChanged(bool flag)
{
    // The edited cell is no longer in the sheet: its edit ends before any current cell moves
    // (a title pane's selection moves the client's too), a store that fails abandoning it, as
    // the counts do not wait for the user.
    if (m_edit && m_edit->IsEditing() && m_edit->Pane() && m_edit->Pane()->Section()) {
        TXLView* pane = m_edit->Pane();
        const QPoint cur = pane->CurrentCell();
        if (!pane->Section()->GetBounds().Contains(cur.x(), cur.y())) {
            TXLEdit::AbandonScope abandon(m_edit);
            m_edit->Attach(pane, nullptr);
        }
    }
    for (TXLView* pane : m_panes) {
        TXLSection* section = pane->Section();
        if (!section)
            continue;
        const TXLRect bounds = section->GetBounds();
        QPoint cur = pane->CurrentCell();
        const QPoint clamped(std::clamp(cur.x(), 0, std::max(0, bounds.Right - 1)),
            std::clamp(cur.y(), 0, std::max(0, bounds.Bottom - 1)));
        if (clamped != cur) {
            pane->SetCurrentCell(clamped);
            pane->SetCursor(clamped);
        }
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
    return m_sheet ? ActivePane()->Selection() : nullptr;
}

bool TXLCustomGrid::SetActive(TXLSector sector)
{
    if (sector == m_activeSector)
        return true;
    // The edit ends first; one that cannot be stored keeps the old pane active.
    if (!m_edit->SetEditing(false))
        return false;
    for (TXLView* pane : m_panes) {
        pane->ClearSelection();
        pane->Active = pane->Sector() == sector;
        pane->Invalidate();
    }
    m_activeSector = sector;
    // The mark of the new active pane: its current cell.
    if (TXLView* pane = ActivePane(); pane->Section())
        pane->Select(CellRect(pane->CurrentCell()), pane->CurrentCell(), pane);
    if (hasFocus() || IsAncestorWindow(this, QApplication::focusWidget()))
        ActivePane()->setFocus();
    m_edit->SetPane(ActivePane());
    return true;
}

void TXLCustomGrid::SetCurCell(QPoint p)
{
    if (!m_sheet)
        return;
    QPoint local;
    TXLSection* section = m_sheet->SheetToSection(p.x(), p.y(), local);
    // A position beyond the counts would leave a current cell that no key can leave cleanly.
    if (!section || !section->GetBounds().Contains(local.x(), local.y()))
        return;
    if (!SetActive(section->Sector()))
        return;
    SetCurrent(ActivePane(), local, true, true);
}

bool TXLCustomGrid::SetCurrent(TXLView* pane, QPoint p, bool selectCell, bool scroll)
{
    if (!pane->Section() || p == pane->CurrentCell())
        return true;
    // The edit of the old cell is stored; one that cannot be stored keeps the current cell.
    if (!m_edit->Attach(pane, nullptr))
        return false;
    // The client and the title panes move each other's current cells: an edit open in the
    // active pane ends before a pane that is not active moves.
    if (!pane->Active && m_edit->IsEditing() && m_edit->Pane() != pane && !m_edit->Attach(m_edit->Pane(), nullptr))
        return false;
    const QPoint old = pane->CurrentCell();
    pane->SetCurrentCell(p);
    if (pane->Sector() == sClient) {
        m_panes[sCols]->SetCurrentCell(QPoint(p.x(), m_panes[sCols]->CurrentCell().y()));
        m_panes[sRows]->SetCurrentCell(QPoint(m_panes[sRows]->CurrentCell().x(), p.y()));
    }
    pane->SetCursor(p);
    const TXLRect r = !selectCell && m_options.Contains(oRangeSelect) ? pane->SelectionRect() : CellRect(p);
    pane->Select(r, old, pane);
    if (pane == m_edit->Pane())
        m_edit->SetEditing(m_options.Contains(oPermEdit));
    if (scroll)
        pane->ScrollIntoView(pane->Section()->ExpandToUnions(CellRect(p)));
    if (OnCurChanged)
        OnCurChanged(this);
    return true;
}

bool TXLCustomGrid::IsSelectable(const TXLView* pane, QPoint p) const
{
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
    if (!section || direction < dLeft)
        return false;
    const TXLRect bounds = section->GetBounds();
    const TXLRect sel = pane->SelectionRect();
    bool single = sel.IsEmpty() || (sel.Width() == 1 && sel.Height() == 1);
    if (!single) {
        const TXLUnion* u = section->UnionAt(QPoint(sel.Left, sel.Top), true);
        single = u && u->Rect() == sel;
    }
    const bool useSelection = inSelection && !single;
    const TXLRect area = useSelection ? sel.Intersected(bounds) : bounds;
    const bool wrap = useSelection || m_options.Contains(oWrapKeys);
    if (area.IsEmpty())
        return false;
    int x = std::clamp(p.x(), area.Left, area.Right - 1);
    int y = std::clamp(p.y(), area.Top, area.Bottom - 1);
    // One full round of the area at most: with wrapping on and nothing selectable the walk
    // would never end.
    const int64_t limit = int64_t(area.Width()) * area.Height() + 1;
    for (int64_t step = 0; step < limit; ++step) {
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
        QPoint origin = section->CellOrigin(QPoint(x, y));
        origin.setX(std::clamp(origin.x(), 0, std::max(0, bounds.Right - 1)));
        origin.setY(std::clamp(origin.y(), 0, std::max(0, bounds.Bottom - 1)));
        if (IsSelectable(pane, origin)) {
            // The cursor stops on the range's top-left, the only selectable part of it.
            const bool moved = origin != p;
            p = origin;
            return moved;
        }
    }
    return false;
}

bool TXLCustomGrid::MoveCursor(TXLDirection direction, bool reverse)
{
    if (!m_sheet)
        return false;
    if (direction == dAuto)
        direction = EnterDir;
    if (direction == dAuto)
        direction = m_lastDir;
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
    const bool single = sel.IsEmpty() || (sel.Width() == 1 && sel.Height() == 1) || (u && u->Rect() == sel);
    QPoint p = pane->Cursor();
    if (!NextCell(pane, p, direction, true)) {
        // Nowhere to go: the edit is stored as an explicit stop, unless the editor stays open.
        if (!m_options.Contains(oPermEdit) && m_edit->IsEditing())
            m_edit->Attach(nullptr, nullptr);
        return false;
    }
    if (!SetCurrent(pane, p, single, true))
        return false;
    pane->SetCursor(p);
    return true;
}

// ---- Keys ----

bool TXLCustomGrid::PaneKeyDown(TXLView* pane, int key, Qt::KeyboardModifiers modifiers)
{
    const bool navigation = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home
        || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
        || key == Qt::Key_Down;
    // Insert, and F2 without modifiers, start editing in mode 2.
    const bool rangeShift = (modifiers & Qt::ShiftModifier) && m_options.Contains(oRangeSelect);
    if (((key == Qt::Key_Insert && !rangeShift && !(modifiers & Qt::AltModifier))
            || (key == Qt::Key_F2 && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))))
        && m_sheet && pane->Section()) {
        SetEditMode(2);
        return true;
    }
    if (!navigation || !m_sheet || !pane->Section())
        return false;
    if (rangeShift) {
        // A pane that is not active moves the active pane's current cell with its selection.
        if ((!m_options.Contains(oPermEdit) || !pane->Active) && !m_edit->SetEditing(false))
            return true;
        ExtendSelection(pane, key);
        return true;
    }
    if (modifiers & Qt::AltModifier)
        return true;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const TXLRect bounds = pane->Section()->GetBounds();
    const TXLSizeList* rows = pane->RowSizes();
    QPoint cursor = pane->Cursor();
    TXLDirection dir = dNone;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    switch (key) {
    case Qt::Key_PageUp:
        dir = dDown;
        if (ctrl) {
            pane->ScrollRequest(Qt::Vertical, srTop);
            cursor.setY(0);
        } else {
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
        if (ctrl)
            pane->ScrollRequest(horz ? Qt::Horizontal : Qt::Vertical, back ? srLineBack : srLineForward);
        break;
    }
    }
    m_lastDir = dir;
    cursor.setX(std::clamp(cursor.x(), 0, std::max(0, bounds.Right - 1)));
    cursor.setY(std::clamp(cursor.y(), 0, std::max(0, bounds.Bottom - 1)));
    if (arrow || !IsSelectable(pane, cursor))
        NextCell(pane, cursor, dir, false);
    pane->SetCursor(cursor);
    if (!SetCurrent(pane, cursor, true, true))
        pane->SetCursor(pane->CurrentCell());
    return true;
}

void TXLCustomGrid::ExtendSelection(TXLView* pane, int key)
{
    TXLSection* section = pane->Section();
    const TXLRect bounds = section->GetBounds();
    if (bounds.IsEmpty())
        return;
    const TXLRect fixed = section->ExpandToUnions(CellRect(pane->CurrentCell()));
    const TXLRect old = pane->SelectionRect().IsEmpty() ? fixed : pane->SelectionRect();
    int mx = old.Left < fixed.Left && old.Right == fixed.Right ? old.Left : old.Right - 1;
    int my = old.Top < fixed.Top && old.Bottom == fixed.Bottom ? old.Top : old.Bottom - 1;
    auto selectionTo = [&](int x, int y) { return section->ExpandToUnions(fixed.United(CellRect(QPoint(x, y)))); };
    TXLRect next = old;
    switch (key) {
    case Qt::Key_PageUp:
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
        m_lastDir = dx < 0 ? dLeft : dx > 0 ? dRight : dy < 0 ? dUp : dDown;
        // Over merged ranges one step may change nothing: go on until the selection grows or
        // shrinks, or the edge is reached.
        do {
            const int nx = std::clamp(mx + dx, 0, bounds.Right - 1);
            const int ny = std::clamp(my + dy, 0, bounds.Bottom - 1);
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
    if (next == old)
        return;
    pane->Select(next, pane->CurrentCell(), pane);
    pane->ScrollIntoView(section->ExpandToUnions(CellRect(QPoint(mx, my))));
}

// ---- Mouse ----

int TXLCustomGrid::HitTest(const TXLView* pane, QPoint point, QPoint& cell) const
{
    const TXLSection* section = pane->Section();
    if (!section || !pane->ColSizes() || !pane->RowSizes())
        return 0;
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
    // Title columns decide for both axes: with them lines are sized in the title panes only;
    // without them in the first row (column) of every pane, the client pane included.
    const bool titles = section->Sheet()->TitleCols() > 0;
    if (titles ? pane->Sector() == sClient : row != 0)
        colBorder = -2;
    if (titles ? pane->Sector() == sClient : col != 0)
        rowBorder = -2;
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
    if (!pane || pane->parentWidget() != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Escape first ends a mouse action under way.
        if (ke->key() == Qt::Key_Escape && m_mouseState != 0)
            MouseAction(m_dragPane ? m_dragPane : pane, 4, TXLShiftState(), QPoint(0, 0));
        if (PaneKeyDown(pane, ke->key(), ke->modifiers()) || PaneChar(pane, ke)) {
            ke->accept();
            return true;
        }
        break;
    }
    case QEvent::InputMethod:
        if (PaneInputMethod(pane, static_cast<QInputMethodEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        if (PaneMouseEvent(pane, event))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TXLCustomGrid::RaiseMouse(const TXLMouseEvent& handler, TXLView* pane, QMouseEvent* me)
{
    if (handler)
        handler(pane, me->button(), me->modifiers(), me->position().toPoint() + pane->pos());
}

// ---- Mouse actions ----

TXLShiftState XLShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool dbl)
{
    TXLShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.Include(ssShift);
    if (modifiers & Qt::AltModifier)
        s.Include(ssAlt);
    if (modifiers & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    if (dbl)
        s.Include(ssDouble);
    return s;
}

bool TXLCustomGrid::PaneMouseEvent(TXLView* pane, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        PanePress(pane, me);
        return me->button() == Qt::LeftButton || me->button() == Qt::RightButton;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        m_hitPane = pane;
        m_hitPoint = p;
        if (m_mouseState == 1 || m_mouseState == 2) {
            MouseAction(pane, 2, XLShiftState(me->modifiers(), me->buttons()), p);
        } else {
            ChooseMouseAction(pane, p);
            PaneHint(pane, p);
        }
        RaiseMouse(OnMouseMove, pane, me);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        m_hitPane = pane;
        m_hitPoint = p;
        if (me->button() == Qt::LeftButton && (m_mouseState == 1 || m_mouseState == 2))
            MouseAction(pane, 3, XLShiftState(me->modifiers(), me->buttons()), p);
        RaiseMouse(OnMouseUp, pane, me);
        if (me->button() == Qt::LeftButton && m_pressPane == pane && pane->rect().contains(p) && OnClick)
            OnClick(pane);
        m_pressPane = nullptr;
        return false;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        if (!DoMouseWheel(XLShiftState(we->modifiers(), we->buttons()), we->angleDelta().y(),
                we->position().toPoint() + pane->pos()))
            return false;
        we->accept();
        return true;
    }
    case QEvent::ContextMenu: {
        // The menu belongs to the cells: outside the content there is none.
        auto* ce = static_cast<QContextMenuEvent*>(event);
        bool inside = false;
        pane->PointToCell(ce->pos(), &inside);
        if (ce->reason() != QContextMenuEvent::Mouse || (inside && pane->Section()))
            return false;
        ce->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* de = static_cast<QDragMoveEvent*>(event);
        bool accept = bool(OnDragOver);
        if (OnDragOver)
            OnDragOver(this, de->source(), de->mimeData(), de->position().toPoint() + pane->pos(),
                event->type() == QEvent::DragEnter ? dsDragEnter : dsDragMove, accept);
        if (accept)
            de->acceptProposedAction();
        else
            de->ignore();
        return true;
    }
    case QEvent::DragLeave:
        if (OnDragOver) {
            bool accept = false;
            OnDragOver(this, nullptr, nullptr, pane->mapFromGlobal(QCursor::pos()) + pane->pos(), dsDragLeave, accept);
        }
        return true;
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(event);
        if (!OnDragDrop) {
            de->ignore();
            return true;
        }
        OnDragDrop(this, de->source(), de->mimeData(), de->position().toPoint() + pane->pos());
        de->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void TXLCustomGrid::PanePress(TXLView* pane, QMouseEvent* me)
{
    const QPoint p = me->position().toPoint();
    const bool dbl = me->type() == QEvent::MouseButtonDblClick;
    m_hitPane = pane;
    m_hitPoint = p;
    // The grid takes the focus, unless the active pane or its editor has it already.
    if (!IsAncestorWindow(ActivePane(), QApplication::focusWidget()) && focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    if (me->button() == Qt::LeftButton) {
        // A press while an action is still under way: its release went elsewhere (a popup took
        // the mouse). It ends as cancelled, so the new press is not lost.
        if (m_mouseState != 0)
            MouseAction(m_dragPane ? m_dragPane : pane, 4, TXLShiftState(), QPoint(0, 0));
        // The cursor is asked for before every press, so the action is chosen for this point.
        ChooseMouseAction(pane, p);
        MouseAction(pane, 1, XLShiftState(me->modifiers(), me->buttons(), dbl), p);
    } else if (me->button() == Qt::RightButton && m_sheet && pane->Section()) {
        // Inside the selection the context menu acts on it; outside, on the cell clicked.
        bool inside = false;
        const QPoint cell = pane->PointToCell(p, &inside);
        if (inside && !pane->SelectionRect().Contains(cell.x(), cell.y()))
            SetCurrent(pane, cell, true, false);
    }
    RaiseMouse(OnMouseDown, pane, me);
    if (dbl && OnDblClick)
        OnDblClick(pane);
    m_pressPane = me->button() == Qt::LeftButton ? pane : nullptr;
}

void TXLCustomGrid::ChooseMouseAction(TXLView* pane, QPoint point)
{
    switch (PrepareMouseAction(pane, point)) {
    case -14:
        pane->setCursor(Qt::SplitHCursor);
        break;
    case -15:
        pane->setCursor(Qt::SplitVCursor);
        break;
    default:
        pane->unsetCursor();
        break;
    }
}

void TXLCustomGrid::PaneHint(TXLView* pane, QPoint point)
{
    if (!pane->ShowHint())
        return;
    QString hint;
    bool inside = false;
    const QPoint cell = pane->PointToCell(point, &inside);
    if (inside && pane->Section())
        hint = ql::fromAnsi(pane->Section()->GetCellHint(cell));
    if (hint == pane->toolTip())
        return;
    // A tooltip still showing the old cell's text goes.
    if (QToolTip::isVisible())
        QToolTip::hideText();
    pane->setToolTip(hint);
}

int TXLCustomGrid::PrepareMouseAction(TXLView* pane, QPoint point)
{
    m_dragAction = daNone;
    if (!m_sheet || m_sheet->ReadOnly || !pane->Section())
        return 0;
    QPoint cell;
    switch (HitTest(pane, point, cell)) {
    case 1:
        if (IsSelectable(pane, pane->PointToCell(point))
            && (m_options.Contains(oRangeSelect) || pane->Sector() == sClient))
            m_dragAction = daSelect;
        return 0;
    case 2:
        if (!m_options.Contains(oColSizing))
            return 0;
        m_dragAction = daSize;
        m_drag.Axis = axCols;
        m_drag.LineIndex = cell.x();
        m_drag.ClientLine = pane->Sector() == sCols || pane->Sector() == sClient;
        return -14;
    case 3:
        if (!m_options.Contains(oRowSizing))
            return 0;
        m_dragAction = daSize;
        m_drag.Axis = axRows;
        m_drag.LineIndex = cell.y();
        m_drag.ClientLine = pane->Sector() == sRows || pane->Sector() == sClient;
        return -15;
    default:
        return 0;
    }
}

void TXLCustomGrid::MouseAction(TXLView* pane, int phase, TXLShiftState shift, QPoint point)
{
    if (m_dragAction == daNone || phase < 1 || phase > 4)
        return;
    m_drag.Moved = m_mouseState == 2;
    m_drag.Cancelled = phase == 4;
    if (phase >= 3) {
        SetAutoScroll(nullptr);
        if (phase == 3 && !m_drag.Moved)
            phase = 4;
    }
    if (phase == 1)
        m_dragPane = pane;
    m_mouseState = phase;
    try {
        if (m_dragAction == daSelect)
            SelectDrag(pane, point, shift);
        else
            SizeDrag(pane, point, shift);
    } catch (...) {
        // A failing handler (OnSizing, a cell's click) must not leave the grid dragging.
        if (m_dragAction == daSize)
            RestoreSizing();
        SetAutoScroll(nullptr);
        m_mouseState = 0;
        m_dragPane = nullptr;
        throw;
    }
    if (m_mouseState == 3 || m_mouseState == 4) {
        m_mouseState = 0;
        m_dragPane = nullptr;
        if (m_alignPending)
            AlignPanes();
    } else if (m_mouseState == 2) {
        SetAutoScroll(pane);
    }
}

void TXLCustomGrid::SelectDrag(TXLView* pane, QPoint point, TXLShiftState shift)
{
    TXLSection* section = pane->Section();
    // Esc only ends the drag: the selection stays as dragged so far, and nothing is clicked.
    if (!section || m_drag.Cancelled)
        return;
    int& state = m_mouseState;
    const bool dbl = shift.Contains(ssDouble);
    QPoint cell = pane->PointToCell(point);
    // A pane that is not active moves the active pane's current cell with its selection: an edit
    // open there ends first, also for a press that only extends the selection.
    if (state == 1 && !pane->Active && m_edit->IsEditing() && !m_edit->Attach(m_edit->Pane(), nullptr)) {
        state = 4;
        return;
    }
    if (state == 1 && !shift.Contains(ssShift)) {
        // An edit that cannot be stored keeps the current cell; the press ends there.
        if (!SetCurrent(pane, cell, true, false)) {
            state = 4;
            return;
        }
        if (dbl && pane == ActivePane())
            SetEditMode(section->FindCell(pane->CurrentCell()) ? 2 : 1);
    }
    if (!m_options.Contains(oRangeSelect)) {
        if (IsSelectable(pane, cell)) {
            if (!SetCurrent(pane, cell, true, false)) {
                state = 4;
                return;
            }
        } else {
            cell = pane->CurrentCell();
        }
    }
    const QPoint current = pane->CurrentCell();
    pane->Select(CellRect(current).United(CellRect(cell)), current, pane);
    if (state == 3)
        pane->ScrollIntoView(section->ExpandToUnions(CellRect(cell)));
    if (state == 1 && dbl)
        CellDblClick(pane, cell);
    else if (state == 3 || state == 4)
        CellClick(pane, cell);
}

int TXLCustomGrid::CheckedSize(int sheetIndex, int size) const
{
    if (m_sheet->OnSizing)
        m_sheet->OnSizing(m_sheet, m_drag.Axis, sheetIndex, size);
    const int cap = m_sheet->GetMaxSize(m_drag.Axis);
    if (cap > 0 && size > cap)
        size = cap;
    return size;
}

void TXLCustomGrid::SizeDrag(TXLView* pane, QPoint point, TXLShiftState shift)
{
    TXLDragRecord& d = m_drag;
    int& state = m_mouseState;
    if (!m_sheet) {
        // The sheet went away under the drag: nothing is left to size.
        m_panes[sClient]->EndSizeFeedback();
        state = 4;
        return;
    }
    const bool cols = d.Axis == axCols;
    const TXLSizeKind kind = d.ClientLine ? skClient : skTitle;
    TXLSizeList& list = m_scaled[d.Axis * 2 + kind];
    const int titles = m_sheet ? (cols ? m_sheet->TitleCols() : m_sheet->TitleRows()) : 0;
    const int sheetIndex = d.ClientLine ? d.LineIndex : d.LineIndex - titles;
    // The two panes that show the line.
    TXLView* strip = m_panes[d.ClientLine ? (cols ? sCols : sRows) : (cols ? sRows : sCols)];
    TXLView* other = m_panes[d.ClientLine ? sClient : sTitle];

    if (state == 1) {
        // A press on a line boundary ends editing, the edit stored.
        SetEditMode(0);
        if (GetEditMode() != 0) {
            // The cell refused the typed value and the editor stays open with it: no sizing.
            state = 4;
            return;
        }
        d.LineStart = list.Offset(d.LineIndex);
        d.InitialSize = d.LastSize = d.NewSize = list.GetValue(d.LineIndex);
        d.DeadZone = pane->Sector() == sClient;
        if (shift.Contains(ssDouble)) {
            state = 4;
            if (cols) {
                if (OnColDblClick)
                    OnColDblClick(this, sheetIndex, 0);
            } else if (OnRowDblClick) {
                OnRowDblClick(this, 0, sheetIndex);
            }
            return;
        }
    }
    if (state == 2) {
        // Within the grid along the axis (both ends included) the line follows the mouse;
        // outside it the line goes back to where it started.
        const int pos = cols ? point.x() : point.y();
        const int low = cols ? -pane->x() : -pane->y();
        const int high = low + (cols ? width() : height());
        if (pos >= low && pos <= high) {
            const int offset = cols ? pane->Offset().x() : pane->Offset().y();
            int size = std::max(5, UnscaleValue(offset + pos - d.LineStart));
            if (m_sheet)
                size = CheckedSize(sheetIndex, size);
            // OnSizing attached another sheet, which ended the drag: nothing is left to size.
            if (state != 2)
                return;
            d.NewSize = ScaleValue(size);
        } else {
            d.NewSize = d.InitialSize;
        }
        // From the client pane the line moves only once the mouse took it 5 pixels away; from
        // then on the drag is an ordinary one and its release stores the size.
        if (d.DeadZone) {
            if (std::abs(d.NewSize - d.LastSize) < 5)
                return;
            d.DeadZone = false;
        } else if (d.NewSize == d.LastSize) {
            return;
        }
    }
    // A release that never left the dead zone sizes nothing.
    if (state == 3 && d.DeadZone)
        state = 4;

    if (d.ClientLine && (state == 3 || state == 4)) {
        m_panes[sClient]->EndSizeFeedback();
        if (state == 3)
            m_panes[sClient]->LineSizeChanged(d.Axis, d.LineStart, d.LastSize, d.InitialSize);
    }
    if (state == 3 && m_sheet) {
        TXLSizeList& stored = m_sheet->SizeList(d.Axis, kind);
        const int item = d.ClientLine ? d.LineIndex : stored.Count() - 1 - d.LineIndex;
        if (item >= 0 && item < stored.Count()) {
            // Checked while dragging: stored as it is, without a second OnSizing.
            stored.SetValue(item, UnscaleValue(d.NewSize));
            m_ownLineSize = true;
            try {
                m_sheet->NotifyLineSizeChanged(d.Axis, kind, item);
            } catch (...) {
                m_ownLineSize = false;
                throw;
            }
            m_ownLineSize = false;
        }
        AlignPanes();
        PrintLayoutChanged();
    }
    if (state == 4)
        d.NewSize = d.InitialSize;
    list.SetValue(d.LineIndex, d.NewSize);
    if (state == 1 || state == 2 || state == 4) {
        strip->SizeFeedback(d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.NewSize);
        if (!(state == 4 && d.ClientLine))
            other->SizeFeedback(d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.NewSize);
    }
    // Alt at the release sizes every line of the pane's selection alike.
    if (state == 3 && m_sheet && shift.Contains(ssAlt) && pane != ActivePane() && pane->Section()) {
        const TXLRect sel = pane->Section()->ClipToBounds(pane->SelectionRect());
        if (!sel.IsEmpty()) {
            const int value = UnscaleValue(d.NewSize);
            UpdatingPanes([&] {
                for (int i = cols ? sel.Left : sel.Top; i < (cols ? sel.Right : sel.Bottom); ++i)
                    m_sheet->SetSize(d.ClientLine ? i : i - titles, d.Axis, value);
            });
        }
    }
    if ((state == 3 || state == 4) && m_options.Contains(oPermEdit))
        SetEditMode(1);
    d.LastSize = d.NewSize;
}

void TXLCustomGrid::RestoreSizing()
{
    TXLDragRecord& d = m_drag;
    TXLSizeList& list = m_scaled[d.Axis * 2 + (d.ClientLine ? skClient : skTitle)];
    const bool cols = d.Axis == axCols;
    if (d.ClientLine)
        m_panes[sClient]->EndSizeFeedback();
    list.SetValue(d.LineIndex, d.InitialSize);
    if (d.LastSize != d.InitialSize) {
        m_panes[d.ClientLine ? (cols ? sCols : sRows) : (cols ? sRows : sCols)]->SizeFeedback(
            d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.InitialSize);
        if (!d.ClientLine)
            m_panes[sTitle]->SizeFeedback(d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.InitialSize);
    }
    d.NewSize = d.LastSize = d.InitialSize;
}

void TXLCustomGrid::SetAutoScroll(TXLView* pane)
{
    // Every move of a drag hands the pane over again: restarting the timer each time would
    // keep it from ever firing while the mouse moves outside the pane.
    if (pane && pane == m_autoScrollPane && m_autoScrollTimer.isActive())
        return;
    m_autoScrollPane = pane;
    if (pane)
        m_autoScrollTimer.start(40, this);
    else
        m_autoScrollTimer.stop();
}

void TXLCustomGrid::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_autoScrollTimer.timerId())
        AutoScrollTick();
    else
        QWidget::timerEvent(event);
}

void TXLCustomGrid::AutoScrollTick()
{
    TXLView* pane = m_autoScrollPane;
    if (!pane || m_mouseState != 2 || m_dragAction == daSize)
        return;
    const QPoint p
        = !m_hitPane || m_hitPane == pane ? m_hitPoint : pane->mapFrom(this, m_hitPane->mapTo(this, m_hitPoint));
    TXLView* client = m_panes[sClient];
    const QSize s = pane->ClientSize();
    if (pane->Sector() == sClient || pane->Sector() == sCols) {
        if (p.x() < 0)
            client->ScrollRequest(Qt::Horizontal, srLineBack);
        else if (p.x() > s.width())
            client->ScrollRequest(Qt::Horizontal, srLineForward);
    }
    if (pane->Sector() == sClient || pane->Sector() == sRows) {
        if (p.y() < 0)
            client->ScrollRequest(Qt::Vertical, srLineBack);
        else if (p.y() > s.height())
            client->ScrollRequest(Qt::Vertical, srLineForward);
    }
    // The selection follows the mouse without waiting for the paint queue.
    for (TXLView* v : m_panes)
        v->repaint();
    QMouseEvent move(
        QEvent::MouseMove, QPointF(p), QPointF(pane->mapToGlobal(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane, &move);
}

bool TXLCustomGrid::DoMouseWheel(TXLShiftState shift, int delta, QPoint)
{
    if (!m_sheet)
        return false;
    // Over a line boundary, or while a line is sized, the wheel does nothing at all.
    if (m_dragAction == daSize)
        return true;
    // No notch at all (a touchpad's start or end of a gesture): nothing to scroll or zoom by.
    if (delta == 0)
        return false;
    if (shift == TXLShiftState { ssCtrl }) {
        int scale = m_scale;
        if (delta > 0)
            scale += scale >= 100 ? 25 : 15;
        else
            scale -= scale > 100 ? 25 : 15;
        SetScale(std::clamp(scale, 25, 200));
        return true;
    }
    // Lines per notch from the sheet's row height; a height of 0 gives nothing to divide by.
    const int rowHeight = m_sheet->RowDefHeight();
    if (rowHeight <= 0)
        return true;
    const int n = (delta / 2) / rowHeight;
    const int lines = (delta > 0 ? n : -n) + 1;
    TXLView* client = m_panes[sClient];
    for (int i = 0; i < lines; ++i) {
        const QPoint before = client->Offset();
        client->ScrollRequest(Qt::Vertical, delta > 0 ? srLineBack : srLineForward);
        if (client->Offset() == before)
            break;
    }
    return true;
}

// ---- Selection, hints and look ----

void TXLCustomGrid::SetSelection(TXLProRange* range)
{
    if (TXLSelection* selection = GetSelection(); selection && range)
        selection->Assign(range);
}

void TXLCustomGrid::SetShowHint(bool value)
{
    m_showHint = value;
    for (TXLView* pane : m_panes)
        pane->SetShowHint(value);
}

void TXLCustomGrid::SetCtl3D(bool value)
{
    m_ctl3D = value;
    for (TXLView* pane : m_panes)
        pane->SetLook3D(value);
}

bool TXLCustomGrid::PaneKeyPress(TXLView* pane, QKeyEvent* ke)
{
    // Enter stores the edit and moves on; without an edit it is the pane's only on an editable
    // cell, so that elsewhere a dialog's default button takes it. Escape abandons the edit.
    // Ctrl+Enter is a line break for a multi-line editor, not the end of the edit.
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & Qt::ControlModifier)) {
        if (m_edit->IsEditing())
            MoveCursor(dAuto, ke->modifiers() & Qt::ShiftModifier);
        else if (IsEditable(pane, pane->CurrentCell()))
            m_edit->Cancel();
        else
            return false;
        return true;
    }
    if (ke->key() == Qt::Key_Escape) {
        m_edit->Cancel();
        return true;
    }
    const QString text = ke->text();
    if (text.isEmpty() || !m_sheet || !pane->Section())
        return false;
    char16_t ch = text.at(0).unicode();
    if (ch != 8 && ch < 32)
        return false;
    TXLCell* cell = nullptr;
    try {
        cell = pane->Section()->GetCell(pane->CurrentCell());
    } catch (...) {
        // A class that cannot make its cell: the key is the pane's, and must not leave the
        // event handler as an exception.
    }
    if (!cell)
        return false;
    cell->KeyPress(ch);
    // A cell that used the character clears it.
    return ch == 0;
}

} // namespace ql
