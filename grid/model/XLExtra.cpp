/*
 * Interns TXLExtra values in a hash set that hashes and compares the pointed-to values.
 * XLShareExtra returns the existing equal extra with one more owner, or moves the value into a new
 * pooled one. XLReleaseExtra drops an owner and, with the last one, removes the extra from the
 * pool and from the recent ring before freeing it. The ring of four recently handed-out extras
 * lets XLShareExtraWithFont match a font without building a whole value.
 */
#include "XLExtra.h"

#include <functional>
#include <unordered_set>

namespace ql {

namespace {

struct ExtraHash {
    // Hashing the pointee lets a lookup use the address of a temporary value, as XLShareExtra
    // does.
    size_t operator()(const TXLExtra* e) const { return e->Hash(); }
};
struct ExtraEqual {
    // Must agree with Hash: both cover the same fields, and the font parts hashed are those Equals
    // compares.
    bool operator()(const TXLExtra* a, const TXLExtra* b) const { return a->SameValue(*b); }
};
using Pool = std::unordered_set<TXLExtra*, ExtraHash, ExtraEqual>;

Pool& ThePool()
{
    // Never destroyed: cells of static sheets may be freed after it would have been.
    static Pool* pool = new Pool;
    return *pool;
}

// Pooled extras handed out last; an entry goes when its extra is freed.
struct RecentExtras {
    static constexpr size_t Size = 4;
    TXLExtra* extras[Size] = {};
    size_t next = 0;

    // A duplicate is ignored; otherwise the oldest slot is overwritten round-robin, so a fifth
    // distinct note replaces slot 0. Slots hold no ownership; Forget must clear them before the
    // extra is freed.
    void Note(TXLExtra* extra)
    {
        for (TXLExtra* e : extras)
            if (e == extra)
                return;
        extras[next] = extra;
        next = (next + 1) % Size;
    }
    void Forget(const TXLExtra* extra)
    {
        for (TXLExtra*& e : extras)
            if (e == extra)
                e = nullptr;
    }
};

RecentExtras& Recent()
{
    static RecentExtras recent;
    return recent;
}

// Equal to base in everything but the font.
bool SameBesidesFont(const TXLExtra& extra, const TXLExtra* base)
{
    // Without a base, every non-font part must be empty.
    if (!base)
        return extra.relationShipD == 0 && extra.format.empty() && extra.formula.empty()
            && extra.relationShipDb.empty();
    return extra.relationShipD == base->relationShipD && extra.format == base->format
        && extra.formula == base->formula && extra.relationShipDb == base->relationShipDb;
}

void Mix(size_t& h, size_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

} // namespace

// The count and pool mark keep their defaults (1, false); the TFont copy leaves OnChange behind.
TXLExtra::TXLExtra(const TXLExtra& other)
    : font(other.font ? std::make_unique<TFont>(*other.font) : nullptr)
    , format(other.format)
    , formula(other.formula)
    , relationShipDb(other.relationShipDb)
    , relationShipD(other.relationShipD)
{
}

bool TXLExtra::IsEmpty() const
{
    return !font && format.empty() && formula.empty() && relationShipDb.empty() && relationShipD == 0;
}

bool TXLExtra::SameValue(const TXLExtra& other) const
{
    // Either both fonts are absent, or both are present with equal values.
    if (bool(font) != bool(other.font) || (font && !font->Equals(*other.font)))
        return false;
    return relationShipD == other.relationShipD && format == other.format && formula == other.formula
        && relationShipDb == other.relationShipDb;
}

size_t TXLExtra::Hash() const
{
    const std::hash<std::string_view> text;
    size_t h = size_t(relationShipD);
    Mix(h, text(format));
    Mix(h, text(formula));
    Mix(h, text(relationShipDb));
    if (font) {
        Mix(h, text(font->GetName()));
        Mix(h, size_t(font->GetCharset()) | size_t(font->GetStyle().ToBits()) << 8);
        Mix(h, size_t(uint32_t(font->GetColor())) << 32 | uint32_t(font->GetHeight()));
    }
    return h;
}

TXLExtra* XLShareExtra(TXLExtra&& value)
{
    // An empty value means the set holds no extra at all.
    if (value.IsEmpty())
        return nullptr;
    Pool& pool = ThePool();
    // On a hit the value is left unmoved, and the caller's temporary is destroyed with its
    // contents.
    if (auto it = pool.find(&value); it != pool.end()) {
        ++(*it)->refs;
        Recent().Note(*it);
        return *it;
    }
    auto* shared = new TXLExtra;
    shared->font = std::move(value.font);
    // A pooled extra is shared and unchangeable, so its font must not call back into the set that
    // built it.
    if (shared->font)
        shared->font->OnChange = nullptr;
    shared->format = std::move(value.format);
    shared->formula = std::move(value.formula);
    shared->relationShipDb = std::move(value.relationShipDb);
    shared->relationShipD = value.relationShipD;
    shared->pooled = true;
    pool.insert(shared);
    Recent().Note(shared);
    return shared;
}

TXLExtra* XLShareExtraWithFont(const TXLExtra* base, const TFont& font)
{
    // Null slots are skipped. A hit is already in the ring, so Note is not needed.
    for (TXLExtra* recent : Recent().extras) {
        if (recent && recent->font && recent->font->Equals(font) && SameBesidesFont(*recent, base)) {
            ++recent->refs;
            return recent;
        }
    }
    // The copy starts with one owner and no pool mark; only its font is replaced.
    TXLExtra value = base ? TXLExtra(*base) : TXLExtra();
    value.font = std::make_unique<TFont>(font);
    return XLShareExtra(std::move(value));
}

void XLReleaseExtra(TXLExtra* extra)
{
    // Null is ignored. Any owner left keeps the extra alive.
    if (!extra || --extra->refs > 0)
        return;
    if (extra->pooled) {
        // Erasing by pointer hashes this extra's own value and finds its entry, since the pool
        // holds one extra per value.
        ThePool().erase(extra);
        Recent().Forget(extra);
    }
    delete extra;
}

size_t XLPooledExtraCount()
{
    return ThePool().size();
}

} // namespace ql
