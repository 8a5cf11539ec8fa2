#include "Application.h"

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
        // Nothing is reported: the failed event is simply over.
        return false;
    }
}

} // namespace ql
