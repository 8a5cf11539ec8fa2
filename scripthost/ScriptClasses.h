#pragma once
// The registry of classes that scripts may name: a catalogue in which component classes describe
// themselves (name and ancestor), and the registered list that scripts enumerate and search.
// Registering a class also registers its ancestors, each once, in the order they are met.
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct ScriptClassInfo {
    std::string name;
    std::string ancestor; // empty for a root class
};

class ScriptClassRegistry {
public:
    static ScriptClassRegistry& instance();

    // Component classes describe themselves here, before the host registers them.
    void declareClass(std::string name, std::string ancestor);
    const ScriptClassInfo* declaredClass(std::string_view name) const;

    // Adds the class and then its ancestors, each only when not yet registered. A class that is
    // not (yet) declared is registered by its name alone.
    void registerClass(std::string_view name);
    // Case-insensitive lookup among the registered classes.
    const ScriptClassInfo* findClass(std::string_view name) const;
    // True when cls is ancestor or the class itself, following declared ancestors.
    bool inheritsFrom(std::string_view cls, std::string_view ancestor) const;

    int count() const { return int(m_registered.size()); }
    const ScriptClassInfo& at(int index) const { return m_registered.at(size_t(index)); }

    void clearRegistered(); // tests only

private:
    std::vector<ScriptClassInfo> m_declared;
    std::vector<ScriptClassInfo> m_registered;
};

// The classes the host registers at start, in this order.
const std::vector<std::string>& hostScriptClassNames();

} // namespace ql
