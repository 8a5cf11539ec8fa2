#pragma once
// The cells that a script the user started changed in the shown table, queued while it runs so
// that their texts beginning with "=" become formulas afterwards. Each cell is two entries,
// column and row as decimal texts (sheet coordinates); entries that are no numbers are skipped
// when the queue is worked off.
#include <QStringList>

namespace ql::kelmo {

// Off: changes are data. Recording: a changed cell is queued. Appending: a cell is being queued;
// what that changes in turn is not queued again.
enum class TQueueState { Off, Recording, Appending };

class TChangeQueue {
public:
    TQueueState State() const { return m_state; }
    bool IsRecording() const { return m_state != TQueueState::Off; }
    void StartRecording();
    // Queues (col, row) when recording and not already appending; then runs `also` (the window
    // marks the document changed), whose own cell changes are not queued. False when nothing
    // was queued.
    template <typename Also> bool Append(int col, int row, Also&& also)
    {
        if (m_state != TQueueState::Recording)
            return false;
        m_state = TQueueState::Appending;
        m_entries << QString::number(col) << QString::number(row);
        also();
        // Finish() meanwhile has stopped the recording.
        if (m_state == TQueueState::Appending)
            m_state = TQueueState::Recording;
        return true;
    }
    // The queued entries; cells queued while they are worked off are appended here too.
    QStringList& Entries() { return m_entries; }
    const QStringList& Entries() const { return m_entries; }
    // Empties the queue and stops recording.
    void Finish();

private:
    QStringList m_entries;
    TQueueState m_state = TQueueState::Off;
};

} // namespace ql::kelmo
