// The script editor's run as its user meets it: the output pane after each run (what the script
// wrote, the host's warnings, the error with the script's file and line), the text kept safe
// while a script runs and offered back after a run that ended the program, and the program's
// end with its window while a script's window is still open.
#include "EditorWindowTest.h"

#include "Compile.h"
#include "Folders.h"
#include "ObjectLookup.h"
#include "ScriptMemo.h"
#include "ScriptRecovery.h"
#include "TestSupport.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace qlidetest {
namespace {

using namespace ql::ide;

// A host with one function for the tests: recovered() lists this program's recovery files as
// they stand while the script runs, each as "script name|text".
class RunOutputTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        ql::HostOptions options;
        options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
        options.extraFunctions.push_back({ "recovered", {}, [](ql::ScriptCall&) {
                                              std::string seen;
                                              // The run's own file: its process runs, so it is no left file.
                                              const QDir folder(ql::userDataFolder() + QStringLiteral("/recovery"));
                                              for (const QString& f : folder.entryList(QDir::Files)) {
                                                  const std::string bytes = qltest::readFileBytes(folder.filePath(f));
                                                  seen += bytes.substr(bytes.find('\n') + 1);
                                                  seen += ';';
                                              }
                                              return ql::ScriptValue::text(seen);
                                          } });
        m_host = std::make_unique<ql::TFormCompileAndRun>(options);
        ASSERT_TRUE(m_host->engineActive()) << m_host->engineError();
        m_host->setErrorReporter([this](const std::string& e) { m_reported.push_back(e); });
    }
    void TearDown() override
    {
        m_host.reset();
        EditorWindowTest::TearDown();
    }

    std::unique_ptr<ql::TFormCompileAndRun> m_host;
    std::vector<std::string> m_reported;
};

TEST_F(RunOutputTest, OutputPaneShowsOutputWarningsAndTheErrorWithItsLine)
{
    const QString file = writeScript(QStringLiteral("report.php"),
        "<?php\necho \"Total: \", 2 + 3, \"\\n\";\nprint 'done';\n$x = getprop('Nobody', 'Caption');\n"
        "nosuch();\necho 'never';\n");
    auto w = makeWindow();
    ASSERT_TRUE(w->OpenCommandLineFile(file));
    w->MemoEditorCompileAndRun1->setCursorPosition(0, 0);
    w->RunToolEditorCompileAndRunClick();
    const QString name = QDir::toNativeSeparators(file);
    EXPECT_EQ(w->OutputPane->toPlainText(),
        QStringLiteral("Total: 5\ndone\n"
                       "Warning:  getprop(): there is no object named 'Nobody' in %1 on line 4\n"
                       "Fatal error:  Uncaught Error: Call to undefined function nosuch() in %1 on line 5")
            .arg(name));
    // The caret stands on the line that failed; the error was reported once, as the menu asks.
    EXPECT_EQ(w->MemoEditorCompileAndRun1->CaretLine(), 5);
    ASSERT_EQ(m_reported.size(), 1u);
    EXPECT_NE(m_reported[0].find(name.toStdString() + " on line 5"), std::string::npos) << m_reported[0];

    // The next run replaces what the pane showed; die's message is output too.
    w->MemoEditorCompileAndRun1->setText(QStringLiteral("<?php die('bye');"));
    w->RunToolEditorCompileAndRunClick();
    EXPECT_EQ(w->OutputPane->toPlainText(), QStringLiteral("bye"));
    // A new script has no file: its errors name "-".
    m_rec.saveAnswers = { SaveChoice::Discard };
    w->NewToolButton1Click();
    w->MemoEditorCompileAndRun1->setText(QStringLiteral("echo 'a';\nnosuch();"));
    w->RunToolEditorCompileAndRunClick();
    EXPECT_EQ(w->OutputPane->toPlainText(),
        QStringLiteral("a\nFatal error:  Uncaught Error: Call to undefined function nosuch() in - on line 2"));
    EXPECT_EQ(w->MemoEditorCompileAndRun1->CaretLine(), 2);
}

TEST_F(RunOutputTest, TextIsKeptWhileTheScriptRunsAndOfferedBackAfterACrash)
{
    const QString file = writeScript(QStringLiteral("saved.php"), "<?php echo recovered();");
    auto w = makeWindow();
    ASSERT_TRUE(w->OpenCommandLineFile(file));
    // Saved and unchanged: the file holds the text, nothing more is written.
    w->RunToolEditorCompileAndRunClick();
    EXPECT_EQ(w->OutputPane->toPlainText(), QString());
    // Changed and not saved: kept in the recovery file while the script runs, gone after it.
    w->MemoEditorCompileAndRun1->setText(QStringLiteral("<?php echo recovered(); /* typed */"));
    w->MemoEditorCompileAndRun1->setModified(true);
    w->RunToolEditorCompileAndRunClick();
    EXPECT_EQ(w->OutputPane->toPlainText(), file + QStringLiteral("\n<?php echo recovered(); /* typed */;"));
    EXPECT_TRUE(LeftRecoveryFiles().empty());
    EXPECT_TRUE(QDir(ql::userDataFolder() + QStringLiteral("/recovery")).isEmpty());

    // A run that ended the program leaves its file; the next start offers it back.
    const qint64 deadPid = endedProcessId();
    ASSERT_FALSE(WriteRecoveryFile(file, QStringLiteral("lost typing"), deadPid).isEmpty());
    // A file of a process that still runs is not offered: that program is still at work.
    ASSERT_FALSE(WriteRecoveryFile(QString(), QStringLiteral("other"), QCoreApplication::applicationPid()).isEmpty());

    // Declined: the text goes, the memo stays as it was.
    m_rec.yesNoAnswer = false;
    auto declined = makeWindow();
    declined->show();
    QTest::qWait(20);
    ASSERT_EQ(m_rec.messages.size(), 1);
    EXPECT_TRUE(m_rec.messages[0].contains(QDir::toNativeSeparators(file))) << m_rec.messages[0].toStdString();
    EXPECT_EQ(declined->MemoEditorCompileAndRun1->text(), QString());
    EXPECT_TRUE(LeftRecoveryFiles().empty());

    // Taken: the text is back, modified, under its file's name.
    WriteRecoveryFile(file, QStringLiteral("lost typing"), deadPid);
    m_rec.messages.clear();
    m_rec.yesNoAnswer = true;
    auto taken = makeWindow();
    taken->show();
    QTest::qWait(20);
    ASSERT_EQ(m_rec.messages.size(), 1);
    EXPECT_EQ(taken->MemoEditorCompileAndRun1->text(), QStringLiteral("lost typing"));
    EXPECT_TRUE(taken->MemoEditorCompileAndRun1->isModified());
    EXPECT_EQ(taken->ScriptFileName(), file);
    EXPECT_EQ(taken->ProjectScripts(), QStringList { file });
    EXPECT_TRUE(LeftRecoveryFiles().empty());
    // Nothing left: the next start asks nothing.
    m_rec.messages.clear();
    auto again = makeWindow();
    again->show();
    QTest::qWait(20);
    EXPECT_TRUE(m_rec.messages.isEmpty());
    RemoveRecoveryFile(ql::userDataFolder() + QStringLiteral("/recovery/Nerit-")
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".txt"));
}

// Exit ends Nerit even while a window that a script made is still open.
TEST_F(RunOutputTest, ExitEndsTheProgramWithAScriptWindowOpen)
{
    auto w = makeWindow();
    w->show();
    w->MemoEditorCompileAndRun1->setText(
        QStringLiteral("<?php createobj('TForm', 'Left', ''); setprop('Left', 'Visible', true);"));
    w->MemoEditorCompileAndRun1->setModified(false);
    w->RunToolEditorCompileAndRunClick();
    QWidget* left = ql::FindScriptObject("Left", true).as<QWidget>();
    ASSERT_TRUE(left && left->isVisible());
    w->ExitMenuClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_rec.quits, 1);
    delete left;

    // The database editor's copy leaves the program alone when it closes.
    auto inner = makeWindow(1);
    inner->show();
    inner->ExitMenuClick();
    EXPECT_EQ(m_rec.quits, 1);
}

// While a form script waits in processmessages(), the pane already shows this run: the previous
// run's text is gone, and output and the host's reasons stand in the order they came.
TEST_F(RunOutputTest, OutputPaneFollowsTheRunWhileItWaits)
{
    auto w = makeWindow();
    w->show();
    w->OutputPane->setPlainText(QStringLiteral("the run before"));
    w->MemoEditorCompileAndRun1->setText(QStringLiteral(
        "<?php echo 'first';\n"
        "$x = getprop('Nobody', 'Caption');\n"
        "echo 'second';\n"
        "$until = microtime(true) + 20;\n"
        "while (empty($GLOBALS['stop']) && microtime(true) < $until) { processmessages(); usleep(1000); }\n"
        "echo 'end';\n"));
    w->MemoEditorCompileAndRun1->setModified(false);
    QString duringRun;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!m_host->runActive() || !w->OutputPane->toPlainText().contains(QLatin1String("second")))
            return;
        duringRun = w->OutputPane->toPlainText();
        probe.stop();
        m_host->EvalInRun("$GLOBALS['stop'] = 1;");
    });
    probe.start();
    w->RunToolEditorCompileAndRunClick();
    probe.stop();
    const QString warning = QStringLiteral("Warning:  getprop(): there is no object named 'Nobody' in - on line 2");
    EXPECT_EQ(duringRun, QStringLiteral("first\n") + warning + QStringLiteral("\nsecond"));
    EXPECT_EQ(w->OutputPane->toPlainText(), QStringLiteral("first\n") + warning + QStringLiteral("\nsecondend"));
}

// Keeps quit requests from ending the test program once no script runs.
class QuitKeeper : public QObject {
public:
    explicit QuitKeeper(const ql::TFormCompileAndRun& host)
        : m_host(host)
    {
        qApp->installEventFilter(this);
    }
    ~QuitKeeper() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == qApp && event->type() == QEvent::Quit && !m_host.runActive();
    }

private:
    const ql::TFormCompileAndRun& m_host;
};

// Exit while a script waits in processmessages(): the script hears 18 and can end, and the
// program is asked to end.
TEST_F(RunOutputTest, ExitDuringARunTellsTheWaitingScript)
{
    QuitKeeper keeper(*m_host);
    auto w = makeWindow();
    w->show();
    w->MemoEditorCompileAndRun1->setText(QStringLiteral(
        "<?php $until = microtime(true) + 20;\n"
        "while (microtime(true) < $until) { if (processmessages() == 18) { echo 'told'; exit; } usleep(1000); }\n"
        "echo 'never told';"));
    w->MemoEditorCompileAndRun1->setModified(false);
    QTimer::singleShot(0, w.get(), [&w] { w->ExitMenuClick(); });
    w->RunToolEditorCompileAndRunClick();
    EXPECT_EQ(w->OutputPane->toPlainText(), QStringLiteral("told"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_rec.quits, 1);
}

} // namespace
} // namespace qlidetest
