// Work on a worker thread while the GUI thread goes on handling its events.
#include "BackgroundWork.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace ql::kelmo;

// In the first case the work lasts 600 ms and the slow notice is due after 100 ms, so the notice
// and the done callback must each run exactly once. In the second case the work is instant and the
// threshold is 5000 ms, so neither callback runs. The 20 ms ticker proves that the GUI thread kept
// handling events during the wait: 600 ms allows room for far more than 5 ticks.
TEST(RunWhilePainting, TheGuiThreadRunsItsTimersAndSlowWorkIsAnnouncedOnce)
{
    struct Case {
        int WorkMs;
        int SlowAfterMs;
        bool Slow;
    };
    for (const Case c : { Case { 600, 100, true }, Case { 0, 5000, false } }) {
        SCOPED_TRACE(c.WorkMs);
        std::atomic<bool> workDone { false };
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        int slowCalls = 0;
        int doneCalls = 0;
        bool doneAfterWork = false;
        RunWhilePainting(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.WorkMs));
                workDone = true;
            },
            [&] {
                ++slowCalls;
                // The slow notice must arrive while the worker is still sleeping, before workDone
                // is set.
                EXPECT_FALSE(workDone) << "announced while the work runs";
            },
            [&] {
                ++doneCalls;
                doneAfterWork = workDone;
            },
            c.SlowAfterMs);
        EXPECT_TRUE(workDone);
        EXPECT_EQ(slowCalls, c.Slow ? 1 : 0);
        EXPECT_EQ(doneCalls, c.Slow ? 1 : 0);
        if (c.Slow) {
            EXPECT_TRUE(doneAfterWork);
            EXPECT_GE(ticks, 5) << "the GUI thread handled its timer while the work ran";
        }
    }
}
