/*
 * Builds the first two pages of a new database. HeaderPage writes the header fields into a zeroed
 * page and then RC4-scrambles a fixed region in place, so every field inside that region must
 * already be written before the scramble. FreePageMapPage returns page 1 as a data page with an
 * empty inline map and an indirect map that has no pointers.
 */
#include "JetHeader.h"

#include "JetFormat.h"
#include "JetPages.h"

#include <cassert>
#include <cstring>
#include <nettle/arcfour.h>

namespace ql::jet {

namespace {

constexpr size_t kScrambledAt = 0x18;
// The region runs from 0x18 to 0x95, which covers the sort order, code page, page key and password
// fields written below.
constexpr size_t kScrambledBytes = 126;
constexpr uint8_t kScrambleKey[] = { 0xC7, 0xDA, 0x39, 0x6B };
constexpr size_t kSortOrderAt = 0x3A;
constexpr size_t kCodePageAt = 0x3C;
constexpr size_t kPageKeyAt = 0x3E;
constexpr size_t kPasswordAt = 0x42;

// Bytes that engine-written Jet 3 files carry at the start of the scrambled region.
constexpr uint8_t kEngineBytes[] = { 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00 };

} // namespace

std::string HeaderPage(const AnsiString& password)
{
    assert(password.size() <= size_t(kPasswordBytes));
    std::string page(size_t(kPageSize), '\0');
    putU8(page, 0, uint8_t(PageType::Header));
    putU8(page, 1, 0x01);
    // Copies 16 bytes: the 15 characters and their terminating zero.
    std::memcpy(page.data() + 4, "Standard Jet DB", 16);
    putU32(page, 0x14, 0); // Jet 3
    std::memcpy(page.data() + kScrambledAt, kEngineBytes, sizeof kEngineBytes);
    putU16(page, kSortOrderAt, kSortOrder);
    putU16(page, kCodePageAt, kCodePage);
    putU32(page, kPageKeyAt, 0);
    // A shorter password leaves the rest of its 20 bytes as the page's zeros.
    std::memcpy(page.data() + kPasswordAt, password.data(), password.size());

    arcfour_ctx ctx;
    arcfour_set_key(&ctx, sizeof kScrambleKey, kScrambleKey);
    auto* region = reinterpret_cast<uint8_t*>(page.data() + kScrambledAt);
    arcfour_crypt(&ctx, kScrambledBytes, region, region);
    return page;
}

std::string FreePageMapPage()
{
    // Row 0 maps pages from 0 inline, row 1 points at further bitmap pages (none).
    RowPage page(uint32_t(1));
    // All zeros: kind 0, start page 0 and a bitmap with no bit set, so the map lists no page as
    // free.
    std::string inlineMap(5 + 184, '\0');
    page.add(inlineMap);
    page.add(IndirectUsageMap({}));
    return page.bytes();
}

} // namespace ql::jet
