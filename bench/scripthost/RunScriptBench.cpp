// Runs per second of a formula-shaped script through RunScript (reading variables, its text
// different every run), beside the same work done 10,000 times inside one request; the ratio is
// the cost of one run's overhead.
// Then the values that cross between scripts and host functions: 10,000 calls of a host function
// with two scalars, and with a 100-item array, inside one request; and script values built,
// copied and read by the host alone (an array of 1,000 items per round).
#include "Compile.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

ql::TFormCompileAndRun* g_host = nullptr;

constexpr int kInRequest = 10000;

// A formula reading variables, its text different every run (as the cells of a table are), so
// that neither a compiler's folding of constants nor a cache of one text flatters the figure.
std::string varyingFormula(int n)
{
    return "var\r\nCOLN=3;ROWN=12;\r\nend var\r\n$a = " + std::to_string(n) + "; $b = " + std::to_string(n % 7)
        + "; echo $a * 2 + $b;";
}

void BM_FormulaRunScript(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        ++n;
        std::string out = g_host->RunScript(varyingFormula(n), false, false);
        if (out != std::to_string(n * 2 + n % 7))
            state.SkipWithError(out.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaRunScript);

// The same work inside one request: variables read and a value that changes every time.
void BM_ExpressionInOneRequest(benchmark::State& state)
{
    const std::string script = "var\r\nCOLN=3;ROWN=12;\r\nend var\r\nfor ($i = 1; $i <= " + std::to_string(kInRequest)
        + "; $i++) { $a = $i; $b = $i % 7; echo $a * 2 + $b, ' '; }";
    const std::string last = std::to_string(kInRequest * 2 + kInRequest % 7) + " ";
    for (auto _ : state) {
        std::string out = g_host->RunScript(script, false, false);
        if (out.size() < last.size() || out.compare(out.size() - last.size(), last.size(), last) != 0)
            state.SkipWithError(out.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kInRequest);
}
BENCHMARK(BM_ExpressionInOneRequest);

// Each call turns its arguments into script values, reads them as text and hands a text back.
void BM_HostCallScalars(benchmark::State& state)
{
    const std::string script
        = "for ($i = 0; $i < " + std::to_string(kInRequest) + "; $i++) { $s = plus('a', $i); } echo $s;";
    const std::string expected = std::string("a").append(std::to_string(kInRequest - 1));
    for (auto _ : state) {
        std::string out = g_host->RunScript(script, false, false);
        if (out != expected)
            state.SkipWithError(out.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kInRequest);
}
BENCHMARK(BM_HostCallScalars);

// Each call turns a 100-item array into a script value and the host copies it once.
void BM_HostCallArray(benchmark::State& state)
{
    const std::string script = "$a = array(); for ($k = 0; $k < 50; $k++) { $a[] = $k; $a['n' . $k] = 'v' . $k; }"
                               "for ($i = 0; $i < "
        + std::to_string(kInRequest) + "; $i++) { $r = setvar('x', $a); } echo $r ? 'ok' : 'no';";
    for (auto _ : state) {
        std::string out = g_host->RunScript(script, false, false);
        if (out != "ok")
            state.SkipWithError(out.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kInRequest);
}
BENCHMARK(BM_HostCallArray);

// Without the engine: 1,000 items appended (integers, texts, floats in turn), the array copied,
// every item found by index and read as an integer.
void BM_ScriptValueArray(benchmark::State& state)
{
    constexpr int kItems = 1000;
    for (auto _ : state) {
        ql::ScriptValue a = ql::ScriptValue::array();
        for (int i = 0; i < kItems; ++i) {
            if (i % 3 == 0)
                a.append(ql::ScriptValue::integer(i));
            else if (i % 3 == 1)
                a.append(ql::ScriptValue::text(std::to_string(i)));
            else
                a.append(ql::ScriptValue::floating(i + 0.5));
        }
        const ql::ScriptValue copy = a;
        int64_t sum = 0;
        for (int i = 0; i < kItems; ++i)
            if (const ql::ScriptValue* e = copy.elementAt(i))
                sum += e->toInteger();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.counters["bytes_per_value"] = double(sizeof(ql::ScriptValue));
}
BENCHMARK(BM_ScriptValueArray);

// Keeps the rates so that the ratio can be printed after the table.
class RateReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rates;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end())
                rates[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Rounds reuse what they freed, as a long-running host does; otherwise a round's arrays go
    // back to the system each time and the figures are the system's page faults.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ql::HostOptions options;
#ifdef QL_ENGINE_MODULE
    options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
#endif
    auto host = std::make_unique<ql::TFormCompileAndRun>(std::move(options));
    if (!host->engineActive()) {
        std::fprintf(stderr, "engine inactive: %s\n", host->engineError().c_str());
        return 1;
    }
    g_host = host.get();

    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double runs = reporter.rates["BM_FormulaRunScript"];
    const double inRequest = reporter.rates["BM_ExpressionInOneRequest"];
    if (runs > 0 && inRequest > 0) {
        std::printf("formula runs per second through RunScript: %.0f (%.2f us per run)\n", runs, 1e6 / runs);
        std::printf(
            "same expression inside one request:        %.0f per second (%.3f us each)\n", inRequest, 1e6 / inRequest);
        std::printf("ratio (in-request rate / RunScript rate):  %.1f\n", inRequest / runs);
    }
    return 0;
}
