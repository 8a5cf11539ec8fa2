#pragma once
// Sheet printing. The print metrics (TXLCustomSheet::PrintMetrics) hold the printer's pixels per
// inch, scaled by PrintScale, and the page less the margins in print units: a print unit is a
// sheet pixel on paper, 1/96 inch at PrintScale 100. Everything else is derived for each page
// count and each print:
//
//   factor         printer pixels per print unit x 100 = pixels per inch x 100 / 96, truncated
//   scaled sizes   each line size x factor / 100, truncated line by line (so a page is the sum of
//                  truncated sizes, exactly what the painter draws)
//   page           the page rectangle in printer pixels, each edge x factor / 100
//   breaks         per axis, the first client line of every page after the first, then the
//                  count: n entries, n pages along that axis
//
// Pages are numbered down first: page = row pages x column page + row page + 1. Every page
// repeats all title lines; a client line longer than a page gets a page of its own.
#include "XLPrintTarget.h"
#include "XLSheet.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace ql {

// Why preparing or printing did not happen.
enum class TXLPrintStatus : uint8_t {
    Done,
    // The printer reports no resolution or no page: nothing to divide by.
    NoResolution,
    // The margins leave no room on the page.
    MarginsTooLarge,
    // The metrics were never computed (PrintScale was below 25 every time).
    NotPrepared,
    // The asked range holds no page.
    NoPages,
    BeginFailed,
    NewPageFailed,
    // Painting a page raised an error; the job was aborted.
    PaintFailed,
    EndFailed,
};

struct TXLPrintOutcome {
    TXLPrintStatus Status = TXLPrintStatus::Done;
    // For the user; empty when done.
    QString Message;
    bool Ok() const { return Status == TXLPrintStatus::Done; }
};

// What a sheet lays its pages out for when there is no printer to ask.
inline constexpr int XLDefaultPrintResolution = 600;
inline constexpr QSize XLDefaultPrintPage { 4676, 6744 };

// The sheet's current print metrics in printer pixels: scaled sizes, page and page breaks.
class TXLPrintLayout {
public:
    explicit TXLPrintLayout(const TXLCustomSheet& sheet);
    TXLPrintLayout(const TXLPrintLayout&) = delete;
    TXLPrintLayout& operator=(const TXLPrintLayout&) = delete;

    // Printer pixels per print unit x 100.
    int Factor(TXLAxis axis) const { return m_factor[axis]; }
    // Scaled copies. A title list is indexed by section-local line (the outermost title line
    // first), as the panes index theirs.
    const TXLSizeList& Sizes(TXLAxis axis, TXLSizeKind kind) const { return m_sizes[axis * 2 + kind]; }
    // Total size of all title lines of the axis.
    int TitleExtent(TXLAxis axis) const { return m_titleExtent[axis]; }
    const TXLRect& Page() const { return m_page; }
    const std::vector<int>& Breaks(TXLAxis axis) const { return axis == axCols ? m_colBreaks : m_rowBreaks; }
    int PageCount() const { return int(m_colBreaks.size() * m_rowBreaks.size()); }

    // The client lines of the index-th page along the axis (local = sheet index), end exclusive.
    std::pair<int, int> PageLines(TXLAxis axis, int index) const;

private:
    std::array<int, 2> m_factor {};
    std::array<TXLSizeList, 4> m_sizes;
    std::array<int, 2> m_titleExtent {};
    TXLRect m_page;
    std::vector<int> m_colBreaks;
    std::vector<int> m_rowBreaks;
};

} // namespace ql
