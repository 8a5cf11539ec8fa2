// A sheet of 1,000,000 cells filled and read back, beside a std::vector<QString> of the same
// texts in the same run (the floor: one text object per cell and nothing else).
//
//   Text_Sheet     1,000,000 text cells (50,000 rows x 20 columns), marked filled as the
//                  host's filler does, read back through their display text
//   Mixed_Sheet    the same cells, every second column a number (read back as a double)
//   Text_Vector    the same texts in a std::vector<QString>, read back
//
// Counters: fill and read nanoseconds per cell, and bytes per cell from the peak resident
// memory of the round (the peak is reset before it, so rounds do not see each other's).
// The cell classes are the small text and number classes of the sheet tests.
#include "SheetTestCells.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

using namespace ql;

using namespace sheettest;

namespace {

constexpr int Cols = 20;
constexpr int Rows = 50000;
constexpr int N = Cols * Rows;

long StatusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(f, line)) {
        if (line.rfind(k, 0) == 0)
            return std::stol(line.substr(k.size()));
    }
    return -1;
}

// Resets the peak to the current resident size; returns that size in bytes.
long ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKb("VmRSS") * 1024;
}

long Peak()
{
    return StatusKb("VmHWM") * 1024;
}

// "Cell 0000123 r45": texts of the length typical cells hold, all different.
void CellText(std::string& out, int col, int row)
{
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "Cell %07d r%d", row * Cols + col, row % 100);
    out.assign(buf, size_t(n));
}

using Clock = std::chrono::steady_clock;
double NsPerCell(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::nano>(b - a).count() / N;
}

void Report(benchmark::State& state, double fill, double read, long base, long peak)
{
    state.counters["fill_ns_per_cell"] = fill;
    state.counters["read_ns_per_cell"] = read;
    state.counters["bytes_per_cell"] = double(peak - base) / N;
    state.counters["peak_MB"] = double(peak - base) / (1024.0 * 1024.0);
}

void SheetRound(benchmark::State& state, bool mixed)
{
    for (auto _ : state) {
        const long base = ResetPeak();
        auto sheet = std::make_unique<TXLSheet>();
        UseTestClasses(*sheet);
        sheet->SetColCount(Cols);
        sheet->SetRowCount(Rows);
        std::string text;
        const auto t0 = Clock::now();
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Cols; ++c) {
                if (mixed && (c & 1)) {
                    sheet->SetCellClass(c, r, &NumberClass);
                    TXLCell* cell = sheet->FindCell(c, r);
                    cell->SetAsDouble(r * 0.5 + c);
                    cell->SetFilled(true);
                } else {
                    CellText(text, c, r);
                    TXLCell* cell = sheet->GetCell(c, r);
                    cell->SetAsString(text);
                    cell->SetFilled(true);
                }
            }
        }
        const auto t1 = Clock::now();
        size_t chars = 0;
        double sum = 0;
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Cols; ++c) {
                TXLCell* cell = sheet->FindCell(c, r);
                if (mixed && (c & 1))
                    sum += cell->GetAsDouble();
                else
                    chars += cell->GetTextValue().View().size();
            }
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(sum);
        const long peak = Peak();
        Report(state, NsPerCell(t0, t1), NsPerCell(t1, t2), base, peak);
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
}

void Text_Sheet(benchmark::State& state)
{
    SheetRound(state, false);
}

void Mixed_Sheet(benchmark::State& state)
{
    SheetRound(state, true);
}

void Text_Vector(benchmark::State& state)
{
    for (auto _ : state) {
        const long base = ResetPeak();
        std::vector<QString> texts;
        std::string text;
        const auto t0 = Clock::now();
        texts.reserve(N);
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Cols; ++c) {
                CellText(text, c, r);
                texts.push_back(QString::fromLatin1(text.data(), qsizetype(text.size())));
            }
        }
        const auto t1 = Clock::now();
        size_t chars = 0;
        for (const QString& s : texts)
            chars += size_t(s.size());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(chars);
        const long peak = Peak();
        Report(state, NsPerCell(t0, t1), NsPerCell(t1, t2), base, peak);
        state.PauseTiming();
        std::vector<QString>().swap(texts);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(Text_Vector)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Text_Sheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Mixed_Sheet)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
