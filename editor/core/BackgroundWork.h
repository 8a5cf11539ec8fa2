#pragma once
// Long work that touches no widget (reading a base file) runs on a worker thread while the
// calling GUI thread keeps painting its windows. User input waits until the work is done, so
// nothing the user does can reach a window in the middle of it.
#include <functional>

namespace ql::kelmo {

// Runs work on a worker thread and returns when it has ended. onSlow runs once, on the
// calling thread, when the work takes longer than slowAfterMs; onDone runs after the work
// whenever onSlow ran. work must not throw.
void RunWhilePainting(const std::function<void()>& work, const std::function<void()>& onSlow,
    const std::function<void()>& onDone, int slowAfterMs = 500);

} // namespace ql::kelmo
