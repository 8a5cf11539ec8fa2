/*
 * Keeps side state for any QObject in one table keyed by its address: its owner, the components it
 * owns, and event handlers with optional liveness checks, all keyed by lower-cased event name.
 * componentState creates an entry on first use and hooks the object's destroyed signal, which
 * unlinks it from its owner and deletes every component it still owns. insertComponent moves a
 * component between owners' lists, and setComponentName checks names against ASCII identifier
 * rules and case-insensitive uniqueness among siblings. raiseEvent calls a handler only while its
 * liveness check, if any, still passes.
 */
#include "Component.h"

#include "AnsiText.h"
#include "AsciiNames.h"

#include <unordered_map>

namespace ql::comp {

namespace {

std::unordered_map<const QObject*, std::unique_ptr<ComponentState>>& states()
{
    // Entries are keyed by raw pointer and must be removed when the object dies, which the
    // destroyed hook does, or a new object at the same address would inherit them.
    static std::unordered_map<const QObject*, std::unique_ptr<ComponentState>> table;
    return table;
}

void prune(std::vector<QPointer<QObject>>& list)
{
    // Guards of components already freed become null; dropping them keeps the list from growing
    // with dead entries.
    std::erase_if(list, [](const QPointer<QObject>& p) { return p.isNull(); });
}

// The object goes: it leaves its owner's list and frees what it still owns.
void componentDestroyed(const QObject* object)
{
    auto& table = states();
    auto found = table.find(object);
    if (found == table.end())
        return;
    // The entry is taken out of the table before anything is deleted, so destroyed handlers of the
    // owned components no longer find it while they run.
    std::unique_ptr<ComponentState> state = std::move(found->second);
    table.erase(found);
    if (QObject* owner = state->owner.data())
        if (ComponentState* os = findComponentState(owner))
            std::erase_if(os->components, [object](const QPointer<QObject>& p) { return p.data() == object; });
    // Components that Qt frees as children of the object are gone already or go next; the
    // guarded list frees only those still alive.
    for (const QPointer<QObject>& owned : state->components)
        delete owned.data();
}

} // namespace

ComponentState::ComponentState() = default;
ComponentState::~ComponentState() = default;

ComponentState& componentState(QObject* object)
{
    auto& table = states();
    auto found = table.find(object);
    if (found != table.end())
        return *found->second;
    auto& state = table[object];
    state = std::make_unique<ComponentState>();
    // The connection has no context object and runs once, when the object is destroyed, with the
    // address captured here.
    QObject::connect(object, &QObject::destroyed, [object] { componentDestroyed(object); });
    return *state;
}

ComponentState* findComponentState(const QObject* object)
{
    auto& table = states();
    auto found = table.find(object);
    return found == table.end() ? nullptr : found->second.get();
}

QObject* ownerOf(const QObject* component)
{
    const ComponentState* s = findComponentState(component);
    return s ? s->owner.data() : nullptr;
}

// Returns plain pointers to the components still alive at the call; freed ones are skipped rather
// than returned as null.
std::vector<QObject*> ownedComponents(const QObject* owner)
{
    std::vector<QObject*> list;
    if (const ComponentState* s = findComponentState(owner))
        for (const QPointer<QObject>& p : s->components)
            if (p)
                list.push_back(p.data());
    return list;
}

void insertComponent(QObject* owner, QObject* component)
{
    // Passing the current owner again does nothing, so a component never appears twice in one
    // owner's list; a null owner only detaches it.
    ComponentState& cs = componentState(component);
    if (cs.owner == owner)
        return;
    if (QObject* previous = cs.owner.data()) {
        ComponentState& ps = componentState(previous);
        std::erase_if(ps.components, [component](const QPointer<QObject>& p) { return p.data() == component; });
    }
    cs.owner = owner;
    if (owner) {
        ComponentState& os = componentState(owner);
        prune(os.components);
        os.components.emplace_back(component);
    }
}

bool ownsIndirectly(const QObject* owner, const QObject* component)
{
    // Walks the owner chain upward, so a component owned by A, itself owned by B, is owned
    // indirectly by both.
    for (const QObject* o = ownerOf(component); o; o = ownerOf(o))
        if (o == owner)
            return true;
    return false;
}

// An empty name passes; otherwise ASCII letters and '_' are allowed anywhere and digits not first,
// so "Button1" passes and "1Button" or any non-ASCII letter fails.
bool isValidComponentName(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// Folds only ASCII letters, so "Edit1" matches "EDIT1" while other characters must be identical.
bool sameComponentName(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

void setComponentName(QObject* component, const QString& name)
{
    const QString old = component->objectName();
    if (old == name)
        return;
    if (!isValidComponentName(name))
        throw EPropertyError("'" + toAnsi(name) + "' is not a valid component name");
    // An empty name is exempt from the uniqueness check, so several unnamed siblings may coexist.
    if (!name.isEmpty()) {
        if (QObject* owner = ownerOf(component))
            for (QObject* sibling : ownedComponents(owner))
                if (sibling != component && sameComponentName(sibling->objectName(), name))
                    throw EPropertyError("A component named " + toAnsi(name) + " already exists");
    }
    component->setObjectName(name);
    const ClassInfo* cls = classOf(component);
    // The caption follows the name only while it still equals the old name: Button1 with caption
    // "Button1" renamed OK gets caption "OK", but a caption "Go" stays.
    if (cls && cls->caption && cls->setCaption && cls->caption(*component) == old)
        cls->setCaption(*component, name);
}

void setEventHandler(QObject* object, std::string_view event, EventHandler handler)
{
    ComponentState& state = componentState(object);
    const std::string key = LowerAscii(event);
    // The old liveness check is dropped first, so a newly set handler is never gated by a check
    // meant for its predecessor.
    state.handlerLive.erase(key);
    if (handler)
        state.handlers[key] = std::move(handler);
    else
        state.handlers.erase(key);
}

void setScriptEventHandler(QObject* object, std::string_view event, EventHandler handler, std::function<bool()> live)
{
    setEventHandler(object, event, std::move(handler));
    // A check is kept only when a handler was actually installed, so a null handler leaves no
    // check behind.
    if (live && eventHandler(object, event))
        componentState(object).handlerLive[LowerAscii(event)] = std::move(live);
}

const EventHandler* eventHandler(const QObject* object, std::string_view event)
{
    const ComponentState* s = findComponentState(object);
    if (!s)
        return nullptr;
    auto found = s->handlers.find(LowerAscii(event));
    return found == s->handlers.end() ? nullptr : &found->second;
}

bool handlesEvent(const QObject* object, std::string_view event)
{
    const ComponentState* s = findComponentState(object);
    if (!s)
        return false;
    const std::string key = LowerAscii(event);
    if (!s->handlers.count(key))
        return false;
    const auto live = s->handlerLive.find(key);
    // A handler with no liveness check always counts as live.
    return live == s->handlerLive.end() || live->second();
}

bool raiseEvent(QObject* sender, std::string_view event, const std::vector<ql::Variant>& args)
{
    // Returns false when no live handler exists, so the sender can tell whether anything ran.
    if (!handlesEvent(sender, event))
        return false;
    const EventHandler* h = eventHandler(sender, event);
    // A copy: the handler may replace itself or free the sender.
    const EventHandler handler = *h;
    handler(sender, args);
    return true;
}

} // namespace ql::comp
