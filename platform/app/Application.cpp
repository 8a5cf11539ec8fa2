#include "Application.h"
#include "Log.h"

namespace ql {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return dispatchGuarded(this, receiver, event);
}

bool Application::dispatchGuarded(QApplication* app, QObject* receiver, QEvent* event)
{
    try {
        return app->QApplication::notify(receiver, event);
    } catch (...) {
        // The failed event is over; only the log tells of it.
        LogCaught(logApp(), "Delivering an event");
        return false;
    }
}

} // namespace ql
