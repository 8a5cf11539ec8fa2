// The 45 host functions: their order and parameter kinds, and the calling contract that the
// binding enforces before a handler runs.
#include "HostTest.h"

#include "FormatSettings.h"

#include <gtest/gtest.h>

using hosttest::host;
using hosttest::run;

namespace {

char kindLetter(ql::ScriptParamKind kind)
{
    switch (kind) {
    case ql::ScriptParamKind::String:
        return 's';
    case ql::ScriptParamKind::Integer:
        return 'i';
    case ql::ScriptParamKind::Boolean:
        return 'b';
    case ql::ScriptParamKind::Array:
        return 'a';
    default:
        return 'u';
    }
}

TEST(FunctionTable, FortyFiveFunctionsInOrderWithTheirKinds)
{
    // name, then one letter per parameter: s string, i integer, b boolean, a array, u any.
    const std::vector<std::pair<std::string, std::string>> expected = { { "createobj", "sss" }, { "setprop", "ssu" },
        { "getprop", "ss" }, { "getprop2", "sas" }, { "setevent", "sss" }, { "setpropasprop", "ssss" },
        { "setprop2", "sasu" }, { "callfunc", "ssa" }, { "callfunc2", "sasa" }, { "delobj", "s" },
        { "sendmessage", "siii" }, { "processmessages", "" }, { "loadlib", "s" }, { "calllib", "isa" },
        { "freelib", "i" }, { "message", "sssi" }, { "parameter", "i" }, { "openbase", "iss" }, { "savebase", "isb" },
        { "writebase", "iiiis" }, { "readbase", "iiii" }, { "setbase", "ssiiiu" }, { "getbase", "iiiii" },
        { "findbase", "iiiis" }, { "setpassbase", "is" }, { "tablebase", "iiiiu" }, { "ispassbase", "si" },
        { "newbase", "i" }, { "setordprop", "sass" }, { "getordprop", "sas" }, { "plus", "uu" }, { "today", "b" },
        { "retindex", "si" }, { "quickreaddb", "sssii" }, { "quickwritedb", "sssiis" }, { "echocon", "s" },
        { "readcon", "" }, { "includefile", "s" }, { "setvar", "su" }, { "getvar", "s" }, { "retprop", "si" },
        { "retobj", "i" }, { "isvisual", "s" }, { "createstruc", "a" }, { "retstruc", "i" } };
    ASSERT_EQ(expected.size(), 45u);
    const auto& library = host().PHPLibraryCompileAndRun();
    ASSERT_GE(library.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        std::string kinds;
        for (const auto& p : library[i].params)
            kinds += kindLetter(p.kind);
        EXPECT_EQ(library[i].name, expected[i].first) << "position " << i + 1;
        EXPECT_EQ(kinds, expected[i].second) << library[i].name;
        EXPECT_TRUE(bool(library[i].handler)) << library[i].name;
    }
}

TEST(FunctionTable, EveryFunctionReachesScripts)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    std::string names;
    for (size_t i = 0; i < 45; ++i)
        names += "'" + host().PHPLibraryCompileAndRun()[i].name + "',";
    EXPECT_EQ(run("foreach ([" + names + "] as $f) if (!function_exists($f)) echo $f; echo 'ok';"), "ok");
}

struct Call {
    const char* name;
    std::string script;
    std::string expected;
};

// Test names and listings show the case's name, not the bytes of the struct.
[[maybe_unused]] void PrintTo(const Call& c, std::ostream* os)
{
    *os << c.name;
}

class CallTable : public ::testing::TestWithParam<Call> { };

TEST_P(CallTable, AcceptsOrRefuses)
{
    ASSERT_TRUE(host().engineActive()) << host().engineError();
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    EXPECT_EQ(run(GetParam().script), GetParam().expected);
}

std::string typeWarning(const std::string& fn, int line = 1)
{
    return "Warning:  Wrong parameter type for " + fn + "() in - on line " + std::to_string(line);
}

std::string countWarning(const std::string& fn, int line = 1)
{
    return "Warning:  Wrong parameter count for " + fn + "() in - on line " + std::to_string(line);
}

INSTANTIATE_TEST_SUITE_P(Contract, CallTable,
    ::testing::Values(
        // integer parameters: integers, booleans and null pass; floats and texts (even "5") do not
        Call { "IntegerGivenFloat", "echo parameter(1.0);", typeWarning("parameter") },
        Call { "IntegerGivenNumericText", "echo parameter('5');", typeWarning("parameter") },
        Call { "IntegerGivenTrue", "echo gettype(parameter(true));", "string" },
        Call { "IntegerGivenNull", "echo parameter(null) === parameter(0) ? 'path' : 'other';", "path" },
        Call { "IntegerGivenArray", "echo parameter([1]);", typeWarning("parameter") },
        Call { "FloatSlotNumber", "openbase(1.5, 'x.mb', '');", typeWarning("openbase") },
        // string parameters: texts and null
        Call { "StringGivenInteger", "var_dump(getvar(5));", typeWarning("getvar") },
        Call { "StringGivenTrue", "var_dump(getvar(true));", typeWarning("getvar") },
        Call { "StringGivenNull", "var_dump(getvar(null));", "NULL\n" },
        // boolean parameters: booleans and null only
        Call { "BooleanGivenInteger", "echo today(1);", typeWarning("today") },
        Call { "BooleanGivenText", "echo today('True');", typeWarning("today") },
        Call { "BooleanGivenNull", "echo gettype(today(null));", "double" },
        // array parameters: arrays and null
        Call { "ArrayGivenInteger", "createstruc(5);", typeWarning("createstruc") },
        Call { "ArrayGivenNull", "var_dump(createstruc(null));", "NULL\n" },
        // any: everything, objects included
        Call { "AnyGivenObject", "echo plus(new stdClass, 'x');", "x" },
        // setbase takes its slot and table numbers as texts, getbase as integers
        Call { "SetbaseWithIntegers", "setbase(0, 0, 1, 1, 1, 'v');", typeWarning("setbase") },
        Call { "SetbaseWithTexts", "var_dump(setbase('0', '0', 1, 1, 1, 'v'));", "bool(true)\n" },
        Call { "GetbaseWithTexts", "getbase('0', '0', 1, 1, 1);", typeWarning("getbase") },
        // the count rule
        Call { "TooFewArguments", "readbase(0, 0, 1);", countWarning("readbase") },
        Call { "TooManyArguments", "echo plus(1, 2, 3);", countWarning("plus") },
        Call { "ArgumentsWhereNoneDeclared", "processmessages(1);", countWarning("processmessages") },
        // a refusal ends the script; what ran before it is dropped with it
        Call { "WarningEndsScript", "echo 'a';\necho plus(1);\necho 'b';", countWarning("plus", 2) },
        // names are found without regard to case
        Call { "NameInCapitals", "echo PLUS(1, 2), GetVar('never stored') === null ? '-' : '+';", "12-" },
        // an indexed path on an object that does not exist answers false, and the script goes on
        Call { "GetordpropWithoutObject", "var_dump(getordprop('F', ['Font'], 'Size')); echo 'on';", "bool(false)\non" },
        // setevent answers false for an object that does not exist
        Call { "SeteventWithoutObject", "var_dump(setevent('F', 'OnClick', 'f')); echo 'on';", "bool(false)\non" }),
    [](const ::testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

} // namespace
