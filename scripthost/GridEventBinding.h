#pragma once
// The grid and its styler keep their events in handler members of their own rather than in
// component handlers: binding a script to one of them assigns the member.
#include "EventBindings.h"
#include "ScriptEventSources.h"

#include <string>

class QObject;

namespace ql {

// False when the object is neither a grid nor a styler. For those: assigns the member of that lowercase event (none
// for events without one) and, with `displaced`, remembers what it held to put it back later.
bool bindGridScriptEvent(QObject* object, const std::string& event, const ScriptEventFire& fire,
    DisplacedHandlers* displaced);

} // namespace ql
