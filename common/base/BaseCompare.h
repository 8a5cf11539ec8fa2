#pragma once
// What reading back a saved base must give: the check of a save's round trip, for the tests
// and the fuzz targets. The file keeps everything of a base but what its format cannot hold:
//  - slots without a list are not written (the tables after them move up);
//  - a column count below 1 reads as 1, and a one-column table has as many rows as cells;
//  - titles and sizes only where the writer stores them (WriteBaseBytes);
//  - texts lose their CR; in storage mode 2 the texts of a record are cut to their widths,
//    and every text and font name loses its trailing blanks;
//  - without formatting no format and no merged range is stored;
//  - a merged range whose left or top is -1 is no range; a cell shares a format only in
//    storage mode 3 (modes 1 and 2 store the format it shows);
//  - only the four style bits of a font and the first 100 bytes of an edit password.
#include "TableFunc.h"

#include <string>

namespace ql {

// Empty when loaded is what reading the file written from saved gives (saved as the save
// left it: prepared, PrepareBaseForSave); otherwise the first difference, in words.
std::string RoundTripDifference(const TArrayList& saved, const TArrayList& loaded);

} // namespace ql
