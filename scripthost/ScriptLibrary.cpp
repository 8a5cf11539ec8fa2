// The functions that scripts may call besides the engine's own, in their order of declaration.
// The engine registers them as one internal module when it starts: the list is complete before
// the host starts the engine and is not changed afterwards.
#include "BaseFunctions.h"
#include "Compile.h"
#include "EventBridge.h"
#include "GeneralFunctions.h"
#include "IndexedPaths.h"
#include "NativeLibrary.h"
#include "ObjectBridge.h"

#include <new>
#include <stdexcept>
#include <string_view>

namespace ql {

namespace {

constexpr auto S = ScriptParamKind::String;
constexpr auto I = ScriptParamKind::Integer;
constexpr auto B = ScriptParamKind::Boolean;
constexpr auto A = ScriptParamKind::Array;
constexpr auto U = ScriptParamKind::Any;

using HostHandler = ScriptValue (*)(TFormCompileAndRun&, ScriptCall&);

// One row of the library: the name scripts call, the parameters in order with their kinds, and the
// handler that runs the call.
struct Declaration {
    const char* name;
    std::vector<ScriptParam> params;
    // A plain function pointer, so a row holds no state; the host and the call's arguments reach
    // the handler only as its two parameters.
    HostHandler handler;
};

// Built on first use, since a function-local static is initialised once; every later call returns
// the same table.
const std::vector<Declaration>& declarations()
{
    // Handlers read arguments by these parameter names through ScriptCall, which ignores case, so
    // setprop's "Comp" is found by a lookup for "comp". The kinds are checked before a handler
    // runs.
    static const std::vector<Declaration> table = {
        { "createobj", { { "tcomp", S }, { "comp", S }, { "parent", S } }, createobjFunction },
        { "setprop", { { "Comp", S }, { "Property", S }, { "import", U } }, setpropFunction },
        { "getprop", { { "comp", S }, { "property", S } }, getpropFunction },
        { "getprop2", { { "comp", S }, { "prop", A }, { "prop2", S } }, getprop2Function },
        { "setevent", { { "comp", S }, { "event", S }, { "func", S } }, seteventFunction },
        { "setpropasprop", { { "comp1", S }, { "property1", S }, { "comp2", S }, { "property2", S } },
            setpropaspropFunction },
        { "setprop2", { { "comp", S }, { "property", A }, { "underprop", S }, { "import", U } }, setprop2Function },
        { "callfunc", { { "comp", S }, { "func", S }, { "Param", A } }, callfuncFunction },
        { "callfunc2", { { "comp", S }, { "prop", A }, { "func", S }, { "Param", A } }, callfunc2Function },
        { "delobj", { { "comp", S } }, delobjFunction },
        { "sendmessage", { { "comp", S }, { "number", I }, { "lparam", I }, { "rparam", I } }, sendmessageFunction },
        { "processmessages", {}, processmessagesFunction },
        { "loadlib", { { "namedll", S } }, loadlibFunction },
        { "calllib", { { "numberdll", I }, { "namefunc", S }, { "Param", A } }, calllibFunction },
        { "freelib", { { "numberdll", I } }, freelibFunction },
        { "message", { { "comp", S }, { "text", S }, { "caption", S }, { "type", I } }, messageFunction },
        { "parameter", { { "num", I } }, parameterFunction },
        { "openbase", { { "nomer", I }, { "fn", S }, { "pass", S } }, openbaseFunction },
        { "savebase", { { "nomer", I }, { "fn", S }, { "Idx", B } }, savebaseFunction },
        { "writebase", { { "nomer", I }, { "ntable", I }, { "X", I }, { "Y", I }, { "str", S } }, writebaseFunction },
        { "readbase", { { "nomer", I }, { "ntable", I }, { "X", I }, { "Y", I } }, readbaseFunction },
        // The slot and table numbers of setbase are texts, unlike those of its twin getbase.
        { "setbase", { { "nomer", S }, { "ntable", S }, { "X", I }, { "Y", I }, { "n", I }, { "Param", U } },
            setbaseFunction },
        { "getbase", { { "nomer", I }, { "ntable", I }, { "X", I }, { "Y", I }, { "n", I } }, getbaseFunction },
        { "findbase", { { "nomer", I }, { "ntable", I }, { "X", I }, { "Y", I }, { "str", S } }, findbaseFunction },
        { "setpassbase", { { "nomer", I }, { "pass", S } }, setpassbaseFunction },
        { "tablebase", { { "nomer", I }, { "ntable", I }, { "X", I }, { "Param", I }, { "capt", U } },
            tablebaseFunction },
        { "ispassbase", { { "fn", S }, { "nomer", I } }, ispassbaseFunction },
        { "newbase", { { "nomer", I } }, newbaseFunction },
        { "setordprop", { { "comp", S }, { "property", A }, { "underprop", S }, { "Param", S } }, setordpropFunction },
        { "getordprop", { { "comp", S }, { "property", A }, { "underprop", S } }, getordpropFunction },
        { "plus", { { "Param1", U }, { "Param2", U } }, plusFunction },
        { "today", { { "StrDateTime", B } }, todayFunction },
        { "retindex", { { "Param1", S }, { "Param2", I } }, retindexFunction },
        { "quickreaddb", { { "FN", S }, { "Table", S }, { "passwrd", S }, { "X", I }, { "Y", I } }, quickreaddbFunction },
        { "quickwritedb", { { "FN", S }, { "Table", S }, { "Passwrd", S }, { "X", I }, { "Y", I }, { "Data", S } },
            quickwritedbFunction },
        { "echocon", { { "Param1", S } }, echoconFunction },
        { "readcon", {}, readconFunction },
        { "includefile", { { "Param1", S } }, includefileFunction },
        { "setvar", { { "Name", S }, { "Param1", U } }, setvarFunction },
        { "getvar", { { "Name", S } }, getvarFunction },
        { "retprop", { { "Name", S }, { "Param1", I } }, retpropFunction },
        { "retobj", { { "Param1", I } }, retobjFunction },
        { "isvisual", { { "Name", S } }, isvisualFunction },
        { "createstruc", { { "Param1", A } }, createstrucFunction },
        { "retstruc", { { "Param1", I } }, retstrucFunction },
    };
    // A reference to the static table, which lives until the program ends, so each row's name and
    // parameters can be read for as long as the library is used.
    return table;
}

// The reason a handler failed, in the script's words.
std::string handlerFailure(const std::exception& e)
{
    // Tested with dynamic_cast, so any type derived from std::bad_alloc maps to the same fixed
    // text.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "out of memory";
    // The standard containers' own texts name their internals, not the script's mistake.
    if (dynamic_cast<const std::out_of_range*>(&e) && std::string_view(e.what()).find("::") != std::string_view::npos)
        return "index out of range";
    // Any other exception passes its own text through unchanged; for example an out_of_range
    // reading "row 5 is past the end" has no "::" and reaches the script as written.
    const std::string what = e.what();
    // An empty what() still gives a readable reason, so the warning is never blank.
    return what.empty() ? std::string("the call failed") : what;
}

} // namespace

// Appends one ScriptFunction per table row, in table order, after whatever library already holds.
// The host is captured by reference, so it must outlive every call through these entries.
void declareHostScriptFunctions(TFormCompileAndRun& host, std::vector<ScriptFunction>& library)
{
    for (const Declaration& d : declarations()) {
        const HostHandler handler = d.handler;
        const char* name = d.name;
        // The lambda copies the handler pointer and the name pointer rather than the row; the
        // parameter list is copied into the entry.
        library.push_back({ d.name, d.params, [&host, handler, name](ScriptCall& call) {
                               // Constructed before the try, so its lifetime covers both the
                               // normal return and the catch path and ends when the lambda
                               // returns.
                               const TFormCompileAndRun::CurrentFunction current(host, name);
                               // Only exceptions derived from std::exception are caught here;
                               // anything else leaves the lambda.
                               try {
                                   return handler(host, call);
                               } catch (const std::exception& e) {
                                   // The script gets null and goes on; the reason goes with the run.
                                   host.ScriptWarning(handlerFailure(e));
                                   // A default-constructed ScriptValue has kind Null.
                                   return ScriptValue();
                               }
                           } });
    }
    // Runs once, after every row has been appended.
    installQuitWatcher(host);
}

} // namespace ql
