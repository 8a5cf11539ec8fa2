#pragma once
// The editor's settings file "Kelmo.ini" (ql::SettingsFileName(): beside the program when its
// folder is writable). Sections:
//
//   MainWinPos   the main window's place (WindowPlacement.h)
//   Setup        Lang, MSave (storage mode), DefWidth, DefLenPole, LenFN, LenF, LenFm, LenH,
//                LenRS (data lengths), Path (includefile folder), and the options
//                (EditorOptions.h): FormulaTimeLimit, ClearMem and one "1"/"0" key per option
//                item of the settings menu, named after the item
//   Orthography  DirASpell, Dictionary (0 Hunspell, 1 Aspell), LangASpell
//   OldFile      "1" to "5": the recent files
//
// Every window reads the file when it is created; the main window writes it when it closes
// and before the language switch restarts the program. Section and key names are compared
// without regard to case; recent files are compared exactly (file names are case-sensitive).
#include "EditorOptions.h"
#include "SettingsFile.h"

#include <QString>
#include <QStringList>


namespace ql {
class IniFile;
}

namespace ql::kelmo {

inline constexpr int kRecentFileCount = 5;

// Keys "1" to "5" of section OldFile, empty where a key is missing.
QStringList RecentFiles(const IniFile& ini);
QStringList RecentFiles();

// Records the file: a file already listed keeps its key; otherwise the first empty key takes
// it; when all five are used the new file takes key "1", the others move down one key and the
// fifth drops out. False when the file could not be written.
bool AddRecentFile(IniFile& ini, const QString& fileName);
bool AddRecentFile(const QString& fileName);

// The Aspell library file the user chose ("Библиотека ASpell"): kept in the settings file for
// compatibility; libaspell is linked, so nothing loads it.
QString AspellLibraryFile();
void SetAspellLibraryFile(const QString& file);

// The folder the script function includefile looks in (the script host's IncludeDir), with a
// trailing separator unless empty.
QString IncludeFolder();
void SetIncludeFolder(const QString& folder);

} // namespace ql::kelmo
