#pragma once
// The script host: one hidden form per process that owns the engine binding, the functions that
// scripts may call and the state those functions share between calls. Scripts run one at a time,
// on the main thread, through RunScript.
#include "BaseSlots.h"
#include "EventBindings.h"
#include "NativeLibrary.h"
#include "ScriptEngine.h"
#include "ScriptValue.h"
#include "VarHeader.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ql {

struct TArrayList;

// Source label of code that the host evaluates inside a running script.
inline constexpr const char* kHostCodeLabel = "PHP quillane machine";
// File name of the engine binding module.
inline constexpr const char* kEngineModuleName = "nerit.so";

// Global text variables of one run: name and value.
using ScriptVariables = std::vector<std::pair<std::string, std::string>>;

// Values kept by setvar between runs: lowercase names and values of their kind.
struct HostVariableStore {
    std::vector<std::string> Names;
    std::vector<ScriptValue> Values;
};

// Components that scripts find by name before any other.
struct ExposedComponentTable {
    uint8_t Count = 0;
    std::array<QPointer<QObject>, 10> Items;
};

// How a script from a file runs (the script editor's Run, "Nerit run").
struct ScriptRunOptions {
    // What error texts name the script by; "-" for a text of no file.
    std::string sourceName = "-";
    // Each piece of output as the script writes it.
    std::function<void(std::string_view)> onOutput;
    // Each reason the host gives for an answer that does not end the script, as it is given.
    std::function<void(const std::string&)> onWarning;
    // Variables handed over beside the script's text (see RunScript).
    ScriptVariables variables;
    // When set, the script's $argv: its file, then the arguments it was given after it (as
    // "Nerit run FILE ..." gives them); $argc counts them.
    std::optional<std::vector<std::string>> arguments;
    // The run may share the engine's request with the runs before and after it (RunFormula).
    bool shareRequest = false;
};

struct HostOptions {
    // Path of the engine module; empty looks in the usual places. Tests point it at a missing file
    // to run with an inactive engine.
    QString engineModule;
    // Functions added to the host's library before the engine starts.
    std::vector<ScriptFunction> extraFunctions;
};

class TFormCompileAndRun : public QWidget {
    Q_OBJECT
public:
    explicit TFormCompileAndRun(HostOptions options = {}, QWidget* parent = nullptr);
    ~TFormCompileAndRun() override;

    // Runs the script (an optional variable header, then the body) and returns what it echoed, or
    // the error text that ended it. Never throws.
    //
    // Every call is a run of its own: it starts with no globals but its variables, and whatever
    // it started (shutdown functions, destructors, output callbacks) ends with it, within its time
    // limit. Formulas rely on that: one never sees another's variables or outlives its limit.
    std::string RunScript(const std::string& Script, bool ReportErrors, bool Console);
    // The same with variables handed over as they are, after those of the header (a later one of
    // the same name wins). Names and values pass unchanged whatever they hold (";", "=", quotes,
    // line breaks, "end var"), which the header's text cannot carry.
    std::string RunScript(
        const std::string& Script, bool ReportErrors, bool Console, const ScriptVariables& Variables);
    // A formula: the same run as RunScript with variables, without reporting errors, except that
    // it may share the engine's request with the formulas before and after it, which spares it
    // the most of its cost. What it sees is the same: no globals but its variables, no function,
    // class, constant, handler, setting or output buffer of an earlier run; its output, error and
    // time limit its own. A run that leaves any of these in the request ends the request with it.
    std::string RunFormula(const std::string& Script, const ScriptVariables& Variables);
    // The same run with everything it gave apart: the output (also what an error discarded, when
    // onOutput collects it), the error text and the reasons given along the way.
    ScriptRunResult RunScriptFile(
        const std::string& Script, bool ReportErrors, bool Console, const ScriptRunOptions& Options);

    // Gives the script a reason for an answer that does not end it (an object not found, a file
    // that did not open): "Warning:  ", the script function's name and the reason, the script's
    // source and line. Nothing happens outside a run.
    void ScriptWarning(const std::string& reason);
    // The script function whose handler runs now; ScriptWarning names it.
    class CurrentFunction {
    public:
        CurrentFunction(TFormCompileAndRun& host, const char* name)
            : m_host(host)
            , m_saved(host.m_currentFunction)
        {
            host.m_currentFunction = name;
        }
        ~CurrentFunction() { m_host.m_currentFunction = m_saved; }
        CurrentFunction(const CurrentFunction&) = delete;
        CurrentFunction& operator=(const CurrentFunction&) = delete;

    private:
        TFormCompileAndRun& m_host;
        const char* m_saved;
    };

    // Evaluates code inside the running script (includefile, event calls): plain code, or with
    // asFile a file's text as PHP's include reads it (see ScriptEngine::evalString). False when no
    // run is active or the code failed (the run's error text then says why). A failure ends the
    // script, so the modal windows it waits in are closed too.
    bool EvalInRun(const std::string& code, const char* label = kHostCodeLabel, bool asFile = false);
    // Calls a function of the running script by name with text arguments (event handlers); false,
    // with the same consequences, when no run is active or the call ended the script. A function
    // the script lacks is reported where setevent bound it, else where the script waits.
    bool CallInRun(const std::string& func, const std::vector<std::string>& args);
    // Where the running script is now (its source and line); false outside a run.
    bool CurrentPlace(std::string& source, uint32_t& line) const;

    // Wall-clock seconds that each following run may take (0: no limit); a run over it ends with
    // the engine's time-limit error text. The editor limits formulas; scripts run without one.
    void setRunTimeLimit(unsigned seconds) { m_timeLimit = seconds; }
    unsigned runTimeLimit() const { return m_timeLimit; }

    bool engineActive() const { return m_engine != nullptr; }
    // Why the engine is inactive; empty while it is active.
    const std::string& engineError() const { return m_engineError; }
    bool runActive() const { return m_runActive; }

    // Raised at the start of every run, once the run counts as active and before the script starts.
    void PHPCompileAndRunBeforeExecute();

    // Shows an error text after the run; the default is a message box without an owner window.
    void setErrorReporter(std::function<void(const std::string&)> reporter);

    // Host state shared by the script functions.
    std::vector<std::string> EventBindings;
    // Where the run's setevent calls bound each function (lowercased) first: source and line.
    std::unordered_map<std::string, std::pair<std::string, uint32_t>> BoundFunctionPlaces;
    // Handlers of the program's components that bindings replaced; back when the run ends.
    DisplacedHandlers DisplacedEventHandlers;
    BaseSlots BaseSlotsTable;
    HostVariableStore HostVariables;
    std::string IncludeDir;
    ExposedComponentTable ExposedComponents;
    TArrayList& ModuleTable() { return *m_moduleTable; }
    // Libraries that scripts loaded and structures they made; the structures go with the host.
    NativeLibraries NativeLibs;
    // The function library, registered with the engine when it starts; fixed afterwards.
    const std::vector<ScriptFunction>& PHPLibraryCompileAndRun() const { return m_library; }

    void setVisible(bool visible) override;

signals:
    // A script run has ended (its error, if any, already reported).
    void runFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate2();
    void FormClose2();
    void FormResize2();

    std::vector<ScriptFunction> m_library;
    std::unique_ptr<TArrayList> m_moduleTable;
    ScriptEngine* m_engine = nullptr;
    std::string m_engineError;
    QString m_engineModule;
    bool m_runActive = false;
    bool m_handleErrors = false;
    unsigned m_timeLimit = 0;
    std::function<void(const std::string&)> m_reportError;
    // The run in progress: where the host's reasons go.
    ScriptRunResult* m_runResult = nullptr;
    const ScriptRunOptions* m_runOptions = nullptr;
    const char* m_currentFunction = nullptr;
};

// Sets the host's run time limit for its own lifetime and puts the earlier one back.
class ScopedRunTimeLimit {
public:
    ScopedRunTimeLimit(TFormCompileAndRun& host, unsigned seconds)
        : m_host(host)
        , m_old(host.runTimeLimit())
    {
        host.setRunTimeLimit(seconds);
    }
    ~ScopedRunTimeLimit() { m_host.setRunTimeLimit(m_old); }
    ScopedRunTimeLimit(const ScopedRunTimeLimit&) = delete;
    ScopedRunTimeLimit& operator=(const ScopedRunTimeLimit&) = delete;

private:
    TFormCompileAndRun& m_host;
    unsigned m_old;
};

// The host of the process, or nullptr before it is created.
extern TFormCompileAndRun* FormCompileAndRun;
// ScriptWarning on the host of the process, for code that is not handed the host.
void WarnScript(const std::string& reason);

// The registered classes, in registration order; ClassNameAt keeps the last name it found and gives
// it again for an index out of range.
int RegisteredClassCount();
std::string ClassNameAt(int Index);

// The functions of the host's library (declared in ScriptLibrary.cpp).
void declareHostScriptFunctions(TFormCompileAndRun& host, std::vector<ScriptFunction>& library);

} // namespace ql
