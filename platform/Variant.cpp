#include "Variant.h"

#include "NumberFormat.h"
#include "Overloaded.h"

#include <limits>

namespace ql {

namespace {

// "True"/"False" as numbers, the platform's last try for text in a numeric conversion.
std::optional<std::int64_t> boolTextNumber(const QString& text)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return -1;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

// raw / 10000 rounded half to even, exactly.
std::int64_t roundCurrency(std::int64_t raw)
{
    std::int64_t q = raw / Currency::kScale;
    const std::int64_t r = raw % Currency::kScale; // same sign as raw
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > Currency::kScale || (twice == Currency::kScale && (q & 1)))
        q += raw < 0 ? -1 : 1;
    return q;
}

} // namespace

Variant Variant::fromInt(std::int32_t value)
{
    Variant v;
    v.m_value = value;
    return v;
}

Variant Variant::fromInt64(std::int64_t value)
{
    Variant v;
    v.m_value = value;
    return v;
}

Variant Variant::fromDouble(double value)
{
    Variant v;
    v.m_value = value;
    return v;
}

Variant Variant::fromDate(DateTime value)
{
    Variant v;
    v.m_value = DateValue { value };
    return v;
}

Variant Variant::fromString(const QString& value)
{
    Variant v;
    v.m_value = value;
    return v;
}

Variant Variant::fromBool(bool value)
{
    Variant v;
    v.m_value = value;
    return v;
}

Variant Variant::fromCurrency(Currency value)
{
    Variant v;
    v.m_value = value;
    return v;
}

QString Variant::typeName(VariantType type)
{
    switch (type) {
    case VariantType::Empty:
        return QStringLiteral("Empty");
    case VariantType::Integer:
        return QStringLiteral("Integer");
    case VariantType::Int64:
        return QStringLiteral("Int64");
    case VariantType::Double:
        return QStringLiteral("Double");
    case VariantType::Date:
        return QStringLiteral("Date");
    case VariantType::String:
        return QStringLiteral("String");
    case VariantType::Boolean:
        return QStringLiteral("Boolean");
    case VariantType::Currency:
        return QStringLiteral("Currency");
    case VariantType::Object:
        return QStringLiteral("Object");
    }
    return QString();
}

void Variant::fail(Failure why, VariantType target) const
{
    const QString text = why == Failure::Overflow
        ? QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
        : QStringLiteral("Could not convert variant of type (%1) into type (%2)");
    throw ConversionError(text.arg(typeName(type()), typeName(target)).toStdString());
}

// Each conversion below is one lambda per kind; an object converts to nothing.

std::optional<QString> Variant::stringValue(const FormatSettings& fs, Failure&) const
{
    const auto asText = Overloaded {
        [](std::monostate) { return QString(); },
        [](std::int32_t v) { return QString::number(v); },
        [](std::int64_t v) { return QString::number(v); },
        [&](double v) { return floatToStr(v, fs); },
        [&](DateValue d) { return dateTimeToStr(d.day, fs); },
        [](const QString& s) { return s; },
        [](bool b) { return boolToStr(b); },
        [&](Currency c) { return currToStr(c, fs); },
        [](ObjectRef) { return std::nullopt; },
    };
    return std::visit<std::optional<QString>>(asText, m_value);
}

std::optional<double> Variant::doubleValue(const FormatSettings& fs, Failure&) const
{
    const auto fromText = [&](const QString& s) -> std::optional<double> {
        if (const std::optional<double> v = strToFloat(s, fs))
            return v;
        if (const std::optional<std::int64_t> b = boolTextNumber(s))
            return static_cast<double>(*b);
        return std::nullopt;
    };
    const auto asDouble = Overloaded {
        [](std::monostate) { return 0.0; },
        [](std::int32_t v) { return static_cast<double>(v); },
        [](std::int64_t v) { return static_cast<double>(v); },
        [](double v) { return v; },
        [](DateValue d) { return d.day; },
        fromText,
        [](bool b) { return b ? -1.0 : 0.0; },
        [](Currency c) { return c.toDouble(); },
        [](ObjectRef) { return std::nullopt; },
    };
    return std::visit<std::optional<double>>(asDouble, m_value);
}

std::optional<std::int64_t> Variant::int64Value(const FormatSettings& fs, Failure& why) const
{
    // Halves to even; NaN and values beyond 64 bits overflow.
    const auto rounded = [&why](double v) {
        const std::optional<std::int64_t> r = roundHalfEven(v);
        if (!r)
            why = Failure::Overflow;
        return r;
    };
    const auto fromText = [&](const QString& s) -> std::optional<std::int64_t> {
        if (const std::optional<std::int64_t> v = strToInt64(s))
            return v;
        if (const std::optional<double> d = strToFloat(s, fs))
            return rounded(*d);
        return boolTextNumber(s);
    };
    const auto asInt64 = Overloaded {
        [](std::monostate) { return std::int64_t { 0 }; },
        [](std::int32_t v) { return std::int64_t { v }; },
        [](std::int64_t v) { return v; },
        rounded,
        [&](DateValue d) { return rounded(d.day); },
        fromText,
        [](bool b) { return std::int64_t { b ? -1 : 0 }; },
        [](Currency c) { return roundCurrency(c.raw); },
        [](ObjectRef) { return std::nullopt; },
    };
    return std::visit<std::optional<std::int64_t>>(asInt64, m_value);
}

std::optional<std::int32_t> Variant::intValue(const FormatSettings& fs, Failure& why) const
{
    const std::optional<std::int64_t> v = int64Value(fs, why);
    if (!v)
        return std::nullopt;
    if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
        why = Failure::Overflow;
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
}

std::optional<bool> Variant::boolValue(const FormatSettings& fs, Failure&) const
{
    const auto asBool = Overloaded {
        [](std::monostate) { return false; },
        [](std::int32_t v) { return v != 0; },
        [](std::int64_t v) { return v != 0; },
        [](double v) { return v != 0; },
        [](DateValue d) { return d.day != 0; },
        [&](const QString& s) { return strToBool(s, fs); },
        [](bool b) { return b; },
        [](Currency c) { return c.raw != 0; },
        [](ObjectRef) { return std::nullopt; },
    };
    return std::visit<std::optional<bool>>(asBool, m_value);
}

std::optional<Currency> Variant::currencyValue(const FormatSettings& fs, Failure& why) const
{
    const auto fromInteger = [&why](std::int64_t v) -> std::optional<Currency> {
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / Currency::kScale;
        if (v > limit || v < -limit) {
            why = Failure::Overflow;
            return std::nullopt;
        }
        return Currency::fromInt(v);
    };
    const auto fromFloat = [&why](double v) {
        const std::optional<Currency> c = Currency::fromDouble(v);
        if (!c)
            why = Failure::Overflow;
        return c;
    };
    const auto fromText = [&](const QString& s) -> std::optional<Currency> {
        if (const std::optional<Currency> c = strToCurr(s, fs))
            return c;
        if (const std::optional<std::int64_t> b = boolTextNumber(s))
            return Currency::fromInt(*b);
        return std::nullopt;
    };
    const auto asCurrency = Overloaded {
        [](std::monostate) { return Currency {}; },
        [&](std::int32_t v) { return fromInteger(v); },
        [&](std::int64_t v) { return fromInteger(v); },
        fromFloat,
        [&](DateValue d) { return fromFloat(d.day); },
        fromText,
        [](bool b) { return Currency::fromInt(b ? -1 : 0); },
        [](Currency c) { return c; },
        [](ObjectRef) { return std::nullopt; },
    };
    return std::visit<std::optional<Currency>>(asCurrency, m_value);
}

std::optional<DateTime> Variant::dateValue(const FormatSettings& fs, Failure& why) const
{
    if (const QString* s = std::get_if<QString>(&m_value)) {
        if (const std::optional<DateTime> d = strToDateTime(*s, fs))
            return d;
    }
    return doubleValue(fs, why);
}

#define QL_VARIANT_CONVERSION(Name, TryName, Impl, T, Target)                                                          \
    T Variant::Name(const FormatSettings& fs) const                                                                    \
    {                                                                                                                  \
        Failure why = Failure::Type;                                                                                   \
        std::optional<T> v = Impl(fs, why);                                                                            \
        if (!v)                                                                                                        \
            fail(why, Target);                                                                                         \
        return *v;                                                                                                     \
    }                                                                                                                  \
    std::optional<T> Variant::TryName(const FormatSettings& fs) const                                                  \
    {                                                                                                                  \
        Failure why = Failure::Type;                                                                                   \
        return Impl(fs, why);                                                                                          \
    }

QL_VARIANT_CONVERSION(toString, tryToString, stringValue, QString, VariantType::String)
QL_VARIANT_CONVERSION(toDouble, tryToDouble, doubleValue, double, VariantType::Double)
QL_VARIANT_CONVERSION(toInt, tryToInt, intValue, std::int32_t, VariantType::Integer)
QL_VARIANT_CONVERSION(toInt64, tryToInt64, int64Value, std::int64_t, VariantType::Int64)
QL_VARIANT_CONVERSION(toBool, tryToBool, boolValue, bool, VariantType::Boolean)
QL_VARIANT_CONVERSION(toCurrency, tryToCurrency, currencyValue, Currency, VariantType::Currency)
QL_VARIANT_CONVERSION(toDateTime, tryToDateTime, dateValue, DateTime, VariantType::Date)

#undef QL_VARIANT_CONVERSION

// Same kind and same value: std::variant compares the index first.
bool operator==(const Variant& a, const Variant& b)
{
    return a.m_value == b.m_value;
}

} // namespace ql
