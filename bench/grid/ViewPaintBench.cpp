// Full repaint of a 1920x1080 pane over a sheet of 1,000,000 filled cells and over one of 1,000
// cells: the cost should follow what is visible, not the size of the sheet. Lines are 64 x 44
// pixels, so the 40 x 25 cells of the small sheet fill the pane just as the large one does.
#include "XLSheet.h"
#include "XLView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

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
    benchmark::Shutdown();
    return 0;
}
