#pragma once
// The external compiler: a program "compile" beside ours, outside the suite. It is started
// directly (never through a shell) with one argument: the project file, or without a project
// the script file; either may be empty.
#include <QString>

namespace ql::ide {

// Where the compiler is looked for.
QString CompilerPath();

// The one argument it gets.
QString CompilerArgument(const QString& projectFile, const QString& scriptFile);

// The text of the message shown when it is missing, with the support contact.
QString MissingCompilerText();

} // namespace ql::ide
