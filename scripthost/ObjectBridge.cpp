/*
 * Connects scripts to the program's objects: it makes objects, frees only those a script made,
 * reads and writes properties by name or through a chain of object properties, calls methods with
 * text arguments, lists properties and classes, and converts values between script values and
 * variants. createobj tries WrapGlobalObject first and falls back to CreateScriptObject; when both
 * give nothing, whyNotCreated works out the reason from the same inputs. makeWrapper marks its
 * wrapper with createdByScript, and delobj frees an object only when its component state carries
 * that mark.
 */
#include "ObjectBridge.h"

#include "AnsiText.h"
#include "Compile.h"
#include "Component.h"
#include "ComponentClasses.h"
#include "Controls.h"
#include "EventBindings.h"
#include "MethodDispatch.h"
#include "NumberFormat.h"
#include "PlatformObjects.h"
#include "PropAccess.h"
#include "ScriptClasses.h"

#include <QWidget>

#include <stdexcept>

namespace ql {

namespace {

using comp::ObjectRef;

// The parent control of a new control or wrapper must be a windowed container: a script must
// not hang controls on a button, a list of texts or the application.
QWidget* containerOf(const ObjectRef& parent)
{
    // The cast happens only after comp::isContainer accepts the object; any other parent gives
    // nullptr, which every caller turns into no object at all.
    QObject* q = parent.qobject();
    return comp::isContainer(q) ? static_cast<QWidget*>(q) : nullptr;
}

comp::TObjectComp* makeWrapper(QObject* owner, QWidget* parentControl)
{
    auto* wrapper = new comp::TObjectComp(parentControl);
    // This mark is what lets delobj free the wrapper later.
    comp::componentState(wrapper).createdByScript = true;
    comp::insertComponent(owner, wrapper);
    // With no owner to free it, the application keeps the wrapper, so something still holds it.
    if (!owner)
        scriptApplication().keepUnowned(wrapper);
    return wrapper;
}

// Expects a name that is already lower case; an empty reference means the name is no platform
// object, and createobj then tries the ordinary classes.
ObjectRef platformObject(const std::string& lowerClass)
{
    comp::TApplication& app = scriptApplication();
    if (lowerClass == "tscreen")
        return ObjectRef(static_cast<QObject*>(&app.screen()));
    if (lowerClass == "tmouse")
        return ObjectRef(&app.mouse());
    if (lowerClass == "tprinter")
        return ObjectRef(&app.printer());
    return {};
}

// The registered class of that name that the layer can make; nullptr when none.
const comp::ClassInfo* creatableClass(const std::string& name)
{
    // Both the script registry and the component layer must know the class, and the class must be
    // creatable; knowing it in only one place is not enough.
    if (!ScriptClassRegistry::instance().findClass(name))
        return nullptr;
    const comp::ClassInfo* cls = comp::findClassInfo(name);
    return cls && cls->creatable() ? cls : nullptr;
}

// The object a name argument names; a name that finds nothing is reported to the script.
ObjectRef objectArgument(ScriptCall& call, const char* param)
{
    return FindNamedObject(call.text(param), true);
}

// The array argument as texts; an argument that is no array is reported.
bool arrayArgument(ScriptCall& call, const char* param, std::vector<std::string>& list)
{
    if (ArrayToStringList(call.value(param), list))
        return true;
    // The list stays as it was, because ArrayToStringList refuses before it clears anything.
    WarnScript(std::string("the argument ") + param + " is no array");
    return false;
}

// Why createobj made nothing, in the script's words.
std::string whyNotCreated(const ObjectRef& parent, const std::string& parentName, const std::string& className)
{
    // The checks run in the order creation fails: unknown class, missing parent, not creatable.
    // Platform names skip all three. A class that passes them all was refused by its parent, e.g.
    // a TButton whose parent is a button.
    const std::string lowerClass = ansiLowerCase(className);
    const bool platform = lowerClass == "tscreen" || lowerClass == "tmouse" || lowerClass == "tprinter";
    if (!platform && lowerClass != "tform" && !ScriptClassRegistry::instance().findClass(className))
        return "unknown class '" + className + "'";
    if (!platform && !parent)
        return parentName.empty() ? std::string("a ") + className + " needs a parent object"
                                  : "there is no object named '" + parentName + "'";
    const comp::ClassInfo* cls = comp::findClassInfo(className);
    if (!platform && (!cls || !cls->creatable()))
        return "objects of class " + className + " are made only inside other objects";
    return "'" + parentName + "' cannot hold a " + className;
}

std::vector<std::string> chainArgument(ScriptCall& call, const char* param)
{
    std::vector<std::string> chain;
    // Throws instead of warning, unlike arrayArgument, so a bad path ends the script call.
    if (!ArrayToStringList(call.value(param), chain))
        throw std::invalid_argument("The property path is no array");
    return chain;
}

// callfunc's element conversion: a text the integer conversion reads passes as that integer.
ScriptValue integerOrText(const std::string& text)
{
    // A sentinel marks a failed read, so a text that reads as exactly -1000000 still passes as
    // text: "42" gives integer 42, while "abc" and "-1000000" stay texts.
    constexpr int64_t unset = -1000000;
    const int64_t n = strToInt64Def(fromAnsi(text), unset);
    return n != unset ? ScriptValue::integer(n) : ScriptValue::text(text);
}

// callfunc2's: a text the float conversion reads (the user's decimal separator) passes as a float.
ScriptValue floatOrText(const std::string& text)
{
    // The decimal separator in force decides the reading: "2,5" becomes 2.5 only where a comma is
    // the separator; otherwise it passes as text.
    if (const std::optional<double> v = strToFloat(fromAnsi(text)))
        return ScriptValue::floating(*v);
    return ScriptValue::text(text);
}

ScriptValue callMarshalled(const ObjectRef& target, const std::string& func, const std::vector<std::string>& params,
    ScriptValue (*convert)(const std::string&))
{
    // Slot 0 is kept for the result, so the parameters move up by one: params {"5","x"} become
    // args [?, 5, "x"]. The returned array holds the result first and then every argument, all as
    // text, read after the dispatch.
    std::vector<ScriptValue> args(params.size() + 1);
    for (size_t i = 0; i < params.size(); ++i)
        args[i + 1] = convert(params[i]);
    const comp::ClassInfo* cls = target.classInfo();
    args[0] = DispatchMethod(target, cls ? cls->name : std::string(), func, args);
    ScriptValue result = ScriptValue::array();
    for (const ScriptValue& v : args)
        result.append(ScriptValue::text(v.toText()));
    return result;
}

} // namespace

// ---- creation ----

ObjectRef WrapGlobalObject(const ObjectRef& Parent, const std::string& ClassName, const std::string& Name)
{
    // A name that is no platform object gives nothing here, and CreateScriptObject gets its turn.
    const ObjectRef object = platformObject(ansiLowerCase(ClassName));
    if (!object)
        return {};
    QWidget* container = nullptr;
    // A parent is optional. If one is given, it must be a container, otherwise nothing is made.
    if (Parent) {
        container = containerOf(Parent);
        if (!container)
            return {};
    }
    // The container serves as both owner and parent control; with no parent the wrapper is unowned
    // and the application keeps it.
    comp::TObjectComp* wrapper = makeWrapper(container, container);
    wrapper->NoDelete = true;
    wrapper->Attach(object, fromAnsi(Name));
    // The script gets the application's own object back, not the wrapper; the name goes on the
    // wrapper.
    return object;
}

ObjectRef CreateScriptObject(const ObjectRef& Parent, const std::string& ClassName, const std::string& Name)
{
    // Class information is declared before any lookup below.
    comp::declareComponentClasses();
    const std::string lowerClass = ansiLowerCase(ClassName);
    if (lowerClass == "tform") {
        const comp::ClassInfo* formClass = comp::findClassInfo("TForm");
        QObject* form = comp::constructComponent(*formClass, &scriptApplication());
        comp::setComponentName(form, fromAnsi(Name));
        return ObjectRef(form);
    }
    // Only components own: a list of texts or a font cannot be an owner.
    QObject* owner = Parent.qobject();
    // An owner must be a QObject; a reference without one makes nothing.
    if (!owner)
        return {};
    const comp::ClassInfo* cls = creatableClass(ClassName);
    if (!cls || cls->name == "TForm")
        return {};
    if (cls->isComponent()) {
        QWidget* container = nullptr;
        // A control also needs a container that accepts this class as a child. Other components
        // need only the owner.
        if (cls->isControl()) {
            container = containerOf(Parent);
            if (!container || !comp::acceptsChild(container, *cls))
                return {};
        }
        QObject* object = comp::constructComponent(*cls, owner);
        if (!object)
            return {};
        comp::setComponentName(object, fromAnsi(Name));
        if (container)
            comp::setParentControl(static_cast<QWidget*>(object), container);
        return ObjectRef(object);
    }
    // Objects that are not components are placed in a wrapper component, which needs a container.
    QWidget* container = containerOf(Parent);
    if (!container)
        return {};
    comp::TPersistent* object = comp::constructObject(*cls);
    if (!object)
        return {};
    comp::TObjectComp* wrapper = makeWrapper(owner, container);
    // The wrapper frees the object from here on, also when the name is refused.
    wrapper->Attach(ObjectRef(object), QString());
    comp::setComponentName(wrapper, fromAnsi(Name));
    // The object is returned, but the name was given to its wrapper, so the wrapper is what a name
    // lookup would find.
    return ObjectRef(object);
}

// ---- chains and arrays ----

ObjectRef WalkObjectProps(ObjectRef Object, const std::vector<std::string>& Names)
{
    // Stops at the first step that reaches no object and returns the empty reference. An empty
    // chain returns the starting object unchanged.
    for (const std::string& name : Names) {
        if (!Object)
            break;
        Object = comp::GetObjectProp(Object, name);
    }
    return Object;
}

bool ArrayToStringList(const ScriptValue& V, std::vector<std::string>& List)
{
    // A value that is not an array leaves the list untouched and returns false.
    if (!V.isArray())
        return false;
    List.clear();
    const int64_t n = int64_t(V.count());
    for (int64_t i = 0; i < n; ++i) {
        const ScriptValue* e = V.elementAt(i);
        // Only texts and integers keep their text. Floats, booleans, null and anything else become
        // empty texts, which keeps each element at its index.
        if (e && (e->kind() == ScriptValue::Kind::Text || e->kind() == ScriptValue::Kind::Integer))
            List.push_back(e->toText());
        else
            List.emplace_back();
    }
    return true;
}

ql::Variant scriptToVariant(const ScriptValue& value)
{
    switch (value.kind()) {
    case ScriptValue::Kind::Null:
        return {};
    case ScriptValue::Kind::Boolean:
        return ql::Variant::fromBool(value.boolValue());
    case ScriptValue::Kind::Integer:
        return ql::Variant::fromInt64(value.intValue());
    case ScriptValue::Kind::Float:
        return ql::Variant::fromDouble(value.floatValue());
    case ScriptValue::Kind::Text:
        return ql::Variant::fromString(fromAnsi(value.textValue()));
    // Arrays, objects and any other kind have no variant form and throw.
    default:
        throw comp::EPropertyError("Invalid variant type");
    }
}

ScriptValue variantToScript(const ql::Variant& value)
{
    switch (value.type()) {
    case VariantType::Empty:
        return {};
    case VariantType::Integer:
    case VariantType::Int64:
        return ScriptValue::integer(value.toInt64());
    case VariantType::Boolean:
        return ScriptValue::boolean(value.toBool());
    case VariantType::Double:
    // Dates and currency reach the script as plain floats.
    case VariantType::Date:
    case VariantType::Currency:
        return ScriptValue::floating(value.toDouble());
    // Strings and every other variant type reach the script as ANSI text.
    default:
        return ScriptValue::text(toAnsi(value.toString()));
    }
}

// ---- the script functions ----

ScriptValue createobjFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::string name = call.text("comp");
    // An existing object of that name makes the call return false, before any class or parent is
    // looked at.
    if (FindScriptObject(name, true)) {
        host.ScriptWarning("an object named '" + name + "' already exists");
        return ScriptValue::boolean(false);
    }
    const std::string parentName = call.text("parent");
    const ObjectRef parent = FindScriptObject(parentName, true);
    const std::string cls = call.text("tcomp");
    ObjectRef made = WrapGlobalObject(parent, cls, name);
    // Only when the platform wrapper gives nothing is an ordinary object made.
    if (!made)
        made = CreateScriptObject(parent, cls, name);
    if (!made)
        host.ScriptWarning(whyNotCreated(parent, parentName, cls));
    return ScriptValue::boolean(bool(made));
}

ScriptValue delobjFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    // Only what scripts made may go: never an exposed component, the application or a window
    // of the program, which the program still uses.
    const ObjectRef found = FindNamedObject(call.text("comp"), false);
    QObject* object = found.qobject();
    const comp::ComponentState* state = object ? comp::findComponentState(object) : nullptr;
    // An object found but not made by a script is warned about; a name that finds nothing just
    // returns false.
    if (!state || !state->createdByScript) {
        if (found)
            host.ScriptWarning("'" + call.text("comp") + "' belongs to the program and is not freed");
        return ScriptValue::boolean(false);
    }
    // Deleting the QObject frees the script-made object itself.
    delete object;
    return ScriptValue::boolean(true);
}

ScriptValue setpropFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const ObjectRef object = objectArgument(call, "Comp");
    if (!object)
        return ScriptValue::boolean(false);
    const std::string property = call.text("Property");
    // The bindings follow the new name even when the write then fails. The name the script gave
    // is the object's own, as names compare without regard to case.
    if (ansiLowerCase(property) == "name")
        RenameBindings(host.EventBindings, call.text("Comp"), call.value("import").toText());
    // Returns true once the object is found; the value is converted first, and an array or object
    // value throws during that conversion.
    comp::SetPropValue(object, property, scriptToVariant(call.value("import")));
    return ScriptValue::boolean(true);
}

ScriptValue getpropFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const ObjectRef object = objectArgument(call, "comp");
    if (!object)
        return ScriptValue::boolean(false);
    const std::string property = call.text("property");
    // substr keeps short names safe. "OnClick" and the like are read from the event bindings,
    // which give the bound function's name, not from the object.
    if (ansiLowerCase(property.substr(0, 2)) == "on")
        return ScriptValue::text(FindBoundFunction(host.EventBindings, call.text("comp"), property));
    return variantToScript(comp::GetPropValue(object, property));
}

ScriptValue getprop2Function(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = objectArgument(call, "comp");
    if (!object)
        return ScriptValue::boolean(false);
    // A property path that is no array throws in chainArgument before any walk.
    const ObjectRef target = WalkObjectProps(object, chainArgument(call, "prop"));
    if (!target) {
        WarnScript("the property chain reaches no object");
        return ScriptValue::boolean(false);
    }
    return variantToScript(comp::GetPropValue(target, call.text("prop2")));
}

ScriptValue setprop2Function(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = objectArgument(call, "comp");
    if (!object)
        return ScriptValue::boolean(false);
    const ObjectRef target = WalkObjectProps(object, chainArgument(call, "property"));
    if (!target) {
        WarnScript("the property chain reaches no object");
        return ScriptValue::boolean(false);
    }
    comp::SetPropValue(target, call.text("underprop"), scriptToVariant(call.value("import")));
    return ScriptValue::boolean(true);
}

ScriptValue setpropaspropFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef target = objectArgument(call, "comp1");
    ObjectRef source = objectArgument(call, "comp2");
    if (!target || !source)
        return ScriptValue::boolean(false);
    // An empty property2 means the second object itself is the source.
    if (const std::string via = call.text("property2"); !via.empty())
        source = comp::GetObjectProp(source, via);
    if (!source) {
        WarnScript("the property " + call.text("property2") + " holds no object");
        return ScriptValue::boolean(false);
    }
    // An object of another class is not written, and that is no failure.
    comp::SetObjectProp(target, call.text("property1"), source);
    return ScriptValue::boolean(true);
}

ScriptValue callfuncFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = objectArgument(call, "comp");
    std::vector<std::string> params;
    if (!object || !arrayArgument(call, "Param", params))
        return {};
    return callMarshalled(object, call.text("func"), params, integerOrText);
}

ScriptValue callfunc2Function(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = objectArgument(call, "comp");
    std::vector<std::string> chain, params;
    if (!object || !arrayArgument(call, "prop", chain) || !arrayArgument(call, "Param", params))
        return {};
    const ObjectRef target = WalkObjectProps(object, chain);
    if (!target) {
        WarnScript("the property chain reaches no object");
        return {};
    }
    return callMarshalled(target, call.text("func"), params, floatOrText);
}

ScriptValue retpropFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = FindScriptObject(call.text("Name"), true);
    if (!object)
        throw comp::EPropertyError("there is no object named '" + call.text("Name") + "'");
    const auto& props = comp::propList(object);
    // A negative index gives the property count, 0 to count-1 gives a name, and anything higher
    // gives null: with 3 properties, -1 gives 3 and 3 gives null.
    const int64_t index = call.integer("Param1");
    if (index < 0)
        return ScriptValue::integer(int64_t(props.size()));
    // Past the end there is no property: null.
    if (index >= int64_t(props.size()))
        return {};
    return ScriptValue::text(props[size_t(index)].name);
}

ScriptValue retobjFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const int64_t index = call.integer("Param1");
    if (index < 0)
        return ScriptValue::integer(RegisteredClassCount());
    // The index is clamped to INT32_MAX before it is narrowed to int.
    return ScriptValue::text(ClassNameAt(int(std::min<int64_t>(index, INT32_MAX))));
}

ScriptValue isvisualFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = objectArgument(call, "Name");
    const comp::ClassInfo* cls = object.classInfo();
    // False when no object was found or its class is unknown, as well as for non-controls.
    return ScriptValue::boolean(cls && cls->isControl());
}

void declareScriptClassesToRegistry()
{
    comp::declareComponentClasses();
    auto& registry = ScriptClassRegistry::instance();
    // Each declared class goes to the registry with its ancestor's name, or an empty name when it
    // has none.
    for (const comp::ClassInfo& cls : comp::declaredClasses())
        registry.declareClass(cls.name, cls.ancestor ? cls.ancestor->name : std::string());
}

} // namespace ql
