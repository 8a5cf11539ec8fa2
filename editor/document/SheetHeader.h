#pragma once
// The header of the shown sheet: its title column and the row of column titles. Numbering
// writes line numbers into the titles, by command or, with the option on, whenever a table is
// shown.
#include "TableFunc.h"

namespace ql {
class TXLSheet;
}

namespace ql::kelmo {

struct TEditorOptions;

// The row of column titles: with fixed data lengths row -1 holds the lengths and the titles
// move one row up.
int ColumnTitleRow(const TArrayList& base);

// 0 empties the row and column titles, 1 numbers the rows, 2 the columns, from 0.
void NumberHeader(TXLSheet& sheet, const TArrayList& base, int mode);
// Renumbers (option "Автоматически нумеровать заголовок") or, with clear, empties the header;
// nothing without the header option.
void AutoNumberHeader(TXLSheet& sheet, const TArrayList& base, const TEditorOptions& options, bool clear);

} // namespace ql::kelmo
