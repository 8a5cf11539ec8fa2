#pragma once
// The script editor opened from another program's window (the database editor's application
// commands): modal over it, with that program's settings file and language, until it closes.
#include <functional>

class QWidget;

namespace ql::ide {

// tag 1: a new application, empty; tag 2: the open dialog first, and nothing more without a
// chosen script. beforeLanguageRestart asks about the calling program's own unsaved work before
// a language change restarts it; false stops the restart.
void ShowScriptEditorModal(QWidget* owner, int tag, int language, std::function<bool()> beforeLanguageRestart);

} // namespace ql::ide
