// The background filler on a bare sheet: its order of cells, its time slices and
// the stop byte it obeys.
#include "BackgroundFiller.h"

#include "XLSheet.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace ql;
using namespace ql::kelmo;

namespace {

// A sheet whose fill handler records each position and marks the cell filled.
struct RecordingSheet {
    std::unique_ptr<TXLSheet> sheet = std::make_unique<TXLSheet>();
    std::vector<QPoint> calls;
    std::function<void(int col, int row)> also;

    RecordingSheet(int cols, int rows)
    {
        sheet->SetTitleCols(0);
        sheet->SetTitleRows(0);
        sheet->SetColCount(cols);
        sheet->SetRowCount(rows);
        sheet->OnFillCell = [this](QObject*, int col, int row) {
            calls.emplace_back(col, row);
            sheet->GetCell(col, row)->SetFilled(true);
            if (also)
                also(col, row);
        };
    }
};

struct FillOutcome {
    int runs = 0;
    std::optional<bool> completed;
};

void watch(TBackgroundFiller& filler, FillOutcome& outcome)
{
    filler.OnFinished = [&outcome](bool completed) {
        ++outcome.runs;
        outcome.completed = completed;
    };
}

} // namespace

TEST(BackgroundFiller, FillsRowByRowRereadingTheColumnCountButNotTheRowCount)
{
    RecordingSheet s(3, 3);
    // While row 0 is filled the sheet grows by a column and a row: the next rows see the new
    // column, the new row is left to the next start.
    s.also = [&](int col, int row) {
        if (col == 2 && row == 0) {
            s.sheet->SetColCount(4);
            s.sheet->SetRowCount(4);
        }
    };
    TBackgroundFiller filler;
    FillOutcome outcome;
    watch(filler, outcome);
    filler.Start(s.sheet.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.runs == 1; }, 5000));
    EXPECT_EQ(outcome.completed, true);
    const std::vector<QPoint> expected = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 },
        { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 } };
    EXPECT_EQ(s.calls, expected);
}

// The event loop turns between two slices: once a slice's time is spent (the clock is read after
// every CellsPerClockRead steps), the next cell waits for the next turn. Here every fill takes
// longer than a slice, so each turn sees one clock read's worth of cells more.
TEST(BackgroundFiller, EndsItsSliceOnceItsTimeIsSpent)
{
    RecordingSheet s(5, 20);
    s.also = [](int, int) {
        QElapsedTimer spin;
        spin.start();
        while (!spin.hasExpired(1)) { }
    };
    TBackgroundFiller filler(nullptr, 1);
    FillOutcome outcome;
    watch(filler, outcome);
    // A zero timer runs once per turn of the event loop: it sees every state between slices.
    std::vector<size_t> seen;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { seen.push_back(s.calls.size()); });
    probe.start(0);
    filler.Start(s.sheet.get());
    EXPECT_TRUE(s.calls.empty()) << "the start itself fills nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.runs == 1; }, 5000));
    probe.stop();
    ASSERT_EQ(s.calls.size(), 100u);
    EXPECT_EQ(outcome.completed, true);
    constexpr size_t perSlice = TBackgroundFiller::CellsPerClockRead;
    size_t previous = 0;
    size_t turnsWithCells = 0;
    for (size_t n : seen) {
        EXPECT_LE(n - previous, perSlice);
        turnsWithCells += n > previous ? 1 : 0;
        previous = n;
    }
    EXPECT_GE(turnsWithCells, (100 + perSlice - 1) / perSlice);
}

TEST(BackgroundFiller, ObeysTheFillStateByte)
{
    struct Case {
        const char* what;
        TXLFillState stateAtStart;
        TXLFillState stateAfterFirstBatch; // Idle: left alone
        bool expectCompleted;
        size_t expectCalls;
    };
    const Case cases[] = {
        { "idle: every cell", TXLFillState::Idle, TXLFillState::Idle, true, 24 },
        { "stop before the start: ends at once", TXLFillState::Stop, TXLFillState::Idle, false, 0 },
        { "stop after the first batch: ends at its next test", TXLFillState::Idle, TXLFillState::Stop, false, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSheet s(4, 6);
        s.sheet->FillState = c.stateAtStart;
        if (c.stateAfterFirstBatch != TXLFillState::Idle)
            s.also = [&](int, int) {
                if (s.calls.size() == 6)
                    s.sheet->FillState = c.stateAfterFirstBatch;
            };
        TBackgroundFiller filler;
        FillOutcome outcome;
        watch(filler, outcome);
        filler.Start(s.sheet.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.runs == 1; }, 5000));
        QTest::qWait(20);
        EXPECT_EQ(outcome.runs, 1);
        EXPECT_EQ(outcome.completed, c.expectCompleted);
        EXPECT_EQ(s.calls.size(), c.expectCalls);
        EXPECT_FALSE(filler.Running());
    }
}

TEST(BackgroundFiller, WaitsWhileAFillRunsAndGoesOnAfterIt)
{
    RecordingSheet s(3, 4);
    TBackgroundFiller filler;
    FillOutcome outcome;
    watch(filler, outcome);
    s.sheet->FillState = TXLFillState::Filling;
    filler.Start(s.sheet.get());
    QTest::qWait(30);
    EXPECT_TRUE(s.calls.empty());
    EXPECT_TRUE(filler.Running());
    s.sheet->FillState = TXLFillState::Idle;
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.runs == 1; }, 5000));
    EXPECT_EQ(outcome.completed, true);
    EXPECT_EQ(s.calls.size(), 12u);
}

TEST(BackgroundFiller, ASheetFreedUnderARunningFillerEndsIt)
{
    RecordingSheet s(10, 50);
    // Slow fills: the table takes many slices, so the sheet goes while the filler runs.
    s.also = [](int, int) {
        QElapsedTimer spin;
        spin.start();
        while (!spin.hasExpired(1)) {
        }
    };
    TBackgroundFiller filler;
    FillOutcome outcome;
    watch(filler, outcome);
    filler.Start(s.sheet.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.calls.empty(); }, 5000));
    ASSERT_TRUE(filler.Running());
    s.sheet.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.runs == 1; }, 5000));
    EXPECT_EQ(outcome.completed, false);
}
