#pragma once
// Tags: a cell whose hint is "Tag:" and a number (letters in any case) is the target of that
// tag. A reference whose column and row are both below -1 addresses the cell tagged with the
// column's absolute value. Both searches go column by column (in each column the rows from 0)
// and the first cell whose lower-cased hint equals "tag:<n>" wins.
#include "TableFunc.h"

namespace ql {
class TXLCustomSheet;
}

namespace ql::kelmo {

// Both numbers below -1.
constexpr bool IsTagReference(int col, int row)
{
    return col < -1 && row < -1;
}

// "tag:" and the decimal absolute value of tag, the text hints are compared with.
AnsiString TagHintText(int tag);

// The data cell of the sheet tagged |tag|, as the sheet holds the hints now. Title cells are
// not searched.
bool FindTaggedCellInSheet(TXLCustomSheet& sheet, int tag, int& col, int& row);
// The same for a sheet that shows table tableIndex of document and is filled from it on
// demand: a cell not filled yet has the hint the table will fill it with, so the answer does
// not depend on how far the filling has got.
bool FindTaggedCellInSheet(
    TXLCustomSheet& sheet, const TArrayList& document, int tableIndex, int tag, int& col, int& row);

// The same over a stored table: cell (c, r) is entry c + r x colCount; entries beyond the list
// have no hint.
bool FindTaggedCellInTable(const TCellListPtr& list, int colCount, int rowCount, int tag, int& col, int& row);

} // namespace ql::kelmo
