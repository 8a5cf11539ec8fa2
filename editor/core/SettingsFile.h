#pragma once
// Where the editor's settings file "Kelmo.ini" lies (its sections: EditorSettings.h; its keys:
// SettingsKeys.h). Here, below the window, so that code without widgets (formula trust)
// reads and writes the same file.
#include <QString>

namespace ql::kelmo {

QString EditorSettingsFile();

} // namespace ql::kelmo
