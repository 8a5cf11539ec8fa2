#pragma once
// The fixed mappings between a workbook's line styles and alignments and the base's line
// widths and alignments. The base's numbers are the ordinals its files store.
#include <cstdint>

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

} // namespace ql::xls
