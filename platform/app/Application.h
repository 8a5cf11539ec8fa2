#pragma once
// The application object of every program. Its one job beyond QApplication: no exception
// crosses Qt's event loop. Whatever an event handler throws and does not catch ends that
// event, as an empty application-wide exception handler does, with a warning in category
// "ql.app" (Log.h), and the loop goes on.
#include <QApplication>

namespace ql {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers the event through app's QApplication::notify and swallows (and logs) whatever
    // it throws; false for an event whose handler threw. notify() is this for the program's application.
    static bool dispatchGuarded(QApplication* app, QObject* receiver, QEvent* event);
};

} // namespace ql
