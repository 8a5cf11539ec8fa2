/*
 * Implements property sets: lines and layouts packed into 32-bit items, property groups inherited
 * along GetBasedOn, fonts and other rare data kept in an extra that is copied on write, block
 * streaming, and access to properties by name. A set's m_props marks the groups it holds itself;
 * any other group is copied from the first set in its chain that holds it, through InheritGroup
 * and AssignGroup. The extra is either pooled and shared, and then replaced by a pooled copy on
 * each change, or private and changed in place, which PrivateExtra forces. A set's stored data
 * goes through WriteBlock and ReadBlock, which frame it with its length.
 */
#include "XLCells.h"
#include "Log.h"

#include <QMetaProperty>

namespace ql {

TXLProp GroupOfItem(int item)
{
    // The four named items map to their own groups; every other item, the side lines, maps to
    // prBorder.
    switch (item) {
    case itColor:
        return prColor;
    case itFrame:
        return prFrame;
    case itStyles:
        return prStyles;
    case itLayout:
        return prLayout;
    default:
        return prBorder;
    }
}

// ---- TXLLine, TXLLayout ----

TXLLine TXLLine::Unpack(uint32_t packed)
{
    // 0 means no line; otherwise the width is bits 29 and 30 and the colour is what remains under
    // the mask.
    if (packed == 0)
        return TXLLine {};
    return TXLLine { uint8_t((packed >> 29) & 3), TColor(packed & 0x9FFFFFFFu) };
}

TXLLine XLLine(TColor color, uint8_t width)
{
    return TXLLine { width, color };
}

uint32_t TXLLayout::Pack() const
{
    // Indent in the low 16 bits, then 4 bits each for horizontal, vertical and wrap: Indent 3 with
    // HorzAlign 2 packs to 0x20003, and bits 28 and up stay zero.
    return uint32_t(Indent) | (uint32_t(HorzAlign & 0xF) << 16) | (uint32_t(VertAlign & 0xF) << 20)
        | (uint32_t(WrapMode & 0xF) << 24);
}

TXLLayout TXLLayout::Unpack(uint32_t packed)
{
    TXLLayout l;
    l.Indent = uint16_t(packed & 0xFFFF);
    l.HorzAlign = THorzAlign((packed >> 16) & 0xF);
    l.VertAlign = TVertAlign((packed >> 20) & 0xF);
    l.WrapMode = TWrapMode((packed >> 24) & 0xF);
    return l;
}

// ---- TXLPersistent ----

TXLPersistent::TXLPersistent(void* owner)
    : m_owner(owner)
{
}

TXLPersistent::~TXLPersistent()
{
    XLReleaseExtra(m_extra);
}

TXLExtra& TXLPersistent::PrivateExtra()
{
    // A private extra is used as is; a pooled one may be shared with other sets, so it is copied
    // and the shared one released.
    if (m_extra && !m_extra->pooled)
        return *m_extra;
    auto* own = m_extra ? new TXLExtra(*m_extra) : new TXLExtra;
    XLReleaseExtra(m_extra);
    m_extra = own;
    // The font's callback is bound to this set again, so changes to the copy notify its new owner.
    if (own->font)
        own->font->OnChange = [this] { Changed(prFont, 0); };
    return *own;
}

template <class F> void TXLPersistent::ChangeExtra(F&& change)
{
    // A private extra changes in place without going to the pool.
    if (m_extra && !m_extra->pooled) {
        change(*m_extra);
        return;
    }
    TXLExtra value = m_extra ? TXLExtra(*m_extra) : TXLExtra();
    change(value);
    // The changed copy goes to the pool, which hands back the shared entry this set then holds.
    TXLExtra* shared = XLShareExtra(std::move(value));
    XLReleaseExtra(m_extra);
    m_extra = shared;
}

const ql::AnsiString& TXLPersistent::EmptyText()
{
    // One empty string for the whole program, returned by reference.
    static const ql::AnsiString empty;
    return empty;
}

void TXLPersistent::SetRelationShipD(int value)
{
    // These relation fields change without a Changed notification.
    if (value != GetRelationShipD())
        ChangeExtra([&](TXLExtra& e) { e.relationShipD = value; });
}

void TXLPersistent::SetRelationShipDb(const ql::AnsiString& value)
{
    if (value != GetRelationShipDb())
        ChangeExtra([&](TXLExtra& e) { e.relationShipDb = value; });
}

void TXLPersistent::Assign(TXLPersistent* source)
{
    if (!source)
        RaiseGridError("Cannot assign a nil to a property set");
    if (source == this)
        return;
    // All own groups are cleared, then every group from prBasedOn to prHint is copied whole (mask
    // 0) inside one WithChanges.
    WithChanges([&] {
        m_props = TXLProps();
        for (int g = prBasedOn; g <= prHint; ++g)
            AssignGroup(source, TXLProp(g), 0);
    });
}

void TXLPersistent::GetItems(std::array<int32_t, XLItemCount>& items)
{
    // Per-item forms for sets without layers; TXLProCell and TXLCell override them.
    for (int item = 0; item < XLItemCount; ++item)
        items[size_t(item)] = GetItem(item);
}

void TXLPersistent::PutItems(const std::array<int32_t, XLItemCount>& items, uint16_t mask)
{
    for (int item = 0; item < XLItemCount; ++item) {
        if ((mask >> item) & 1u)
            SetItem(item, items[size_t(item)]);
    }
}

void TXLPersistent::SetFormatItems(const TXLFormatItems& format)
{
    WithChanges([&] {
        std::array<int32_t, XLItemCount> items = format.Items;
        uint16_t mask = format.Mask;
        // As SetLayout: an equal layout is not written and does not notify.
        bool layout = false;
        if (format.Has(itLayout)) {
            // Pack(Unpack(p)) keeps p's low 28 bits: layouts are equal when those are.
            constexpr uint32_t packedBits = 0x0FFFFFFFu;
            const uint32_t value = uint32_t(items[itLayout]) & packedBits;
            // Unless flWriteAlways is set, an equal layout is dropped from the mask; a written one
            // has bits 28 and up cleared.
            layout = HasFlag(flWriteAlways) || (uint32_t(GetItem(itLayout)) & packedBits) != value;
            if (layout)
                items[itLayout] = int32_t(value);
            else
                mask = uint16_t(mask & ~(1u << itLayout));
        }
        // Items go in one PutItems call; the font and the layout notification follow it.
        PutItems(items, mask);
        if (format.Font)
            SetFontInForce(*format.Font);
        if (layout)
            Changed(prLayout, 0);
    });
}

TXLPersistent* TXLPersistent::GetGroupSource(TXLProp group)
{
    // The chain is short (a cell, its style); the bound only guards against a loop.
    TXLPersistent* p = this;
    // At the chain's end or after 64 steps there is no source, so a loop in GetBasedOn yields null
    // instead of hanging.
    for (int steps = 0; p && steps < 64; ++steps) {
        if (p->m_props.Contains(group))
            return p;
        p = p->GetBasedOn();
    }
    return nullptr;
}

void TXLPersistent::InheritGroup(TXLProp group, int mask)
{
    TXLPersistent* source = GetGroupSource(group);
    // Nothing to copy when no set holds the group or when this set holds it.
    if (!source || source == this)
        return;
    WithSuppressed([&] { AssignGroup(source, group, mask); });
}

void TXLPersistent::SetProps(TXLProps value)
{
    if (value == m_props)
        return;
    // Groups whose flag flipped are inherited again: going from {prColor} to {prFont}, prColor now
    // comes from the source, while prFont is held, so InheritGroup leaves it.
    const TXLProps changed = value ^ m_props;
    m_props = value;
    for (int g = prBasedOn; g <= prHint; ++g) {
        if (changed.Contains(TXLProp(g)))
            InheritGroup(TXLProp(g), 0);
    }
}

void TXLPersistent::AssignGroup(TXLPersistent* source, TXLProp group, int mask)
{
    if (!source)
        return;
    switch (group) {
    case prBasedOn:
        // The based-on group carries the style, the formula and both relation fields together.
        SetBasedOn(source->GetBasedOn());
        SetFormula(source->GetFormula());
        SetRelationShipDb(source->GetRelationShipDb());
        SetRelationShipD(source->GetRelationShipD());
        break;
    case prControl:
        // Mask 0 copies the whole control; otherwise bit 1 is the class, 2 the editor and 4 the
        // format, and editor and format follow only when the classes now match.
        if (mask == 0) {
            SetControl(source->GetControl());
            break;
        }
        if (mask & 1)
            SetCellClass(source->GetCellClass());
        if (GetCellClass() != source->GetCellClass())
            break;
        if (mask & 2)
            SetEditor(source->GetEditor());
        if (mask & 4)
            SetFormat(source->GetFormat());
        break;
    case prLayout: {
        const TXLLayout l = source->GetLayout();
        // Mask 0 copies the whole layout; bits 1, 2, 4 and 8 pick horizontal, vertical, indent and
        // wrap, the same masks StoreLayout reports.
        if (mask == 0) {
            SetLayout(l);
            break;
        }
        if (mask & 1)
            SetHorzAlign(l.HorzAlign);
        if (mask & 2)
            SetVertAlign(l.VertAlign);
        if (mask & 4)
            SetIndent(l.Indent);
        if (mask & 8)
            SetWrapMode(l.WrapMode);
        break;
    }
    case prColor:
        SetColor(source->GetColor());
        break;
    case prFont: {
        // A copy: changing this set may free a shared extra that held the source's font.
        const TFont from(source->FontInForce());
        // Mask 0 copies the whole font; otherwise bits 1 to 8 are bold, italic, underline and
        // strike-out, 16 the name, 32 the height, 64 the colour and 128 the charset.
        if (mask == 0) {
            SetFontValue(from);
            break;
        }
        // Without a private extra the parts go through AssignFontParts, which stores each changed
        // font through SetFontValue.
        if (!(m_extra && !m_extra->pooled)) {
            AssignFontParts(from, mask);
            break;
        }
        TFont* to = GetFont();
        if (mask & 16)
            to->SetName(from.GetName());
        if (mask & 64)
            to->SetColor(from.GetColor());
        if (mask & 128)
            to->SetCharset(from.GetCharset());
        // The size is copied as the height: the pixel value is what the font holds, so
        // nothing is lost to rounding through points.
        if (mask & 32)
            to->SetHeight(from.GetHeight());
        const TFontStyle styles[] = { fsBold, fsItalic, fsUnderline, fsStrikeOut };
        for (int i = 0; i < 4; ++i) {
            if (mask & (1 << i)) {
                TFontStyles s = to->GetStyle();
                if (from.GetStyle().Contains(styles[i]))
                    s.Include(styles[i]);
                else
                    s.Exclude(styles[i]);
                to->SetStyle(s);
            }
        }
        break;
    }
    case prBorder:
        // Only a style gives borders, and only the sides it holds uniformly (GetSides) are copied.
        if (!source->IsStyle())
            break;
        {
            const TXLSides sides = source->GetSides();
            for (int s = sLeft; s <= sVInside; ++s) {
                if (sides.Contains(TXLSide(s)))
                    SetLine(TXLSide(s), source->GetLine(TXLSide(s)));
            }
        }
        break;
    case prFrame:
        SetFrame(source->GetFrame());
        break;
    case prStyles:
        SetStyles(source->GetStyles());
        break;
    case prValue:
    // Value and hint are copied by the value and cell classes' overrides.
    case prHint:
        break;
    }
}

TFont* TXLPersistent::CreateFont(bool inherit)
{
    TXLExtra& extra = PrivateExtra();
    // Any earlier font is replaced by a new one named Arial, then filled from the source when
    // asked.
    extra.font = std::make_unique<TFont>();
    extra.font->SetName("Arial");
    if (inherit)
        InheritGroup(prFont, 0);
    // The callback is set after inheriting, so filling the new font does not notify.
    extra.font->OnChange = [this] { Changed(prFont, 0); };
    return extra.font.get();
}

TFont* TXLPersistent::GetFont()
{
    // GetFont starts a missing font from the inherited one, OwnFont from the default.
    return HasFont() ? PrivateExtra().font.get() : CreateFont(true);
}

TFont* TXLPersistent::OwnFont()
{
    return HasFont() ? PrivateExtra().font.get() : CreateFont(false);
}

const TFont& TXLPersistent::FontInForce()
{
    // Along the sources in a loop: a cell's font is mostly its base style's.
    for (TXLPersistent* p = this;;) {
        // The first set along the chain with a font of its own gives it; a chain that ends, or
        // points back at itself, gives the default.
        if (p->HasFont())
            return *p->m_extra->font;
        TXLPersistent* source = p->GetGroupSource(prFont);
        if (!source || source == p)
            return DefaultFont();
        p = source;
    }
}

const TFont& TXLPersistent::DefaultFont()
{
    // What a set's font starts as (CreateFont).
    static const TFont font = [] {
        TFont f;
        f.SetName("Arial");
        return f;
    }();
    return font;
}

void TXLPersistent::SetFontValue(const TFont& font)
{
    // A private extra goes through SetFont, which edits its own font object.
    if (m_extra && !m_extra->pooled) {
        SetFont(const_cast<TFont*>(&font));
        return;
    }
    // As SetFont: without a font the set starts from the default one, which an equal value
    // leaves unnotified.
    const TFont& current = HasFont() ? *m_extra->font : DefaultFont();
    const bool same = current.Equals(font);
    // Equal to an own font: nothing is written, and only flWriteAlways notifies. Equal to the
    // default with no font: the font is still stored, but again only flWriteAlways notifies.
    if (same && HasFont()) {
        if (HasFlag(flWriteAlways))
            Changed(prFont, 0);
        return;
    }
    ShareFont(font);
    if (!same || HasFlag(flWriteAlways))
        Changed(prFont, 0);
}

void TXLPersistent::ShareFont(const TFont& font)
{
    // A private extra stores its own copy in place; otherwise the pool gives an extra holding the
    // font.
    if (m_extra && !m_extra->pooled) {
        m_extra->font = std::make_unique<TFont>(font);
        return;
    }
    TXLExtra* shared = XLShareExtraWithFont(m_extra, font);
    XLReleaseExtra(m_extra);
    m_extra = shared;
}

void TXLPersistent::InheritFontValue()
{
    if (HasFont())
        return;
    // Copied first, as in AssignGroup's font case, before ShareFont replaces the extra.
    const TFont inherited(FontInForce());
    ShareFont(inherited);
}

void TXLPersistent::SetFontInForce(const TFont& value)
{
    if (m_extra && !m_extra->pooled) {
        GetFont()->Assign(value);
        return;
    }
    if (!HasFont() && !FontInForce().Equals(value)) {
        // Taking the inherited font and changing it in one step: nothing sees the state between.
        ShareFont(value);
        Changed(prFont, 0);
        return;
    }
    // With a font held, or an inherited one equal to the value, the font is made own and then set,
    // which notifies only on a difference.
    InheritFontValue();
    SetFontValue(value);
}

void TXLPersistent::AssignFontParts(const TFont& from, int mask)
{
    InheritFontValue();
    // Each part starts from the font in force, which InheritFontValue made the set's own, changes
    // one field and writes the whole font back, so each part may notify on its own.
    const auto part = [&](auto&& set) {
        TFont value(FontInForce());
        set(value);
        SetFontValue(value);
    };
    if (mask & 16)
        part([&](TFont& v) { v.SetName(from.GetName()); });
    if (mask & 64)
        part([&](TFont& v) { v.SetColor(from.GetColor()); });
    if (mask & 128)
        part([&](TFont& v) { v.SetCharset(from.GetCharset()); });
    if (mask & 32)
        part([&](TFont& v) { v.SetHeight(from.GetHeight()); });
    const TFontStyle styles[] = { fsBold, fsItalic, fsUnderline, fsStrikeOut };
    for (int i = 0; i < 4; ++i) {
        if (mask & (1 << i))
            part([&](TFont& v) {
                TFontStyles s = v.GetStyle();
                if (from.GetStyle().Contains(styles[i]))
                    s.Include(styles[i]);
                else
                    s.Exclude(styles[i]);
                v.SetStyle(s);
            });
    }
}

void TXLPersistent::SetFont(TFont* font)
{
    if (!font)
        return;
    // Shared or missing extras take the value path, which keeps the font in the pool.
    if (!(m_extra && !m_extra->pooled)) {
        SetFontValue(*font);
        return;
    }
    TFont* own = OwnFont();
    if (font == own)
        return;
    // An equal font is not assigned; flWriteAlways still fires the font's change callback.
    if (own->Equals(*font)) {
        if (HasFlag(flWriteAlways))
            own->Changed();
        return;
    }
    own->Assign(*font);
}

void TXLPersistent::SetLines(TXLSides sides, const TXLLine& line)
{
    WithChanges([&] {
        // Packed once; each chosen side is one SetItem, all inside a single WithChanges.
        const int32_t packed = int32_t(line.Pack());
        for (int s = sLeft; s <= sVInside; ++s) {
            if (sides.Contains(TXLSide(s)))
                SetItem(s, packed);
        }
    });
}

TXLSides TXLPersistent::GetSides()
{
    TXLSides sides;
    for (int s = sLeft; s <= sVInside; ++s) {
        bool uniform = false;
        // A side counts only when its line is set and the same over the whole rectangle.
        if (GetItem(s, uniform) != 0 && uniform)
            sides.Include(TXLSide(s));
    }
    return sides;
}

void TXLPersistent::SetSides(TXLSides value)
{
    WithChanges([&] {
        const TXLSides shown = GetSides();
        // Newly included sides get a black line of width 1, sides already shown keep their line,
        // and dropped sides are set to 0.
        const int32_t black = int32_t(XLLine(clBlack, 1).Pack());
        for (int s = sLeft; s <= sVInside; ++s) {
            if (value.Contains(TXLSide(s)) && !shown.Contains(TXLSide(s)))
                SetItem(s, black);
        }
        for (int s = sLeft; s <= sVInside; ++s) {
            if (shown.Contains(TXLSide(s)) && !value.Contains(TXLSide(s)))
                SetItem(s, 0);
        }
    });
}

void TXLPersistent::StoreLayout(const TXLLayout& layout, int mask)
{
    WithChanges([&] {
        // The item is written before Changed, so listeners read the new layout; the mask tells
        // which part changed.
        SetItem(itLayout, int32_t(layout.Pack()));
        Changed(prLayout, mask);
    });
}

void TXLPersistent::SetLayout(const TXLLayout& value)
{
    if (HasFlag(flWriteAlways) || !(GetLayout() == value))
        StoreLayout(value, 0);
}

void TXLPersistent::SetHorzAlign(THorzAlign value)
{
    TXLLayout l = GetLayout();
    if (l.HorzAlign != value || HasFlag(flWriteAlways)) {
        l.HorzAlign = value;
        StoreLayout(l, 1);
    }
}

void TXLPersistent::SetVertAlign(TVertAlign value)
{
    TXLLayout l = GetLayout();
    if (l.VertAlign != value || HasFlag(flWriteAlways)) {
        l.VertAlign = value;
        StoreLayout(l, 2);
    }
}

void TXLPersistent::SetIndent(uint16_t value)
{
    TXLLayout l = GetLayout();
    if (l.Indent != value || HasFlag(flWriteAlways)) {
        l.Indent = value;
        StoreLayout(l, 4);
    }
}

void TXLPersistent::SetWrapMode(TWrapMode value)
{
    TXLLayout l = GetLayout();
    if (l.WrapMode != value || HasFlag(flWriteAlways)) {
        l.WrapMode = value;
        StoreLayout(l, 8);
    }
}

TXLControl TXLPersistent::GetControl()
{
    return TXLControl { GetCellClass(), m_editor, GetFormat() };
}

void TXLPersistent::SetControl(const TXLControl& value)
{
    WithChanges([&] {
        SetCellClass(value.CellClass);
        // Editor and format follow only when the class took; a cell, whose SetCellClass does
        // nothing, takes them only when its class already equals the value's.
        if (GetCellClass() == value.CellClass) {
            SetEditor(value.Editor);
            SetFormat(value.Format);
        }
    });
}

int TXLPersistent::GetEditorCount()
{
    return XLManager().GetEditorCount(GetCellClass());
}

void TXLPersistent::SetEditor(int value)
{
    // An index outside the class's editors falls back to 0, so m_editor stays within them.
    if (value < 0 || value >= GetEditorCount())
        value = 0;
    if (value != m_editor || HasFlag(flWriteAlways)) {
        m_editor = value;
        Changed(prControl, 2);
    }
}

TXLEditorClass TXLPersistent::GetEditorClass()
{
    return XLManager().GetEditorClass(GetCellClass(), m_editor);
}

void TXLPersistent::SetEditorClass(TXLEditorClass editor)
{
    // An index of the class's list is in range: SetEditor's check is not needed.
    const int index = XLManager().IndexOfEditor(GetCellClass(), editor);
    if (index >= 0 && (index != m_editor || HasFlag(flWriteAlways))) {
        m_editor = index;
        Changed(prControl, 2);
    }
}

void TXLPersistent::SetFormat(const ql::AnsiString& value)
{
    if (value != GetFormat() || HasFlag(flWriteAlways)) {
        // An extra is created only for a non-empty format; with none, the empty format needs no
        // storage.
        if (m_extra || !value.empty())
            ChangeExtra([&](TXLExtra& e) { e.format = value; });
        // A new format changes the display text, so the cached text goes stale.
        SetFlag(flTextStale);
        Changed(prControl, 4);
    }
}

ql::AnsiString TXLPersistent::FormatMask() const
{
    return TextBeforeChar(GetFormat(), '|');
}

void TXLPersistent::SetFormula(const ql::AnsiString& value)
{
    if (value != GetFormula())
        ChangeExtra([&](TXLExtra& e) { e.formula = value; });
}

ql::AnsiString TXLPersistent::GetDisplayText()
{
    return {};
}

QString TXLPersistent::FormatText() const
{
    return ql::fromAnsi(GetFormat());
}

void TXLPersistent::SetFormatText(const QString& value)
{
    SetFormat(ql::toAnsi(value));
}

QString TXLPersistent::FormulaText() const
{
    return ql::fromAnsi(GetFormula());
}

void TXLPersistent::SetFormulaText(const QString& value)
{
    SetFormula(ql::toAnsi(value));
}

QString TXLPersistent::RelationShipDbText() const
{
    return ql::fromAnsi(GetRelationShipDb());
}

void TXLPersistent::SetRelationShipDbText(const QString& value)
{
    SetRelationShipDb(ql::toAnsi(value));
}

// ---- Stream ----

void TXLPersistent::WriteBlock(QIODevice& stream)
{
    // A 4-byte placeholder for the length goes first and is patched once the end is known; the
    // length counts the placeholder too, so 10 bytes of data write 14.
    const qint64 start = stream.pos();
    WriteInteger(stream, 0);
    WriteData(stream);
    const qint64 end = stream.pos();
    // The patched length must fit the 32-bit field.
    if (end - start > INT32_MAX)
        RaiseGridError("Stream write error");
    StreamSeek(stream, start);
    WriteInteger(stream, int32_t(end - start));
    // The stream is left at the block's end.
    StreamSeek(stream, end);
}

bool TXLPersistent::ReadBlock(QIODevice& stream)
{
    const qint64 start = stream.pos();
    const int32_t length = ReadInteger(stream);
    // A length that points backwards or past the end would misalign or loop whatever follows.
    if (length < 4)
        RaiseGridError("Invalid block length");
    // The rest of the block, length minus the 4 length bytes, must be in the stream before
    // anything is read.
    CheckStreamHolds(stream, qint64(length) - 4);
    bool ok = true;
    try {
        ReadData(stream);
    } catch (...) {
        LogCaught(logGrid(), "Reading a block of a stored sheet");
        ok = false;
    }
    // The stream always moves to the block's end, whether ReadData read less, read more or failed,
    // so the next block starts aligned.
    StreamSeek(stream, start + length);
    return ok;
}

void TXLPersistent::WriteData(QIODevice& stream)
{
    // The own groups go first, as a word; here only font and control add data, and overrides write
    // theirs after.
    WriteWord(stream, m_props.ToBits());
    if (m_props.Contains(prFont)) {
        // The font in force is written, so a held group stores what the set shows even without an
        // own font object.
        const TFont* font = &FontInForce();
        WriteString(stream, font->GetName());
        WriteInteger(stream, font->GetCharset());
        WriteInteger(stream, font->GetStyle().ToBits());
        WriteInteger(stream, font->GetHeight());
        WriteInteger(stream, font->GetColor());
    }
    if (m_props.Contains(prControl)) {
        const TXLCellClass cellClass = GetCellClass();
        // The class ID is written only under flWriteAlways, and ReadData reads it only under the
        // same flag, so both sides must agree.
        if (HasFlag(flWriteAlways))
            WriteInteger(stream, TXLManager::ClassID(cellClass));
        WriteInteger(stream, m_editor);
        int index = -1;
        // A format from the class's list is written as its index; any other as -1 followed by the
        // text.
        if (const TXLFormatList* formats = XLManager().GetFormats(cellClass)) {
            for (size_t i = 0; i < formats->size(); ++i) {
                if ((*formats)[i] == GetFormat()) {
                    index = int(i);
                    break;
                }
            }
        }
        WriteInteger(stream, index);
        if (index < 0)
            WriteString(stream, GetFormat());
    }
}

void TXLPersistent::ReadData(QIODevice& stream)
{
    // Bits of unknown groups are dropped.
    m_props = TXLProps::FromBits(uint16_t(ReadWord(stream) & AllXLProps.ToBits()));
    if (m_props.Contains(prFont)) {
        const ql::AnsiString name = ReadString(stream);
        const int32_t charset = ReadInteger(stream);
        const int32_t style = ReadInteger(stream);
        const int32_t height = ReadInteger(stream);
        const int32_t color = ReadInteger(stream);
        const bool own = m_extra && !m_extra->pooled;
        // A shared or missing extra fills a copy and stores it once through SetFontValue; a
        // private one edits its own font in place.
        TFont value(HasFont() ? *m_extra->font : DefaultFont());
        TFont* font = own ? OwnFont() : &value;
        font->SetName(name);
        // The charset keeps the low byte and the style the four style bits.
        font->SetCharset(uint8_t(charset & 0xFF));
        font->SetStyle(TFontStyles::FromBits(uint8_t(style & 0x0F)));
        font->SetHeight(height);
        font->SetColor(color);
        if (!own)
            SetFontValue(value);
    }
    if (m_props.Contains(prControl)) {
        if (HasFlag(flWriteAlways)) {
            const int32_t id = ReadInteger(stream);
            const TXLCellClass cellClass = XLManager().FindClassByID(id);
            if (!cellClass)
                RaiseGridError("Unknown cell class in stream");
            SetCellClass(cellClass);
        }
        SetEditor(ReadInteger(stream));
        const int32_t index = ReadInteger(stream);
        // -1 carries the text; any other index must fit the list of the class, which the ID read
        // above may have changed.
        if (index == -1) {
            SetFormat(ReadString(stream));
        } else {
            const TXLFormatList* formats = XLManager().GetFormats(GetCellClass());
            if (index < 0 || !formats || index >= int(formats->size()))
                RaiseGridError("Format index out of range");
            SetFormat((*formats)[size_t(index)]);
        }
    }
}

// ---- Properties by name ----

QVariant ReadXLProperty(TXLPersistent* object, const char* name)
{
    if (!object)
        return {};
    const QMetaObject* mo = object->metaObject();
    const int index = mo->indexOfProperty(name);
    if (index < 0)
        return {};
    const QMetaProperty p = mo->property(index);
    QVariant v = p.readOnGadget(object);
    // Enum properties read as their key name.
    if (p.isEnumType())
        return QString::fromLatin1(p.enumerator().valueToKey(v.toInt()));
    return v;
}

bool WriteXLProperty(TXLPersistent* object, const char* name, const QVariant& value)
{
    if (!object)
        return false;
    const QMetaObject* mo = object->metaObject();
    const int index = mo->indexOfProperty(name);
    if (index < 0)
        return false;
    const QMetaProperty p = mo->property(index);
    if (!p.isWritable())
        return false;
    // A string is taken as an enum key; an unknown key writes nothing and returns false.
    if (p.isEnumType() && value.typeId() == QMetaType::QString) {
        bool ok = false;
        const int v = p.enumerator().keyToValue(value.toString().toLatin1().constData(), &ok);
        if (!ok)
            return false;
        return p.writeOnGadget(object, QVariant(v));
    }
    return p.writeOnGadget(object, value);
}

} // namespace ql
