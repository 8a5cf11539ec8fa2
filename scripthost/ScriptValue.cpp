#include "ScriptValue.h"

namespace ql {

// Parameter names are plain ASCII; this file is also built into the engine module, which has no
// platform layer: the conversions that need it live in ScriptConvert.cpp.
static bool sameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

ScriptValue ScriptValue::boolean(bool v)
{
    ScriptValue r;
    r.m_kind = Kind::Boolean;
    r.m_int = v ? 1 : 0;
    return r;
}

ScriptValue ScriptValue::integer(int64_t v)
{
    ScriptValue r;
    r.m_kind = Kind::Integer;
    r.m_int = v;
    return r;
}

ScriptValue ScriptValue::floating(double v)
{
    ScriptValue r;
    r.m_kind = Kind::Float;
    r.m_float = v;
    return r;
}

ScriptValue ScriptValue::text(std::string v)
{
    ScriptValue r;
    r.m_kind = Kind::Text;
    r.m_text = std::move(v);
    return r;
}

ScriptValue ScriptValue::array()
{
    ScriptValue r;
    r.m_kind = Kind::Array;
    return r;
}

ScriptValue ScriptValue::resource(int64_t handle)
{
    ScriptValue r;
    r.m_kind = Kind::Resource;
    r.m_int = handle;
    return r;
}

ScriptValue ScriptValue::object()
{
    ScriptValue r;
    r.m_kind = Kind::Object;
    return r;
}

const std::vector<ScriptArrayItem>& ScriptValue::items() const
{
    return m_items;
}

size_t ScriptValue::count() const
{
    return m_items.size();
}

const ScriptValue* ScriptValue::elementAt(int64_t index) const
{
    // Arrays built as lists keep index i at position i; check there first.
    if (index >= 0 && size_t(index) < m_items.size()) {
        const auto& it = m_items[size_t(index)];
        if (!it.hasName && it.index == index)
            return &it.value;
    }
    for (const auto& it : m_items)
        if (!it.hasName && it.index == index)
            return &it.value;
    return nullptr;
}

void ScriptValue::append(ScriptValue v)
{
    if (m_kind != Kind::Array)
        *this = array();
    ScriptArrayItem item;
    item.index = m_nextIndex++;
    item.value = std::move(v);
    m_items.push_back(std::move(item));
}

void ScriptValue::insert(int64_t index, ScriptValue v)
{
    if (m_kind != Kind::Array)
        *this = array();
    ScriptArrayItem item;
    item.index = index;
    item.value = std::move(v);
    m_items.push_back(std::move(item));
    if (index >= m_nextIndex)
        m_nextIndex = index + 1;
}

void ScriptValue::insert(std::string key, ScriptValue v)
{
    if (m_kind != Kind::Array)
        *this = array();
    ScriptArrayItem item;
    item.hasName = true;
    item.name = std::move(key);
    item.value = std::move(v);
    m_items.push_back(std::move(item));
}

ScriptCall::ScriptCall(const std::vector<ScriptParam>& params, std::vector<ScriptValue> args)
    : m_params(params)
    , m_args(std::move(args))
{
}

const ScriptValue& ScriptCall::value(std::string_view param) const
{
    static const ScriptValue none;
    for (size_t i = 0; i < m_params.size() && i < m_args.size(); ++i)
        if (sameAscii(m_params[i].name, param))
            return m_args[i];
    return none;
}

} // namespace ql
