#pragma once
// Scripts that wait for messages while the test plays the user: the script ends its wait by
// calling finish() from a handler, and a guard ends every wait after ten seconds, so that a fault
// fails the test instead of hanging it.
#include "BridgeScripts.h"
#include "Compile.h"
#include "HostTest.h"
#include "ModalLoops.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace waittest {

inline const std::string kPrelude = bridgetest::kPrint + R"(
$GLOBALS['done'] = false;
function finish() { $GLOBALS['done'] = true; }
createobj('TForm', 'F1', '');
)";

inline const std::string kWait = "while (!$GLOBALS['done']) processmessages(); echo 'end';";

// Runs the prelude, the script and (when wait) the wait; the input runs once the script handles
// messages (in its loop or in a modal window).
inline std::string runWithInput(const std::string& script, std::function<void()> input, bool wait = true)
{
    QTimer::singleShot(0, [input] { input(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ql::comp::endModalLoops();
        hosttest::host().EvalInRun("finish();");
    });
    guard.start(10000);
    return hosttest::run(kPrelude + script + (wait ? kWait : ""));
}

// A shown top-level window of that class that passes the test.
template <class T> T* visibleWindow(const std::function<bool(T*)>& test = {})
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && (!test || test(d)))
            return d;
    return nullptr;
}

} // namespace waittest
