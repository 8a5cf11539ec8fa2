#pragma once
// Property sets: the one set of properties that cells, ranges and styles share, gathered in
// ten groups. A set either holds a group itself ("own", recorded in Props) or inherits it
// from the style it is based on and finally from its section's base style.
//
// Every change goes through the virtual Changed(group, mask). Setters compare with the
// current value and store and notify only on a change, except on sets with the write-always
// flag (ranges and styles), which store and notify every time.
//
// The twelve raw items (eight border sides, colour, frame, cell styles, layout) are kept by
// the subclass; the base reaches them only through GetItem and SetItem.
#include "XLColors.h"
#include "XLExtra.h"
#include "XLFonts.h"
#include "XLManager.h"
#include "XLStream.h"
#include "XLTypes.h"

#include <QIODevice>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>

namespace ql {

// Raw item numbers beyond the sides.
enum TXLItem : uint8_t { itColor = 8, itFrame = 9, itStyles = 10, itLayout = 11 };
inline constexpr int XLItemCount = 12;

// The group that holds a raw item.
TXLProp GroupOfItem(int item);

// A border line: Width 0 (none) to 3, and a colour.
struct TXLLine {
    uint8_t Width = 0;
    TColor Color = clNone;

    // 0 for no line; else the colour's bits 0-28 and 31 with the width in bits 29-30.
    uint32_t Pack() const
    {
        if (Width == 0 || Color == clNone)
            return 0;
        return (uint32_t(Color) & 0x9FFFFFFFu) | (uint32_t(Width & 3) << 29);
    }
    static TXLLine Unpack(uint32_t packed);
    friend bool operator==(const TXLLine&, const TXLLine&) = default;
};

TXLLine XLLine(TColor color, uint8_t width);

struct TXLLayout {
    THorzAlign HorzAlign = haLeft;
    TVertAlign VertAlign = vaTop;
    uint16_t Indent = 0;
    TWrapMode WrapMode = wmClip;

    // Indent in bits 0-15, HorzAlign 16-19, VertAlign 20-23, WrapMode 24-27; 0 is all defaults.
    uint32_t Pack() const;
    static TXLLayout Unpack(uint32_t packed);
    friend bool operator==(const TXLLayout&, const TXLLayout&) = default;
};

// A whole format to write in one pass (TXLPersistent::SetFormatItems): the raw items named in
// Mask, as SetItem takes them (lines and the layout packed), and a font to take as
// SetFontInForce does (none: the font stays).
struct TXLFormatItems {
    std::array<int32_t, XLItemCount> Items {};
    uint16_t Mask = 0;
    const TFont* Font = nullptr;

    void Set(int item, int32_t value)
    {
        Items[size_t(item)] = value;
        Mask = uint16_t(Mask | (1u << item));
    }
    bool Has(int item) const { return (Mask >> item) & 1u; }
};

struct TXLControl {
    TXLCellClass CellClass = nullptr;
    int32_t Editor = 0;
    ql::AnsiString Format;
};

class TXLPersistent {
    Q_GADGET
    Q_PROPERTY(XLTypes::TXLFrame Frame READ GetFrame WRITE SetFrame)
    Q_PROPERTY(XLTypes::THorzAlign HorzAlign READ GetHorzAlign WRITE SetHorzAlign)
    Q_PROPERTY(XLTypes::TVertAlign VertAlign READ GetVertAlign WRITE SetVertAlign)
    Q_PROPERTY(int Indent READ GetIndent WRITE SetIndentValue)
    Q_PROPERTY(XLTypes::TWrapMode WrapMode READ GetWrapMode WRITE SetWrapMode)
    Q_PROPERTY(int Sides READ SidesBits WRITE SetSidesBits)
    Q_PROPERTY(TFont* Font READ GetFont WRITE SetFont)
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Styles READ StylesBits WRITE SetStylesBits)
    Q_PROPERTY(QString Format READ FormatText WRITE SetFormatText)
    Q_PROPERTY(QString Formula READ FormulaText WRITE SetFormulaText)
    Q_PROPERTY(int RelationShipD READ GetRelationShipD WRITE SetRelationShipD)
    Q_PROPERTY(QString RelationShipDb READ RelationShipDbText WRITE SetRelationShipDbText)
    Q_PROPERTY(int Props READ PropsBits WRITE SetPropsBits)
    Q_PROPERTY(int Editor READ GetEditor WRITE SetEditor)
    Q_PROPERTY(int EditorCount READ GetEditorCount)
    // Set-valued properties are kept as bits; these name the enumeration of their members.
    Q_CLASSINFO("SetOf:Sides", "TXLSide")
    Q_CLASSINFO("SetOf:Styles", "TXLCellStyle")
    Q_CLASSINFO("SetOf:Props", "TXLProp")

public:
    // State flags.
    enum : uint8_t {
        flEditing = 1, // attached to an in-place editor
        flRepaint = 2, // a repaint of the cell is requested
        flWriteAlways = 8, // setters store and notify even for an equal value (ranges, styles)
        flSuppress = 16, // Changed marks no group own; ranges pass no change on
        flTextStale = 32, // the cached display text is stale
        flUnionOrigin = 64, // top-left cell of a merged range
    };

    // owner: a cell's row, a range's view pane, a base style's sheet, a named style's styler.
    explicit TXLPersistent(void* owner);
    TXLPersistent(const TXLPersistent&) = delete;
    TXLPersistent& operator=(const TXLPersistent&) = delete;
    virtual ~TXLPersistent();

    // The meta-object of the object's own class; every subclass that declares Q_GADGET
    // overrides it, so that properties are found by name through a base pointer.
    virtual const QMetaObject* metaObject() const { return &staticMetaObject; }

    void* GetOwner() const { return m_owner; }

    uint8_t Flags() const { return m_flags; }
    bool HasFlag(uint8_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(uint8_t flag) { m_flags = uint8_t(m_flags | flag); }
    void ClearFlag(uint8_t flag) { m_flags = uint8_t(m_flags & ~flag); }
    // Runs f between BeginChanges and EndChanges; the bracket closes also when f throws.
    template <class F> void WithChanges(F&& f)
    {
        XLBracketed([this] { BeginChanges(); }, [this] { EndChanges(); }, f);
    }
    // Runs f with flSuppress set, leaving the flag as it was afterwards, also when f throws.
    template <class F> void WithSuppressed(F&& f)
    {
        struct Restore {
            TXLPersistent* self;
            bool was;
            ~Restore()
            {
                if (!was)
                    self->ClearFlag(flSuppress);
            }
        } restore { this, HasFlag(flSuppress) };
        SetFlag(flSuppress);
        f();
    }

    // Copies every group from another property set: Props is emptied without inheriting, then
    // each group 0 to 9 is assigned with mask 0, so each setter that changes something marks
    // its group own. Raises EXLGridError for none.
    virtual void Assign(TXLPersistent* source);

    // Supplied by every subclass.
    virtual TXLPersistent* GetBasedOn() = 0;
    virtual void SetBasedOn(TXLPersistent* style) = 0;
    virtual TXLCellClass GetCellClass() = 0;
    virtual void SetCellClass(TXLCellClass cellClass) = 0;
    // The raw item; uniform tells whether it is the same over the whole set.
    virtual int32_t GetItem(int item, bool& uniform) = 0;
    virtual void SetItem(int item, int32_t value) = 0;
    // Every raw item, each as GetItem reads it; a subclass that finds them all in one place
    // reads them in one pass (storing a million cells reads every item of each).
    virtual void GetItems(std::array<int32_t, XLItemCount>& items);

    // As SetItem for each item of the format in turn, then SetFontInForce and SetLayout (the
    // layout item), as one change: the set ends the same and its groups notify as there. A cell
    // writes the items in one pass, with one range check and each repaint request sent once.
    void SetFormatItems(const TXLFormatItems& format);

    // Marks the group own (unless suppressed); overrides repaint and pass changes on.
    virtual void Changed(TXLProp group, int /*mask*/)
    {
        if (!HasFlag(flSuppress) && unsigned(group) <= 15)
            m_props.Include(group);
    }
    // Copies one group (with mask 0) or the parts of it that mask names, through the setters.
    virtual void AssignGroup(TXLPersistent* source, TXLProp group, int mask);
    // The first set along the based-on chain that holds the group, none when no one does.
    virtual TXLPersistent* GetGroupSource(TXLProp group);
    // The payload of the grid stream's block.
    virtual void ReadData(QIODevice& stream);
    virtual void WriteData(QIODevice& stream);
    // Empty here; the value classes format their value.
    virtual ql::AnsiString GetDisplayText();
    // True for styles (border groups are copied only from them).
    virtual bool IsStyle() const { return false; }

    int32_t GetItem(int item)
    {
        bool uniform = false;
        return GetItem(item, uniform);
    }

    // Copies the group from its source with the suppress flag set, so the set does not make it own.
    void InheritGroup(TXLProp group, int mask);

    // A block: int32 length (itself included), then the payload.
    void WriteBlock(QIODevice& stream);
    // False when the payload failed; the stream is left after the block in every case.
    // A block length that cannot be right (below 4, beyond the stream) raises EXLGridError.
    bool ReadBlock(QIODevice& stream);

    TXLProps GetProps() const { return m_props; }
    // Props replaced without inheriting or notifying (stream readers, base styles, loading).
    void SetPropsDirect(TXLProps value) { m_props = value; }
    // Groups that become inherited take the inherited value; groups that become own keep theirs.
    void SetProps(TXLProps value);

    // The own font, created on first use with the inherited font copied in; changing it makes
    // the font group own.
    TFont* GetFont();
    // Assigns the given font to the own font.
    void SetFont(TFont* font);
    // The font in force, read without making one of the set's own (GetFont would): the set's
    // font, else the inherited one, else the default.
    const TFont& FontInForce();
    // Sets the font's value as SetFont does (one notification when it differed), sharing an
    // equal font with other sets rather than keeping a copy, unless this set's font was handed
    // out for changing in place.
    void SetFontValue(const TFont& font);
    // As changing GetFont()'s font in place to value: an inherited font is taken without a
    // notification, then one notification when value differs; shared as SetFontValue is.
    void SetFontInForce(const TFont& value);
    // True when the set keeps font, format, formula and link in an extra that equal sets share.
    bool SharesExtra() const { return m_extra && m_extra->pooled; }
    // Both sets hold the very same shared extra.
    bool SharesExtraWith(const TXLPersistent& other) const { return SharesExtra() && m_extra == other.m_extra; }

    TColor GetColor() { return GetItem(itColor); }
    void SetColor(TColor value) { SetItem(itColor, value); }
    TXLFrame GetFrame() { return TXLFrame(GetItem(itFrame)); }
    void SetFrame(TXLFrame value) { SetItem(itFrame, int32_t(value)); }
    TXLCellStyles GetStyles() { return TXLCellStyles::FromBits(uint8_t(GetItem(itStyles))); }
    void SetStyles(TXLCellStyles value) { SetItem(itStyles, value.ToBits()); }

    TXLLine GetLine(TXLSide side) { return TXLLine::Unpack(uint32_t(GetItem(side))); }
    void SetLine(TXLSide side, const TXLLine& line) { SetItem(side, int32_t(line.Pack())); }
    void SetLines(TXLSides sides, const TXLLine& line);
    // The sides whose line is non-zero and the same over the whole set.
    TXLSides GetSides();
    // Missing sides get a black line of width 1, sides not in value lose their line.
    void SetSides(TXLSides value);

    TXLLayout GetLayout() { return TXLLayout::Unpack(uint32_t(GetItem(itLayout))); }
    void SetLayout(const TXLLayout& value);
    THorzAlign GetHorzAlign() { return GetLayout().HorzAlign; }
    void SetHorzAlign(THorzAlign value);
    TVertAlign GetVertAlign() { return GetLayout().VertAlign; }
    void SetVertAlign(TVertAlign value);
    int GetIndent() { return GetLayout().Indent; }
    void SetIndent(uint16_t value);
    TWrapMode GetWrapMode() { return GetLayout().WrapMode; }
    void SetWrapMode(TWrapMode value);

    TXLControl GetControl();
    void SetControl(const TXLControl& value);

    int GetEditor() const { return m_editor; }
    // Out of range (below 0 or not below EditorCount) becomes 0.
    void SetEditor(int value);
    int GetEditorCount();
    TXLEditorClass GetEditorClass();
    void SetEditorClass(TXLEditorClass editor);

    const ql::AnsiString& GetFormat() const { return m_extra ? m_extra->format : EmptyText(); }
    void SetFormat(const ql::AnsiString& value);
    // The format before the first "|".
    ql::AnsiString FormatMask() const;

    const ql::AnsiString& GetFormula() const { return m_extra ? m_extra->formula : EmptyText(); }
    // Stored without notification; no group becomes own.
    void SetFormula(const ql::AnsiString& value);

    int GetRelationShipD() const { return m_extra ? m_extra->relationShipD : 0; }
    void SetRelationShipD(int value);
    const ql::AnsiString& GetRelationShipDb() const { return m_extra ? m_extra->relationShipDb : EmptyText(); }
    void SetRelationShipDb(const ql::AnsiString& value);

    // Property table accessors: texts as QString (Windows-1251 inside), sets as bits.
    QString FormatText() const;
    void SetFormatText(const QString& value);
    QString FormulaText() const;
    void SetFormulaText(const QString& value);
    QString RelationShipDbText() const;
    void SetRelationShipDbText(const QString& value);
    int SidesBits() { return GetSides().ToBits(); }
    void SetSidesBits(int value) { SetSides(TXLSides::FromBits(uint8_t(value))); }
    int StylesBits() { return GetStyles().ToBits(); }
    void SetStylesBits(int value) { SetStyles(TXLCellStyles::FromBits(uint8_t(value & 0x1F))); }
    int PropsBits() const { return m_props.ToBits(); }
    void SetPropsBits(int value) { SetProps(TXLProps::FromBits(uint16_t(value & AllXLProps.ToBits()))); }
    void SetIndentValue(int value) { SetIndent(uint16_t(qBound(0, value, 65535))); }

protected:
    // Around a setter that changes several items or notifies more than once, so that owners can
    // count it as one change.
    virtual void BeginChanges() { }
    virtual void EndChanges() { }
    // The raw items of mask, as SetItem writes each of them in turn; cells write them in one
    // pass.
    virtual void PutItems(const std::array<int32_t, XLItemCount>& items, uint16_t mask);
    // For subclasses: the editor index without notification.
    void SetEditorDirect(int value) { m_editor = value; }
    // The font created without inheriting, as the setters want it.
    TFont* OwnFont();
    bool HasFont() const { return m_extra && m_extra->font; }

private:
    friend class XLChangeScope;
    TFont* CreateFont(bool inherit);
    void StoreLayout(const TXLLayout& layout, int mask);

    // What most cells never have lives apart, so a plain cell pays one pointer for all of it,
    // and sets with equal ones share one (XLExtra.h).
    // The extra to change in place, made private first (the font's pointer may be handed out).
    TXLExtra& PrivateExtra();
    // Applies change to a copy of the extra and takes the shared one equal to the result; a
    // private extra is changed in place.
    template <class F> void ChangeExtra(F&& change);
    static const ql::AnsiString& EmptyText();
    static const TFont& DefaultFont();
    // Without a font, the inherited one becomes the set's without a notification (as GetFont
    // makes it), shared.
    void InheritFontValue();
    // The font taken as a value: a private extra gets a copy; otherwise the set takes the
    // shared extra equal to its own with this font (ChangeExtra without building the value).
    void ShareFont(const TFont& font);
    // AssignGroup's parts of a font (mask bits as there), one shared value after each part so
    // each part that differs notifies as the font's own setter does.
    void AssignFontParts(const TFont& from, int mask);

    TXLExtra* m_extra = nullptr;
    void* m_owner;
    int32_t m_editor = 0;
    TXLProps m_props;
    // Last, so that a subclass may place a byte of its own in the padding after it.
    uint8_t m_flags = 0;
};

// Reading and writing published properties by name through the object's own meta-object.
// Enumerations read and write as their names when given a text; an unknown name fails.
QVariant ReadXLProperty(TXLPersistent* object, const char* name);
bool WriteXLProperty(TXLPersistent* object, const char* name, const QVariant& value);

} // namespace ql
