#pragma once
// Table definitions: the columns of a table, its record count and its usage maps, as the
// engine reads them from the table's definition page(s).
//
// Layout: page kind 0x02, 0x01, "VC", next definition page (0 = last); then the length of
// the definition, the record count, the next auto-number, the table kind, the column counts
// (all, variable, all again), the index counts (none here), the two usage-map pointers;
// 18 bytes per column; the column names (a length byte and the bytes); for every long-value
// column its number and its two usage-map pointers; 0xFFFF. A definition longer than a page
// continues on further pages after their own 8-byte header.
#include "JetRow.h"
#include "AnsiText.h"

#include <string>
#include <vector>

namespace ql::jet {

struct ColumnDef {
    ColumnType type = ColumnType::Text;
    AnsiString name;
    uint16_t length = 0; // declared length in bytes; 0 for long values
    uint8_t flags = kColumnNullable;
    uint16_t fixedOffset = 0;
    // Variable columns: their place among the variable columns. The engine stores, for a
    // fixed column, the number of variable columns before it.
    uint16_t variableIndex = 0;
    // User tables repeat the column number after the variable index; the system tables do not.
    bool repeatNumber = true;

    bool fixed() const { return flags & kColumnFixed; }
    bool longValue() const { return type == ColumnType::Memo || type == ColumnType::Ole; }
};

struct LongValueMaps {
    int column = 0;
    uint32_t usedPages = 0; // data pointers to usage-map rows
    uint32_t freePages = 0;
};

struct TableDefinition {
    uint8_t tableType = kUserTable;
    uint32_t rowCount = 0;
    std::vector<ColumnDef> columns;
    uint32_t usedPages = 0;
    uint32_t freePages = 0;
    std::vector<LongValueMaps> longValues; // one per long-value column, in column order
};

// Columns of user tables: nullable variable-length text or memo fields in the given order.
std::vector<ColumnDef> VariableColumns(const std::vector<std::pair<AnsiString, ColumnType>>& fields);

// Where each column lives in a record.
std::vector<ColumnSlot> SlotsOf(const std::vector<ColumnDef>& columns);

// The definition as one byte string, the first 8 bytes standing for the page header.
std::string SerializeDefinition(const TableDefinition& table);
int DefinitionPageCount(size_t definitionBytes);
// The pages holding definition, for the page numbers given (DefinitionPageCount of them).
std::vector<std::string> DefinitionPages(const std::string& definition, const std::vector<uint32_t>& pageNumbers);

} // namespace ql::jet
