#pragma once
// "Nerit run FILE [ARGUMENT...]": loads a project (".vxr", its first script) or a script and runs
// it without a window; $argv holds the script's file and the arguments after FILE. What the
// script writes goes to standard output as it writes it, in the terminal's character set; the
// host's warnings and the error that ended the script (both naming the script's file and line)
// go to standard error. The exit code tells a caller what happened, so unattended use can rely
// on it:
//
//   0  the script ran through (or the status it gave exit(), when it gave one)
//   1  the script ended with an error; its text is on standard error
//   2  the file (or the project's first script) could not be loaded; nothing ran
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace ql {
class TFormCompileAndRun;
}

namespace ql::ide {

enum class RunExitCode : int { Ran = 0, ScriptFailed = 1, NotLoaded = 2 };

// True when the first argument asks for a run ("run" in any case).
bool IsRunCommand(const QString& argument);

// Runs the file in the host with the arguments (as the terminal gave them: the script gets them in
// the engine's Windows-1251, and a notice for each that loses characters on the way); the
// script's output goes to `output`, every message to `errors`. The process's exit code: a
// RunExitCode, or the script's exit() status.
int RunFromCommandLine(const QString& fileName, const std::vector<std::string>& arguments, TFormCompileAndRun& host,
    std::FILE* output, std::FILE* errors);

// The arguments after "run FILE" as the user gave them (options Qt knows included), in the
// terminal's character set.
std::vector<std::string> ScriptArgumentsOfCommandLine();

} // namespace ql::ide
