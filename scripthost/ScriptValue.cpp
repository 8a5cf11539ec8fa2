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

// Every alternative moves without throwing, so an assignment (a copy is made first, then moved
// in) never leaves a value without a kind.
static_assert(std::is_nothrow_move_constructible_v<ScriptValue> && std::is_nothrow_move_assignable_v<ScriptValue>);

ScriptValue ScriptValue::boolean(bool v)
{
    ScriptValue r;
    r.m_value.emplace<bool>(v);
    return r;
}

ScriptValue ScriptValue::integer(int64_t v)
{
    ScriptValue r;
    r.m_value.emplace<int64_t>(v);
    return r;
}

ScriptValue ScriptValue::floating(double v)
{
    ScriptValue r;
    r.m_value.emplace<double>(v);
    return r;
}

ScriptValue ScriptValue::text(std::string v)
{
    ScriptValue r;
    r.m_value.emplace<std::string>(std::move(v));
    return r;
}

ScriptValue ScriptValue::array()
{
    ScriptValue r;
    r.m_value.emplace<Array>();
    return r;
}

ScriptValue ScriptValue::resource(int64_t handle)
{
    ScriptValue r;
    r.m_value.emplace<Resource>(Resource { handle });
    return r;
}

ScriptValue ScriptValue::object()
{
    ScriptValue r;
    r.m_value.emplace<Object>();
    return r;
}

const ScriptValue* ScriptValue::elementAt(int64_t index) const
{
    const Array* a = std::get_if<Array>(&m_value);
    if (!a)
        return nullptr;
    // Arrays built as lists keep index i at position i; check there first.
    if (index >= 0 && size_t(index) < a->items.size()) {
        const auto& it = a->items[size_t(index)];
        if (!it.hasName && it.index == index)
            return &it.value;
    }
    for (const auto& it : a->items)
        if (!it.hasName && it.index == index)
            return &it.value;
    return nullptr;
}

// A value of another kind becomes an empty array first.
ScriptValue::Array& ScriptValue::asArray()
{
    if (Array* a = std::get_if<Array>(&m_value))
        return *a;
    return m_value.emplace<Array>();
}

void ScriptValue::append(ScriptValue v)
{
    Array& a = asArray();
    a.items.push_back({ .index = a.nextIndex++, .value = std::move(v) });
}

void ScriptValue::insert(int64_t index, ScriptValue v)
{
    Array& a = asArray();
    a.items.push_back({ .index = index, .value = std::move(v) });
    if (index >= a.nextIndex)
        a.nextIndex = index + 1;
}

void ScriptValue::insert(std::string key, ScriptValue v)
{
    Array& a = asArray();
    a.items.push_back({ .hasName = true, .name = std::move(key), .value = std::move(v) });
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
