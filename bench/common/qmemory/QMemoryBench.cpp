// Whether the programs should allocate through the own heap: a base of 1M cells is loaded
// and then cleared as the base model does it, once through the own heap and once through the
// system allocator, in one run. Only what the base model still takes from the general heap goes
// through the allocator under test: each cell's text (longer ones; short ones sit inside the
// string), the reader's temporary for it, a cell's format text and formula, and the few formats
// that cells share. The stored-attributes objects come from the cell slab pool and the list
// from bulk memory, as in the base model, whichever allocator is measured.
// The summary prints the time and memory ratios against the limits: at most 1.2x the time
// and 1.5x the memory of the system allocator.
#include "BulkMemory.h"
#include "QMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int Columns = 1000;
constexpr int Rows = 1000;

struct SystemHeap {
    static void* get(std::size_t n) { return std::malloc(n); }
    static void free(void* p) { std::free(p); }
};

// The programs' path: the own heap first, the system allocator when the range is full.
struct OwnHeap {
    static inline ql::QHeap* heap = nullptr;
    static void* get(std::size_t n)
    {
        void* p = heap->getMem(n);
        return p ? p : std::malloc(n);
    }
    static void free(void* p) { heap->freeMem(p); }
};

template <class T, class H> struct Alloc {
    using value_type = T;
    Alloc() = default;
    template <class U> Alloc(const Alloc<U, H>&) { }
    T* allocate(std::size_t n)
    {
        if (void* p = H::get(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { H::free(p); }
    template <class U> bool operator==(const Alloc<U, H>&) const { return true; }
};

template <class H> using Str = std::basic_string<char, std::char_traits<char>, Alloc<char, H>>;

template <class T, class H, class... Args> T* make(Args&&... args)
{
    return new (H::get(sizeof(T))) T(std::forward<Args>(args)...);
}

template <class T, class H> void destroy(T* p)
{
    if (p) {
        p->~T();
        H::free(p);
    }
}

// The stored-attributes records of a cell, laid out as the base model keeps them.
template <class H> struct Formating {
    std::int32_t color = 0xFFFFFF;
    std::uint8_t charset = 1;
    std::int32_t fontColor = 0;
    Str<H> fontName { "Arial" };
    std::int32_t fontSize = 8;
    std::uint8_t fontStyle = 0;
    std::uint8_t vertAlign = 0;
    std::int32_t indent = 0;
    std::uint8_t frame = 0, wrapMode = 0, horzAlign = 0;
    std::uint8_t borderStyles[8] = {};
    std::int32_t borderColors[8] = {};
};

template <class H> struct GridObj {
    Str<H> format;
    Str<H> formula;
    void* data = nullptr;
    std::int32_t dataSize = 0;
    std::int32_t itemIndex = 0;
    std::uint8_t isProtected = 0;
    Str<H> link;
    std::uint8_t linkKind = 0;
    std::int32_t mergeRect[4] = { -1, -1, -1, -1 };
    std::uint8_t cellKind = 0;
    Str<H> hint;
    std::int32_t reserved = 0;
    Formating<H>* formating = nullptr; // the owner's, shared
    std::int32_t sharedFormat = -1;
    ~GridObj()
    {
        if (sharedFormat == -1)
            destroy<Formating<H>, H>(formating);
    }
    // From the cell slab pool, as the base model's objects are.
    static void* operator new(std::size_t n) { return ql::cellPoolAllocate(n); }
    static void operator delete(void* p, std::size_t n) { ql::cellPoolFree(p, n); }
};

template <class H> struct Entry {
    Str<H> text;
    GridObj<H>* obj = nullptr;
};

template <class H> using CellList = std::vector<Entry<H>, ql::BulkAllocator<Entry<H>>>;

// Cell texts as a base holds them: empty cells, numbers, words and sentences.
std::size_t textLength(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    const std::uint32_t r = seed >> 8;
    switch (r % 10) {
    case 0:
    case 1:
    case 2:
        return 0;
    case 3:
    case 4:
    case 5:
        return 1 + r % 12;
    default:
        return 16 + r % 48;
    }
}

template <class H> std::unique_ptr<CellList<H>, void (*)(CellList<H>*)> loadBase()
{
    auto* list = new CellList<H>();
    list->reserve(std::size_t(Columns) * Rows);
    std::uint32_t seed = 12345;
    for (int i = 0; i < Columns * Rows; ++i) {
        const std::size_t len = textLength(seed);
        Str<H> decoded(len, char('a' + i % 26)); // the reader's temporary
        Entry<H>& e = list->emplace_back();
        e.text = decoded;
        auto* obj = new GridObj<H>();
        obj->format = "0.00";
        if (i % 10 == 0)
            obj->formula = "=sum(A1:A10)*1.18+B1";
        // Four formats in a table (white and pale rows, text and numbers); the first cell of
        // each owns it, the others share it.
        const int owner = (i / Columns % 2) * Columns + i % 2;
        if (i == owner) {
            obj->formating = make<Formating<H>, H>();
        } else {
            obj->sharedFormat = owner;
            obj->formating = (*list)[std::size_t(owner)].obj->formating;
        }
        e.obj = obj;
    }
    // Clearing the base: every entry's object first, then the list with its texts.
    return { list, [](CellList<H>* l) {
                for (Entry<H>& e : *l)
                    delete e.obj;
                delete l;
            } };
}

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

struct Result {
    double seconds = 0; // per load and clear
    double loadSeconds = 0;
    std::size_t resident = 0; // growth while the base is loaded
    bool ran = false;
};
Result systemResult, ownResult;

void record(Result& r, benchmark::State& state, double seconds, double loadSeconds, std::size_t resident)
{
    r.seconds = seconds / double(state.iterations());
    r.loadSeconds = loadSeconds / double(state.iterations());
    state.counters["load_ms"] = r.loadSeconds * 1e3;
    state.counters["clear_ms"] = (r.seconds - r.loadSeconds) * 1e3;
    r.resident = resident;
    r.ran = true;
    state.counters["resident_MiB"] = double(resident) / (1 << 20);
}

void BM_SystemAllocator(benchmark::State& state)
{
    double seconds = 0, loadSeconds = 0;
    std::size_t resident = 0;
    for (auto _ : state) {
        const std::size_t before = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        auto base = loadBase<SystemHeap>();
        const auto loaded = std::chrono::steady_clock::now();
        resident = std::max(resident, residentBytes() - std::min(before, residentBytes()));
        const auto measured = std::chrono::steady_clock::now();
        base.reset();
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(loaded - start + end - measured).count();
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
    }
    record(systemResult, state, seconds, loadSeconds, resident);
}

void BM_OwnHeap(benchmark::State& state)
{
    double seconds = 0, loadSeconds = 0;
    std::size_t resident = 0, unusable = 0, committed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh heap for every load, as a program that has just started.
        auto heap = std::make_unique<ql::QHeap>();
        if (!heap->create(ql::QHeap::DefaultInitialCommit, ql::QHeap::DefaultReservation)) {
            state.SkipWithError("reserving the heap failed");
            return;
        }
        OwnHeap::heap = heap.get();
        state.ResumeTiming();
        const std::size_t before = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        auto base = loadBase<OwnHeap>();
        const auto loaded = std::chrono::steady_clock::now();
        resident = std::max(resident, residentBytes() - std::min(before, residentBytes()));
        const auto measured = std::chrono::steady_clock::now();
        base.reset();
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(loaded - start + end - measured).count();
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        state.PauseTiming();
        const ql::QMemoryStats s = heap->stats();
        committed = s.committedBytes;
        // Freed blocks that found no descriptor never come back.
        unusable = std::size_t(s.heapEnd - s.heapStart) - s.freeBytes;
        OwnHeap::heap = nullptr;
        heap.reset();
        state.ResumeTiming();
    }
    record(ownResult, state, seconds, loadSeconds, resident);
    state.counters["committed_MiB"] = double(committed) / (1 << 20);
    state.counters["unusable_after_clear_MiB"] = double(unusable) / (1 << 20);
}

BENCHMARK(BM_SystemAllocator)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OwnHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!systemResult.ran || !ownResult.ran)
        return 0;
    const double timeRatio = ownResult.seconds / systemResult.seconds;
    const double memoryRatio = double(ownResult.resident) / double(std::max<std::size_t>(systemResult.resident, 1));
    std::printf("\nLoad and clear of %d cells\n", Columns * Rows);
    for (const auto& [name, r] :
        { std::pair { "system allocator", systemResult }, std::pair { "own heap", ownResult } })
        std::printf("  %-16s %8.1f ms (load %.1f, clear %.1f)  %8.1f MiB resident\n", name, r.seconds * 1e3,
            r.loadSeconds * 1e3, (r.seconds - r.loadSeconds) * 1e3, double(r.resident) / (1 << 20));
    std::printf("  time ratio %.2f (limit 1.20), memory ratio %.2f (limit 1.50)\n", timeRatio, memoryRatio);
    const bool within = timeRatio <= 1.2 && memoryRatio <= 1.5;
    std::printf("  %s\n",
        within ? "within the limits: programs may use the own heap by default (QL_QMEMORY=ON)"
               : "beyond the limits: programs keep the system allocator by default (QL_QMEMORY=OFF)");
    return 0;
}
