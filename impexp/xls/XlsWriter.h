#pragma once
// Writing a base as a BIFF8 workbook stream: the global tables (fonts, number formats, cell
// formats, sheet list, shared strings), an empty first sheet, then one sheet per table.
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

// The name the empty first sheet gets.
inline constexpr char16_t kFirstSheetName[] = u"Sheet1";

std::string writeWorkbookStream(const TArrayList& base);

} // namespace ql::xls
