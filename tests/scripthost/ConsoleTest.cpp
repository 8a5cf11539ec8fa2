// The console functions: their character-set conversions, and echocon, readcon and parameter in
// a real process with piped standard streams.
#include "TestSupport.h"
#include "AnsiText.h"
#include "GeneralFunctions.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ql::toAnsi;

namespace {

std::string utf8(const char* s)
{
    return std::string(s);
}

TEST(ConsoleText, ToTheTerminalsCharacterSet)
{
    const std::string privet = toAnsi(u"Привет, €!");
    EXPECT_EQ(ql::ansiToConsole(privet, "UTF-8"), utf8("Привет, €!"));
    // KOI8-R and the DOS code page of Russian consoles; the euro sign is in neither.
    EXPECT_EQ(ql::ansiToConsole(privet, "KOI8-R"), "\xF0\xD2\xC9\xD7\xC5\xD4, ?!");
    EXPECT_EQ(ql::ansiToConsole(privet, "IBM866"), "\x8F\xE0\xA8\xA2\xA5\xE2, ?!");
    EXPECT_EQ(ql::ansiToConsole("", "KOI8-R"), "");
    // A character set that the converter does not know leaves UTF-8.
    EXPECT_EQ(ql::ansiToConsole(toAnsi(u"ж"), "NO-SUCH-CHARSET"), utf8("ж"));
}

TEST(ConsoleText, FromTheTerminalsCharacterSet)
{
    EXPECT_EQ(ql::consoleToAnsi(utf8("Мир"), "UTF-8"), toAnsi(u"Мир"));
    EXPECT_EQ(ql::consoleToAnsi("\xED\xC9\xD2", "KOI8-R"), toAnsi(u"Мир"));
    EXPECT_EQ(ql::consoleToAnsi("\x8C\xA8\xE0", "IBM866"), toAnsi(u"Мир"));
    // Characters outside Windows-1251 and bytes that are no UTF-8 become '?'.
    EXPECT_EQ(ql::consoleToAnsi(utf8("a日b"), "UTF-8"), "a?b");
    EXPECT_EQ(ql::consoleToAnsi("a\xFF"
                                "b",
                  "UTF-8"),
        "a?b");
}

// The system's reasons come in the locale's character set (UTF-8 here): the engine gets them in
// Windows-1251, as its own texts.
TEST(ConsoleText, SystemTextsFromTheLocalesCharacterSet)
{
    EXPECT_EQ(ql::systemTextToAnsi(utf8("libx.so: Нет такого файла или каталога")),
        toAnsi(u"libx.so: Нет такого файла или каталога"));
    EXPECT_EQ(ql::systemTextToAnsi("No such file or directory"), "No such file or directory");
    EXPECT_EQ(ql::systemTextToAnsi(""), "");
}

class ConsoleProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Runs the helper; gives its standard output and puts the script's result into `result`.
    std::string runHelper(const std::string& script, const std::string& input, const QStringList& extra,
        std::string& result, const QString& locale = QStringLiteral("C.UTF-8"), const QString& stdoutMode = {})
    {
        const QString scriptPath = m_dir.filePath(QStringLiteral("script.php"));
        const QString resultPath = m_dir.filePath(QStringLiteral("result.txt"));
        EXPECT_TRUE(qltest::writeFileBytes(scriptPath, script));
        QFile::remove(resultPath);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!stdoutMode.isEmpty())
            env.insert(QStringLiteral("QL_HELPER_STDOUT"), stdoutMode);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QL_CONSOLE_HELPER), QStringList { resultPath, scriptPath } + extra);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input.data(), qint64(input.size()));
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        result = qltest::readFileBytes(resultPath);
        const QByteArray out = process.readAllStandardOutput();
        return std::string(out.constData(), size_t(out.size()));
    }

    QTemporaryDir m_dir;
};

TEST_F(ConsoleProcess, EchoconAndReadconThroughPipes)
{
    std::string result;
    const std::string out
        = runHelper(toAnsi(u"var_dump(echocon('Привет '));\n"
                           u"$line = readcon(); echocon($line); echocon('|');\n"
                           u"$second = readcon();\n"
                           u"echo strlen($line), ':', $second, ':', readcon() === '' ? 'eof' : 'more';"),
            utf8("Мир\r\nабв\n"), {}, result);
    // No line ends are added: the texts follow one another as written.
    EXPECT_EQ(out, utf8("Привет Мир|"));
    EXPECT_EQ(result, "bool(true)\n3:" + toAnsi(u"абв") + ":eof");
}

TEST_F(ConsoleProcess, TerminalCharacterSetComesFromTheEnvironmentsLocale)
{
    // Not installed here: the name alone tells the character set.
    std::string result;
    const std::string out = runHelper(toAnsi(u"echocon('Мир'); echo readcon();"), "\xF0\xD2\xC9\xD7\xC5\xD4\n", {},
        result, QStringLiteral("ru_RU.KOI8-R"));
    EXPECT_EQ(out, "\xED\xC9\xD2");
    EXPECT_EQ(result, toAnsi(u"Привет"));
}

TEST_F(ConsoleProcess, LastLineWithoutLineEnd)
{
    std::string result;
    EXPECT_EQ(runHelper("echo readcon(), '/', readcon(), '/', readcon();", "one\ntwo", {}, result), "");
    EXPECT_EQ(result, "one/two/");
}

TEST_F(ConsoleProcess, EchoconWithoutStandardOutputStillAnswersTrue)
{
    std::string result;
    for (const QString& mode : { QStringLiteral("closed"), QStringLiteral("broken") }) {
        runHelper("var_dump(echocon('nowhere')); echo 'on';", "", {}, result, QStringLiteral("C.UTF-8"), mode);
        EXPECT_EQ(result, "bool(true)\non") << mode.toStdString();
    }
}

TEST_F(ConsoleProcess, ParameterSeesTheArgumentsTheApplicationTookItsOptionsFrom)
{
    std::string result;
    // "-style fusion" is an option the application object takes out of its own argv.
    runHelper("echo parameter(-1), '|', parameter(3), '|', parameter(4), '|', parameter(5), '|', parameter(6), '|',"
              " parameter(7) === '' ? 'end' : 'more', '|', parameter(0);",
        "", { QStringLiteral("alpha"), QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("Ёж") },
        result);
    EXPECT_EQ(result, "6|alpha|-style|fusion|" + toAnsi(u"Ёж") + "|end|" + toAnsi(QStringLiteral(QL_CONSOLE_HELPER)));
}

} // namespace
