/*
 * Returns a meta object's class name after its last colon, or empty for null.
 */
#include "ClassName.h"

#include <cstring>

namespace ql {

const char* ClassName(const QMetaObject* meta)
{
    if (!meta)
        return "";
    const char* name = meta->className();
    const char* last = std::strrchr(name, ':');
    return last ? last + 1 : name;
}

} // namespace ql
