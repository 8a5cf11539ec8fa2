#pragma once
// Formats looked up by value through a hash, for sharing equal ones: on load, on save, and when
// the editor stores a sheet back. A scan from the list's start for every cell makes a table
// whose formats first appear late quadratic to store.
#include "TableFunc.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace ql {

// Agrees with SameFormat: fields it ignores (the character set) take no part.
struct FormatHash {
    size_t operator()(const TFormating* f) const;
};
struct FormatEqual {
    bool operator()(const TFormating* a, const TFormating* b) const { return SameFormat(*a, *b); }
};

// The first owner of each format among the cells given to it. The formats are held by address:
// a cell given must keep its format object while the index is used.
class TFormatOwners {
public:
    // Takes index as the owner of format unless an equal one has an owner already; returns the
    // owner and whether it is index.
    std::pair<int32_t, bool> Add(const TFormating* format, int32_t index);
    // The owner of a format equal to format; -1 when none.
    int32_t Owner(const TFormating& format) const;

    // FindEqualFormat(list, format, n) answered by hash: the first entry below n that owns a
    // format equal to format, -1 when none. Entries are taken in index order as the calls reach
    // them, so an entry below the largest n asked so far must not change in between, as when a
    // list is filled in index order and each cell looks for its format before it is stored.
    int FindBelow(const TCellList& list, const TFormating& format, int n);

private:
    std::unordered_map<const TFormating*, int32_t, FormatHash, FormatEqual> FOwners;
    size_t FTaken = 0; // entries below this have been given to the map
};

} // namespace ql
