// Projects in the window, the compiler launch, the window's place in the settings file, the
// run command and the application modes.
#include "EditorWindowTest.h"

#include "Compile.h"
#include "CompilerLaunch.h"
#include "CrtLang.h"
#include "IniFile.h"
#include "ScriptEditorPrompts.h"
#include "ScriptMemo.h"
#include "ScriptProject.h"
#include "ScriptRecovery.h"
#include "ScriptText.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace qlidetest {
namespace {

using namespace ql::ide;

// Two Open clicks with two queued names put both scripts in the project list, a before b, as the
// file read back afterwards shows.
TEST_F(EditorWindowTest, AProjectIsSavedAndReopensTheSame)
{
    const QString a = writeScript(QStringLiteral("a.php"), "<? echo 'a'; ?>");
    const QString b = writeScript(QStringLiteral("b.php"), "<? echo 'b'; ?>");
    const QString file = path(QStringLiteral("p.vxr"));
    {
        auto w = makeWindow();
        m_rec.openNames = { a, b };
        w->OpenToolEditorCompileAndRunClick();
        w->OpenToolEditorCompileAndRunClick();
        // A Cyrillic title checks that non-Latin text survives writing and reading the project
        // file.
        w->Edit1->setText(QStringLiteral(u"Заголовок"));
        // The icon path names a file that is never written, so the reopened window must cope with
        // a missing icon.
        w->Edit2->setText(path(QStringLiteral("none.ico")));
        w->CheckBox1->setChecked(true);
        m_rec.saveNames = { file };
        w->SavePrjMenuClick();
        EXPECT_EQ(w->ProjectFileName(), file);
    }
    // The first window is destroyed at the end of the block above, so the file is read as that
    // window left it on disk.
    ScriptProject onDisk;
    ASSERT_TRUE(ReadProjectFile(file, onDisk).ok());
    EXPECT_EQ(onDisk.Scripts, (QStringList { a, b }));
    EXPECT_EQ(onDisk.Title, QStringLiteral(u"Заголовок"));
    EXPECT_TRUE(onDisk.Console);

    auto w = makeWindow();
    // Unchecking the box first shows that the checked state after opening comes from the project
    // file, not from the window's defaults.
    w->CheckBox1->setChecked(false);
    // Given a project file, opening loads its list and shows the first script, which is what the
    // next checks expect.
    ASSERT_TRUE(w->OpenCommandLineFile(file));
    EXPECT_EQ(w->ProjectScripts(), (QStringList { a, b }));
    EXPECT_EQ(w->ScriptFileName(), a);
    EXPECT_EQ(w->MemoEditorCompileAndRun1->text(), QStringLiteral("<? echo 'a'; ?>"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral(u"Заголовок"));
    EXPECT_TRUE(w->CheckBox1->isChecked());
    // The icon file is gone: no picture, no message.
    EXPECT_TRUE(w->Image1->pixmap().isNull());
    // Every message the window shows is collected in m_rec.messages, so an empty list means the
    // missing icon gave no message.
    EXPECT_TRUE(m_rec.messages.isEmpty());

    // A third script opened, the project saved under its name at once: three in list order.
    const QString c = writeScript(QStringLiteral("c.php"), "c");
    m_rec.openNames = { c };
    w->OpenToolEditorCompileAndRunClick();
    // The project was opened from file, so this save writes back to that same file, which the read
    // after it confirms.
    w->SavePrjMenuClick();
    ASSERT_TRUE(ReadProjectFile(file, onDisk).ok());
    EXPECT_EQ(onDisk.Scripts, (QStringList { a, b, c }));

    // New project: all emptied but the console flag.
    w->NewPrjMenuClick();
    EXPECT_TRUE(w->ProjectScripts().isEmpty());
    EXPECT_TRUE(w->ProjectFileName().isEmpty());
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_TRUE(w->CheckBox1->isChecked());
    // Saving the empty project writes nothing.
    const QString empty = path(QStringLiteral("empty.vxr"));
    m_rec.saveNames = { empty };
    // The project has no scripts and no name, so nothing is written even though a save name is
    // queued.
    w->SavePrjMenuClick();
    EXPECT_FALSE(QFile::exists(empty));
}

TEST_F(EditorWindowTest, ADamagedProjectIsReported)
{
    // writeScript writes any bytes under any name; here it gives a project file whose content is
    // not a project.
    const QString junk = writeScript(QStringLiteral("junk.vxr"), "junk");
    auto w = makeWindow();
    m_rec.openNames = { junk };
    w->OpenPrjMenuClick();
    ASSERT_EQ(m_rec.messages.size(), 1);
    // The message must name the damaged file; on failure its text is printed.
    EXPECT_TRUE(m_rec.messages[0].contains(QStringLiteral("junk.vxr"))) << m_rec.messages[0].toStdString();
    EXPECT_TRUE(w->ProjectScripts().isEmpty());
}

// The window is shown first because Qt reports a child as hidden while its window is hidden, so
// isVisible on Panel1 means something only after show.
TEST_F(EditorWindowTest, ProjectPanelAndIcon)
{
    auto w = makeWindow();
    w->show();
    EXPECT_FALSE(w->Panel1->isVisible());
    w->Action(QStringLiteral("ParamCompileMenu"))->trigger();
    EXPECT_TRUE(w->Panel1->isVisible());
    // A 16 by 16 red PNG saved to disk gives IconButton1Click a real picture to load, so Image1
    // gets a pixmap.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString iconFile = path(QStringLiteral("app.png"));
    ASSERT_TRUE(icon.save(iconFile));
    m_rec.openNames = { iconFile };
    w->IconButton1Click();
    EXPECT_EQ(w->Edit2->text(), iconFile);
    EXPECT_FALSE(w->Image1->pixmap().isNull());
    // The OK button hides the panel and unchecks the menu action, so the action and the panel stay
    // in step.
    w->OkButton2Click();
    EXPECT_FALSE(w->Panel1->isVisible());
    EXPECT_FALSE(w->Action(QStringLiteral("ParamCompileMenu"))->isChecked());
}

// A stub compiler beside the program writes down what it was given.
TEST_F(EditorWindowTest, CompilerGetsExactlyTheProjectPath)
{
    // No compiler stands at CompilerPath() yet: one message, made of a fixed prefix, '|' and
    // MissingCompilerText(), and no program started.
    auto w = makeWindow();
    w->CompileToolEditorCompileAndRunClick();
    ASSERT_EQ(m_rec.messages.size(), 1);
    EXPECT_EQ(m_rec.messages[0], QStringLiteral(u"Запрещено.|") + MissingCompilerText());
    EXPECT_TRUE(m_rec.started.isEmpty());

    const QString record = path(QStringLiteral("args.txt"));
    // The stub shell script prints each argument in brackets to a temporary file and then renames
    // it, so the record appears whole and the wait loop below never reads it half written.
    ASSERT_TRUE(qltest::writeFileBytes(CompilerPath(),
        "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + record.toStdString() + ".tmp'\nmv '"
            + record.toStdString() + ".tmp' '" + record.toStdString() + "'\n"));
    // The owner execute bit lets the system run the stub; without it the start fails.
    QFile::setPermissions(CompilerPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The real start, no shell between: a path with blanks and quotes arrives as one argument.
    ScriptEditorPrompts real = EditorPrompts();
    real.StartProgram = ScriptEditorPrompts::Dialogs().StartProgram;
    SetScriptEditorPrompts(std::move(real));
    // A blank, double quotes and a $ are characters a shell would split, strip or expand.
    const QString a = writeScript(QStringLiteral("a \"q\" $x.php"), "a");
    const QString project = path(QStringLiteral("my project.vxr"));
    // With both a script and a project open, the compiler is passed the project path.
    ASSERT_TRUE(w->OpenCommandLineFile(a));
    ScriptProject p;
    p.Scripts = { a };
    ASSERT_TRUE(WriteProjectFile(project, p).ok());
    ASSERT_TRUE(w->OpenCommandLineFile(project));
    w->CompileToolEditorCompileAndRunClick();
    // The compiler starts asynchronously, so the record is polled for up to 20 seconds; qWait
    // keeps the event loop running meanwhile.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(record) && t.elapsed() < 20000)
        QTest::qWait(50);
    // One pair of brackets around the whole path proves it arrived as exactly one argument,
    // unsplit and unquoted.
    EXPECT_EQ(qltest::readFileBytes(record), "[" + project.toStdString() + "]");

    // With an empty first argument, the script name passes through unchanged; with both empty, the
    // result is empty.
    EXPECT_EQ(CompilerArgument({}, a), a);
    EXPECT_EQ(CompilerArgument({}, {}), QString());
}

TEST_F(EditorWindowTest, WindowPlaceIsKeptInNeritIni)
{
    {
        auto w = makeWindow();
        w->show();
        // The position is set after show so that the close below records this geometry.
        w->setGeometry(40, 50, 640, 480);
        w->close();
    }
    const ql::IniFile ini(path(QStringLiteral("Nerit.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainWinPos"), QStringLiteral("Width"), 0), 640);
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainWinPos"), QStringLiteral("Height"), 0), 480);
    // The default of -1 shows that the language 0 was really written, not defaulted.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Lang"), -1), 0);
    auto again = makeWindow();
    EXPECT_EQ(again->size(), QSize(640, 480));
    // The x position is compared with the stored value rather than 40, since the window system may
    // shift the window it placed.
    EXPECT_EQ(again->pos().x(), ini.readInteger(QStringLiteral("MainWinPos"), QStringLiteral("Left"), -1));
}

TEST_F(EditorWindowTest, RunGivesTheScriptItsFolderAndTheReportFlag)
{
    ql::HostOptions options;
    // QL_ENGINE_MODULE is the engine module the build names; the reporter gathers every reported
    // error in reported.
    options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
    ql::TFormCompileAndRun host(options);
    ASSERT_TRUE(host.engineActive()) << host.engineError();
    std::vector<std::string> reported;
    host.setErrorReporter([&](const std::string& e) { reported.push_back(e); });

    const QString made = path(QStringLiteral("made.txt"));
    // main.php includes part.php by its bare name, so made.txt is written only if the run takes
    // the script's own folder.
    writeScript(QStringLiteral("part.php"), "file_put_contents('" + made.toStdString() + "', 'ok');");
    const QString main = writeScript(QStringLiteral("main.php"), "<? includefile('part.php'); ?>");
    auto w = makeWindow();
    ASSERT_TRUE(w->OpenCommandLineFile(main));
    w->RunToolEditorCompileAndRunClick();
    EXPECT_EQ(qltest::readFileBytes(made), "ok");
    EXPECT_TRUE(reported.empty());

    w->MemoEditorCompileAndRun1->setText(QStringLiteral("<? nosuch(); ?>"));
    w->RunToolEditorCompileAndRunClick();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("nosuch"), std::string::npos);
    // With ReportErrorsMenu unchecked, the same failing run adds nothing to reported.
    w->Action(QStringLiteral("ReportErrorsMenu"))->setChecked(false);
    w->RunToolEditorCompileAndRunClick();
    EXPECT_EQ(reported.size(), 1u);

    // A character the engine cannot hold is reported once before the run.
    w->MemoEditorCompileAndRun1->setText(QStringLiteral(u"<? $a = '日日'; ?>"));
    w->RunToolEditorCompileAndRunClick();
    ASSERT_EQ(m_rec.messages.size(), 1);
    EXPECT_TRUE(m_rec.messages[0].contains(QStringLiteral(u"日")));
}

TEST_F(EditorWindowTest, OpenApplicationModeClosesWithoutAScript)
{
    // Tag 2 asks for a script as soon as it is shown; qWait lets that deferred work run before
    // visibility is checked.
    auto w = makeWindow(2);
    w->show();
    QTest::qWait(50);
    EXPECT_FALSE(w->isVisible());

    const QString s = writeScript(QStringLiteral("app.php"), "app");
    auto w2 = makeWindow(2);
    m_rec.openNames = { s };
    w2->show();
    QTest::qWait(50);
    EXPECT_TRUE(w2->isVisible());
    // Once a script is chosen, Tag reads 0.
    EXPECT_EQ(w2->Tag(), 0);
    EXPECT_EQ(w2->ScriptFileName(), s);
}

TEST_F(EditorWindowTest, LanguageRestartWritesTheLanguageFirst)
{
    auto w = makeWindow();
    // English without its pack: said so, nothing restarts.
    QAction* english = nullptr;
    // The English action is the one whose Tag property is 1; if several match, the last one found
    // is used.
    for (QAction* a : w->findChildren<QAction*>())
        if (a->property("Tag").toInt() == 1)
            english = a;
    ASSERT_NE(english, nullptr);
    // Without Nerit.Eng.qm beside the program, the click gives one message and no quit.
    w->RusLangMenuClick(english);
    EXPECT_EQ(m_rec.quits, 0);
    EXPECT_EQ(m_rec.messages.size(), 1);

    // With a pack beside the program the restart goes ahead, the language stored before.
    ASSERT_TRUE(qltest::writeFileBytes(path(QStringLiteral("Nerit.Eng.qm")), "x"));
    w->RusLangMenuClick(english);
    EXPECT_EQ(m_rec.quits, 1);
    ASSERT_EQ(m_rec.started.size(), 1);
    // The restart launches this very executable, recorded in m_rec.started, and quits once.
    EXPECT_EQ(m_rec.started[0], QCoreApplication::applicationFilePath());
    const ql::IniFile ini(path(QStringLiteral("Nerit.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Lang"), -1), 1);

    // Inside the database editor its own documents are asked about too.
    auto inner = makeWindow(1);
    bool asked = false;
    // Returning false from BeforeLanguageRestart stops the restart, so quits stays at 1.
    inner->BeforeLanguageRestart = [&] {
        asked = true;
        return false;
    };
    inner->RusLangMenuClick(english);
    EXPECT_TRUE(asked);
    EXPECT_EQ(m_rec.quits, 1);
}

// The English pack built beside the program holds every text of the window.
TEST_F(EditorWindowTest, EnglishPackGivesEnglishTexts)
{
    // The pack changes global state; it is freed at the end, and since EXPECT failures do not end
    // the test, the free still runs.
    ASSERT_TRUE(ql::LoadLanguageResources(QStringLiteral(QL_NERIT_PACK)));
    auto w = makeWindow();
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList { "File", "Edit", "Project", "Help" }));
    EXPECT_EQ(w->Action(QStringLiteral("RunMenu"))->text(), QStringLiteral("Run"));
    EXPECT_EQ(w->CheckBox1->text(), QStringLiteral("Console application"));
    w->MemoEditorCompileAndRun1->setText(QStringLiteral("x"));
    w->MemoEditorCompileAndRun1->setModified(true);
    // The status handler is called directly to refresh StatusPanel1 after the modified flag is
    // set.
    w->MemoEditorCompileAndRun1StatusChange();
    EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral("Modified"));
    // Only the first 16 characters are compared, so the rest of the message may change.
    EXPECT_EQ(MissingCompilerText().left(16), QStringLiteral("The compiler is "));
    ql::FreeLanguageResources();
}

bool hasCyrillic(const QString& text)
{
    // True if any character lies in U+0400 to U+04FF, for example the Е in "Изменён"; letters
    // outside that block are not caught.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

// In English every menu, button, label and question of the script editor is English. The one
// Russian word left is the Russian language's own name in the language menu, where a reader of
// either language looks for it.
TEST_F(EditorWindowTest, EnglishPackLeavesNoRussianTextInMenusAndPrompts)
{
    ASSERT_TRUE(ql::LoadLanguageResources(QStringLiteral(QL_NERIT_PACK)));
    auto w = makeWindow();
    QStringList texts;
    // std::function lets the lambda call itself for submenus; the RusLangMenu action is skipped
    // entirely, text and tooltip alike.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        texts << menu->title();
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("RusLangMenu"))
                continue;
            texts << a->text() << a->toolTip();
            if (a->menu())
                walk(a->menu());
        }
    };
    int menus = 0;
    for (QAction* a : w->menuBar()->actions()) {
        ++menus;
        texts << a->text();
        if (a->menu())
            walk(a->menu());
    }
    EXPECT_EQ(menus, 4);
    // The context menu gets the same walk as the menu bar.
    walk(w->PopupMenu1);
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
        texts << bar->windowTitle();
        for (QAction* a : bar->actions())
            texts << a->toolTip();
    }
    texts << w->windowTitle() << w->OutputPane->placeholderText();
    for (int i = 0; i < w->ListView1->headerItem()->columnCount(); ++i)
        texts << w->ListView1->headerItem()->text(i);
    for (QLabel* l : w->findChildren<QLabel*>())
        texts << l->text();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        texts << b->text();
    w->MemoEditorCompileAndRun1->setText(QStringLiteral("x"));
    w->MemoEditorCompileAndRun1->setModified(true);
    w->MemoEditorCompileAndRun1StatusChange();
    texts << w->StatusPanel1->text();

    // The questions and messages: the save question as the user sees it, then every message the
    // window's commands give on their way.
    const std::unique_ptr<QMessageBox> question = MakeSaveQuestion(w.get(), QString());
    texts << question->windowTitle() << question->text();
    for (QAbstractButton* b : question->buttons())
        texts << b->text();
    EXPECT_EQ(question->buttons().size(), 3);
    w->HelpMenuClick();
    w->HelpFucMenuClick();
    w->CompileToolEditorCompileAndRunClick();
    // Each Tag 1 action fails here with a message, since no pack file stands beside the program.
    for (QAction* a : w->findChildren<QAction*>())
        if (a->property("Tag").toInt() == 1)
            w->RusLangMenuClick(a); // the pack is not beside the program
    // Three Discard answers cover the save questions the commands below may raise once the memo is
    // modified.
    m_rec.saveAnswers = { SaveChoice::Discard, SaveChoice::Discard, SaveChoice::Discard };
    m_rec.openNames = { path(QStringLiteral("missing.php")) };
    w->OpenToolEditorCompileAndRunClick();
    m_rec.openNames = { writeScript(QStringLiteral("junk.vxr"), "junk") };
    w->OpenPrjMenuClick();
    w->MemoEditorCompileAndRun1->setText(QStringLiteral(u"\u65E5"));
    m_rec.saveNames = { path(QStringLiteral("new.php")) };
    w->SaveAsToolEditorCompileAndRunClick(); // asks about the character Windows-1251 lacks
    m_rec.yesNoAnswer = true;
    // The folder does not exist, so this save fails and gives a message.
    m_rec.saveNames = { path(QStringLiteral("no/such/folder/new.php")) };
    w->SaveAsToolEditorCompileAndRunClick();
    texts << UnrepresentableMessage(FindUnrepresentable(QStringLiteral(u"\u65E5")));
    // A process that has ended makes the recovery file a left one, so OfferRecoveredScripts asks
    // about it, and the answer is no.
    const qint64 deadPid = endedProcessId();
    WriteRecoveryFile(QString(), QStringLiteral("kept"), deadPid);
    m_rec.yesNoAnswer = false;
    w->OfferRecoveredScripts();
    // At least nine messages are expected from the commands above; on failure all of them are
    // printed.
    EXPECT_GE(m_rec.messages.size(), 9) << m_rec.messages.join(QLatin1Char('\n')).toStdString();
    texts << m_rec.messages;

    // Each text is checked on its own, and any text that fails is printed.
    for (const QString& t : texts)
        EXPECT_FALSE(hasCyrillic(t)) << t.toStdString();
    ql::FreeLanguageResources();
}

} // namespace
} // namespace qlidetest
