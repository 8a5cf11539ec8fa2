#include "Compile.h"
#include "Log.h"

#include "ModalLoops.h"
#include "TableFunc.h"
#include "AnsiText.h"
#include "Folders.h"
#include "GeneralFunctions.h"
#include "ObjectBridge.h"
#include "ScriptClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#include <dlfcn.h>

#include <algorithm>

namespace ql {

TFormCompileAndRun* FormCompileAndRun = nullptr;

namespace {

// Loads the engine module once per process: the engine cannot be unloaded and loaded again.
ScriptEngine* loadEngine(const QString& override, std::string& error)
{
    static ScriptEngine* loaded = nullptr;
    if (loaded)
        return loaded;
    QStringList candidates;
    if (!override.isEmpty()) {
        candidates << override;
    } else {
        candidates << QDir(programFolder()).filePath(kEngineModuleName);
#ifdef QL_ENGINE_BUILD_DIR
        candidates << QDir(QStringLiteral(QL_ENGINE_BUILD_DIR)).filePath(kEngineModuleName);
#endif
        candidates << QString::fromLatin1(kEngineModuleName); // the loader's own search path
    }
    std::string reasons;
    for (const QString& path : candidates) {
        if (path.contains('/') && !QFileInfo::exists(path))
            continue;
        // Global symbols: the engine's own shared extensions link against the engine.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* why = dlerror();
            reasons = why ? systemTextToAnsi(why) : "unknown reason";
            continue;
        }
        auto create = reinterpret_cast<CreateScriptEngineFn>(dlsym(handle, createScriptEngineSymbol));
        if (!create) {
            reasons = "the module has no engine entry point";
            continue;
        }
        loaded = create();
        return loaded;
    }
    // Appended piece by piece: GCC 12 warns falsely (array-bounds) on the chained form at -O2.
    error = "The script engine ";
    error += kEngineModuleName;
    error += " cannot be loaded";
    if (!reasons.empty())
        error += ": " + reasons;
    return nullptr;
}

std::string errorText(const std::string& message)
{
    return "Fatal error:  " + message + " in - on line 0";
}

void showErrorBox(const std::string& text)
{
    QMessageBox::critical(nullptr, QStringLiteral("PHP"), fromAnsi(text));
}

} // namespace

TFormCompileAndRun::TFormCompileAndRun(HostOptions options, QWidget* parent)
    : QWidget(parent)
    , m_library(std::move(options.extraFunctions))
    , m_moduleTable(std::make_unique<TArrayList>())
    , m_engineModule(std::move(options.engineModule))
    , m_reportError(showErrorBox)
{
    setObjectName(QStringLiteral("FormCompileAndRun"));
    setAttribute(Qt::WA_DontShowOnScreen);
    FormCompileAndRun = this;
    FormCreate2();
}

TFormCompileAndRun::~TFormCompileAndRun()
{
    FormClose2();
    // What scripts made goes with the host that ran them.
    releaseScriptApplication();
    if (FormCompileAndRun == this)
        FormCompileAndRun = nullptr;
}

void TFormCompileAndRun::FormCreate2()
{
    declareScriptClassesToRegistry();
    auto& registry = ScriptClassRegistry::instance();
    for (const auto& name : hostScriptClassNames())
        registry.registerClass(name);
    // Menu items are made by scripts too, though the list above leaves them out.
    registry.registerClass("TMenuItem");
    EventBindings.clear();

    // The host's own functions first, then those handed in.
    std::vector<ScriptFunction> library;
    declareHostScriptFunctions(*this, library);
    for (auto& f : m_library)
        library.push_back(std::move(f));
    // The engine answers null for a function whose handler throws: the log says why.
    for (ScriptFunction& f : library)
        if (f.handler)
            f.handler = [name = f.name, handler = std::move(f.handler)](ScriptCall& call) {
                try {
                    return handler(call);
                } catch (...) {
                    LogCaught(logScript(), ("The script function " + name).c_str());
                    throw;
                }
            };
    m_library = std::move(library);
    m_engine = loadEngine(m_engineModule, m_engineError);
    if (m_engine) {
        std::string why;
        if (!m_engine->start(&m_library, why)) {
            m_engine = nullptr;
            m_engineError = why;
        }
    }
}

void TFormCompileAndRun::FormClose2()
{
    // Runs are on this thread, so none is active while the form goes.
    if (m_engine && !m_runActive)
        m_engine->stop();
    m_engine = nullptr;
    EventBindings.clear();
}

void TFormCompileAndRun::FormResize2()
{
    hide();
}

void TFormCompileAndRun::setVisible(bool)
{
    // The host is never shown, whatever tries to show it.
    QWidget::setVisible(false);
}

void TFormCompileAndRun::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize2();
}

void TFormCompileAndRun::setErrorReporter(std::function<void(const std::string&)> reporter)
{
    m_reportError = reporter ? std::move(reporter) : std::function<void(const std::string&)>(showErrorBox);
}

void TFormCompileAndRun::PHPCompileAndRunBeforeExecute()
{
    EventBindings.clear();
    BoundFunctionPlaces.clear();
    BaseSlotsTable.ResetAll();
}

std::string TFormCompileAndRun::RunScript(const std::string& Script, bool ReportErrors, bool Console)
{
    return RunScript(Script, ReportErrors, Console, {});
}

std::string TFormCompileAndRun::RunScript(
    const std::string& Script, bool ReportErrors, bool Console, const ScriptVariables& Variables)
{
    ScriptRunOptions options;
    options.variables = Variables;
    const ScriptRunResult result = RunScriptFile(Script, ReportErrors, Console, options);
    return result.error.empty() ? result.output : result.error;
}

std::string TFormCompileAndRun::RunFormula(const std::string& Script, const ScriptVariables& Variables)
{
    ScriptRunOptions options;
    options.variables = Variables;
    options.shareRequest = true;
    const ScriptRunResult result = RunScriptFile(Script, false, false, options);
    return result.error.empty() ? result.output : result.error;
}

ScriptRunResult TFormCompileAndRun::RunScriptFile(
    const std::string& Script, bool ReportErrors, bool Console, const ScriptRunOptions& Options)
{
    ScriptRunResult result;
    // The engine is not thread-safe: scripts run on the thread the host lives on, nowhere else.
    if (QThread::currentThread() != thread()) {
        result.error = errorText("Scripts run only on the main thread; this one was not started");
        return result;
    }
    // The engine runs one script at a time: a run started from inside another (an event of the
    // running script's windows) would wreck the running one's state.
    if (m_runActive) {
        result.error = errorText("A script is already running; this one was not started");
        if (ReportErrors)
            m_reportError(result.error);
        return result;
    }
    m_handleErrors = ReportErrors;

    std::vector<std::string> names;
    std::vector<std::string> values;
    std::string body = Script;
    ParseVarHeader(body, names, values);
    ScriptGlobals globals;
    globals.reserve(names.size() + Options.variables.size() + 2);
    for (size_t i = 0; i < names.size(); ++i)
        globals.emplace_back(std::move(names[i]), ScriptValue::text(std::move(values[i])));
    for (const auto& [name, value] : Options.variables)
        globals.emplace_back(name, ScriptValue::text(value));
    if (Options.arguments) {
        ScriptValue argv = ScriptValue::array();
        for (const std::string& a : *Options.arguments)
            argv.append(ScriptValue::text(a));
        globals.emplace_back("argv", std::move(argv));
        globals.emplace_back("argc", ScriptValue::integer(int64_t(Options.arguments->size())));
    }

    // The process's standard streams are its console here; there is none to open or release.
    (void)Console;

    // The engine goes on when the receiver of the output throws: the log says why.
    if (Options.onOutput)
        result.onOutput = [receiver = Options.onOutput](std::string_view text) {
            try {
                receiver(text);
            } catch (...) {
                LogCaught(logScript(), "Passing on a script's output");
                throw;
            }
        };
    if (!m_engine) {
        result.error = errorText(m_engineError);
    } else {
        if (body.find("<?") == std::string::npos) {
            // A file's lines count from its first: the header's line breaks stand in for it, where
            // code can take them. A formula's text keeps its lines as they are.
            std::string headerLines;
            if (Options.sourceName != "-")
                headerLines.assign(
                    size_t(std::count(Script.begin(), Script.end() - ptrdiff_t(body.size()), '\n')), '\n');
            body = "<? " + headerLines + body + " ?>";
        }
        m_runActive = true;
        m_runResult = &result;
        m_runOptions = &Options;
        m_engine->setTimeLimit(m_timeLimit);
        m_engine->setSourceName(Options.sourceName);
        try {
            m_engine->run(
                body, globals,
                [this] {
                    // The engine runs nothing when this throws: the log says why.
                    try {
                        PHPCompileAndRunBeforeExecute();
                    } catch (...) {
                        LogCaught(logScript(), "Preparing a script run");
                        throw;
                    }
                },
                Options.shareRequest, result);
        } catch (...) {
            LogCaught(logScript(), "Running a script");
            result.output.clear();
        }
        m_engine->setSourceName("-");
        m_runResult = nullptr;
        m_runOptions = nullptr;
        m_runActive = false;
        // The program's components get their own handlers back; events of script objects that
        // still fire are dropped, as no run is active.
        DisplacedEventHandlers.restoreAll();
    }

    // Shown only now, once the engine has finished with the script.
    if (!result.error.empty() && m_handleErrors)
        m_reportError(result.error);
    emit runFinished();
    return result;
}

void TFormCompileAndRun::ScriptWarning(const std::string& reason)
{
    if (!m_runActive || !m_runResult || !m_engine)
        return;
    std::string source = "-";
    uint32_t line = 0;
    m_engine->currentLocation(source, line);
    std::string text = "Warning:  ";
    if (m_currentFunction) {
        text += m_currentFunction;
        text += "(): ";
    }
    text += reason;
    text += " in ";
    text += source;
    text += " on line ";
    text += std::to_string(line);
    m_runResult->warnings.push_back(text);
    if (m_runOptions && m_runOptions->onWarning)
        m_runOptions->onWarning(text);
}

bool TFormCompileAndRun::EvalInRun(const std::string& code, const char* label, bool asFile)
{
    if (!m_engine || !m_runActive)
        return false;
    if (m_engine->evalString(code, label, asFile))
        return true;
    // The script ends: it must not stay waiting in a window it opened.
    comp::endModalLoops();
    return false;
}

bool TFormCompileAndRun::CurrentPlace(std::string& source, uint32_t& line) const
{
    return m_engine && m_runActive && m_engine->currentLocation(source, line);
}

bool TFormCompileAndRun::CallInRun(const std::string& func, const std::vector<std::string>& args)
{
    if (!m_engine || !m_runActive)
        return false;
    // The user looks for the function's name where the script bound it, not in the host's code.
    std::string source = kHostCodeLabel;
    uint32_t line = 1;
    if (const auto bound = BoundFunctionPlaces.find(ansiLowerCase(func)); bound != BoundFunctionPlaces.end()) {
        source = bound->second.first;
        line = bound->second.second;
    } else {
        CurrentPlace(source, line);
    }
    if (m_engine->callFunction(func, args, source, line))
        return true;
    comp::endModalLoops();
    return false;
}

void WarnScript(const std::string& reason)
{
    if (FormCompileAndRun)
        FormCompileAndRun->ScriptWarning(reason);
}

int RegisteredClassCount()
{
    return ScriptClassRegistry::instance().count();
}

std::string ClassNameAt(int Index)
{
    static std::string remembered;
    const auto& registry = ScriptClassRegistry::instance();
    if (Index >= 0 && Index < registry.count())
        remembered = registry.at(Index).name;
    return remembered;
}

} // namespace ql
