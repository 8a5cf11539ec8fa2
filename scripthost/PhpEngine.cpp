// The engine binding module: the only code that includes PHP headers. The host loads it with
// dlopen; it links the PHP embed library.
//
// Rule for every function here: a longjmp of the engine (zend_bailout) must never pass a C++ frame
// that owns objects with destructors, nor the host's frames. Every entry from the host is guarded
// with zend_try, and the function dispatcher re-raises a bailout only after its own locals are gone.
#include "RunWatchdog.h"
#include "ScriptEngine.h"

#include <sapi/embed/php_embed.h>

#include <ext/json/php_json.h>
#include <ext/pcre/php_pcre.h>
#include <ext/standard/basic_functions.h>
#include <main/php_output.h>
#include <zend_exceptions.h>
#include <zend_gc.h>
#include <zend_objects_API.h>
#include <zend_observer.h>

#include <dlfcn.h>
#include <langinfo.h>
#include <libintl.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

using ql::ScriptFunction;
using ql::ScriptParamKind;
using ql::ScriptValue;

constexpr int fatalKinds = E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_PARSE | E_RECOVERABLE_ERROR;

// Stopped until the engine starts; Ready between runs; Running during a run, Ending once an
// error has ended its script (nothing more runs in that request), until the run returns.
enum class EngineState { Stopped, Ready, Running, Ending };

// The one engine of the process; the engine itself keeps process-wide state too.
struct EngineGlobals {
    EngineState state = EngineState::Stopped;
    bool bailPending = false; // a guarded call caught a bailout that the dispatcher must pass on
    std::string* output = nullptr;
    std::string* error = nullptr;
    const std::function<void(std::string_view)>* onOutput = nullptr;
    std::string sourceName = "-"; // what error texts name the run's text by

    std::unordered_map<std::string, const ScriptFunction*> byName; // lowercase names
    std::vector<zend_function_entry> entries;
    std::vector<std::vector<zend_internal_arg_info>> argInfos;
    std::string startupLog;
    unsigned timeLimit = 0; // seconds per run, 0: none
    pthread_t engineThread {};
    uintptr_t stackFloor = 0; // a call that begins below this address ends the script
    bool stackExhausted = false;

    void (*originalErrorCb)(int, zend_string*, const uint32_t, zend_string*) = nullptr;
    // The engine's own handler of "max_execution_time", which set_time_limit() goes through too.
    decltype(zend_ini_entry::on_modify) originalTimeoutModify = nullptr;
    int (*originalRegisterExtensions)() = nullptr;
    void (*originalInterrupt)(zend_execute_data*) = nullptr;

    // The open request as it started, for runs that share it (see "Sharing a request" below).
    struct Baseline {
        std::vector<std::pair<zend_string*, zval>> globals;
        uint32_t globalsUsed = 0;
        uint32_t functions = 0;
        uint32_t classes = 0;
        uint32_t constants = 0;
        uint32_t includedFiles = 0;
        uint32_t resources = 0;
        uint32_t objects = 0;
        uint32_t iniModified = 0;
        int errorReporting = 0;
        size_t memory = 0;
    } baseline;
    // A run called a function whose effect outlives it in the request (see kStateFunctions).
    bool requestTouched = false;
    // A run ended through exit(): the engine's own unwinding, after which only a new request is sure.
    bool exited = false;
    // Original handlers of the functions in kStateFunctions, by their interned names.
    std::unordered_map<const zend_string*, zif_handler> stateHandlers;

    bool inRun() const { return state == EngineState::Running || state == EngineState::Ending; }
    bool ending() const { return state == EngineState::Ending; }
    // An error ends the running script.
    void endScript()
    {
        if (inRun())
            state = EngineState::Ending;
    }
} g;

// The C library's messages (strerror's in the engine's warnings, the loader's) reach the script's
// texts, which are Windows-1251 bytes, where the locale's own character set (UTF-8) would be
// read wrongly. While the engine runs they come in Windows-1251; the host's code, which reads
// them in the locale's, gets that back while its functions run.
class LibcMessagesIn {
public:
    explicit LibcMessagesIn(const char* codeset)
        : m_previous(current())
    {
        bind_textdomain_codeset(kDomain, codeset);
    }
    ~LibcMessagesIn() { bind_textdomain_codeset(kDomain, m_previous.c_str()); }
    LibcMessagesIn(const LibcMessagesIn&) = delete;
    LibcMessagesIn& operator=(const LibcMessagesIn&) = delete;

    static const char* localeCodeset() { return nl_langinfo(CODESET); }

private:
    static constexpr const char* kDomain = "libc";
    static std::string current()
    {
        const char* bound = bind_textdomain_codeset(kDomain, nullptr);
        return bound ? bound : localeCodeset();
    }
    std::string m_previous;
};

constexpr const char* kEngineCodeset = "CP1251";

std::string lowerAscii(const char* s, size_t n)
{
    std::string r(s, n);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

const char* kindName(int kind)
{
    switch (kind) {
    case E_ERROR:
    case E_CORE_ERROR:
    case E_COMPILE_ERROR:
    case E_USER_ERROR:
        return "Fatal error";
    case E_WARNING:
    case E_CORE_WARNING:
    case E_COMPILE_WARNING:
    case E_USER_WARNING:
        return "Warning";
    case E_PARSE:
        return "Parse error";
    case E_NOTICE:
    case E_USER_NOTICE:
    case E_STRICT:
        return "Notice";
    case E_RECOVERABLE_ERROR:
        return "Recoverable error";
    default:
        return "Unknown error";
    }
}

void storeError(const char* kind, const char* message, size_t messageLen, const char* file, uint32_t line)
{
    // The error that ended the script is the one reported; later ones (while unwinding) are not.
    if (!g.error || g.ending())
        return;
    std::string& t = *g.error;
    t.assign(kind);
    t += ":  ";
    t.append(message, messageLen);
    t += " in ";
    t += file ? file : "";
    t += " on line ";
    t += std::to_string(line);
}

// Ends the running script without a longjmp: the engine's exit unwinds the stack like an exception
// that no script code can catch.
void throwStop()
{
    if (!EG(current_execute_data) || zend_is_compiling())
        return; // the caller checks g.ending() before it executes anything
    if (EG(exception)) {
        if (zend_is_unwind_exit(EG(exception)))
            return;
        zend_clear_exception();
    }
    zend_throw_unwind_exit();
}

// What error_get_last() gives, kept as PHP's own handler keeps it: also for an error that @ or
// error_reporting() silenced.
void recordLastError(int kind, zend_string* file, uint32_t line, zend_string* message)
{
    if (PG(last_error_message))
        zend_string_release(PG(last_error_message));
    if (PG(last_error_file))
        zend_string_release(PG(last_error_file));
    PG(last_error_type) = kind;
    PG(last_error_message) = zend_string_copy(message);
    PG(last_error_file) = zend_string_copy(file ? file : ZSTR_KNOWN(ZEND_STR_UNKNOWN_CAPITALIZED));
    PG(last_error_lineno) = int(line);
}

void hostErrorCb(int type, zend_string* file, const uint32_t line, zend_string* message)
{
    if (!g.inRun()) {
        g.originalErrorCb(type, file, line, message);
        return;
    }
    const int kind = type & E_ALL;
    const bool fatal = (kind & fatalKinds) && !(type & E_DONT_BAIL);
    if (kind & (E_DEPRECATED | E_USER_DEPRECATED))
        return;
    recordLastError(kind, file, line, message);
    if (!fatal && !(EG(error_reporting) & kind))
        return; // silenced with @ or error_reporting()
    storeError(kindName(kind), ZSTR_VAL(message), ZSTR_LEN(message), file ? ZSTR_VAL(file) : "", line);
    g.endScript();
    if (fatal) {
        // The engine cannot go on after these; destructors must not run on a broken state.
        zend_objects_store_mark_destructed(&EG(objects_store));
        zend_bailout();
    }
    throwStop();
}

size_t hostWrite(const char* s, size_t n)
{
    if (g.output)
        g.output->append(s, n);
    if (g.onOutput && *g.onOutput) {
        try {
            (*g.onOutput)(std::string_view(s, n));
        } catch (...) {
            // The receiver's trouble is not the script's: the output is still collected (the host
            // logs why).
        }
    }
    return n;
}

void hostFlush(void*)
{
}

void hostLog(const char* message, int)
{
    g.startupLog += message;
    g.startupLog += '\n';
}

// Turns an exception that reached the top of the script into the run's error text.
void reportException()
{
    zend_object* ex = EG(exception);
    if (!ex)
        return;
    if (zend_is_unwind_exit(ex) || zend_is_graceful_exit(ex)) {
        g.exited = true;
        zend_clear_exception();
        return;
    }
    if (!g.ending()) {
        EG(exception) = nullptr;
        zend_class_entry* base = zend_get_exception_base(ex);
        zval rv1, rv2, rv3;
        zval* msg = zend_read_property_ex(base, ex, ZSTR_KNOWN(ZEND_STR_MESSAGE), 1, &rv1);
        zval* file = zend_read_property_ex(base, ex, ZSTR_KNOWN(ZEND_STR_FILE), 1, &rv2);
        zval* line = zend_read_property_ex(base, ex, ZSTR_KNOWN(ZEND_STR_LINE), 1, &rv3);
        zend_string* m = zval_get_string(msg);
        zend_string* f = zval_get_string(file);
        const zend_long l = zval_get_long(line);
        if (ex->ce == zend_ce_parse_error) {
            storeError("Parse error", ZSTR_VAL(m), ZSTR_LEN(m), ZSTR_VAL(f), uint32_t(l));
        } else if (ex->ce == zend_ce_compile_error) {
            storeError("Fatal error", ZSTR_VAL(m), ZSTR_LEN(m), ZSTR_VAL(f), uint32_t(l));
        } else {
            std::string text = "Uncaught ";
            text.append(ZSTR_VAL(ex->ce->name), ZSTR_LEN(ex->ce->name));
            text += ": ";
            text.append(ZSTR_VAL(m), ZSTR_LEN(m));
            storeError("Fatal error", text.data(), text.size(), ZSTR_VAL(f), uint32_t(l));
        }
        zend_string_release(m);
        zend_string_release(f);
        g.endScript();
        EG(exception) = ex;
    }
    zend_clear_exception();
}

// ---- values between the engine and the host ----

ScriptValue fromZval(zval* z)
{
    ZVAL_DEREF(z);
    switch (Z_TYPE_P(z)) {
    case IS_FALSE:
        return ScriptValue::boolean(false);
    case IS_TRUE:
        return ScriptValue::boolean(true);
    case IS_LONG:
        return ScriptValue::integer(Z_LVAL_P(z));
    case IS_DOUBLE:
        return ScriptValue::floating(Z_DVAL_P(z));
    case IS_STRING:
        return ScriptValue::text(std::string(Z_STRVAL_P(z), Z_STRLEN_P(z)));
    case IS_ARRAY: {
        ScriptValue a = ScriptValue::array();
        zend_ulong index;
        zend_string* key;
        zval* item;
        ZEND_HASH_FOREACH_KEY_VAL(Z_ARRVAL_P(z), index, key, item)
        {
            if (key)
                a.insert(std::string(ZSTR_VAL(key), ZSTR_LEN(key)), fromZval(item));
            else
                a.insert(int64_t(index), fromZval(item));
        }
        ZEND_HASH_FOREACH_END();
        return a;
    }
    case IS_RESOURCE:
        return ScriptValue::resource(Z_RES_HANDLE_P(z));
    case IS_OBJECT:
        return ScriptValue::object();
    default:
        return ScriptValue();
    }
}

// Plain C-style recursion: no destructors in these frames, so a memory-limit bailout is harmless.
void toZval(const ScriptValue& v, zval* z)
{
    switch (v.kind()) {
    case ScriptValue::Kind::Boolean:
        ZVAL_BOOL(z, v.boolValue());
        break;
    case ScriptValue::Kind::Integer:
    case ScriptValue::Kind::Resource:
        ZVAL_LONG(z, zend_long(v.intValue()));
        break;
    case ScriptValue::Kind::Float:
        ZVAL_DOUBLE(z, v.floatValue());
        break;
    case ScriptValue::Kind::Text:
        ZVAL_STRINGL(z, v.textValue().data(), v.textValue().size());
        break;
    case ScriptValue::Kind::Array: {
        array_init_size(z, uint32_t(v.count()));
        for (const auto& item : v.items()) {
            zval e;
            toZval(item.value, &e);
            if (item.hasName)
                zend_symtable_str_update(Z_ARRVAL_P(z), item.name.data(), item.name.size(), &e);
            else
                zend_hash_index_update(Z_ARRVAL_P(z), zend_ulong(item.index), &e);
        }
        break;
    }
    default:
        ZVAL_NULL(z);
    }
}

bool kindAccepts(ScriptParamKind kind, zval* z)
{
    ZVAL_DEREF(z);
    const int t = Z_TYPE_P(z);
    if (t == IS_NULL || kind == ScriptParamKind::Any)
        return true;
    switch (kind) {
    case ScriptParamKind::String:
        return t == IS_STRING;
    case ScriptParamKind::Integer:
        return t == IS_LONG || t == IS_FALSE || t == IS_TRUE || t == IS_RESOURCE;
    case ScriptParamKind::Boolean:
        return t == IS_FALSE || t == IS_TRUE;
    case ScriptParamKind::Array:
        return t == IS_ARRAY;
    default:
        return true;
    }
}

bool setResult(const ScriptValue& v, zval* rv)
{
    volatile bool ok = true;
    zend_try
    {
        toZval(v, rv);
    }
    zend_catch
    {
        ok = false;
    }
    zend_end_try();
    return ok;
}

// Everything with destructors lives here; returns false when a bailout must be passed on.
bool callHostFunction(zend_execute_data* execute_data, zval* return_value)
{
    zend_string* fname = execute_data->func->common.function_name;
    auto found = g.byName.find(lowerAscii(ZSTR_VAL(fname), ZSTR_LEN(fname)));
    if (found == g.byName.end())
        return true;
    const ScriptFunction& fn = *found->second;
    const uint32_t argc = ZEND_NUM_ARGS();
    if (argc != fn.params.size()) {
        zend_error(E_WARNING, "Wrong parameter count for %s()", fn.name.c_str());
        return true;
    }
    std::vector<ScriptValue> args;
    args.reserve(argc);
    for (uint32_t i = 0; i < argc; ++i) {
        zval* a = ZEND_CALL_ARG(execute_data, i + 1);
        if (!kindAccepts(fn.params[i].kind, a)) {
            zend_error(E_WARNING, "Wrong parameter type for %s()", fn.name.c_str());
            return true;
        }
        args.push_back(fromZval(a));
    }
    ScriptValue result;
    try {
        const LibcMessagesIn hostCode(LibcMessagesIn::localeCodeset());
        ql::ScriptCall call(fn.params, std::move(args));
        if (fn.handler)
            result = fn.handler(call);
    } catch (...) {
        // A failing handler gives the script null and the script goes on (the host logs why).
        result = ScriptValue();
    }
    if (g.bailPending)
        return false;
    if (!EG(exception) && !setResult(result, return_value))
        return false;
    return true;
}

ZEND_FUNCTION(ql_host_dispatch)
{
    if (!callHostFunction(execute_data, return_value)) {
        g.bailPending = false;
        zend_bailout();
    }
}

// Compiles and runs code inside the running script, like eval() (plain code) or include (a file's
// text) at the current call.
bool evalInScript(const std::string& code, const char* label, bool asFile)
{
    zend_string* src = zend_string_init(code.data(), code.size(), 0);
    zend_op_array* op = zend_compile_string(
        src, label, asFile ? ZEND_COMPILE_POSITION_AT_OPEN_TAG : ZEND_COMPILE_POSITION_AFTER_OPEN_TAG);
    zend_string_release(src);
    if (!op) {
        // A parse error ends the script; it is not an exception that the script may catch.
        if (EG(exception) && !zend_is_unwind_exit(EG(exception))) {
            reportException();
            zend_throw_unwind_exit();
        }
        return false;
    }
    bool ok = false;
    if (!g.ending() && !EG(exception)) {
        zval rv;
        ZVAL_UNDEF(&rv);
        op->scope = zend_get_executed_scope();
        zend_try
        {
            zend_execute(op, &rv);
        }
        zend_catch
        {
            destroy_op_array(op);
            efree_size(op, sizeof(zend_op_array));
            zend_bailout();
        }
        zend_end_try();
        zval_ptr_dtor(&rv);
        ok = !EG(exception) && !g.ending();
    } else {
        throwStop();
    }
    destroy_op_array(op);
    efree_size(op, sizeof(zend_op_array));
    return ok;
}

bool isScriptIdentifier(const std::string& name)
{
    auto start = [](unsigned char c) { return c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80; };
    if (name.empty() || !start(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name)
        if (!start(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

// Ends the script with the engine's complaint about a call of a function that does not exist.
void reportUndefinedFunction(const char* name, size_t nameLen, const char* label, uint32_t line)
{
    zend_string* message = zend_strpprintf(0, "Call to undefined function %.*s()", int(nameLen), name);
    storeError("Fatal error", ZSTR_VAL(message), ZSTR_LEN(message), label, line);
    zend_string_release(message);
    g.endScript();
    throwStop();
}

// Calls a function of the script with text arguments. Nothing here owns a destructor: a bailout
// inside the call may pass these frames.
bool callInScript(
    const char* name, size_t nameLen, const std::string* args, uint32_t argc, const char* label, uint32_t line)
{
    zend_string* key = zend_string_init(name, nameLen, 0);
    zend_string* lower = zend_string_tolower(key);
    zend_string_release(key);
    zend_function* fn = static_cast<zend_function*>(zend_hash_find_ptr(EG(function_table), lower));
    zend_string_release(lower);
    if (!fn) {
        reportUndefinedFunction(name, nameLen, label, line);
        return false;
    }
    zval* params = argc ? static_cast<zval*>(safe_emalloc(argc, sizeof(zval), 0)) : nullptr;
    for (uint32_t i = 0; i < argc; ++i)
        ZVAL_STRINGL(&params[i], args[i].data(), args[i].size());
    zval rv;
    ZVAL_UNDEF(&rv);
    zend_call_known_function(fn, nullptr, nullptr, &rv, argc, params, nullptr);
    zval_ptr_dtor(&rv);
    for (uint32_t i = 0; i < argc; ++i)
        zval_ptr_dtor(&params[i]);
    if (params)
        efree(params);
    // An exception that leaves the handler ends the run like an error; the script cannot catch it.
    if (EG(exception) && !zend_is_unwind_exit(EG(exception))) {
        reportException();
        throwStop();
    }
    return !EG(exception) && !g.ending();
}

// ---- the C stack ----
// The engine's own calls between script functions do not nest C frames, but a script function
// that a native function calls back (array_map, usort, a magic method) does: recursion through
// them would run the thread's stack out and end the process. Every call that begins with less
// than a reserve of stack left ends the script with an error instead; the check at the start of
// the call only raises a flag, and the engine throws at its next safe point, the function's
// entry.

constexpr size_t kStackReserveMin = size_t(512) * 1024;

// The lowest address the engine's thread may call down to, or 0 when its stack is not known.
uintptr_t stackFloorOfThisThread()
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return 0;
    void* low = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0 && low && size > 0;
    pthread_attr_destroy(&attr);
    if (!known)
        return 0;
    const size_t reserve = std::max(kStackReserveMin, size / 8);
    return size > reserve * 2 ? reinterpret_cast<uintptr_t>(low) + reserve : 0;
}

void checkStackAtCall(zend_execute_data*)
{
    if (!g.inRun() || g.stackFloor == 0)
        return;
    if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < g.stackFloor) {
        g.stackExhausted = true;
        zend_atomic_bool_store_ex(&EG(vm_interrupt), true);
    }
}

zend_observer_fcall_handlers observeCall(zend_execute_data*)
{
    return { checkStackAtCall, nullptr };
}

void onInterrupt(zend_execute_data* execute_data)
{
    if (g.originalInterrupt)
        g.originalInterrupt(execute_data);
    if (!g.stackExhausted)
        return;
    g.stackExhausted = false;
    if (!EG(exception))
        zend_throw_error(nullptr, "Maximum call stack size reached. Infinite recursion?");
}

zend_result hostModuleStartup(int, int)
{
    // Observers are registered while the modules start, before any code is compiled.
    zend_observer_fcall_register(observeCall);
    return SUCCESS;
}

// A run under the host's limit keeps that limit: set_time_limit() and ini_set() of
// "max_execution_time" change the setting's text but neither the limit nor its message, and arm
// no CPU-time timer of the engine (whose second signal would end the whole process).
ZEND_INI_MH(hostTimeoutModify)
{
    if (g.inRun() && g.timeLimit > 0)
        return SUCCESS;
    return g.originalTimeoutModify ? g.originalTimeoutModify(entry, new_value, mh_arg1, mh_arg2, mh_arg3, stage)
                                   : SUCCESS;
}

void takeOverTimeoutSetting()
{
    auto* entry = static_cast<zend_ini_entry*>(
        zend_hash_str_find_ptr(EG(ini_directives), "max_execution_time", sizeof("max_execution_time") - 1));
    if (!entry || entry->on_modify == hostTimeoutModify)
        return;
    g.originalTimeoutModify = entry->on_modify;
    entry->on_modify = hostTimeoutModify;
}

int registerExtensions()
{
    if (g.originalRegisterExtensions() == FAILURE)
        return FAILURE;
    // Loaded by hand: the engine's own loader asks for RTLD_DEEPBIND, which sanitizers refuse.
    for (const char* name : { "ctype", "iconv", "mbstring" }) {
        std::string path = std::string(PHP_EXTENSION_DIR) + "/" + name + ".so";
        if (zend_hash_str_exists(&module_registry, name, strlen(name)))
            continue;
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
        if (!handle) {
            const char* why = dlerror();
            g.startupLog += std::string("Cannot load extension ") + path + ": " + (why ? why : "") + "\n";
            continue;
        }
        auto getModule = reinterpret_cast<zend_module_entry* (*)()>(dlsym(handle, "get_module"));
        zend_module_entry* m = getModule ? getModule() : nullptr;
        if (!m || m->zend_api != ZEND_MODULE_API_NO || strcmp(m->build_id, ZEND_MODULE_BUILD_ID) != 0) {
            g.startupLog += std::string("Extension ") + path + " does not fit this engine\n";
            dlclose(handle);
            continue;
        }
        m->type = MODULE_PERSISTENT;
        m->module_number = zend_next_free_module();
        m->handle = handle;
        if (!zend_register_module_ex(m))
            dlclose(handle);
    }
    return SUCCESS;
}

zend_module_entry hostModule = {
    STANDARD_MODULE_HEADER,
    "quillane",
    nullptr, // functions, filled before start
    hostModuleStartup,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "1.0",
    STANDARD_MODULE_PROPERTIES,
};

int hostStartup(sapi_module_struct* m)
{
    // Our settings only: the system php.ini is not read, so they win on every machine.
    static const char ourIni[] = "html_errors=0\n"
                                 "implicit_flush=1\n"
                                 "output_buffering=0\n"
                                 "max_execution_time=0\n"
                                 // A second timeout signal would end the whole process.
                                 "hard_timeout=0\n"
                                 "max_input_time=-1\n"
                                 "register_argc_argv=0\n"
                                 "display_errors=0\n"
                                 "display_startup_errors=0\n"
                                 "log_errors=0\n"
                                 "error_reporting=E_ALL\n"
                                 "short_open_tag=1\n"
                                 "default_charset=Windows-1251\n";
    free(m->ini_entries);
    m->ini_entries = strdup(ourIni);
    return php_module_startup(m, &hostModule);
}

void buildFunctionTable(const std::vector<ScriptFunction>& functions)
{
    g.entries.clear();
    g.argInfos.clear();
    g.byName.clear();
    g.argInfos.reserve(functions.size());
    for (const auto& fn : functions) {
        std::vector<zend_internal_arg_info> info;
        // Element 0 holds the required count; 0 so that our own count check gives the warning.
        info.push_back({ reinterpret_cast<const char*>(uintptr_t(0)), ZEND_TYPE_INIT_NONE(0), nullptr });
        for (const auto& p : fn.params)
            info.push_back({ p.name.c_str(), ZEND_TYPE_INIT_NONE(0), nullptr });
        g.argInfos.push_back(std::move(info));
        g.entries.push_back(
            { fn.name.c_str(), ZEND_FN(ql_host_dispatch), g.argInfos.back().data(), uint32_t(fn.params.size()), 0 });
        g.byName[lowerAscii(fn.name.data(), fn.name.size())] = &fn;
    }
    g.entries.push_back({ nullptr, nullptr, nullptr, 0, 0 });
    hostModule.functions = g.entries.data();
}

// Each guarded step is its own function with one zend_try and nothing to destroy.
zend_op_array* compileAndRun(const std::string& body)
{
    zend_op_array* volatile op = nullptr;
    zend_try
    {
        zend_string* src = zend_string_init(body.data(), body.size(), 0);
        op = zend_compile_string(src, g.sourceName.c_str(), ZEND_COMPILE_POSITION_AT_OPEN_TAG);
        zend_string_release(src);
        if (op && !g.ending() && !EG(exception)) {
            zval rv;
            ZVAL_UNDEF(&rv);
            zend_execute(op, &rv);
            zval_ptr_dtor(&rv);
        }
        reportException();
    }
    zend_end_try();
    return op;
}

void destroyOpArray(zend_op_array* op)
{
    zend_try
    {
        destroy_op_array(op);
        efree_size(op, sizeof(zend_op_array));
    }
    zend_end_try();
}

void endOutput()
{
    zend_try
    {
        php_output_end_all();
    }
    zend_end_try();
}

void startRequest()
{
    zend_try
    {
        php_request_startup();
        SG(headers_sent) = 1;
        SG(request_info).no_headers = 1;
    }
    zend_end_try();
}

// On the watchdog's thread: the engine's own timeout path, without its CPU-time timer. The VM
// sees the flags at its next jump or call and raises the time-limit error; the signal wakes a
// script that sleeps or waits in a system call.
void expireRun()
{
    zend_atomic_bool_store_ex(&EG(timed_out), true);
    zend_atomic_bool_store_ex(&EG(vm_interrupt), true);
    ql::InterruptThread(g.engineThread);
}

ql::RunWatchdog& watchdog()
{
    static ql::RunWatchdog dog(expireRun);
    return dog;
}

// ---- Sharing a request ----
// Starting and ending the engine's request costs many times what a short formula does. Runs that
// may share (formulas) therefore run one after another in the open request, and each still starts
// from what a new request gives: after it, the globals it made are removed (their destructors run
// within its time limit) and its output buffers are ended; a run that left anything else behind
// ends the request as a run of its own would, and the next run gets a new one. Left behind counts:
// an error or exit(); a function, class or constant declared; a file included; an object or
// resource still alive after a collection of cycles; a global of the request's own changed; an
// ini setting, error or exception handler, shutdown or tick function set; a changed locale, umask
// or environment; strtok() state; the last error of json, pcre or the engine; a call of one of
// kStateFunctions; a request grown past kSharedRequestMemory.

// Built-in functions whose effect stays in the request where the checks below do not see it.
constexpr const char* kStateFunctions[] = { "mt_srand", "srand", "date_default_timezone_set", "spl_autoload_register",
    "spl_autoload_unregister", "spl_autoload_extensions", "stream_wrapper_register", "stream_register_wrapper",
    "stream_wrapper_unregister", "stream_wrapper_restore", "stream_filter_register", "mb_internal_encoding",
    "mb_regex_encoding", "mb_substitute_character", "mb_detect_order", "mb_http_output", "mb_regex_set_options",
    "mb_language", "ob_implicit_flush", "header", "header_remove", "header_register_callback", "http_response_code",
    "setcookie", "setrawcookie", "set_error_handler", "set_exception_handler", "register_shutdown_function",
    "register_tick_function", "ini_set", "ini_alter", "ini_restore", "set_time_limit", "set_include_path", "putenv",
    "setlocale", "umask", "iconv_set_encoding", "assert_options", "libxml_use_internal_errors",
    "libxml_set_external_entity_loader", "libxml_set_streams_context", "gc_disable", "gc_enable",
    "stream_context_set_default", "stream_context_get_default", "output_add_rewrite_var", "output_reset_rewrite_vars" };
// And every function whose name starts so.
constexpr const char* kStatePrefixes[] = { "session_" };

// How far a shared request's memory may grow (literals of every formula stay interned in it).
constexpr size_t kSharedRequestMemory = size_t(8) * 1024 * 1024;

ZEND_FUNCTION(ql_state_marker)
{
    g.requestTouched = true;
    const auto found = g.stateHandlers.find(execute_data->func->common.function_name);
    if (found != g.stateHandlers.end())
        found->second(execute_data, return_value);
}

bool isStateFunction(const zend_string* name)
{
    const std::string lower = lowerAscii(ZSTR_VAL(name), ZSTR_LEN(name));
    for (const char* f : kStateFunctions)
        if (lower == f)
            return true;
    for (const char* prefix : kStatePrefixes)
        if (lower.rfind(prefix, 0) == 0)
            return true;
    return false;
}

void installStateMarkers()
{
    g.stateHandlers.clear();
    void* item = nullptr;
    ZEND_HASH_FOREACH_PTR(CG(function_table), item)
    {
        auto* fn = static_cast<zend_function*>(item);
        if (fn->type != ZEND_INTERNAL_FUNCTION || !fn->common.function_name
            || !isStateFunction(fn->common.function_name))
            continue;
        g.stateHandlers.emplace(fn->common.function_name, fn->internal_function.handler);
        fn->internal_function.handler = ZEND_FN(ql_state_marker);
    }
    ZEND_HASH_FOREACH_END();
}

uint32_t liveObjects()
{
    uint32_t n = 0;
    const zend_objects_store& store = EG(objects_store);
    for (uint32_t i = 1; i < store.top; ++i)
        if (IS_OBJ_VALID(store.object_buckets[i]))
            ++n;
    return n;
}

uint32_t modifiedIniCount()
{
    return EG(modified_ini_directives) ? zend_hash_num_elements(EG(modified_ini_directives)) : 0;
}

void takeBaseline()
{
    auto& b = g.baseline;
    b.globals.clear();
    zend_string* key = nullptr;
    zval* value = nullptr;
    ZEND_HASH_FOREACH_STR_KEY_VAL(&EG(symbol_table), key, value)
    {
        b.globals.emplace_back(key, *value);
    }
    ZEND_HASH_FOREACH_END();
    b.globalsUsed = EG(symbol_table).nNumOfElements;
    b.functions = zend_hash_num_elements(EG(function_table));
    b.classes = zend_hash_num_elements(EG(class_table));
    b.constants = zend_hash_num_elements(EG(zend_constants));
    b.includedFiles = zend_hash_num_elements(&EG(included_files));
    b.resources = zend_hash_num_elements(&EG(regular_list));
    b.objects = liveObjects();
    b.iniModified = modifiedIniCount();
    b.errorReporting = EG(error_reporting);
    b.memory = zend_memory_usage(false);
    g.requestTouched = false;
    g.exited = false;
}

bool sameValue(const zval& a, const zval& b)
{
    return Z_TYPE_INFO(a) == Z_TYPE_INFO(b) && std::memcmp(&a.value, &b.value, sizeof(a.value)) == 0;
}

// The request's own globals are all there, unchanged; the others, in the order they were made,
// go to extra (their keys held).
bool globalsAsStarted(std::vector<std::pair<zend_string*, zend_ulong>>* extra)
{
    const auto& base = g.baseline.globals;
    size_t matched = 0;
    zend_string* key = nullptr;
    zend_ulong index = 0;
    zval* value = nullptr;
    bool same = true;
    ZEND_HASH_FOREACH_KEY_VAL(&EG(symbol_table), index, key, value)
    {
        const auto found = key ? std::find_if(base.begin(), base.end(),
                               [key](const auto& entry) { return zend_string_equals(entry.first, key); })
                               : base.end();
        if (found != base.end()) {
            same = same && sameValue(found->second, *value);
            ++matched;
        } else if (extra) {
            extra->emplace_back(key ? zend_string_copy(key) : nullptr, index);
        } else {
            same = false;
        }
    }
    ZEND_HASH_FOREACH_END();
    return same && matched == base.size();
}

// Removes what the run added to the globals, latest first as a request's end would, and ends its
// output buffers. False when that needs a new request (an auto-global the run brought in, an
// error or bailout on the way).
bool removeWhatTheRunLeft()
{
    std::vector<std::pair<zend_string*, zend_ulong>> extra;
    bool clean = globalsAsStarted(&extra);
    volatile bool bailed = false;
    zend_try
    {
        for (auto it = extra.rbegin(); it != extra.rend(); ++it) {
            if (it->first && zend_hash_exists(CG(auto_globals), it->first)) {
                clean = false; // created once per request: deleting it would lose it for good
                continue;
            }
            if (it->first)
                zend_hash_del(&EG(symbol_table), it->first);
            else
                zend_hash_index_del(&EG(symbol_table), it->second);
        }
        php_output_end_all();
        if (liveObjects() != g.baseline.objects) {
            zend_gc_collect_cycles();
            php_output_end_all();
        }
    }
    zend_catch
    {
        bailed = true;
    }
    zend_end_try();
    for (auto& [key, index] : extra)
        if (key)
            zend_string_release(key);
    return clean && !bailed;
}

// The request holds nothing of the run that has just ended.
bool requestAsStarted()
{
    const auto& b = g.baseline;
    return !g.ending() && !g.exited && !g.requestTouched && !EG(exception) && php_output_get_level() == 0
        && globalsAsStarted(nullptr) && zend_hash_num_elements(EG(function_table)) == b.functions
        && zend_hash_num_elements(EG(class_table)) == b.classes
        && zend_hash_num_elements(EG(zend_constants)) == b.constants
        && zend_hash_num_elements(&EG(included_files)) == b.includedFiles
        && zend_hash_num_elements(&EG(regular_list)) == b.resources && liveObjects() == b.objects
        && modifiedIniCount() == b.iniModified && EG(error_reporting) == b.errorReporting
        && Z_TYPE(EG(user_error_handler)) == IS_UNDEF && Z_TYPE(EG(user_exception_handler)) == IS_UNDEF
        && zend_stack_is_empty(&EG(user_error_handlers)) && zend_stack_is_empty(&EG(user_exception_handlers))
        && !BG(user_shutdown_function_names) && !BG(user_tick_functions) && zend_hash_num_elements(&BG(putenv_ht)) == 0
        && !BG(locale_changed) && BG(umask) == -1 && !BG(strtok_string) && !PG(last_error_message)
        && JSON_G(error_code) == PHP_JSON_ERROR_NONE && PCRE_G(error_code) == PHP_PCRE_NO_ERROR
        && zend_memory_usage(false) < b.memory + kSharedRequestMemory;
}

class PhpEngine final : public ql::ScriptEngine {
public:
    bool start(const std::vector<ScriptFunction>* functions, std::string& error) override
    {
        if (g.state != EngineState::Stopped) {
            error = "the script engine is already started";
            return false;
        }
        buildFunctionTable(*functions);
        g.startupLog.clear();

        php_embed_module.ub_write = hostWrite;
        php_embed_module.flush = hostFlush;
        php_embed_module.log_message = hostLog;
        php_embed_module.startup = hostStartup;
        php_embed_module.php_ini_ignore = 1;
        php_embed_module.php_ini_ignore_cwd = 1;
        g.originalRegisterExtensions = php_register_internal_extensions_func;
        php_register_internal_extensions_func = registerExtensions;

        static char arg0[] = "quillane";
        static char* argv[] = { arg0, nullptr };
        const LibcMessagesIn engineCode(kEngineCodeset);
        if (php_embed_init(1, argv) == FAILURE) {
            error = "the script engine did not start";
            if (!g.startupLog.empty())
                error += ": " + g.startupLog;
            return false;
        }
        g.originalErrorCb = zend_error_cb;
        zend_error_cb = hostErrorCb;
        g.originalInterrupt = zend_interrupt_function;
        zend_interrupt_function = onInterrupt;
        g.stackFloor = stackFloorOfThisThread();
        takeOverTimeoutSetting();
        installStateMarkers();
        g.state = EngineState::Ready;
        // The engine's start opened the request that the first run uses.
        SG(headers_sent) = 1;
        SG(request_info).no_headers = 1;
        takeBaseline();
        return true;
    }

    void stop() override
    {
        if (g.state != EngineState::Ready)
            return;
        watchdog().shutdown();
        zend_error_cb = g.originalErrorCb;
        zend_interrupt_function = g.originalInterrupt;
        php_embed_shutdown();
        php_register_internal_extensions_func = g.originalRegisterExtensions;
        g.state = EngineState::Stopped;
    }

    void run(const std::string& body, const ql::ScriptGlobals& globals, const std::function<void()>& beforeExecute,
        bool mayShareRequest, ql::ScriptRunResult& result) override
    {
        if (g.state != EngineState::Ready)
            return;
        const LibcMessagesIn engineCode(kEngineCodeset);
        g.state = EngineState::Running;
        g.bailPending = false;
        g.output = &result.output;
        g.error = &result.error;
        g.onOutput = &result.onOutput;
        g.stackExhausted = false;

        // Warnings name the function that raised them only once the request counts as started.
        PG(during_request_startup) = 0;
        // The peak of the formulas before is none of this one's business.
        if (mayShareRequest)
            zend_memory_reset_peak_usage();
        EG(exit_status) = 0;
        setGlobals(globals);
        bool ready = true;
        try {
            if (beforeExecute)
                beforeExecute();
        } catch (...) {
            ready = false; // the host could not prepare the run (and logs why): nothing runs, no output
        }
        bool endRequest = !mayShareRequest || !ready;
        if (ready) {
            armTimeLimit();
            execute(body);
            // Still under the time limit: what the run left is removed within it.
            if (!endRequest)
                endRequest = !result.error.empty() || !removeWhatTheRunLeft() || !requestAsStarted();
        }
        // Ends the script's request here: its destructors and shutdown functions belong to this run.
        if (endRequest)
            php_request_shutdown(nullptr);
        disarmTimeLimit();
        // An exit() of a shutdown function or destructor counts too, as it does for PHP's own runner.
        if (result.error.empty())
            result.exitStatus = int(EG(exit_status));

        g.state = EngineState::Ready;
        g.output = nullptr;
        g.error = nullptr;
        g.onOutput = nullptr;
        if (endRequest)
            prepareRequest();
        // An error replaces the output: what was written before it is discarded.
        if (!result.error.empty())
            result.output.clear();
    }

    bool running() const override { return g.inRun(); }

    void setTimeLimit(unsigned seconds) override { g.timeLimit = seconds; }

    void setSourceName(const std::string& name) override { g.sourceName = name.empty() ? "-" : name; }

    bool currentLocation(std::string& source, uint32_t& line) const override
    {
        if (!g.inRun() || !EG(current_execute_data))
            return false;
        source = zend_get_executed_filename();
        line = zend_get_executed_lineno();
        return true;
    }

    bool evalString(const std::string& code, const std::string& label, bool asFile) override
    {
        if (!g.inRun() || g.ending() || g.bailPending || EG(exception) || !EG(current_execute_data))
            return false;
        const LibcMessagesIn engineCode(kEngineCodeset);
        zend_execute_data* volatile saved = EG(current_execute_data);
        volatile bool ok = false;
        zend_try
        {
            ok = evalInScript(code, label.c_str(), asFile);
        }
        zend_catch
        {
            // Passed on by the dispatcher once the host's frames are left.
            g.bailPending = true;
            g.endScript();
            EG(current_execute_data) = saved;
        }
        zend_end_try();
        return ok;
    }

    bool callFunction(
        const std::string& name, const std::vector<std::string>& args, const std::string& label, uint32_t line) override
    {
        if (!g.inRun() || g.ending() || g.bailPending || EG(exception) || !EG(current_execute_data))
            return false;
        if (!isScriptIdentifier(name)) {
            reportUndefinedFunction(name.data(), name.size(), label.c_str(), line);
            return false;
        }
        const LibcMessagesIn engineCode(kEngineCodeset);
        zend_execute_data* volatile saved = EG(current_execute_data);
        volatile bool ok = false;
        zend_try
        {
            ok = callInScript(name.data(), name.size(), args.data(), uint32_t(args.size()), label.c_str(), line);
        }
        zend_catch
        {
            // Passed on by the dispatcher once the host's frames are left.
            g.bailPending = true;
            g.endScript();
            EG(current_execute_data) = saved;
        }
        zend_end_try();
        return ok;
    }

private:
    void armTimeLimit()
    {
        if (g.timeLimit == 0)
            return;
        g.engineThread = pthread_self();
        // The error text names the limit; no CPU-time timer is armed with it.
        EG(timeout_seconds) = zend_long(g.timeLimit);
        zend_atomic_bool_store_ex(&EG(timed_out), false);
        watchdog().arm(g.timeLimit);
    }

    void disarmTimeLimit()
    {
        watchdog().disarm();
        // The next request start would arm the engine's CPU-time timer with a value left here.
        EG(timeout_seconds) = 0;
    }

    void setGlobals(const ql::ScriptGlobals& globals)
    {
        for (const auto& [name, value] : globals) {
            zval z;
            toZval(value, &z);
            zend_hash_str_update(&EG(symbol_table), name.data(), name.size(), &z);
        }
    }

    void execute(const std::string& body)
    {
        zend_op_array* op = compileAndRun(body);
        if (op)
            destroyOpArray(op);
        // Flush what ob_start() still holds; it belongs to the output of this run.
        endOutput();
    }

    // Opens the request that the next run uses, so a run pays for one start and one end.
    void prepareRequest()
    {
        std::string discard;
        g.output = &discard;
        startRequest();
        g.output = nullptr;
        takeBaseline();
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) ql::ScriptEngine* qlCreateScriptEngine()
{
    static PhpEngine engine;
    return &engine;
}
