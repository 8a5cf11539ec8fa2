#pragma once
// "Nerit run FILE": loads a project (".vxr", its first script) or a script and runs it without
// a window. What the script writes goes to standard output as it writes it, in the terminal's
// character set; the host's warnings and the error that ended the script (both naming the
// script's file and line) go to standard error. The exit code tells a caller what happened, so
// unattended use can rely on it:
//
//   0  the script ran through
//   1  the script ended with an error; its text is on standard error
//   2  the file (or the project's first script) could not be loaded; nothing ran
#include <QString>

#include <cstdio>

namespace ql {
class TFormCompileAndRun;
}

namespace ql::ide {

enum class RunExitCode : int { Ran = 0, ScriptFailed = 1, NotLoaded = 2 };

// True when the first argument asks for a run ("run" in any case).
bool IsRunCommand(const QString& argument);

// Runs the file in the host; the script's output goes to `output`, every message to `errors`.
RunExitCode RunFromCommandLine(const QString& fileName, TFormCompileAndRun& host, std::FILE* output, std::FILE* errors);

} // namespace ql::ide
