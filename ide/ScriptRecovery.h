#pragma once
// The script editor's text kept safe while a script runs: a run can end the whole process (a
// native function that faults, the engine's own failure), and typing that was not saved must
// not go with it. Before each run the editor writes its text into a recovery file of its own
// process; after the run it removes it. A file whose process no longer runs was left by a run
// that ended the program, and the next start offers its text back.
//
// The files lie in the user data folder, "recovery/<program>-<pid>.txt": a first line
// "QLRECOVERY 1", a second line with the script's file name (empty for a new script), then the
// text, all UTF-8.
#include <QString>

#include <vector>

namespace ql::ide {

struct RecoveredScript {
    QString File; // the recovery file itself
    QString ScriptFileName; // the script the text belonged to; empty for a new script
    QString Text;
};

// Writes the text as this process's recovery file (the pid of another process, for tests);
// the file's path, or empty when it could not be written.
QString WriteRecoveryFile(const QString& scriptFileName, const QString& text, qint64 pid = 0);
// Removes a recovery file; nothing happens for an empty path.
void RemoveRecoveryFile(const QString& file);
// Recovery files left by processes that no longer run, the newest first; files that cannot be
// read as recovery files are left alone.
std::vector<RecoveredScript> LeftRecoveryFiles();

} // namespace ql::ide
