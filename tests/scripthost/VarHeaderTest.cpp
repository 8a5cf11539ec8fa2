// The variable header, name/value items and the value conversions of script function arguments.
#include "Compile.h"

#include <gtest/gtest.h>

using ql::ParseVarHeader;
using ql::ScriptValue;
using ql::SplitNameValue;

namespace {

struct HeaderCase {
    std::string text;
    std::string body;
    std::vector<std::string> names;
    std::vector<std::string> values;
};

TEST(VarHeader, SplitsItemsAndBody)
{
    const std::vector<HeaderCase> cases = {
        { "var\r\nA=1;B=x=y;\r\nend var\r\necho $A.$B;", "\r\necho $A.$B;", { "A", "B" }, { "1", "xy" } },
        { "var\r\nCOLN=2;ROWN=3;\r\nend var\r\necho 1+2;", "\r\necho 1+2;", { "COLN", "ROWN" }, { "2", "3" } },
        // Items after a line break lose the CR LF from their names, not from their values.
        { "var\r\nA=1;\r\nB=a\r\nb;\r\nend var\r\nx", "\r\nx", { "A", "B" }, { "1", "a\r\nb" } },
        { "var\r\nC;\r\nend var\r\n", "\r\n", { "C" }, { "" } },
        { "var\r\nmy name =v;\r\nend var", "", { "my name " }, { "v" } },
        // Text after the last ";" belongs to no item.
        { "var\r\nA=1;B=2\r\nend var\r\nbody", "\r\nbody", { "A" }, { "1" } },
        // "var" may stand anywhere, even inside a word; what stands before it is dropped.
        { "$variant = 1;\r\nA=1;\r\nend var\r\necho 2;", "\r\necho 2;", { "nt ", "A" }, { " 1", "1" } },
        { "VAR\r\nA=1;\r\nEND VAR\r\necho 5;", "VAR\r\nA=1;\r\nEND VAR\r\necho 5;", {}, {} },
        { "$var = 1; echo $var;", "$var = 1; echo $var;", {}, {} },
        { "end var", "end var", {}, {} },
        { "", "", {}, {} },
    };
    for (const auto& c : cases) {
        std::string script = c.text;
        std::vector<std::string> names, values;
        ParseVarHeader(script, names, values);
        EXPECT_EQ(script, c.body) << c.text;
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST(VarHeader, SplitNameValue)
{
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(SplitNameValue("A=1"), P("A", "1"));
    EXPECT_EQ(SplitNameValue("B=x=y"), P("B", "xy"));
    EXPECT_EQ(SplitNameValue("\r\nName=a\r\n=b"), P("Name", "a\r\nb"));
    EXPECT_EQ(SplitNameValue("C\r\n"), P("C", ""));
    EXPECT_EQ(SplitNameValue("=v"), P("", "v"));
    EXPECT_EQ(SplitNameValue(""), P("", ""));
    EXPECT_EQ(SplitNameValue(" sp ace = x "), P(" sp ace ", " x "));
}

TEST(ScriptValues, ReadAsText)
{
    EXPECT_EQ(ScriptValue::text("abc").toText(), "abc");
    EXPECT_EQ(ScriptValue::integer(-42).toText(), "-42");
    EXPECT_EQ(ScriptValue::boolean(true).toText(), "True");
    EXPECT_EQ(ScriptValue::boolean(false).toText(), "False");
    EXPECT_EQ(ScriptValue().toText(), "");
    EXPECT_EQ(ScriptValue::floating(2.5).toText(), "2.5");
    EXPECT_EQ(ScriptValue::floating(0.1).toText(), "0.1");
    EXPECT_EQ(ScriptValue::floating(1e20).toText(), "1E20");
    EXPECT_EQ(ScriptValue::floating(1.5e-5).toText(), "1.5E-5");
}

TEST(ScriptValues, ReadAsIntegerAndBoolean)
{
    EXPECT_EQ(ScriptValue::boolean(true).toInteger(), 1);
    EXPECT_EQ(ScriptValue::floating(2.5).toInteger(), 2);
    EXPECT_EQ(ScriptValue::floating(3.5).toInteger(), 4);
    EXPECT_EQ(ScriptValue::floating(-1.7).toInteger(), -2);
    EXPECT_EQ(ScriptValue::text("123").toInteger(), 123);
    EXPECT_EQ(ScriptValue::text("-7").toInteger(), -7);
    EXPECT_EQ(ScriptValue::text("12abc").toInteger(), 0);
    EXPECT_EQ(ScriptValue::text("").toInteger(), 0);
    EXPECT_EQ(ScriptValue::text("99999999999999999999").toInteger(), 0);
    EXPECT_EQ(ScriptValue().toInteger(), 0);

    EXPECT_TRUE(ScriptValue::integer(1).toBoolean());
    EXPECT_FALSE(ScriptValue::integer(2).toBoolean());
    EXPECT_TRUE(ScriptValue::text("tRUE").toBoolean());
    EXPECT_FALSE(ScriptValue::text("yes").toBoolean());
    EXPECT_TRUE(ScriptValue::resource(1).toBoolean());
    EXPECT_FALSE(ScriptValue::floating(1.0).toBoolean());
}

TEST(ScriptValues, ArraysByIndex)
{
    ScriptValue a = ScriptValue::array();
    a.insert(int64_t(5), ScriptValue::text("five"));
    a.insert("k", ScriptValue::text("named"));
    a.append(ScriptValue::text("six"));
    a.insert(int64_t(0), ScriptValue::text("zero"));
    ASSERT_EQ(a.count(), 4u);
    EXPECT_EQ(a.elementAt(6)->textValue(), "six");
    EXPECT_EQ(a.elementAt(0)->textValue(), "zero");
    EXPECT_EQ(a.elementAt(5)->textValue(), "five");
    EXPECT_EQ(a.elementAt(1), nullptr);
}

} // namespace
