// Scripts through RunScript: outputs, error texts, clean runs, nested runs and host functions.
#include "HostTest.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using hosttest::host;
using hosttest::observed;
using hosttest::run;

namespace {

struct Case {
    const char* name;
    std::string script;
    std::string expected;
};

// Test names and listings show the case's name, not the bytes of the struct.
[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptTable : public ::testing::TestWithParam<Case> { };

TEST_P(ScriptTable, GivesOutputOrErrorText)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    EXPECT_EQ(run(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Runner, ScriptTable,
    ::testing::Values(Case { "PlainBody", "echo 1+1;", "2" },
        Case { "HeaderExample", "var\r\nA=1;B=x=y;\r\nend var\r\necho $A.$B;", "1xy" },
        Case { "FormulaHeader", "var\r\nCOLN=3;ROWN=12;\r\nend var\r\necho $COLN*$ROWN;", "36" },
        Case { "ItemWithoutEquals", "var\r\nC;\r\nend var\r\nvar_dump($C);", "string(0) \"\"\n" },
        Case { "ItemsOnSeveralLines", "var\r\nA=1;\r\nB=2;\r\nend var\r\necho $A+$B;", "3" },
        Case { "NameWithBlanks", "var\r\nmy var=5;\r\nend var\r\necho ${'my var'};", "5" },
        // Quotes, dollars, backslashes and {${...}} in a value stay plain text.
        Case { "ValueIsPlainText", "var\r\nV=a\"b'$c\\d{${phpinfo()}}`x`;\r\nend var\r\necho $V;",
            "a\"b'$c\\d{${phpinfo()}}`x`" },
        Case { "ValueDoesNotSetOtherVariables", "var\r\nV=1; $W;\r\nend var\r\necho isset($W) ? 'set' : 'unset';",
            "unset" },
        Case { "CapitalHeaderIsNoHeader", "VAR\r\nA=1;\r\nEND VAR\r\necho 5;",
            "Parse error:  syntax error, unexpected token \"var\", expecting end of file in - on line 1" },
        Case { "VarWithoutEndVar", "$variable = 3; echo $variable;", "3" },
        Case { "Template", "Hello <? echo 1; ?> and <?php echo 2; ?>.", "Hello 1 and 2." },
        Case { "TemplateAfterHeader", "var\r\nN=7;\r\nend var\r\n<b><?=$N?></b>", "\r\n<b>7</b>" },
        // "<?" anywhere makes a template, also inside a string of what was meant as code.
        Case { "OpenTagInStringMakesTemplate", "echo 'x<?y';",
            "Parse error:  syntax error, unexpected string content \";\" in - on line 1" },
        Case { "ParseError", "echo 1;\r\necho ;", "Parse error:  syntax error, unexpected token \";\" in - on line 2" },
        // A warning while compiling: nothing of the script runs.
        Case { "CompileWarning", "echo 'a';\r\necho \"\\400\";",
            "Warning:  Octal escape sequence overflow \\400 is greater than \\377 in - on line 2" },
        Case { "WarningInFunctionEndsScript", "function f() { return $u; }\r\necho 'a';\r\necho f();\r\necho 'b';",
            "Warning:  Undefined variable $u in - on line 1" },
        Case { "WarningFromEngineFunction", "echo 'a';\r\necho hex2bin('abc');\r\necho 'b';",
            "Warning:  hex2bin(): Hexadecimal input string must have an even length in - on line 2" },
        Case { "UserWarning", "echo 'a';\r\ntrigger_error('look', E_USER_WARNING);\r\necho 'b';",
            "Warning:  look in - on line 2" },
        Case { "Notice", "echo 'a'; trigger_error('careful', E_USER_NOTICE); echo 'b';",
            "Notice:  careful in - on line 1" },
        Case { "UserFatalError", "echo 'a';\r\ntrigger_error('stop', E_USER_ERROR);\r\necho 'b';",
            "Fatal error:  stop in - on line 2" },
        Case { "CompileFatalError", "function f() {}\r\nfunction f() {}",
            "Fatal error:  Cannot redeclare f() (previously declared in -:1) in - on line 2" },
        Case { "UncaughtException", "echo 'a';\r\nthrow new RuntimeException('boom');",
            "Fatal error:  Uncaught RuntimeException: boom in - on line 2" },
        Case { "UndefinedFunction", "\r\nnosuch();",
            "Fatal error:  Uncaught Error: Call to undefined function nosuch() in - on line 2" },
        Case { "CaughtExceptionGoesOn", "try { throw new Exception('x'); } catch (Exception $e) { echo 'caught'; }",
            "caught" },
        Case { "DeprecationsIgnored",
            "trigger_error('old', E_USER_DEPRECATED); $x = 'a'; echo \"${x}b\"; echo strlen(null), 'ok';", "ab0ok" },
        Case { "SilencedWarningGoesOn", "echo @$undefined . 'x';", "x" },
        // A silenced warning still leaves its reason for error_get_last(), as in PHP.
        Case { "SilencedWarningIsKept",
            "echo @$undefined . 'x';\r\n$e = error_get_last();\r\necho $e['type'], '|', $e['file'], '|', $e['line'], "
            "'|', $e['message'];",
            "x2|-|1|Undefined variable $undefined" },
        Case { "WarningLeftOutOfReportingIsKept",
            "error_reporting(E_ALL & ~E_WARNING);\r\nhex2bin('abc');\r\necho error_get_last()['message'];",
            "hex2bin(): Hexadecimal input string must have an even length" },
        Case { "SilencedCallOrDie", "@hex2bin('abc') or die('failed: ' . error_get_last()['message']);",
            "failed: hex2bin(): Hexadecimal input string must have an even length" },
        Case { "LatestSilencedWarningWins", "@hex2bin('abc'); echo @$u; echo error_get_last()['message'];",
            "Undefined variable $u" },
        Case { "ClearedReasonIsGone", "echo @$u; error_clear_last(); var_dump(error_get_last());", "NULL\n" },
        Case { "ExitKeepsOutput", "echo 'a'; exit; echo 'b';", "a" },
        Case { "OpenBufferIsFlushed", "ob_start(); echo 'kept';", "kept" },
        Case { "ShutdownFunctionBelongsToRun", "register_shutdown_function(function () { echo 'bye'; }); echo 'hi';",
            "hibye" },
        Case { "Extensions", "echo ctype_digit('123') ? 'y' : 'n', mb_strlen('abc'), iconv('UTF-8', 'ASCII', 'ab');",
            "y3ab" },
        Case { "Settings",
            "echo ini_get('short_open_tag'), ini_get('html_errors'), ini_get('implicit_flush'), '/', "
            "ini_get('max_execution_time'), '/', ini_get('default_charset');",
            "101/0/Windows-1251" },
        // Windows-1251 text passes unchanged, also through the charset-aware functions.
        Case { "AnsiBytes", "echo '\xcf\xf0\xe8', htmlspecialchars('\xe0<');", "\xcf\xf0\xe8\xe0&lt;" }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Runner, EveryRunStartsClean)
{
    EXPECT_EQ(run("function f() { return 1; } $g = 5; class K {} const C1 = 2; echo f();"), "1");
    EXPECT_EQ(run("function f() { return 2; } class K {} const C1 = 3; echo f();"), "2");
    EXPECT_EQ(run("echo isset($g) ? 'set' : 'unset', defined('C1') ? 'c' : '-';"), "unset-");
}

TEST(Runner, EngineWorksOnAfterEveryKindOfError)
{
    for (const char* bad : { "echo ;", "echo $u;", "trigger_error('x', E_USER_ERROR);", "throw new Exception('e');",
             "function f(){} function f(){}", "hosteval('function q(){} function q(){}');" }) {
        EXPECT_NE(run(bad), "") << bad;
        EXPECT_EQ(run("echo 'fine';"), "fine") << "after " << bad;
    }
}

TEST(Runner, BeforeExecuteEmptiesBindingsAndResetsUsedSlots)
{
    EXPECT_EQ(run("echo hostbind('button1:onclick::go'), hostbind('b:onclick::x');"), "12");
    EXPECT_EQ(host().EventBindings.size(), 2u);
    EXPECT_EQ(run("echo hostbind('c:onclick::y');"), "1");

    EXPECT_EQ(run("echo hostslot(5, 'kept in run');"), "");
    EXPECT_TRUE(host().BaseSlotsTable.touched(5));
    EXPECT_EQ(run("echo hostslot(5, null);"), "");
    EXPECT_EQ(run("echo 1;"), "1");
    EXPECT_FALSE(host().BaseSlotsTable.touched(5));
}

TEST(Runner, CompileWarningRunsNothing)
{
    EXPECT_EQ(run("hostbind('early');\r\necho \"\\400\";"),
        "Warning:  Octal escape sequence overflow \\400 is greater than \\377 in - on line 2");
    EXPECT_TRUE(host().EventBindings.empty());
}

TEST(Runner, NestedRunIsRefusedAndOuterRunGoesOn)
{
    observed().guardsDestroyed = 0;
    EXPECT_EQ(run("echo hostrun('echo 1;'), '|after';"),
        "Fatal error:  A script is already running; this one was not started in - on line 0|after");
    EXPECT_EQ(observed().guardsDestroyed, 1);
    EXPECT_FALSE(host().runActive());
    EXPECT_EQ(run("echo 'next';"), "next");
}

TEST(Runner, RunFromAnotherThreadIsRefused)
{
    observed().reported.clear();
    std::string text;
    std::thread worker([&] { text = host().RunScript("echo 1;", true, false); });
    worker.join();
    EXPECT_EQ(text, "Fatal error:  Scripts run only on the main thread; this one was not started in - on line 0");
    EXPECT_TRUE(observed().reported.empty()); // no message box from a worker thread
    EXPECT_EQ(run("echo 2;"), "2");
}

TEST(Runner, ErrorIsReportedAfterTheEngineFinished)
{
    observed().reported.clear();
    observed().runActiveWhenReported = true;
    const std::string text = host().RunScript("echo 'a';\r\necho $nothing;", true, false);
    EXPECT_EQ(text, "Warning:  Undefined variable $nothing in - on line 2");
    ASSERT_EQ(observed().reported.size(), 1u);
    EXPECT_EQ(observed().reported[0], text);
    EXPECT_FALSE(observed().runActiveWhenReported);

    observed().reported.clear();
    EXPECT_EQ(host().RunScript("echo 1;", true, false), "1");
    EXPECT_EQ(host().RunScript("echo ;", false, false).rfind("Parse error:  ", 0), 0u);
    EXPECT_TRUE(observed().reported.empty());
}

// Recursion through functions that call the script back (array_map, a magic method) nests the
// thread's stack: it ends the script with an error while stack is left, and the program goes on.
// The engine's own calls nest no stack and still go as deep as the script likes.
TEST(Runner, DeepRecursionEndsTheScriptNotTheProgram)
{
    const char* deep[] = {
        "function f($n) { return array_map('f', [$n + 1]); } f(0);",
        "class A { function __get($n) { return $this->{$n . 'x'}; } } echo (new A)->a;",
        "function s($n) { $a = [2, 1]; usort($a, function ($x, $y) use ($n) { s($n + 1); return $x <=> $y; }); } s(0);",
    };
    for (const char* script : deep) {
        SCOPED_TRACE(script);
        const std::string out = run(script);
        EXPECT_EQ(out.rfind("Fatal error:  Uncaught Error: Maximum call stack size reached", 0), 0u) << out;
        EXPECT_EQ(run("echo 'alive';"), "alive");
    }
    EXPECT_EQ(run("function g($n) { return $n ? g($n - 1) + 1 : 0; } echo g(50000);"), "50000");
    // Caught, the script goes on.
    EXPECT_EQ(run("function f($n) { return array_map('f', [$n + 1]); }"
                  " try { f(0); } catch (Error $e) { echo get_class($e), ' caught'; }"),
        "Error caught");
}

// A script from a file: errors name the file, the output comes as it is written (also what the
// error then discards), and a formula's text stays "-".
TEST(Runner, ScriptOfAFileNamesItAndGivesItsOutputAsWritten)
{
    ql::ScriptRunOptions options;
    options.sourceName = "/home/u/scripts/report.php";
    std::vector<std::string> pieces;
    options.onOutput = [&pieces](std::string_view piece) { pieces.emplace_back(piece); };
    const ql::ScriptRunResult r
        = host().RunScriptFile("<?php\necho 'one ';\nprint 'two';\nnosuch();\n", false, false, options);
    EXPECT_EQ(r.error,
        "Fatal error:  Uncaught Error: Call to undefined function nosuch() in /home/u/scripts/report.php on line 4");
    std::string streamed;
    for (const std::string& p : pieces)
        streamed += p;
    EXPECT_EQ(streamed, "one two");
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(run("nosuch();"), "Fatal error:  Uncaught Error: Call to undefined function nosuch() in - on line 1");

    const ql::ScriptRunResult ended = host().RunScriptFile("<?php die('bye');", false, false, options);
    EXPECT_EQ(ended.output, "bye");
    EXPECT_EQ(ended.error, "");

    // A file with a variable header counts its lines from the file's first.
    const ql::ScriptRunResult headed
        = host().RunScriptFile("var\r\nA=1;\r\nend var\r\necho $A;\r\nnosuch();", false, false, options);
    EXPECT_EQ(headed.error,
        "Fatal error:  Uncaught Error: Call to undefined function nosuch() in /home/u/scripts/report.php on line 5");
    EXPECT_EQ(run("var\r\nA=1;\r\nend var\r\necho $A;\r\nnosuch();"),
        "Fatal error:  Uncaught Error: Call to undefined function nosuch() in - on line 3");
}

TEST(HostFunctions, ArgumentsAndResults)
{
    EXPECT_EQ(run("echo hostconcat('n', 5), hostconcat(null, true), HOSTCONCAT('c', null);"),
        "n5"
        "1"
        "c0");
    EXPECT_EQ(run("$a = hostlist(3); echo count($a), $a[0], $a[1], $a[2], $a['name'];"), "401020list");
    EXPECT_EQ(run("echo hostsum([1, 2.5, 3]), '/', hostsum([5 => 1, 0 => 2]), '/', hostsum(null);"), "6.5/2/0");
    EXPECT_EQ(run("echo hostflag(true, [1]), hostflag(false, new stdClass), hostflag(null, 1.5);"), "yesnono");
}

TEST(HostFunctions, WrongCountOrKindEndsScriptWithWarning)
{
    EXPECT_EQ(
        run("echo 'a';\r\necho hostconcat('x');"), "Warning:  Wrong parameter count for hostconcat() in - on line 2");
    EXPECT_EQ(run("echo hostconcat('x', 1, 2);"), "Warning:  Wrong parameter count for hostconcat() in - on line 1");
    EXPECT_EQ(run("echo hostconcat('x', 1.5);"), "Warning:  Wrong parameter type for hostconcat() in - on line 1");
    EXPECT_EQ(run("echo hostconcat(5, 1);"), "Warning:  Wrong parameter type for hostconcat() in - on line 1");
    EXPECT_EQ(run("echo hostflag(1, 1);"), "Warning:  Wrong parameter type for hostflag() in - on line 1");
    EXPECT_EQ(run("echo hostsum('1,2');"), "Warning:  Wrong parameter type for hostsum() in - on line 1");
    // Silenced, the call gives null and the script goes on.
    EXPECT_EQ(run("var_dump(@hostconcat('x')); echo 'on';"), "NULL\non");
}

TEST(HostFunctions, FailingHandlerGivesNull)
{
    EXPECT_EQ(run("var_dump(hostthrow()); echo 'on';"), "NULL\non");
}

TEST(HostFunctions, EvaluatedCodeRunsAtThePlaceOfTheCall)
{
    EXPECT_EQ(run("hosteval('function g() { return 5; } $h = 6;'); echo g(), $h;"), "56");
    EXPECT_EQ(run("function outer() { $local = 'l'; hosteval('echo $local;'); } outer();"), "l");
    EXPECT_EQ(run("$r = hosteval('throw new Exception(\"inner\");');"),
        "Fatal error:  Uncaught Exception: inner in PHP quillane machine on line 1");
}

TEST(HostFunctions, ErrorsInEvaluatedCodeEndTheScript)
{
    observed().guardsDestroyed = 0;
    EXPECT_EQ(run("echo 'a';\r\nhosteval(\"echo 1;\\n echo ;\");\r\necho 'b';"),
        "Parse error:  syntax error, unexpected token \";\" in PHP quillane machine on line 2");
    EXPECT_EQ(run("try { hosteval('<' . '? echo 1;'); } catch (Throwable $t) { echo 'caught'; }"),
        "Parse error:  syntax error, unexpected token \"<\", expecting end of file in PHP quillane machine on line 1");
    EXPECT_EQ(run("hosteval('echo $nothing;'); echo 'b';"),
        "Warning:  Undefined variable $nothing in PHP quillane machine on line 1");
    // A fatal error inside the evaluated code unwinds through the host function's frames.
    EXPECT_EQ(run("function q() {}\r\nhosteval('function q() {}'); echo 'b';"),
        "Fatal error:  Cannot redeclare q() (previously declared in -:1) in PHP quillane machine on line 1");
    EXPECT_EQ(observed().guardsDestroyed, 4);
    EXPECT_FALSE(host().EvalInRun("echo 1;")); // no run active
}

// A run over its limit ends with the engine's own error text, a busy loop and a sleep alike,
// soon after the limit (the bound leaves a loaded machine room, yet is far below what the
// scripts would take unlimited); so does what the run starts after the script's own end
// (shutdown functions, destructors, output callbacks), and the script cannot lift the limit nor
// change the number its message names. The limit leaves no trace: the next run and runs without
// a limit go on as before.
TEST(TimeLimit, EndsLongRunsWithTheEnginesErrorText)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        { "BusyLoop", "echo 'a';\r\nwhile (true) { }" },
        { "Sleep", "echo 'a';\r\nsleep(30);\r\necho 'b';" },
        { "LoopInDestructor", "class D { function __destruct() { while (true) { } } }\r\n$d = new D;" },
        { "ShutdownLoopAfterLoop",
            "(function(){register_shutdown_function(function(){while(true){}}); while(true){} })();" },
        { "ShutdownSleepAfterLoop", "register_shutdown_function(function(){ sleep(100); }); while(true){}" },
        { "ShutdownLoopOnly", "register_shutdown_function(function(){ while(true){} }); echo 'a';" },
        { "ShutdownRegistersItself",
            "function again() { register_shutdown_function('again'); }\r\nregister_shutdown_function('again');" },
        { "LoopInGlobalDestructor",
            "$GLOBALS['d'] = new class { function __destruct() { while (true) { } } }; echo 'a';" },
        { "DestructorAfterLoop", "$d = new class { function __destruct() { sleep(100); } };\r\nwhile (true) { }" },
        { "OutputCallback", "ob_start(function ($b) { while (true) { } return $b; }); echo 'a';" },
        { "SetTimeLimitZero", "set_time_limit(0); while (true) { }" },
        { "SetTimeLimitLonger", "set_time_limit(100); register_shutdown_function(function(){ while(true){} });" },
        { "IniSet", "ini_set('max_execution_time', '100'); usleep(3000000); echo 'late';" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ql::ScopedRunTimeLimit limit(host(), 1);
        const auto start = Clock::now();
        const std::string out = run(c.script);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(out.rfind("Fatal error:  Maximum execution time of 1 second exceeded in - on line ", 0), 0u) << out;
        EXPECT_GE(took, 900);
        EXPECT_LT(took, 6000);
        EXPECT_EQ(run("echo 2+2;"), "4");
    }
    // Outside a limited run the script's own limit is the engine's as before.
    EXPECT_EQ(run("set_time_limit(7); echo ini_get('max_execution_time');"), "7");
    EXPECT_EQ(host().runTimeLimit(), 0u);
    // Quick runs under a limit are not touched, however many follow each other.
    {
        ql::ScopedRunTimeLimit limit(host(), 1);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(run("echo " + std::to_string(i) + "*2;"), std::to_string(i * 2));
    }
    // A shorter limit right after runs under a longer one is kept, not the longer one's deadline.
    {
        ql::ScopedRunTimeLimit longer(host(), 30);
        EXPECT_EQ(run("echo 1;"), "1");
    }
    {
        ql::ScopedRunTimeLimit shorter(host(), 1);
        const auto start = Clock::now();
        EXPECT_EQ(run("usleep(3000000);").rfind("Fatal error:  Maximum execution time of 1 second", 0), 0u);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(6000));
    }
    // Without a limit a run takes what it needs.
    EXPECT_EQ(run("usleep(1200000); echo 'done';"), "done");
}

// Variables handed over beside the script reach it byte for byte, where the header's text would
// split, drop or end them; they come after the header's, and a run's variables are gone in the next.
TEST(RunVariables, ArriveUnchanged)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    const char raw[] = "a;b=c\"d'e\r\nf\nend var\\$x{${y}}<?php ?>\0z\xD1\xEE";
    const std::string hostile(raw, sizeof raw - 1);
    const ql::ScriptVariables vars = { { "param1", hostile }, { "namefunc", "n=a;m" }, { "A", "given" } };
    EXPECT_EQ(host().RunScript("var\r\nA=header;B=2;\r\nend var\r\necho bin2hex($param1), '|', $namefunc, '|', $A, $B;",
                  false, false, vars),
        QByteArray::fromStdString(hostile).toHex().toStdString() + "|n=a;m|given2");
    EXPECT_EQ(run("echo isset($param1) ? 'kept' : 'gone';"), "gone");
}

TEST(HostForm, StaysHiddenAndIsFoundByName)
{
    host().show();
    host().resize(300, 200);
    QApplication::processEvents();
    EXPECT_FALSE(host().isVisible());
    EXPECT_EQ(host().objectName(), "FormCompileAndRun");
    EXPECT_EQ(ql::FormCompileAndRun, &host());
}

} // namespace
