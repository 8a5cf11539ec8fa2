#pragma once
// How script functions find an object by the name a script gives: the host's exposed components
// first, then "application", then the application's object tree. Names compare without regard to
// the case of A to Z.
#include <QObject>

#include <string>

namespace ql {

// The last used entry of the host's exposed components whose name matches; nullptr when none.
QObject* FindExposedComponent(const std::string& Name);
// The program's own forms, whose children scripts never reach.
bool IsHostFormName(const std::string& Name);
// nullptr when nothing has that name; the empty name names nothing. The exposed components and the
// application are taken as they are; in the tree an object is compared before the objects it
// owns, and the first match wins. Nothing here creates wrapper components, so none is unwrapped.
QObject* FindScriptObject(const std::string& Name);

} // namespace ql
