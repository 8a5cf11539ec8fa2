#include "XLPrint.h"

#include "XLDrawShim.h"
#include "XLPaint.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace ql {

namespace {

// Places in TXLCustomSheet::PrintMetrics.
enum : size_t { pmPpiX, pmPpiY, pmLeft, pmTop, pmRight, pmBottom };

int Truncated(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Print units (or sheet pixels) to printer pixels.
int ToPixels(int value, int factor)
{
    return Truncated(int64_t(value) * factor / 100);
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("TXLCustomSheet", text);
}

void CopyScaled(const TXLSizeList& source, int factor, bool title, TXLSizeList& target)
{
    const int count = source.Count();
    target.SetDefault(ToPixels(source.Default(), factor));
    target.SetCount(count);
    if (title) {
        // Title sizes count outwards from the client area, title cells from the outer edge.
        for (int i = 0; i < count; ++i)
            target.SetValue(i, ToPixels(source.GetValue(count - 1 - i), factor));
        return;
    }
    // Only stored sizes differ from the scaled default.
    source.ForEach([&](int index, int32_t) {
        target.SetValue(index, ToPixels(source.GetValue(index), factor));
        return 0;
    });
}

std::vector<int> PageBreaks(const TXLSizeList& lines, int available)
{
    std::vector<int> breaks;
    const int count = lines.Count();
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        const int size = lines.GetValue(i);
        // A line longer than a page still starts one, and ends it.
        if (sum + size > available) {
            breaks.push_back(i);
            sum = 0;
        }
        sum += size;
    }
    breaks.push_back(count);
    return breaks;
}

// Paints the pages of one print job.
class PagePainter {
public:
    PagePainter(TXLCustomSheet& sheet, const TXLPrintLayout& layout)
        : m_sheet(sheet)
        , m_layout(layout)
    {
    }

    void Paint(QPainter& p, int colPage, int rowPage) const
    {
        const auto [c0, c1] = m_layout.PageLines(axCols, colPage);
        const auto [r0, r1] = m_layout.PageLines(axRows, rowPage);
        const int left = m_layout.Page().Left;
        const int top = m_layout.Page().Top;
        const int w = m_layout.TitleExtent(axCols);
        const int h = m_layout.TitleExtent(axRows);
        const int titleCols = m_sheet.TitleCols();
        const int titleRows = m_sheet.TitleRows();
        PaintSection(p, sCols, TXLRect(c0, 0, c1, titleRows), QPoint(left + w, top));
        PaintSection(p, sRows, TXLRect(0, r0, titleCols, r1), QPoint(left, top + h));
        PaintSection(p, sTitle, TXLRect(0, 0, titleCols, titleRows), QPoint(left, top));
        PaintSection(p, sClient, TXLRect(c0, r0, c1, r1), QPoint(left + w, top + h));
    }

private:
    void PaintSection(QPainter& p, TXLSector sector, const TXLRect& block, QPoint place) const
    {
        if (block.IsEmpty())
            return;
        TXLSection& section = *m_sheet.Section(sector);
        const bool clientCols = sector == sCols || sector == sClient;
        const bool clientRows = sector == sRows || sector == sClient;
        const TXLSizeList& cols = m_layout.Sizes(axCols, clientCols ? skClient : skTitle);
        const TXLSizeList& rows = m_layout.Sizes(axRows, clientRows ? skClient : skTitle);
        // Positions count from the block's first line: on paper the sheet's own offsets pass
        // 32 bits at the end of a large table.
        const int64_t x0 = cols.Offset64(block.Left);
        const int64_t y0 = rows.Offset64(block.Top);
        const auto x = [&](int col) { return Truncated(cols.Offset64(col) - x0); };
        const auto y = [&](int row) { return Truncated(rows.Offset64(row) - y0); };

        TXLPaintInfo info;
        info.ColSizes = &cols;
        info.RowSizes = &rows;
        // Cell fonts are sized in pixels at 96 per inch: the factor that makes a sheet pixel a
        // printer pixel keeps text, check boxes and pictures in proportion to their cells.
        info.FontScale = m_layout.Factor(axRows);
        info.LineScale = info.FontScale;
        // A line of one sheet pixel is as thick on paper as on screen: a printer dot would
        // leave the lines between title cells nearly invisible.
        info.LinePixels = std::max(1, std::min(m_layout.Factor(axCols), m_layout.Factor(axRows)) / 100);
        // Texts keep two sheet pixels from the cell lines, as on screen, not two printer dots.
        info.TextMarginLeft = 2 * std::max(1, m_layout.Factor(axCols) / 100);
        info.TextMarginRight = info.TextMarginLeft;
        info.Block = block;
        info.BlockRect = TXLRect(0, 0, x(block.Right), y(block.Bottom));
        // The block and the grid lines before it: a merged range reaching beyond the block keeps
        // its full extent but must not paint over the neighbouring sections or the margins.
        info.PaintRect = TXLRect(-1, -1, info.BlockRect.Right, info.BlockRect.Bottom);
        // The painter leaves out grid lines at a quarter size and below; its font scale here is
        // the printer's factor, so the print scale decides.
        const bool lines = m_sheet.PrintGridLines && m_sheet.PrintScale > 25;
        info.VertLines = lines;
        info.HorzLines = lines;
        info.ShowMarks = false;
        info.HintMarks = false;
        for (int i = 0; i < section.UnionCount(); ++i) {
            TXLUnion* u = section.Union(i);
            const TXLRect& r = u->Rect();
            if (!r.Intersects(block))
                continue;
            info.Unions.push_back({ u, TXLRect(x(r.Left), y(r.Top), x(r.Right), y(r.Bottom)) });
        }

        p.save();
        p.translate(place);
        p.setClipRect(XLToQRect(info.PaintRect));
        info.Canvas = &p;
        section.Paint(info);
        p.restore();
    }

    TXLCustomSheet& m_sheet;
    const TXLPrintLayout& m_layout;
};

QString PrinterError(const IXLPrintTarget& printer)
{
    const QString text = printer.ErrorText();
    return text.isEmpty() ? Tr("принтер не сообщил причину") : text;
}

} // namespace

// ---- TXLPrintLayout ----

TXLPrintLayout::TXLPrintLayout(const TXLCustomSheet& sheet)
{
    const std::array<int32_t, 6>& metrics = sheet.PrintMetrics;
    for (TXLAxis axis : { axCols, axRows }) {
        m_factor[axis] = Truncated(int64_t(metrics[pmPpiX + size_t(axis)]) * 100 / 96);
        for (TXLSizeKind kind : { skTitle, skClient })
            CopyScaled(sheet.SizeList(axis, kind), m_factor[axis], kind == skTitle, m_sizes[axis * 2 + kind]);
        const TXLSizeList& titles = Sizes(axis, skTitle);
        m_titleExtent[axis] = titles.Offset(titles.Count());
    }
    m_page = TXLRect(ToPixels(metrics[pmLeft], m_factor[axCols]), ToPixels(metrics[pmTop], m_factor[axRows]),
        ToPixels(metrics[pmRight], m_factor[axCols]), ToPixels(metrics[pmBottom], m_factor[axRows]));
    m_colBreaks = PageBreaks(Sizes(axCols, skClient), m_page.Width() - m_titleExtent[axCols]);
    m_rowBreaks = PageBreaks(Sizes(axRows, skClient), m_page.Height() - m_titleExtent[axRows]);
}

std::pair<int, int> TXLPrintLayout::PageLines(TXLAxis axis, int index) const
{
    const std::vector<int>& breaks = Breaks(axis);
    Q_ASSERT(index >= 0 && size_t(index) < breaks.size());
    return { index == 0 ? 0 : breaks[size_t(index) - 1], breaks[size_t(index)] };
}

// ---- TXLCustomSheet ----

TXLPrintOutcome TXLCustomSheet::PreparePrint(const IXLPrintTarget* printer)
{
    if (PrintScale < 25)
        return {};
    const bool known = printer && printer->HasPrinter();
    const QSize dpi = known ? printer->Resolution() : QSize(XLDefaultPrintResolution, XLDefaultPrintResolution);
    const QSize page = known ? printer->PageSize() : XLDefaultPrintPage;
    const int ppiX = Truncated(int64_t(dpi.width()) * PrintScale / 100);
    const int ppiY = Truncated(int64_t(dpi.height()) * PrintScale / 100);
    if (ppiX <= 0 || ppiY <= 0 || page.width() <= 0 || page.height() <= 0) {
        return { TXLPrintStatus::NoResolution,
            Tr("Принтер сообщает разрешение %1 x %2 точек на дюйм и страницу %3 x %4 точек: "
               "разбить лист на страницы нельзя.")
                .arg(dpi.width())
                .arg(dpi.height())
                .arg(page.width())
                .arg(page.height()) };
    }
    const int right = Truncated(int64_t(page.width()) * 96 / ppiX - PrintRightMargin);
    const int bottom = Truncated(int64_t(page.height()) * 96 / ppiY - PrintBottomMargin);
    if (right <= PrintLeftMargin || bottom <= PrintTopMargin) {
        return { TXLPrintStatus::MarginsTooLarge,
            Tr("Поля (%1, %2, %3, %4) не оставляют места на странице %5 x %6.")
                .arg(PrintLeftMargin)
                .arg(PrintTopMargin)
                .arg(PrintRightMargin)
                .arg(PrintBottomMargin)
                .arg(right + PrintRightMargin)
                .arg(bottom + PrintBottomMargin) };
    }
    PrintMetrics = { ppiX, ppiY, PrintLeftMargin, PrintTopMargin, right, bottom };
    NotifyPrintLayoutChanged();
    return {};
}

int TXLCustomSheet::GetPageCount() const
{
    return TXLPrintLayout(*this).PageCount();
}

TXLPrintOutcome TXLCustomSheet::Print(IXLPrintTarget& printer, int fromPage, int toPage)
{
    if (PrintMetrics[pmPpiX] <= 0 || PrintMetrics[pmPpiY] <= 0)
        return { TXLPrintStatus::NotPrepared,
            Tr("Страницы листа не размечены: масштаб печати должен быть не меньше 25%.") };
    const TXLPrintLayout layout(*this);
    const int first = std::max(fromPage, 1);
    const int last = std::min(toPage, layout.PageCount());
    if (first > last)
        return { TXLPrintStatus::NoPages,
            Tr("В листе %1 страниц, страниц с %2 по %3 в нём нет.").arg(layout.PageCount()).arg(fromPage).arg(toPage) };

    if (!printer.Begin(TitleText()))
        return { TXLPrintStatus::BeginFailed, Tr("Не удалось начать печать: %1").arg(PrinterError(printer)) };
    QPainter* painter = printer.Painter();
    if (!painter) {
        printer.Abort();
        return { TXLPrintStatus::BeginFailed, Tr("Не удалось начать печать: %1").arg(PrinterError(printer)) };
    }

    const PagePainter pages(*this, layout);
    const int rowPages = int(layout.Breaks(axRows).size());
    const int colPages = int(layout.Breaks(axCols).size());
    int number = 0;
    // An error ends the job without printing its pages: a partial print is worse than none.
    const auto aborted = [&](TXLPrintStatus status, const QString& message) {
        printer.Abort();
        return TXLPrintOutcome { status, message };
    };
    try {
        for (int colPage = 0; colPage < colPages; ++colPage) {
            for (int rowPage = 0; rowPage < rowPages; ++rowPage) {
                number = rowPages * colPage + rowPage + 1;
                if (number < first || number > last)
                    continue;
                if (number > first && !printer.NewPage())
                    return aborted(TXLPrintStatus::NewPageFailed,
                        Tr("Не удалось начать страницу %1: %2").arg(number).arg(PrinterError(printer)));
                pages.Paint(*painter, colPage, rowPage);
            }
        }
    } catch (const EXLGridError& e) {
        return aborted(TXLPrintStatus::PaintFailed,
            Tr("Печать прервана на странице %1: %2").arg(number).arg(ql::fromAnsi(e.what())));
    } catch (const std::exception& e) {
        return aborted(TXLPrintStatus::PaintFailed,
            Tr("Печать прервана на странице %1: %2").arg(number).arg(QString::fromUtf8(e.what())));
    } catch (...) {
        printer.Abort();
        throw;
    }
    if (!printer.End())
        return { TXLPrintStatus::EndFailed, Tr("Не удалось закончить печать: %1").arg(PrinterError(printer)) };
    return {};
}

} // namespace ql
