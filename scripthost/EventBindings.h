#pragma once
// The texts of the host's event binding list: "name:event::function", each part lowercased; an
// entry with an empty name matches every sender.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ql {

struct EventBinding {
    std::string name, event, func;
};

// The name is what stands before the first ":", the event what follows up to the first "::"
// after it, the function the rest.
EventBinding SplitBinding(const std::string& Binding);
std::string JoinBinding(const std::string& Name, const std::string& Event, const std::string& Func);
// Every entry of the old name gets the new one, in place (both compared lowercased).
void RenameBindings(std::vector<std::string>& Bindings, const std::string& OldName, const std::string& NewName);
// The first entry for that event whose name is the object's or empty (both compared lowercased).
std::optional<EventBinding> FirstBinding(
    const std::vector<std::string>& Bindings, const std::string& Name, const std::string& Event);
// The function of the first entry for that event whose name is the object's or empty; "" when none.
std::string FindBoundFunction(
    const std::vector<std::string>& Bindings, const std::string& Name, const std::string& Event);

// Handlers of the program's own components that bindings replaced during a run; put back when
// the run ends, the last replaced first, so that the first one replaced is what stays.
class DisplacedHandlers {
public:
    void remember(std::function<void()> restore) { m_restores.push_back(std::move(restore)); }
    void restoreAll();

private:
    std::vector<std::function<void()>> m_restores;
};

} // namespace ql
