// Export and import of a table of 655,360 cells (65,536 rows x 10 columns, texts and numbers
// with a few formats, as the editor leaves a base) through the .xls conversion. When gnumeric's
// ssconvert is installed, the same work is timed with it once (the workbook to CSV for the
// import, the table's CSV to a workbook for the export) and the ratio printed as x_ssconvert.
// Files go to $QL_BENCH_DIR or the temp folder.
#include "XlsConvert.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ql;

namespace {

constexpr int kRows = 65536;
constexpr int kCols = 10;
constexpr int64_t kCells = int64_t(kRows) * kCols;

QString benchFolder()
{
    static QTemporaryDir dir(
        (qEnvironmentVariableIsEmpty("QL_BENCH_DIR") ? QDir::tempPath() : qEnvironmentVariable("QL_BENCH_DIR"))
        + QStringLiteral("/qlxlsbench-XXXXXX"));
    return dir.path();
}

QString xlsPath()
{
    return benchFolder() + QStringLiteral("/table.xls");
}

AnsiString cellText(int c, int r)
{
    return c % 2 ? std::to_string(r * 37 + c) + "." + std::to_string(c * 7 % 100)
                 : "Item " + std::to_string(r) + "/" + std::to_string(c);
}

// Every cell has its object; the first cell of each of four formats owns it, the others share.
TArrayList& sampleBase()
{
    static TArrayList base = [] {
        TArrayList b;
        InitBase(b);
        b.StorageMode = TStorageMode::SharedFormats;
        b.WithFormatting = 1;
        b.TableCount = 1;
        TTableObj& table = b.Tables[0];
        table.Name = "Bench";
        table.ColCount = kCols;
        table.RowCount = kRows;
        table.CellCount = kCols * kRows;
        table.ColWidths.assign(kCols, 64);
        table.RowHeights.assign(kRows, 18);
        auto list = std::make_shared<TCellList>(size_t(table.CellCount));
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const int i = c + r * kCols;
                TCellEntry& e = (*list)[size_t(i)];
                e.Text = cellText(c, r);
                auto o = std::make_unique<TGridObj>();
                o->CellKind = TCellKind::Memo;
                o->MergeRect = { -1, -1, -1, -1 };
                const int owner = (r % 2) * kCols + (c % 2);
                if (i == owner) {
                    o->Formating = std::make_shared<TFormating>(TFormating::Default());
                    o->Formating->Color = r % 2 ? 0xF0F0F0 : 0xFFFFFF;
                    o->Formating->HorzAlign = c % 2 ? 1 : 0;
                    o->Formating->BorderStyles[3] = 1;
                } else {
                    o->SharedFormat = owner;
                }
                e.Object = std::move(o);
            }
        }
        b.Lists[0] = std::move(list);
        return b;
    }();
    return base;
}

// Seconds of one ssconvert run, or -1 when it is not installed or fails.
double ssconvertSeconds(const QString& from, const QString& to)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    if (program.isEmpty())
        return -1;
    QFile::remove(to);
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(program, { from, to });
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

void reportComparison(benchmark::State& state, double referenceSeconds, double oursSeconds)
{
    state.SetItemsProcessed(state.iterations() * kCells); // items/s = cells per second
    state.counters["file_MB"] = double(QFile(xlsPath()).size()) / 1e6;
    if (referenceSeconds > 0) {
        state.counters["ssconvert_ms"] = referenceSeconds * 1e3;
        state.counters["x_ssconvert"] = referenceSeconds / oursSeconds;
    }
}

void BM_ExportXls(benchmark::State& state)
{
    TArrayList& base = sampleBase();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const XlsOutcome outcome = ExportXls(base, 0, xlsPath());
        if (!outcome) {
            state.SkipWithError(outcome.Detail.toStdString().c_str());
            return;
        }
    }
    const double ours = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    // The same table as CSV, written to a workbook by ssconvert.
    const QString csv = benchFolder() + QStringLiteral("/table.csv");
    {
        QFile f(csv);
        if (f.open(QIODevice::WriteOnly)) {
            std::string text;
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c)
                    text += cellText(c, r) + (c + 1 < kCols ? "," : "\n");
            f.write(text.data(), qint64(text.size()));
        }
    }
    reportComparison(state, ssconvertSeconds(csv, benchFolder() + QStringLiteral("/ssconvert.xls")), ours);
}

void BM_ImportXls(benchmark::State& state)
{
    if (!QFile::exists(xlsPath()) && !ExportXls(sampleBase(), 0, xlsPath())) {
        state.SkipWithError("export failed");
        return;
    }
    const int mode = int(state.range(0));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        TArrayList base;
        InitBase(base);
        const XlsOutcome outcome = ImportXls(xlsPath(), mode, base);
        if (!outcome) {
            state.SkipWithError(outcome.Detail.toStdString().c_str());
            return;
        }
        ClearBase(base);
    }
    const double ours = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    reportComparison(state, ssconvertSeconds(xlsPath(), benchFolder() + QStringLiteral("/ssconvert.csv")), ours);
}

} // namespace

BENCHMARK(BM_ExportXls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ImportXls)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
