#pragma once
// Stored tables of known texts for the tests of the shown table and the document session:
// cell (c, r) of a table made with `prefix` holds StoredText(prefix, c, r).
#include "TableFunc.h"

#include <string>

namespace ql::kelmo {

inline std::string StoredText(const std::string& prefix, int col, int row)
{
    return prefix + "r" + std::to_string(row) + "c" + std::to_string(col);
}

// Table `slot` named `prefix`, of cols x rows cells.
inline void StoreTable(TArrayList& base, int slot, int cols, int rows, const std::string& prefix)
{
    TTableObj& t = base.Tables[size_t(slot)];
    t.Name = prefix;
    t.ColCount = cols;
    t.RowCount = rows;
    t.CellCount = cols * rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            PutCell(base.Lists[size_t(slot)], c + r * cols, StoredText(prefix, c, r), false, true, nullptr);
}

} // namespace ql::kelmo
