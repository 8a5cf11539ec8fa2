#pragma once
// Small types every grid unit shares: the enumerations of the property sets (registered with
// Qt's meta-object system so that scripts can read and write them by name), sets over them,
// the cell rectangle, the grid's own exception and a few text and window helpers.
#include "AnsiText.h"
#include "MulDiv.h"

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace ql {

inline namespace XLTypes {
Q_NAMESPACE

// Property groups; TXLProps is a 16-bit set of them.
enum TXLProp : uint8_t {
    prBasedOn,
    prControl,
    prLayout,
    prColor,
    prFont,
    prBorder,
    prFrame,
    prStyles,
    prValue,
    prHint
};
Q_ENUM_NS(TXLProp)

// Border sides, also the item numbers 0 to 7 of a property set.
enum TXLSide : uint8_t { sLeft, sTop, sRight, sBottom, sBias1, sBias2, sHInside, sVInside };
Q_ENUM_NS(TXLSide)

enum TXLFrame : uint8_t { frNone, frFlatUp, frFlatDown, frDeepUp, frDeepDown, frBevelUp, frBevelDown };
Q_ENUM_NS(TXLFrame)

enum TXLCellStyle : uint8_t { csHidden, csProtect, csReadOnly, csNotify, csExtHint };
Q_ENUM_NS(TXLCellStyle)

enum THorzAlign : uint8_t { haLeft, haRight, haCenter };
Q_ENUM_NS(THorzAlign)

enum TVertAlign : uint8_t { vaTop, vaBottom, vaCenter };
Q_ENUM_NS(TVertAlign)

enum TWrapMode : uint8_t { wmClip, wmEllipsis, wmWrapWords };
Q_ENUM_NS(TWrapMode)

// Font styles; as bits (1 << ordinal) they are the style bits of the grid stream.
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
Q_ENUM_NS(TFontStyle)

// A set over an enumeration of small ordinals: member i is bit i.
template <typename E, typename B> class XLSet {
public:
    using Bits = B;

    constexpr XLSet() = default;
    constexpr XLSet(std::initializer_list<E> members)
    {
        for (E e : members)
            m_bits = B(m_bits | Bit(e));
    }
    static constexpr XLSet FromBits(B bits)
    {
        XLSet s;
        s.m_bits = bits;
        return s;
    }
    static constexpr B Bit(E e) { return unsigned(e) < sizeof(B) * 8 ? B(B(1) << unsigned(e)) : B(0); }

    constexpr B ToBits() const { return m_bits; }
    constexpr bool Contains(E e) const { return (m_bits & Bit(e)) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr void Include(E e) { m_bits = B(m_bits | Bit(e)); }
    constexpr void Exclude(E e) { m_bits = B(m_bits & ~Bit(e)); }

    friend constexpr XLSet operator+(XLSet a, XLSet b) { return FromBits(B(a.m_bits | b.m_bits)); }
    friend constexpr XLSet operator-(XLSet a, XLSet b) { return FromBits(B(a.m_bits & ~b.m_bits)); }
    friend constexpr XLSet operator*(XLSet a, XLSet b) { return FromBits(B(a.m_bits & b.m_bits)); }
    friend constexpr XLSet operator^(XLSet a, XLSet b) { return FromBits(B(a.m_bits ^ b.m_bits)); }
    friend constexpr bool operator==(XLSet a, XLSet b) { return a.m_bits == b.m_bits; }

private:
    B m_bits = 0;
};

using TXLProps = XLSet<TXLProp, uint16_t>;
using TXLSides = XLSet<TXLSide, uint8_t>;
using TXLCellStyles = XLSet<TXLCellStyle, uint8_t>;
using TFontStyles = XLSet<TFontStyle, uint8_t>;

// Every group a property set can hold.
inline constexpr TXLProps AllXLProps = TXLProps::FromBits(0x03FF);

} // namespace XLTypes


// A rectangle of cells: Right and Bottom are exclusive, so Right - Left is the number of
// columns. QRect is never used for cells: its right and bottom are inclusive.
struct TXLRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TXLRect() = default;
    constexpr TXLRect(int left, int top, int right, int bottom)
        : Left(left)
        , Top(top)
        , Right(right)
        , Bottom(bottom)
    {
    }

    // The rectangle of the one cell at col, row.
    static constexpr TXLRect Cell(int col, int row) { return TXLRect(col, row, col + 1, row + 1); }
    static constexpr TXLRect Cell(QPoint p) { return Cell(p.x(), p.y()); }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int col, int row) const { return col >= Left && col < Right && row >= Top && row < Bottom; }
    constexpr bool Contains(const TXLRect& r) const
    {
        return !r.IsEmpty() && r.Left >= Left && r.Right <= Right && r.Top >= Top && r.Bottom <= Bottom;
    }
    constexpr bool Intersects(const TXLRect& r) const
    {
        return !IsEmpty() && !r.IsEmpty() && Left < r.Right && r.Left < Right && Top < r.Bottom && r.Top < Bottom;
    }
    // The common part; an empty rectangle when there is none.
    constexpr TXLRect Intersected(const TXLRect& r) const
    {
        if (!Intersects(r))
            return {};
        return { Left > r.Left ? Left : r.Left, Top > r.Top ? Top : r.Top, Right < r.Right ? Right : r.Right,
            Bottom < r.Bottom ? Bottom : r.Bottom };
    }
    // The bounding rectangle; an empty operand does not count.
    constexpr TXLRect United(const TXLRect& r) const
    {
        if (r.IsEmpty())
            return *this;
        if (IsEmpty())
            return r;
        return { Left < r.Left ? Left : r.Left, Top < r.Top ? Top : r.Top, Right > r.Right ? Right : r.Right,
            Bottom > r.Bottom ? Bottom : r.Bottom };
    }
    constexpr TXLRect Translated(int dx, int dy) const { return { Left + dx, Top + dy, Right + dx, Bottom + dy }; }
    friend constexpr bool operator==(const TXLRect& a, const TXLRect& b) = default;
};

// The grid's own error; the message is Windows-1251 text.
class EXLGridError : public std::runtime_error {
public:
    explicit EXLGridError(const ql::AnsiString& message)
        : std::runtime_error(message)
    {
    }
};

[[noreturn]] void RaiseGridError(const ql::AnsiString& message);

// Runs body between begin() and end(); end() runs also when body throws, and the exception
// goes on. Unlike a destructor, end() may throw itself (it raises events).
template <class Begin, class End, class Body> void XLBracketed(Begin&& begin, End&& end, Body&& body)
{
    begin();
    try {
        body();
    } catch (...) {
        end();
        throw;
    }
    end();
}

// The text before the first occurrence of ch (all of it without one), and the text after it
// (empty without one).
ql::AnsiString TextBeforeChar(std::string_view text, char ch);
ql::AnsiString TextAfterChar(std::string_view text, char ch);


} // namespace ql
