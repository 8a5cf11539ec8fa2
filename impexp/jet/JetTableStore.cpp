/*
 * Packs a table's records and long values into RowPages. It keeps one open page per stream: data
 * records, each long-value column, and usage maps. A page is written only when the next row does
 * not fit, or at finish. Its number is allocated when it opens, so each row's data pointer is
 * known at once, and the number is listed for the usage maps. Long values up to kMaxRowBytes take
 * one row; longer ones become a chain of pieces, placed last-first. finish must follow the last
 * row, or open pages are never written.
 */
#include "JetTableStore.h"

#include <cassert>

namespace ql::jet {

namespace {

// Adds row to the open page, first writing it out and opening a new one (made by
// newPage) when it is full.
template <typename NewPage>
uint32_t placeRow(PageFile& file, std::optional<OpenPage>& open, std::vector<uint32_t>* pages, const NewPage& newPage,
    std::string_view row)
{
    // The full page is written under the number it got when opened, and the row then starts a
    // fresh page.
    if (open && !open->page.fits(row.size())) {
        file.write(open->number, open->page.bytes());
        open.reset();
    }
    if (!open) {
        // MapStore passes no list, so map pages are not recorded anywhere.
        open = OpenPage { newPage(), file.allocate() };
        if (pages)
            pages->push_back(open->number);
    }
    // The pointer combines the page number with the row index that add returns.
    return dataPointer(open->number, open->page.add(row));
}

void flush(PageFile& file, std::optional<OpenPage>& open)
{
    if (open)
        file.write(open->number, open->page.bytes());
    open.reset();
}

std::string memoField(size_t length, uint8_t kind, uint32_t pointer)
{
    // The length takes three little-endian bytes, then come the kind byte and the 32-bit pointer.
    // For example, 70,000 bytes become 0x70, 0x11, 0x01. Any remaining bytes stay zero.
    std::string field(size_t(kMemoFieldBytes), '\0');
    putU8(field, 0, uint8_t(length & 0xFF));
    putU8(field, 1, uint8_t((length >> 8) & 0xFF));
    putU8(field, 2, uint8_t((length >> 16) & 0xFF));
    putU8(field, 3, kind);
    putU32(field, 4, pointer);
    return field;
}

std::string chainPiece(uint32_t next, std::string_view bytes)
{
    // A piece is the 32-bit pointer to the next piece followed by the bytes; the last piece
    // carries 0.
    std::string row;
    row.reserve(kMemoChainLink + bytes.size());
    appendU32(row, next);
    row += bytes;
    return row;
}

} // namespace

TableStore::TableStore(PageFile& file, uint32_t definitionPage, int longValueColumns)
    : m_file(file)
    , m_definitionPage(definitionPage)
    , m_long(size_t(longValueColumns))
    , m_longPages(size_t(longValueColumns))
{
}

void TableStore::addRow(std::string_view row)
{
    assert(row.size() <= size_t(kMaxRowBytes));
    // Data pages name the definition page as their owner.
    placeRow(
        m_file, m_data, &m_dataPages, [this] { return RowPage(m_definitionPage); }, row);
}

uint32_t TableStore::placeLong(int slot, std::string_view row)
{
    // Single-row values and a chain's tail share the slot's open page.
    return placeRow(
        m_file, m_long[size_t(slot)], &m_longPages[size_t(slot)], [] { return RowPage(kLongValueOwner); }, row);
}

std::string TableStore::storeLongValue(int slot, std::string_view bytes)
{
    assert(!bytes.empty() && bytes.size() <= kMaxMemoBytes);
    if (bytes.size() <= size_t(kMaxRowBytes))
        return memoField(bytes.size(), kMemoSingleRow, placeLong(slot, bytes));

    // A chain of pieces, each pointing at the next: whole pages, then the rest. The last
    // piece is placed first so that every piece knows where its successor lies.
    constexpr size_t piece = size_t(kMaxRowBytes - kMemoChainLink);
    // With a piece size of 100 and 250 bytes: whole = 2 and rest = 50. The 50-byte tail goes first
    // with link 0, piece 1 links to it, piece 0 links to piece 1, and the field points at piece 0.
    const size_t whole = bytes.size() / piece;
    const size_t rest = bytes.size() % piece;
    uint32_t next = 0;
    if (rest > 0)
        next = placeLong(slot, chainPiece(0, bytes.substr(whole * piece)));
    // k counts down from whole - 1 to 0. Each whole piece fills a row of kMaxRowBytes, so it gets
    // a page of its own, written at once, while the slot's open page stays open.
    for (size_t k = whole; k-- > 0;) {
        RowPage page(kLongValueOwner);
        const int row = page.add(chainPiece(next, bytes.substr(k * piece, piece)));
        const uint32_t number = m_file.allocate();
        m_file.write(number, page.bytes());
        m_longPages[size_t(slot)].push_back(number);
        next = dataPointer(number, row);
    }
    return memoField(bytes.size(), kMemoChain, next);
}

void TableStore::finish()
{
    // Every page written here is already in the page lists, which are complete only after this
    // call.
    flush(m_file, m_data);
    for (auto& open : m_long)
        flush(m_file, open);
}

MapStore::MapStore(PageFile& file)
    : m_file(file)
{
}

uint32_t MapStore::store(const std::vector<uint32_t>& pages)
{
    // When the pages cannot be listed inside the row, each group of kBitmapPagePages pages gets a
    // bitmap page. It is allocated and written the first time one of its pages appears, and the
    // row then points to those bitmap pages.
    std::optional<std::string> row = InlineUsageMap(pages);
    if (!row) {
        std::vector<uint32_t> bitmapPages(size_t(kBitmapPagePointers), 0);
        for (uint32_t p : pages) {
            const size_t slot = p / kBitmapPagePages;
            assert(slot < bitmapPages.size());
            if (bitmapPages[slot] == 0) {
                bitmapPages[slot] = m_file.allocate();
                m_file.write(bitmapPages[slot], UsageBitmapPage(int(slot), pages));
            }
        }
        row = IndirectUsageMap(bitmapPages);
    }
    // Map rows share one open page made with owner 0.
    return placeRow(
        m_file, m_open, nullptr, [] { return RowPage(uint32_t(0)); }, *row);
}

void MapStore::finish()
{
    flush(m_file, m_open);
}

} // namespace ql::jet
