// Saving and loading a base of 1,000,000 cells (10 tables of 10,000 rows x 10 columns,
// text and numbers, shared formats), each beside the file system's own speed for the same
// bytes: plain write + fsync, and plain read. Files go to $QL_BENCH_DIR or the temp folder.
#include "TableFunc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace ql;

namespace {

constexpr int kTables = 10;
constexpr int kRows = 10000;
constexpr int kCols = 10;
constexpr int64_t kCells = int64_t(kTables) * kRows * kCols;

QString benchFolder()
{
    static QTemporaryDir dir(qEnvironmentVariableIsEmpty("QL_BENCH_DIR")
            ? QDir::tempPath() + QStringLiteral("/qlbench-XXXXXX")
            : qEnvironmentVariable("QL_BENCH_DIR") + QStringLiteral("/qlbench-XXXXXX"));
    return dir.path();
}

QString basePath()
{
    return benchFolder() + QStringLiteral("/million.mb");
}
QString plainPath()
{
    return benchFolder() + QStringLiteral("/plain.bin");
}

// The cells as the editor leaves them: every cell has its object; the first cell of each
// format owns it, the others share it.
TArrayList& sampleBase()
{
    static TArrayList base = [] {
        TArrayList b;
        b.StorageMode = TStorageMode::SharedFormats;
        b.WithFormatting = 1;
        b.TableCount = kTables;
        for (int t = 0; t < kTables; ++t) {
            TTableObj& table = b.Tables[size_t(t)];
            table.Name = "Table " + std::to_string(t + 1);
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
                    e.Text = c % 2 ? std::to_string(r * 37 + c) + "." + std::to_string(c * 7 % 100)
                                   : "Item " + std::to_string(r) + "/" + std::to_string(c);
                    auto o = std::make_unique<TGridObj>();
                    o->CellKind = c % 2 ? TCellKind::Masked : TCellKind::Memo;
                    o->MergeRect = { -1, -1, -1, -1 };
                    // Two formats per column kind, alternating by row: four owners per table.
                    const int owner = (r % 2) * kCols + (c % 2);
                    if (i == owner) {
                        o->Formating = std::make_shared<TFormating>(TFormating::Default());
                        o->Formating->Color = r % 2 ? 0xF0F0F0 : 0xFFFFFF;
                        o->Formating->HorzAlign = c % 2 ? 2 : 0;
                    } else {
                        o->SharedFormat = owner;
                    }
                    e.Object = std::move(o);
                }
            }
            b.Lists[size_t(t)] = std::move(list);
        }
        return b;
    }();
    return base;
}

double plainWriteSeconds(const std::string& bytes)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(QFile::encodeName(plainPath()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double plainReadSeconds(std::string& buffer)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(QFile::encodeName(plainPath()).constData(), O_RDONLY | O_CLOEXEC);
    size_t done = 0;
    while (fd >= 0 && done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    if (fd >= 0)
        ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string fileBytes()
{
    std::string bytes;
    WriteBaseBytes(sampleBase(), bytes);
    return bytes;
}

// Resident memory of the process, in bytes.
int64_t residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return int64_t(resident) * ::sysconf(_SC_PAGESIZE);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ourSeconds: the wall time of our calls over all iterations.
void reportRates(benchmark::State& state, int64_t bytes, double plainSeconds, double ourSeconds)
{
    state.SetItemsProcessed(state.iterations() * kCells); // items/s = cells per second
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["plain_ms"] = plainSeconds * 1e3;
    // Time of our call divided by the plain system calls for the same bytes: a bare ratio (a rate
    // counter would print it as seconds).
    state.counters["x_plain"] = ourSeconds / double(std::max<int64_t>(state.iterations(), 1)) / plainSeconds;
}

void BM_SaveBase(benchmark::State& state)
{
    TArrayList& base = sampleBase();
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = SaveBase(basePath(), base, false);
        ours += secondsSince(start);
        if (!saved) {
            state.SkipWithError("SaveBase failed");
            return;
        }
    }
    const std::string bytes = fileBytes();
    double plain = 1e9; // the best of five: the file system's own speed
    for (int i = 0; i < 5; ++i)
        plain = std::min(plain, plainWriteSeconds(bytes));
    reportRates(state, int64_t(bytes.size()), plain, ours);
}

void BM_LoadBase(benchmark::State& state)
{
    if (!SaveBase(basePath(), sampleBase(), false)) {
        state.SkipWithError("SaveBase failed");
        return;
    }
    // The largest resident growth of any round. The cell slabs go back to the system once their
    // last cell is freed, but the heap keeps part of what the texts freed, so a later round may
    // grow less than the first.
    static int64_t heap = 0;
    double ours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = std::make_unique<TArrayList>();
        const int64_t before = residentBytes();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool read = LoadBase(basePath(), *loaded, "");
        ours += secondsSince(start);
        if (!read) {
            state.SkipWithError("LoadBase failed");
            return;
        }
        state.PauseTiming();
        heap = std::max(heap, residentBytes() - before);
        loaded.reset();
        state.ResumeTiming();
    }
    const std::string bytes = fileBytes();
    plainWriteSeconds(bytes);
    std::string buffer(bytes.size(), '\0'); // faulted in before the timing
    double plain = 1e9;
    for (int i = 0; i < 5; ++i)
        plain = std::min(plain, plainReadSeconds(buffer));
    reportRates(state, int64_t(bytes.size()), plain, ours);
    state.counters["loaded_MB"] = double(heap) / 1e6;
}

void BM_PlainWriteFsync(benchmark::State& state)
{
    const std::string bytes = fileBytes();
    for (auto _ : state)
        plainWriteSeconds(bytes);
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

void BM_PlainRead(benchmark::State& state)
{
    const std::string bytes = fileBytes();
    plainWriteSeconds(bytes);
    std::string buffer(bytes.size(), '\0');
    for (auto _ : state)
        plainReadSeconds(buffer);
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

} // namespace

BENCHMARK(BM_SaveBase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
