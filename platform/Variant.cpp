#include "Variant.h"

#include "NumberFormat.h"

#include <cmath>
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

// The nearest integer within [lo, hi], halves to even; `overflow` tells why there is none.
std::optional<std::int64_t> roundedIn(double value, std::int64_t lo, std::int64_t hi, bool& overflow)
{
    const std::optional<std::int64_t> r = roundHalfEven(value);
    overflow = !r || *r < lo || *r > hi;
    if (overflow)
        return std::nullopt;
    return r;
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
    v.m_type = VariantType::Integer;
    v.m_int = value;
    return v;
}

Variant Variant::fromInt64(std::int64_t value)
{
    Variant v;
    v.m_type = VariantType::Int64;
    v.m_int = value;
    return v;
}

Variant Variant::fromDouble(double value)
{
    Variant v;
    v.m_type = VariantType::Double;
    v.m_double = value;
    return v;
}

Variant Variant::fromDate(DateTime value)
{
    Variant v;
    v.m_type = VariantType::Date;
    v.m_double = value;
    return v;
}

Variant Variant::fromString(const QString& value)
{
    Variant v;
    v.m_type = VariantType::String;
    v.m_string = value;
    return v;
}

Variant Variant::fromBool(bool value)
{
    Variant v;
    v.m_type = VariantType::Boolean;
    v.m_int = value ? 1 : 0;
    return v;
}

Variant Variant::fromCurrency(Currency value)
{
    Variant v;
    v.m_type = VariantType::Currency;
    v.m_int = value.raw;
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
    throw ConversionError(text.arg(typeName(m_type), typeName(target)).toStdString());
}

std::optional<QString> Variant::stringValue(const FormatSettings& fs, Failure& why) const
{
    switch (m_type) {
    case VariantType::Empty:
        return QString();
    case VariantType::Integer:
    case VariantType::Int64:
        return QString::number(m_int);
    case VariantType::Double:
        return floatToStr(m_double, fs);
    case VariantType::Date:
        return dateTimeToStr(m_double, fs);
    case VariantType::String:
        return m_string;
    case VariantType::Boolean:
        return boolToStr(m_int != 0);
    case VariantType::Currency:
        return currToStr(Currency { m_int }, fs);
    case VariantType::Object:
        break;
    }
    why = Failure::Type;
    return std::nullopt;
}

std::optional<double> Variant::doubleValue(const FormatSettings& fs, Failure& why) const
{
    switch (m_type) {
    case VariantType::Empty:
        return 0.0;
    case VariantType::Integer:
    case VariantType::Int64:
        return static_cast<double>(m_int);
    case VariantType::Double:
    case VariantType::Date:
        return m_double;
    case VariantType::String:
        if (const std::optional<double> v = strToFloat(m_string, fs))
            return v;
        if (const std::optional<std::int64_t> b = boolTextNumber(m_string))
            return static_cast<double>(*b);
        break;
    case VariantType::Boolean:
        return m_int ? -1.0 : 0.0;
    case VariantType::Currency:
        return Currency { m_int }.toDouble();
    case VariantType::Object:
        break;
    }
    why = Failure::Type;
    return std::nullopt;
}

std::optional<std::int64_t> Variant::int64Value(const FormatSettings& fs, Failure& why) const
{
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    bool overflow = false;
    std::optional<std::int64_t> result;
    switch (m_type) {
    case VariantType::Empty:
        return 0;
    case VariantType::Integer:
    case VariantType::Int64:
        return m_int;
    case VariantType::Double:
    case VariantType::Date:
        result = roundedIn(m_double, lo, hi, overflow);
        break;
    case VariantType::String:
        if (const std::optional<std::int64_t> v = strToInt64(m_string))
            return v;
        if (const std::optional<double> d = strToFloat(m_string, fs)) {
            result = roundedIn(*d, lo, hi, overflow);
            break;
        }
        if (const std::optional<std::int64_t> b = boolTextNumber(m_string))
            return b;
        break;
    case VariantType::Boolean:
        return m_int ? -1 : 0;
    case VariantType::Currency:
        return roundCurrency(m_int);
    case VariantType::Object:
        break;
    }
    if (!result)
        why = overflow ? Failure::Overflow : Failure::Type;
    return result;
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

std::optional<bool> Variant::boolValue(const FormatSettings& fs, Failure& why) const
{
    switch (m_type) {
    case VariantType::Empty:
        return false;
    case VariantType::Integer:
    case VariantType::Int64:
    case VariantType::Boolean:
    case VariantType::Currency:
        return m_int != 0;
    case VariantType::Double:
    case VariantType::Date:
        return m_double != 0;
    case VariantType::String:
        if (const std::optional<bool> b = strToBool(m_string, fs))
            return b;
        break;
    case VariantType::Object:
        break;
    }
    why = Failure::Type;
    return std::nullopt;
}

std::optional<Currency> Variant::currencyValue(const FormatSettings& fs, Failure& why) const
{
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / Currency::kScale;
    switch (m_type) {
    case VariantType::Empty:
        return Currency {};
    case VariantType::Integer:
    case VariantType::Int64:
        if (m_int > limit || m_int < -limit) {
            why = Failure::Overflow;
            return std::nullopt;
        }
        return Currency::fromInt(m_int);
    case VariantType::Double:
    case VariantType::Date:
        if (const std::optional<Currency> c = Currency::fromDouble(m_double))
            return c;
        why = Failure::Overflow;
        return std::nullopt;
    case VariantType::String:
        if (const std::optional<Currency> c = strToCurr(m_string, fs))
            return c;
        if (const std::optional<std::int64_t> b = boolTextNumber(m_string))
            return Currency::fromInt(*b);
        break;
    case VariantType::Boolean:
        return Currency::fromInt(m_int ? -1 : 0);
    case VariantType::Currency:
        return Currency { m_int };
    case VariantType::Object:
        break;
    }
    why = Failure::Type;
    return std::nullopt;
}

std::optional<DateTime> Variant::dateValue(const FormatSettings& fs, Failure& why) const
{
    if (m_type == VariantType::String) {
        if (const std::optional<DateTime> d = strToDateTime(m_string, fs))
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

bool operator==(const Variant& a, const Variant& b)
{
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case VariantType::Empty:
        return true;
    case VariantType::Double:
    case VariantType::Date:
        return a.m_double == b.m_double;
    case VariantType::String:
        return a.m_string == b.m_string;
    case VariantType::Object:
        return a.m_object == b.m_object && *a.m_objectType == *b.m_objectType;
    default:
        return a.m_int == b.m_int;
    }
}

} // namespace ql
