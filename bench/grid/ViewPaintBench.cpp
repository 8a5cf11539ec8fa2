// Full repaint of a 1920x1080 pane over a sheet of 1,000,000 filled cells and over one of 1,000
// cells: the cost should follow what is visible, not the size of the sheet. Lines are 64 x 44
// pixels, so the 40 x 25 cells of the small sheet fill the pane just as the large one does.
//
// Then the same pane over formatted cells as a real base has them, in lines of 72 x 18 pixels
// (about 27 x 60 cells on the pane): thin grey borders round every cell, pale rows, numbers
// right-aligned, bold, italic and coloured fonts of a few sizes and two names, wrapped text,
// and merged ranges (two cells wide five times in every 25th row, three by two three times in
// every 35th; about 1,100 on the sheet, some 17 on the pane). Each of 10 runs times one
// repaint after a scroll to a new place, so nothing is painted twice alike; the worst of them is
// held against the aim. Merged ranges are kept in one list that every look-up walks, so their
// number, not only the pane, sets part of the cost.
#include "XLSheet.h"
#include "XLView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ql;

namespace {

std::unique_ptr<TXLSheet> MakeSheet(int cols, int rows)
{
    auto sheet = std::make_unique<TXLSheet>();
    sheet->SetColDefWidth(64);
    sheet->SetRowDefHeight(44);
    sheet->SetColCount(cols);
    sheet->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            sheet->GetCell(c, r)->SetAsString("cell " + std::to_string(r * cols + c));
    return sheet;
}

// Formatted cells, as described at the top.
std::unique_ptr<TXLSheet> MakeFormattedSheet(int cols, int rows)
{
    auto sheet = std::make_unique<TXLSheet>();
    sheet->SetColDefWidth(72);
    sheet->SetRowDefHeight(18);
    sheet->SetColCount(cols);
    sheet->SetRowCount(rows);
    sheet->WhileUpdating([&] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                TXLCell* cell = sheet->GetCell(c, r);
                if (!cell)
                    continue; // covered by a merged range
                const bool number = c % 3 == 1;
                cell->SetAsString(number ? std::to_string(r * 37 + c) : "Item " + std::to_string(r) + "/" + std::to_string(c));
                cell->SetColor(r % 2 ? 0xF4F4F4 : 0xFFFFFF);
                for (TXLSide side : { sLeft, sTop, sRight, sBottom })
                    cell->SetLine(side, XLLine(0x808080, 1));
                TFont font(cell->FontInForce());
                font.SetName(c % 4 == 3 ? "Times New Roman" : "Arial");
                font.SetSize(8 + (c % 3));
                font.SetColor(c % 5 == 2 ? 0x0000C0 : 0);
                font.SetStyle(TFontStyles::FromBits(uint8_t((c % 6 == 0 ? 1 : 0) | (r % 4 == 1 ? 2 : 0))));
                cell->SetFontInForce(font);
                TXLLayout layout;
                layout.HorzAlign = number ? haRight : c % 7 == 5 ? haCenter : haLeft;
                layout.VertAlign = vaCenter;
                layout.WrapMode = c % 9 == 8 ? wmWrapWords : wmClip;
                cell->SetLayout(layout);
                if (r % 25 == 0 && c % 6 == 2)
                    cell->SetRect(TXLRect(c, r, c + 2, r + 1));
                else if (r % 35 == 3 && c % 10 == 4)
                    cell->SetRect(TXLRect(c, r, c + 3, r + 2));
            }
    });
    return sheet;
}

struct Pane {
    explicit Pane(TXLSheet& sheet)
        : view(sClient)
        , image(1920, 1080, QImage::Format_ARGB32_Premultiplied)
    {
        view.SetSection(sheet.Section(sClient));
        view.SetSizeLists(&sheet.SizeList(axCols, skClient), &sheet.SizeList(axRows, skClient));
        view.resize(1920, 1080);
        view.UpdateExtent();
        view.Active = true;
        view.SetSelection(TXLRect(2, 2, 5, 8), QPoint(2, 2));
    }
    void Paint()
    {
        QPainter p(&image);
        view.PaintPane(p, QRect(0, 0, 1920, 1080));
    }
    TXLView view;
    QImage image;
};

double MeanMs(Pane& pane, int rounds)
{
    pane.Paint();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        pane.Paint();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / rounds;
}

void BM_RepaintLargeSheet(benchmark::State& state)
{
    static auto sheet = MakeSheet(1000, 1000);
    Pane pane(*sheet);
    for (auto _ : state)
        pane.Paint();
}
BENCHMARK(BM_RepaintLargeSheet)->Unit(benchmark::kMillisecond);

void BM_RepaintSmallSheet(benchmark::State& state)
{
    static auto sheet = MakeSheet(40, 25);
    Pane pane(*sheet);
    for (auto _ : state)
        pane.Paint();
}
BENCHMARK(BM_RepaintSmallSheet)->Unit(benchmark::kMillisecond);

// The worst and the median of runs repaints, each after a scroll to another place; plainMs is the
// plain-text repaint of the same pane, to see what the formatting costs.
void FormattedRuns(Pane& pane, int runs, double plainMs)
{
    std::vector<double> times;
    pane.Paint();
    for (int i = 0; i < runs; ++i) {
        pane.view.ScrollTo((i % 3) * 36, (100 + 389 * i) * 18);
        const auto start = std::chrono::steady_clock::now();
        pane.Paint();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double worst = times.back();
    std::printf("formatted repaint 1920x1080 (fonts, colours, borders, merged ranges), %d runs: median %.3f ms, "
                "best %.3f ms, worst %.3f ms  aim worst < 8 ms: %s\n",
        runs, times[times.size() / 2], times.front(), worst, worst < 8 ? "met" : "not met");
    if (plainMs > 0)
        std::printf("formatted to plain text repaint: median %.2f, worst %.2f times\n", times[times.size() / 2] / plainMs,
            worst / plainMs);
    // The same place again, as after a selection change: what was laid out is not laid out again.
    double again = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pane.Paint();
        again = std::max(again, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("formatted repaint of the same place, %d runs: worst %.3f ms\n", runs, again);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Both in one run, side by side.
    auto large = MakeSheet(1000, 1000);
    auto small = MakeSheet(40, 25);
    Pane a(*large);
    Pane b(*small);
    const double ms1m = MeanMs(a, 50);
    const double ms1k = MeanMs(b, 50);
    std::printf("full repaint 1920x1080: 1,000,000 cells %.3f ms, 1,000 cells %.3f ms, ratio %.2f\n", ms1m, ms1k,
        ms1k > 0 ? ms1m / ms1k : 0.0);
    auto formatted = MakeFormattedSheet(30, 4000);
    Pane f(*formatted);
    FormattedRuns(f, 10, ms1k);
    benchmark::Shutdown();
    return 0;
}
