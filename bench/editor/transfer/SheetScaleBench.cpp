// The editor's work on a table of 1,000,000 cells (100,000 rows x 10 columns, shared formats
// with borders, colours, fonts and alignment, storage mode 3 as a saved base has them):
//
//   fill    every cell filled as the editor fills it on demand (kind, link, format text, hint,
//           value, merged range and format applied, then the text; marked filled)
//   memory  what the filled sheet holds (heap bytes in use, and resident growth)
//   store   the whole sheet stored back into the table (StoreSheetToTable)
//   free    the sheet destroyed (closing the window)
//   load    the same table saved as a base file in storage modes 1, 2 and 3 with formats and
//           read back: what a fresh process gains loading it, beside the file's own size
//   cipher  the mode 3 file saved and loaded with a password, each time beside the same without
//           one; the ratio is the median of the pairs' ratios; and the highest resident size
//           during each load
//   colours a sheet whose every row has a background colour of its own (a format first seen on
//           every row) stored in mode 3, at 1,000 and 4,000 rows: linear work grows 4x, a search
//           for the equal format from the table's start for every cell 16x
//
// Each step is run --runs times (default 5) on a fresh sheet; the median, the lowest and the
// highest time are printed, with the ratio to the same work done plainly: the cells' texts and
// format references copied into a std::vector (fill), that vector's bytes (memory), the texts
// copied back into the cell list (store) and the vector emptied (free); the vector keeps its
// memory between runs, as the heap and the grid's pools keep a freed sheet's. The machine's load
// average is printed with the figures, which it affects. --sheet-only stops after the sheet's
// steps (fill, memory, store, free), for profiling them.
#include "SheetTransfer.h"
#include "XLPool.h"
#include "XLSheet.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h> // mallinfo2
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ql;

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr int64_t kCells = int64_t(kRows) * kCols;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Bytes the heap hands out (small blocks and mapped large ones), and the slabs the grid's
// pools hand out for cells and row lists, which the heap statistics do not see.
int64_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return int64_t(m.uordblks) + int64_t(m.hblkhd) + int64_t(XLPoolBytesInUse());
}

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

// The highest resident size the process has had (VmHWM), in bytes.
int64_t peakResidentBytes()
{
    long long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lld kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb < 0 ? -1 : int64_t(kb) * 1024;
}

double loadAverage()
{
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

// Four formats as a table has them: thin grey borders all round, white and pale rows, text
// left and numbers right, Arial 10.
std::shared_ptr<TFormating> makeFormat(bool number, int32_t background)
{
    auto f = std::make_shared<TFormating>(TFormating::Default());
    f->Fonts.Size = 10;
    f->Color = background;
    f->HorzAlign = number ? 1 : 0; // haRight : haLeft
    for (int side = 0; side < 4; ++side) {
        f->BorderStyles[size_t(side)] = 1;
        f->BorderColors[size_t(side)] = 0x808080;
    }
    return f;
}

enum class RowColours { TwoAlternating, OnePerRow };

TArrayList makeBase(int rows = kRows, RowColours colours = RowColours::TwoAlternating)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& t = base.Tables[0];
    t.Name = "Scale";
    t.ColCount = kCols;
    t.RowCount = rows;
    t.CellCount = rows * kCols;
    t.ColWidths.assign(kCols, 72);
    t.RowHeights.assign(size_t(rows), 18);
    auto list = std::make_shared<TCellList>(size_t(t.CellCount));
    const bool perRow = colours == RowColours::OnePerRow;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const int i = c + r * kCols;
            const bool number = c % 2 == 1;
            TCellEntry& e = (*list)[size_t(i)];
            e.Text = number ? std::to_string(r * 37 + c) : "Item " + std::to_string(r) + "/" + std::to_string(c);
            auto o = std::make_unique<TGridObj>();
            o->CellKind = number ? TCellKind::Integer : TCellKind::Memo;
            o->ItemIndex = number ? r * 37 + c : 0;
            o->MergeRect = { -1, -1, -1, -1 };
            // The first cell of each format owns it; the others share it.
            const int owner = (perRow ? r : r % 2) * kCols + (c % 2);
            if (i == owner)
                o->Formating = makeFormat(number, perRow ? 0x100000 + r : r % 2 == 1 ? 0xF4F4F4 : 0xFFFFFF);
            else
                o->SharedFormat = owner;
            e.Object = std::move(o);
        }
    base.Lists[0] = std::move(list);
    return base;
}

// One cell as the editor's on-demand fill does it.
void fillCell(const TArrayList& base, TXLSheet& sheet, int col, int row)
{
    TXLCell* cell = sheet.FindCell(col, row);
    if (cell && cell->Filled())
        return;
    const TCellListPtr& list = base.Lists[0];
    const int colCount = base.Tables[0].ColCount;
    ApplyGridObjToSheet(base, 0, GetCellObj(list, col, row, colCount), sheet, col, row);
    cell = sheet.GetCell(col, row);
    cell->SetAsString(GetCellText(list, col, row, colCount));
    cell->SetFilled(true);
}

void fillSheet(const TArrayList& base, TXLSheet& sheet)
{
    LoadTableToSheet(base, 0, base.Lists[0], base.Tables[0], sheet);
    for (int r = 0; r < base.Tables[0].RowCount; ++r)
        for (int c = 0; c < kCols; ++c)
            fillCell(base, sheet, c, r);
}

struct PlainCell {
    AnsiString text;
    TCellKind kind = TCellKind::Plain;
    const TFormating* format = nullptr;
};

struct Series {
    std::vector<double> values;
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
    }
    double low() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double high() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

void printTime(const char* step, const Series& ours, const Series& plain, double aim)
{
    const double m = ours.median();
    std::printf("%-7s %9.3f s  (%.3f .. %.3f)  %6.2f M cells/s  plain %.4f s  x_plain %.1f  aim < %.2f s: %s\n", step,
        m, ours.low(), ours.high(), double(kCells) / m / 1e6, plain.median(), m / plain.median(), aim,
        m < aim ? "met" : "not met");
}

struct FileRun {
    double save = 0;
    double load = 0;
    int64_t heap = 0;
    int64_t fileSize = 0;
};

// In a process of its own (this program with --load-child=path): what loading the file adds to
// the resident memory, after the load and at its highest during it. Cells come from slab pools
// and lists from mappings that the heap statistics do not see, and a fresh process has no
// freed memory to reuse.
int loadChild(const char* path, const char* password)
{
    auto base = std::make_unique<TArrayList>();
    const int64_t rss0 = std::max(residentBytes(), peakResidentBytes());
    if (!LoadBase(QString::fromLocal8Bit(path), *base, password))
        return 1;
    std::printf("%lld %lld\n", static_cast<long long>(residentBytes() - rss0),
        static_cast<long long>(peakResidentBytes() - rss0));
    return 0;
}

struct LoadedMemory {
    int64_t after = -1;
    int64_t peak = -1;
};

LoadedMemory loadedResidentBytes(const QString& path, const AnsiString& password)
{
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --load-child='" + path.toStdString()
        + "' --password='" + password + "'";
    long long after = -1, peak = -1;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        if (std::fscanf(child, "%lld %lld", &after, &peak) != 2)
            after = peak = -1;
        ::pclose(child);
    }
    return { after, peak };
}

// Saves the base to path and reads it back into a fresh record; false when either fails.
bool saveAndLoad(TArrayList& base, const QString& path, FileRun& out)
{
    auto start = Clock::now();
    if (!SaveBase(path, base, false))
        return false;
    out.save = secondsSince(start);
    out.fileSize = QFile(path).size();
    auto loaded = std::make_unique<TArrayList>();
    start = Clock::now();
    if (!LoadBase(path, *loaded, base.Password))
        return false;
    out.load = secondsSince(start);
    if (loaded->Lists[0]->size() != size_t(kCells))
        return false;
    loaded.reset();
    out.heap = loadedResidentBytes(path, base.Password).after;
    return out.heap >= 0;
}

// Storage modes 1, 2 and 3 with formats, then mode 3 with a password against mode 3 plain;
// each the median of runs.
bool measureBaseFiles(TArrayList& base, int runs)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scale.mb");
    const TStorageMode modes[] = { TStorageMode::Ordinary, TStorageMode::FixedLength, TStorageMode::SharedFormats };
    base.DefaultFieldLength = 16;
    for (TStorageMode mode : modes) {
        base.StorageMode = mode;
        Series save, load, heap;
        int64_t fileSize = 0;
        for (int run = 0; run < runs; ++run) {
            FileRun r;
            if (!saveAndLoad(base, path, r)) {
                std::fprintf(stderr, "the base did not save and load in mode %d\n", int(mode));
                return false;
            }
            save.values.push_back(r.save);
            load.values.push_back(r.load);
            heap.values.push_back(double(r.heap));
            fileSize = r.fileSize;
        }
        std::printf("load    mode %d: %7.1f MB resident in a fresh process (%.1f .. %.1f) beside a %.1f MB file, "
                    "x_file %.1f  aim < 200 MB: %s;"
                    " load %.3f s, save %.3f s\n",
            int(mode), heap.median() / 1e6, heap.low() / 1e6, heap.high() / 1e6, double(fileSize) / 1e6,
            heap.median() / double(fileSize), heap.median() < 200e6 ? "met" : "not met", load.median(), save.median());
    }
    // The plain file and the enciphered one are saved and loaded side by side, each pair in the
    // same moment, so that a change in the machine's load between them does not show as a ratio;
    // loads are repeated more often than the rest, being short.
    const QString secretPath = dir.path() + QStringLiteral("/secret.mb");
    Series save, load, plainSave3, plainLoad3, loadRatio, saveRatio;
    for (int run = 0; run < runs; ++run) {
        base.Password.clear();
        auto start = Clock::now();
        const bool plainSaved = SaveBase(path, base, false);
        plainSave3.values.push_back(secondsSince(start));
        base.Password = "scale-password";
        start = Clock::now();
        if (!plainSaved || !SaveBase(secretPath, base, false)) {
            std::fprintf(stderr, "the base did not save with a password\n");
            return false;
        }
        save.values.push_back(secondsSince(start));
        saveRatio.values.push_back(save.values.back() / plainSave3.values.back());
    }
    // Each load's base is freed before the next load, and the order alternates, so that neither
    // finds the other's memory in use or freed just before.
    const auto timedLoad = [](const QString& file, const AnsiString& password, Series& times) {
        auto loaded = std::make_unique<TArrayList>();
        const auto start = Clock::now();
        const bool ok = LoadBase(file, *loaded, password) && loaded->Lists[0]->size() == size_t(kCells);
        times.values.push_back(secondsSince(start));
        return ok;
    };
    for (int run = 0; run < 3 * runs; ++run) {
        const bool loaded = run % 2 == 0
            ? timedLoad(path, "", plainLoad3) && timedLoad(secretPath, base.Password, load)
            : timedLoad(secretPath, base.Password, load) && timedLoad(path, "", plainLoad3);
        if (!loaded) {
            std::fprintf(stderr, "the base did not load with a password\n");
            return false;
        }
        loadRatio.values.push_back(load.values.back() / plainLoad3.values.back());
    }
    // The highest resident size during a load, with the password and without: deciphering
    // keeps a plain copy, and the mapped file's pages are let go as they are deciphered.
    Series peakPlain, peakSecret;
    for (int run = 0; run < runs; ++run) {
        peakPlain.values.push_back(double(loadedResidentBytes(path, "").peak));
        peakSecret.values.push_back(double(loadedResidentBytes(secretPath, base.Password).peak));
    }
    base.Password.clear();
    std::printf("cipher  peak resident during a load: %.1f MB with the password, %.1f MB without, x_plain %.2f\n",
        peakSecret.median() / 1e6, peakPlain.median() / 1e6, peakSecret.median() / peakPlain.median());
    std::printf(
        "cipher  load %.3f s x_plain %.2f (%.2f .. %.2f) over %d pairs, save %.3f s x_plain %.2f (%.2f .. %.2f);"
        " mode 3 without a password beside it: load %.3f s, save %.3f s  aim < 1.3: %s\n",
        load.median(), loadRatio.median(), loadRatio.low(), loadRatio.high(), 3 * runs, save.median(),
        saveRatio.median(), saveRatio.low(), saveRatio.high(), plainLoad3.median(), plainSave3.median(),
        loadRatio.median() < 1.3 && saveRatio.median() < 1.3 ? "met" : "not met");
    return true;
}

// Storing a sheet whose every row has a colour of its own, at two sizes; false when a stored
// table differs from its sheet.
bool measureRowColours(int runs)
{
    const int sizes[] = { 1000, 4000 };
    Series times[2];
    for (int k = 0; k < 2; ++k) {
        TArrayList base = makeBase(sizes[k], RowColours::OnePerRow);
        for (int i = 0; i < base.Tables[0].CellCount; ++i)
            GetCellObjAt(base.Lists[0], i);
        for (int run = 0; run < runs; ++run) {
            TXLSheet sheet;
            fillSheet(base, sheet);
            const auto start = Clock::now();
            StoreSheetToTable(false, base, base.Lists[0], base.Tables[0], "Scale", sheet);
            times[k].values.push_back(secondsSince(start));
            // The last row's first cell owns its colour; the next shares it.
            const int last = (sizes[k] - 1) * kCols;
            if (SharedFormatOf(base.Lists[0], last) != -1 || SharedFormatOf(base.Lists[0], last + 2) != last) {
                std::fprintf(stderr, "the stored colours differ from the shown ones\n");
                return false;
            }
        }
    }
    for (int k = 0; k < 2; ++k)
        std::printf("colours store of %d rows, a colour each: %.4f s (%.4f .. %.4f), %.2f M cells/s\n", sizes[k],
            times[k].median(), times[k].low(), times[k].high(), double(sizes[k]) * kCols / times[k].median() / 1e6);
    const double growth = times[1].median() / times[0].median();
    std::printf("colours 4x the rows took %.1fx the time (linear 4x, quadratic 16x)  aim < 6x: %s\n", growth,
        growth < 6 ? "met" : "not met");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--load-child=", 13) == 0)
            return loadChild(argv[i] + 13,
                i + 1 < argc && std::strncmp(argv[i + 1], "--password=", 11) == 0 ? argv[i + 1] + 11 : "");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int runs = 5;
    bool sheetOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
        sheetOnly = sheetOnly || std::strcmp(argv[i], "--sheet-only") == 0;
    }

    const double loadBefore = loadAverage();
    TArrayList base = makeBase();
    // Every shared cell points at its owner's format before the timing, as after any first read.
    for (int i = 0; i < int(kCells); ++i)
        GetCellObjAt(base.Lists[0], i);

    Series fill, store, release, plainFill, plainStore, plainRelease, heap, resident, plainHeap;
    std::vector<PlainCell> plain(static_cast<size_t>(kCells));
    plain.clear();
    std::vector<AnsiString> texts(static_cast<size_t>(kCells));
    for (int run = 0; run < runs; ++run) {
        // Plainly: the same values into a vector, back into the list's texts, emptied. The vector
        // keeps its memory from run to run, as the heap and the grid's pools keep the sheet's:
        // pages mapped anew cost a fault each, which on some machines outweighs the work.
        {
            auto start = Clock::now();
            plain.resize(size_t(kCells));
            const TCellList& list = *base.Lists[0];
            for (size_t i = 0; i < list.size(); ++i) {
                const TGridObj* o = list[i].Object.get();
                plain[i] = PlainCell { LFToCRLF(list[i].Text), o->CellKind, o->Formating.get() };
            }
            plainFill.values.push_back(secondsSince(start));
            plainHeap.values.push_back(double(plain.capacity() * sizeof(PlainCell)));
            start = Clock::now();
            for (size_t i = 0; i < texts.size(); ++i)
                texts[i] = RemoveCR(plain[i].text);
            plainStore.values.push_back(secondsSince(start));
            start = Clock::now();
            plain.clear();
            plainRelease.values.push_back(secondsSince(start));
        }

        const int64_t heap0 = heapInUse();
        const int64_t rss0 = residentBytes();
        auto* sheet = new TXLSheet;
        auto start = Clock::now();
        fillSheet(base, *sheet);
        fill.values.push_back(secondsSince(start));
        heap.values.push_back(double(heapInUse() - heap0));
        resident.values.push_back(double(residentBytes() - rss0));

        // Stored back into the base, as the editor stores before saving; the next run fills from
        // what was stored, which holds the same texts and formats.
        TTableObj& table = base.Tables[0];
        start = Clock::now();
        StoreSheetToTable(false, base, base.Lists[0], table, "Scale", *sheet);
        store.values.push_back(secondsSince(start));
        if (base.Lists[0]->size() != size_t(kCells)
            || GetCellText(base.Lists[0], kCols - 1, kRows - 1, kCols)
                != std::to_string((kRows - 1) * 37 + kCols - 1)) {
            std::fprintf(stderr, "the stored table differs from the shown one\n");
            return 1;
        }

        start = Clock::now();
        delete sheet;
        release.values.push_back(secondsSince(start));
    }

    std::printf("1,000,000 cells (100,000 rows x 10 columns), %d runs: median (lowest .. highest)\n", runs);
    printTime("fill", fill, plainFill, 0.3);
    std::printf("memory  %9.1f MB heap (%.1f .. %.1f), %.1f MB resident growth in the first run, %.0f bytes a cell; "
                "plain %.1f MB, "
                "x_plain %.1f  aim < 250 MB: %s\n",
        heap.median() / 1e6, heap.low() / 1e6, heap.high() / 1e6, resident.values.front() / 1e6, heap.median() / kCells,
        plainHeap.median() / 1e6, heap.median() / plainHeap.median(), heap.median() < 250e6 ? "met" : "not met");
    printTime("store", store, plainStore, 0.15);
    printTime("free", release, plainRelease, 0.1);
    if (!sheetOnly && (!measureBaseFiles(base, runs) || !measureRowColours(runs)))
        return 1;
    std::printf("load average %.1f at the start, %.1f at the end, on %ld cores\n", loadBefore, loadAverage(),
        ::sysconf(_SC_NPROCESSORS_ONLN));
    return 0;
}
