#pragma once
// The editor's main routine: language, application title, the script host, the main window
// in slot 0 and the message loop.
//
// Command line: the first argument that is not an option is a base to open in the main window.
// Options for machines without a screen and for measurements:
//   --grab FILE.png       write the main window to FILE.png once it has been painted, and end
//   --report-first-paint  print "first-paint" and the milliseconds since start once the grid has
//                         been painted, and end
namespace ql::kelmo {

int KelmoMain(int argc, char** argv);

} // namespace ql::kelmo
