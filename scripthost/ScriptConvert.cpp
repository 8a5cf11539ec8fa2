// How script functions read their arguments: the platform's conversions, so that numbers come
// out with the decimal separator of the settings in force, as everywhere else in the suite.
// Kept out of ScriptValue.cpp because the engine module has no platform layer.
#include "ScriptValue.h"

#include "AnsiText.h"
#include "NumberFormat.h"
#include "Overloaded.h"

#include <cmath>
#include <cstdint>

namespace ql {

std::string floatToText(double v)
{
    return toAnsi(floatToStr(v));
}

std::string ScriptValue::toText() const
{
    const auto asText = Overloaded {
        [](std::monostate) { return std::string(); },
        [](bool b) { return toAnsi(boolToStr(b)); },
        [](int64_t v) { return std::to_string(v); },
        [](double v) { return floatToText(v); },
        [](const std::string& s) { return s; },
        [](const Array&) { return std::string(); },
        [](Resource r) { return std::to_string(r.handle); },
        [](Object) { return std::string(); },
    };
    return std::visit(asText, m_value);
}

// Decimal digits only, with an optional sign after leading blanks; anything else reads as 0.
static int64_t textToInteger(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    if (i >= s.size())
        return 0;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return 0;
        v = v * 10 + uint64_t(s[i] - '0');
        if (v > uint64_t(INT64_MAX) + (neg ? 1 : 0))
            return 0;
    }
    return neg ? int64_t(0 - v) : int64_t(v);
}

int64_t ScriptValue::toInteger() const
{
    const auto asInteger = Overloaded {
        [](std::monostate) { return int64_t { 0 }; },
        [](bool b) { return int64_t { b ? 1 : 0 }; },
        [](int64_t v) { return v; },
        [](double v) {
            // Round half to even, as the rest of the system rounds.
            if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
                return int64_t { 0 };
            return int64_t(std::nearbyint(v));
        },
        [](const std::string& s) { return textToInteger(s); },
        [](const Array&) { return int64_t { 0 }; },
        [](Resource r) { return r.handle; },
        [](Object) { return int64_t { 0 }; },
    };
    return std::visit(asInteger, m_value);
}

bool ScriptValue::toBoolean() const
{
    if (const std::string* s = std::get_if<std::string>(&m_value))
        return ansiSameText(*s, "True");
    return intValue() == 1; // a boolean true, an integer or a resource 1; other kinds give 0
}

} // namespace ql
