/*
 * Turns a TableDefinition into definition pages. SerializeDefinition lays out the header fields,
 * the 18-byte column entries, the names and the long-value map pointers in one string whose first
 * 8 bytes stand in for the page header. DefinitionPageCount says how many pages that string needs,
 * so the caller can allocate them first; DefinitionPages then cuts the string into those pages,
 * chained by next-page numbers. VariableColumns builds the column list of a user table, and
 * SlotsOf says where each column sits in a record for PackRow.
 */
#include "JetTableDef.h"

#include <cassert>
#include <cstring>

namespace ql::jet {

namespace {

constexpr int kPageHeader = 8;
constexpr int kContinuationBytes = kPageSize - kPageHeader;

void appendColumn(std::string& out, const ColumnDef& c, int number)
{
    // Writes 18 bytes per column, the fixed entry size that the definition layout relies on.
    appendU8(out, uint8_t(c.type));
    appendU16(out, uint16_t(number));
    appendU16(out, c.variableIndex);
    appendU16(out, c.repeatNumber ? uint16_t(number) : 0);
    appendU16(out, 0);
    appendU16(out, kSortOrder);
    appendU16(out, kCodePage);
    appendU8(out, c.flags);
    appendU16(out, c.fixedOffset);
    appendU16(out, c.length);
}

} // namespace

std::vector<ColumnDef> VariableColumns(const std::vector<std::pair<AnsiString, ColumnType>>& fields)
{
    std::vector<ColumnDef> columns;
    for (const auto& [name, type] : fields) {
        ColumnDef c;
        c.type = type;
        c.name = name;
        c.length = type == ColumnType::Text ? uint16_t(kMaxTextBytes) : 0;
        c.flags = kColumnNullable;
        c.variableIndex = uint16_t(columns.size());
        columns.push_back(std::move(c));
    }
    return columns;
}

std::vector<ColumnSlot> SlotsOf(const std::vector<ColumnDef>& columns)
{
    std::vector<ColumnSlot> places;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnDef& c = columns[i];
        ColumnSlot s;
        s.type = c.type;
        s.number = int(i);
        s.fixed = c.fixed();
        s.fixedOffset = c.fixedOffset;
        // A Boolean takes no record bytes, because its value is its bit in the null mask.
        s.fixedSize = c.fixed() && c.type != ColumnType::Boolean ? c.length : 0;
        places.push_back(s);
    }
    return places;
}

std::string SerializeDefinition(const TableDefinition& t)
{
    int variable = 0;
    for (const ColumnDef& c : t.columns)
        variable += c.fixed() ? 0 : 1;

    std::string out(size_t(kPageHeader), '\0');
    appendU32(out, 0); // length, set below
    appendU32(out, t.rowCount);
    appendU32(out, 0); // next auto-number
    appendU8(out, t.tableType);
    appendU16(out, uint16_t(t.columns.size()));
    appendU16(out, uint16_t(variable));
    appendU16(out, uint16_t(t.columns.size()));
    appendU32(out, 0); // indexes
    appendU32(out, 0); // index entries
    appendU32(out, t.usedPages);
    appendU32(out, t.freePages);
    for (size_t i = 0; i < t.columns.size(); ++i)
        appendColumn(out, t.columns[i], int(i));
    for (const ColumnDef& c : t.columns) {
        assert(c.name.size() <= 255);
        appendU8(out, uint8_t(c.name.size()));
        out += c.name;
    }
    for (const LongValueMaps& lv : t.longValues) {
        appendU16(out, uint16_t(lv.column));
        appendU32(out, lv.usedPages);
        appendU32(out, lv.freePages);
    }
    appendU16(out, 0xFFFF);
    // The length counts the whole string, including the 8 bytes that stand for the page header.
    putU32(out, kPageHeader, uint32_t(out.size()));
    return out;
}

int DefinitionPageCount(size_t definitionBytes)
{
    if (definitionBytes <= size_t(kPageSize))
        return 1;
    // The first page holds the string's first 2048 bytes and each further page holds 2040. For
    // example, 5000 bytes need 1 + ceil(2952 / 2040) = 3 pages.
    return 1 + int((definitionBytes - kPageSize + kContinuationBytes - 1) / kContinuationBytes);
}

std::vector<std::string> DefinitionPages(const std::string& definition, const std::vector<uint32_t>& pageNumbers)
{
    assert(int(pageNumbers.size()) == DefinitionPageCount(definition.size()));
    std::vector<std::string> pages;
    // Copying starts after the placeholder header, so the first page gets string bytes 8 to 2047
    // under its real header. A 5000-byte string therefore splits into 2040, 2040 and 912 bytes.
    size_t from = kPageHeader;
    for (size_t k = 0; k < pageNumbers.size(); ++k) {
        std::string page(size_t(kPageSize), '\0');
        putU8(page, 0, uint8_t(PageType::TableDefinition));
        putU8(page, 1, 0x01);
        page[2] = 'V';
        page[3] = 'C';
        // The next-page link is a plain page number, and 0 marks the last page.
        putU32(page, 4, k + 1 < pageNumbers.size() ? pageNumbers[k + 1] : 0);
        const size_t n = std::min(definition.size() - from, size_t(kContinuationBytes));
        std::memcpy(page.data() + kPageHeader, definition.data() + from, n);
        from += n;
        pages.push_back(std::move(page));
    }
    assert(from == definition.size());
    return pages;
}

} // namespace ql::jet
