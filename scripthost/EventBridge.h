#pragma once
// Events of objects reach functions of the running script: setevent records a binding and hooks
// the object's event to the generic handler that fits it; the handler writes the event's
// arguments as texts and calls the bound function. Events that fire while no run is active are
// dropped, and handlers of the program's own components that a binding replaced come back when
// the run ends.
#include "ScriptValue.h"
#include "Variant.h"

#include <string>
#include <vector>

class QObject;

namespace ql {

namespace comp {
class TPersistent;
}

class TFormCompileAndRun;

// How a generic handler writes the event's arguments.
enum class ArgumentForm {
    WithSender, // the sender's name, then the event's arguments
    WithoutSender, // the event's arguments only (another object's name may come first)
};

struct GenericHandler {
    const char* name; // FormClick, ListView1Change...
    const char* event; // the lowercase event it dispatches
    int argumentCount; // arguments after the sender's name (or in all, without a sender)
    ArgumentForm form;
    // Lowercase class names, blank-separated, this handler is for; empty: every other class.
    const char* classes;
};

// Every generic handler, in the order of their families.
const std::vector<GenericHandler>& GenericHandlers();
// The handler an event of an object of that class is hooked to (names compared lowercased;
// the class exactly, not its descendants); nullptr when no handler dispatches that event.
const GenericHandler* GenericHandlerFor(const std::string& ClassName, const std::string& Event);

// Events the platform's class has that cannot fire here, so the class does not publish them and
// setevent refuses them: a form's OnCreate (a form exists before any script can name it), a rich
// edit's OnProtectChange (no text here can be protected), a print preview's docking events (its
// pages fill it, no control goes inside), a drop-file source's OnPaste and OnSetData (a drop
// target hands no data back to the source here).
bool EventNotPublished(const std::string& ClassName, const std::string& Event);

// The texts the handler passes for one firing: numbers in decimal, texts as they are, missing
// arguments empty.
std::vector<std::string> EventArgumentTexts(
    const GenericHandler& Handler, const QObject* Sender, const std::vector<ql::Variant>& Args);

// Hooks the object's published event of that name to its generic handler; nothing when the
// object has no such event or no handler fits it.
void BindScriptEvent(TFormCompileAndRun& Host, QObject* Object, const std::string& Event);
// The same for an object that is not a component; its events go by the name given.
void BindScriptEvent(TFormCompileAndRun& Host, comp::TPersistent* Object, const std::string& Name, const std::string& Event);
// Calls the function of the first binding of that event whose name is Name's or empty; nothing
// when there is none or no run is active. False when the call ended the run.
bool CallScriptHandler(TFormCompileAndRun& Host, const std::string& Name, const std::string& Event,
    const std::vector<std::string>& Arguments);

ScriptValue seteventFunction(TFormCompileAndRun& host, ScriptCall& call);

} // namespace ql
