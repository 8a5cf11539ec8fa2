#pragma once
// Building the bytes of single pages: data pages (also used for long values and usage
// maps), usage-map rows and usage bitmap pages.
#include "JetFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql::jet {

// A data page being filled with rows from its end downwards.
class RowPage {
public:
    // owner: the four bytes after the free-space count: the table's definition page, or
    // "LVAL" for a page of long values.
    explicit RowPage(uint32_t owner);
    explicit RowPage(std::string_view ownerTag);

    bool fits(size_t rowBytes) const;
    // The row's number on the page; the row must fit.
    int add(std::string_view row);
    int rowCount() const { return m_rows; }
    bool empty() const { return m_rows == 0; }
    // Bytes left for rows and their offsets.
    int freeBytes() const;
    const std::string& bytes() const { return m_page; }

private:
    std::string m_page;
    int m_rows = 0;
    int m_low = kPageSize; // start of the lowest row
};

// The pages a usage map lists, in the form of a kind-0 row (an inline bitmap from a start
// page) when they all lie within its reach, else nullopt.
std::optional<std::string> InlineUsageMap(const std::vector<uint32_t>& pages);
// A kind-1 row: the bitmap pages named by pointer, one per slot of kBitmapPagePages pages
// (0 where a slot has no pages).
std::string IndirectUsageMap(const std::vector<uint32_t>& bitmapPages);
// A bitmap page for slot index of a kind-1 map, with the bits of those pages that fall into it.
std::string UsageBitmapPage(int slot, const std::vector<uint32_t>& pages);

} // namespace ql::jet
