/*
 * Holds a grid's data in four sections (sCols, sRows, sTitle, sClient) owned by TXLCustomSheet;
 * negative sheet coordinates address title lines and SheetToSection turns them into section-local
 * positions. Each section is a list of rows of cell objects plus item layers: layers 0 and 1 hold
 * the vertical and horizontal lines between cells, and the higher layers hold one value per cell
 * over a default. Merged ranges (TXLUnion) sit in a vector sorted by a rising order number and in
 * an index by rows and by origin cell; Apply makes a range's layers uniform and frees the cells it
 * covers. Every change reaches the grids through the sheet's Notify methods, which call each
 * registered IXLSheetView; hints and cell styles live in per-section maps keyed by cell.
 */
#include "XLSheet.h"
#include "Log.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <limits>

namespace ql {

// ---- TXLRow ----

void TXLRow::Clear()
{
    // The index is reset before the cells are freed, so the row counts as placed nowhere.
    m_index = -1;
    TObjectSList<TXLCell>::Clear();
}

// Clamps the range to 0..Last() and writes each present cell's column, so a cell's own column
// matches its slot again.
void TXLRow::Renumber(int first, int last)
{
    for (int i = std::max(first, 0); i <= last && i <= Last(); ++i) {
        if (TXLCell* cell = Get(i))
            cell->SetColumnIndex(i);
    }
}

// ---- TXLUnion ----

TXLUnion::TXLUnion(TXLSection* section, TXLCell* cell, const TXLRect& rect)
    : m_section(section)
    , m_rect(rect.Left, rect.Top, rect.Left, rect.Top)
    , m_cell(cell)
{
    // The rectangle starts empty at the top-left corner (Left,Top,Left,Top); AddUnion then calls
    // SetRect with the real rectangle, which therefore differs and runs Apply.
    if (cell)
        cell->SetFlag(TXLPersistent::flUnionOrigin);
}

TXLUnion::~TXLUnion()
{
    // Only a range that has an origin cell has anything to undo: the mark goes, and grids editing
    // that cell are told to stop.
    if (!m_cell)
        return;
    m_cell->ClearFlag(TXLPersistent::flUnionOrigin);
    if (m_cell->HasFlag(TXLPersistent::flEditing))
        m_section->Sheet()->NotifyStopEditing(m_cell);
}

void TXLUnion::SetCell(TXLCell* cell)
{
    // The cell index is keyed by the cell, so the entry goes under the old cell before m_cell
    // changes and comes back under the new one after.
    m_section->m_unionIndex.RemoveCell(this);
    m_cell = cell;
    if (cell)
        cell->SetFlag(TXLPersistent::flUnionOrigin);
    m_section->m_unionIndex.AddCell(this);
}

void TXLUnion::SetRectDirect(const TXLRect& rect)
{
    // Same pattern for the row index, which is keyed by the rectangle; nothing is repainted or
    // applied here.
    m_section->m_unionIndex.Remove(this);
    m_rect = rect;
    m_section->m_unionIndex.Add(this);
}

void TXLUnion::SetRect(const TXLRect& rect)
{
    // An unchanged rectangle is neither repainted nor applied again.
    if (rect == m_rect)
        return;
    // The old area is repainted because cells it covered show again once the range moves or
    // shrinks.
    if (!m_rect.IsEmpty())
        m_section->Sheet()->NotifyInvalidateCells(m_section->Sector(), m_rect, false);
    SetRectDirect(rect);
    Apply();
}

bool TXLUnion::Cut(TXLAxis axis, int count)
{
    // A range that starts at or after the new count lies wholly in the lines being removed; true
    // tells CutUnions to remove it. Example: Left 3, count 3 gives true.
    if ((axis == axCols ? m_rect.Left : m_rect.Top) >= count)
        return true;
    // Otherwise only the far side is trimmed. Example: Left 3, Right 6, count 5 leaves columns 3
    // and 4 (Right 5).
    TXLRect r = m_rect;
    if (axis == axCols)
        r.Right = std::min(r.Right, count);
    else
        r.Bottom = std::min(r.Bottom, count);
    SetRect(r);
    return false;
}

void TXLUnion::Apply()
{
    // Makes the section agree with the range: no other range meets it, lines inside it are gone,
    // the layer values are uniform and no covered cell object is kept.
    TXLSection* s = m_section;
    TXLCustomSheet* sheet = s->Sheet();
    const TXLRect r = m_rect;
    if (r.IsEmpty())
        return;
    // Ranges may not overlap (CheckConsistency requires it), so every other range that meets the
    // rectangle is removed first.
    while (TXLUnion* other = s->FindUnion(r, this))
        s->RemoveUnion(other);

    // Outer sides stay where they are uniform; lines inside a merged cell make no sense.
    bool outerCleared = false;
    // Looks at one outer side's lines; when they are not all the same, all of them are cleared and
    // outerCleared asks for a border repaint.
    const auto keepUniform = [&](int layer, int outer, int firstInner, int lastInner) {
        int32_t v = 0;
        if (!s->UniformItem(layer, outer, outer, firstInner, lastInner, v)) {
            s->PutLines(layer, outer, outer, firstInner, lastInner, 0);
            outerCleared = true;
        }
    };
    // The right side is the vertical line at r.Right, because right is exclusive; the top and
    // bottom sides below work the same way on layer 1.
    keepUniform(0, r.Left, r.Top, r.Bottom - 1);
    keepUniform(0, r.Right, r.Top, r.Bottom - 1);
    keepUniform(1, r.Top, r.Left, r.Right - 1);
    keepUniform(1, r.Bottom, r.Left, r.Right - 1);
    // Lines strictly inside the range: columns Left+1..Right-1 and rows Top+1..Bottom-1. For a
    // range one column wide the first call gets first > last and StoreLines ignores it.
    s->PutLines(0, r.Left + 1, r.Right - 1, r.Top, r.Bottom - 1, 0);
    s->PutLines(1, r.Top + 1, r.Bottom - 1, r.Left, r.Right - 1, 0);
    // Layers 2 and 3 that differ inside the range fall back to 0.
    for (int layer = 2; layer <= 3; ++layer) {
        int32_t v = 0;
        if (!s->UniformValue(layer, r, v))
            s->SetLayerItems(layer, r, 0);
    }
    // The other value layers that differ take the top-left position's value over the whole range.
    for (int layer = 4; layer < TXLSection::LayerCount; ++layer) {
        int32_t v = 0;
        if (!s->UniformValue(layer, r, v))
            s->SetLayerItems(layer, r, s->GetLayerItem(layer, r.Left, r.Top));
    }
    // The border repaint is needed only when an outer line was cleared.
    if (outerCleared)
        sheet->NotifyInvalidateCells(s->Sector(), r, true);

    // A range made over an empty top-left position takes the cell found there now as its origin.
    if (TXLRow* row = s->Row(r.Top); row && !m_cell)
        SetCell(row->Get(r.Left));
    // Every covered cell object other than the origin is freed; rows without a list are skipped.
    for (int y = r.Top; y < r.Bottom; ++y) {
        TXLRow* row = s->Row(y);
        if (!row)
            continue;
        for (int x = r.Left; x < r.Right; ++x) {
            TXLCell* cell = row->Get(x);
            if (cell && cell != m_cell)
                TXLCell::Free(cell);
        }
    }
    sheet->NotifyInvalidateCells(s->Sector(), r, false);
}

// ---- TXLSection ----

TXLSection::TXLSection(TXLCustomSheet* sheet, TXLSector sector, TXLBaseStyle* baseStyle)
    : TListSList([] { return new TXLRow; })
    , m_sheet(sheet)
    , m_sector(sector)
    , m_baseStyle(baseStyle)
{
    // Line layers (0 and 1) use plain lists; the other layers make row lists whose default is
    // BaseItem(layer), so unwritten positions read the base item.
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (layer < 2) {
            m_layers[size_t(layer)] = std::make_unique<TListSList>([] { return new TSList; });
        } else {
            m_layers[size_t(layer)] = std::make_unique<TListSList>([this, layer] {
                auto* list = new TDefSList;
                list->SetDefault(BaseItem(layer));
                return list;
            });
        }
    }
}

TXLSection::~TXLSection()
{
    // Clear also empties ranges, layers and maps, so the rows go before anything that refers to
    // them.
    Clear();
}

void TXLSection::ItemCreated(TSListBase* list, int index)
{
    // Called as the row list creates a row, so each row knows its section and index from the
    // start.
    static_cast<TXLRow*>(list)->SetPlace(this, index);
}

void TXLSection::Renumber(int first, int last)
{
    // Same clamping as TXLRow::Renumber, at row level.
    for (int i = std::max(first, 0); i <= last && i <= Last(); ++i) {
        if (TXLRow* row = Row(i))
            row->SetPlace(this, i);
    }
}

QPoint TXLSection::SectionToSheet(QPoint p) const
{
    // Row-title and corner sections lie left of column 0 in sheet coordinates. Example: with 1
    // title column, local x 0 of sRows becomes sheet x -1, the inverse of SheetToSection.
    if (m_sector == sRows || m_sector == sTitle)
        p.rx() -= m_sheet->TitleCols();
    if (m_sector == sCols || m_sector == sTitle)
        p.ry() -= m_sheet->TitleRows();
    return p;
}

TXLRect TXLSection::SectionToSheet(const TXLRect& r) const
{
    // The offset of the local origin is the shift applied to the whole rectangle.
    const QPoint d = SectionToSheet(QPoint(0, 0));
    return r.Translated(d.x(), d.y());
}

std::string TXLSection::CheckConsistency() const
{
    // Formats a rectangle as (Left,Top)-(Right,Bottom) for the messages.
    const auto where = [](const TXLRect& r) {
        return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + ","
            + std::to_string(r.Bottom) + ")";
    };
    // Returns the first problem found as text, or an empty string when everything holds; the row
    // list, each row and each layer are checked before the ranges.
    if (std::string why = TListSList::CheckConsistency(); !why.empty())
        return "rows: " + why;
    std::string problem;
    // Each row's problem is prefixed with its index.
    ForEach([&](int index, TSListBase* row) {
        problem = row->CheckConsistency();
        if (!problem.empty())
            problem = "row " + std::to_string(index) + ": " + problem;
        return problem.empty() ? 0 : 1;
    });
    if (!problem.empty())
        return problem;
    for (int layer = 0; layer < LayerCount; ++layer)
        if (std::string why = m_layers[size_t(layer)]->CheckConsistency(); !why.empty())
            return "layer " + std::to_string(layer) + ": " + why;
    const TXLRect bounds = GetBounds();
    // Each range must be non-empty, inside GetBounds, disjoint from every later range, have its
    // origin cell at its top-left with the origin mark, and keep no cell at a covered position.
    for (size_t i = 0; i < m_unions.size(); ++i) {
        const TXLUnion& u = *m_unions[i];
        const TXLRect r = u.Rect();
        if (r.IsEmpty())
            return "merged range " + where(r) + " is empty";
        if (!bounds.Contains(r))
            return "merged range " + where(r) + " lies outside the section " + where(bounds);
        for (size_t j = i + 1; j < m_unions.size(); ++j)
            if (r.Intersects(m_unions[j]->Rect()))
                return "merged ranges " + where(r) + " and " + where(m_unions[j]->Rect()) + " overlap";
        if (TXLCell* origin = u.Cell()) {
            if (FindCell(QPoint(r.Left, r.Top)) != origin)
                return "merged range " + where(r) + " holds a cell that is not its top-left one";
            if (!origin->HasFlag(TXLPersistent::flUnionOrigin))
                return "the top-left cell of " + where(r) + " has no origin mark";
        }
        for (int y = r.Top; y < r.Bottom; ++y) {
            const TXLRow* row = Row(y);
            for (int x = r.Left; row && x < r.Right; ++x)
                if ((x != r.Left || y != r.Top) && row->Get(x))
                    return "merged range " + where(r) + " keeps a covered cell";
        }
    }
    // The reverse check: no cell carries the origin mark unless a range has it as its cell.
    for (const TXLCell* cell : AllCells())
        if (cell->HasFlag(TXLPersistent::flUnionOrigin) && !UnionOfCell(cell))
            return "a cell has the origin mark without a merged range";
    if (std::string why = m_unionIndex.CheckConsistency(m_unions); !why.empty())
        return why;
    return {};
}

TXLRect TXLSection::GetBounds() const
{
    // Along an axis where the sector is client the count is the client count, otherwise the title
    // count. Example: sCols spans ColCount columns and TitleRows rows.
    const bool clientCols = m_sector == sCols || m_sector == sClient;
    const bool clientRows = m_sector == sRows || m_sector == sClient;
    return TXLRect(0, 0, clientCols ? m_sheet->ColCount() : m_sheet->TitleCols(),
        clientRows ? m_sheet->RowCount() : m_sheet->TitleRows());
}

QPoint TXLSection::CellOrigin(QPoint p) const
{
    // A position covered by a range maps to the range's top-left; other positions map to
    // themselves.
    if (const TXLUnion* u = UnionAt(p, false))
        return QPoint(u->Rect().Left, u->Rect().Top);
    return p;
}

TXLCell* TXLSection::CreateCell(TXLCellClass cellClass, QPoint p)
{
    // Raises a grid error naming the class (or "none") rather than calling a missing Create.
    if (!cellClass || !cellClass->Create)
        RaiseGridError(ql::AnsiString("Cannot create cells of class ") + (cellClass ? cellClass->Name : "none"));
    return cellClass->Create(this, p);
}

TXLCell* TXLSection::GetCell(QPoint p)
{
    // Negative local positions hold no cell and get none.
    if (p.x() < 0 || p.y() < 0)
        return nullptr;
    if (TXLCell* cell = FindCell(p))
        return cell;
    // A missing cell is created with the class of the section's base style.
    return CreateCell(m_baseStyle->GetCellClass(), p);
}

TXLCell* TXLSection::FindCell(QPoint p) const
{
    if (p.x() < 0 || p.y() < 0)
        return nullptr;
    // With no ranges in the section the origin lookup is skipped; the lookup never creates a cell.
    const QPoint o = m_unions.empty() ? p : CellOrigin(p);
    const TXLRow* row = Row(o.y());
    return row ? row->Get(o.x()) : nullptr;
}

TXLCellClass TXLSection::GetCellClass(QPoint p) const
{
    // A position with no cell reports the base style's class, which GetCell would create.
    if (TXLCell* cell = FindCell(p))
        return cell->GetCellClass();
    return m_baseStyle->GetCellClass();
}

TXLCell* TXLSection::SetCellClass(QPoint p, TXLCellClass cellClass)
{
    if (p.x() < 0 || p.y() < 0)
        return nullptr;
    // The class change happens at the range's top-left, where the cell of a merged position lives.
    const QPoint o = CellOrigin(p);
    TXLCell* old = FindCell(o);
    if (!old)
        return CreateCell(cellClass, o);
    // Same class: the existing cell is kept and returned.
    if (old->GetCellClass() == cellClass)
        return old;
    // An inherited font is not copied: it would become the new cell's own and stop following
    // the styles.
    const bool ownFont = old->GetProps().Contains(prFont);
    const TFont font(ownFont ? old->FontInForce() : TFont());
    const TXLLayout layout = old->GetLayout();
    // If reading the value raises, it is logged and the new cell gets an empty value.
    ql::Variant value;
    try {
        value = old->GetValue();
    } catch (...) {
        LogCaught(logGrid(), "Reading the value of a cell whose class changes");
    }
    // Formula, link and hint (which holds the tag) are no part of the value, but losing them
    // with the old object would lose data.
    const ql::AnsiString formula = old->GetFormula();
    const int relationShipD = old->GetRelationShipD();
    const ql::AnsiString relationShipDb = old->GetRelationShipDb();
    const ql::AnsiString hint = old->GetHint();
    // A class that cannot make cells must not cost the old one: CreateCell raises for it here,
    // before the old cell is freed.
    if (!cellClass || !cellClass->Create)
        CreateCell(cellClass, o);
    // The old cell is freed before the new one is created at the same place.
    TXLCell::Free(old);
    TXLCell* cell = CreateCell(cellClass, o);
    // A filled cell makes FillCell skip this place, so the handler is not asked to fill the new
    // cell again.
    cell->SetFilled(true);
    cell->SetFormula(formula);
    cell->SetRelationShipD(relationShipD);
    cell->SetRelationShipDb(relationShipDb);
    if (!hint.empty())
        cell->SetHint(hint);
    // Layout, then font, then value; a failure stops the remaining steps.
    try {
        cell->SetLayout(layout);
        if (ownFont)
            cell->SetFontValue(font);
        cell->SetValue(value);
    } catch (...) {
        // The new cell keeps what could be applied.
        LogCaught(logGrid(), "Giving a cell of a new class the old one's layout, font and value");
    }
    return cell;
}

int TXLSection::ForEachCell(const TXLRect& r, bool create, const std::function<bool(TXLCell*)>& callback)
{
    // Positions are clipped at 0 and walked row by row; with create every position gets a cell.
    // Covered positions resolve to their origin, so an origin may be visited once per position it
    // covers.
    int calls = 0;
    for (int y = std::max(r.Top, 0); y < r.Bottom; ++y) {
        // An empty row can be skipped only without ranges: a covered position in it may resolve to
        // an origin in another row.
        if (!create && m_unions.empty() && !Row(y))
            continue;
        for (int x = std::max(r.Left, 0); x < r.Right; ++x) {
            TXLCell* cell = create ? GetCell(QPoint(x, y)) : FindCell(QPoint(x, y));
            if (!cell)
                continue;
            ++calls;
            // A false return stops the walk; the returned count includes that last call.
            if (!callback(cell))
                return calls;
        }
    }
    return calls;
}

int TXLSection::ForEachPosition(const TXLRect& r, const std::function<bool(QPoint)>& callback)
{
    // Visits positions, with or without a cell, skipping those for which UnionAt(p, false) finds a
    // range; a false return stops and is counted.
    int calls = 0;
    for (int y = std::max(r.Top, 0); y < r.Bottom; ++y) {
        for (int x = std::max(r.Left, 0); x < r.Right; ++x) {
            if (UnionAt(QPoint(x, y), false))
                continue;
            ++calls;
            if (!callback(QPoint(x, y)))
                return calls;
        }
    }
    return calls;
}

std::vector<TXLCell*> TXLSection::AllCells() const
{
    // A vector of every cell, row by row in list order, taken before the caller acts on them.
    std::vector<TXLCell*> cells;
    ForEach([&](int, TSListBase* list) {
        static_cast<TXLRow*>(list)->ForEach([&](int, TXLCell* cell) {
            cells.push_back(cell);
            return 0;
        });
        return 0;
    });
    return cells;
}

// ---- Item layers ----

int32_t TXLSection::GetLayerItem(int layer, int col, int row) const
{
    // Line layers and out-of-range layers read 0 here; lines are read through UniformItem and the
    // line lists.
    if (layer < 2 || layer >= LayerCount)
        return 0;
    // A row with no list reads the base item everywhere.
    if (const auto* list = static_cast<const TDefSList*>(m_layers[size_t(layer)]->FindList(row)))
        return list->GetValue(col);
    return BaseItem(layer);
}

bool TXLSection::UniformValue(int layer, const TXLRect& r, int32_t& value) const
{
    // value gets the top-left item even when the answer is false; an empty rectangle gives true.
    value = GetLayerItem(layer, r.Left, r.Top);
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            if (GetLayerItem(layer, x, y) != value)
                return false;
        }
    }
    return true;
}

void TXLSection::SetLayerItems(int layer, TXLRect r, int32_t value)
{
    if (layer < 2 || layer >= LayerCount)
        return;
    // The rectangle grows to every range it meets, so a range's positions stay uniform, as Apply
    // requires.
    r = ExpandToUnions(r);
    if (r.IsEmpty())
        return;
    StoreLayerItems(layer, r, value);
    // The grown rectangle is repainted and reported, not the one asked for.
    m_sheet->NotifyInvalidateCells(m_sector, r, false);
    m_sheet->NotifySectorChanged(m_sector, r);
}

void TXLSection::StoreLayerItems(int layer, const TXLRect& r, int32_t value)
{
    // clNone in the colour layer stores the base style's colour instead.
    if (layer == LayerOfItem(itColor) && value == clNone)
        value = m_baseStyle->GetColor();
    const int32_t base = BaseItem(layer);
    TListSList& rows = *m_layers[size_t(layer)];
    for (int y = std::max(r.Top, 0); y < r.Bottom; ++y) {
        auto* list = static_cast<TDefSList*>(rows.FindList(y));
        // A row without a list already reads the base item, so writing the base item to it would
        // only allocate a list.
        if (!list && value == base)
            continue;
        if (!list)
            list = static_cast<TDefSList*>(rows.GetList(y));
        for (int x = std::max(r.Left, 0); x < r.Right; ++x)
            list->SetValue(x, value);
    }
}

namespace {

// The items that are lines between cells rather than layer values of a cell.
constexpr uint32_t kLineItemMask = (1u << sLeft) | (1u << sTop) | (1u << sRight) | (1u << sBottom)
    | (1u << sHInside) | (1u << sVInside);

// The cells next to the lines of a layer (0 vertical, 1 horizontal) in the given ranges.
TXLRect RectOfLines(int layer, int firstOuter, int lastOuter, int firstInner, int lastInner)
{
    // The cells at the given outer indices. Example: layer 0, outer 3..3, inner 1..4 gives
    // (3,1)-(4,5).
    return layer == 0 ? TXLRect(firstOuter, firstInner, lastOuter + 1, lastInner + 1)
                      : TXLRect(firstInner, firstOuter, lastInner + 1, lastOuter + 1);
}

// The line ranges of one side of r, as TXLProCell::SetItem gives them to PutLines.
struct TSideLines {
    // Layer 0 holds vertical lines (outer is a column boundary), layer 1 horizontal ones (outer is
    // a row boundary); inner is the cell index along the line, all bounds inclusive.
    int layer, firstOuter, lastOuter, firstInner, lastInner;
    TXLRect Rect() const { return RectOfLines(layer, firstOuter, lastOuter, firstInner, lastInner); }
};

TSideLines SideLinesOfRect(const TXLRect& r, int side)
{
    // Example, r = (2,1)-(5,3): sRight is layer 0, outer 5..5, inner 1..2; sVInside is outer 3..4.
    // For a one-cell r the inside cases give first > last.
    switch (side) {
    case sLeft:
        return { 0, r.Left, r.Left, r.Top, r.Bottom - 1 };
    case sRight:
        return { 0, r.Right, r.Right, r.Top, r.Bottom - 1 };
    case sVInside:
        return { 0, r.Left + 1, r.Right - 1, r.Top, r.Bottom - 1 };
    case sTop:
        return { 1, r.Top, r.Top, r.Left, r.Right - 1 };
    case sBottom:
        return { 1, r.Bottom, r.Bottom, r.Left, r.Right - 1 };
    default: // sHInside
        return { 1, r.Top + 1, r.Bottom - 1, r.Left, r.Right - 1 };
    }
}

} // namespace

void TXLSection::PutLines(int layer, int firstOuter, int lastOuter, int firstInner, int lastInner, int32_t value)
{
    // Grids hear only when StoreLines found or made at least one line list.
    if (!StoreLines(layer, firstOuter, lastOuter, firstInner, lastInner, value))
        return;
    m_sheet->NotifySectorChanged(m_sector, RectOfLines(layer, firstOuter, lastOuter, firstInner, lastInner));
}

bool TXLSection::StoreLines(int layer, int firstOuter, int lastOuter, int firstInner, int lastInner, int32_t value)
{
    // Only layers 0 and 1, and only non-empty ranges, are written; false means nothing was
    // touched.
    if ((layer != 0 && layer != 1) || firstOuter > lastOuter || firstInner > lastInner)
        return false;
    TListSList& lines = *m_layers[size_t(layer)];
    bool touched = false;
    for (int outer = std::max(firstOuter, 0); outer <= lastOuter; ++outer) {
        // A non-zero value creates missing lists; clearing (0) uses only existing ones, since a
        // missing list already reads 0.
        auto* list = static_cast<TSList*>(value ? lines.GetList(outer) : lines.FindList(outer));
        if (!list)
            continue;
        for (int inner = std::max(firstInner, 0); inner <= lastInner; ++inner)
            list->Put(inner, value);
        touched = true;
    }
    // True when at least one outer index had a list, even if its slots already held the value.
    return touched;
}

void TXLSection::PutItems(const TXLRect& r, const std::array<int32_t, XLItemCount>& items, uint16_t mask)
{
    // Writes the items whose bits are set in mask to r and tells the grids once for the whole
    // rectangle.
    if (r.IsEmpty())
        return;
    constexpr uint32_t lineItems = kLineItemMask;
    constexpr uint32_t borderItems = (1u << sLeft) | (1u << sTop) | (1u << sRight) | (1u << sBottom);
    // Bits at or above XLItemCount are dropped.
    const uint32_t written = mask & ((1u << XLItemCount) - 1);
    const bool layerItems = (written & ~lineItems) != 0;
    uint32_t linesInReach = 0;
    TXLRect grown = r;
    // Needs r to be exactly one cell at a non-negative position and no range in the section that
    // it could grow into.
    if (m_unions.empty() && r.Left >= 0 && r.Top >= 0 && r.Right == r.Left + 1 && r.Bottom == r.Top + 1) {
        // One cell and no merged range to grow into, as a sheet being filled writes: one slot a
        // layer. The inside lines of one cell have no position, as StoreLines finds.
        linesInReach = StoreCellItems(r.Left, r.Top, items, written & ~((1u << sHInside) | (1u << sVInside)));
    } else {
        // bits &= bits - 1 clears the lowest set bit, so each written side is handled once, lowest
        // item first; countr_zero gives its item number.
        for (uint32_t bits = written & lineItems; bits != 0; bits &= bits - 1) {
            const int side = std::countr_zero(bits);
            const TSideLines l = SideLinesOfRect(r, side);
            if (StoreLines(l.layer, l.firstOuter, l.lastOuter, l.firstInner, l.lastInner, items[size_t(side)]))
                linesInReach |= 1u << side;
        }
        // Lines are written to r itself; layer values grow to the ranges they meet, only when some
        // are written.
        grown = layerItems ? ExpandToUnions(r) : r;
        for (uint32_t bits = written & ~lineItems; bits != 0; bits &= bits - 1) {
            const int item = std::countr_zero(bits);
            StoreLayerItems(LayerOfItem(item), grown, items[size_t(item)]);
        }
    }
    // A sheet being filled has no grid yet: nobody to tell.
    const bool told = m_sheet->GridCount() > 0;
    // Each side that stored lines is reported over the cells next to it.
    for (uint32_t bits = told ? linesInReach : 0; bits != 0; bits &= bits - 1)
        m_sheet->NotifySectorChanged(m_sector, SideLinesOfRect(r, std::countr_zero(bits)).Rect());
    if (layerItems && told) {
        m_sheet->NotifyInvalidateCells(m_sector, grown, false);
        m_sheet->NotifySectorChanged(m_sector, grown);
    }
    // Ranges meeting r are applied again even without grids, so the written lines and values keep
    // the range rules.
    RefreshUnions(r);
    if (!told)
        return;
    // Changes to the outer sides need the border repaint of r.
    if (written & borderItems)
        m_sheet->NotifyInvalidateCells(m_sector, r, true);
    // Skips a second plain repaint when layer items already repainted exactly r.
    if ((written & ~borderItems) && !(layerItems && grown == r))
        m_sheet->NotifyInvalidateCells(m_sector, r, false);
}

uint32_t TXLSection::StoreCellItems(int col, int row, const std::array<int32_t, XLItemCount>& items, uint32_t written)
{
    // The one-cell form of PutItems: each side is one slot (firstOuter, firstInner) of a line
    // list, and each layer item one slot of its row list.
    uint32_t linesInReach = 0;
    // Each side of one cell is one slot of a line list.
    const TXLRect cell(col, row, col + 1, row + 1);
    for (uint32_t bits = written & kLineItemMask; bits != 0; bits &= bits - 1) {
        const int side = std::countr_zero(bits);
        const TSideLines l = SideLinesOfRect(cell, side);
        const int32_t value = items[size_t(side)];
        TListSList& lines = *m_layers[size_t(l.layer)];
        // As in StoreLines, only a non-zero line creates a list.
        auto* list = static_cast<TSList*>(value ? lines.GetList(l.firstOuter) : lines.FindList(l.firstOuter));
        if (!list)
            continue;
        list->Put(l.firstInner, value);
        linesInReach |= 1u << side;
    }
    for (uint32_t bits = written & ~kLineItemMask; bits != 0; bits &= bits - 1) {
        const int item = std::countr_zero(bits);
        const int layer = LayerOfItem(item);
        int32_t value = items[size_t(item)];
        if (layer == LayerOfItem(itColor) && value == clNone)
            value = m_baseStyle->GetColor();
        TListSList& rows = *m_layers[size_t(layer)];
        auto* list = static_cast<TDefSList*>(rows.FindList(row));
        if (!list) {
            // A row without a list reads the base item everywhere.
            if (value == BaseItem(layer))
                continue;
            list = static_cast<TDefSList*>(rows.GetList(row));
        }
        // The same clNone and base-item rules as StoreLayerItems, for one slot.
        list->SetValue(col, value);
    }
    return linesInReach;
}

bool TXLSection::UniformItem(
    int layer, int firstOuter, int lastOuter, int firstInner, int lastInner, int32_t& uniform) const
{
    // An empty range or unknown layer gives true with uniform 0.
    uniform = 0;
    if (layer < 0 || layer >= LayerCount || firstOuter > lastOuter || firstInner > lastInner)
        return true;
    const TListSList& lists = *m_layers[size_t(layer)];
    // Reads the lists as line lists, where a missing list reads 0; Apply calls this for layers 0
    // and 1.
    const auto raw = [&](int outer, int inner) {
        const TSListBase* list = lists.FindList(outer);
        return list ? static_cast<const TSList*>(list)->Get(inner) : 0;
    };
    // The first slot sets the value every other slot must match.
    uniform = raw(firstOuter, firstInner);
    for (int outer = firstOuter; outer <= lastOuter; ++outer) {
        const auto* list = static_cast<const TSList*>(lists.FindList(outer));
        for (int inner = firstInner; inner <= lastInner; ++inner) {
            if ((list ? list->Get(inner) : 0) != uniform)
                return false;
        }
    }
    return true;
}

void TXLSection::SetLayerDefault(int layer, int32_t value)
{
    // Only value layers have a default; every existing row list gets the new one, and the whole
    // sector is reported (nullopt).
    if (layer < 2 || layer >= LayerCount)
        return;
    m_layers[size_t(layer)]->ForEach([&](int, TSListBase* list) {
        static_cast<TDefSList*>(list)->SetDefault(value);
        return 0;
    });
    m_sheet->NotifySectorChanged(m_sector, std::nullopt);
}

// ---- Merged ranges ----

size_t TXLSection::FindUnionEntry(uint64_t order, const TXLUnion* u) const
{
    // m_unions is sorted by Order, since AppendUnion hands out rising orders and erasing keeps the
    // order. Returns the vector's size when the order is absent or belongs to another object.
    const auto it = std::lower_bound(m_unions.begin(), m_unions.end(), order,
        [](const std::unique_ptr<TXLUnion>& entry, uint64_t value) { return entry->Order() < value; });
    return it != m_unions.end() && it->get() == u ? size_t(it - m_unions.begin()) : m_unions.size();
}

template <class F> void TXLSection::ForEachUnionIn(const TXLRect& r, F&& f) const
{
    // Uses the row index when it is cheaper for these rows; otherwise walks every range. Either
    // way f gets only ranges that intersect r.
    if (r.IsEmpty() || m_unions.empty())
        return;
    if (m_unionIndex.RowsCheaperThanWalk(r.Top, r.Bottom, m_unions.size())) {
        m_unionIndex.ForEachInRows(r.Top, r.Bottom, [&](TXLUnion* u) {
            if (u->Rect().Intersects(r))
                f(u);
        });
        return;
    }
    for (const auto& u : m_unions) {
        if (u->Rect().Intersects(r))
            f(u.get());
    }
}

TXLUnion* TXLSection::FindUnionAt(QPoint p, bool includeOrigin) const
{
    const auto covers = [&](const TXLUnion* u) {
        const TXLRect& r = u->Rect();
        // With includeOrigin false the range's top-left position does not count as covered.
        return r.Contains(p.x(), p.y()) && (includeOrigin || r.Left != p.x() || r.Top != p.y());
    };
    // No range reaches the last row number (bottoms are exclusive).
    const int below = p.y() < std::numeric_limits<int>::max() ? p.y() + 1 : p.y();
    if (!m_unionIndex.RowsCheaperThanWalk(p.y(), below, m_unions.size())) {
        // Walking from the back finds the range added last.
        for (auto it = m_unions.rbegin(); it != m_unions.rend(); ++it) {
            if (covers(it->get()))
                return it->get();
        }
        return nullptr;
    }
    // The range added last, as the walk from the end finds it.
    TXLUnion* found = nullptr;
    m_unionIndex.ForEachInRows(p.y(), below, [&](TXLUnion* u) {
        if (covers(u) && (!found || u->Order() > found->Order()))
            found = u;
    });
    return found;
}

TXLUnion* TXLSection::FindUnionOfCell(const TXLCell* cell) const
{
    // A null cell looks for the last-added range without a cell, by walking the vector.
    if (!cell) {
        // Ranges without a cell are not indexed by cell; nobody asks for them but tests.
        for (auto it = m_unions.rbegin(); it != m_unions.rend(); ++it) {
            if (!(*it)->Cell())
                return it->get();
        }
        return nullptr;
    }
    TXLUnion* found = nullptr;
    // Of the ranges indexed under this cell, the one added last.
    m_unionIndex.ForEachOfCell(cell, [&](TXLUnion* u) {
        if (!found || u->Order() > found->Order())
            found = u;
    });
    return found;
}

TXLUnion* TXLSection::FindUnion(const TXLRect& r, const TXLUnion* except) const
{
    // The range added first, as the walk from the start finds it.
    TXLUnion* found = nullptr;
    // Keeps the lowest Order, matching a walk from the start; except is skipped.
    ForEachUnionIn(r, [&](TXLUnion* u) {
        if (u != except && (!found || u->Order() < found->Order()))
            found = u;
    });
    return found;
}

std::vector<TXLUnion*> TXLSection::UnionsIn(const TXLRect& r) const
{
    std::vector<TXLUnion*> found;
    ForEachUnionIn(r, [&](TXLUnion* u) { found.push_back(u); });
    // Sorted by Order; std::unique then drops a range reported more than once.
    std::sort(found.begin(), found.end(), [](const TXLUnion* a, const TXLUnion* b) { return a->Order() < b->Order(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool TXLSection::HasUnion(const TXLRect& r) const
{
    // True only for a range whose rectangle equals r exactly.
    if (m_unions.empty())
        return false;
    const auto same = [&](const TXLUnion* u) { return u->Rect() == r; };
    // A range equal to r must lie in row r.Top, so only that row's index entries are searched.
    if (r.IsEmpty() || !m_unionIndex.RowsCheaperThanWalk(r.Top, r.Top + 1, m_unions.size()))
        return std::any_of(m_unions.begin(), m_unions.end(), [&](const auto& u) { return same(u.get()); });
    bool found = false;
    m_unionIndex.ForEachInRows(r.Top, r.Top + 1, [&](TXLUnion* u) { found = found || same(u); });
    return found;
}

TXLRect TXLSection::ExpandToUnions(TXLRect r) const
{
    // The smallest rectangle holding r and every range it meets: the same whatever order the
    // ranges are taken in.
    for (bool grown = !m_unions.empty(); grown;) {
        TXLRect bigger = r;
        ForEachUnionIn(r, [&](TXLUnion* u) { bigger = bigger.United(u->Rect()); });
        grown = !(bigger == r);
        r = bigger;
    }
    return r;
}

void TXLSection::RefreshUnions(const TXLRect& r)
{
    if (m_unions.empty())
        return;
    // Orders are copied first because Apply of one range can remove and free a later one;
    // FindUnionEntry checks order and pointer before hit[i] is used.
    const std::vector<TXLUnion*> hit = UnionsIn(r);
    std::vector<uint64_t> orders;
    orders.reserve(hit.size());
    for (const TXLUnion* u : hit)
        orders.push_back(u->Order());
    for (size_t i = 0; i < hit.size(); ++i) {
        // A range applied before may have removed a later one.
        if (FindUnionEntry(orders[i], hit[i]) != m_unions.size())
            hit[i]->Apply();
    }
}

TXLUnion* TXLSection::AppendUnion(std::unique_ptr<TXLUnion> u)
{
    // A rising order keeps the vector sorted when the range goes at its end; it is then indexed by
    // rows and by cell.
    u->m_order = ++m_nextUnionOrder;
    TXLUnion* added = u.get();
    m_unions.push_back(std::move(u));
    m_unionIndex.Add(added);
    m_unionIndex.AddCell(added);
    return added;
}

TXLUnion* TXLSection::AddUnion(TXLCell* cell, const TXLRect& r)
{
    // The range starts empty and SetRect applies the real rectangle.
    TXLUnion* u = AppendUnion(std::make_unique<TXLUnion>(this, cell, r));
    u->SetRect(r);
    return u;
}

void TXLSection::RemoveUnion(TXLUnion* u)
{
    // A range that is not in the section is ignored.
    const size_t index = FindUnionEntry(u->Order(), u);
    if (index == m_unions.size())
        return;
    // Out of both indexes and the vector first; gone is destroyed as the method returns, after its
    // area has been repainted.
    m_unionIndex.Remove(u);
    m_unionIndex.RemoveCell(u);
    std::unique_ptr<TXLUnion> gone = std::move(m_unions[index]);
    m_unions.erase(m_unions.begin() + std::ptrdiff_t(index));
    m_sheet->NotifyInvalidateCells(m_sector, gone->Rect(), false);
}

void TXLSection::Merge(TXLRect r)
{
    // The rectangle is clipped to the section; an empty or one-cell result merges nothing.
    r = ClipToBounds(r);
    if (r.IsEmpty() || (r.Width() == 1 && r.Height() == 1))
        return;
    // Every range meeting r goes, oldest first, before the new one is added.
    while (TXLUnion* u = FindUnion(r, nullptr))
        RemoveUnion(u);
    m_sheet->WhileChanging([&] {
        const TXLRow* row = Row(r.Top);
        // The cell at the top-left, if any, becomes the range's origin.
        AddUnion(row ? row->Get(r.Left) : nullptr, r);
        m_sheet->NoteChange();
    });
    // Selections may change shape once a range covers them.
    m_sheet->NotifySelectionsChanged(false);
}

void TXLSection::Unmerge(const TXLRect& r)
{
    // Every range meeting r is removed, each counted as a change.
    m_sheet->WhileChanging([&] {
        while (TXLUnion* u = FindUnion(r, nullptr)) {
            RemoveUnion(u);
            m_sheet->NoteChange();
        }
    });
}

void TXLSection::CutUnions(TXLAxis axis, int count)
{
    // A snapshot of (order, pointer) pairs, since Cut and RemoveUnion can remove other ranges
    // during the loop; FindUnionEntry checks each one before it is used.
    std::vector<std::pair<uint64_t, TXLUnion*>> all;
    all.reserve(m_unions.size());
    for (const auto& u : m_unions)
        all.emplace_back(u->Order(), u.get());
    for (const auto& [order, u] : all) {
        const bool alive = FindUnionEntry(order, u) != m_unions.size();
        if (alive && u->Cut(axis, count))
            RemoveUnion(u);
    }
}

// ---- Hints ----

void TXLSection::SetHintText(const TXLCell* cell, const ql::AnsiString& text)
{
    // One hint text per cell; the cell is only a key, not dereferenced here.
    m_hints[cell] = text;
}

ql::AnsiString TXLSection::GetHintText(const TXLCell* cell) const
{
    // A cell without an entry has an empty hint.
    auto it = m_hints.find(cell);
    return it == m_hints.end() ? ql::AnsiString() : it->second;
}

void TXLSection::DeleteHint(const TXLCell* cell)
{
    // Erasing an absent cell does nothing.
    m_hints.erase(cell);
}

ql::AnsiString TXLSection::GetCellHint(QPoint p)
{
    // The cell's own hint first; FindCell resolves a covered position to its origin.
    TXLCell* cell = FindCell(p);
    ql::AnsiString text = cell ? cell->GetHint() : ql::AnsiString();
    // Only an empty hint asks the handler, and only when the origin's layer 6 value, read as cell
    // style bits, includes csExtHint.
    if (text.empty() && m_sheet->OnGetCellHint) {
        const QPoint o = CellOrigin(p);
        const auto styles = TXLCellStyles::FromBits(uint8_t(GetLayerItem(6, o.x(), o.y())));
        if (styles.Contains(csExtHint))
            m_sheet->OnGetCellHint(m_sheet, p.x(), p.y(), text);
    }
    return text;
}

// ---- Styles of cells ----

TXLStyle* TXLSection::CellStyle(const TXLCell* cell) const
{
    // Each entry holds either a style pointer (low bit 0) or a style number shifted left with the
    // low bit set; this reads the pointer form.
    if (m_styles.empty())
        return nullptr;
    auto it = m_styles.find(cell);
    if (it == m_styles.end() || (it->second & 1))
        return nullptr;
    return reinterpret_cast<TXLStyle*>(it->second);
}

int TXLSection::CellStyleNumber(const TXLCell* cell) const
{
    // The numbered form; -1 means no number. Example: an entry of 11 has the low bit set and gives
    // 11 >> 1 = 5.
    if (m_styles.empty())
        return -1;
    auto it = m_styles.find(cell);
    if (it == m_styles.end() || !(it->second & 1))
        return -1;
    return int32_t(uint32_t(it->second >> 1));
}

void TXLSection::SetCellStyle(const TXLCell* cell, TXLStyle* style)
{
    // Relies on a style pointer's low bit being clear; null removes the entry.
    if (style)
        m_styles[cell] = reinterpret_cast<uintptr_t>(style);
    else
        m_styles.erase(cell);
}

void TXLSection::SetCellStyleNumber(const TXLCell* cell, int number)
{
    // Example: number 5 is stored as (5 << 1) | 1 = 11.
    m_styles[cell] = (uintptr_t(uint32_t(number)) << 1) | 1u;
}

void TXLSection::ForgetCell(const TXLCell* cell)
{
    // Drops the cell's style and hint entries; the map lookups are skipped when a map is empty.
    if (!m_styles.empty())
        m_styles.erase(cell);
    if (!m_hints.empty())
        m_hints.erase(cell);
}

void TXLSection::StyleChanged(TXLStyle* style, TXLProp group, int mask)
{
    // A null style reaches every cell; a given style reaches only cells that have it, so without
    // any style entries there is nothing to do.
    if (style && m_styles.empty())
        return;
    for (TXLCell* cell : AllCells()) {
        if (!style || CellStyle(cell) == style)
            cell->InheritGroup(group, mask);
    }
}

void TXLSection::ResolveStyles(TXLStyler* styler)
{
    // Turns entries into styles: a numbered entry is looked up in the styler, a pointer entry is
    // used as it is. The entry is erased before SetBasedOn sets the cell's style.
    for (TXLCell* cell : AllCells()) {
        TXLStyle* style = nullptr;
        if (styler && cell->GetProps().Contains(prBasedOn)) {
            const int number = CellStyleNumber(cell);
            style = number >= 0 ? styler->Styles(number) : CellStyle(cell);
        }
        m_styles.erase(cell);
        // A cell without prBasedOn ends up with no style and no entry.
        if (style) {
            cell->SetBasedOn(style);
        } else {
            // No styler, or a number the styler does not have: the cell keeps no style.
            TXLProps props = cell->GetProps();
            props.Exclude(prBasedOn);
            cell->SetPropsDirect(props);
        }
    }
}

void TXLSection::ClearStyles()
{
    // Only cells with an entry are detached; the map lookup keeps others untouched.
    if (m_styles.empty())
        return;
    for (TXLCell* cell : AllCells()) {
        if (m_styles.count(cell))
            cell->SetBasedOn(nullptr);
    }
}

std::vector<std::tuple<int, int, ql::AnsiString>> TXLSection::TakeStyleAliases()
{
    // Records (row, column, alias) for each cell with a style pointer, then detaches it; SetStyler
    // uses the list to reattach by alias.
    std::vector<std::tuple<int, int, ql::AnsiString>> aliases;
    if (m_styles.empty())
        return aliases;
    for (TXLCell* cell : AllCells()) {
        if (TXLStyle* style = CellStyle(cell)) {
            aliases.emplace_back(cell->GetRow()->Index(), cell->Column(), style->GetAlias());
            cell->SetBasedOn(nullptr);
        }
    }
    return aliases;
}

void TXLSection::NotifyValueChanged(TXLCell* cell)
{
    // Only cells with csNotify, and only when a handler is set; the position is reported in sheet
    // coordinates with no grid.
    if (!m_sheet->OnCellChanged || !cell->GetStyles().Contains(csNotify))
        return;
    const QPoint p = SectionToSheet(cell->GetOrigin());
    m_sheet->OnCellChanged(m_sheet, nullptr, p.x(), p.y());
}

void TXLSection::FreeCells(const TXLRect& r)
{
    // Frees the cell objects in r, clipped at 0; rows without a list are skipped. Ranges and
    // layers stay.
    for (int y = std::max(r.Top, 0); y < r.Bottom; ++y) {
        TXLRow* row = Row(y);
        if (!row)
            continue;
        for (int x = std::max(r.Left, 0); x < r.Right; ++x)
            TXLCell::Free(row->Get(x));
    }
}

void TXLSection::Clear()
{
    // Rows go first; the ranges are moved out so that m_unions and the index are already empty
    // while the range destructors run.
    TListSList::Clear();
    // Whatever a range's going reaches finds no ranges, rather than a list half freed.
    std::vector<std::unique_ptr<TXLUnion>> unions = std::move(m_unions);
    m_unions.clear();
    m_unionIndex.Clear();
    unions.clear();
    for (auto& layer : m_layers)
        layer->Clear();
    m_hints.clear();
    m_styles.clear();
}

// ---- TXLCustomSheet ----

TXLCustomSheet::TXLCustomSheet(QObject* parent)
    : QObject(parent)
{
    // Sections are created before the base styles exist and get them right after: the client
    // section gets the client base, the other three the title base.
    for (TXLSector sector : { sCols, sRows, sTitle, sClient })
        m_sections[sector] = std::make_unique<TXLSection>(this, sector, nullptr);
    m_baseClient = std::make_unique<TXLBaseStyle>(this, true);
    m_baseTitle = std::make_unique<TXLBaseStyle>(this, false);
    for (TXLSector sector : { sCols, sRows, sTitle, sClient })
        m_sections[sector]->SetBaseStyle(sector == sClient ? m_baseClient.get() : m_baseTitle.get());
    // A new sheet has 5 client and 1 title line on each axis, columns 60 and rows 15 wide.
    SetDefSize(axCols, 60);
    SetDefSize(axRows, 15);
    SetCount(axCols, 5);
    SetCount(axRows, 5);
    SetTitleCount(axCols, 1);
    SetTitleCount(axRows, 1);
    // The setup above leaves the sheet unmodified.
    m_modified = false;
}

TXLCustomSheet::~TXLCustomSheet()
{
    m_destroying = true;
    // The grids are told in reverse order from a copy, so a grid may leave the list while being
    // told.
    const std::vector<IXLSheetView*> grids = m_grids;
    for (auto it = grids.rbegin(); it != grids.rend(); ++it)
        (*it)->SheetDestroyed();
    m_grids.clear();
    // Loading is entered before the sections go, and the styler is told last.
    BeginLoading();
    for (auto& section : m_sections)
        section.reset();
    if (m_styler) {
        m_styler->RemoveSheet(this);
        m_styler = nullptr;
    }
}

TXLSection* TXLCustomSheet::SheetToSection(int col, int row, QPoint& local) const
{
    // Negative coordinates are title lines counted back from the last one. Example: with 2 title
    // columns, col -1 gives local x 1 and col -2 gives x 0.
    local = QPoint(col >= 0 ? col : col + TitleCols(), row >= 0 ? row : row + TitleRows());
    return m_sections[SectorOf(col, row)].get();
}

void TXLCustomSheet::CutSections(TXLAxis axis, TXLSizeKind kind, int count)
{
    // The sections whose lines along this axis the count counts.
    std::vector<TXLSector> sectors;
    // The sections whose lines along this axis this count counts: client columns are the x lines
    // of sCols and sClient, title columns those of sRows and sTitle.
    if (axis == axCols)
        sectors = kind == skClient ? std::vector { sCols, sClient } : std::vector { sRows, sTitle };
    else
        sectors = kind == skClient ? std::vector { sRows, sClient } : std::vector { sCols, sTitle };
    for (TXLSector s : sectors)
        m_sections[s]->CutUnions(axis, count);
}

void TXLCustomSheet::SetCount(TXLAxis axis, int value)
{
    // Negative counts become 0; an unchanged count does nothing.
    value = std::max(value, 0);
    TXLSizeList& list = SizeList(axis, skClient);
    if (value == list.Count())
        return;
    // Ranges are cut to the new count before the size list shrinks.
    if (value < list.Count())
        CutSections(axis, skClient, value);
    list.SetCount(value);
    NotifySizesChanged(TXLAxes { axis }, skClient);
}

void TXLCustomSheet::SetTitleCount(TXLAxis axis, int value)
{
    value = std::max(value, 0);
    TXLSizeList& list = SizeList(axis, skTitle);
    if (value == list.Count())
        return;
    if (value < list.Count())
        CutSections(axis, skTitle, value);
    list.SetCount(value);
    NotifySizesChanged(TXLAxes { axis }, skTitle);
}

void TXLCustomSheet::SetDefSize(TXLAxis axis, int value)
{
    for (TXLSizeKind kind : { skTitle, skClient }) {
        TXLSizeList& list = SizeList(axis, kind);
        // Grids are told when the default changes, and also whenever the list holds individual
        // sizes, even if the default is unchanged.
        if (list.Default() != value || !list.IsEmpty()) {
            list.SetDefault(value);
            NotifySizesChanged(TXLAxes { axis }, kind);
        }
    }
}

void TXLCustomSheet::SetMaxSize(TXLAxis axis, int value)
{
    // A cap of 0 or less caps nothing.
    if (value == m_maxSize[axis])
        return;
    m_maxSize[axis] = value;
    if (value <= 0)
        return;
    // A cap below the default lowers the default instead, and returns.
    if (value < GetDefSize(axis)) {
        SetDefSize(axis, value);
        return;
    }
    // Only individual sizes can exceed a cap at or above the default size.
    std::vector<int> over;
    for (TXLSizeKind kind : { skTitle, skClient }) {
        const TXLSizeList& list = SizeList(axis, kind);
        // Title lines are collected as -item-1, the index form SetSize takes.
        list.ForEach([&](int item, int32_t) {
            if (item < list.Count() && list.GetValue(item) > value)
                over.push_back(kind == skClient ? item : -item - 1);
            return 0;
        });
    }
    for (int index : over)
        SetSize(index, axis, value);
}

int TXLCustomSheet::GetSize(int index, TXLAxis axis) const
{
    return index >= 0 ? SizeList(axis, skClient).GetValue(index) : SizeList(axis, skTitle).GetValue(-index - 1);
}

void TXLCustomSheet::SetSize(int index, TXLAxis axis, int value)
{
    // -1 asks for the best fit of the line's contents.
    if (value == -1)
        value = BestFit(index, axis);
    // The handler runs before the cap, which always has the last word.
    if (OnSizing)
        OnSizing(this, axis, index, value);
    if (m_maxSize[axis] > 0 && value > m_maxSize[axis])
        value = m_maxSize[axis];
    const TXLSizeKind kind = index >= 0 ? skClient : skTitle;
    const int item = index >= 0 ? index : -index - 1;
    TXLSizeList& list = SizeList(axis, kind);
    // An index past the line count is ignored; an unchanged size reports nothing.
    if (item >= list.Count())
        return;
    if (value != list.GetValue(item)) {
        list.SetValue(item, value);
        NotifyLineSizeChanged(axis, kind, item);
    }
}

int TXLCustomSheet::BestFit(int index, TXLAxis axis)
{
    // A 1x1 image only gives the painter a device to measure text with.
    QImage image(1, 1, QImage::Format_ARGB32);
    QPainter canvas(&image);
    int best = 0;
    // The client part of the line first, then its title part, each in its own section.
    for (bool client : { true, false }) {
        // The client part is reached through cross index 0 and the title part through -1, on the
        // other axis.
        const int cross = client ? 0 : -1;
        QPoint local;
        TXLSection* s = axis == axCols ? SheetToSection(index, cross, local) : SheetToSection(cross, index, local);
        const QFont font = (client ? m_baseClient : m_baseTitle)->GetFont()->ToQFont();
        const TXLRect bounds = s->GetBounds();
        const auto measure = [&](TXLCell* cell) {
            const TXLRect r = cell->GetRect();
            // Cells spanning more than one line along this axis are skipped.
            if ((axis == axCols ? r.Width() : r.Height()) > 1)
                return;
            canvas.setFont(font);
            const QSize extent = cell->GetTextExtent(canvas);
            best = std::max(best, axis == axCols ? extent.width() : extent.height());
        };
        if (axis == axCols) {
            if (local.x() < 0)
                continue;
            // For a column the rows are walked and the cell at the local column taken, within the
            // section's bounds.
            s->ForEach([&](int y, TSListBase* list) {
                if (y < bounds.Bottom) {
                    if (TXLCell* cell = static_cast<TXLRow*>(list)->Get(local.x()))
                        measure(cell);
                }
                return 0;
            });
        } else if (TXLRow* row = s->Row(local.y()); row && local.y() >= 0) {
            row->ForEach([&](int x, TXLCell* cell) {
                if (x < bounds.Right)
                    measure(cell);
                return 0;
            });
        }
    }
    // A line with nothing measured keeps the default size.
    return best > 0 ? best : GetDefSize(axis);
}

TXLCell* TXLCustomSheet::GetCell(int col, int row)
{
    QPoint local;
    TXLSection* s = SheetToSection(col, row, local);
    // Creates the cell when missing.
    return s->GetCell(local);
}

TXLCell* TXLCustomSheet::FindCell(int col, int row) const
{
    QPoint local;
    const TXLSection* s = SheetToSection(col, row, local);
    // Never creates a cell.
    return s->FindCell(local);
}

TXLCellClass TXLCustomSheet::GetCellClass(int col, int row) const
{
    QPoint local;
    const TXLSection* s = SheetToSection(col, row, local);
    return s->GetCellClass(local);
}

void TXLCustomSheet::SetCellClass(int col, int row, TXLCellClass cellClass)
{
    // Unchanged class: nothing is recorded as a change.
    if (cellClass == GetCellClass(col, row))
        return;
    QPoint local;
    TXLSection* s = SheetToSection(col, row, local);
    WhileChanging([&] {
        s->SetCellClass(local, cellClass);
        NoteChange();
    });
}

TXLCell* TXLCustomSheet::CellOfClass(int col, int row, TXLCellClass cellClass)
{
    QPoint local;
    TXLSection* s = SheetToSection(col, row, local);
    TXLCell* cell = s->FindCell(local);
    // The fast path needs an empty non-negative place, a class other than the base class and a
    // section without ranges.
    if (!cell && cellClass != s->BaseStyle()->GetCellClass() && local.x() >= 0 && local.y() >= 0
        && s->UnionCount() == 0) {
        // An empty place outside merged ranges, as every cell of a sheet being filled: the new
        // cell is the place's cell, so neither its origin nor the cell is looked up again.
        WhileChanging([&] {
            cell = s->CreateCell(cellClass, local);
            NoteChange();
        });
        return cell;
    }
    // Otherwise the class is changed only if it differs from the cell's, or from the base class
    // where no cell exists; GetCell then returns the cell at the place, creating a base-class cell
    // if none exists.
    if (cellClass != (cell ? cell->GetCellClass() : s->BaseStyle()->GetCellClass()))
        WhileChanging([&] {
            s->SetCellClass(local, cellClass);
            NoteChange();
        });
    return s->GetCell(local);
}

ql::Variant TXLCustomSheet::GetCellValue(int col, int row) const
{
    TXLCell* cell = FindCell(col, row);
    // A place without a cell gives an empty variant; no cell is created.
    return cell ? cell->GetValue() : ql::Variant();
}

void TXLCustomSheet::SetCellValue(int col, int row, const ql::Variant& value)
{
    // Creates the cell if needed, as one change of the sheet.
    WhileChanging([&] {
        if (TXLCell* cell = GetCell(col, row))
            cell->SetValue(value);
    });
}

void TXLCustomSheet::FillCell(int col, int row)
{
    // Only places without a filled cell ask the handler, inside loading.
    if (!OnFillCell)
        return;
    if (const TXLCell* cell = FindCell(col, row); cell && cell->Filled())
        return;
    WhileLoading([&] {
        OnFillCell(this, col, row);
    });
}

void TXLCustomSheet::ChangesEnded()
{
    // OnModified is not called while loading.
    m_changed = false;
    if (OnModified && !Loading())
        OnModified(this);
}

void TXLCustomSheet::Loaded()
{
    // Styles read by number or pointer are resolved once loading ends, in every section.
    WhileLoading([&] {
        for (auto& s : m_sections)
            s->ResolveStyles(m_styler);
    });
}

std::string TXLCustomSheet::CheckConsistency() const
{
    // Size lists are checked first, then each section; the first problem found is returned with
    // its place.
    for (TXLAxis axis : { axCols, axRows })
        for (TXLSizeKind kind : { skTitle, skClient })
            if (std::string why = SizeList(axis, kind).CheckConsistency(); !why.empty())
                return std::string(axis == axCols ? "column" : "row") + (kind == skTitle ? " title" : "")
                    + " sizes: " + why;
    for (const auto& section : m_sections)
        if (section)
            if (std::string why = section->CheckConsistency(); !why.empty())
                return "section " + std::to_string(int(section->Sector())) + ": " + why;
    return {};
}

void TXLCustomSheet::AddGrid(IXLSheetView* view)
{
    // Null and repeated grids are ignored.
    if (view && std::find(m_grids.begin(), m_grids.end(), view) == m_grids.end())
        m_grids.push_back(view);
}

void TXLCustomSheet::RemoveGrid(IXLSheetView* view)
{
    std::erase(m_grids, view);
}

void TXLCustomSheet::EndUpdate()
{
    // The count does not go below 0; every call that leaves it at 0 repaints everything.
    if (m_updateCount > 0)
        --m_updateCount;
    if (m_updateCount == 0)
        NotifyInvalidateAll();
}

void TXLCustomSheet::NotifyInvalidateCells(TXLSector sector, const TXLRect& rect, bool border)
{
    // Cell repaints are dropped while updating or while the repaint hold is above 0.
    if (Updating() || m_cellRepaintHold > 0)
        return;
    for (IXLSheetView* g : m_grids)
        g->InvalidateCells(sector, rect, border);
}

void TXLCustomSheet::NotifyInvalidateSector(TXLSector sector)
{
    // Sector repaints are dropped only while updating.
    if (Updating())
        return;
    for (IXLSheetView* g : m_grids)
        g->InvalidateSector(sector);
}

void TXLCustomSheet::NotifyInvalidateAll()
{
    for (IXLSheetView* g : m_grids)
        g->InvalidateAll();
}

void TXLCustomSheet::NotifySizesChanged(TXLAxes axes, TXLSizeKind kind)
{
    for (IXLSheetView* g : m_grids)
        g->SizesChanged(axes, kind);
}

void TXLCustomSheet::NotifyLineSizeChanged(TXLAxis axis, TXLSizeKind kind, int index)
{
    for (IXLSheetView* g : m_grids)
        g->LineSizeChanged(axis, kind, index);
}

void TXLCustomSheet::NotifySectorChanged(TXLSector sector, const std::optional<TXLRect>& rect)
{
    for (IXLSheetView* g : m_grids)
        g->SectorChanged(sector, rect);
}

void TXLCustomSheet::NotifyStopEditing(TXLCell* cell)
{
    for (IXLSheetView* g : m_grids)
        g->StopEditing(cell);
}

void TXLCustomSheet::NotifySelectionsChanged(bool flag)
{
    for (IXLSheetView* g : m_grids)
        g->SelectionsChanged(flag);
}

void TXLCustomSheet::NotifyPrintLayoutChanged()
{
    for (IXLSheetView* g : m_grids)
        g->PrintLayoutChanged();
}

void TXLCustomSheet::SetBackground(const QImage& picture)
{
    // The grids repaint the client sector even during an update.
    m_background = picture;
    // Also while updating: the picture is not a cell.
    for (IXLSheetView* g : m_grids)
        g->InvalidateSector(sClient);
}

// ---- TXLSheet ----

TXLSheet::TXLSheet(QObject* parent)
    : TXLCustomSheet(parent)
{
}

// The sections, styles and styler link go in TXLCustomSheet's destructor.
TXLSheet::~TXLSheet() = default;

void TXLSheet::SetStyler(TXLStyler* styler)
{
    // The same styler again does nothing.
    TXLStyler* old = Styler();
    if (styler == old)
        return;
    WhileChanging([&] {
        std::array<std::vector<std::tuple<int, int, ql::AnsiString>>, 4> aliases;
        // Moving between two stylers outside loading carries each cell's style by alias; removing
        // the styler (not while loading or destroying) detaches every styled cell.
        const bool carry = old && styler && !Loading();
        if (carry) {
            for (TXLSector s : { sCols, sRows, sTitle, sClient })
                aliases[s] = Section(s)->TakeStyleAliases();
        } else if (old && !Loading() && !Destroying()) {
            for (TXLSector s : { sCols, sRows, sTitle, sClient })
                Section(s)->ClearStyles();
        }
        // The old styler forgets the sheet before the new one learns of it.
        if (old)
            old->RemoveSheet(this);
        SetStylerLink(styler);
        if (styler)
            styler->AddSheet(this);
        if (carry) {
            // Each recorded cell gets the new styler's style of the same alias; a missing cell or
            // an alias the new styler lacks leaves the cell without a style.
            for (TXLSector s : { sCols, sRows, sTitle, sClient }) {
                TXLSection* section = Section(s);
                for (const auto& [row, col, alias] : aliases[s]) {
                    TXLRow* r = section->Row(row);
                    TXLCell* cell = r ? r->Get(col) : nullptr;
                    if (TXLStyle* style = styler->FindStyle(alias); cell && style)
                        cell->SetBasedOn(style);
                }
            }
        }
    });
    // Told after the change is closed, so the handler sees the new styler in place.
    if (OnStylerChanged)
        OnStylerChanged(this);
}

} // namespace ql
