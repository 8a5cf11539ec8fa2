// Runs per second of a formula-shaped script through RunScript, beside the same expression
// evaluated 10,000 times inside one request; the ratio is the cost of one run's overhead.
#include "Compile.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

ql::TFormCompileAndRun* g_host = nullptr;

const std::string formula = "var\r\nCOLN=3;ROWN=12;\r\nend var\r\necho 1+2;";
constexpr int kInRequest = 10000;

void BM_FormulaRunScript(benchmark::State& state)
{
    for (auto _ : state) {
        std::string out = g_host->RunScript(formula, false, false);
        if (out != "3")
            state.SkipWithError(out.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaRunScript);

void BM_ExpressionInOneRequest(benchmark::State& state)
{
    const std::string script = "var\r\nCOLN=3;ROWN=12;\r\nend var\r\nfor ($i = 0; $i < " + std::to_string(kInRequest)
        + "; $i++) { echo 1+2; }";
    for (auto _ : state) {
        std::string out = g_host->RunScript(script, false, false);
        if (out.size() != size_t(kInRequest))
            state.SkipWithError(out.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kInRequest);
}
BENCHMARK(BM_ExpressionInOneRequest);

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
