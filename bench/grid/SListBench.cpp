// Sparse list against std::vector of the same size, in the same run: sequential and random
// set and get over 1,000,000 entries (SeqSet builds a new list each round, pages included;
// SeqOverwrite writes over existing pages; SeqForEach is the list's own in-order walk). The ratio (list time / vector
// time) is printed at the end.
#include "XLLists.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace ql;

namespace {

// N is both the index range of every container and the number of operations in each round.
constexpr int N = 1000000;

// The fixed seed gives every run, and both sides of each pair, the same sequence of indexes.
// Values fall in [0, N) by modulo, so duplicates occur and some slots are never hit. The sequence
// is built once, on the first call, which comes before a timed loop.
const std::vector<int>& randomIndexes()
{
    static const std::vector<int> indexes = [] {
        std::vector<int> v(N);
        std::mt19937 rng(12345);
        for (int& i : v)
            i = int(rng() % N);
        return v;
    }();
    return indexes;
}

// The list is filled once, on the first call, and shared by the overwrite, get, walk and random
// benchmarks. Stored values are i + 1, so none is 0. RandSet_SList later rewrites them, which
// changes the sums RandGet_SList computes but not the amount of work it does.
TSList& filledList()
{
    static TSList list;
    static const bool filled = [] {
        for (int i = 0; i < N; ++i)
            list.Put(i, i + 1);
        return true;
    }();
    (void)filled;
    return list;
}

// The vector holds the same values as filledList, so each pair reads identical data until the
// random-set benchmarks rewrite both.
std::vector<int32_t>& filledVector()
{
    static std::vector<int32_t> v = [] {
        std::vector<int32_t> x(N);
        for (int i = 0; i < N; ++i)
            x[size_t(i)] = i + 1;
        return x;
    }();
    return v;
}

// The list is constructed inside the loop, so page allocation and the list's destruction are timed
// in every round.
void SeqSet_SList(benchmark::State& state)
{
    for (auto _ : state) {
        TSList list;
        for (int i = 0; i < N; ++i)
            list.Put(i, i + 1);
        benchmark::DoNotOptimize(list.Last());
    }
    // Gives an items-per-second figure, at N items per iteration.
    state.SetItemsProcessed(state.iterations() * N);
}

void SeqSet_Vector(benchmark::State& state)
{
    for (auto _ : state) {
        // Constructing the vector with N elements zero-fills it first, so the vector side pays
        // allocation, the zero fill and the writes.
        std::vector<int32_t> v(N);
        for (int i = 0; i < N; ++i)
            v[size_t(i)] = i + 1;
        benchmark::DoNotOptimize(v.data());
        // Makes the compiler treat the stores as visible, so the write loop cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}

// Writing over a list whose pages exist already: the cost without page allocation.
void SeqOverwrite_SList(benchmark::State& state)
{
    TSList& list = filledList();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            list.Put(i, i + 1);
        benchmark::DoNotOptimize(list.Last());
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void SeqOverwrite_Vector(benchmark::State& state)
{
    std::vector<int32_t>& v = filledVector();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            v[size_t(i)] = i + 1;
        benchmark::DoNotOptimize(v.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void SeqGet_SList(benchmark::State& state)
{
    const TSList& list = filledList();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < N; ++i)
            sum += list.Get(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void SeqGet_Vector(benchmark::State& state)
{
    const std::vector<int32_t>& v = filledVector();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < N; ++i)
            sum += v[size_t(i)];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

// The list's own sequential walk, page by page.
void SeqForEach_SList(benchmark::State& state)
{
    const TSList& list = filledList();
    for (auto _ : state) {
        int64_t sum = 0;
        // The index argument is ignored; only the stored item is summed.
        list.ForEach([&](int, int32_t item) {
            sum += item;
            return 0;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void SeqForEach_Vector(benchmark::State& state)
{
    const std::vector<int32_t>& v = filledVector();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t item : v) {
            // Every stored value is at least 1, so the test never skips an item. It only gives the
            // vector loop a per-item branch.
            if (item != 0)
                sum += item;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void RandSet_SList(benchmark::State& state)
{
    const std::vector<int>& idx = randomIndexes();
    TSList& list = filledList();
    for (auto _ : state) {
        // All indexes already exist in filledList, so these writes land in existing pages.
        for (int i = 0; i < N; ++i)
            list.Put(idx[size_t(i)], i + 1);
        benchmark::DoNotOptimize(list.Last());
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void RandSet_Vector(benchmark::State& state)
{
    const std::vector<int>& idx = randomIndexes();
    std::vector<int32_t>& v = filledVector();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            v[size_t(idx[size_t(i)])] = i + 1;
        benchmark::DoNotOptimize(v.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void RandGet_SList(benchmark::State& state)
{
    const std::vector<int>& idx = randomIndexes();
    const TSList& list = filledList();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < N; ++i)
            sum += list.Get(idx[size_t(i)]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void RandGet_Vector(benchmark::State& state)
{
    const std::vector<int>& idx = randomIndexes();
    const std::vector<int32_t>& v = filledVector();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < N; ++i)
            sum += v[size_t(idx[size_t(i)])];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

BENCHMARK(SeqSet_SList)->Unit(benchmark::kMillisecond);
BENCHMARK(SeqSet_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(SeqOverwrite_SList)->Unit(benchmark::kMillisecond);
BENCHMARK(SeqOverwrite_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(SeqGet_SList)->Unit(benchmark::kMillisecond);
BENCHMARK(SeqGet_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(SeqForEach_SList)->Unit(benchmark::kMillisecond);
BENCHMARK(SeqForEach_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(RandSet_SList)->Unit(benchmark::kMillisecond);
BENCHMARK(RandSet_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(RandGet_SList)->Unit(benchmark::kMillisecond);
BENCHMARK(RandGet_Vector)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every run so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by benchmark name, such as "SeqGet_SList". A later run with the same name overwrites
    // the earlier value.
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        // Printing is left to the console reporter, so the normal table still appears.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Both sides reuse what they freed, as a long-running program does; otherwise the list's
    // many small blocks go back to the system after every round and the run measures the
    // system's page faults while the vector's one block is kept.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // Blocks smaller than 64 MiB (67,108,864 bytes) are served from the heap, not separate
    // mappings. That includes the vector's 4,000,000-byte block of 1,000,000 int32 values, so it
    // is reused like the list's blocks.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The reporter collects the times during RunSpecifiedBenchmarks and is read after it returns.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nSparse list / std::vector, %d entries (time ratio, lower is better):\n", N);
    // These names must match the benchmark prefixes, because the lookups append "_SList" and
    // "_Vector" to them.
    for (const char* op : { "SeqSet", "SeqOverwrite", "SeqGet", "SeqForEach", "RandSet", "RandGet" }) {
        const auto list = reporter.times.find(std::string(op) + "_SList");
        const auto vec = reporter.times.find(std::string(op) + "_Vector");
        // A pair is printed only if both sides ran, since a filter may skip one, and only if the
        // vector time is positive, which avoids dividing by zero. For example, 12 ms against 4 ms
        // prints 3.00x.
        if (list != reporter.times.end() && vec != reporter.times.end() && vec->second > 0)
            std::printf("  %-13s %6.2fx\n", op, list->second / vec->second);
    }
    benchmark::Shutdown();
    return 0;
}
