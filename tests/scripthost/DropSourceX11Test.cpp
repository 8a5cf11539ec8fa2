// A drop-file source drags its files into another control on a real X server: the target reads
// the files, the source hears of it and of the drop. Needs the xcb platform (run under xvfb-run
// with QT_QPA_PLATFORM=xcb); the offscreen platform has no drag and skips.
#include "BridgeScripts.h"
#include "HostTest.h"
#include "ModalLoops.h"
#include "ObjectLookup.h"

#include <QDrag>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>

using hosttest::host;

namespace {

class DropSourceX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (xvfb-run with QT_QPA_PLATFORM=xcb); platform is "
                         << QGuiApplication::platformName().toStdString();
        ASSERT_TRUE(host().engineActive()) << host().engineError();
    }
    void TearDown() override { bridgetest::freeScriptObjects(); }

    static QWidget* widget(const char* name)
    {
        return qobject_cast<QWidget*>(ql::FindScriptObject(name, true).qobject());
    }

    // The form with the edit the files go to; the drag runs from the panel while the script waits
    // in execute, and the input moves over the edit or presses Esc there.
    static std::string drag(const std::string& file, bool drop)
    {
        const std::string script = R"(
function show(...$a) { echo implode('|', $a), ';'; }
function once(...$a) { if (empty($GLOBALS['got'])) { $GLOBALS['got'] = 1; show(...$a); } }
createobj('TForm', 'F1', ''); setprop('F1', 'Width', 300); setprop('F1', 'Height', 200);
createobj('TPanel', 'P1', 'F1'); createobj('TEdit', 'E1', 'F1'); setprop('E1', 'Left', 150); setprop('E1', 'Top', 100);
setprop('E1', 'Text', ''); setprop('F1', 'Visible', true);
createobj('TDropFileSource', 'DS', 'F1'); callfunc2('DS', ['Files'], 'add', [')"
            + file + R"(']);
setevent('DS', 'ondrop', 'show'); setevent('DS', 'onafterdrop', 'show'); setevent('DS', 'ongetdata', 'once');
setevent('DS', 'onfeedback', 'show');
function pressed() { $GLOBALS['pressed'] = 1; }
setevent('P1', 'onmousedown', 'pressed');
while (empty($GLOBALS['pressed'])) processmessages();
$result = callfunc('DS', 'execute', [])[0];
echo 'result ', $result, ';';
echo 'edit ', getprop('E1', 'Text') != '' ? 'filled' : 'empty';
)";
        // Once the panel was pressed the script starts the drag; the mouse moves only when the
        // drag is under way, however long the script took to get there.
        QTimer mover;
        mover.setInterval(20);
        QObject::connect(&mover, &QTimer::timeout, [&mover, drop] {
            QObject* source = ql::FindScriptObject("DS", true).qobject();
            QWidget* form = widget("F1");
            QWindow* window = form ? form->windowHandle() : nullptr;
            if (!source || !window || !source->findChild<QDrag*>())
                return;
            mover.stop();
            const QPoint to = widget("E1")->mapTo(form, QPoint(10, 8));
            QTest::mouseMove(window, to - QPoint(20, 10));
            QTest::qWait(20);
            QTest::mouseMove(window, to);
            QTest::qWait(20);
            if (drop)
                QTest::mouseRelease(window, Qt::LeftButton, {}, to);
            else
                QTest::keyClick(window, Qt::Key_Escape);
        });
        mover.start();
        QTimer::singleShot(150, [] {
            if (QWidget* form = widget("F1"))
                QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        });
        // A drag that never ends fails the test instead of hanging it.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget* form = widget("F1"))
                QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
            ql::comp::endModalLoops();
        });
        guard.start(10000);
        return hosttest::run(script);
    }
};

TEST_F(DropSourceX11, FilesDraggedIntoAnEditAreReadThenDropped)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("dragged.txt")).toStdString();
    const std::string out = drag(file, true);
    // The target under the mouse takes the files (feedback), reads them as text (an edit), the
    // drop is a copy, then the drag's end; the edit holds the file's path.
    EXPECT_EQ(out.rfind("DS;DS|text/plain", 0), 0u) << out;
    EXPECT_NE(out.find(";DS|0;DS;result 0;edit filled"), std::string::npos) << out;
}

TEST_F(DropSourceX11, ADragGivenUpDropsNothing)
{
    const std::string out = drag("/tmp/none.txt", false);
    EXPECT_EQ(out.find("DS|"), std::string::npos) << out;
    EXPECT_NE(out.find("DS;result -1;edit empty"), std::string::npos) << out;
}

} // namespace
