/*
 * Runs a script, or a project's first script, without a window and turns the outcome into the
 * process's exit code. RunFromCommandLine loads and converts the text, points IncludeDir at the
 * script's folder, converts each terminal argument to the engine's code page, and wires the
 * script's output and warnings to the given streams before handing over to the host's
 * RunScriptFile. Messages carry a prefix and are written in the terminal's codeset.
 * ScriptArgumentsOfCommandLine takes the words after "run FILE" from the saved program arguments.
 */
#include "CommandLineRun.h"

#include "AnsiText.h"
#include "Compile.h"
#include "GeneralFunctions.h"
#include "ScriptProject.h"
#include "ScriptText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ql::ide {
namespace {

void writeLine(std::FILE* out, const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), out);
    // A newline is added only when missing, so each message ends exactly one line; the flush keeps
    // messages in order with the script's output on the other stream.
    if (!text.endsWith('\n'))
        std::fputc('\n', out);
    std::fflush(out);
}

bool isUtf8Codeset(const std::string& codeset)
{
    // Case and hyphens are ignored, so "UTF-8", "utf-8" and "utf8" all match.
    QString name = QString::fromLatin1(codeset.c_str()).toLower();
    name.remove(QLatin1Char('-'));
    return name == QLatin1String("utf8");
}

// In the terminal's character set, as the script's output and the host's reasons are.
void writeMessage(std::FILE* out, const QString& text)
{
    const QString line = QStringLiteral("Nerit: ") + text;
    const std::string& codeset = consoleCodeset();
    if (isUtf8Codeset(codeset))
        writeLine(out, line.toUtf8());
    else
        writeLine(out, QByteArray::fromStdString(ansiToConsole(toAnsi(line), codeset)));
}

QString folderOf(const QString& fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath() + QLatin1Char('/'));
}

} // namespace

bool IsRunCommand(const QString& argument)
{
    return argument.toLower() == QLatin1String("run");
}

std::vector<std::string> ScriptArgumentsOfCommandLine()
{
    // The kernel's copy: the application object takes the options it knows out of its own list,
    // wherever they stand.
    const std::vector<std::string>& all = savedProgramArguments();
    // Index 0 is the program. Example: prog -style x run a.php b c gives run = 3 and a copy from
    // index 5, so the result is {b, c}.
    size_t run = 1;
    while (run < all.size() && !IsRunCommand(QString::fromLocal8Bit(all[run].c_str())))
        ++run;
    // min keeps the start inside the vector: with no "run" (run == size) or with "run" last, the
    // result is empty.
    return std::vector<std::string>(all.begin() + ptrdiff_t(std::min(run + 2, all.size())), all.end());
}

int RunFromCommandLine(const QString& fileName, const std::vector<std::string>& arguments, TFormCompileAndRun& host,
    std::FILE* output, std::FILE* errors)
{
    if (fileName.isEmpty()) {
        writeMessage(errors, QCoreApplication::translate("CommandLineRun", "не указан файл для запуска."));
        return int(RunExitCode::NotLoaded);
    }
    QString scriptName = fileName;
    bool console = false;
    // For a project, only its first script runs, and the project's Console flag is passed to the
    // host.
    if (IsProjectFileName(fileName)) {
        ScriptProject project;
        const ProjectFileOutcome read = ReadProjectFile(fileName, project);
        if (!read.ok()) {
            writeMessage(errors, ProjectFileMessage(read, fileName));
            return int(RunExitCode::NotLoaded);
        }
        if (project.Scripts.isEmpty()) {
            writeMessage(errors,
                QCoreApplication::translate("CommandLineRun", "в проекте %1 нет ни одного скрипта.")
                    .arg(QDir::toNativeSeparators(fileName)));
            return int(RunExitCode::NotLoaded);
        }
        scriptName = project.Scripts.front();
        console = project.Console;
    }

    ScriptFileText script;
    QString why;
    if (!ReadScriptFile(scriptName, script, why)) {
        writeMessage(errors, why);
        return int(RunExitCode::NotLoaded);
    }
    const EngineText engine = ToEngineText(script.Text);
    // Characters lost in the conversion only produce a notice; the run still goes ahead with the
    // converted bytes.
    if (engine.Lost)
        writeMessage(errors, UnrepresentableMessage(engine.Lost));

    // The script's folder, with a trailing separator, so that relative includes resolve beside the
    // script.
    host.IncludeDir = toAnsi(folderOf(scriptName));
    const std::string& codeset = consoleCodeset();
    ScriptRunOptions options;
    options.sourceName = toAnsi(scriptName);
    // The first entry is the script's own name; the given arguments follow it, so the first given
    // one is numbered 1 in the notice below.
    options.arguments = std::vector<std::string> { toAnsi(scriptName) };
    for (const std::string& given : arguments) {
        std::string ansi = consoleToAnsi(given, codeset);
        // What does not come back as it was given lost characters on the way to Windows-1251.
        if (ansiToConsole(ansi, codeset) != given)
            writeMessage(errors,
                QCoreApplication::translate("CommandLineRun",
                    "в аргументе %1 («%2») есть символы, которых нет в кодировке Windows-1251: скрипт получит "
                    "вместо них «?».")
                    .arg(options.arguments->size())
                    .arg(isUtf8Codeset(codeset) ? QString::fromUtf8(given.data(), qsizetype(given.size()))
                                                : fromAnsi(ansi)));
        options.arguments->push_back(std::move(ansi));
    }
    // Each piece is converted and flushed at once, so output appears while the script is still
    // running.
    options.onOutput = [output, &codeset](std::string_view piece) {
        const std::string text = ansiToConsole(piece, codeset);
        std::fwrite(text.data(), 1, text.size(), output);
        std::fflush(output);
    };
    options.onWarning = [errors, &codeset](const std::string& warning) {
        writeLine(errors, QByteArray::fromStdString(ansiToConsole(warning, codeset)));
    };
    // The error is written below; no message box comes up without a window.
    const ScriptRunResult result = host.RunScriptFile(engine.Bytes, false, console, options);
    if (!result.error.empty()) {
        writeLine(errors, QByteArray::fromStdString(ansiToConsole(result.error, codeset)));
        return int(RunExitCode::ScriptFailed);
    }
    // With no error, the host's exit status becomes the process's exit code; it is 0 when the
    // script did not call exit() with a status.
    return result.exitStatus;
}

} // namespace ql::ide
