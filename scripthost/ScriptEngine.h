#pragma once
// The contract between the script host and the engine binding module, which is loaded at run
// time so that a machine without the PHP engine still starts the programs. Only the module
// includes engine headers; both sides are built by the same compiler into the same process.
#include "ScriptValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ql {

using ScriptHandler = std::function<ScriptValue(ScriptCall&)>;

// One function offered to scripts: its name, its parameters in order and the host code behind it.
struct ScriptFunction {
    std::string name;
    std::vector<ScriptParam> params;
    ScriptHandler handler;
};

// Global variables a run starts with: name and value.
using ScriptGlobals = std::vector<std::pair<std::string, ScriptValue>>;

struct ScriptRunResult {
    std::string output;
    std::string error; // the error text in the host's form; empty when the script ran through
    // What the script gave exit() (or die()) as its status; 0 when it gave none, or a text.
    int exitStatus = 0;
    // Reasons the host gave for answers that did not end the script (an object not found, a
    // base that did not open), each in the error text's form.
    std::vector<std::string> warnings;
    // When set, each piece of output as the script writes it, also what an error later
    // discards from `output`.
    std::function<void(std::string_view)> onOutput;
};

class ScriptEngine {
public:
    virtual ~ScriptEngine() = default;

    // Starts the engine with our settings, the three extensions and the functions as one internal
    // module. The table must outlive the engine. False with a reason when the engine cannot start.
    virtual bool start(const std::vector<ScriptFunction>* functions, std::string& error) = 0;
    // Shuts the engine down; never while a run is active.
    virtual void stop() = 0;

    // Runs one body as its own request: each pair becomes one global variable, then the body runs
    // as a template (text outside the code blocks is output). beforeExecute runs once the request
    // is ready and before the script starts.
    //
    // mayShareRequest: the body may run in the request that the runs before it used, and leave it
    // open for the next, as long as that changes nothing a script can see: the run starts from
    // what a new request gives and ends with what it made removed, and a run that leaves anything
    // else in the request ends it as a run of its own does.
    virtual void run(const std::string& body, const ScriptGlobals& globals, const std::function<void()>& beforeExecute,
        bool mayShareRequest, ScriptRunResult& result)
        = 0;
    virtual bool running() const = 0;
    // Limits each following run to this many seconds of wall-clock time, 0 for none. A run that
    // goes over ends with the engine's own time-limit error ("Maximum execution time of N
    // seconds exceeded"); a sleep or blocking call in it is interrupted.
    virtual void setTimeLimit(unsigned seconds) = 0;
    // The source that each following run's text is named by in error texts; "-" until set.
    virtual void setSourceName(const std::string& name) = 0;
    // Where the running script is now: its source and line. False when nothing runs.
    virtual bool currentLocation(std::string& source, uint32_t& line) const = 0;

    // Evaluates code inside the running script, as if it stood at the place of the current call;
    // errors report `label` as their source, with lines counted from the code's first. Plain code
    // has no opening tag; a file's text (asFile) is read as PHP's include reads a file: code only
    // between its "<?" tags, the rest output. False when nothing runs, when the code failed or when
    // the run is ending; the run's error text says why.
    virtual bool evalString(const std::string& code, const std::string& label, bool asFile) = 0;
    // Calls a function of the running script by name with text arguments, from the place of the
    // current call; no argument is ever read as code. A name that is no identifier or names no
    // function, an error inside the function or an exception leaving it ends the script; a missing
    // function is reported at `label` and `line`. False then, or when nothing runs.
    virtual bool callFunction(
        const std::string& name, const std::vector<std::string>& args, const std::string& label, uint32_t line)
        = 0;
};

// The one symbol the host looks up in the module.
using CreateScriptEngineFn = ScriptEngine* (*)();
inline constexpr const char* createScriptEngineSymbol = "qlCreateScriptEngine";

} // namespace ql
