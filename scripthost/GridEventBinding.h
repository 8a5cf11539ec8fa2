#pragma once
// The grid keeps its events in handler members of its own rather than in component handlers:
// binding a script to one of them assigns the member.
#include "EventBindings.h"
#include "ScriptEventSources.h"

#include <string>

class QObject;

namespace ql {

// False when the object is no grid. For a grid: assigns the member of that lowercase event (none
// for events without one) and, with `displaced`, remembers what it held to put it back later.
bool bindGridScriptEvent(QObject* object, const std::string& event, const ScriptEventFire& fire,
    DisplacedHandlers* displaced);

} // namespace ql
