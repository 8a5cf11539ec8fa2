#pragma once
// The platform's input events of a control (mouse, keys, wheel, focus, size, painting) raised as
// the component events scripts bind: the mouse position in the control's client coordinates, the
// shift state as a bit set (Shift, Alt, Ctrl, left, right, middle button, double click), the
// mouse button as 0 left, 1 right, 2 middle, keys as the platform's virtual-key numbers.
#include "Variant.h"

#include <Qt>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QObject;
class QString;

namespace ql {

using ScriptEventFire = std::function<void(QObject* sender, const std::vector<ql::Variant>& args)>;

// Starts raising that lowercase event of the object from its input events, if the control does
// not raise it itself; once per object and event, nothing for an object that is no widget.
void watchScriptEventSource(QObject* object, const std::string& event);

// The control a widget belongs to: the widget itself when it is a component, else the nearest
// component around it (the parts a control is made of, such as a scroll area's viewport or a
// combo box's edit field, are no controls); none outside every control.
QWidget* controlOfPart(QWidget* widget);

// The shift state of keys and buttons as the bit set events pass.
int scriptShiftBits(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool dbl = false);
// The character a key stroke types (empty for none): Ctrl with a letter types its control
// character, Alt alone types nothing (it chooses a menu).
QString typedKeyCharacter(const QKeyEvent& key);

} // namespace ql
