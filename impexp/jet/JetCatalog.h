#pragma once
// The system tables every Jet 3 database carries and the catalogue rows of MSysObjects.
//
// MSysObjects (definition on page 2) lists every object: the containers "Tables",
// "Databases" and "Relationships", the database object "MSysDb", the four system tables
// and the user tables, each with its id (a table's id is its definition page), its parent
// container, its kind and its flags (0x80000000 marks the engine's own objects). MSysACEs,
// MSysQueries and MSysRelationships are defined and empty: a new database has no
// permissions entries of its own, no queries and no relationships.
#include "JetTableDef.h"

#include <string>
#include <vector>

namespace ql::jet {

// The definition pages of the system tables, right after the header and the free-page map.
constexpr uint32_t kCatalogPage = 2;
constexpr uint32_t kAcesPage = 3;
constexpr uint32_t kQueriesPage = 4;
constexpr uint32_t kRelationshipsPage = 5;
constexpr uint32_t kFirstFreePage = 6;

struct SystemTable {
    const char* name;
    uint32_t page;
    std::vector<ColumnDef> columns;
};
// MSysObjects, MSysACEs, MSysQueries, MSysRelationships.
std::vector<SystemTable> SystemTables();

// Names user tables cannot take.
std::vector<AnsiString> SystemTableNames();

struct CatalogEntry {
    int32_t id = 0;
    int32_t parentId = 0;
    AnsiString name;
    int16_t kind = 0;
    int32_t flags = 0;
    bool system = false;
};
// The containers, the database object and the system tables.
std::vector<CatalogEntry> SystemCatalog();
CatalogEntry UserTableEntry(uint32_t definitionPage, const AnsiString& name);

// A record of MSysObjects for entry, created and updated at when (days since 1899-12-30).
std::string CatalogRow(const CatalogEntry& entry, double when);

} // namespace ql::jet
