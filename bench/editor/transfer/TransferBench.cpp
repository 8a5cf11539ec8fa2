// A table of 100,000 cells (1,000 rows x 100 columns) with formats, shown in a sheet cell by
// cell as the editor fills it, and the whole sheet stored back; cells per second each way.
#include "SheetTransfer.h"
#include "XLSheet.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace ql;

namespace {

// Each benchmark reports kCells per iteration through its cells/s counter, so 1,000 x 100 =
// 100,000 cells is the work done by one round.
constexpr int kRows = 1000;
constexpr int kCols = 100;
constexpr int64_t kCells = int64_t(kRows) * kCols;

// Cells are put in index order i, and every third one (i % 3 == 0) is a number whose text is its
// own index. Each cell gets its own TFormating object, with the colour cycling through seven
// values just below 0xFFFFFF and the style alternating between 0 and 1, so both paths handle
// 100,000 distinct formats.
TArrayList MakeBase()
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = 3;
    TTableObj& t = base.Tables[0];
    t.Name = "Bench";
    t.ColCount = kCols;
    t.RowCount = kRows;
    t.CellCount = int32_t(kCells);
    for (int i = 0; i < kCols; ++i)
        t.ColWidths.push_back(64);
    for (int i = 0; i < kRows; ++i)
        t.RowHeights.push_back(18);
    base.Lists[0] = std::make_shared<TCellList>();
    for (int i = 0; i < kCells; ++i) {
        auto obj = std::make_unique<TGridObj>();
        const bool number = i % 3 == 0;
        obj->CellKind = number ? 5 : 2;
        obj->ItemIndex = number ? i : 0;
        obj->MergeRect = { -1, -1, -1, -1 };
        auto f = std::make_shared<TFormating>(TFormating::Default());
        f->Color = 0xFFFFFF - (i % 7);
        f->Fonts.Style = uint8_t(i % 2);
        f->BorderStyles[0] = 1;
        obj->Formating = f;
        PutCell(base.Lists[0], i, number ? std::to_string(i) : "text " + std::to_string(i), true, true, std::move(obj));
    }
    return base;
}

// LoadTableToSheet runs once, before any cell is touched. Then each cell has its grid object
// applied before its text is set and it is marked filled, row by row.
void Show(TArrayList& base, TXLSheet& sheet)
{
    const TTableObj& t = base.Tables[0];
    LoadTableToSheet(base, 0, base.Lists[0], t, sheet);
    for (int r = 0; r < t.RowCount; ++r)
        for (int c = 0; c < t.ColCount; ++c) {
            ApplyGridObjToSheet(base, 0, GetCellObj(base.Lists[0], c, r, t.ColCount), sheet, c, r);
            TXLCell* cell = sheet.GetCell(c, r);
            cell->SetAsString(GetCellText(base.Lists[0], c, r, t.ColCount));
            cell->SetFilled(true);
        }
}

// The base is built once, outside the timed loop. A fresh sheet is created and destroyed inside
// every iteration, so both the fill of an empty sheet and its teardown are timed.
void BM_ShowTable(benchmark::State& state)
{
    TArrayList base = MakeBase();
    for (auto _ : state) {
        TXLSheet sheet;
        Show(base, sheet);
        benchmark::DoNotOptimize(sheet.FindCell(kCols - 1, kRows - 1));
    }
    // The rate counter multiplies by the iterations and divides by the elapsed time: 100,000 cells
    // at 50 ms a round gives 2,000,000 cells/s.
    state.counters["cells/s"] = benchmark::Counter(double(kCells), benchmark::Counter::kIsIterationInvariantRate);
}

// The sheet is filled once, before timing. Every iteration stores that same sheet into
// base.Lists[0], so rounds after the first write over the list left by the previous store.
void BM_StoreSheet(benchmark::State& state)
{
    TArrayList base = MakeBase();
    TXLSheet sheet;
    Show(base, sheet);
    for (auto _ : state) {
        StoreSheetToTable(false, base, base.Lists[0], base.Tables[0], "Bench", sheet);
        benchmark::DoNotOptimize(base.Lists[0]->size());
    }
    state.counters["cells/s"] = benchmark::Counter(double(kCells), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// With real time, both the reported time and the cells/s rate come from wall-clock time rather
// than CPU time.
BENCHMARK(BM_ShowTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The variable has to be set before QGuiApplication is constructed, so the run needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
