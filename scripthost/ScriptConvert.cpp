// How script functions read their arguments: the platform's conversions, so that numbers come
// out with the decimal separator of the settings in force, as everywhere else in the suite.
// Kept out of ScriptValue.cpp because the engine module has no platform layer.
#include "ScriptValue.h"

#include "AnsiText.h"
#include "NumberFormat.h"

#include <cmath>
#include <cstdint>

namespace ql {

std::string floatToText(double v)
{
    return toAnsi(floatToStr(v));
}

std::string ScriptValue::toText() const
{
    switch (kind()) {
    case Kind::Text:
        return std::get<std::string>(m_value);
    case Kind::Integer:
    case Kind::Resource:
        return std::to_string(intValue());
    case Kind::Float:
        return floatToText(std::get<double>(m_value));
    case Kind::Boolean:
        return toAnsi(boolToStr(std::get<bool>(m_value)));
    default:
        return {};
    }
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
    switch (kind()) {
    case Kind::Float: {
        // Round half to even, as the rest of the system rounds.
        const double v = std::get<double>(m_value);
        if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
            return 0;
        return int64_t(std::nearbyint(v));
    }
    case Kind::Text:
        return textToInteger(std::get<std::string>(m_value));
    default:
        return intValue(); // a boolean, an integer or a resource; 0 for the other kinds
    }
}

bool ScriptValue::toBoolean() const
{
    if (const std::string* s = std::get_if<std::string>(&m_value))
        return ansiSameText(*s, "True");
    return intValue() == 1; // a boolean true, an integer or a resource 1; other kinds give 0
}

} // namespace ql
