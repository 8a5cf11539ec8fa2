#include "ChangeQueue.h"

namespace ql::kelmo {

void TChangeQueue::StartRecording()
{
    // Already appending: the append in progress puts the state back itself.
    if (m_state == TQueueState::Off)
        m_state = TQueueState::Recording;
}

void TChangeQueue::Finish()
{
    m_entries.clear();
    m_state = TQueueState::Off;
}

} // namespace ql::kelmo
