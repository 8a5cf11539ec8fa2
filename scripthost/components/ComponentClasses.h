#pragma once
// The component layer's class tables, declared once for the process, and the construction of
// components and objects by class.
#include "ClassInfo.h"

namespace ql::comp {

// Declares every class of the layer, ancestors first; later calls do nothing.
void declareComponentClasses();

// A new component of the class, owned by owner (none: owned by nothing) and made by the layer
// for a script; its Qt parent is the owner unless it is a widget. nullptr when the class cannot
// be created.
QObject* constructComponent(const ClassInfo& cls, QObject* owner);
// A new object of a class that is not a component; nullptr when the class cannot be created.
TPersistent* constructObject(const ClassInfo& cls);

} // namespace ql::comp
