#pragma once
// The fixed mappings between a workbook's line styles and alignments and the base's line
// widths and alignments. The base's numbers are the ordinals its files store.
#include <cstdint>
#include <string>
#include <string_view>

namespace ql::xls {

// Base line widths 0 (none) .. 3; workbook line styles 0 none, 1 thin, 2 medium, 3 dashed,
// 4 dotted, 5 thick, 6 double, 7 hair, 8.. the other dashed styles.
uint8_t borderWidthOfStyle(int xlsStyle);
int styleOfBorderWidth(uint8_t width);

// Base horizontal alignment: 0 left, 1 right, 2 centre. Workbook: 0 general, 1 left,
// 2 centre, 3 right, 4 fill, 5 justify, 6 centre across selection.
uint8_t horzAlignOfXls(int xlsAlign);
int xlsOfHorzAlign(uint8_t horzAlign);

// Base vertical alignment: 0 top, 1 bottom, 2 centre. Workbook: 0 top, 1 centre, 2 bottom,
// 3 justify.
uint8_t vertAlignOfXls(int xlsAlign);
int xlsOfVertAlign(uint8_t vertAlign);

// A workbook's date or time format (its first section) in the editor's date-time letters:
// locale and colour brackets dropped, an elapsed "[h]" as "h", escaped and quoted characters
// as quoted text, a minute "m" (after an hour or before a second) as "n", the fractions of a
// second as milliseconds, "_x" as a blank and "*x" left out.
std::string dateFormatOfXls(std::string_view format);
// A format in the editor's date-time letters as a workbook spells it: minutes "m", fractions
// of a second "0"; a format that shows numbers (or no date) comes back unchanged.
std::string xlsOfDateFormat(std::string_view format);

} // namespace ql::xls
