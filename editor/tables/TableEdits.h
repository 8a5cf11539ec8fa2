#pragma once
// Rows, columns and whole tables of a base (TArrayList), changed in their stored form: the
// editor stores the shown sheet, calls one of these and shows the table again.
//
// A table's cells are entry column + row x ColCount of its list. Every edit keeps, besides the
// entries, the lines' sizes (ColWidths/RowHeights, title line first when the table has
// titles), the titles and the field lengths of storage mode 2 with their lines. A list shorter
// than ColCount x RowCount is padded with empty entries first, so no entry lands in another
// line. Nothing is written outside a table: a position outside it changes nothing.
#include "TableFunc.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ql {

enum class TLineEdit {
    Done,
    NoSuchTable, // the slot is outside the base
    OutsideTable, // the row or column is not one of the table's (a title, or past the end)
    LastLine, // a table keeps at least one row and one column
};

// The most cells a table may have: the file counts cells in 32 bits and every cell is held
// in memory.
constexpr int64_t kMaxTableCells = 16'777'216;

// newSize: the size the new line gets (the sheet's default width or height).
TLineEdit InsertTableRow(TArrayList& base, int table, int row, int32_t newSize);
TLineEdit InsertTableColumn(TArrayList& base, int table, int col, int32_t newSize);
TLineEdit DeleteTableRow(TArrayList& base, int table, int row);
TLineEdit DeleteTableColumn(TArrayList& base, int table, int col);

// Pads the table's list with empty entries up to ColCount x RowCount (creating it).
void PadTableList(TArrayList& base, int table);

// Drops the table's slot (its cells are freed); every later slot moves down one, the last one
// becomes empty and TableCount goes down when the slot was counted. False outside the slots.
bool RemoveTableSlot(TArrayList& base, int table);
// The two slots exchange their cell lists and records. False outside the slots.
bool SwapTableSlots(TArrayList& base, int a, int b);

// The column numbers of a text like "0;2;5" that lie inside a table of colCount columns, in
// the order given. Blank pieces, pieces that are no number and numbers outside the table
// are passed over.
std::vector<int> ColumnNumbersInTable(std::string_view text, int colCount);

// A row or column count typed by the user: a whole number above 0, blanks around it
// allowed; none for anything else.
std::optional<int> ParseLineCount(std::string_view text);

} // namespace ql
