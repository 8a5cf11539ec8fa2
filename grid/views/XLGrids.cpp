// The grid control: its panes over the sheet, linked grids, scale, options and scroll bars, the
// layout of the four panes and the sheet's notifications.
#include "XLGrids.h"

#include "XLEdit.h"
#include "XLViewHooks.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ql {

namespace {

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
    if (m_mouseState != TXLMouseState::Idle) {
        if (m_dragAction == daSize)
            RestoreSizing();
        SetAutoScroll(nullptr);
        m_mouseState = TXLMouseState::Idle;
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
    if (MouseHeld()) {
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
            pane->Select(TXLRect::Cell(clamped), clamped, pane);
        else if (!pane->Active && flag)
            pane->ClearSelection();
        else if (!pane->SelectionRect().IsEmpty())
            pane->Select(section->ClipToBounds(pane->SelectionRect()), clamped, pane);
    }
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

} // namespace ql
