/*
 * Keeps event handlers for objects that are not components in one process-wide map, keyed by
 * object pointer and then by lower-cased event name. Setting, testing and raising all lower-case
 * the name, so case never matters, and forgetPersistentEvents drops an object's whole entry.
 */
#include "PersistentEvents.h"

#include "AsciiNames.h"

#include <map>
#include <string>

namespace ql::comp {

namespace {

using HandlerTable = std::map<const TPersistent*, std::map<std::string, PersistentEventHandler, std::less<>>>;

HandlerTable& persistentHandlers()
{
    // A function-local static, so the table is built on first use.
    static HandlerTable table;
    return table;
}

} // namespace

void setPersistentEventHandler(const TPersistent* object, std::string_view event, PersistentEventHandler handler)
{
    if (!object)
        return;
    auto& table = persistentHandlers();
    if (handler) {
        table[object][LowerAscii(event)] = std::move(handler);
        return;
    }
    // An object left with no handlers loses its entry, so the table holds no pointers without
    // handlers.
    if (auto found = table.find(object); found != table.end()) {
        found->second.erase(LowerAscii(event));
        if (found->second.empty())
            table.erase(found);
    }
}

bool hasPersistentEventHandler(const TPersistent* object, std::string_view event)
{
    const auto& table = persistentHandlers();
    const auto found = table.find(object);
    return found != table.end() && found->second.count(LowerAscii(event)) != 0;
}

bool raisePersistentEvent(const TPersistent* object, std::string_view event, const std::vector<ql::Variant>& args)
{
    const auto& table = persistentHandlers();
    const auto found = table.find(object);
    if (found == table.end())
        return false;
    const auto handler = found->second.find(LowerAscii(event));
    if (handler == found->second.end())
        return false;
    // A copy: the handler may free the object and its handlers with it.
    const PersistentEventHandler call = handler->second;
    call(args);
    return true;
}

void forgetPersistentEvents(const TPersistent* object)
{
    // Erasing a missing key does nothing, so an object that never had handlers can call this too.
    persistentHandlers().erase(object);
}

} // namespace ql::comp
