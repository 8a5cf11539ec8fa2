#pragma once
// Nerit, the development environment: language, application title, the script editor as the
// main window, the script host, the about box and the message loop.
//
// Command line:
//   Nerit                 an empty editor
//   Nerit FILE            the script, or the project (".vxr") with its first script, opened
//   Nerit run FILE        FILE run without a window; the exit code says how it went
//                         (CommandLineRun.h). "run" is compared without regard to case.
namespace ql::ide {

int NeritMain(int argc, char** argv);

} // namespace ql::ide
