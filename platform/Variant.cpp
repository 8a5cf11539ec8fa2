/*
 * Converts Variant values between kinds. Each private *Value method switches on type(), reads the
 * matching alternative and returns std::nullopt on failure, setting why to Overflow only when the
 * value is out of range. QL_VARIANT_CONVERSION wraps each one into a throwing toX, which passes
 * why to fail(), and a tryToX, which drops it. intValue narrows int64Value's result, dateValue
 * tries text as a date before falling back to doubleValue, and each text conversion tries its
 * parsers in turn with boolTextNumber last.
 */
#include "Variant.h"

#include "NumberFormat.h"

#include <limits>

namespace ql {
namespace {

// "True"/"False" as numbers, the platform's last try for text in a numeric conversion.
std::optional<std::int64_t> boolTextNumber(const QString& text)
{
    // "True" maps to -1, the same number a Boolean true gives in doubleValue and int64Value, so
    // text and boolean agree.
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return -1;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

// raw / 10000 rounded half to even, exactly.
std::int64_t roundCurrency(std::int64_t raw)
{
    // C++ division truncates toward zero, so q is already rounded toward zero and at most one step
    // away from zero is needed.
    std::int64_t q = raw / Currency::kScale;
    const std::int64_t r = raw % Currency::kScale; // same sign as raw
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    // For raw 25000, q is 2 and twice equals kScale with q even, so the result stays 2. For 35000
    // it becomes 4. For -15000, q is -1 and odd, so it becomes -2.
    if (twice > Currency::kScale || (twice == Currency::kScale && (q & 1)))
        q += raw < 0 ? -1 : 1;
    return q;
}

} // namespace

// Each factory picks the alternative by the parameter's exact type, so fromInt always stores
// Integer and fromInt64 always stores Int64, even for a value that fits in 32 bits.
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
    // The DateValue wrapper gives a day number its own alternative, apart from Double, so type()
    // reports Date and stringValue writes it as a date.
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
    // Reached only for a value outside the enum, since every enumerator returns above.
    return QString();
}

void Variant::fail(Failure why, VariantType target) const
{
    const QString text = why == Failure::Overflow
        ? QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
        : QStringLiteral("Could not convert variant of type (%1) into type (%2)");
    // The message names the source kind from type() and the requested kind from target; a Type
    // failure gives the "Could not convert" text.
    throw ConversionError(text.arg(typeName(type()), typeName(target)).toStdString());
}

// Each conversion switches on the kind and reads the payload with std::get: a case that read
// another kind's payload would throw rather than read garbage, and where the case matches the
// compiler drops the check. One lambda per kind through std::visit reads as well but was
// slower with GCC 12, which copies the optional result through the stack and stalls on it:
// toDouble of a number took 10.1 ns against 6.6 (and lambdas for the shared cases of toCurrency
// 21 against 14), where the switch matches the hand-built union.

std::optional<QString> Variant::stringValue(const FormatSettings& fs, Failure&) const
{
    switch (type()) {
    case VariantType::Empty:
        return QString();
    case VariantType::Integer:
        return QString::number(std::get<std::int32_t>(m_value));
    case VariantType::Int64:
        return QString::number(std::get<std::int64_t>(m_value));
    case VariantType::Double:
        return floatToStr(std::get<double>(m_value), fs);
    case VariantType::Date:
        return dateTimeToStr(std::get<DateValue>(m_value).day, fs);
    case VariantType::String:
        return std::get<QString>(m_value);
    case VariantType::Boolean:
        return boolToStr(std::get<bool>(m_value));
    case VariantType::Currency:
        return currToStr(std::get<Currency>(m_value), fs);
    case VariantType::Object:
        // An object has no text; the break leads to std::nullopt with why still Type.
        break;
    }
    return std::nullopt;
}

std::optional<double> Variant::doubleValue(const FormatSettings& fs, Failure&) const
{
    switch (type()) {
    case VariantType::Empty:
        return 0.0;
    case VariantType::Integer:
        return static_cast<double>(std::get<std::int32_t>(m_value));
    case VariantType::Int64:
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case VariantType::Double:
        return std::get<double>(m_value);
    case VariantType::Date:
        return std::get<DateValue>(m_value).day;
    case VariantType::String: {
        const QString& s = std::get<QString>(m_value);
        // The number reading comes first, so "1,5" is 1.5 only under settings whose decimal
        // separator is a comma; "True" falls through to -1.0.
        if (const std::optional<double> v = strToFloat(s, fs))
            return v;
        if (const std::optional<std::int64_t> b = boolTextNumber(s))
            return static_cast<double>(*b);
        return std::nullopt;
    }
    case VariantType::Boolean:
        return std::get<bool>(m_value) ? -1.0 : 0.0;
    case VariantType::Currency:
        return std::get<Currency>(m_value).toDouble();
    case VariantType::Object:
        break;
    }
    return std::nullopt;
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
    switch (type()) {
    case VariantType::Empty:
        return 0;
    case VariantType::Integer:
        return std::get<std::int32_t>(m_value);
    case VariantType::Int64:
        return std::get<std::int64_t>(m_value);
    case VariantType::Double:
        return rounded(std::get<double>(m_value));
    case VariantType::Date:
        return rounded(std::get<DateValue>(m_value).day);
    case VariantType::String: {
        const QString& s = std::get<QString>(m_value);
        // Integer text is read first, so hexadecimal "$FF" works and a decimal text such as
        // "9007199254740993" keeps its exact value, which a double cannot hold. Only then is "2.5"
        // read as a float and rounded to 2.
        if (const std::optional<std::int64_t> v = strToInt64(s))
            return v;
        if (const std::optional<double> d = strToFloat(s, fs))
            return rounded(*d);
        // Text that is neither number nor "True"/"False" returns std::nullopt with why left as
        // Type.
        return boolTextNumber(s);
    }
    case VariantType::Boolean:
        return std::get<bool>(m_value) ? -1 : 0;
    case VariantType::Currency:
        // A currency holds its value times kScale, so rounding raw / kScale to even turns 2.5 into
        // 2 and 3.5 into 4 without going through a double.
        return roundCurrency(std::get<Currency>(m_value).raw);
    case VariantType::Object:
        break;
    }
    return std::nullopt;
}

std::optional<std::int32_t> Variant::intValue(const FormatSettings& fs, Failure& why) const
{
    const std::optional<std::int64_t> v = int64Value(fs, why);
    if (!v)
        return std::nullopt;
    // The 32-bit range is checked after the 64-bit conversion, so 3000000000 from any kind reports
    // an overflow rather than wrapping.
    if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
        why = Failure::Overflow;
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
}

std::optional<bool> Variant::boolValue(const FormatSettings& fs, Failure&) const
{
    switch (type()) {
    case VariantType::Empty:
        return false;
    case VariantType::Integer:
        return std::get<std::int32_t>(m_value) != 0;
    case VariantType::Int64:
        return std::get<std::int64_t>(m_value) != 0;
    case VariantType::Double:
        return std::get<double>(m_value) != 0;
    case VariantType::Date:
        return std::get<DateValue>(m_value).day != 0;
    case VariantType::String:
        return strToBool(std::get<QString>(m_value), fs);
    case VariantType::Boolean:
        return std::get<bool>(m_value);
    case VariantType::Currency:
        return std::get<Currency>(m_value).raw != 0;
    case VariantType::Object:
        break;
    }
    return std::nullopt;
}

std::optional<Currency> Variant::currencyValue(const FormatSettings& fs, Failure& why) const
{
    // limit is the largest whole value v whose v * kScale still fits in 64 bits; an Int64 beyond
    // it, in either direction, is reported as an overflow.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / Currency::kScale;
    switch (type()) {
    case VariantType::Empty:
        return Currency {};
    case VariantType::Integer:
        return Currency::fromInt(std::get<std::int32_t>(m_value)); // always in range
    case VariantType::Int64: {
        const std::int64_t v = std::get<std::int64_t>(m_value);
        if (v <= limit && v >= -limit)
            return Currency::fromInt(v);
        why = Failure::Overflow;
        return std::nullopt;
    }
    case VariantType::Double:
    case VariantType::Date: {
        // Date and Double share one path, reading the day number or the double as a plain number.
        const double v = type() == VariantType::Date ? std::get<DateValue>(m_value).day : std::get<double>(m_value);
        if (const std::optional<Currency> c = Currency::fromDouble(v))
            return c;
        // Any failure of Currency::fromDouble is reported as an overflow, never as a type failure.
        why = Failure::Overflow;
        return std::nullopt;
    }
    case VariantType::String: {
        const QString& s = std::get<QString>(m_value);
        // strToCurr is tried before the boolean words, so "True" becomes -1 only when it does not
        // read as a number.
        if (const std::optional<Currency> c = strToCurr(s, fs))
            return c;
        if (const std::optional<std::int64_t> b = boolTextNumber(s))
            return Currency::fromInt(*b);
        return std::nullopt;
    }
    case VariantType::Boolean:
        return Currency::fromInt(std::get<bool>(m_value) ? -1 : 0);
    case VariantType::Currency:
        return Currency::fromRaw(std::get<Currency>(m_value).raw); // rebuilt: a copy stalls, as above
    case VariantType::Object:
        break;
    }
    return std::nullopt;
}

std::optional<DateTime> Variant::dateValue(const FormatSettings& fs, Failure& why) const
{
    // Only text is tried as a date first. Text that reads as no date still goes on through
    // doubleValue, as a number or "True"/"False".
    if (const QString* s = std::get_if<QString>(&m_value)) {
        if (const std::optional<DateTime> d = strToDateTime(*s, fs))
            return d;
    }
    return doubleValue(fs, why);
}

// why starts as Type, so a std::nullopt without an overflow report is a type failure. fail() never
// returns, so *v is never read from an empty optional. The try form drops why.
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

// Target names the requested kind in the error message: toInt reports Integer and toDateTime
// reports Date.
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
    // After the index, each alternative's own == decides: a Double holding NaN is not equal to
    // itself, and two objects are equal only for the same pointer under the same type.
    return a.m_value == b.m_value;
}

} // namespace ql
