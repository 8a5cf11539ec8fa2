/*
 * Keeps a lookup index of a section's merged ranges: ranges that IsTall judges tall go to one flat
 * list, others are listed under each row they cover, and a multimap relates a range's cell to it.
 * Remove finds rows from the range's current Rect and RemoveCell from its current Cell, so both
 * must run before either changes. CheckConsistency cross-checks the index against the section's
 * list and returns an empty string when they agree, else a description of the first mismatch.
 */
#include "XLUnionIndex.h"

#include "XLSheet.h"

#include <algorithm>

namespace ql {

void TXLUnionIndex::Add(TXLUnion* u)
{
    const TXLRect& r = u->Rect();
    // Empty ranges are never indexed, and Remove skips them the same way.
    if (r.IsEmpty())
        return;
    if (IsTall(r)) {
        m_tall.push_back(u);
        return;
    }
    // Example: a range with Top 3 and Bottom 6 is appended under rows 3, 4 and 5.
    for (int y = r.Top; y < r.Bottom; ++y)
        m_rows[y].push_back(u);
}

void TXLUnionIndex::Remove(TXLUnion* u)
{
    const TXLRect& r = u->Rect();
    if (r.IsEmpty())
        return;
    if (IsTall(r)) {
        if (auto it = std::find(m_tall.begin(), m_tall.end(), u); it != m_tall.end())
            m_tall.erase(it);
        return;
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
        const auto row = m_rows.find(y);
        if (row == m_rows.end())
            continue;
        std::vector<TXLUnion*>& list = row->second;
        if (auto it = std::find(list.begin(), list.end(), u); it != list.end())
            list.erase(it);
        // Rows left with no range are erased, as CheckConsistency requires.
        if (list.empty())
            m_rows.erase(row);
    }
}

void TXLUnionIndex::AddCell(TXLUnion* u)
{
    if (u->Cell())
        m_cells.emplace(u->Cell(), u);
}

void TXLUnionIndex::RemoveCell(TXLUnion* u)
{
    if (!u->Cell())
        return;
    const auto [first, last] = m_cells.equal_range(u->Cell());
    for (auto it = first; it != last; ++it) {
        // Only this range's entry goes; other ranges with the same cell stay.
        if (it->second == u) {
            m_cells.erase(it);
            return;
        }
    }
}

void TXLUnionIndex::Clear()
{
    m_rows.clear();
    m_tall.clear();
    m_cells.clear();
}

std::string TXLUnionIndex::CheckConsistency(const std::vector<std::unique_ptr<TXLUnion>>& unions) const
{
    size_t rowEntries = 0;
    size_t tall = 0;
    size_t cells = 0;
    for (size_t i = 0; i < unions.size(); ++i) {
        const TXLUnion* u = unions[i].get();
        // The section's list must be in strictly ascending Order.
        if (i > 0 && unions[i - 1]->Order() >= u->Order())
            return "merged ranges out of the order they were added in";
        const TXLRect& r = u->Rect();
        if (!r.IsEmpty() && IsTall(r)) {
            ++tall;
            if (std::find(m_tall.begin(), m_tall.end(), u) == m_tall.end())
                return "a tall merged range is missing from the index";
        } else if (!r.IsEmpty()) {
            for (int y = r.Top; y < r.Bottom; ++y) {
                const auto row = m_rows.find(y);
                if (row == m_rows.end() || std::count(row->second.begin(), row->second.end(), u) != 1)
                    return "a merged range is not listed once under row " + std::to_string(y);
                ++rowEntries;
            }
        }
        if (u->Cell()) {
            ++cells;
            bool found = false;
            ForEachOfCell(u->Cell(), [&](const TXLUnion* v) { found = found || v == u; });
            if (!found)
                return "a merged range is missing under its cell";
        }
    }
    size_t listed = 0;
    for (const auto& [row, list] : m_rows) {
        if (list.empty())
            return "row " + std::to_string(row) + " of the merged range index is empty";
        listed += list.size();
    }
    // Matching totals show the index holds no entries for ranges outside the list.
    if (listed != rowEntries || m_tall.size() != tall)
        return "the merged range index lists ranges the section does not hold";
    if (m_cells.size() != cells)
        return "the merged range index lists cells of ranges the section does not hold";
    return {};
}

} // namespace ql
