#pragma once
// A workbook as read from its stream, before it becomes a base: the global tables (fonts,
// number formats, cell formats, palette, shared strings) and per worksheet its cells,
// merged areas and column widths. Texts are already in Windows-1251.
#include "BiffStream.h"
#include "XlsPalette.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace ql::xls {

struct XlsFont {
    uint16_t height = 200; // 1/20 point
    bool italic = false;
    bool strikeOut = false;
    uint16_t colour = kFontAutomaticIndex;
    uint16_t weight = 400;
    uint8_t underline = 0;
    uint8_t charset = 0;
    AnsiText name = "Arial";
};

// Line sides in the order left, top, right, bottom (the base's first four sides).
struct XlsXf {
    uint16_t font = 0;
    uint16_t format = 0;
    bool locked = true;
    uint8_t horz = 0;
    uint8_t vert = 2;
    uint8_t indent = 0;
    std::array<uint8_t, 4> lineStyle {};
    std::array<uint8_t, 4> lineColour { kAutomaticIndex, kAutomaticIndex, kAutomaticIndex, kAutomaticIndex };
    uint8_t pattern = 0;
    uint8_t patternColour = kAutomaticIndex;
};

// One cell record. Its text is made when the base is filled, from what the kind names.
struct XlsCell {
    enum class Kind : uint8_t { Blank, Number, Shared, Inline, Bool, Error };
    uint16_t row = 0;
    uint16_t col = 0;
    uint16_t xf = 0;
    Kind kind = Kind::Blank;
    union {
        double number;
        uint32_t index; // Shared: shared string; Inline: sheet's own text; Bool/Error: the code
    };
    XlsCell()
        : number(0)
    {
    }
};

// Last row and column inclusive, as the workbook stores them.
struct XlsMerge {
    uint16_t firstRow = 0;
    uint16_t lastRow = 0;
    uint16_t firstCol = 0;
    uint16_t lastCol = 0;
};

struct XlsColWidth {
    uint16_t first = 0;
    uint16_t last = 0;
    uint16_t width = 0; // 1/256 of a character
};

struct XlsSheet {
    AnsiText name;
    std::vector<XlsCell> cells;
    std::vector<AnsiText> texts; // texts of Inline cells
    std::vector<XlsMerge> merges;
    std::vector<XlsColWidth> widths;
    // The print titles are exactly the first row, the first column: the table's titles.
    bool titleRow = false;
    bool titleCol = false;
};

struct XlsWorkbook {
    bool biff8 = true;
    // Dates count days from 1904-01-01 instead of from 1900.
    bool date1904 = false;
    std::vector<XlsFont> fonts;
    std::map<uint16_t, AnsiText> formats; // number formats of the workbook's own
    std::vector<XlsXf> xfs;
    Palette palette;
    std::vector<AnsiText> sharedStrings;
    std::vector<XlsSheet> sheets;

    // The font an XF names (index 4 does not exist; the fifth record is index 5).
    const XlsFont& fontOf(const XlsXf& xf) const;
    // The XF of a cell; a default one when the index names none.
    const XlsXf& xfOf(uint16_t index) const;
    // The number format text of an index: the workbook's own, else the built-in one;
    // the general format is empty.
    AnsiText formatText(uint16_t index) const;
    // Whether the number format of an index shows a number as a date or a time.
    bool isDateFormat(uint16_t index) const;
};

// The number an RK value packs (a 30-bit integer or the high bits of a double, optionally
// divided by 100).
double decodeRk(uint32_t rk);

// Parses a workbook stream ("Workbook" of BIFF8, "Book" of Excel 5/7). maxCellRecords bounds
// the cell records kept over all sheets. Raises XlsError.
XlsWorkbook readWorkbook(std::string_view stream, int64_t maxCellRecords);

} // namespace ql::xls
