/*
 * Builds page images in memory. RowPage updates the header's free-space count, row count and
 * offset table on every add, so bytes() is a consistent data page at any moment. The usage-map
 * functions turn a list of page numbers into either an inline kind-0 row, or a kind-1 row of
 * pointers plus one bitmap page per slot.
 */
#include "JetPages.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

namespace ql::jet {

RowPage::RowPage(uint32_t owner)
    : m_page(size_t(kPageSize), '\0')
{
    putU8(m_page, 0, uint8_t(PageType::Data));
    putU8(m_page, 1, 0x01);
    putU32(m_page, 4, owner);
    // An empty page has 2048 - 10 = 2038 free bytes.
    putU16(m_page, 2, uint16_t(freeBytes()));
}

RowPage::RowPage(std::string_view ownerTag)
    : RowPage(uint32_t(0))
{
    assert(ownerTag.size() == 4);
    std::memcpy(m_page.data() + 4, ownerTag.data(), 4);
}

int RowPage::freeBytes() const
{
    return m_low - (kDataPageHeader + kRowOffsetBytes * m_rows);
}

bool RowPage::fits(size_t rowBytes) const
{
    // A row needs its own bytes plus a 2-byte offset entry, so on an empty page the largest row
    // that fits is 2036 bytes, which is kMaxRowBytes.
    return m_rows < kMaxRowsPerPage && rowBytes + kRowOffsetBytes <= size_t(freeBytes());
}

int RowPage::add(std::string_view row)
{
    assert(fits(row.size()));
    m_low -= int(row.size());
    std::memcpy(m_page.data() + m_low, row.data(), row.size());
    putU16(m_page, size_t(kDataPageHeader + kRowOffsetBytes * m_rows), uint16_t(m_low));
    ++m_rows;
    putU16(m_page, 8, uint16_t(m_rows));
    putU16(m_page, 2, uint16_t(freeBytes()));
    return m_rows - 1;
}

std::optional<std::string> InlineUsageMap(const std::vector<uint32_t>& pages)
{
    uint32_t start = 0;
    if (!pages.empty()) {
        const auto [lo, hi] = std::minmax_element(pages.begin(), pages.end());
        if (*hi - *lo >= kInlineMapPages)
            return std::nullopt;
        // The start is 0 when all pages lie below 1024; otherwise it is the lowest page. For
        // example, pages {1500, 2000} give start 1500 and set bits 0 and 500, that is, bit 4 of
        // bitmap byte 62.
        start = *hi < kInlineMapPages ? 0 : *lo;
    }
    std::string row(size_t(kUsageMapRowBytes), '\0');
    putU8(row, 0, 0x00);
    putU32(row, 1, start);
    for (uint32_t p : pages) {
        const uint32_t bit = p - start;
        row[5 + bit / 8] |= char(1 << (bit % 8));
    }
    return row;
}

std::string IndirectUsageMap(const std::vector<uint32_t>& bitmapPages)
{
    assert(bitmapPages.size() <= size_t(kBitmapPagePointers));
    std::string row(size_t(kUsageMapRowBytes), '\0');
    putU8(row, 0, 0x01);
    for (size_t i = 0; i < bitmapPages.size(); ++i)
        putU32(row, 1 + 4 * i, bitmapPages[i]);
    return row;
}

std::string UsageBitmapPage(int slot, const std::vector<uint32_t>& pages)
{
    std::string page(size_t(kPageSize), '\0');
    putU8(page, 0, uint8_t(PageType::UsageBitmap));
    putU8(page, 1, 0x01);
    const uint32_t first = uint32_t(slot) * kBitmapPagePages;
    for (uint32_t p : pages) {
        // Pages outside this slot's range of 16352 pages are skipped, so the full page list can be
        // passed for every slot.
        if (p < first || p >= first + kBitmapPagePages)
            continue;
        const uint32_t bit = p - first;
        page[4 + bit / 8] |= char(1 << (bit % 8));
    }
    return page;
}

} // namespace ql::jet
