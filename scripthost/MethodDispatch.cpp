#include "MethodDispatch.h"

#include "AnsiText.h"
#include "ClassInfo.h"
#include "NumberFormat.h"
#include "ObjectLookup.h"
#include "Strings.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace ql {

namespace {

// A conversion that fails ends the call before the method runs.
struct ArgumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const ScriptValue& argAt(const std::vector<ScriptValue>& args, size_t i)
{
    if (i >= args.size())
        throw ArgumentError("missing argument");
    return args[i];
}

int argInt(const std::vector<ScriptValue>& args, size_t i)
{
    const ScriptValue& v = argAt(args, i);
    int64_t n = 0;
    switch (v.kind()) {
    case ScriptValue::Kind::Integer:
    case ScriptValue::Kind::Boolean:
    case ScriptValue::Kind::Float:
        n = v.toInteger();
        break;
    case ScriptValue::Kind::Text: {
        const std::optional<int32_t> read = strToInt(fromAnsi(v.textValue()));
        if (!read)
            throw ArgumentError("not an integer");
        n = *read;
        break;
    }
    default:
        throw ArgumentError("not an integer");
    }
    if (n < INT32_MIN || n > INT32_MAX)
        throw ArgumentError("out of range");
    return int(n);
}

QString argText(const std::vector<ScriptValue>& args, size_t i)
{
    return fromAnsi(argAt(args, i).toText());
}

comp::ObjectRef argObject(const std::vector<ScriptValue>& args, size_t i)
{
    return FindScriptObject(argAt(args, i).toText(), true);
}

using StringsMethod = std::function<ScriptValue(comp::TStrings&, std::vector<ScriptValue>&)>;

comp::TStringList& sortedList(comp::TStrings& list)
{
    auto* sl = dynamic_cast<comp::TStringList*>(&list);
    if (!sl)
        throw ArgumentError("not a string list");
    return *sl;
}

const std::map<std::string, StringsMethod, std::less<>>& stringsFamily()
{
    using A = std::vector<ScriptValue>;
    static const std::map<std::string, StringsMethod, std::less<>> table = {
        { "add", [](comp::TStrings& l, A& a) { return ScriptValue::integer(l.Add(argText(a, 1))); } },
        { "addobject",
            [](comp::TStrings& l, A& a) {
                const QString text = argText(a, 1);
                const comp::ObjectRef object = argObject(a, 2);
                return ScriptValue::integer(l.AddObject(text, object));
            } },
        { "clear",
            [](comp::TStrings& l, A&) {
                l.Clear();
                return ScriptValue();
            } },
        { "delete",
            [](comp::TStrings& l, A& a) {
                l.Delete(argInt(a, 1));
                return ScriptValue();
            } },
        { "exchange",
            [](comp::TStrings& l, A& a) {
                const int i = argInt(a, 1), j = argInt(a, 2);
                l.Exchange(i, j);
                return ScriptValue();
            } },
        { "find",
            [](comp::TStrings& l, A& a) {
                int index = -1;
                sortedList(l).Find(argText(a, 1), index);
                return ScriptValue::integer(index);
            } },
        { "indexof", [](comp::TStrings& l, A& a) { return ScriptValue::integer(l.IndexOf(argText(a, 1))); } },
        { "insert",
            [](comp::TStrings& l, A& a) {
                const int i = argInt(a, 1);
                l.Insert(i, argText(a, 2));
                return ScriptValue();
            } },
        { "insertobject",
            [](comp::TStrings& l, A& a) {
                const int i = argInt(a, 1);
                const QString text = argText(a, 2);
                l.InsertObject(i, text, argObject(a, 3));
                return ScriptValue();
            } },
        { "sort",
            [](comp::TStrings& l, A&) {
                sortedList(l).Sort();
                return ScriptValue();
            } },
        { "loadfromfile",
            [](comp::TStrings& l, A& a) {
                l.LoadFromFile(argText(a, 1));
                return ScriptValue();
            } },
        { "savetofile",
            [](comp::TStrings& l, A& a) {
                l.SaveToFile(argText(a, 1));
                return ScriptValue();
            } },
    };
    return table;
}

} // namespace

bool IsStringsClass(const comp::ClassInfo* cls)
{
    return cls && cls->inheritsFrom("TStrings");
}

ScriptValue DispatchMethod(
    const comp::ObjectRef& Object, const std::string&, const std::string& MethodName, std::vector<ScriptValue>& Args)
{
    try {
        const std::string method = ansiLowerCase(MethodName);
        if (IsStringsClass(Object.classInfo())) {
            auto* list = Object.as<comp::TStrings>();
            const auto& family = stringsFamily();
            auto found = family.find(method);
            if (list && found != family.end())
                return found->second(*list, Args);
        }
    } catch (...) {
        // A failed call gives no result; nothing is reported.
    }
    return {};
}

} // namespace ql
