#pragma once
// Workbook colours are palette indexes; the base's are 0x00BBGGRR values (TColor).
//
// Indexes 0..7 are the fixed EGA colours, 8..63 the workbook palette (the default one below
// unless the workbook brings its own), 64 and above the automatic colours, whose meaning
// depends on where they are used (window text for fonts and borders, none for fills).
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ql::xls {

// 0x00BBGGRR; negative values are system colours (the base stores what the grid uses).
using TColor = int32_t;
constexpr TColor kNoColor = 0x1FFFFFFF; // "no colour of its own"
constexpr TColor kBlack = 0;

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr int kFirstPaletteIndex = 8;
constexpr int kPaletteSize = 56;
// The automatic colour of a border, a fill or a font of a cell format.
constexpr int kAutomaticIndex = 64;
// The automatic colour as a font record writes it.
constexpr int kFontAutomaticIndex = 0x7FFF;

// The palette of a new workbook, indexes 8..63.
extern const std::array<Rgb, kPaletteSize> kDefaultPalette;

constexpr TColor toColor(Rgb c)
{
    return TColor(uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16));
}

// A workbook's palette: the default one, changed entry by entry by the workbook's own.
class Palette {
public:
    Palette()
        : m_entries(kDefaultPalette)
    {
    }
    // Index 8..63; others are ignored.
    void set(int index, Rgb rgb);
    // The colour of an index; automatic when the index names no colour.
    TColor colorOf(int index, TColor automatic) const;

private:
    std::array<Rgb, kPaletteSize> m_entries;
};

// The palette index a base colour is written with: the fixed table of named colours first,
// 64 (automatic) for "no colour" and system colours, else the nearest entry of the default
// palette (smallest sum of red, green and blue differences; the lowest index on a tie).
int colorToXlsIndex(TColor color);

// The palette a workbook is written with: the default one, with entries that none of the
// workbook's colours needs given to colours it lacks, so that every colour is written as it
// is. Named colours and colours of the default palette keep their entries (as
// colorToXlsIndex gives them); the others take the free entries from the last one down. Only
// a workbook of more than 56 colours gets the nearest entry for those that find none.
class WorkbookPalette {
public:
    // colours: those the workbook uses, in the order first used ("no colour" and system
    // colours are automatic and need no entry).
    explicit WorkbookPalette(const std::vector<TColor>& colours);

    // The index of a colour given to the constructor; 64 (automatic) for "no colour".
    int indexOf(TColor color) const;
    // The default palette, or one of the workbook's own.
    bool isDefault() const { return m_entries == kDefaultPalette; }
    const std::array<Rgb, kPaletteSize>& entries() const { return m_entries; }
    // Colours that got the nearest entry instead of their own.
    int approximated() const { return m_approximated; }

private:
    std::array<Rgb, kPaletteSize> m_entries;
    std::unordered_map<TColor, int> m_index;
    int m_approximated = 0;
};

} // namespace ql::xls
