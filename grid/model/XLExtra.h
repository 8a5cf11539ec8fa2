#pragma once
// What few property sets have (font, format, formula, link) kept apart from the set. Sets with
// equal extras share one pooled, unchangeable extra: a sheet whose million cells have four
// formats holds four of them. A change builds the new value and takes the pooled one equal to
// it (copy on write). A set that hands out its font for changing in place gets a private extra
// of its own, which it keeps, as the font pointer may be kept.
//
// Counts are not atomic and the pool has no lock: property sets belong to the main thread.
#include "XLFonts.h"

#include <cstdint>
#include <memory>

namespace ql {

struct TXLExtra {
    std::unique_ptr<TFont> font;
    ql::AnsiString format;
    ql::AnsiString formula;
    ql::AnsiString relationShipDb;
    int32_t relationShipD = 0;

    // Owners of a pooled extra; 1 for a private one.
    uint32_t refs = 1;
    bool pooled = false;

    TXLExtra() = default;
    // Copies the value, not the count, the pool mark or the font's change callback.
    TXLExtra(const TXLExtra& other);
    TXLExtra& operator=(const TXLExtra&) = delete;

    // No font and every text empty: the same as having no extra.
    bool IsEmpty() const;
    bool SameValue(const TXLExtra& other) const;
    size_t Hash() const;
};

// The pooled extra equal to value, with one more owner; none for an empty value.
TXLExtra* XLShareExtra(TXLExtra&& value);
// The pooled extra equal to base (none: an empty one) with font as its font, with one more
// owner. The few extras handed out last are compared first, without building the value: a
// sheet being filled gives cell after cell the same font.
TXLExtra* XLShareExtraWithFont(const TXLExtra* base, const TFont& font);
// Drops one owner; frees the extra (and takes it out of the pool) with the last one.
void XLReleaseExtra(TXLExtra* extra);
// Pooled extras alive (for tests and benchmarks).
size_t XLPooledExtraCount();

} // namespace ql
