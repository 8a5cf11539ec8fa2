#pragma once
// Values and cells. TXLValue gives a property set a value with typed access and a cached
// display text; TXLCell is the cell object of a sheet: it lives in a row of a section, reads its
// items from the section's layers and tells the sheet of every change. The value classes
// derive from TXLCell and store the value.
//
// A sheet may hold a million cells, so a cell carries only what every cell needs: what few
// cells have (font, format, formula, link, hint, style) is kept apart.
#include "XLCells.h"
#include "XLPool.h"
#include "Variant.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string_view>

class QPainter;

namespace ql {

class TXLSection;
class TXLRow;
class TXLCustomSheet;
class TXLStyle;
class TXLUnion;

enum TXLSector : uint8_t { sCols, sRows, sTitle, sClient };
enum TXLAxis : uint8_t { axCols, axRows };

// An immutable text of Windows-1251 bytes in one pointer; copies share the bytes. Empty costs
// nothing. The count of owners is not atomic: cells belong to the main thread.
class TXLText {
public:
    TXLText() = default;
    explicit TXLText(std::string_view text);
    // The two parts joined, without a text in between.
    TXLText(std::string_view text, std::string_view suffix);
    TXLText(const TXLText& other);
    TXLText(TXLText&& other) noexcept
        : m_rep(other.m_rep)
    {
        other.m_rep = nullptr;
    }
    TXLText& operator=(const TXLText& other);
    TXLText& operator=(TXLText&& other) noexcept;
    ~TXLText() { Release(); }

    std::string_view View() const { return m_rep ? std::string_view(m_rep->data, m_rep->size) : std::string_view(); }
    ql::AnsiString ToString() const { return ql::AnsiString(View()); }
    bool IsEmpty() const { return !m_rep; }
    // True when both share the same bytes (no copy was made).
    bool SharesWith(const TXLText& other) const { return m_rep && m_rep == other.m_rep; }
    friend bool operator==(const TXLText& a, std::string_view b) { return a.View() == b; }

private:
    struct Rep {
        uint32_t refs;
        uint32_t size;
        char data[1];
    };
    void Release();
    Rep* m_rep = nullptr;
};

// What a value needs to draw itself; cell painting fills it.
struct TXLDrawInfo {
    QPainter* Canvas = nullptr;
    TXLLayout Layout;
    // The font in force for the cell, already on the canvas and scaled.
    QFont Font;
    TColor ErrorColor = clRed;
    int Scale = 100;
    // Device pixels the text keeps clear of the rectangle's left and right edges.
    int TextMarginLeft = 2;
    int TextMarginRight = 2;
    bool ShowMarks = false;
    TXLFrame Frame = frNone;
    TXLCellStyles Styles;
    // Section-local position.
    int Col = 0;
    int Row = 0;
};

// Base of the objects a value can hand out through AsObject (item lists, pictures).
class TXLValueObject {
public:
    virtual ~TXLValueObject() = default;
};

class TXLValue : public TXLPersistent {
    Q_GADGET
public:
    explicit TXLValue(void* owner);

    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    // The text at rect (changed in place) with the layout of info.
    virtual void Draw(TXLDrawInfo& info, QRect& rect);

    virtual double GetAsDouble();
    virtual ql::DateTime GetAsDateTime();
    // The integer only when Value holds a 32-bit integer; 0 for every other kind.
    virtual int32_t GetAsInteger();
    virtual ql::AnsiString GetAsString();
    virtual bool GetAsBoolean();
    virtual TXLValueObject* GetAsObject();
    virtual ql::Currency GetAsCurrency();
    // The empty variant here; the value classes hold the value.
    virtual ql::Variant GetValue();
    virtual void SetAsDouble(double value);
    virtual void SetAsDateTime(ql::DateTime value);
    virtual void SetAsInteger(int32_t value);
    virtual void SetAsString(const ql::AnsiString& value);
    virtual void SetAsBoolean(bool value);
    virtual void SetAsObject(TXLValueObject* value);
    virtual void SetAsCurrency(ql::Currency value);
    // Stores nothing here; runs the value-changed step.
    virtual void SetValue(const ql::Variant& value);

    void AssignGroup(TXLPersistent* source, TXLProp group, int mask) override;

    // The display text, rebuilt when stale and cached until the value or format changes.
    const TXLText& GetTextValue();
    ql::AnsiString GetText() { return GetTextValue().ToString(); }

    bool Filled() const { return m_filled; }
    void SetFilled(bool value) { m_filled = value; }

protected:
    // The value changed: the text is stale and the group notifies.
    void ValueChanged();
    // The display text to cache; value classes whose stored text is the display text hand it
    // out shared, without a copy.
    virtual TXLText BuildText();

private:
    // Sits in the padding at the end of the property set.
    bool m_filled = false;
    TXLText m_text;
};

// A property set with a place in a section: cells and ranges. Items live in the section's
// layers over the set's rectangle.
class TXLProCell : public TXLValue {
    Q_GADGET
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(int Height READ GetHeight WRITE SetHeight)
public:
    using TXLValue::TXLValue;
    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    virtual TXLSection* GetSection() const = 0;
    // Section-local, right and bottom exclusive.
    virtual TXLRect GetRect() = 0;
    virtual void SetRect(const TXLRect& rect) = 0;

    using TXLPersistent::GetItem;
    int32_t GetItem(int item, bool& uniform) override;
    void SetItem(int item, int32_t value) override;
    void GetItems(std::array<int32_t, XLItemCount>& items) override;

    int GetWidth() { return GetRect().Width(); }
    int GetHeight() { return GetRect().Height(); }
    void SetWidth(int value);
    void SetHeight(int value);
    QPoint GetOrigin();
    TXLCustomSheet* GetSheet() const;
    TXLSector GetSector() const;

    // The rectangle operations below live with the ranges (XLRange.cpp).
    // The rectangle in sheet coordinates.
    TXLRect GetSheetRect();
    // One cell, or exactly one merged range.
    bool IsSingle();
    // A merged range intersects the rectangle.
    bool HasUnions();
    // Removes every merged range that intersects the rectangle.
    void Unmerge();
    // "Cell [c, r]" or "Cells [l, t : r, b]" in sheet coordinates, for property paths.
    ql::AnsiString NamePath();
    // From a range: first its rectangle, then the property groups.
    void Assign(TXLPersistent* source) override;
};

class TXLCell : public TXLProCell {
    Q_GADGET
    Q_PROPERTY(QString Hint READ HintText WRITE SetHintText)
    Q_PROPERTY(QString Text READ TextText)
    Q_PROPERTY(int AsInteger READ GetAsInteger WRITE SetAsInteger)
    Q_PROPERTY(double AsDouble READ GetAsDouble WRITE SetAsDouble)
    Q_PROPERTY(QString AsString READ AsStringText WRITE SetAsStringText)
    Q_PROPERTY(bool AsBoolean READ GetAsBoolean WRITE SetAsBoolean)
    Q_PROPERTY(double AsDateTime READ GetAsDateTime WRITE SetAsDateTime)
    // Exact to the ten-thousandth, as the value classes keep it.
    Q_PROPERTY(ql::Currency AsCurrency READ GetAsCurrency WRITE SetAsCurrency)
    // The item list or picture a value class holds; none for the others, which ignore a write.
    Q_PROPERTY(ql::TXLValueObject* AsObject READ GetAsObject WRITE SetAsObject)
    // The value as the cell keeps it, with the platform's conversions (Variant.h).
    Q_PROPERTY(ql::Variant Value READ GetValue WRITE SetValue)
public:
    // Creates a cell of class T at a section-local position and makes it ready; what every
    // value class binds to its descriptor.
    template <typename T> static TXLCell* Make(TXLSection* section, QPoint position)
    {
        T* cell = new T(section, position);
        cell->Created();
        return cell;
    }
    // Frees a cell the way the sheet does (never delete a cell directly).
    static void Free(TXLCell* cell);
    // A sheet makes and frees cells by the million: they come from the grid's slab pools.
    static void* operator new(size_t bytes) { return XLPoolAllocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { XLPoolFree(p, bytes); }
    ~TXLCell() override;

    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    TXLSection* GetSection() const override;
    TXLRow* GetRow() const { return static_cast<TXLRow*>(GetOwner()); }
    int Column() const { return m_column; }
    void SetColumnIndex(int column) { m_column = column; }
    TXLRect GetRect() override;
    void SetRect(const TXLRect& rect) override;

    TXLPersistent* GetBasedOn() override;
    // Raises EXLGridError for a style of another styler than the sheet's.
    void SetBasedOn(TXLPersistent* style) override;
    TXLCellClass GetCellClass() override;
    // Cells do not change class themselves; the section replaces the object.
    void SetCellClass(TXLCellClass) override { }
    TXLPersistent* GetGroupSource(TXLProp group) override;
    void Changed(TXLProp group, int mask) override;
    void AssignGroup(TXLPersistent* source, TXLProp group, int mask) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

    virtual QSize GetTextExtent(QPainter& canvas);
    virtual ql::AnsiString GetHint();
    void SetHint(const ql::AnsiString& text);

    virtual void Click() { }
    virtual void DblClick() { }
    virtual void KeyPress(char16_t&) { }

    // Asks every grid once for a repaint of the cell until it is painted.
    void Invalidate()
    {
        if (!HasFlag(flRepaint))
            RequestRepaint();
    }

    // The style number read from a stream, until the sheet resolves it; -1 for none.
    int PendingStyleNumber() const;

    QString HintText() { return ql::fromAnsi(GetHint()); }
    void SetHintText(const QString& text) { SetHint(ql::toAnsi(text)); }
    QString TextText() { return ql::fromAnsi(GetText()); }
    QString AsStringText() { return ql::fromAnsi(GetAsString()); }
    void SetAsStringText(const QString& text) { SetAsString(ql::toAnsi(text)); }

protected:
    TXLCell(TXLSection* section, QPoint position);
    virtual void InitValue() { }
    virtual void DoneValue() { }
    void BeginChanges() override;
    void EndChanges() override;
    // In one pass over the section's layers (TXLSection::PutItems).
    void PutItems(const std::array<int32_t, XLItemCount>& items, uint16_t mask) override;

private:
    // Invalidate for a cell without a repaint requested.
    void RequestRepaint();
    void Created();
    void Destroying();
    int32_t m_column = 0;
};

} // namespace ql
