#pragma once
// Filling pages with a table's records and long values, and usage maps with page lists.
#include "JetPageFile.h"
#include "JetPages.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql::jet {

// A page being filled and the number it will be written under.
struct OpenPage {
    RowPage page;
    uint32_t number = 0;
};

// The records of one table, appended in order, and the long values they refer to.
class TableStore {
public:
    TableStore(PageFile& file, uint32_t definitionPage, int longValueColumns);

    // The memo field (kMemoFieldBytes) that refers to bytes (not empty), stored in the long
    // value pages of the table's long-value column number slot (0-based among them).
    std::string storeLongValue(int slot, std::string_view bytes);
    void addRow(std::string_view row);
    // Writes the pages still open.
    void finish();

    const std::vector<uint32_t>& dataPages() const { return m_dataPages; }
    const std::vector<uint32_t>& longValuePages(int slot) const { return m_longPages[size_t(slot)]; }

private:
    uint32_t placeLong(int slot, std::string_view row);

    PageFile& m_file;
    uint32_t m_definitionPage;
    std::optional<OpenPage> m_data;
    std::vector<uint32_t> m_dataPages;
    std::vector<std::optional<OpenPage>> m_long;
    std::vector<std::vector<uint32_t>> m_longPages;
};

// Usage maps, stored as rows of map pages.
class MapStore {
public:
    explicit MapStore(PageFile& file);
    // The data pointer of a new usage map listing pages.
    uint32_t store(const std::vector<uint32_t>& pages);
    void finish();

private:
    PageFile& m_file;
    std::optional<OpenPage> m_open;
};

} // namespace ql::jet
