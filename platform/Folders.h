#pragma once
// Where the programs find and keep their files.
//
// programFolder(): the folder of the executable; read-only files that ship beside the
// program (language packs, dictionaries, help, plug-ins) are looked up here.
// userConfigFolder() / userDataFolder(): where the programs write what they keep beside
// themselves (ini files; "tmp.mb", the edited function library). That is the program
// folder itself when it is writable (a portable install), otherwise the per-user XDG
// folders "Quillane" ($XDG_CONFIG_HOME or ~/.config, $XDG_DATA_HOME or ~/.local/share).
#include <QString>

namespace ql {

QString programFolder();
QString userConfigFolder();
QString userDataFolder();

// The running program's file name ("Kelmo", "Nerit"); a ".exe" ending is dropped.
QString ProgramName();

// Tests and tools act as another program; an empty name restores the default.
void SetProgramNameOverride(const QString& name);

// The program's ini file: its name with ".ini" in the user's configuration folder.
QString SettingsFileName(const QString& programName);
QString SettingsFileName();

// The per-user folder where the editor leaves exchange files for the chart viewer
// (userDataFolder() + "/exchange"); created when asked for. A program that deletes a file
// it was handed deletes it only when it lies here.
QString exchangeFolder();

// True when a file can be created in the folder (checked by creating one).
bool isFolderWritable(const QString& folder);

// Tests and tools point the program folder elsewhere; an empty path restores the default.
void setProgramFolderOverride(const QString& folder);

} // namespace ql
