#pragma once
// Events of objects that are not components (a canvas, size constraints): their handlers live
// here, by object, until the object goes.
#include "ObjectRef.h"
#include "Variant.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ql::comp {

using PersistentEventHandler = std::function<void(const std::vector<ql::Variant>& args)>;

// Replaces the handler of that event (compared without regard to case); an empty one removes it.
void setPersistentEventHandler(const TPersistent* object, std::string_view event, PersistentEventHandler handler);
bool hasPersistentEventHandler(const TPersistent* object, std::string_view event);
// Calls the handler of that event, if any; false when there was none.
bool raisePersistentEvent(const TPersistent* object, std::string_view event, const std::vector<ql::Variant>& args = {});
// Drops the object's handlers; its destructor calls it.
void forgetPersistentEvents(const TPersistent* object);

} // namespace ql::comp
