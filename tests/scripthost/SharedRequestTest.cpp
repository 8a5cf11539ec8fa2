// Formulas share the engine's request (RunFormula) and must not notice: each starts from what a
// run of its own would, whatever the formula before it did, and gives what a run of its own gives.
#include "HostTest.h"

#include <gtest/gtest.h>

#include <string>

using hosttest::host;
using hosttest::run;

namespace {

std::string formula(const std::string& script, const ql::ScriptVariables& variables = {})
{
    return host().RunFormula(script, variables);
}

// What a formula leaves behind, and a formula that would see it. The probe's answer is compared
// with the answer of a run of its own, and the leaver's output with a run of its own as well.
struct Leaver {
    const char* name;
    std::string leaves;
    std::string probe;
};

class FreshState : public ::testing::TestWithParam<Leaver> { };

TEST_P(FreshState, TheNextFormulaSeesNothingOfIt)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    const Leaver& c = GetParam();
    const std::string alone = run(c.leaves);
    const std::string fresh = run(c.probe);
    // Twice: the first pair may meet a request that a run of its own has just opened.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(formula("echo 'warm';"), "warm");
        EXPECT_EQ(formula(c.leaves), alone);
        EXPECT_EQ(formula(c.probe), fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Formulas, FreshState,
    ::testing::Values(
        Leaver { "Function", "function f() { return 1; } echo f();", "echo function_exists('f') ? 'seen' : 'fresh';" },
        Leaver {
            "FunctionInEval", "eval('function g() {}'); echo 1;", "echo function_exists('g') ? 'seen' : 'fresh';" },
        Leaver { "Global", "$g = 5; echo $g;", "echo isset($g) || isset($GLOBALS['g']) ? 'seen' : 'fresh';" },
        Leaver { "GlobalFromAFunction", "(function () { global $h; $h = 1; $GLOBALS['i'] = 2; })(); echo 1;",
            "echo isset($GLOBALS['h']) || isset($GLOBALS['i']) ? 'seen' : 'fresh';" },
        Leaver { "StaticInAClosure", "$c = function () { static $n = 0; return ++$n; }; echo $c(), $c();",
            "$c = function () { static $n = 0; return ++$n; }; echo $c();" },
        Leaver { "Superglobal", "$_GET['x'] = 1; $_POST = [1]; echo 1;",
            "echo isset($_GET['x']) || $_POST ? 'seen' : 'fresh';" },
        Leaver { "ServerRead", "echo isset($_SERVER['PATH']) ? 1 : 0, count($_ENV) >= 0;",
            "echo isset($_SERVER['PATH']) ? 1 : 0;" },
        Leaver { "ServerEntry", "$_SERVER['zz'] = 1; echo 1;", "echo isset($_SERVER['zz']) ? 'seen' : 'fresh';" },
        Leaver { "Class", "class K { static $n = 1; } K::$n = 2; echo K::$n;",
            "echo class_exists('K', false) ? 'seen' : 'fresh';" },
        Leaver { "AnonymousClassAndAlias", "$o = new class {}; class_alias(get_class($o), 'Al'); echo 1;",
            "echo class_exists('Al', false) ? 'seen' : 'fresh';" },
        Leaver { "Constant", "const C1 = 2; define('C2', 3); echo C1 + C2;",
            "echo defined('C1') || defined('C2') ? 'seen' : 'fresh';" },
        Leaver { "OutputBufferLeftOpen", "ob_start(); echo 'kept';", "echo ob_get_level(), 'b';" },
        Leaver { "OutputCallbackLeftOpen", "ob_start(fn ($b) => strtoupper($b)); echo 'low';", "echo 'low';" },
        Leaver { "UncaughtException", "throw new Exception('e');", "echo json_encode(error_get_last()), 'fresh';" },
        Leaver { "SilencedWarning", "echo @$undefined . 'x', @file_get_contents('/nonexistent');",
            "echo json_encode(error_get_last());" },
        Leaver { "ErrorHandler", "set_error_handler(fn () => true); set_exception_handler(fn () => 1); echo 1;",
            "echo $u ?? 'x', var_export(set_error_handler(null), true);" },
        Leaver {
            "ShutdownFunction", "register_shutdown_function(function () { echo 'bye'; }); echo 'a';", "echo 'b';" },
        Leaver { "DestructorOfAGlobal", "$d = new class { function __destruct() { echo 'gone'; } }; echo 'a';",
            "echo 'b';" },
        Leaver { "CycleWithDestructor",
            "$a = new class { public $s; function __destruct() { echo 'd'; } }; $a->s = $a; unset($a); echo 'x';",
            "echo 'y';" },
        Leaver { "Resource", "$GLOBALS['f'] = fopen('php://memory', 'r'); echo 1;", "echo count(get_resources());" },
        Leaver { "IniSetting", "ini_set('precision', '3'); echo 1/3;", "echo 1/3, ini_get('precision');" },
        Leaver { "ErrorReporting", "error_reporting(0); echo 1;", "echo error_reporting();" },
        Leaver { "Strtok", "echo strtok('a b c', ' ');", "echo var_export(strtok(' '), true);" },
        Leaver { "TimeZone", "date_default_timezone_set('Asia/Tokyo'); echo 1;", "echo date_default_timezone_get();" },
        Leaver { "Autoloader", "spl_autoload_register(function ($c) { echo 'load ', $c; }); echo 1;",
            "echo class_exists('Nope') ? 1 : 0;" },
        Leaver { "Exit", "echo 'a'; exit('b');", "echo 'c';" },
        Leaver { "Environment", "putenv('QL_SHARED_X=1'); echo 1;", "echo var_export(getenv('QL_SHARED_X'), true);" },
        Leaver { "InternalEncoding", "mb_internal_encoding('UTF-8'); echo 1;", "echo mb_internal_encoding();" },
        Leaver { "JsonError", "json_decode('{'); echo json_last_error();", "echo json_last_error();" },
        Leaver { "PcreError", "preg_match('/a/u', \"\\xff\"); echo preg_last_error();", "echo preg_last_error();" },
        Leaver { "FatalError", "function f() {} function f() {}", "echo function_exists('f') ? 'seen' : 'fresh';" }),
    [](const ::testing::TestParamInfo<Leaver>& info) { return std::string(info.param.name); });

// A seed a formula set does not decide what the next one draws.
TEST(SharedRequest, ASeedIsNotPassedOn)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    const std::string seeded = run("mt_srand(7); echo mt_rand(), '/', rand();");
    EXPECT_EQ(formula("mt_srand(7); srand(7); echo 1;"), "1");
    EXPECT_NE(formula("echo mt_rand(), '/', rand();"), seeded);
}

// A formula's variables, those of its header and those handed over beside it, are its own.
TEST(SharedRequest, VariablesOfAFormulaAreGoneInTheNext)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    EXPECT_EQ(
        formula("var\r\nCOLN=3;ROWN=4;\r\nend var\r\necho $COLN, $ROWN, $param1;", { { "param1", "p;=" } }), "34p;=");
    EXPECT_EQ(formula("echo isset($COLN) || isset($ROWN) || isset($param1) ? 'seen' : 'fresh';"), "fresh");
    // Library scripts read their arguments as globals, also from their own functions.
    EXPECT_EQ(formula("function a() { global $param1; return $param1 . $GLOBALS['namefunc']; } echo a();",
                  { { "param1", "x" }, { "namefunc", "n" } }),
        "xn");
    EXPECT_EQ(formula("echo isset($param1) || isset($namefunc) ? 'seen' : 'fresh';"), "fresh");
}

// Every formula has its own limit: one that runs over it ends with the engine's text, also when it
// tries to lift it, and the formulas after it run as before.
TEST(SharedRequest, TheTimeLimitHoldsPerFormula)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    const ql::ScopedRunTimeLimit limit(host(), 1);
    for (const char* longer :
        { "set_time_limit(0); while (true) { }", "ini_set('max_execution_time', '100'); usleep(3000000); echo 'late';",
            "$d = new class { function __destruct() { while (true) { } } }; echo 'a';" }) {
        SCOPED_TRACE(longer);
        EXPECT_EQ(formula("echo 1;"), "1");
        EXPECT_EQ(formula(longer).rfind("Fatal error:  Maximum execution time of 1 second exceeded", 0), 0u);
        EXPECT_EQ(formula("echo ini_get('max_execution_time'), 2 + 2;"), "04");
    }
}

// The host's own state of a run (event bindings, base slots) starts empty for every formula too.
TEST(SharedRequest, HostStateStartsAfreshForEveryFormula)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    EXPECT_EQ(formula("echo hostbind('b:onclick::x'), hostbind('c:onclick::y');"), "12");
    EXPECT_EQ(formula("echo hostbind('d:onclick::z');"), "1");
    EXPECT_EQ(formula("echo hostslot(5, 'kept in run');"), "");
    EXPECT_EQ(formula("echo 1;"), "1");
    EXPECT_FALSE(host().BaseSlotsTable.touched(5));
}

// Formulas and scripts follow each other in any order, each with what it expects.
TEST(SharedRequest, ScriptsAndFormulasAlternate)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    EXPECT_EQ(formula("$x = 1; echo 'f';"), "f");
    EXPECT_EQ(run("echo isset($x) ? 'seen' : 'fresh'; function s() {} $y = 2;"), "fresh");
    EXPECT_EQ(formula("echo isset($y) || function_exists('s') ? 'seen' : 'fresh';"), "fresh");
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(formula("echo " + std::to_string(i) + "*2;"), std::to_string(i * 2));
}

} // namespace
