// The paste commands follow a clipboard that another program owns, on a real X server: xclip
// takes the clipboard over with a text, then with a form no paste reads. Needs the xcb platform
// (run under xvfb-run with QT_QPA_PLATFORM=xcb) and xclip; skips without them.
#include "EditorSandbox.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace ql::kelmo;

namespace {

// xclip serves the clipboard from the background until another owner takes it.
bool offerWithXclip(const QString& xclip, const QString& target, const QByteArray& bytes)
{
    QProcess process;
    process.start(xclip, { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target });
    if (!process.waitForStarted(5000))
        return false;
    process.write(bytes);
    process.closeWriteChannel();
    return process.waitForFinished(5000) && process.exitCode() == 0;
}

// Milliseconds until the paste button shows the state, or -1 when it did not within the limit.
qint64 millisecondsUntilPasteIs(TFormEditBase1& w, bool enabled, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() <= limitMs) {
        if (w.Action(QStringLiteral("PasteButton"))->isEnabled() == enabled
            && w.Action(QStringLiteral("PasteMenu"))->isEnabled() == enabled)
            return timer.elapsed();
        QTest::qWait(10);
    }
    return -1;
}

} // namespace

TEST_F(EditorSandbox, PasteCommandsFollowAnotherProgramsClipboardWithinASecond)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (xvfb-run with QT_QPA_PLATFORM=xcb); platform is "
                     << QGuiApplication::platformName().toStdString();
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (xclip.isEmpty())
        GTEST_SKIP() << "xclip is not installed";

    TFormEditBase1* w = startMain();
    w->show();
    ASSERT_TRUE(offerWithXclip(xclip, QStringLiteral("application/x-not-pasteable"), "1"));
    EXPECT_GE(millisecondsUntilPasteIs(*w, false, 1000), 0) << "paste stayed enabled";

    ASSERT_TRUE(offerWithXclip(xclip, QStringLiteral("UTF8_STRING"), "from elsewhere"));
    const qint64 on = millisecondsUntilPasteIs(*w, true, 1000);
    EXPECT_GE(on, 0) << "paste not enabled within 1 s";

    ASSERT_TRUE(offerWithXclip(xclip, QStringLiteral("application/x-not-pasteable"), "1"));
    const qint64 off = millisecondsUntilPasteIs(*w, false, 1000);
    EXPECT_GE(off, 0) << "paste not disabled within 1 s";
    std::cout << "paste commands followed the clipboard after " << on << " ms and " << off << " ms\n";
}
