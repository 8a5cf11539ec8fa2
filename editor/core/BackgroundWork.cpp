#include "BackgroundWork.h"

#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace ql::kelmo {

void RunWhilePainting(const std::function<void()>& work, const std::function<void()>& onSlow,
    const std::function<void()>& onDone, int slowAfterMs)
{
    QEventLoop loop;
    bool slow = false;
    QTimer slowTimer;
    slowTimer.setSingleShot(true);
    QObject::connect(&slowTimer, &QTimer::timeout, &loop, [&] {
        slow = true;
        if (onSlow)
            onSlow();
    });
    slowTimer.start(slowAfterMs);
    // The quit is queued to the loop's thread, so it reaches the loop even when the work ends
    // before exec() has started.
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    slowTimer.stop();
    if (slow && onDone)
        onDone();
}

} // namespace ql::kelmo
