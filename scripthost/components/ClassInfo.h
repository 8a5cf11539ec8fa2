#pragma once
// The layer's run-time type information: for every class that scripts can create or reach, its
// name, its ancestor, how to create it and its published properties in the order scripts
// enumerate them. One table per class, built once at start by the unit that implements the
// class (declareComponentClasses); every property of every class, the grid's included, is read
// and written through it (PropAccess.h). Later tables (methods, events) key on the same names.
//
// Property order: an ancestor's published properties come first, then those the class adds,
// in declaration order; a property that a class publishes again keeps its ancestor's place.
#include "ObjectRef.h"
#include "TypeInfo.h"
#include "Variant.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QMetaObject;
class QWidget;

namespace ql::comp {

// The platform's property errors: "Property %s does not exist", "Invalid property type: %s" and
// the like. A script function that meets one gives the script null.
class EPropertyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A property's value between the table and the object, in the representation its kind uses.
struct PropValue {
    int64_t ord = 0; // Integer, Char, Enumeration (ordinal), Set (bits)
    double num = 0; // Float
    QString text; // String
    ObjectRef object; // Class
    ql::Variant variant; // Variant

    static PropValue ofOrd(int64_t v)
    {
        PropValue p;
        p.ord = v;
        return p;
    }
    static PropValue ofNum(double v)
    {
        PropValue p;
        p.num = v;
        return p;
    }
    static PropValue ofText(QString v)
    {
        PropValue p;
        p.text = std::move(v);
        return p;
    }
    static PropValue ofObject(ObjectRef v)
    {
        PropValue p;
        p.object = v;
        return p;
    }
};

using PropGetter = std::function<PropValue(const ObjectRef&)>;
using PropSetter = std::function<void(const ObjectRef&, const PropValue&)>;

struct PropInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    PropGetter get; // empty for events
    PropSetter set; // empty: read-only
    // Stored properties keep their value with the object and have no effect of their own; they
    // start at defaultValue.
    bool stored = false;
    PropValue defaultValue;
};

// How the objects of a class are held.
enum class Binding { QObject, Persistent, Gadget };

class ClassInfo {
public:
    std::string name;
    const ClassInfo* ancestor = nullptr;
    Binding binding = Binding::Persistent;
    // QObject classes: objects of this Qt class (or a descendant that no other class claims) are
    // of this class.
    const QMetaObject* meta = nullptr;
    std::vector<PropInfo> props;
    // Properties the platform keeps public, not published (a form's ModalResult): read and
    // written by name like the published ones, never listed among them.
    std::vector<PropInfo> publicProps;

    // Creation by scripts; a class without either is not creatable.
    std::function<QObject*(QObject* owner)> createComponent;
    std::function<TPersistent*()> createObject;
    // Written through the property table right after creation, in order (the class's
    // defaults that the Qt class does not have already).
    std::vector<std::pair<std::string, ql::Variant>> initialValues;

    // A container control: may be the parent control of controls and wrappers; an empty list
    // of accepted classes takes every control.
    bool acceptsControls = false;
    std::vector<std::string> acceptedChildren;
    // Containers: the rectangle that alignment fills before the border width (default: the
    // whole widget) and where client coordinates start (default: the widget's corner).
    std::function<QRect(const QWidget&)> clientRect;
    std::function<QPoint(const QWidget&)> clientOrigin;
    // Containers that place their children themselves (a tool bar's row of buttons): run
    // whenever the container realigns.
    std::function<void(QWidget&)> arrangeChildren;
    // The text that follows the component's name while it equals the old name (a caption, an
    // edit's text); empty when none does.
    std::function<QString(QObject&)> caption;
    std::function<void(QObject&, const QString&)> setCaption;

    const PropInfo* findProp(std::string_view propName) const;
    // The class itself or a descendant of className; every class descends from TObject.
    bool inheritsFrom(std::string_view className) const;
    bool isComponent() const { return inheritsFrom("TComponent"); }
    // A control: published Width and Hint (what gets a parent control at creation).
    bool isControl() const { return findProp("Width") && findProp("Hint"); }
    bool creatable() const { return bool(createComponent) || bool(createObject); }
};

// Declares a class; its ancestor must be declared before it. Declaring a name again gives the
// class already declared.
ClassInfo& declareClassInfo(const std::string& name, const std::string& ancestor, Binding binding,
    const QMetaObject* meta = nullptr);
// Case-blind search among the declared classes.
const ClassInfo* findClassInfo(std::string_view name);
// The class of a QObject: the class declared for its Qt class or the nearest Qt ancestor; a
// foreign window counts as a form, a foreign widget as a windowed control, any other QObject as
// a component.
const ClassInfo* classOf(const QObject* object);
// Every declared class, in declaration order.
const std::deque<ClassInfo>& declaredClasses();

// Adds a property, or replaces the ancestor's property of that name in its place.
void publish(ClassInfo& cls, PropInfo prop);
// Takes away an ancestor's property that the class cannot have.
void unpublish(ClassInfo& cls, std::string_view name);

// Typed declaration of a class's properties: accessors take the object as T.
template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info)
        : m_info(info)
    {
    }
    ClassInfo& info() { return m_info; }

    static T& self(const ObjectRef& ref)
    {
        T* object = ref.as<T>();
        if (!object)
            throw EPropertyError("The object is not of the class the property belongs to");
        return *object;
    }

    ClassBuilder& ord(const char* name, const TypeInfo& type, std::function<int64_t(T&)> get,
        std::function<void(T&, int64_t)> set = {})
    {
        PropInfo p { name, &type, {}, {}, false, {} };
        p.get = [get](const ObjectRef& r) { return PropValue::ofOrd(get(self(r))); };
        if (set)
            p.set = [set](const ObjectRef& r, const PropValue& v) { set(self(r), v.ord); };
        publish(m_info, std::move(p));
        return *this;
    }
    ClassBuilder& boolean(const char* name, std::function<bool(T&)> get, std::function<void(T&, bool)> set = {})
    {
        std::function<void(T&, int64_t)> s;
        if (set)
            s = [set](T& t, int64_t v) { set(t, v != 0); };
        return ord(name, tBoolean(), [get](T& t) { return int64_t(get(t) ? 1 : 0); }, s);
    }
    ClassBuilder& integer(const char* name, std::function<int(T&)> get, std::function<void(T&, int)> set = {})
    {
        std::function<void(T&, int64_t)> s;
        if (set)
            s = [set](T& t, int64_t v) { set(t, int(v)); };
        return ord(name, tInteger(), [get](T& t) { return int64_t(get(t)); }, s);
    }
    ClassBuilder& text(const char* name, std::function<QString(T&)> get,
        std::function<void(T&, const QString&)> set = {})
    {
        PropInfo p { name, &tString(), {}, {}, false, {} };
        p.get = [get](const ObjectRef& r) { return PropValue::ofText(get(self(r))); };
        if (set)
            p.set = [set](const ObjectRef& r, const PropValue& v) { set(self(r), v.text); };
        publish(m_info, std::move(p));
        return *this;
    }
    ClassBuilder& number(const char* name, const TypeInfo& type, std::function<double(T&)> get,
        std::function<void(T&, double)> set = {})
    {
        PropInfo p { name, &type, {}, {}, false, {} };
        p.get = [get](const ObjectRef& r) { return PropValue::ofNum(get(self(r))); };
        if (set)
            p.set = [set](const ObjectRef& r, const PropValue& v) { set(self(r), v.num); };
        publish(m_info, std::move(p));
        return *this;
    }
    ClassBuilder& object(const char* name, const std::string& className, std::function<ObjectRef(T&)> get,
        std::function<void(T&, const ObjectRef&)> set = {})
    {
        PropInfo p { name, &classType(className), {}, {}, false, {} };
        p.get = [get](const ObjectRef& r) { return PropValue::ofObject(get(self(r))); };
        if (set)
            p.set = [set](const ObjectRef& r, const PropValue& v) { set(self(r), v.object); };
        publish(m_info, std::move(p));
        return *this;
    }
    ClassBuilder& variant(const char* name, std::function<ql::Variant(T&)> get,
        std::function<void(T&, const ql::Variant&)> set = {})
    {
        PropInfo p { name, &tVariant(), {}, {}, false, {} };
        p.get = [get](const ObjectRef& r) {
            PropValue v;
            v.variant = get(self(r));
            return v;
        };
        if (set)
            p.set = [set](const ObjectRef& r, const PropValue& v) { set(self(r), v.variant); };
        publish(m_info, std::move(p));
        return *this;
    }
    ClassBuilder& event(const char* name, const TypeInfo& type = tNotifyEvent())
    {
        publish(m_info, PropInfo { name, &type, {}, {}, false, {} });
        return *this;
    }
    // A property the layer keeps without an effect of its own.
    ClassBuilder& stored(const char* name, const TypeInfo& type, PropValue defaultValue = {})
    {
        publish(m_info, PropInfo { name, &type, {}, {}, true, std::move(defaultValue) });
        return *this;
    }
    ClassBuilder& add(PropInfo prop)
    {
        publish(m_info, std::move(prop));
        return *this;
    }
    ClassBuilder& initial(const char* name, ql::Variant value)
    {
        m_info.initialValues.emplace_back(name, std::move(value));
        return *this;
    }

private:
    ClassInfo& m_info;
};

} // namespace ql::comp
