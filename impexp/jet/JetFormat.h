#pragma once
// Constants of the Access 97 (Jet 3) file format and little-endian writers.
//
// A Jet 3 file is a sequence of 2 KiB pages; the first byte of a page names its kind.
// Page 0 is the header, page 1 holds the database-wide free-page maps, page 2 is the
// definition of the system catalogue MSysObjects. Every table has a definition page (and
// continuation pages when the definition is longer than one page), data pages holding its
// records, long-value pages holding memo texts, and two usage maps (pages it owns, pages
// with free space) stored as rows of map pages. A page pointer inside a row or definition
// is a "data pointer": page number << 8 | row number on that page.
#include <cstdint>
#include <string>
#include <string_view>

namespace ql::jet {

constexpr int kPageSize = 2048;
// A Jet 3 database holds at most 1 GiB.
constexpr uint32_t kMaxPages = (1u << 30) / kPageSize;

enum class PageType : uint8_t {
    Header = 0x00,
    Data = 0x01, // also long-value pages and usage-map pages
    TableDefinition = 0x02,
    UsageBitmap = 0x05,
};

enum class ColumnType : uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
};

// Column flags.
constexpr uint8_t kColumnFixed = 0x01;
constexpr uint8_t kColumnNullable = 0x02;
// Set on every column of the engine's own system tables.
constexpr uint8_t kColumnSystem = 0x10;
constexpr uint8_t kColumnSystemBinary = 0x20;

constexpr uint8_t kUserTable = 0x4E;
constexpr uint8_t kSystemTable = 0x53;

// Data pages: kind, 0x01, free bytes, owner (definition page or "LVAL"), row count, then
// one 16-bit offset per row; rows grow down from the end of the page.
constexpr int kDataPageHeader = 10;
constexpr int kRowOffsetBytes = 2;
// The longest row one data page takes.
constexpr int kMaxRowBytes = kPageSize - kDataPageHeader - kRowOffsetBytes;
// Row numbers in data pointers are one byte.
constexpr int kMaxRowsPerPage = 255;
constexpr char kLongValueOwner[] = "LVAL";

constexpr int kMaxColumns = 255;
constexpr int kMaxTextBytes = 255;
constexpr int kMaxNameBytes = 64;
constexpr int kPasswordBytes = 20;

// A memo field inside a row: 24-bit length, kind byte, data pointer, 4 bytes unused.
constexpr int kMemoFieldBytes = 12;
constexpr uint32_t kMaxMemoBytes = 0xFFFFFF;
constexpr uint8_t kMemoSingleRow = 0x40;
constexpr uint8_t kMemoChain = 0x00;
// A chained memo piece: 4-byte pointer to the next piece, then its bytes.
constexpr int kMemoChainLink = 4;

// Usage maps: a row of kind 0 (start page and a 128-byte bitmap) or kind 1 (pointers to
// bitmap pages, each mapping (page size - 4) x 8 pages from its own fixed start).
constexpr int kUsageMapRowBytes = 133;
constexpr int kInlineMapBytes = kUsageMapRowBytes - 5;
constexpr uint32_t kInlineMapPages = kInlineMapBytes * 8;
constexpr int kBitmapPagePointers = (kUsageMapRowBytes - 1) / 4;
constexpr uint32_t kBitmapPagePages = (kPageSize - 4) * 8;

// The database's collating locale and code page (Cyrillic, Windows-1251).
constexpr uint16_t kSortOrder = 0x0402;
constexpr uint16_t kCodePage = 1251;

inline void putU8(std::string& out, size_t at, uint8_t v)
{
    out[at] = char(v);
}
inline void putU16(std::string& out, size_t at, uint16_t v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}
inline void putU32(std::string& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
inline void appendU8(std::string& out, uint8_t v)
{
    out.push_back(char(v));
}
inline void appendU16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
inline void appendU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

inline uint32_t dataPointer(uint32_t page, int row)
{
    return page << 8 | uint32_t(row);
}

} // namespace ql::jet
