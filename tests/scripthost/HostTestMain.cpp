/*
 * Builds the one TFormCompileAndRun of the test binary as a gtest global environment, so it exists
 * before the first test and is destroyed after the last, and hands it to test files through host()
 * and run(). Beside the host's own functions it installs script functions that only tests call;
 * several of them call back into the same host while a script is running. The error reporter
 * records each report, and whether a run was active at that moment, into the process-wide
 * Observed, which the tests that read it must clear. host() dereferences g_host, so it is only
 * usable between the environment's SetUp and TearDown.
 */
#include "HostTest.h"

#include "TableFunc.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using ql::ScriptCall;
using ql::ScriptFunction;
using ql::ScriptParamKind;
using ql::ScriptValue;

namespace hosttest {

namespace {

// Sole owner of the host; TearDown releases it after all tests have run.
std::unique_ptr<ql::TFormCompileAndRun> g_host;

// Counts its destruction: shows that a host function's C++ frames unwound normally.
struct Guard {
    // hosteval and hostrun put one on their stack, so the count rises only when the lambda's frame
    // is left normally or by unwinding.
    ~Guard() { ++observed().guardsDestroyed; }
};

std::vector<ScriptFunction> testFunctions()
{
    std::vector<ScriptFunction> f;
    // The lookups "TEXT" and "Number" differ in case from the declared names, and this function
    // depends on parameter lookup ignoring case; for ('a', 5) it returns "a5".
    f.push_back({ "hostconcat", { { "text", ScriptParamKind::String }, { "number", ScriptParamKind::Integer } },
        [](ScriptCall& c) { return ScriptValue::text(c.text("TEXT") + std::to_string(c.integer("Number"))); } });
    // Mixes positional and keyed entries in one array: n = 3 gives 0, 10, 20 plus the key "name"
    // holding "list".
    f.push_back({ "hostlist", { { "n", ScriptParamKind::Integer } }, [](ScriptCall& c) {
                     ScriptValue a = ScriptValue::array();
                     for (int64_t i = 0; i < c.integer("n"); ++i)
                         a.append(ScriptValue::integer(i * 10));
                     a.insert("name", ScriptValue::text("list"));
                     return a;
                 } });
    f.push_back({ "hostsum", { { "values", ScriptParamKind::Array } }, [](ScriptCall& c) {
                     const ScriptValue& a = c.value("values");
                     double sum = 0;
                     // Float elements are added as they are and any other kind through toInteger;
                     // an index for which elementAt gives null is skipped, so [1, 2.5] sums to
                     // 3.5.
                     for (int64_t i = 0; i < int64_t(a.count()); ++i)
                         if (const ScriptValue* e = a.elementAt(i))
                             sum += e->kind() == ScriptValue::Kind::Float ? e->floatValue() : double(e->toInteger());
                     return ScriptValue::floating(sum);
                 } });
    // The second parameter, of any kind, is accepted but never read; only the flag decides between
    // "yes" and "no".
    f.push_back({ "hostflag", { { "flag", ScriptParamKind::Boolean }, { "any", ScriptParamKind::Any } },
        [](ScriptCall& c) { return ScriptValue::text(c.boolean("flag") ? "yes" : "no"); } });
    // Throws from inside a handler, so tests can watch what the host does with an exception that
    // leaves a script function.
    f.push_back({ "hostthrow", {}, [](ScriptCall&) -> ScriptValue { throw std::runtime_error("handler failed"); } });
    f.push_back({ "hosteval", { { "code", ScriptParamKind::String } }, [](ScriptCall& c) {
                     Guard guard;
                     std::string code = c.text("code");
                     // Evaluates code inside the run that is already calling this function, which
                     // is a nested entry into the same host.
                     return ScriptValue::boolean(host().EvalInRun(code));
                 } });
    f.push_back({ "hostrun", { { "script", ScriptParamKind::String } }, [](ScriptCall& c) {
                     Guard guard;
                     // Starts a whole new RunScript while another is still running.
                     return ScriptValue::text(host().RunScript(c.text("script"), false, false));
                 } });
    f.push_back({ "hostbind", { { "binding", ScriptParamKind::String } }, [](ScriptCall& c) {
                     host().EventBindings.push_back(c.text("binding"));
                     // Returns the number of bindings after the push, so the first call returns 1.
                     return ScriptValue::integer(int64_t(host().EventBindings.size()));
                 } });
    f.push_back(
        { "hostslot", { { "n", ScriptParamKind::Integer }, { "name", ScriptParamKind::String } }, [](ScriptCall& c) {
             // Indexing the slot touches it, which also happens when only reading; the name from
             // before the call is returned, and a null name leaves it unchanged.
             ql::TArrayList& base = host().BaseSlotsTable[int(c.integer("n"))];
             std::string before = base.Tables[0].Name;
             if (!c.value("name").isNull())
                 base.Tables[0].Name = c.text("name");
             return ScriptValue::text(before);
         } });
    return f;
}

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ql::HostOptions options;
#ifdef QL_ENGINE_MODULE
        // The engine module is set only when the build defines QL_ENGINE_MODULE; otherwise the
        // default from HostOptions stays.
        options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
#endif
        options.extraFunctions = testFunctions();
        g_host = std::make_unique<ql::TFormCompileAndRun>(std::move(options));
        // The reporter reads g_host, which is already assigned here because make_unique finished
        // before setErrorReporter is called.
        g_host->setErrorReporter([](const std::string& text) {
            observed().reported.push_back(text);
            observed().runActiveWhenReported = g_host->runActive();
        });
    }
    void TearDown() override
    {
        g_host.reset();
    }
};

// Registration happens during static initialisation; gtest takes ownership of the environment and
// calls SetUp before any test.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

} // namespace

ql::TFormCompileAndRun& host()
{
    return *g_host;
}

Observed& observed()
{
    // A function-local static is created on first use, so both the reporter and the Guard
    // destructor can reach it no matter in which order the statics are initialised.
    static Observed o;
    return o;
}

std::string run(const std::string& script)
{
    return host().RunScript(script, false, false);
}

} // namespace hosttest
