// "Nerit run FILE" as a caller sees it: the program started as a process, its exit code, its
// standard output and standard error, and what the script left on disk.
#include "ScriptProject.h"
#include "ScriptText.h"

#include "AnsiText.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A Russian UTF-8 locale for the program: the system's when it has one (LOCPATH then stays
// empty), else one built with localedef into a folder that lasts as long as the tests; none when
// neither can be had.
struct RussianLocale {
    bool available = false;
    QString folder;
};

const RussianLocale& russianUtf8Locale()
{
    static QTemporaryDir built;
    static const RussianLocale locale = [] {
        RussianLocale l;
        QProcess list;
        list.start(QStringLiteral("locale"), { QStringLiteral("-a") });
        if (list.waitForFinished(30000)) {
            const QString all = QString::fromLocal8Bit(list.readAllStandardOutput()).toLower();
            if (all.contains(QLatin1String("ru_ru.utf8")) || all.contains(QLatin1String("ru_ru.utf-8"))) {
                l.available = true;
                return l;
            }
        }
        if (!built.isValid())
            return l;
        QProcess make;
        make.start(QStringLiteral("localedef"),
            { QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                built.filePath(QStringLiteral("ru_RU.UTF-8")) });
        if (make.waitForFinished(300000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0) {
            l.available = true;
            l.folder = built.path();
        }
        return l;
    }();
    return locale;
}

class NeritRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString script(const QString& name, const std::string& text)
    {
        EXPECT_TRUE(qltest::writeFileBytes(path(name), text));
        return path(name);
    }

    // No display at all: a run must not need one. The locale is C.UTF-8 unless `locale` names
    // another (with the folder of its data when that is not the system's).
    RunResult run(const QStringList& args, const QString& locale = QStringLiteral("C.UTF-8"),
        const QString& localeFolder = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        if (!localeFolder.isEmpty())
            env.insert(QStringLiteral("LOCPATH"), localeFolder);
        // Settings of the run stay in the test's folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QL_NERIT_PROGRAM), args);
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        RunResult r;
        r.exitCode = process.exitCode();
        r.out = process.readAllStandardOutput().toStdString();
        r.err = process.readAllStandardError().toStdString();
        return r;
    }

    QTemporaryDir m_dir;
};

TEST_F(NeritRun, AScriptThatRunsThroughEndsWithZero)
{
    const QString target = path(QStringLiteral("made.txt"));
    // The script's own folder is where includefile looks: the included file writes the result.
    script(QStringLiteral("part.php"), "file_put_contents($target, 'done');");
    const std::string body = "<? $target = '" + target.toStdString() + "'; includefile('part.php'); echo 'echoed'; ?>";
    for (const char* word : { "run", "RUN", "Run" }) {
        SCOPED_TRACE(word);
        QFile::remove(target);
        const RunResult r = run({ QString::fromLatin1(word), script(QStringLiteral("t.php"), body) });
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(qltest::readFileBytes(target), "done");
        EXPECT_EQ(r.out, "echoed");
    }
}

TEST_F(NeritRun, FailuresHaveTheirOwnExitCodes)
{
    const RunResult failed = run({ QStringLiteral("run"), script(QStringLiteral("f.php"), "<? nosuch(); ?>") });
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("Fatal error:  Uncaught Error: Call to undefined function nosuch()"), std::string::npos)
        << failed.err;

    const RunResult warned = run({ QStringLiteral("run"), script(QStringLiteral("w.php"), "<? echo $undefined; ?>") });
    EXPECT_EQ(warned.exitCode, 1);
    EXPECT_NE(warned.err.find("Warning:  Undefined variable $undefined"), std::string::npos) << warned.err;

    const QString missing = path(QStringLiteral("missing.php"));
    const RunResult notLoaded = run({ QStringLiteral("run"), missing });
    EXPECT_EQ(notLoaded.exitCode, 2);
    EXPECT_NE(notLoaded.err.find(missing.toStdString()), std::string::npos) << notLoaded.err;

    const RunResult noFile = run({ QStringLiteral("run") });
    EXPECT_EQ(noFile.exitCode, 2);
    EXPECT_FALSE(noFile.err.empty());
}

// The script's exit status is the process's; the runner's own outcomes keep 1 and 2.
TEST_F(NeritRun, TheScriptsExitStatusIsTheProcesss)
{
    const struct {
        const char* name;
        const char* body;
        int exitCode;
        const char* out;
    } cases[] = {
        { "exit with a status", "<?php echo 'a'; exit(3); echo 'b';", 3, "a" },
        { "die with a status", "<?php die(7);", 7, "" },
        { "exit with nothing", "<?php exit;", 0, "" },
        { "exit with a text", "<?php exit('bye');", 0, "bye" },
        { "exit with 0", "<?php exit(0);", 0, "" },
        { "exit in a function", "<?php function f() { exit(4); } f();", 4, "" },
        { "exit in a shutdown function", "<?php register_shutdown_function(function () { exit(5); });", 5, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run({ QStringLiteral("run"), script(QStringLiteral("e.php"), c.body) });
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

// $argv holds the script's file and the arguments after it, as the user gave them; $argc counts them.
TEST_F(NeritRun, ArgumentsAfterTheFileReachTheScript)
{
    const QString file = script(QStringLiteral("a.php"), "<?php echo implode('|', $argv), '|', $argc;");
    const RunResult r = run({ QStringLiteral("run"), file, QStringLiteral("one"), QStringLiteral(u"два"),
        QStringLiteral("-style"), QStringLiteral("x y") });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, file.toStdString() + "|one|\xD0\xB4\xD0\xB2\xD0\xB0|-style|x y|5");

    const RunResult none = run({ QStringLiteral("run"), file });
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, file.toStdString() + "|1");
}

// A project made of a main script and a helper that it includes, both written as PHP files are.
TEST_F(NeritRun, AProjectsScriptIncludesAnotherPhpFile)
{
    ql::ide::ScriptProject project;
    project.Scripts = { script(QStringLiteral("main.php"), "<?php\nincludefile(\"helper.php\");\necho greet(\"x\");\n"),
        script(QStringLiteral("helper.php"), "<?php\nfunction greet($w) {\n    return \"Hello, $w\";\n}\n?>\n") };
    const QString file = path(QStringLiteral("demo.vxr"));
    ASSERT_TRUE(ql::ide::WriteProjectFile(file, project).ok());
    const RunResult r = run({ QStringLiteral("run"), file });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Hello, x");

    // An error in the helper names the helper and its line.
    script(QStringLiteral("helper.php"), "<?php\nfunction greet($w) {\n    return $undefined . $w;\n}\n");
    const RunResult failed = run({ QStringLiteral("run"), file });
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("Warning:  Undefined variable $undefined in "
                  + path(QStringLiteral("helper.php")).toStdString() + " on line 3"),
        std::string::npos)
        << failed.err;
}

// What a script writes is its standard output; the reasons the host gives and the error that ends
// it go to standard error, naming the script's file and line.
TEST_F(NeritRun, OutputGoesToStandardOutputAndReasonsToStandardError)
{
    const QString file = script(QStringLiteral("o.php"),
        "<?php\necho 'Hello ', 1 + 1, \"\\n\";\nprint \"\xCC\xE8\xF0\";\n"
        "$r = getprop('Nobody', 'Caption');\necho var_export($r, true), \"\\n\";\ndie('bye');\n");
    const RunResult r = run({ QStringLiteral("run"), file });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
        "Hello 2\n\xD0\x9C\xD0\xB8\xD1\x80"
        "false\nbye");
    EXPECT_NE(
        r.err.find("Warning:  getprop(): there is no object named 'Nobody' in " + file.toStdString() + " on line 4"),
        std::string::npos)
        << r.err;

    const QString failing = script(QStringLiteral("f.php"), "<?php\necho 'before';\nnosuch();\necho 'after';\n");
    const RunResult failed = run({ QStringLiteral("run"), failing });
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "before");
    EXPECT_NE(failed.err.find("Fatal error:  Uncaught Error: Call to undefined function nosuch() in "
                  + failing.toStdString() + " on line 3"),
        std::string::npos)
        << failed.err;
}

// Without a display nobody can see or answer a message box: the script must not wait for one.
// Its words go to standard error with the other reasons, and the script goes on.
TEST_F(NeritRun, AMessageBoxWithoutADisplayDoesNotWait)
{
    const QString file = script(QStringLiteral("m.php"),
        "<?php\ncreateobj('TForm', 'F', ''); setprop('F', 'Visible', true); processmessages();\n"
        "var_dump(message('F', 'hi', 'cap', 0x24));\necho 'end';\n");
    const RunResult r = run({ QStringLiteral("run"), file });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "NULL\nend");
    EXPECT_NE(r.err.find("Warning:  message(): there is no screen to show the box on; its caption: 'cap', its text: "
                         "'hi' in "
                  + file.toStdString() + " on line 3"),
        std::string::npos)
        << r.err;
}

TEST_F(NeritRun, AProjectRunsItsFirstScriptWithItsConsoleFlag)
{
    ql::ide::ScriptProject project;
    project.Scripts = { script(QStringLiteral("first.php"), "<? echocon('x'); ?>"),
        script(QStringLiteral("second.php"), "<? echocon('second'); ?>") };
    project.Title = QStringLiteral("P");
    project.Console = true;
    const QString file = path(QStringLiteral("p.vxr"));
    ASSERT_TRUE(ql::ide::WriteProjectFile(file, project).ok());
    const RunResult r = run({ QStringLiteral("run"), file });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "x");

    // A project whose first script is gone loads nothing.
    QFile::remove(project.Scripts[0]);
    const RunResult gone = run({ QStringLiteral("run"), file });
    EXPECT_EQ(gone.exitCode, 2);
    EXPECT_EQ(gone.out, "");
    EXPECT_NE(gone.err.find("first.php"), std::string::npos) << gone.err;

    // A file that is no project.
    const RunResult junk = run({ QStringLiteral("run"), script(QStringLiteral("junk.vxr"), "junk") });
    EXPECT_EQ(junk.exitCode, 2);
}

TEST_F(NeritRun, Utf8AndWindows1251ScriptsReachTheConsoleAlike)
{
    const RunResult utf8 = run(
        { QStringLiteral("run"), script(QStringLiteral("u.php"), "<? echocon(\"\xD0\x9C\xD0\xB8\xD1\x80\"); ?>") });
    EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
    EXPECT_EQ(utf8.out, "\xD0\x9C\xD0\xB8\xD1\x80"); // "Мир" in the terminal's UTF-8
    // Nothing to report (the platform's own notes aside).
    EXPECT_EQ(utf8.err.find("Nerit:"), std::string::npos) << utf8.err;

    const RunResult cp1251
        = run({ QStringLiteral("run"), script(QStringLiteral("w.php"), "<? echocon(\"\xCC\xE8\xF0\"); ?>") });
    EXPECT_EQ(cp1251.exitCode, 0) << cp1251.err;
    EXPECT_EQ(cp1251.out, "\xD0\x9C\xD0\xB8\xD1\x80");

    // A character the engine cannot hold is reported once, however often it occurs; the run goes on.
    const RunResult lost = run(
        { QStringLiteral("run"), script(QStringLiteral("l.php"), "<? echocon(\"\xE6\x97\xA5\xE6\x97\xA5 ok\"); ?>") });
    EXPECT_EQ(lost.exitCode, 0) << lost.err;
    EXPECT_EQ(lost.out, "?? ok");
    EXPECT_NE(lost.err.find("\xE6\x97\xA5"), std::string::npos) << lost.err;
    EXPECT_EQ(lost.err.find("Nerit:"), lost.err.rfind("Nerit:")) << lost.err;
}

// An argument that loses characters on its way to the engine's Windows-1251 is named once.
TEST_F(NeritRun, ArgumentsThatLoseCharactersAreNamed)
{
    const QString file = script(QStringLiteral("a.php"), "<?php echo implode('|', array_slice($argv, 1));");
    const QString lossy = QStringLiteral(u"日本 ü é €");
    const RunResult r = run({ QStringLiteral("run"), file, QStringLiteral("ok"), lossy, QStringLiteral(u"Мир €") });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ok|?? ? ? \xE2\x82\xAC|\xD0\x9C\xD0\xB8\xD1\x80 \xE2\x82\xAC");
    const size_t notice = r.err.find("Nerit: ");
    ASSERT_NE(notice, std::string::npos) << r.err;
    EXPECT_EQ(notice, r.err.rfind("Nerit: ")) << r.err;
    const std::string line = r.err.substr(notice, r.err.find('\n', notice) - notice);
    EXPECT_NE(line.find(" 2 "), std::string::npos) << line;
    EXPECT_NE(line.find(lossy.toStdString()), std::string::npos) << line;
}

// Nerit's own notices reach a terminal in its character set, as the script's output does.
TEST_F(NeritRun, NoticesAreInTheTerminalsCharacterSet)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("config"))));
    ASSERT_TRUE(qltest::writeFileBytes(path(QStringLiteral("config/Nerit.ini")), "[Setup]\r\nLang=0\r\n"));
    const QString text = QStringLiteral(u"<? echo 'Мир 日'; ?>");
    const QString file = script(QStringLiteral("u.php"), text.toStdString());
    // The locale need not be installed: its name gives the terminal's character set.
    const RunResult r = run({ QStringLiteral("run"), file }, QStringLiteral("ru_RU.CP1251"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "\xCC\xE8\xF0 ?");
    const std::string expected
        = ql::toAnsi(QStringLiteral("Nerit: ") + ql::ide::UnrepresentableMessage(ql::ide::FindUnrepresentable(text)))
        + "\n";
    EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
}

// The system's reasons (the C library's, the loader's) in a Russian UTF-8 locale read as they are
// written, in the terminal as in the engine's texts: never UTF-8 read again as Windows-1251.
TEST_F(NeritRun, SystemReasonsReadRightInARussianUtf8Locale)
{
    const RussianLocale& russian = russianUtf8Locale();
    if (!russian.available)
        GTEST_SKIP() << "no ru_RU.UTF-8 locale, and localedef could not build one";
    const std::string noSuchFile = "\xD0\x9D\xD0\xB5\xD1\x82 \xD1\x82\xD0\xB0\xD0\xBA\xD0\xBE\xD0\xB3\xD0\xBE "
                                   "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0"; // "Нет такого файла"
    const std::string garbled = "\xD0\xA0\xD1\x9C"; // "Рќ": UTF-8 read as Windows-1251 and encoded again
    const QString locale = QStringLiteral("ru_RU.UTF-8");

    // The engine's warning, and the same reason read back by the script.
    const RunResult missing = run({ QStringLiteral("run"),
                                      script(QStringLiteral("m.php"),
                                          "<?php $t = @file_get_contents('missing.txt'); "
                                          "echo error_get_last()['message'] ?? 'none'; "
                                          "file_get_contents('missing.txt');") },
        locale, russian.folder);
    EXPECT_EQ(missing.exitCode, 1) << missing.err;
    EXPECT_NE(
        missing.err.find("file_get_contents(missing.txt): Failed to open stream: " + noSuchFile), std::string::npos)
        << missing.err;
    EXPECT_EQ(missing.err.find(garbled), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out.find(garbled), std::string::npos) << missing.out;

    // The loader's reason, given by the host.
    const RunResult library
        = run({ QStringLiteral("run"), script(QStringLiteral("l.php"), "<?php var_dump(loadlib('libnosuch.so.9'));") },
            locale, russian.folder);
    EXPECT_EQ(library.exitCode, 0) << library.err;
    EXPECT_EQ(library.out, "int(0)\n");
    EXPECT_NE(library.err.find("libnosuch.so.9: "), std::string::npos) << library.err;
    EXPECT_NE(library.err.find(noSuchFile), std::string::npos) << library.err;
    EXPECT_EQ(library.err.find(garbled), std::string::npos) << library.err;
}

// The samples the README names run with the program as they stand.
TEST_F(NeritRun, TheSamplesRun)
{
    int count = 0;
    QDirIterator it(QStringLiteral(QL_SAMPLES_DIR), { QStringLiteral("*.php") }, QDir::Files);
    while (it.hasNext()) {
        const QString sample = it.next();
        SCOPED_TRACE(sample.toStdString());
        const RunResult r = run({ QStringLiteral("run"), sample });
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (sample.endsWith(QLatin1String("console.php"))) {
            EXPECT_EQ(r.out, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xB8\xD0\xB7 Nerit!\n2 + 2 = 4\n");
        }
        if (sample.endsWith(QLatin1String("hello.php"))) {
            // "Привет из Quillane", the header's numbers multiplied, "Сегодня: " and the date.
            EXPECT_EQ(r.out.rfind("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xB8\xD0\xB7 Quillane\n"
                                  "COLN * ROWN = 36\n",
                          0),
                0u)
                << r.out;
        }
        ++count;
    }
    EXPECT_GE(count, 2);
}

} // namespace
