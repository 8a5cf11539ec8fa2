#pragma once
// Writing a base as a BIFF8 workbook stream: the global tables (fonts, number formats, cell
// formats, the palette, sheet list, print titles, shared strings), then one sheet per table
// with its titles and merged ranges.
#include "TableFunc.h"

#include <string>

namespace ql::xls {

// Excel's own bounds, refused with a message (XlsError) rather than crossed.
constexpr int kMaxSheetRows = 65536;
constexpr int kMaxSheetColumns = 256;
constexpr int kMaxCellText = 32767;
constexpr int kMaxNumberFormat = 255;
constexpr int kMaxCellFormats = 4000; // distinct formats of cells, besides the built-in ones
constexpr int kMaxFonts = 507; // besides the four built-in ones

// The name of the one empty sheet of a base without tables.
inline constexpr char16_t kEmptyBookSheetName[] = u"Sheet1";

std::string writeWorkbookStream(const TArrayList& base);

} // namespace ql::xls
