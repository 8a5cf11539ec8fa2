// F9 over a table of formulas: column 0 holds "=#C1R<n>*2" in every row n, column 1 the number
// n. Prints the time of the whole recalculation, its cost per formula, and the same count of
// bare engine runs and of formula preprocessing alone, so the share of each is visible.
//
//   kelmo_recalc_bench [ROWS]   (default 100,000; target: the whole F9 under 2.5 s)
#include "KelmoBenchStart.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "FormulaScript.h"
#include "FormulaTrust.h"
#include "FunctionLibrary.h"
#include "WindowCellHost.h"

#include "Compile.h"
#include "Folders.h"
#include "Langs.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace ql;
using namespace ql::kelmo;
using ql::bench::msSince;

namespace {

constexpr double kTargetMs = 2500;

bool writeBase(const QString& file, int rows)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& t = base.Tables[0];
    t.Name = "Recalc";
    t.ColCount = 2;
    t.RowCount = rows;
    t.CellCount = 2 * rows;
    for (int r = 0; r < rows; ++r) {
        auto obj = std::make_unique<TGridObj>();
        obj->Formula = "=#C1R" + std::to_string(r) + "*2";
        PutCell(base.Lists[0], 2 * r, "", true, true, std::move(obj));
        PutCell(base.Lists[0], 2 * r + 1, std::to_string(r), true, true, nullptr);
    }
    return SaveBase(file, base, false);
}

} // namespace

int main(int argc, char** argv)
{
    bench::KelmoBenchStart start(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const QString file = start.file("recalc.mb");
    if (!writeBase(file, rows))
        return 1;
    // The bench's own base: its formulas run without the question.
    {
        TArrayList written;
        if (!LoadBase(file, written, AnsiString()))
            return 1;
        TrustContent(file, ContentDigest(written));
        ClearBase(written);
    }

    HostOptions options;
    options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
    TFormCompileAndRun host(std::move(options));
    if (!host.engineActive()) {
        std::fprintf(stderr, "engine inactive: %s\n", host.engineError().c_str());
        return 1;
    }
    ResetWindowTable();
    auto* w = new TFormEditBase1(kMainSlot);
    if (!w->LoadDocument(file))
        return 1;
    w->FillAllCells();
    std::printf("table: %d rows, %d formulas of the form =#C1R<n>*2\n", rows, rows);

    QElapsedTimer clock;
    clock.start();
    w->Action(QStringLiteral("NewSchetMenu"))->trigger();
    const double recalc = msSince(clock);

    int wrong = 0;
    for (int r = 0; r < rows; ++r) {
        TXLCell* cell = w->XLSheet1->FindCell(0, r);
        if (!cell || cell->GetAsString() != std::to_string(2 * r))
            ++wrong;
    }

    // The parts: the same number of bare runs, and of script texts built without running them.
    clock.restart();
    for (int r = 0; r < rows; ++r)
        host.RunScript("echo " + std::to_string(r) + "*2;", false, false);
    const double bare = msSince(clock);

    TWindowCellHost cells(*w);
    const LinkedValueReader reader = [&cells](std::string_view base, std::string_view table, int c, int r) {
        return ReadLinkedValue(&cells, base, table, c, r);
    };
    clock.restart();
    size_t bytes = 0;
    for (int r = 0; r < rows; ++r)
        bytes
            += ComposeFormulaScript("=#C1R" + std::to_string(r) + "*2", 0, r, reader, FunctionLibrary()).script.size();
    const double compose = msSince(clock);

    std::printf("F9 over every formula:       %.1f ms (%.2f us per formula), %d results wrong\n", recalc,
        recalc * 1000 / rows, wrong);
    std::printf("bare engine runs, same count: %.1f ms (%.2f us per run)\n", bare, bare * 1000 / rows);
    std::printf("script texts only:           %.1f ms (%.2f us per formula, %zu bytes)\n", compose,
        compose * 1000 / rows, bytes);
    std::printf(
        "ratio: F9 / bare runs %.2f; F9 / target (%.0f ms) %.2f\n", recalc / bare, kTargetMs, recalc / kTargetMs);
    delete w;
    return wrong == 0 ? 0 : 2;
}
