#pragma once
// The keys a form sees besides those of its own: with KeyPreview set, a form's key events fire
// before those of the control that has the focus; every key going down in a form fires the
// form's OnShortCut with the key's virtual-key number first; F1 fires its OnHelp with the help
// context of the focused control (or of the nearest parent that has one).
#include <string>

class QKeyEvent;
class QObject;
class QWidget;

namespace ql {

// The key events of a control for one key stroke going down (OnKeyDown, then OnKeyPress when the
// stroke types a character) or up (OnKeyUp), each after the same event of its form when the
// form previews keys.
void raiseControlKeyDown(QWidget* control, const QKeyEvent& key);
void raiseControlKeyUp(QWidget* control, const QKeyEvent& key);

// Starts following the keys of the object's form for that lowercase event, when the object is a
// form and the event is one a form takes from the keys of its controls.
void watchFormKeys(QObject* object, const std::string& event);

// The help command of a help context, as a form's OnHelp receives it.
constexpr int kHelpContextCommand = 1;

} // namespace ql
