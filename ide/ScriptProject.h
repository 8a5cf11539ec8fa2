#pragma once
// A script project (".vxr"): the scripts of one application and what the external compiler
// needs to build it. The file is a base of two tables with empty names, storage mode 1, no
// formatting, no password and no index file:
//
//   table 0   entry i    full path of script i, in the order of the project list
//   table 1   entry 0    title
//             entry 1    path of the icon file
//             entry 2    "-1" for a console program, "0" otherwise
//
// The first script is the project's entry point. Texts are Windows-1251 in the file.
#include <QString>
#include <QStringList>

namespace ql::ide {

inline constexpr const char* kProjectExtension = ".vxr";

struct ScriptProject {
    QStringList Scripts; // full paths
    QString Title;
    QString IconFile;
    bool Console = false;
};

enum class ProjectFileReason {
    Done,
    NotRead, // missing, unreadable, damaged (cut short) or no base at all
    NoSettingsTable, // a base, but without the second table
    BadConsoleFlag, // the console entry is no yes/no text
    EmptyProject, // nothing to write: the list holds no script
    Unrepresentable, // a path or text that Windows-1251 cannot hold
    NotWritten,
};

struct ProjectFileOutcome {
    ProjectFileReason What = ProjectFileReason::Done;
    QString Detail; // the base layer's message, or the text that could not be stored
    bool ok() const { return What == ProjectFileReason::Done; }
};

// True for a file name whose extension is ".vxr" in any case.
bool IsProjectFileName(const QString& fileName);

// Reads the project. On failure `project` holds what was read before the failing step: the
// scripts when only the second table was bad.
ProjectFileOutcome ReadProjectFile(const QString& fileName, ScriptProject& project);

// Writes the project; an empty script list writes nothing (EmptyProject). The file is
// replaced only once the new one is complete.
ProjectFileOutcome WriteProjectFile(const QString& fileName, const ScriptProject& project);

// A yes/no text as the project's console entry holds it: "-1" or any other non-zero number,
// or "true", give true; "0" or "false" give false (words without regard to case); anything
// else gives no answer.
bool ParseProjectFlag(const QString& text, bool& value);

// One sentence for the user, naming the file.
QString ProjectFileMessage(const ProjectFileOutcome& outcome, const QString& fileName);

} // namespace ql::ide
