/*
 * Implements shared pool-backed texts, the typed value layer with its cached display text, and the
 * cell objects that live in a sheet's sections. A TXLText owns a reference-counted block from the
 * grid pools. TXLValue caches one as its display text, marks it stale on each value change and
 * rebuilds it on the next GetTextValue. TXLProCell reads and writes items in the section's layers
 * over its rectangle. TXLCell places itself in a row slot, moves to the top-left of a merged range
 * it is created in, and sends its property changes through Changed to repaint, notify the section
 * and call the sheet's OnCellChanged. Cells are made with Make and freed with Free, so Created and
 * Destroying run around each object's life.
 */
#include "XLCell.h"

#include "XLPaint.h"
#include "XLSheet.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ql {

// ---- TXLText ----

TXLText::TXLText(std::string_view text)
    : TXLText(text, {})
{
}

TXLText::TXLText(std::string_view text, std::string_view suffix)
{
    // The joined length; zero leaves m_rep null, so an empty text allocates nothing and IsEmpty
    // holds.
    const size_t size = text.size() + suffix.size();
    if (size == 0)
        return;
    // Rep keeps the size in 32 bits; text.size() is also tested on its own, which catches a huge
    // text whose sum wrapped around in size_t.
    if (text.size() > UINT32_MAX || size > UINT32_MAX)
        RaiseGridError("Text too long");
    // From the grid's pools, as the cells that hold most texts: a million texts made and freed
    // with a sheet cost the heap far more.
    m_rep = static_cast<Rep*>(XLPoolAllocate(offsetof(Rep, data) + size));
    // The header plus exactly size bytes are taken; Release frees the same count, so size must not
    // change after this.
    m_rep->refs = 1;
    m_rep->size = uint32_t(size);
    std::memcpy(m_rep->data, text.data(), text.size());
    if (!suffix.empty())
        std::memcpy(m_rep->data + text.size(), suffix.data(), suffix.size());
}

// Copies share the block and add an owner; no bytes are copied.
TXLText::TXLText(const TXLText& other)
    : m_rep(other.m_rep)
{
    if (m_rep)
        ++m_rep->refs;
}

TXLText& TXLText::operator=(const TXLText& other)
{
    // The count rises before Release, so assigning a text to itself, or to one sharing its block,
    // never drops the block to zero and frees it.
    if (other.m_rep)
        ++other.m_rep->refs;
    Release();
    m_rep = other.m_rep;
    return *this;
}

TXLText& TXLText::operator=(TXLText&& other) noexcept
{
    // Without this test a self-move would release the block and then keep the freed pointer.
    if (this != &other) {
        Release();
        m_rep = other.m_rep;
        other.m_rep = nullptr;
    }
    return *this;
}

void TXLText::Release()
{
    // The last owner frees the block with the size it was allocated with; every owner ends with
    // m_rep null.
    if (m_rep && --m_rep->refs == 0)
        XLPoolFree(m_rep, offsetof(Rep, data) + m_rep->size);
    m_rep = nullptr;
}

// ---- TXLValue ----

TXLValue::TXLValue(void* owner)
    : TXLPersistent(owner)
{
    // A new value starts stale, so the first GetTextValue builds the text.
    SetFlag(flTextStale);
}

double TXLValue::GetAsDouble()
{
    return GetValue().toDouble();
}

ql::DateTime TXLValue::GetAsDateTime()
{
    // The date is taken from the value's double form.
    return GetValue().toDouble();
}

int32_t TXLValue::GetAsInteger()
{
    const ql::Variant v = GetValue();
    return v.type() == ql::VariantType::Integer ? v.toInt() : 0;
}

ql::AnsiString TXLValue::GetAsString()
{
    return ql::toAnsi(GetValue().toString());
}

bool TXLValue::GetAsBoolean()
{
    return GetValue().toBool();
}

TXLValueObject* TXLValue::GetAsObject()
{
    return nullptr;
}

ql::Currency TXLValue::GetAsCurrency()
{
    return GetValue().toCurrency();
}

ql::Variant TXLValue::GetValue()
{
    return {};
}

void TXLValue::SetAsDouble(double value)
{
    SetValue(ql::Variant::fromDouble(value));
}

void TXLValue::SetAsDateTime(ql::DateTime value)
{
    SetValue(ql::Variant::fromDate(value));
}

void TXLValue::SetAsInteger(int32_t value)
{
    SetValue(ql::Variant::fromInt(value));
}

void TXLValue::SetAsString(const ql::AnsiString& value)
{
    SetValue(ql::Variant::fromString(ql::fromAnsi(value)));
}

void TXLValue::SetAsBoolean(bool value)
{
    SetValue(ql::Variant::fromBool(value));
}

void TXLValue::SetAsObject(TXLValueObject*)
{
}

void TXLValue::SetAsCurrency(ql::Currency value)
{
    SetValue(ql::Variant::fromCurrency(value));
}

void TXLValue::SetValue(const ql::Variant&)
{
    // The base stores nothing, but still marks the text stale and notifies, so every setter call
    // reaches Changed(prValue).
    ValueChanged();
}

void TXLValue::ValueChanged()
{
    SetFlag(flTextStale);
    Changed(prValue, 0);
}

void TXLValue::AssignGroup(TXLPersistent* source, TXLProp group, int mask)
{
    if (group == prValue) {
        // Only a value gives a value: a source of another kind leaves this one unchanged, and the
        // base group copy is skipped as well.
        if (auto* value = dynamic_cast<TXLValue*>(source)) {
            SetValue(value->GetValue());
            // The object (item list, picture) is handed across only between sets of the same cell
            // class.
            if (GetCellClass() == value->GetCellClass())
                SetAsObject(value->GetAsObject());
        }
        return;
    }
    TXLPersistent::AssignGroup(source, group, mask);
}

TXLText TXLValue::BuildText()
{
    return TXLText(GetDisplayText());
}

const TXLText& TXLValue::GetTextValue()
{
    // The flag is cleared only after BuildText returns, so a build that throws leaves the text
    // stale for the next call.
    if (HasFlag(flTextStale)) {
        m_text = BuildText();
        ClearFlag(flTextStale);
    }
    return m_text;
}

void TXLValue::Draw(TXLDrawInfo& info, QRect& rect)
{
    const TXLText& text = GetTextValue();
    // No text or no canvas: nothing is drawn and rect is left as it was.
    if (text.IsEmpty() || !info.Canvas)
        return;
    QString s = ql::fromAnsi(text.View());
    QPainter& p = *info.Canvas;
    // TextDontClip lets the text run past the rectangle's edges.
    int flags = Qt::TextExpandTabs | Qt::TextDontClip;
    switch (info.Layout.HorzAlign) {
    case haRight:
        flags |= Qt::AlignRight;
        // Pixels clear before the right edge as before the left one, which the text's extent
        // counts too: a number does not touch the grid line, nor the selection's frame.
        rect.setRight(rect.right() - info.TextMarginRight);
        break;
    case haCenter:
        flags |= Qt::AlignHCenter;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    // Wrapping and eliding exclude each other; eliding measures against the width less the left
    // margin, so a 100-pixel rect with margin 2 elides to 98 pixels.
    if (info.Layout.WrapMode == wmWrapWords)
        flags |= Qt::TextWordWrap;
    else if (info.Layout.WrapMode == wmEllipsis)
        s = p.fontMetrics().elidedText(s, Qt::ElideRight, rect.width() - info.TextMarginLeft);
    // rect may have lost the right margin above; the caller sees that change.
    XLDrawValueText(p, rect, s, flags, info.Layout.VertAlign, info.TextMarginLeft);
}

// ---- TXLProCell ----

namespace {

// One raw item of the set over r in section s.
int32_t ProCellItem(const TXLSection& s, const TXLRect& r, int item, bool& uniform)
{
    int32_t value = 0;
    uniform = true;
    // Side items are lines on cell boundaries, so right and bottom use the exclusive edge itself:
    // for Left 2, Right 5 the left line is at 2, the right at 5 and the inside lines at 3 and 4,
    // each over rows Top to Bottom-1. Axis 0 holds vertical lines, axis 1 horizontal ones; uniform
    // tells whether all those lines agree.
    switch (item) {
    case sLeft:
        uniform = s.UniformItem(0, r.Left, r.Left, r.Top, r.Bottom - 1, value);
        return value;
    case sRight:
        uniform = s.UniformItem(0, r.Right, r.Right, r.Top, r.Bottom - 1, value);
        return value;
    case sVInside:
        uniform = s.UniformItem(0, r.Left + 1, r.Right - 1, r.Top, r.Bottom - 1, value);
        return value;
    case sTop:
        uniform = s.UniformItem(1, r.Top, r.Top, r.Left, r.Right - 1, value);
        return value;
    case sBottom:
        uniform = s.UniformItem(1, r.Bottom, r.Bottom, r.Left, r.Right - 1, value);
        return value;
    case sHInside:
        uniform = s.UniformItem(1, r.Top + 1, r.Bottom - 1, r.Left, r.Right - 1, value);
        return value;
    case itColor: {
        // The layer keeps "no colour of its own" as the base colour; it reads back as clNone,
        // also in the masked form that stored files hold for it. Unlike a line, a colour of 0
        // is black, not "none".
        const auto unmasked = [](int32_t raw) {
            // 0 stays black; any other raw value is unpacked as a line, keeping only its colour.
            return raw == 0 ? TColor(0) : TXLLine::Unpack(uint32_t(raw)).Color;
        };
        const TColor color = unmasked(s.GetLayerItem(TXLSection::LayerOfItem(item), r.Left, r.Top));
        TXLBaseStyle* base = s.BaseStyle();
        // A colour equal to the base style's, after the same unpacking, reads as clNone.
        if (base && color == unmasked(base->GetColor()))
            return clNone;
        return color;
    }
    default:
        // Other layers are read at the top-left cell only, and uniform stays true.
        return s.GetLayerItem(TXLSection::LayerOfItem(item), r.Left, r.Top);
    }
}

} // namespace

int32_t TXLProCell::GetItem(int item, bool& uniform)
{
    TXLSection* s = GetSection();
    uniform = true;
    // A set without a section, or an item out of range, reads as 0 and uniform.
    if (!s || unsigned(item) >= unsigned(XLItemCount))
        return 0;
    return ProCellItem(*s, GetRect(), item, uniform);
}

void TXLProCell::GetItems(std::array<int32_t, XLItemCount>& items)
{
    TXLSection* s = GetSection();
    if (!s) {
        items.fill(0);
        return;
    }
    const TXLRect r = GetRect();
    bool uniform = true;
    // Uniformity is not reported per item here.
    for (int item = 0; item < XLItemCount; ++item)
        items[size_t(item)] = ProCellItem(*s, r, item, uniform);
}

void TXLProCell::SetItem(int item, int32_t value)
{
    TXLSection* s = GetSection();
    if (!s || unsigned(item) >= unsigned(XLItemCount))
        return;
    const TXLRect r = GetRect();
    // An empty rectangle has no cells to write to, and nothing is notified.
    if (r.IsEmpty())
        return;
    switch (item) {
    case sLeft:
        s->PutLines(0, r.Left, r.Left, r.Top, r.Bottom - 1, value);
        break;
    case sRight:
        s->PutLines(0, r.Right, r.Right, r.Top, r.Bottom - 1, value);
        break;
    case sVInside:
        s->PutLines(0, r.Left + 1, r.Right - 1, r.Top, r.Bottom - 1, value);
        break;
    case sTop:
        s->PutLines(1, r.Top, r.Top, r.Left, r.Right - 1, value);
        break;
    case sBottom:
        s->PutLines(1, r.Bottom, r.Bottom, r.Left, r.Right - 1, value);
        break;
    case sHInside:
        s->PutLines(1, r.Top + 1, r.Bottom - 1, r.Left, r.Right - 1, value);
        break;
    default:
        s->SetLayerItems(TXLSection::LayerOfItem(item), r, value);
        break;
    }
    // Merged ranges the write touched are refreshed before the sheet is told.
    s->RefreshUnions(r);
    // Item writes do not come through Changed; they still change the sheet.
    s->Sheet()->NoteChange();
    s->Sheet()->NotifyInvalidateCells(s->Sector(), r, item <= sBottom);
}

void TXLCell::PutItems(const std::array<int32_t, XLItemCount>& items, uint16_t mask)
{
    // Bits above the item count are dropped; with nothing left, or an empty rectangle, nothing is
    // written or noted.
    mask = uint16_t(mask & ((1u << XLItemCount) - 1));
    TXLSection* s = GetSection();
    const TXLRect r = GetRect();
    if (mask == 0 || r.IsEmpty())
        return;
    // Unlike SetItem, no union refresh or invalidation is asked for here.
    s->PutItems(r, items, mask);
    s->Sheet()->NoteChange();
}

void TXLProCell::SetWidth(int value)
{
    const TXLRect r = GetRect();
    // Left and top stay; a width of 0 gives an empty rectangle, which TXLCell::SetRect takes as
    // undoing a merged range.
    SetRect(TXLRect(r.Left, r.Top, r.Left + value, r.Bottom));
}

void TXLProCell::SetHeight(int value)
{
    const TXLRect r = GetRect();
    SetRect(TXLRect(r.Left, r.Top, r.Right, r.Top + value));
}

QPoint TXLProCell::GetOrigin()
{
    const TXLRect r = GetRect();
    return QPoint(r.Left, r.Top);
}

TXLCustomSheet* TXLProCell::GetSheet() const
{
    TXLSection* s = GetSection();
    return s ? s->Sheet() : nullptr;
}

TXLSector TXLProCell::GetSector() const
{
    TXLSection* s = GetSection();
    // A set without a section counts as client.
    return s ? s->Sector() : sClient;
}

// ---- TXLCell ----

TXLCell::TXLCell(TXLSection* section, QPoint position)
    : TXLProCell(section->RowForNewCell(position))
{
    // A position inside a merged range moves to the range's top-left, and the range takes this
    // object as its cell, so one object stands for the whole range.
    if (TXLUnion* u = section->UnionAt(position, true)) {
        position = QPoint(u->Rect().Left, u->Rect().Top);
        u->SetCell(this);
    }
    m_column = position.x();
    TXLRow* row = GetRow();
    // Callers create cells only at empty places; an object still there would be lost.
    if (TXLCell* old = row->Get(m_column)) {
        row->Put(m_column, nullptr);
        Free(old);
    }
    // The row slot holds the cell from here; Destroying clears it again.
    row->Slot(m_column) = this;
}

TXLCell::~TXLCell() = default;

void TXLCell::Created()
{
    // Run from Make after construction, so InitValue reaches the value class's override, which a
    // call from the constructor would not.
    InitValue();
    SetFlag(flTextStale);
    SetFilled(GetSheet()->NewCellsFilled);
    // Invalidate asks for a repaint only when flRepaint is not already set.
    Invalidate();
}

void TXLCell::Free(TXLCell* cell)
{
    if (!cell)
        return;
    // Destroying runs while the object is still whole, so DoneValue and the union lookup in
    // GetRect still see the value class.
    cell->Destroying();
    delete cell;
}

void TXLCell::Destroying()
{
    TXLSection* section = GetSection();
    TXLCustomSheet* sheet = section->Sheet();
    // An open editor is stopped before the value goes.
    if (HasFlag(flEditing))
        sheet->NotifyStopEditing(this);
    DoneValue();
    // The rectangle is read before the section forgets the cell, and is what the sheet repaints
    // below.
    const TXLRect rect = GetRect();
    section->ForgetCell(this);
    TXLRow* row = GetRow();
    // A row with a negative index is not in the section: its slot and the repaint are skipped.
    if (row->Index() >= 0) {
        // The slot may already hold another object, so it is cleared only when it still points at
        // this cell.
        if (row->Get(m_column) == this)
            row->Put(m_column, nullptr);
        sheet->NotifyInvalidateCells(section->Sector(), rect, false);
    }
    // The range outlives its top-left cell object.
    if (HasFlag(flUnionOrigin)) {
        if (TXLUnion* u = section->UnionOfCell(this))
            u->SetCell(nullptr);
    }
}

void TXLCell::BeginChanges()
{
    GetSection()->Sheet()->BeginChange();
}

void TXLCell::EndChanges()
{
    GetSection()->Sheet()->EndChange();
}

TXLSection* TXLCell::GetSection() const
{
    return GetRow()->Section();
}

TXLRect TXLCell::GetRect()
{
    // A range origin returns the range's rectangle; otherwise the cell is 1 by 1, so column 3 of
    // row 2 gives (3, 2, 4, 3).
    if (HasFlag(flUnionOrigin)) {
        if (TXLUnion* u = GetSection()->UnionOfCell(this))
            return u->Rect();
    }
    const int row = GetRow()->Index();
    return TXLRect(m_column, row, m_column + 1, row + 1);
}

void TXLCell::SetRect(const TXLRect& rect)
{
    TXLSection* section = GetSection();
    // One cell that is no merged range stays what it is; every cell a table fills comes here.
    if (rect.Width() == 1 && rect.Height() == 1 && !HasFlag(flUnionOrigin) && !section->UnionOfCell(this))
        return;
    const int row = GetRow()->Index();
    // Only the size counts: the range is anchored at this cell, so a 4 by 2 rect for the cell at
    // column 3, row 2 asks for (3, 2, 7, 4), then is clipped to the section.
    const TXLRect r = section->ClipToBounds(TXLRect(m_column, row, m_column + rect.Width(), row + rect.Height()));
    TXLUnion* u = section->UnionOfCell(this);
    TXLCustomSheet* sheet = section->Sheet();
    sheet->WhileChanging([&] {
        // Shrinking to one cell or to nothing removes any range and clears the origin flag.
        if (r.IsEmpty() || (r.Width() == 1 && r.Height() == 1)) {
            if (u) {
                section->RemoveUnion(u);
                sheet->NoteChange();
            }
            ClearFlag(flUnionOrigin);
        } else {
            // Otherwise an existing range is resized, or a new one is added with this cell as
            // origin.
            if (u)
                u->SetRect(r);
            else
                section->AddUnion(this, r);
            SetFlag(flUnionOrigin);
            sheet->NoteChange();
        }
    });
}

TXLPersistent* TXLCell::GetBasedOn()
{
    return GetSection()->CellStyle(this);
}

void TXLCell::SetBasedOn(TXLPersistent* style)
{
    TXLSection* section = GetSection();
    // Only named styles of the sheet's own styler are taken; null clears the cell's style.
    TXLStyle* named = dynamic_cast<TXLStyle*>(style);
    if (style && (!named || named->GetStyler() != section->Sheet()->Styler()))
        RaiseGridError("Cannot use Style from disconnected Styler!");
    // Setting the same style again does not notify.
    if (named && named == section->CellStyle(this))
        return;
    section->SetCellStyle(this, named);
    Changed(prBasedOn, 0);
}

TXLCellClass TXLCell::GetCellClass()
{
    return &XLCellClasses::TXLCell;
}

TXLPersistent* TXLCell::GetGroupSource(TXLProp group)
{
    // Without styles of cells in the section a cell is based on nothing: the group is its own
    // or the base style's.
    TXLSection* section = GetSection();
    if (!section->HasCellStyles())
        return GetProps().Contains(group) ? static_cast<TXLPersistent*>(this) : section->BaseStyle();
    // With cell styles, the chain through GetBasedOn is walked, and the base style is the last
    // resort when no set on it holds the group.
    if (TXLPersistent* source = TXLPersistent::GetGroupSource(group))
        return source;
    return GetSection()->BaseStyle();
}

void TXLCell::Changed(TXLProp group, int mask)
{
    TXLSection* section = GetSection();
    TXLCustomSheet* sheet = section->Sheet();
    // The whole reaction runs inside the sheet's WhileChanging, as SetRect's does.
    sheet->WhileChanging([&] {
        TXLPersistent::Changed(group, mask);
        switch (group) {
        case prBasedOn:
            // Losing the style leaves only value and hint as own groups; then every group from
            // prControl to prStyles the cell does not hold is copied again from its source.
            if (!GetBasedOn())
                SetPropsDirect(GetProps() * TXLProps { prValue, prHint });
            for (int g = prControl; g <= prStyles; ++g) {
                if (!GetProps().Contains(TXLProp(g)))
                    InheritGroup(TXLProp(g), 0);
            }
            break;
        // Colour, border and frame skip the repaint and the editing check here; SetItem asks the
        // sheet to invalidate the cells for item writes.
        case prColor:
        case prBorder:
        case prFrame:
            break;
        default:
            Invalidate();
            // A change to control, layout or font closes an open editor, unless flSuppress is set.
            if ((group == prControl || group == prLayout || group == prFont) && HasFlag(flEditing)
                && !HasFlag(flSuppress))
                sheet->NotifyStopEditing(this);
            if (group == prValue)
                section->NotifyValueChanged(this);
            break;
        }
        // Every group, including those above, marks the sheet changed and reaches OnCellChanged
        // with the section-local origin.
        sheet->NoteChange();
        if (sheet->OnCellChanged) {
            const QPoint origin = GetOrigin();
            sheet->OnCellChanged(sheet, this, origin.x(), origin.y());
        }
    });
}

void TXLCell::AssignGroup(TXLPersistent* source, TXLProp group, int mask)
{
    if (group == prHint) {
        if (auto* cell = dynamic_cast<TXLCell*>(source))
            SetHint(cell->GetHint());
        return;
    }
    TXLProCell::AssignGroup(source, group, mask);
}

void TXLCell::WriteData(QIODevice& stream)
{
    TXLSection* section = GetSection();
    // A resolved style is written as its index, an unresolved one as the number read earlier.
    const TXLStyle* style = section->CellStyle(this);
    const int pending = section->CellStyleNumber(this);
    // With neither, prBasedOn would write -1, so the group is dropped from the set first.
    if (GetProps().Contains(prBasedOn) && !style && pending < 0) {
        TXLProps props = GetProps();
        props.Exclude(prBasedOn);
        SetPropsDirect(props);
    }
    // After the base data come the hint, then the style number; ReadData reads them back in that
    // order.
    TXLPersistent::WriteData(stream);
    if (GetProps().Contains(prHint))
        WriteString(stream, GetHint());
    if (GetProps().Contains(prBasedOn))
        WriteInteger(stream, style ? style->Index() : pending);
}

void TXLCell::ReadData(QIODevice& stream)
{
    TXLPersistent::ReadData(stream);
    const TXLProps props = GetProps();
    if (props.Contains(prHint)) {
        const ql::AnsiString hint = ReadString(stream);
        SetHint(hint);
    }
    if (props.Contains(prBasedOn))
        GetSection()->SetCellStyleNumber(this, ReadInteger(stream));
}

int TXLCell::PendingStyleNumber() const
{
    return GetSection()->CellStyleNumber(this);
}

ql::AnsiString TXLCell::GetHint()
{
    if (!GetProps().Contains(prHint))
        return {};
    return GetSection()->GetHintText(this);
}

void TXLCell::SetHint(const ql::AnsiString& text)
{
    TXLSection* section = GetSection();
    // A non-empty text is stored and notified; an empty one deletes any stored hint and then
    // removes prHint from the set.
    if (!text.empty()) {
        section->SetHintText(this, text);
        Changed(prHint, 0);
        return;
    }
    if (GetProps().Contains(prHint)) {
        section->DeleteHint(this);
        Changed(prHint, 0);
    }
    TXLProps props = GetProps();
    props.Exclude(prHint);
    // SetProps sees prHint go and inherits the group from the cell's source.
    SetProps(props);
}

void TXLCell::RequestRepaint()
{
    // The flag is set even with no grid, so Invalidate will not call again until it is cleared.
    SetFlag(flRepaint);
    TXLSection* section = GetSection();
    if (section->Sheet()->GridCount() > 0)
        section->Sheet()->NotifyInvalidateCells(section->Sector(), GetRect(), false);
}

QSize TXLCell::GetTextExtent(QPainter& canvas)
{
    const TXLText& text = GetTextValue();
    if (text.IsEmpty())
        return QSize(0, 0);
    // The cell's own font is put on the caller's canvas and left there; otherwise the canvas's
    // current font is measured.
    if (HasFont())
        canvas.setFont(FontInForce().ToQFont());
    const QFontMetrics fm(canvas.font());
    const QString s = ql::fromAnsi(text.View());
    // 4 pixels of padding plus the indent; the line count starts at one more than the count of CR
    // characters.
    const int width = fm.horizontalAdvance(s) + 4 + GetIndent();
    int lines = int(s.count(QLatin1Char('\r'))) + 1;
    if (GetWrapMode() == wmWrapWords) {
        TXLSection* section = GetSection();
        TXLCustomSheet* sheet = section->Sheet();
        const TXLRect r = GetRect();
        int spanned = 0;
        for (int c = r.Left; c < r.Right; ++c)
            spanned += sheet->GetSize(section->SectionToSheet(QPoint(c, r.Top)).x(), axCols);
        // Columns of no width leave the line-break count standing.
        if (spanned > 0) {
            // Wrapped lines are estimated: width 100 over 60 spanned pixels gives int(120 / 60) =
            // 2, and 2 * 60 differs from 100, so 3.
            int n = int(width * 1.2 / spanned);
            if (n * spanned != width)
                ++n;
            lines = std::max(lines, n);
        }
    }
    const int th = fm.height();
    // A quarter line is added: a font height of 16 with 3 lines gives 48 + 4 = 52.
    return QSize(width, th * lines + th * 25 / 100);
}

} // namespace ql
