// The variable header, name/value items and the value conversions of script function arguments.
#include "Compile.h"

#include <gtest/gtest.h>

using ql::ParseVarHeader;
using ql::ScriptValue;
using ql::SplitNameValue;

namespace {

// One header case: the input script, the body expected to remain, and the expected names and
// values in their order.
struct HeaderCase {
    std::string text;
    std::string body;
    std::vector<std::string> names;
    std::vector<std::string> values;
};

// ParseVarHeader rewrites the script in place to the body that follows "end var" and fills names
// and values in the same order. The match is case-sensitive, so "VAR" headers are left whole.
// Items begin five characters after "var", which is the word plus a CR LF. So in "$variant = 1;"
// the item reads "nt = 1;", giving the name "nt " and the value " 1". A text that is only "end
// var" stays whole and yields no items.
TEST(VarHeader, SplitsItemsAndBody)
{
    const std::vector<HeaderCase> cases = {
        { "var\r\nA=1;B=x=y;\r\nend var\r\necho $A.$B;", "\r\necho $A.$B;", { "A", "B" }, { "1", "xy" } },
        { "var\r\nCOLN=2;ROWN=3;\r\nend var\r\necho 1+2;", "\r\necho 1+2;", { "COLN", "ROWN" }, { "2", "3" } },
        // Items after a line break lose the CR LF from their names, not from their values.
        { "var\r\nA=1;\r\nB=a\r\nb;\r\nend var\r\nx", "\r\nx", { "A", "B" }, { "1", "a\r\nb" } },
        { "var\r\nC;\r\nend var\r\n", "\r\n", { "C" }, { "" } },
        // Lines ended by LF alone read like CR LF: the first name keeps its first letter.
        { "var\nx=1;\ny=2;\nend var", "", { "x", "y" }, { "1", "2" } },
        { "var\nx=1;\r\ny=2;\r\nend var\necho 1;", "\necho 1;", { "x", "y" }, { "1", "2" } },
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
    // Every "=" after the first is dropped from the value, not kept in it.
    EXPECT_EQ(SplitNameValue("B=x=y"), P("B", "xy"));
    // The CR LF is stripped from the name only; inside the value it stays.
    EXPECT_EQ(SplitNameValue("\r\nName=a\r\n=b"), P("Name", "a\r\nb"));
    // Without any "=" the whole text, less its CR LF, is the name and the value is empty.
    EXPECT_EQ(SplitNameValue("C\r\n"), P("C", ""));
    EXPECT_EQ(SplitNameValue("=v"), P("", "v"));
    EXPECT_EQ(SplitNameValue(""), P("", ""));
    // Spaces are not trimmed on either side.
    EXPECT_EQ(SplitNameValue(" sp ace = x "), P(" sp ace ", " x "));
}

// Booleans read as "True"/"False" and null as empty text. Floats take their shortest form, with an
// uppercase E and no plus sign or padding in the exponent.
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
    // Floats round half to even: 2.5 gives 2, 3.5 gives 4, and -1.7 gives -2.
    EXPECT_EQ(ScriptValue::floating(2.5).toInteger(), 2);
    EXPECT_EQ(ScriptValue::floating(3.5).toInteger(), 4);
    EXPECT_EQ(ScriptValue::floating(-1.7).toInteger(), -2);
    EXPECT_EQ(ScriptValue::text("123").toInteger(), 123);
    EXPECT_EQ(ScriptValue::text("-7").toInteger(), -7);
    // Text must be a whole integer: trailing letters, empty text and values beyond 64 bits all
    // give 0.
    EXPECT_EQ(ScriptValue::text("12abc").toInteger(), 0);
    EXPECT_EQ(ScriptValue::text("").toInteger(), 0);
    EXPECT_EQ(ScriptValue::text("99999999999999999999").toInteger(), 0);
    EXPECT_EQ(ScriptValue().toInteger(), 0);

    EXPECT_TRUE(ScriptValue::integer(1).toBoolean());
    // Integer 2 reads false, so a nonzero integer is not enough to be true.
    EXPECT_FALSE(ScriptValue::integer(2).toBoolean());
    // Text is compared with "true" ignoring case; other words such as "yes" are false.
    EXPECT_TRUE(ScriptValue::text("tRUE").toBoolean());
    EXPECT_FALSE(ScriptValue::text("yes").toBoolean());
    EXPECT_TRUE(ScriptValue::resource(1).toBoolean());
    // A float 1.0 reads false even though integer 1 reads true.
    EXPECT_FALSE(ScriptValue::floating(1.0).toBoolean());
}

// elementAt looks elements up by key, not by position. After key 5, append takes key 6, one past
// the largest integer key. Key 1 does not exist, so it is null even though there are four
// elements.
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

// Each kind gives its own payload and the empty payload of the others; a resource reads as its
// handle. An array made over another value keeps nothing of it.
TEST(ScriptValues, KindsAndRawPayloads)
{
    using K = ScriptValue::Kind;
    // Expected kind and raw payloads of one value, under a name used to trace failures.
    struct Case {
        const char* name;
        ScriptValue value;
        K kind;
        int64_t integer;
        double floating;
        const char* text;
    };
    const Case cases[] = {
        { "null", ScriptValue(), K::Null, 0, 0, "" },
        { "boolean", ScriptValue::boolean(true), K::Boolean, 1, 0, "" },
        { "integer", ScriptValue::integer(-9), K::Integer, -9, 0, "" },
        { "float", ScriptValue::floating(2.5), K::Float, 0, 2.5, "" },
        { "text", ScriptValue::text("t"), K::Text, 0, 0, "t" },
        { "array", ScriptValue::array(), K::Array, 0, 0, "" },
        { "resource", ScriptValue::resource(7), K::Resource, 7, 0, "" },
        { "object", ScriptValue::object(), K::Object, 0, 0, "" },
    };
    // Each raw accessor returns only its own kind's payload. A boolean and a resource share the
    // integer payload, which is why boolValue follows the integer column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.kind(), c.kind);
        EXPECT_EQ(c.value.isNull(), c.kind == K::Null);
        EXPECT_EQ(c.value.isArray(), c.kind == K::Array);
        EXPECT_EQ(c.value.intValue(), c.integer);
        EXPECT_EQ(c.value.boolValue(), c.integer != 0);
        EXPECT_EQ(c.value.floatValue(), c.floating);
        EXPECT_EQ(c.value.textValue(), c.text);
        EXPECT_EQ(c.value.count(), 0u);

        // Appending to a copy of a value of any kind turns the copy into a one-item array and
        // drops the old payload.
        ScriptValue grown = c.value;
        grown.append(ScriptValue::text("first"));
        ASSERT_EQ(grown.kind(), K::Array);
        ASSERT_EQ(grown.count(), 1u);
        EXPECT_EQ(grown.elementAt(0)->textValue(), "first");
        EXPECT_EQ(grown.textValue(), "");
        EXPECT_EQ(grown.intValue(), 0);
    }

    // A copy of an array is its own; a value assigned over an array leaves no items behind.
    ScriptValue a = ScriptValue::array();
    a.append(ScriptValue::integer(1));
    // The copy's later append must not reach the original.
    ScriptValue copy = a;
    copy.append(ScriptValue::integer(2));
    EXPECT_EQ(a.count(), 1u);
    EXPECT_EQ(copy.count(), 2u);
    copy = ScriptValue::text("now text");
    EXPECT_EQ(copy.kind(), K::Text);
    EXPECT_EQ(copy.count(), 0u);
    EXPECT_EQ(copy.elementAt(0), nullptr);
}

} // namespace
