#pragma once
// Values that cross between script functions and the engine binding, without engine headers.
// Texts are Windows-1251 bytes, as everywhere in scripts. The engine module compiles this header
// too and values cross between it and the host, so both come from one build (the payload's
// layout is the standard library's, as std::string's already was).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ql {

struct ScriptArrayItem;

class ScriptValue {
public:
    enum class Kind { Null, Boolean, Integer, Float, Text, Array, Resource, Object };

    ScriptValue() = default;
    static ScriptValue boolean(bool v);
    static ScriptValue integer(int64_t v);
    static ScriptValue floating(double v);
    static ScriptValue text(std::string v);
    static ScriptValue array();
    static ScriptValue resource(int64_t handle);
    static ScriptValue object();

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isArray() const { return std::holds_alternative<Array>(m_value); }

    // Raw payloads; meaningful only for the matching kind (the integer also for a resource).
    // Other kinds give false, 0, 0.0 or "". Inline: the engine binding reads every value so.
    bool boolValue() const { return intValue() != 0; }
    int64_t intValue() const
    {
        switch (kind()) {
        case Kind::Boolean:
            return std::get<bool>(m_value) ? 1 : 0;
        case Kind::Integer:
            return std::get<int64_t>(m_value);
        case Kind::Resource:
            return std::get<Resource>(m_value).handle;
        default:
            return 0;
        }
    }
    double floatValue() const
    {
        const double* v = std::get_if<double>(&m_value);
        return v ? *v : 0.0;
    }
    const std::string& textValue() const
    {
        static const std::string none;
        const std::string* v = std::get_if<std::string>(&m_value);
        return v ? *v : none;
    }

    // How a script function reads an argument of its declared kind.
    std::string toText() const;
    int64_t toInteger() const;
    bool toBoolean() const;

    // Arrays: items in the engine's order, keyed by index or by name.
    const std::vector<ScriptArrayItem>& items() const; // empty for other kinds
    size_t count() const;
    // The element stored under an integer index; nullptr when there is none.
    const ScriptValue* elementAt(int64_t index) const;
    // Appends under the next free index (one past the highest index so far).
    void append(ScriptValue v);
    void insert(int64_t index, ScriptValue v);
    void insert(std::string key, ScriptValue v);

private:
    struct Array {
        std::vector<ScriptArrayItem> items;
        int64_t nextIndex = 0; // where append puts the next item
    };
    struct Resource {
        int64_t handle;
    };
    struct Object { };
    // The alternatives in Kind's order, so that index() is the kind.
    using Payload = std::variant<std::monostate, bool, int64_t, double, std::string, Array, Resource, Object>;
    template <Kind K, typename T>
    static constexpr bool kAt = std::is_same_v<std::variant_alternative_t<static_cast<size_t>(K), Payload>, T>;
    static_assert(kAt<Kind::Null, std::monostate> && kAt<Kind::Boolean, bool> && kAt<Kind::Integer, int64_t>);
    static_assert(kAt<Kind::Float, double> && kAt<Kind::Text, std::string> && kAt<Kind::Array, Array>);
    static_assert(kAt<Kind::Resource, Resource> && kAt<Kind::Object, Object> && std::variant_size_v<Payload> == 8);

    Array& asArray();

    Payload m_value;
};

struct ScriptArrayItem {
    bool hasName = false; // keyed by name, else by index
    int64_t index = 0;
    std::string name {}; // initialised, so that an item built by named fields may leave it out
    ScriptValue value;
};

inline const std::vector<ScriptArrayItem>& ScriptValue::items() const
{
    static const std::vector<ScriptArrayItem> none;
    const Array* a = std::get_if<Array>(&m_value);
    return a ? a->items : none;
}

// Out of the class: the item type must be complete where the vector's size is taken.
inline size_t ScriptValue::count() const
{
    return items().size();
}

// Parameter kinds as scripts see them; the binding refuses other values before a handler runs.
enum class ScriptParamKind { String, Integer, Boolean, Array, Any };

struct ScriptParam {
    std::string name;
    ScriptParamKind kind = ScriptParamKind::Any;
};

// The arguments of one call of a script function, looked up by parameter name without regard to case.
class ScriptCall {
public:
    ScriptCall(const std::vector<ScriptParam>& params, std::vector<ScriptValue> args);

    size_t count() const { return m_args.size(); }
    const ScriptValue& at(size_t i) const { return m_args.at(i); }
    const ScriptValue& value(std::string_view param) const;
    std::string text(std::string_view param) const { return value(param).toText(); }
    int64_t integer(std::string_view param) const { return value(param).toInteger(); }
    bool boolean(std::string_view param) const { return value(param).toBoolean(); }

private:
    const std::vector<ScriptParam>& m_params;
    std::vector<ScriptValue> m_args;
};

// Float to text as the host writes numbers: the platform's float-to-text (15 significant digits,
// the decimal separator of the settings in force, "1E20"), as Windows-1251 bytes.
std::string floatToText(double v);

} // namespace ql
