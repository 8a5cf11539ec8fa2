// The variable header of a script. Any text: the items and the body come out in one piece
// (as many names as values, no line break in a name, no "=" in a value, the body the end of
// the text). A header built from items: exactly those items and the body come back.
//
// Input: items and the body separated by NUL bytes ("name", "value", "name", "value", ...,
// "body"); the whole input is also parsed as it stands. Items that cannot stand in a header
// (a ";", a line break in a name, an "=" in a value, "end var" anywhere) are left out.
#include "FuzzSupport.h"
#include "VarHeader.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    qlfuzz::fail(what, QByteArray::fromStdString("[" + text + "]"));
}

void parseAnyText(std::string_view input)
{
    std::string script(input);
    std::vector<std::string> names, values;
    ql::ParseVarHeader(script, names, values);
    if (names.size() != values.size())
        fail("names and values differ in number", std::string(input));
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].find_first_of("\r\n;") != std::string::npos || values[i].find_first_of("=;") != std::string::npos)
            fail("an item keeps what separates items", std::string(input));
    if (script.size() > input.size() || input.substr(input.size() - script.size()) != script)
        fail("the body is not the end of the text", std::string(input));
}

bool fits(std::string_view text, const char* forbidden)
{
    return text.find_first_of(forbidden) == std::string_view::npos && text.find("end var") == std::string_view::npos;
}

void parseBuiltHeader(std::string_view input)
{
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t nul = input.find('\0', from);
        parts.push_back(input.substr(from, nul == std::string_view::npos ? nul : nul - from));
        if (nul == std::string_view::npos)
            break;
        from = nul + 1;
    }
    const std::string body(parts.back());
    parts.pop_back();
    std::vector<std::string> names, values;
    std::string script = "var\r\n";
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!fits(parts[i], "=;\r\n") || !fits(parts[i + 1], "=;"))
            continue;
        names.emplace_back(parts[i]);
        values.emplace_back(parts[i + 1]);
        script += names.back() + "=" + values.back() + ";";
        if (i % 4 == 2)
            script += "\r\n"; // items on lines of their own, and several on one line
    }
    script += "\r\nend var" + body;
    std::vector<std::string> readNames, readValues;
    ql::ParseVarHeader(script, readNames, readValues);
    if (readNames != names || readValues != values)
        fail("a header does not give back its items", script);
    if (script != body)
        fail("a header does not give back the body", script);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    parseAnyText(input);
    parseBuiltHeader(input);
    return 0;
}
