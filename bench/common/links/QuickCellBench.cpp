// One cell of another base: through the index (which checks the whole table it reads from
// against the base before trusting it) beside loading the whole base, for a base of
// 1,000,000 cells in 10 tables of 10,000 rows x 10 columns. Files go to $QL_BENCH_DIR or the
// temp folder.
#include "QuickCell.h"
#include "TableFunc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ql;

namespace {

constexpr int kTables = 10;
constexpr int kRows = 10000;
constexpr int kCols = 10;

QString benchFolder()
{
    static QTemporaryDir dir(qEnvironmentVariableIsEmpty("QL_BENCH_DIR")
            ? QDir::tempPath() + QStringLiteral("/qlbench-XXXXXX")
            : qEnvironmentVariable("QL_BENCH_DIR") + QStringLiteral("/qlbench-XXXXXX"));
    return dir.path();
}

// Saved once, with its index: texts and numbers, shared formats, as the editor leaves them.
QString basePath()
{
    static const QString path = [] {
        const QString p = benchFolder() + QStringLiteral("/million.mb");
        TArrayList b;
        b.StorageMode = 3;
        b.WithFormatting = 1;
        b.TableCount = kTables;
        for (int t = 0; t < kTables; ++t) {
            TTableObj& table = b.Tables[size_t(t)];
            table.Name = "Table " + std::to_string(t + 1);
            table.ColCount = kCols;
            table.RowCount = kRows;
            table.CellCount = kCols * kRows;
            auto list = std::make_shared<TCellList>(size_t(table.CellCount));
            for (int i = 0; i < table.CellCount; ++i)
                (*list)[size_t(i)].Text = i % 2 ? std::to_string(i * 37) : "Item " + std::to_string(i);
            b.Lists[size_t(t)] = std::move(list);
        }
        if (!SaveBase(p, b, true))
            std::abort();
        ClearBase(b);
        return p;
    }();
    return path;
}

void readCell(benchmark::State& state, const char* table, bool withIndex, bool wantObj = true)
{
    const QString path = basePath();
    const QString aside = path + QStringLiteral(".idx-aside");
    if (!withIndex)
        QFile::rename(IndexFileName(path), aside);
    AnsiString text;
    std::unique_ptr<TGridObj> obj;
    for (auto _ : state) {
        if (!QuickReadCell(path, table, "", 7, kRows - 3, text, obj, wantObj)) {
            state.SkipWithError("no cell read");
            break;
        }
        benchmark::DoNotOptimize(text.data());
    }
    if (!withIndex)
        QFile::rename(aside, IndexFileName(path));
}

// The text alone needs the table's text entries checked; the attributes its records too.
void BM_QuickReadTextFirstTable(benchmark::State& state)
{
    readCell(state, "0", true, false);
}
void BM_QuickReadTextLastTable(benchmark::State& state)
{
    readCell(state, "9", true, false);
}
void BM_QuickReadCellLastTable(benchmark::State& state)
{
    readCell(state, "9", true);
}
void BM_LoadWholeBaseForOneCell(benchmark::State& state)
{
    readCell(state, "9", false);
}

} // namespace

BENCHMARK(BM_QuickReadTextFirstTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickReadTextLastTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickReadCellLastTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadWholeBaseForOneCell)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
