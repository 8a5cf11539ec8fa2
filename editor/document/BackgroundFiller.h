#pragma once
// Completes the filling of a sheet while the window stays responsive. It runs on the main
// thread, as everything that touches the sheet does: a timer hands it one time slice after
// another, so painting, editing and on-demand fills never overlap one of its fills, and the
// event loop turns between two slices (a million cells take seconds, not minutes).
//
// Order: row by row (the row count read once, the column count again for every row), every cell
// through the sheet's fill handler, as many cells as fit in one slice of SliceMs. The sheet's
// FillState steers it, tested before every cell: Filling (a fill runs) makes it wait WaitMs before
// it looks again, Stop ends it; a filler started while the state is Stop ends at once.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace ql {
class TXLCustomSheet;
}

namespace ql::kelmo {

class TBackgroundFiller : public QObject {
    Q_OBJECT
public:
    // Long enough that the timer's turn costs little, short enough that input and paints wait
    // no longer than a frame.
    static constexpr int SliceMs = 10;
    // A cell takes microseconds, and so may reading the clock: it is read after so many steps.
    static constexpr unsigned CellsPerClockRead = 16;
    // How long it waits before it looks again whether a fill under way has ended.
    static constexpr int WaitMs = 5;

    explicit TBackgroundFiller(QObject* parent = nullptr, int sliceMs = SliceMs);

    // Starts filling the sheet from its first cell; a run still going ends first.
    void Start(TXLCustomSheet* sheet);
    // Ends a run at once (closing, reloading); nothing when none runs.
    void Stop();
    bool Running() const { return m_timer.isActive(); }

    // The cell about to be filled, for progress; (0, 0) before the start.
    int NextRow() const { return m_row; }

    // Raised once when a run ends, with whether it reached the last cell; a start that ends at
    // once counts as a run.
    std::function<void(bool completed)> OnFinished;

private:
    void Tick();
    void Finish(bool completed);

    QTimer m_timer;
    int m_sliceMs;
    QPointer<TXLCustomSheet> m_sheet;
    int m_rows = 0;
    int m_row = 0;
    int m_col = 0;
    int m_cols = -1; // the row's column count, read when the row starts
};

} // namespace ql::kelmo
