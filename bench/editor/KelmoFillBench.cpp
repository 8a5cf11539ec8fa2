// Opening a large base through an editor window and letting the background filler run to its
// end: the time to the first painted grid, the time until every cell is filled, and the
// longest stall of the main thread meanwhile, seen by an idle probe timer as the longest gap
// between two of its ticks.
//
//   kelmo_fill_bench [ROWS [COLS]]   (default 100,000 x 10; QT_QPA_PLATFORM=offscreen unless a
//                                      display is set; aim for 1,000,000 cells: every cell filled
//                                      within 3 s of the open, no stall over 30 ms)
#include "KelmoBenchStart.h"
#include "BackgroundFiller.h"
#include "EditorWindows.h"
#include "DocumentSession.h"
#include "FormEditBase.h"

#include "Folders.h"
#include "Langs.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace ql;
using namespace ql::kelmo;
using ql::bench::msSince;

namespace {

constexpr int kProbeMs = 5;
constexpr double kAimFillMs = 3000;
constexpr double kAimStallMs = 30;
constexpr int kIdleControlMs = 10000;

bool writeBase(const QString& file, int rows, int cols)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& t = base.Tables[0];
    t.Name = "Large";
    t.ColCount = cols;
    t.RowCount = rows;
    t.CellCount = cols * rows;
    for (int i = 0; i < t.CellCount; ++i)
        PutCell(base.Lists[0], i, "r" + std::to_string(i / cols) + "c" + std::to_string(i % cols), true, true, nullptr);
    return SaveBase(file, base, false);
}

// The main thread's own CPU time: a long fill that used little of it was preempted.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// For matching a trace line with a profiler's record of the same moment.
double monotonicSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class FirstPaint : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::KelmoBenchStart start(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int cols = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const QString file = start.file("large.mb");
    if (!writeBase(file, rows, cols))
        return 1;
    std::printf("base: %d rows x %d columns (%lld cells)\n", rows, cols, static_cast<long long>(rows) * cols);

    ResetWindowTable();
    auto* w = new TFormEditBase1(kMainSlot);
    w->resize(1200, 800);
    w->show();
    QApplication::processEvents();
    FirstPaint painted;
    w->StringGridTable->Pane(sClient)->installEventFilter(&painted);

    // The control: the same probe over an idle window, for what the machine itself costs.
    double idleGap = 0;
    {
        QElapsedTimer sinceIdleTick;
        sinceIdleTick.start();
        QTimer idleProbe;
        idleProbe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&idleProbe, &QTimer::timeout, [&] {
            idleGap = std::max(idleGap, msSince(sinceIdleTick));
            sinceIdleTick.restart();
        });
        idleProbe.start(kProbeMs);
        QElapsedTimer span;
        span.start();
        while (span.elapsed() < kIdleControlMs)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    QElapsedTimer clock;
    clock.start();
    if (!w->Session().Load(file))
        return 1;
    painted.seen = false;
    while (!painted.seen)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double firstPaint = msSince(clock);

    // Each fill timed on its own: a long gap with short fills is the machine's, not the filler's.
    // Only on request (QL_FILL_BENCH_EACH or _TRACE): the clocks cost about what a fill does.
    double longestFill = 0;
    double mostFillCpu = 0;
    const bool timeEach = std::getenv("QL_FILL_BENCH_EACH") || std::getenv("QL_FILL_BENCH_TRACE");
    const TXLFillCellEvent fill = w->XLSheet1->OnFillCell;
    if (timeEach)
        w->XLSheet1->OnFillCell = [&](QObject* sender, int col, int row) {
        QElapsedTimer one;
        const double cpu = threadCpuMs();
        one.start();
        fill(sender, col, row);
        const double took = msSince(one);
        const double used = threadCpuMs() - cpu;
        if (took > 5 && std::getenv("QL_FILL_BENCH_TRACE"))
            std::printf("  fill of [%d, %d] took %.2f ms wall, %.2f ms CPU, ended at %.6f s (monotonic clock)\n", col,
                row, took, used, monotonicSeconds());
        longestFill = std::max(longestFill, took);
        mostFillCpu = std::max(mostFillCpu, used);
    };

    bool finished = false;
    bool completed = false;
    w->Table().Filler().OnFinished = [&](bool c) {
        finished = true;
        completed = c;
    };
    QElapsedTimer sinceTick;
    sinceTick.start();
    double longestGap = 0;
    long ticks = 0;
    long slowTicks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double gap = msSince(sinceTick);
        sinceTick.restart();
        longestGap = std::max(longestGap, gap);
        ++ticks;
        if (gap > 50) {
            ++slowTicks;
            if (std::getenv("QL_FILL_BENCH_TRACE"))
                std::printf("  gap %.1f ms at row %d\n", gap, w->Table().Filler().NextRow());
        }
    });
    probe.start(kProbeMs);
    while (!finished)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    probe.stop();
    const double allFilled = msSince(clock);

    long unfilled = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TXLCell* cell = w->XLSheet1->FindCell(c, r);
            if (!cell || !cell->Filled())
                ++unfilled;
        }

    std::printf("open to first painted grid:  %.1f ms\n", firstPaint);
    const double aimFill = kAimFillMs * double(rows) * cols / 1e6;
    std::printf("open to every cell filled:   %.1f ms (aim %.0f ms; %s, %ld cells left unfilled)\n", allFilled,
        aimFill, completed ? "filler reached the end" : "filler stopped early", unfilled);
    std::printf("idle probe every %d ms:       %ld ticks, longest gap %.1f ms (stall %.1f ms, aim %.0f ms), %ld gaps "
                "over 50 ms\n",
        kProbeMs, ticks, longestGap, std::max(0.0, longestGap - kProbeMs), kAimStallMs, slowTicks);
    if (timeEach)
        std::printf("longest single fill:         %.2f ms wall; most CPU of one fill %.2f ms\n", longestFill, mostFillCpu);
    std::printf("idle window, same probe:     longest gap %.1f ms over %d s\n", idleGap, kIdleControlMs / 1000);
    std::printf("ratio: fill time / first paint %.0f; fill time / aim %.2f; stall / aim %.2f\n", allFilled / firstPaint,
        allFilled / aimFill, std::max(0.0, longestGap - kProbeMs) / kAimStallMs);
    delete w;
    return 0;
}
