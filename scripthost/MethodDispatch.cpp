/*
 * Turns a script's call by class name and method name into a call on a program object.
 * DispatchMethod lowercases both names, and selectMethod looks in four places in turn: the methods
 * every object has, the edit family for the rich edit, the family of the exact class name, and
 * last the strings family for any descendant of TStrings. The arg helpers read and convert
 * elements 1 onward of the argument array and throw on a short list or a bad value. DispatchMethod
 * catches every such throw, warns the script and gives an empty result.
 */
#include "MethodDispatch.h"
#include "Log.h"

#include "AnsiText.h"
#include "ClassInfo.h"
#include "Compile.h"
#include "Component.h"
#include "Controls.h"
#include "MethodFamilies.h"
#include "NumberFormat.h"
#include "ObjectLookup.h"

#include <QWidget>

#include <cmath>
#include <limits>

namespace ql {

namespace dispatch {

// Index 0 is refused as well as any index past the end, because element 0 is the caller's result
// slot and never an argument.
const ScriptValue& arg(const Args& args, size_t i)
{
    if (i == 0 || i >= args.size())
        throw ArgumentError("Too few arguments");
    return args[i];
}

// n counts arguments, not elements: with the result slot the array needs n + 1 elements, so
// requireArgs(args, 2) wants a size of at least 3.
void requireArgs(const Args& args, size_t n)
{
    if (args.size() < n + 1)
        throw ArgumentError("Too few arguments");
}

namespace {

int64_t checkedInt(double v)
{
    // The range is that of a 32-bit int even though the result is 64-bit, and NaN or infinity
    // fails here before any rounding; under that rounding 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v) || v < double(INT32_MIN) || v > double(INT32_MAX))
        throw ArgumentError("Integer out of range");
    // The platform rounds halves to the even neighbour.
    return int64_t(std::nearbyint(v));
}

} // namespace

int argInt(const Args& args, size_t i)
{
    const ScriptValue& v = arg(args, i);
    int64_t n = 0;
    switch (v.kind()) {
    case ScriptValue::Kind::Integer:
    case ScriptValue::Kind::Boolean:
        n = v.intValue();
        break;
    case ScriptValue::Kind::Float:
        n = checkedInt(v.floatValue());
        break;
    case ScriptValue::Kind::Text: {
        const std::optional<int32_t> read = strToInt(fromAnsi(v.textValue()));
        if (!read)
            throw ArgumentError("Not an integer");
        n = *read;
        break;
    }
    default:
        throw ArgumentError("Not an integer");
    }
    // n is 64-bit, so this check refuses a value such as 3000000000 from any kind instead of
    // letting the cast to int wrap it.
    if (n < INT32_MIN || n > INT32_MAX)
        throw ArgumentError("Integer out of range");
    return int(n);
}

bool argBool(const Args& args, size_t i)
{
    const ScriptValue& v = arg(args, i);
    switch (v.kind()) {
    case ScriptValue::Kind::Integer:
    case ScriptValue::Kind::Boolean:
        return v.intValue() != 0;
    case ScriptValue::Kind::Float:
        return v.floatValue() != 0;
    case ScriptValue::Kind::Text:
        if (const std::optional<bool> read = strToBool(fromAnsi(v.textValue())))
            return *read;
        throw ArgumentError("Not a boolean");
    default:
        throw ArgumentError("Not a boolean");
    }
}

double argFloat(const Args& args, size_t i)
{
    const ScriptValue& v = arg(args, i);
    switch (v.kind()) {
    case ScriptValue::Kind::Integer:
    case ScriptValue::Kind::Boolean:
        return double(v.intValue());
    case ScriptValue::Kind::Float:
        return v.floatValue();
    case ScriptValue::Kind::Text:
        if (const std::optional<double> read = strToFloat(fromAnsi(v.textValue())))
            return *read;
        throw ArgumentError("Not a number");
    default:
        throw ArgumentError("Not a number");
    }
}

QString argText(const Args& args, size_t i)
{
    return fromAnsi(arg(args, i).toText());
}

comp::ObjectRef argObject(const Args& args, size_t i)
{
    return FindScriptObject(arg(args, i).toText(), true);
}

} // namespace dispatch

namespace {

using namespace dispatch;


ScriptValue parentMethod(QWidget& control, Args& args)
{
    // With nothing past the result slot the call reads the parent and gives the parent control's
    // name; with an argument it sets the parent.
    if (args.size() <= 1) {
        const QWidget* parent = comp::parentControl(&control);
        if (!parent)
            throw ArgumentError("The control has no parent");
        return ScriptValue::text(toAnsi(parent->objectName()));
    }
    const comp::ObjectRef target = argObject(args, 1);
    const comp::ClassInfo* cls = comp::classOf(&control);
    // Only what a script made may change its parent control: the program's own controls stay in
    // its windows.
    if (!MadeByScript(&control) || !cls || !cls->isControl() || cls->inheritsFrom("TCustomForm"))
        throw ArgumentError("The control cannot move");
    // A target that names no object leaves parent null, and that null is what setParentControl
    // receives.
    QWidget* parent = nullptr;
    if (target) {
        QObject* q = target.qobject();
        if (!comp::isContainer(q) || !comp::acceptsChild(q, *cls))
            throw ArgumentError("Not a container");
        parent = static_cast<QWidget*>(q);
        // Refusing the control itself and any of its descendants keeps the control tree free of
        // cycles.
        if (parent == &control || control.isAncestorOf(parent))
            throw ArgumentError("A control cannot hold itself");
    }
    comp::setParentControl(&control, parent);
    return {};
}

// Methods of any object, found by the method name alone.
const Family& anyObjectMethods()
{
    static const Family table = {
        { "setbounds", on<QWidget>([](QWidget& w, Args& a) {
             const QRect bounds(argInt(a, 1), argInt(a, 2), argInt(a, 3), argInt(a, 4));
             comp::setControlBounds(&w, bounds);
         }) },
        { "parent", on<QWidget>(parentMethod) },
        { "sendtoback", on<QWidget>([](QWidget& w, Args&) { w.lower(); }) },
        { "bringtofront", on<QWidget>([](QWidget& w, Args&) { w.raise(); }) },
        { "assign",
            [](const comp::ObjectRef& object, Args& a) -> ScriptValue {
                const comp::ObjectRef source = argObject(a, 1);
                comp::TPersistent* self = object.persistent();
                // Fails when the object is not persistent, when the argument names no object, or
                // when Assign reports false.
                if (!self || !source || !self->Assign(source))
                    throw ArgumentError("Cannot assign");
                return {};
            } },
    };
    return table;
}

const Method* findMethod(const Family& family, const std::string& name)
{
    const auto found = family.find(name);
    return found == family.end() ? nullptr : &found->second;
}

// The first hit wins, so the any-object names (setbounds, parent, sendtoback, bringtofront,
// assign) shadow family methods of the same name. bringtofront on tapplication is the one
// exception, which is how it reaches the applications family. The strings family is the last
// resort, only for classes no family takes by name.
const Method* selectMethod(const comp::ObjectRef& object, const std::string& lowerClass, const std::string& method)
{
    // The application brings itself to the front with its own method.
    if (!(method == "bringtofront" && lowerClass == "tapplication"))
        if (const Method* m = findMethod(anyObjectMethods(), method))
            return m;
    if (lowerClass == "trichedit98")
        if (const Method* m = findMethod(editFamily(), method))
            return m;
    const Family* family = familyOf(lowerClass);
    if (!family && IsStringsClass(object.classInfo()))
        family = &stringsFamily();
    return family ? findMethod(*family, method) : nullptr;
}

} // namespace

bool IsStringsClass(const comp::ClassInfo* cls)
{
    // Walks the ancestor chain comparing exact class names, so TStringList and every other
    // descendant count; a null class gives false.
    for (; cls; cls = cls->ancestor)
        if (cls->name == "TStrings")
            return true;
    return false;
}

std::vector<QPoint> PointsFromArray(const std::vector<ScriptValue>& Args)
{
    std::vector<QPoint> points;
    // n is the number of arguments after slot 0, and only whole pairs are read: a size of 6 gives
    // n = 5 and two points from elements 1 to 4, with element 5 dropped. An empty array gives no
    // points.
    const size_t n = Args.empty() ? 0 : Args.size() - 1;
    for (size_t k = 0; k < n / 2; ++k)
        points.emplace_back(argInt(Args, 2 * k + 1), argInt(Args, 2 * k + 2));
    return points;
}

ScriptValue DispatchMethod(const comp::ObjectRef& Object, const std::string& ClassName, const std::string& MethodName,
    std::vector<ScriptValue>& Args)
{
    // A failed call gives no result; the script is told why and goes on.
    try {
        if (!Object)
            return {};
        const Method* method = selectMethod(Object, ansiLowerCase(ClassName), ansiLowerCase(MethodName));
        if (method)
            return (*method)(Object, Args);
        // Reached only when no method matched; the names are quoted as the script gave them, not
        // lowercased.
        WarnScript(ClassName + " has no method '" + MethodName + "'");
    } catch (const std::exception& e) {
        WarnScript("the method " + MethodName + " failed: " + e.what());
    } catch (...) {
        // An exception of no standard type carries no message, so it is logged before the script
        // gets a plain warning.
        LogCaught(logScript(), "A script's method call");
        WarnScript("the method " + MethodName + " failed");
    }
    return {};
}

} // namespace ql
