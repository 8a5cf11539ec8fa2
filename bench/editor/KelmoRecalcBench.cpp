// F9 over a table of formulas: column 0 holds "=#C1R<n>*2" in every row n, column 1 the number
// n. Prints the median of five recalculations and its cost per formula, the next typed formula
// after F9, and the same count of bare engine runs (each its own request) and of formula
// preprocessing alone, so the share of each is visible.
//
//   kelmo_recalc_bench [ROWS [RUNS]]   (default 100,000 and 5; aim: the whole F9 in 0.5 s, 5 us a
//                                       formula, for 100,000 formulas)
#include "KelmoBenchStart.h"
#include "EditorWindows.h"
#include "DocumentSession.h"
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
#include <vector>

using namespace ql;
using namespace ql::kelmo;
using ql::bench::msSince;

namespace {

constexpr double kAimMs = 500;
constexpr int kAimRows = 100000;
// The next typed formula after F9 "at once": within a frame.
constexpr double kAimNextEditMs = 16;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
    if (!w->Session().Load(file))
        return 1;
    w->Table().FillAll();
    std::printf("table: %d rows, %d formulas of the form =#C1R<n>*2\n", rows, rows);

    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> recalcs;
    int wrong = 0;
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        for (int r = 0; r < rows; ++r)
            w->XLSheet1->FindCell(0, r)->SetAsString("stale");
        clock.restart();
        w->Action(QStringLiteral("NewSchetMenu"))->trigger();
        recalcs.push_back(msSince(clock));
        for (int r = 0; r < rows; ++r) {
            TXLCell* cell = w->XLSheet1->FindCell(0, r);
            if (!cell || cell->GetAsString() != std::to_string(2 * r))
                ++wrong;
        }
    }
    const double recalc = median(recalcs);
    const qsizetype queued = w->Changes().Entries().size() / 2;

    // The next typed formula: its edit ends in a cell outside the table, then the window paints.
    w->show();
    QApplication::processEvents();
    w->XLSheet1->SetColCount(3);
    w->StringGridTable->SetCurCell(QPoint(2, 0));
    clock.restart();
    w->XLSheet1->GetCell(2, 0)->SetAsString("=1+2");
    w->StringGridTableEditModeChanged(w->StringGridTable);
    QApplication::processEvents();
    const double nextEdit = msSince(clock);
    const bool nextRight = w->XLSheet1->FindCell(2, 0)->GetAsString() == "3";

    // The parts: the same number of bare runs, and of script texts built without running them.
    // QL_RECALC_ONLY leaves them out, for a profile of F9 alone.
    const bool parts = !std::getenv("QL_RECALC_ONLY");
    clock.restart();
    for (int r = 0; parts && r < rows; ++r)
        host.RunScript("echo " + std::to_string(r) + "*2;", false, false);
    const double bare = msSince(clock);

    TWindowCellHost cells(*w);
    const LinkedValueReader reader = [&cells](std::string_view base, std::string_view table, int c, int r) {
        return ReadLinkedValue(&cells, base, table, c, r);
    };
    clock.restart();
    size_t bytes = 0;
    for (int r = 0; parts && r < rows; ++r)
        bytes
            += ComposeFormulaScript("=#C1R" + std::to_string(r) + "*2", 0, r, reader, FunctionLibrary()).script.size();
    const double compose = msSince(clock);

    const double aimMs = kAimMs * rows / kAimRows;
    std::printf("F9 over every formula:       median of %d %.1f ms (%.2f us per formula; aim %.0f ms, 5.00 us), "
                "%d results wrong\n",
        runs, recalc, recalc * 1000 / rows, aimMs, wrong);
    std::printf("F9 runs (ms):               ");
    for (double r : recalcs)
        std::printf(" %.1f", r);
    std::printf("\n");
    std::printf("cells queued by F9:          %lld (aim 0)\n", static_cast<long long>(queued));
    std::printf("next typed formula:          %.2f ms to evaluated and painted (aim %.0f ms)%s\n", nextEdit,
        kAimNextEditMs, nextRight ? "" : ", WRONG RESULT");
    std::printf("bare engine runs, same count: %.1f ms (%.2f us per run, each its own request)\n", bare,
        bare * 1000 / rows);
    std::printf("script texts only:           %.1f ms (%.2f us per formula, %zu bytes)\n", compose,
        compose * 1000 / rows, bytes);
    std::printf("ratio: F9 / aim %.2f; F9 / bare runs %.2f\n", recalc / aimMs, recalc / bare);
    delete w;
    return wrong == 0 && nextRight ? 0 : 2;
}
