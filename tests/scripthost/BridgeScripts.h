#pragma once
// What the bridge's and the dispatcher's script tables share: the printing helper, the table
// row, and freeing what scripts made between tests.
#include "Component.h"
#include "ObjectLookup.h"
#include "PlatformObjects.h"

#include <ostream>
#include <string>
#include <vector>

namespace bridgetest {

// e() prints each value as var_export does, arrays as [a,b,...], each followed by ";".
inline const std::string kPrint = "function e(...$xs) { foreach ($xs as $x) echo is_array($x) ? '[' . implode(',', "
                                  "$x) . ']' : var_export($x, true), ';'; }\n";

struct Case {
    const char* name;
    std::string body;
    std::string expected;
};

[[maybe_unused]] inline void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Every script object goes after each test, so names are free again.
inline void freeScriptObjects()
{
    const std::vector<QObject*> owned = ql::comp::ownedComponents(&ql::scriptApplication());
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        delete *it;
}

} // namespace bridgetest
