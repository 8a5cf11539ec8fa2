/*
 * Parses, builds and looks up the texts of the host's binding list. Lookup and rename both go
 * through SplitBinding, which never fails: it yields whatever parts the text has.
 * DisplacedHandlers collects restore callbacks during a run and runs them all at once.
 */
#include "EventBindings.h"

#include "AnsiText.h"

namespace ql {

EventBinding SplitBinding(const std::string& Binding)
{
    EventBinding b;
    const size_t colon = Binding.find(':');
    if (colon == std::string::npos) {
        b.name = Binding;
        return b;
    }
    b.name = Binding.substr(0, colon);
    // The "::" is searched for from the first colon, so "btn:onclick::go" gives btn, onclick and
    // go, while "btn:a:b" has no "::" and keeps "a:b" as its event with an empty function.
    const size_t twin = Binding.find("::", colon);
    if (twin == std::string::npos) {
        b.event = Binding.substr(colon + 1);
        return b;
    }
    b.event = Binding.substr(colon + 1, twin - colon - 1);
    b.func = Binding.substr(twin + 2);
    return b;
}

std::string JoinBinding(const std::string& Name, const std::string& Event, const std::string& Func)
{
    return ansiLowerCase(Name) + ":" + ansiLowerCase(Event) + "::" + ansiLowerCase(Func);
}

void RenameBindings(std::vector<std::string>& Bindings, const std::string& OldName, const std::string& NewName)
{
    const std::string oldName = ansiLowerCase(OldName);
    for (std::string& entry : Bindings) {
        const EventBinding b = SplitBinding(entry);
        if (b.name == oldName)
            entry = JoinBinding(NewName, b.event, b.func);
    }
}

std::optional<EventBinding> FirstBinding(
    const std::vector<std::string>& Bindings, const std::string& Name, const std::string& Event)
{
    const std::string name = ansiLowerCase(Name), event = ansiLowerCase(Event);
    for (const std::string& entry : Bindings) {
        EventBinding b = SplitBinding(entry);
        // List order decides: the earliest entry matching the event by the object's name or by an
        // empty name wins, even over a later entry that names the object exactly.
        if (b.event == event && (b.name.empty() || b.name == name))
            return b;
    }
    return std::nullopt;
}

std::string FindBoundFunction(
    const std::vector<std::string>& Bindings, const std::string& Name, const std::string& Event)
{
    const auto b = FirstBinding(Bindings, Name, Event);
    return b ? b->func : std::string();
}

void DisplacedHandlers::restoreAll()
{
    // Taken first: a restore may raise an event that binds again.
    std::vector<std::function<void()>> restores = std::move(m_restores);
    // A moved-from vector has no guaranteed contents, so it is emptied before the callbacks run,
    // which may append to it again.
    m_restores.clear();
    for (auto it = restores.rbegin(); it != restores.rend(); ++it)
        (*it)();
}

} // namespace ql
