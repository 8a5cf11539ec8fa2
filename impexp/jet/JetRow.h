#pragma once
// Records of a Jet 3 data page.
//
// A record: the column count (1 byte), the fixed-length columns at their fixed offsets,
// the variable-length columns one after another, and, read from the end backwards, the
// null mask (one bit per column, 1 = has a value), the count of variable columns, the
// jump table, and the offset table (one byte per variable column plus one for the end of
// the variable data, stored last-first). Offsets are one byte; the jump table names, for
// every 256-byte step of the record, the first offset entry lying beyond it. Readers work
// out the number of jump entries from the record's length, (length - 1) / 256, so a record
// may carry unused entries (0xFF), of which readers skip only the last; a record that would
// need two gets padding in front of its variable data instead (see RowGeometry).
#include "JetFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql::jet {

// Where a column lives in a record.
struct ColumnSlot {
    ColumnType type = ColumnType::Text;
    int number = 0; // the column's bit in the null mask
    bool fixed = false;
    int fixedOffset = 0; // fixed columns: offset after the column-count byte
    int fixedSize = 0;
};

struct RowShape {
    int columnCount = 0;
    int fixedBytes = 0;
    int variableCount = 0;
};

// The measures of a record with the given bytes of variable data.
struct RowGeometry {
    int padding = 0; // bytes between the fixed and the variable data
    int dataEnd = 0; // offset of the end of the variable data
    int jumps = 0;
    int length = 0;
};
RowGeometry MeasureRow(const RowShape& shape, int variableBytes);

RowShape ShapeOf(const std::vector<ColumnSlot>& columns);

// One record. values[i] belongs to columns[i]; nullopt is Null. A fixed column's value has
// exactly its fixed size; a Boolean's value is its bit in the null mask (present = true).
std::string PackRow(const std::vector<ColumnSlot>& columns, const std::vector<std::optional<std::string_view>>& values);

} // namespace ql::jet
