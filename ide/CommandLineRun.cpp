#include "CommandLineRun.h"

#include "AnsiText.h"
#include "Compile.h"
#include "GeneralFunctions.h"
#include "ScriptProject.h"
#include "ScriptText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ql::ide {
namespace {

void writeLine(std::FILE* out, const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), out);
    if (!text.endsWith('\n'))
        std::fputc('\n', out);
    std::fflush(out);
}

void writeMessage(std::FILE* out, const QString& text)
{
    writeLine(out, ("Nerit: " + text).toLocal8Bit());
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
    size_t run = 1;
    while (run < all.size() && !IsRunCommand(QString::fromLocal8Bit(all[run].c_str())))
        ++run;
    std::vector<std::string> out;
    for (size_t i = run + 2; i < all.size(); ++i)
        out.push_back(consoleToAnsi(all[i], consoleCodeset()));
    return out;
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
    if (engine.Lost)
        writeMessage(errors, UnrepresentableMessage(engine.Lost));

    host.IncludeDir = toAnsi(folderOf(scriptName));
    const std::string& codeset = consoleCodeset();
    ScriptRunOptions options;
    options.sourceName = toAnsi(scriptName);
    options.arguments = std::vector<std::string> { toAnsi(scriptName) };
    options.arguments->insert(options.arguments->end(), arguments.begin(), arguments.end());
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
    return result.exitStatus;
}

} // namespace ql::ide
