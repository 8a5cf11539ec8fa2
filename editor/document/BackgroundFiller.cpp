#include "BackgroundFiller.h"

#include "XLSheet.h"

namespace ql::kelmo {

TBackgroundFiller::TBackgroundFiller(QObject* parent)
    : QObject(parent)
{
    // A coarse timer may wait several milliseconds longer than asked; the pause is 1 ms.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(PauseMs);
    connect(&m_timer, &QTimer::timeout, this, &TBackgroundFiller::Tick);
}

void TBackgroundFiller::Start(TXLCustomSheet* sheet)
{
    Stop();
    m_sheet = sheet;
    m_row = 0;
    m_col = 0;
    m_cols = -1;
    if (!sheet || !sheet->OnFillCell || sheet->FillState == 2) {
        Finish(false);
        return;
    }
    m_rows = sheet->RowCount();
    m_timer.start();
}

void TBackgroundFiller::Tick()
{
    TXLCustomSheet* sheet = m_sheet;
    if (!sheet || !sheet->OnFillCell) {
        Finish(false);
        return;
    }
    for (int done = 0; done < BatchSize;) {
        if (m_row >= m_rows) {
            Finish(true);
            return;
        }
        const uint8_t state = sheet->FillState;
        if (state == 2) {
            Finish(false);
            return;
        }
        // A fill is under way: this batch waits for the next tick.
        if (state == 1)
            return;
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
        ++done;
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
