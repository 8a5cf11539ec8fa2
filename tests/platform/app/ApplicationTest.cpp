/*
 * Checks that Application's guarded dispatch catches an exception thrown by an event handler, logs
 * it under "ql.app", reports false, and still delivers later events. The first test calls
 * dispatchGuarded directly with the test binary's own QApplication. The second starts the test
 * binary again with QL_APPLICATION_CHILD set. In that child a static initializer runs a real
 * Application event loop before main and ends the process with the loop's exit code, which the
 * parent then checks.
 */
#include "Application.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Two event types taken from the user range of Qt event numbers.
const QEvent::Type ThrowEvent = QEvent::Type(QEvent::User + 71);
const QEvent::Type PlainEvent = QEvent::Type(QEvent::User + 72);

class Thrower : public QObject {
public:
    // Counts the PlainEvent deliveries, which shows that the handler still runs after a throw.
    int plain = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == ThrowEvent)
            throw std::runtime_error("handler failed");
        if (e->type() == PlainEvent) {
            ++plain;
            return true;
        }
        return QObject::event(e);
    }
};

// The program's own application object must run in a process of its own (the test binary
// already has one): the test starts this binary again with this variable set, and this runs
// before main.
int runApplicationChild()
{
    int argc = 1;
    char name[] = "application-child";
    char* argv[] = { name, nullptr };
    ql::Application app(argc, argv);
    Thrower thrower;
    // Queue order in the child: an event whose handler throws, a zero-delay slot that throws, then
    // a plain event. The exit code is 0 only if the plain event arrived once despite both throws,
    // otherwise 3.
    QCoreApplication::postEvent(&thrower, new QEvent(ThrowEvent));
    QTimer::singleShot(0, &thrower, [] { throw std::logic_error("slot failed"); });
    QCoreApplication::postEvent(&thrower, new QEvent(PlainEvent));
    QTimer::singleShot(20, &app, [&] { QCoreApplication::exit(thrower.plain == 1 ? 0 : 3); });
    return app.exec();
}

// Runs during static initialization. In the child, std::_Exit ends the process with the event
// loop's code, so gtest never starts there and no static destructors run.
const int childExit = [] {
    if (qEnvironmentVariableIsSet("QL_APPLICATION_CHILD"))
        std::_Exit(runApplicationChild());
    return 0;
}();

} // namespace

TEST(Application, GuardedDispatchSwallowsAndLogsWhatAHandlerThrows)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    Thrower thrower;
    QEvent failing(ThrowEvent);
    bool result = true;
    {
        qltest::LogCapture log;
        // The capture collects log lines while it lives; the inner scope ends it before the checks
        // that follow.
        EXPECT_NO_THROW(result = ql::Application::dispatchGuarded(app, &thrower, &failing));
        EXPECT_EQ(log.lines(), QStringList({ "ql.app: Delivering an event failed: handler failed" }));
    }
    EXPECT_FALSE(result);
    QEvent plain(PlainEvent);
    EXPECT_TRUE(ql::Application::dispatchGuarded(app, &thrower, &plain));
    EXPECT_EQ(thrower.plain, 1);
}

TEST(Application, EventLoopGoesOnAfterHandlersThrow)
{
    (void)childExit;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QL_APPLICATION_CHILD", "1");
    // The offscreen platform lets the child build its application without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    // Waits up to 60 seconds. On failure, the child's stderr is shown with the exit status and
    // exit code.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}
