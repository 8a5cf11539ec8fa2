#pragma once
// A value of one of the kinds that cells, bases and scripts pass around, with the platform's
// conversions between them (not QVariant's):
//
//   to text     integer in decimal, float by floatToStr (15 digits, the settings' decimal
//               separator), date by dateTimeToStr, boolean "True"/"False", currency by currToStr
//   to numbers  text is read with the settings' decimal separator, or as "True"/"False";
//               integers also from decimal or "$"/"0x" hexadecimal text; true is -1 and
//               false 0; a float becomes an integer rounded half to even; a date is its
//               day number; currency rounds half to even at four decimals
//   to boolean  a number is true when not 0; text reads "True"/"False" (any case) or a number
//   empty       "", 0, false
// A value that does not convert raises ConversionError (an object never converts); the
// try* forms give std::nullopt instead.
#include "Currency.h"
#include "DateTimeFormat.h"
#include "FormatSettings.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace ql {

// Integer is 32-bit; Int64 carries the 64-bit integers that scripts hand over.
enum class VariantType { Empty, Integer, Int64, Double, Date, String, Boolean, Currency, Object };

// "Could not convert variant of type (String) into type (Double)" and the like.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Variant {
public:
    Variant() = default; // empty

    static Variant fromInt(std::int32_t value);
    static Variant fromInt64(std::int64_t value);
    static Variant fromDouble(double value);
    static Variant fromDate(DateTime value);
    static Variant fromString(const QString& value);
    static Variant fromBool(bool value);
    static Variant fromCurrency(Currency value);
    // A reference to an object the variant does not own; fetch it back with object<T>() under
    // the same static type (a common base class for a family of objects).
    template <typename T> static Variant fromObject(T* object)
    {
        Variant v;
        v.m_value = ObjectRef { const_cast<void*>(static_cast<const void*>(object)), &typeid(T) };
        return v;
    }

    VariantType type() const { return static_cast<VariantType>(m_value.index()); }
    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    static QString typeName(VariantType type); // "Empty", "Integer", "String"...

    // The object stored under type T, or nullptr (also for every other kind of value).
    template <typename T> T* object() const
    {
        const ObjectRef* ref = std::get_if<ObjectRef>(&m_value);
        if (!ref || *ref->type != typeid(T))
            return nullptr;
        return static_cast<T*>(ref->object);
    }

    QString toString(const FormatSettings& fs = formatSettings()) const;
    double toDouble(const FormatSettings& fs = formatSettings()) const;
    std::int32_t toInt(const FormatSettings& fs = formatSettings()) const;
    std::int64_t toInt64(const FormatSettings& fs = formatSettings()) const;
    bool toBool(const FormatSettings& fs = formatSettings()) const;
    Currency toCurrency(const FormatSettings& fs = formatSettings()) const;
    // As toDouble, except that text is first read as a date, a date and time, or a time.
    DateTime toDateTime(const FormatSettings& fs = formatSettings()) const;

    std::optional<QString> tryToString(const FormatSettings& fs = formatSettings()) const;
    std::optional<double> tryToDouble(const FormatSettings& fs = formatSettings()) const;
    std::optional<std::int32_t> tryToInt(const FormatSettings& fs = formatSettings()) const;
    std::optional<std::int64_t> tryToInt64(const FormatSettings& fs = formatSettings()) const;
    std::optional<bool> tryToBool(const FormatSettings& fs = formatSettings()) const;
    std::optional<Currency> tryToCurrency(const FormatSettings& fs = formatSettings()) const;
    std::optional<DateTime> tryToDateTime(const FormatSettings& fs = formatSettings()) const;

    // Same kind and same value (texts compared exactly).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    // A date is a day number like a double, but its own kind: it reads as a date in text.
    struct DateValue {
        DateTime day;
        friend bool operator==(DateValue, DateValue) = default;
    };
    struct ObjectRef {
        void* object;
        const std::type_info* type;
        friend bool operator==(ObjectRef a, ObjectRef b) { return a.object == b.object && *a.type == *b.type; }
    };
    // The alternatives in VariantType's order, so that index() is the type.
    using Value = std::variant<std::monostate, std::int32_t, std::int64_t, double, DateValue, QString, bool, Currency,
        ObjectRef>;
    template <VariantType K, typename T>
    static constexpr bool kAt = std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(K), Value>, T>;
    static_assert(kAt<VariantType::Empty, std::monostate> && kAt<VariantType::Integer, std::int32_t>);
    static_assert(kAt<VariantType::Int64, std::int64_t> && kAt<VariantType::Double, double>);
    static_assert(kAt<VariantType::Date, DateValue> && kAt<VariantType::String, QString>);
    static_assert(kAt<VariantType::Boolean, bool> && kAt<VariantType::Currency, Currency>);
    static_assert(kAt<VariantType::Object, ObjectRef> && std::variant_size_v<Value> == 9);
    // The one alternative that is not trivial copies without throwing (it shares its data), so an
    // assignment never leaves the value without an alternative and type() stays in range.
    static_assert(std::is_nothrow_copy_constructible_v<QString> && std::is_nothrow_move_constructible_v<QString>);

    // `why` comes in as Failure::Type; a conversion sets it only to report an overflow.
    enum class Failure { Type, Overflow };
    std::optional<QString> stringValue(const FormatSettings& fs, Failure& why) const;
    std::optional<double> doubleValue(const FormatSettings& fs, Failure& why) const;
    std::optional<std::int64_t> int64Value(const FormatSettings& fs, Failure& why) const;
    std::optional<std::int32_t> intValue(const FormatSettings& fs, Failure& why) const;
    std::optional<bool> boolValue(const FormatSettings& fs, Failure& why) const;
    std::optional<Currency> currencyValue(const FormatSettings& fs, Failure& why) const;
    std::optional<DateTime> dateValue(const FormatSettings& fs, Failure& why) const;
    [[noreturn]] void fail(Failure why, VariantType target) const;

    Value m_value;
};

} // namespace ql
