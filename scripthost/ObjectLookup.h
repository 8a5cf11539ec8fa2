#pragma once
// How script functions find an object by the name a script gives: the host's exposed components
// first, then "application", then the application's ownership tree. Names compare without regard
// to the case of A to Z.
#include "ObjectRef.h"

#include <QObject>

#include <string>

namespace ql {

namespace comp {
class TApplication;
}

// The application object of the scripts: owner of the forms and top-level objects they create.
// Made on first use; freed (with what it owns) by releaseScriptApplication.
comp::TApplication& scriptApplication();
void releaseScriptApplication();

// Puts a component of the program into the host's exposed table, where scripts find it before
// anything else; false when the table is full or there is no host.
bool ExposeComponent(QObject* component);
// The last used entry of the host's exposed components whose name matches; nullptr when none.
QObject* FindExposedComponent(const std::string& Name);
// The program's own forms, whose contents scripts never reach.
bool IsHostFormName(const std::string& Name);
// None when nothing has that name; the empty name names nothing. The exposed components and the
// application are taken as they are. In the tree (the objects scripts made under the
// application, then the program's own windows) an object is compared before what it owns and
// the first match wins; objects scripts made own only what they were given, the program's
// windows also their widgets. Unwrap gives a wrapper's object instead of the wrapper.
comp::ObjectRef FindScriptObject(const std::string& Name, bool Unwrap);
// The lookup with unwrapping, for functions that need a component: nullptr for none and for an
// object that is not one.
QObject* FindScriptObject(const std::string& Name);
// The lookup of a script function's object argument: as FindScriptObject, and when nothing has
// that name the script is told so in a warning.
comp::ObjectRef FindNamedObject(const std::string& Name, bool Unwrap = true);
// The warning about a name that finds nothing.
void WarnNoObject(const std::string& Name);

// Whether a script made the object with createobj (only such objects may be freed or moved by
// scripts; the program's own stay as they are).
bool MadeByScript(const QObject* o);

} // namespace ql
