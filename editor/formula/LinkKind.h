#pragma once
// The link kind of a cell: what the cell's link does. Bases store it as one byte and scripts see
// it as a number (a cell's RelationShipD); both keep these numbers.
#include <cstdint>

namespace ql::kelmo {

enum class TLinkKind : uint8_t {
    None = 0,
    Open = 1, // a double click opens the linked cell
    Increase = 2, // a numeric edit adds its change to the linked cell
    Decrease = 3, // ... subtracts it
    OpenIncrease = 4,
    OpenDecrease = 5,
    Assign = 6, // the cell's formula takes the linked value
};

// The kind of a stored number. A number beyond the kinds acts as Assign does (a numeric edit
// marks the linked change and writes nothing), one below 0 as None, as they always have.
constexpr TLinkKind LinkKindFromStored(int stored)
{
    if (stored < int(TLinkKind::None))
        return TLinkKind::None;
    if (stored > int(TLinkKind::Assign))
        return TLinkKind::Assign;
    return TLinkKind(stored);
}

constexpr int StoredLinkKind(TLinkKind kind)
{
    return int(kind);
}

} // namespace ql::kelmo
