#include "XlsMappings.h"

#include <array>
#include <cstddef>

namespace ql::xls {

namespace {

// Base ordinals, as the base file stores them.
constexpr uint8_t kHaLeft = 0;
constexpr uint8_t kHaRight = 1;
constexpr uint8_t kHaCenter = 2;
constexpr uint8_t kVaTop = 0;
constexpr uint8_t kVaBottom = 1;
constexpr uint8_t kVaCenter = 2;

// Import: workbook style -> width; every style not listed is a thin line.
constexpr std::array<uint8_t, 8> kWidthOfStyle = { 0, 1, 2, 1, 1, 3, 3, 1 };
// Export: width -> workbook style (none, thin, medium, thick): the widest line stays the
// widest, not a double one.
constexpr std::array<int, 4> kStyleOfWidth = { 0, 1, 2, 5 };

// Import, indexed by the workbook code 0..6.
constexpr std::array<uint8_t, 7> kHorzOfXls = { kHaLeft, kHaLeft, kHaCenter, kHaRight, kHaLeft, kHaLeft, kHaCenter };
// Export, indexed by the base ordinal.
constexpr std::array<int, 3> kXlsOfHorz = { 1, 3, 2 };

constexpr std::array<uint8_t, 4> kVertOfXls = { kVaTop, kVaCenter, kVaBottom, kVaTop };
constexpr std::array<int, 3> kXlsOfVert = { 0, 2, 1 };

} // namespace

uint8_t borderWidthOfStyle(int xlsStyle)
{
    if (xlsStyle >= 0 && size_t(xlsStyle) < kWidthOfStyle.size())
        return kWidthOfStyle[size_t(xlsStyle)];
    return 1;
}

int styleOfBorderWidth(uint8_t width)
{
    // A width beyond the base's three is drawn as the widest.
    return kStyleOfWidth[width < kStyleOfWidth.size() ? width : kStyleOfWidth.size() - 1];
}

uint8_t horzAlignOfXls(int xlsAlign)
{
    if (xlsAlign >= 0 && size_t(xlsAlign) < kHorzOfXls.size())
        return kHorzOfXls[size_t(xlsAlign)];
    return kHaLeft;
}

int xlsOfHorzAlign(uint8_t horzAlign)
{
    return kXlsOfHorz[horzAlign < kXlsOfHorz.size() ? horzAlign : kHaLeft];
}

uint8_t vertAlignOfXls(int xlsAlign)
{
    if (xlsAlign >= 0 && size_t(xlsAlign) < kVertOfXls.size())
        return kVertOfXls[size_t(xlsAlign)];
    return kVaTop;
}

int xlsOfVertAlign(uint8_t vertAlign)
{
    return kXlsOfVert[vertAlign < kXlsOfVert.size() ? vertAlign : kVaTop];
}

} // namespace ql::xls
