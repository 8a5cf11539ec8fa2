// The variant on the paths the grid takes through it: a cell's value handed over and copied,
// read as a number, as text, and compared. 10,000 values of mixed kinds per round.
//
//   Copy        copies the whole list (what GetValue/SetValue pay per cell)
//   ToDouble    reads every value as a number (the numeric kinds; texts hold numbers)
//   ToInt       reads every value but the 64-bit ones as a 32-bit integer, floats rounded
//   ToCurrency  reads every value but the texts as an amount (their parsing would hide it)
//   ToString    reads every value as text through the platform's formatting
//   Equal       compares each value with its copy
//
// Counters: time per value (seconds, "n" is nanoseconds) and the size of one variant in bytes.
#include "Variant.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <vector>

namespace {

constexpr int N = 10000;

// Integers, 64-bit integers, floats, dates, texts of numbers, booleans and amounts in turn.
std::vector<ql::Variant> MixedValues()
{
    std::vector<ql::Variant> values;
    values.reserve(N);
    for (int i = 0; i < N; ++i) {
        switch (i % 7) {
        case 0:
            values.push_back(ql::Variant::fromInt(i));
            break;
        case 1:
            values.push_back(ql::Variant::fromInt64(3000000000LL + i));
            break;
        case 2:
            values.push_back(ql::Variant::fromDouble(i * 0.25));
            break;
        case 3:
            values.push_back(ql::Variant::fromDate(45000.5 + i));
            break;
        case 4:
            values.push_back(ql::Variant::fromString(QString::number(i)));
            break;
        case 5:
            values.push_back(ql::Variant::fromBool(i & 8));
            break;
        default:
            values.push_back(ql::Variant::fromCurrency(ql::Currency::fromRaw(i * 137)));
        }
    }
    return values;
}

void Finish(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * N);
    state.counters["time_per_value"]
        = benchmark::Counter(double(state.iterations()) * N, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_variant"] = double(sizeof(ql::Variant));
}

void Copy(benchmark::State& state)
{
    const std::vector<ql::Variant> values = MixedValues();
    for (auto _ : state) {
        std::vector<ql::Variant> copy = values;
        benchmark::DoNotOptimize(copy.data());
    }
    Finish(state);
}
BENCHMARK(Copy);

void ToDouble(benchmark::State& state)
{
    const ql::ScopedFormatSettings pinned { ql::FormatSettings::neutral() };
    const std::vector<ql::Variant> values = MixedValues();
    for (auto _ : state) {
        double sum = 0;
        for (const ql::Variant& v : values)
            sum += v.toDouble();
        benchmark::DoNotOptimize(sum);
    }
    Finish(state);
}
BENCHMARK(ToDouble);

void ToInt(benchmark::State& state)
{
    const ql::ScopedFormatSettings pinned { ql::FormatSettings::neutral() };
    std::vector<ql::Variant> values = MixedValues();
    std::erase_if(values, [](const ql::Variant& v) { return v.type() == ql::VariantType::Int64; });
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const ql::Variant& v : values)
            sum += v.toInt();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
    state.counters["time_per_value"] = benchmark::Counter(
        double(state.iterations()) * double(values.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ToInt);

void ToCurrency(benchmark::State& state)
{
    std::vector<ql::Variant> values = MixedValues();
    std::erase_if(values, [](const ql::Variant& v) { return v.type() == ql::VariantType::String; });
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const ql::Variant& v : values)
            sum += v.toCurrency().raw;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
    state.counters["time_per_value"] = benchmark::Counter(
        double(state.iterations()) * double(values.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ToCurrency);

void ToString(benchmark::State& state)
{
    const ql::ScopedFormatSettings pinned { ql::FormatSettings::neutral() };
    const std::vector<ql::Variant> values = MixedValues();
    for (auto _ : state) {
        qsizetype chars = 0;
        for (const ql::Variant& v : values)
            chars += v.toString().size();
        benchmark::DoNotOptimize(chars);
    }
    Finish(state);
}
BENCHMARK(ToString);

void Equal(benchmark::State& state)
{
    const std::vector<ql::Variant> values = MixedValues();
    const std::vector<ql::Variant> copy = values;
    for (auto _ : state) {
        int same = 0;
        for (size_t i = 0; i < values.size(); ++i)
            same += values[i] == copy[i];
        benchmark::DoNotOptimize(same);
    }
    Finish(state);
}
BENCHMARK(Equal);

} // namespace

int main(int argc, char** argv)
{
    // Rounds reuse what they freed, as a long-running program does, so that a copy's figure is
    // not the system's page faults.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
