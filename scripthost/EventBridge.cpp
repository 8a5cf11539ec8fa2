#include "EventBridge.h"

#include "AnsiText.h"
#include "ClassInfo.h"
#include "Compile.h"
#include "DragSources.h"
#include "Component.h"
#include "EventBindings.h"
#include "FormKeyEvents.h"
#include "GridEventBinding.h"
#include "ObjectBridge.h"
#include "ObjectLookup.h"
#include "OwnerDrawSources.h"
#include "PersistentEvents.h"
#include "ScriptEventSources.h"

#include <QPointer>

namespace ql {

namespace {

// What every hooked event runs: nothing reaches the engine without a run (it has no request
// then), so events that outlive the run that bound them are dropped.
void fireGenericHandler(
    TFormCompileAndRun& host, const GenericHandler& handler, QObject* sender, const std::vector<ql::Variant>& args)
{
    if (!host.runActive() || !sender)
        return;
    CallScriptHandler(host, toAnsi(sender->objectName()), handler.event, EventArgumentTexts(handler, sender, args));
}

// The program's own component keeps what it had, to get it back when the run ends.
void rememberComponentHandler(TFormCompileAndRun& host, QObject* object, const std::string& event)
{
    const comp::EventHandler* current = comp::eventHandler(object, event);
    comp::EventHandler previous = current ? *current : comp::EventHandler();
    QPointer<QObject> guard(object);
    host.DisplacedEventHandlers.remember([guard, event, previous] {
        if (guard)
            comp::setEventHandler(guard, event, previous);
    });
}

// An object without a name of its own (a control's size constraints, its canvas) goes by its
// path: the name of the object that holds it and the object properties that lead to it, joined
// by "." (a character no component name has).
comp::ObjectRef findEventObject(const std::string& name)
{
    if (const comp::ObjectRef found = FindScriptObject(name, true))
        return found;
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return {};
    std::vector<std::string> chain;
    for (size_t from = dot + 1;;) {
        const size_t next = name.find('.', from);
        chain.push_back(name.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos)
            break;
        from = next + 1;
    }
    try {
        const comp::ObjectRef reached = WalkObjectProps(FindScriptObject(name.substr(0, dot), true), chain);
        // A component reached so has a name of its own, which its events go by.
        return reached.persistent() ? reached : comp::ObjectRef();
    } catch (const std::exception&) {
        return {}; // a step that is no published object property
    }
}

} // namespace

void BindScriptEvent(TFormCompileAndRun& Host, QObject* Object, const std::string& Event)
{
    const comp::ClassInfo* cls = Object ? comp::classOf(Object) : nullptr;
    if (!cls)
        return;
    const comp::PropInfo* prop = cls->findProp(Event);
    if (!prop || !prop->type || prop->type->kind != comp::TypeKind::Method)
        return;
    const GenericHandler* handler = GenericHandlerFor(cls->name, Event);
    if (!handler)
        return;
    const std::string event = handler->event;
    TFormCompileAndRun* host = &Host;
    ScriptEventFire fire = [host, handler](QObject* sender, const std::vector<ql::Variant>& args) {
        fireGenericHandler(*host, *handler, sender, args);
    };
    const bool own = !MadeByScript(Object);
    // The grid keeps its events in handlers of its own.
    if (bindGridScriptEvent(Object, event, fire, own ? &Host.DisplacedEventHandlers : nullptr))
        return;
    if (own)
        rememberComponentHandler(Host, Object, event);
    comp::setScriptEventHandler(Object, event, std::move(fire), [host] { return host->runActive(); });
    watchScriptEventSource(Object, event);
    watchFormKeys(Object, event);
    watchOwnerDrawSource(Object, event);
    watchDragSources(Object, event);
}

void BindScriptEvent(TFormCompileAndRun& Host, comp::TPersistent* Object, const std::string& Name, const std::string& Event)
{
    if (!Object)
        return;
    const comp::ClassInfo& cls = Object->scriptClass();
    const comp::PropInfo* prop = cls.findProp(Event);
    if (!prop || !prop->type || prop->type->kind != comp::TypeKind::Method)
        return;
    const GenericHandler* handler = GenericHandlerFor(cls.name, Event);
    if (!handler)
        return;
    TFormCompileAndRun* host = &Host;
    comp::setPersistentEventHandler(Object, handler->event, [host, handler, Name](const std::vector<ql::Variant>& args) {
        if (!host->runActive())
            return;
        std::vector<std::string> texts = EventArgumentTexts(*handler, nullptr, args);
        // The object has no name of its own: the one it was found by stands for it.
        if (handler->form == ArgumentForm::WithSender)
            texts.front() = Name;
        CallScriptHandler(*host, Name, handler->event, texts);
    });
}

bool CallScriptHandler(TFormCompileAndRun& Host, const std::string& Name, const std::string& Event,
    const std::vector<std::string>& Arguments)
{
    if (!Host.runActive())
        return true;
    const auto binding = FirstBinding(Host.EventBindings, Name, Event);
    if (!binding)
        return true;
    // An empty or malformed function name is the engine's to refuse, as any name it lacks.
    return Host.CallInRun(binding->func, Arguments);
}

ScriptValue seteventFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::string comp = call.text("comp"), event = call.text("event"), func = call.text("func");
    const comp::ObjectRef found = findEventObject(comp);
    if (!found) {
        WarnNoObject(comp);
        return ScriptValue::boolean(false);
    }
    const comp::ClassInfo* cls = found.classInfo();
    const std::string owner = cls ? cls->name : std::string("the object");
    // An event the platform cannot raise here is refused, so the script knows at once.
    if (cls && EventNotPublished(cls->name, event)) {
        host.ScriptWarning(owner + " has no event '" + event + "'");
        return ScriptValue::boolean(false);
    }
    // Any other name is recorded all the same, as the platform's binder does; only the script
    // learns that nothing will ever fire.
    const comp::PropInfo* prop = cls ? cls->findProp(event) : nullptr;
    if (!prop || !prop->type || prop->type->kind != comp::TypeKind::Method)
        host.ScriptWarning(owner + " has no event '" + event + "'");
    host.EventBindings.push_back(JoinBinding(comp, event, func));
    std::pair<std::string, uint32_t> place;
    if (host.CurrentPlace(place.first, place.second))
        host.BoundFunctionPlaces.emplace(ansiLowerCase(func), std::move(place));
    if (QObject* object = found.qobject()) {
        BindScriptEvent(host, object, ansiLowerCase(event));
    } else if (comp::TPersistent* object = found.persistent()) {
        // Found through its wrapper, whose name it goes by, or by its path.
        const QObject* wrapper = FindScriptObject(comp, false).qobject();
        BindScriptEvent(host, object, wrapper ? toAnsi(wrapper->objectName()) : comp, ansiLowerCase(event));
    }
    return ScriptValue::boolean(true);
}

} // namespace ql
