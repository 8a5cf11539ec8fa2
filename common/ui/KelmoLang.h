#pragma once
// The interface language of a program: choosing it at start, keeping it in the
// program's ini file and applying it. A program's main routine, before it creates any
// form:
//
//     QApplication app(argc, argv);
//     const int language = ql::ReadProgramLanguage(); // "Lang" of [Setup], or the guess
//     ql::SetLanguage(language);                        // English pack, when there is one
//     ql::SetQtLanguage(language);                      // Qt's own dialogs in the language
//     ql::AboutLanguage = std::uint8_t(language);
//     ql::SetApplicationTitle(
//         QCoreApplication::translate("KelmoMain", "Quillane: Редактор баз данных"));
//
// The program's file name gives the names: "Kelmo" reads "Kelmo.ini" and loads
// "Kelmo.Eng.qm" (built by ql_add_language_pack in the program's CMake file). A change of
// language is stored with WriteProgramLanguage() and takes effect when the program
// starts again.
#include "Folders.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QObject;

namespace ql {

// What the language guess looks at: the keyboard layouts set up on the machine and the
// locale names of the environment.
struct LanguageEnvironment {
    QStringList keyboardLayouts; // XKB layout names: "us", "ru", "ru(phonetic)"
    QStringList locales; // "ru_RU.UTF-8", "en_US", "C"
};

// The layouts from $XKB_DEFAULT_LAYOUT and the system keyboard configuration, and the
// locales from $LC_ALL, $LC_MESSAGES, $LANG and $LANGUAGE, as they are now.
LanguageEnvironment CurrentLanguageEnvironment();

// Tests point the system keyboard configuration elsewhere; empty restores the default.
void SetKeyboardConfigOverride(const QString& fileName);

// 0 (Russian) when a Russian keyboard layout (among the first 64) or a Russian locale
// is present, else 1 (English).
int DefaultLanguage(const LanguageEnvironment& env);
int DefaultLanguage();

// The language pack file of the language: the pack's name with ".qm" in the program's
// folder, else in the program's data folder. Empty for Russian or when no pack exists.
QString LanguagePackFile(int number);

// Makes the language's pack the source of texts and re-reads the forms that exist.
// Russian, or a pack that is missing or unreadable, changes nothing; true when a pack
// was loaded.
bool SetLanguage(int number);

// Qt's own texts (the standard buttons, the file, print, colour and font dialogs) in the
// language: English, 1, is built into Qt; every other number is Russian, read from the
// system's Qt translations (Debian's qt6-translations-l10n). Replaces what an earlier call
// set; false when the language's translations are not installed (Qt's English then stays).
bool SetQtLanguage(int number);

// "Lang" of section "Setup" (0 when the key is missing) when the ini file exists;
// DefaultLanguage() when it does not.
int ReadProgramLanguage();

// Stores the number as "Lang" of "Setup"; false when the file could not be written.
bool WriteProgramLanguage(int number);

// One menu action per language after Russian, added under parent and owned by owner:
// the language's name as text, the number as data and as the property "Tag", the
// object name "LangMenus" and the number. A trigger calls onClick with the action.
void BuildLanguageMenu(QMenu* parent, QObject* owner, const std::function<void(QAction*)>& onClick);

} // namespace ql
