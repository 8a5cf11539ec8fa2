#pragma once
// Where the merged ranges of a section lie, so that a look-up does not walk every range.
//
//   1. Each range the section holds is listed under every row it covers, or, when it covers
//      more than TallRows rows, in the short list of tall ranges that every look-up reads.
//   2. Each range with a top-left cell object is listed under that cell.
//   3. The index holds nothing else: a range leaves it before its rectangle or cell changes
//      (Remove / RemoveCell) and comes back after (Add / AddCell).
//
// The index keeps no order. The section numbers its ranges as it adds them (TXLUnion::Order)
// and picks, among what the index hands out, the range its walk over the list would have found
// first, so every caller sees what it saw without the index.
#include "XLTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ql {

class TXLCell;
class TXLUnion;

class TXLUnionIndex {
public:
    // Taller ranges are few (whole columns merged); listing them under each row would cost
    // memory by the row.
    static constexpr int TallRows = 32;

    // By the range's rectangle and cell as they are now.
    void Add(TXLUnion* u);
    void Remove(TXLUnion* u);
    void AddCell(TXLUnion* u);
    void RemoveCell(TXLUnion* u);
    void Clear();

    // Calls f with every range that may intersect rows top .. bottom-1: each range that does
    // at least once, some more than once, some that do not.
    template <class F> void ForEachInRows(int top, int bottom, F&& f) const
    {
        for (int64_t y = top; y < bottom; ++y) {
            const auto it = m_rows.find(int(y));
            if (it == m_rows.end())
                continue;
            for (TXLUnion* u : it->second)
                f(u);
        }
        for (TXLUnion* u : m_tall)
            f(u);
    }
    // True when looking rows top .. bottom-1 up costs less than walking count ranges.
    bool RowsCheaperThanWalk(int top, int bottom, size_t count) const
    {
        return (int64_t(bottom) - int64_t(top)) * 8 + int64_t(m_tall.size()) <= int64_t(count);
    }
    // The ranges whose top-left cell object is cell (not none), in no order.
    template <class F> void ForEachOfCell(const TXLCell* cell, F&& f) const
    {
        const auto [first, last] = m_cells.equal_range(cell);
        for (auto it = first; it != last; ++it)
            f(it->second);
    }

    // Empty when the index lists exactly the ranges given (the section's, in its order), each
    // where rules 1 and 2 put it, else what is wrong.
    std::string CheckConsistency(const std::vector<std::unique_ptr<TXLUnion>>& unions) const;

private:
    static bool IsTall(const TXLRect& r) { return int64_t(r.Bottom) - int64_t(r.Top) > TallRows; }

    std::unordered_map<int, std::vector<TXLUnion*>> m_rows;
    std::vector<TXLUnion*> m_tall;
    std::unordered_multimap<const TXLCell*, TXLUnion*> m_cells;
};

} // namespace ql
