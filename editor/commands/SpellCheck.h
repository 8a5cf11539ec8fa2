#pragma once
// The spell engine of the process: one for all editor windows, Hunspell or Aspell, made by the
// engine items of the settings menu (HunSpell1Click, ASpell1Click in SpellCommands.h).
#include "SpellEngine.h"

#include <QString>
#include <QStringList>

namespace ql::kelmo {

// Null until an engine item was chosen.
spell::TSpellEngine* ActiveSpellEngine();
// Frees the engine (tests start from none).
void ResetSpellEngine();

// Where the Hunspell engine takes its dictionaries; by default "HunDict" beside the program,
// then the distribution's folder. Tests name their own.
QStringList HunspellFolders();
void SetHunspellFoldersOverride(const QStringList& folders);
// The folder of Aspell's personal word list; empty: the user's home.
void SetAspellHomeOverride(const QString& folder);

} // namespace ql::kelmo
