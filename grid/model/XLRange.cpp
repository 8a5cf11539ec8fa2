/*
 * Lets a rectangle of cells in one section be read and written as if it were one cell. Value and
 * style are read from and written to its top-left cell, while a cell class, font or hint change
 * reaches every cell it covers. TXLProRange::Changed is where each property write ends up: it
 * requests one repaint of the rectangle grown to merged ranges, then walks the cells with their
 * own repaints held back, so the sheet counts a single change. The flSuppress flag turns writes
 * and Changed into no-ops, which LoadFromOrigin relies on while copying a cell into the selection.
 * TXLSelection tells its pane after each change that took effect, and the routines at the end work
 * on end-exclusive rectangles.
 */
#include "XLRange.h"

#include <QObject>
#include <algorithm>
#include <unordered_set>

namespace ql {

namespace {

// Holds back the per-cell repaint requests of a write-through and counts it as one change of
// the sheet, also when a cell refuses what it is given.
template <class F> void WritingThrough(TXLCustomSheet* sheet, F&& f)
{
    sheet->WhileChanging([&] {
        XLBracketed([sheet] { sheet->HoldCellRepaints(); }, [sheet] { sheet->ReleaseCellRepaints(); }, f);
    });
}

} // namespace

// ---- TXLProCell: operations on its rectangle ----

TXLRect TXLProCell::GetSheetRect()
{
    // Without a section the local rectangle is returned unchanged.
    TXLSection* s = GetSection();
    return s ? s->SectionToSheet(GetRect()) : GetRect();
}

// A 1x1 rectangle is single at once; a larger one is single only when the section reports a merged
// range for it, and an empty one never is.
bool TXLProCell::IsSingle()
{
    const TXLRect r = GetRect();
    if (r.Width() == 1 && r.Height() == 1)
        return true;
    TXLSection* s = GetSection();
    return s && !r.IsEmpty() && s->HasUnion(r);
}

bool TXLProCell::HasUnions()
{
    TXLSection* s = GetSection();
    return s && s->FindUnion(GetRect(), nullptr);
}

void TXLProCell::Unmerge()
{
    if (TXLSection* s = GetSection())
        s->Unmerge(GetRect());
}

// Corners are printed inclusive and in sheet coordinates: rect (2, 3, 5, 7) gives "Cells [2, 3 :
// 4, 6]".
ql::AnsiString TXLProCell::NamePath()
{
    const TXLRect r = GetSheetRect();
    const auto n = [](int v) { return std::to_string(v); };
    if (IsSingle())
        return "Cell [" + n(r.Left) + ", " + n(r.Top) + "]";
    return "Cells [" + n(r.Left) + ", " + n(r.Top) + " : " + n(r.Right - 1) + ", " + n(r.Bottom - 1) + "]";
}

// Another range's rectangle is taken first; the base Assign then copies the properties.
void TXLProCell::Assign(TXLPersistent* source)
{
    if (auto* range = dynamic_cast<TXLProRange*>(source); range && range != this)
        SetRect(range->GetRect());
    TXLPersistent::Assign(source);
}

// ---- TXLProRange ----

TXLProRange::TXLProRange(void* owner, TXLSection* section, const TXLRect& rect)
    : TXLProCell(owner)
    , m_section(section)
    , m_rect(rect)
{
    SetFlag(flWriteAlways);
}

TXLProRange::~TXLProRange() = default;

void TXLProRange::BeginChanges()
{
    if (TXLCustomSheet* sheet = GetSheet())
        sheet->BeginChange();
}

void TXLProRange::EndChanges()
{
    if (TXLCustomSheet* sheet = GetSheet())
        sheet->EndChange();
}

// A lookup only: when no cell exists at the top-left position, the result is null rather than a
// new cell.
TXLPersistent* TXLProRange::GetBasedOn()
{
    TXLSection* s = GetSection();
    TXLCell* cell = s ? s->FindCell(GetOrigin()) : nullptr;
    return cell ? cell->GetBasedOn() : nullptr;
}

// The style is compared first, so setting the current style again makes no change and sends no
// notification.
void TXLProRange::SetBasedOn(TXLPersistent* style)
{
    TXLSection* s = GetSection();
    if (!s || GetRect().IsEmpty() || style == GetBasedOn())
        return;
    s->Sheet()->WhileChanging([&] {
        if (TXLCell* cell = s->GetCell(GetOrigin()))
            cell->SetBasedOn(style);
        Changed(prBasedOn, 0);
    });
}

TXLCellClass TXLProRange::GetCellClass()
{
    TXLSection* s = GetSection();
    return s ? s->GetCellClass(GetOrigin()) : nullptr;
}

// Only the origin is written here; Changed with mask 1 then spreads the class to every position of
// the rectangle.
void TXLProRange::SetCellClass(TXLCellClass cellClass)
{
    TXLSection* s = GetSection();
    if (HasFlag(flSuppress) || !s || GetRect().IsEmpty())
        return;
    s->Sheet()->WhileChanging([&] {
        s->SetCellClass(GetOrigin(), cellClass);
        Changed(prControl, 1);
    });
}

// While suppressed, an item write is dropped.
void TXLProRange::SetItem(int item, int32_t value)
{
    if (HasFlag(flSuppress))
        return;
    TXLProCell::SetItem(item, value);
}

ql::Variant TXLProRange::GetValue()
{
    TXLSection* s = GetSection();
    if (!s || GetRect().IsEmpty())
        return {};
    TXLCell* cell = s->FindCell(GetOrigin());
    return cell ? cell->GetValue() : ql::Variant();
}

// Only the top-left cell takes the value; Changed with prValue repaints the rectangle but falls to
// the default case, so no other cell is written.
void TXLProRange::SetValue(const ql::Variant& value)
{
    TXLSection* s = GetSection();
    if (HasFlag(flSuppress) || !s || GetRect().IsEmpty())
        return;
    s->Sheet()->WhileChanging([&] {
        if (TXLCell* cell = s->GetCell(GetOrigin()))
            cell->SetValue(value);
        SetFlag(flTextStale);
        Changed(prValue, 0);
    });
}

// The font copy is refreshed so that the next font change is measured against what was just
// assigned.
void TXLProRange::Assign(TXLPersistent* source)
{
    TXLProCell::Assign(source);
    m_fontCopy.Assign(*GetFont());
}

// Bits: each font style at 1 << style, 16 name, 32 height, 64 colour, 128 charset. A change of
// name and bold gives 16 | (1 << fsBold), so cells receive only those parts.
int TXLProRange::FontChangeMask()
{
    const TFont& now = *GetFont();
    const TFont& copied = m_fontCopy;
    int mask = 0;
    if (now.GetName() != copied.GetName())
        mask |= 16;
    if (now.GetCharset() != copied.GetCharset())
        mask |= 128;
    if (now.GetColor() != copied.GetColor())
        mask |= 64;
    if (now.GetHeight() != copied.GetHeight())
        mask |= 32;
    const TFontStyles styles = now.GetStyle() ^ copied.GetStyle();
    for (TFontStyle fs : { fsBold, fsItalic, fsUnderline, fsStrikeOut }) {
        if (styles.Contains(fs))
            mask |= 1 << fs;
    }
    return mask;
}

// The section must exist; Changed reaches this only after checking it.
void TXLProRange::ForEachCellOnce(bool create, const std::function<void(TXLCell*)>& f)
{
    TXLSection* s = GetSection();
    std::unordered_set<const TXLCell*> origins;
    s->ForEachCell(GetRect(), create, [&](TXLCell* cell) {
        // Every covered position of a merged range yields its top-left cell.
        if (cell->HasFlag(flUnionOrigin) && !origins.insert(cell).second)
            return true;
        // A merged range's top-left cell comes once per covered position, so the set lets it
        // through only the first time.
        f(cell);
        return true;
    });
}

// With no section or an empty rectangle nothing is written to cells, but the font copy still
// follows the font so the next mask starts from here.
void TXLProRange::Changed(TXLProp group, int mask)
{
    if (HasFlag(flSuppress))
        return;
    TXLPersistent::Changed(group, mask);
    TXLSection* s = GetSection();
    const TXLRect r = GetRect();
    if (!s || r.IsEmpty()) {
        if (group == prFont)
            m_fontCopy.Assign(*GetFont());
        return;
    }
    TXLCustomSheet* sheet = s->Sheet();
    // The one repaint of the write: grown to the merged ranges whose top-left cells the walk
    // reaches, since those cells ask for no repaint of their own.
    sheet->NotifyInvalidateCells(s->Sector(), s->ExpandToUnions(r), false);

    switch (group) {
    case prControl:
    case prFont:
        WritingThrough(sheet, [&] {
            // Mask 0, or bit 0 (as SetCellClass sends), spreads the origin's class over every
            // position, including positions that hold no cell yet.
            if (group == prControl && (mask == 0 || (mask & 1))) {
                const TXLCellClass cellClass = GetCellClass();
                s->ForEachPosition(r, [&](QPoint p) {
                    s->SetCellClass(p, cellClass);
                    return true;
                });
                sheet->NoteChange();
            }
            // For fonts the caller's mask is replaced by what differs from the copy; the copy is
            // updated only after the walk, so later changes compare against the font now written.
            if (group == prFont)
                mask = FontChangeMask();
            ForEachCellOnce(true, [&](TXLCell* cell) {
                cell->SetFlag(flRepaint);
                cell->AssignGroup(this, group, mask);
            });
            if (group == prFont)
                m_fontCopy.Assign(*GetFont());
        });
        break;
    case prHint:
        WritingThrough(sheet, [&] {
            ForEachCellOnce(false, [&](TXLCell* cell) {
                cell->SetFlag(flRepaint);
                cell->SetHint({});
            });
        });
        break;
    default:
        // Items were written over the rectangle already; style and value concern the top-left
        // cell only.
        break;
    }
}

// A rectangle that is already single (1x1 or one merged range) is left alone and reported as not
// merged.
bool TXLProRange::Merge()
{
    TXLSection* s = GetSection();
    // An empty range merges nothing, so it does not report that it did.
    if (!s || GetRect().IsEmpty() || IsSingle())
        return false;
    s->Merge(GetRect());
    return true;
}

// Each row is merged on its own inside one change; an empty rectangle runs no row yet still
// returns true.
bool TXLProRange::MergeRows()
{
    TXLSection* s = GetSection();
    if (!s)
        return false;
    const TXLRect r = GetRect();
    s->Sheet()->WhileChanging([&] {
        for (int y = r.Top; y < r.Bottom; ++y)
            s->Merge(TXLRect(r.Left, y, r.Right, y + 1));
    });
    return true;
}

// An empty rectangle counts as done with nothing freed; the repaint comes after the write-through,
// grown to merged ranges.
bool TXLProRange::ClearCells()
{
    TXLSection* s = GetSection();
    if (!s)
        return false;
    const TXLRect r = GetRect();
    if (r.IsEmpty())
        return true;
    TXLCustomSheet* sheet = s->Sheet();
    WritingThrough(sheet, [&] {
        s->FreeCells(r);
        sheet->NoteChange();
    });
    sheet->NotifyInvalidateCells(s->Sector(), s->ExpandToUnions(r), false);
    return true;
}

// ---- TXLSelection ----

TXLSelection::TXLSelection(IXLSelectionPane* pane)
    : TXLProRange(pane)
    , m_pane(pane)
{
}

void TXLSelection::Changed(TXLProp group, int mask)
{
    TXLProRange::Changed(group, mask);
    // Without a sheet there is nothing the selection could have changed.
    if (!HasFlag(flSuppress) && GetSection())
        m_pane->PaneSelChanged();
}

bool TXLSelection::Merge()
{
    const bool done = TXLProRange::Merge();
    if (done)
        m_pane->PaneSelChanged();
    return done;
}

bool TXLSelection::MergeRows()
{
    const bool done = TXLProRange::MergeRows();
    if (done)
        m_pane->PaneSelChanged();
    return done;
}

bool TXLSelection::ClearCells()
{
    const bool done = TXLProRange::ClearCells();
    if (done)
        m_pane->PaneSelChanged();
    return done;
}

// Falls back to the section's base style when the rectangle is empty or its origin has no cell;
// suppression keeps the Assign from writing back to the cells.
void TXLSelection::LoadFromOrigin()
{
    TXLSection* s = GetSection();
    if (!s)
        return;
    TXLPersistent* source = GetRect().IsEmpty() ? nullptr : s->FindCell(GetOrigin());
    if (!source)
        source = s->BaseStyle();
    WithSuppressed([&] { Assign(source); });
}

// ---- Rectangle routines ----

TXLRect CellsRect(QPoint a, QPoint b)
{
    // Corners may come in any order and are inclusive: (3, 1) and (1, 2) give (1, 1, 4, 3).
    return TXLRect(
        std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1);
}

// Inclusive on every edge, unlike TXLRect's end-exclusive Right and Bottom.
bool PtInRectIncl(int x, int y, const TXLRect& r)
{
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}

// Example: a (0, 0, 4, 4) and b (2, 2, 6, 6) meet in (2, 2, 4, 4); the strips are (0, 0, 2, 4) and
// (2, 0, 4, 2) from a, (4, 2, 6, 6) and (2, 4, 4, 6) from b. Disjoint rectangles come back whole,
// followed by two empty ones.
std::array<TXLRect, 4> XorRects(const TXLRect& a, const TXLRect& b)
{
    if (!a.Intersects(b))
        return { a, b, TXLRect(), TXLRect() };
    const TXLRect i = a.Intersected(b);
    // Beside the intersection only one of the two reaches out on each side, so each strip is
    // that rectangle's part there and the strips never cover what neither holds.
    const TXLRect& left = a.Left < b.Left ? a : b;
    const TXLRect& right = a.Right > b.Right ? a : b;
    const TXLRect& top = a.Top < b.Top ? a : b;
    const TXLRect& bottom = a.Bottom > b.Bottom ? a : b;
    const auto strip = [](int l, int t, int r, int bt) {
        const TXLRect s(l, t, r, bt);
        return s.IsEmpty() ? TXLRect() : s;
    };
    return {
        strip(left.Left, left.Top, i.Left, left.Bottom),
        strip(i.Left, top.Top, i.Right, i.Top),
        strip(i.Right, right.Top, right.Right, right.Bottom),
        strip(i.Left, i.Bottom, i.Right, bottom.Bottom),
    };
}

TXLRect SectorArea(TXLSector sector, const TXLRect& r)
{
    TXLRect a;
    switch (sector) {
    case sCols:
        a = TXLRect(0, r.Top, r.Right, 0);
        break;
    case sRows:
        a = TXLRect(r.Left, 0, 0, r.Bottom);
        break;
    case sTitle:
        a = TXLRect(r.Left, r.Top, 0, 0);
        break;
    case sClient:
        a = TXLRect(0, 0, r.Right, r.Bottom);
        break;
    }
    // Only Left and Top are lowered, so an area whose far edge lies before 0 becomes empty rather
    // than inverted: sClient with r.Right -3 gives Left = Right = -3.
    a.Left = std::min(a.Left, a.Right);
    a.Top = std::min(a.Top, a.Bottom);
    return a;
}

} // namespace ql
