#include "BackgroundFiller.h"

#include "XLSheet.h"

#include <QElapsedTimer>

namespace ql::kelmo {

TBackgroundFiller::TBackgroundFiller(QObject* parent, int sliceMs)
    : QObject(parent)
    , m_sliceMs(sliceMs)
{
    // The next slice as soon as the event loop has handled what waits: input and paints first.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TBackgroundFiller::Tick);
}

void TBackgroundFiller::Start(TXLCustomSheet* sheet)
{
    Stop();
    m_sheet = sheet;
    m_row = 0;
    m_col = 0;
    m_cols = -1;
    if (!sheet || !sheet->OnFillCell || sheet->FillState == TXLFillState::Stop) {
        Finish(false);
        return;
    }
    m_rows = sheet->RowCount();
    m_timer.start(0);
}

void TBackgroundFiller::Tick()
{
    TXLCustomSheet* sheet = m_sheet;
    if (!sheet || !sheet->OnFillCell) {
        Finish(false);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    for (unsigned steps = 1;; ++steps) {
        if (steps % CellsPerClockRead == 0 && slice.hasExpired(m_sliceMs))
            return;
        if (m_row >= m_rows) {
            Finish(true);
            return;
        }
        const TXLFillState state = sheet->FillState;
        if (state == TXLFillState::Stop) {
            Finish(false);
            return;
        }
        // A fill is under way (or a save holds the document): the filler waits, asking again
        // after a pause rather than at every turn of the event loop.
        if (state == TXLFillState::Filling) {
            m_timer.setInterval(WaitMs);
            return;
        }
        if (m_timer.interval() != 0)
            m_timer.setInterval(0);
        if (m_col == 0 && m_cols < 0)
            m_cols = sheet->ColCount();
        if (m_col >= m_cols) {
            ++m_row;
            m_col = 0;
            m_cols = -1;
            continue;
        }
        sheet->FillCell(m_col, m_row);
        ++m_col;
    }
}

void TBackgroundFiller::Stop()
{
    if (Running())
        Finish(false);
}

void TBackgroundFiller::Finish(bool completed)
{
    m_timer.stop();
    if (OnFinished)
        OnFinished(completed);
}

} // namespace ql::kelmo
