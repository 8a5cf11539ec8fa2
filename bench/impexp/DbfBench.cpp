// DBF import and export of 1,000,000 cells (100,000 records x 10 fields), each as the
// conversion alone and as the whole plug-in call the user waits for: import = read the DBF
// and save the exchange base; export = load the base and write the DBF. The aim is under
// 1 s for each whole call; "x_aim" is the time over that second. Files go to $QL_BENCH_DIR
// or the temp folder.
#include "TableFunc.h"
#include "Conversions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace ql;
using namespace ql::impexp;

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr double kCells = double(kRows) * kCols;

QString benchFolder()
{
    static QTemporaryDir dir(qEnvironmentVariableIsEmpty("QL_BENCH_DIR")
            ? QDir::tempPath() + QStringLiteral("/qlbench-XXXXXX")
            : qEnvironmentVariable("QL_BENCH_DIR") + QStringLiteral("/qlbench-XXXXXX"));
    return dir.path();
}
QString dbfPath()
{
    return benchFolder() + QStringLiteral("/million.dbf");
}
QString basePath()
{
    return benchFolder() + QStringLiteral("/million.mb");
}
QString exchangePath()
{
    return benchFolder() + QStringLiteral("/exchange.mb");
}

// A table as users export them: names, codes, amounts and dates, Cyrillic included.
TArrayList& sampleBase()
{
    static TArrayList base = [] {
        TArrayList b;
        b.TableCount = 1;
        TTableObj& t = b.Tables[0];
        t.Name = "Million";
        t.ColCount = kCols;
        t.RowCount = kRows;
        t.CellCount = kCols * kRows;
        t.HasTitles = 1;
        t.ColTitles.push_back("");
        for (int c = 0; c < kCols; ++c)
            t.ColTitles.push_back("Field" + std::to_string(c + 1));
        t.RowTitles.assign(kRows, "");
        auto list = std::make_shared<TCellList>(size_t(t.CellCount));
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                std::string& text = (*list)[size_t(c + r * kCols)].Text;
                switch (c % 4) {
                case 0:
                    text = "\xC7\xE0\xEF\xE8\xF1\xFC " + std::to_string(r); // "Запись"
                    break;
                case 1:
                    text = std::to_string(r * 37 % 100000) + "." + std::to_string(c * 7 % 100);
                    break;
                case 2:
                    text = std::to_string(1 + r % 28) + ".0" + std::to_string(1 + c % 9) + ".2024";
                    break;
                default:
                    text = "K-" + std::to_string(r * 13 + c);
                }
            }
        }
        b.Lists[0] = list;
        if (!SaveBase(basePath(), b, false))
            std::abort();
        return b;
    }();
    return base;
}

void report(benchmark::State& state)
{
    state.counters["cells_per_s"] = benchmark::Counter(kCells, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ExportDbf(benchmark::State& state)
{
    const TArrayList& base = sampleBase();
    for (auto _ : state)
        if (!ExportDbf(base, 0, dbfPath()).ok())
            state.SkipWithError("export failed");
    report(state);
}

void BM_ImportDbf(benchmark::State& state)
{
    if (!ExportDbf(sampleBase(), 0, dbfPath()).ok())
        state.SkipWithError("no file to import");
    for (auto _ : state) {
        auto base = std::make_unique<TArrayList>();
        InitBase(*base);
        if (!ImportDbf(dbfPath(), *base).ok())
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(base->Lists[0]->size());
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    report(state);
}

// ExportFromMb: the saved base is loaded, then the DBF written.
void BM_ExportFromMbWhole(benchmark::State& state)
{
    sampleBase();
    for (auto _ : state) {
        auto base = std::make_unique<TArrayList>();
        InitBase(*base);
        if (!LoadBase(basePath(), *base, "") || !ExportDbf(*base, 0, dbfPath()).ok())
            state.SkipWithError("export failed");
        base.reset();
    }
    report(state);
    state.counters["x_aim"]
        = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ImportToMb: the DBF read, then the exchange base saved.
void BM_ImportToMbWhole(benchmark::State& state)
{
    if (!ExportDbf(sampleBase(), 0, dbfPath()).ok())
        state.SkipWithError("no file to import");
    for (auto _ : state) {
        auto base = std::make_unique<TArrayList>();
        InitBase(*base);
        if (!ImportDbf(dbfPath(), *base).ok() || !SaveBase(exchangePath(), *base, false))
            state.SkipWithError("import failed");
        base.reset();
    }
    report(state);
    state.counters["x_aim"]
        = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ExportDbf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportDbf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportFromMbWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportToMbWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
