#pragma once
// Values that cross between script functions and the engine binding, without engine headers.
// Texts are Windows-1251 bytes, as everywhere in scripts.
#include <cstdint>
#include <string>
#include <string_view>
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

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isArray() const { return m_kind == Kind::Array; }

    // Raw payloads; meaningful only for the matching kind.
    bool boolValue() const { return m_int != 0; }
    int64_t intValue() const { return m_int; }
    double floatValue() const { return m_float; }
    const std::string& textValue() const { return m_text; }

    // How a script function reads an argument of its declared kind.
    std::string toText() const;
    int64_t toInteger() const;
    bool toBoolean() const;

    // Arrays: items in the engine's order, keyed by index or by name.
    const std::vector<ScriptArrayItem>& items() const;
    size_t count() const;
    // The element stored under an integer index; nullptr when there is none.
    const ScriptValue* elementAt(int64_t index) const;
    // Appends under the next free index (one past the highest index so far).
    void append(ScriptValue v);
    void insert(int64_t index, ScriptValue v);
    void insert(std::string key, ScriptValue v);

private:
    Kind m_kind = Kind::Null;
    int64_t m_int = 0;
    double m_float = 0;
    std::string m_text;
    std::vector<ScriptArrayItem> m_items;
    int64_t m_nextIndex = 0;
};

struct ScriptArrayItem {
    bool hasName = false; // key is m_name, else m_index
    int64_t index = 0;
    std::string name;
    ScriptValue value;
};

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
