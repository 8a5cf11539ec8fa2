/*
 * Resolves a property name through the object's class information, then either keeps the value in
 * a per-object map of stored values or calls the property's getter and setter. GetPropValue and
 * SetPropValue convert between script variants and the raw PropValue according to the property
 * type's kind: ordinals are range-checked, enumeration and set names are looked up, and object and
 * event kinds are refused on write. Object-valued properties go through GetObjectProp and
 * SetObjectProp, which also check the value's class. applyInitialValues passes a class's initial
 * values through SetPropValue, so they get the same conversions and errors as a script's writes.
 */
#include "PropAccess.h"

#include "AnsiText.h"
#include "AsciiNames.h"
#include "Bitmaps.h"
#include "Canvas.h"
#include "Component.h"
#include "ExtControls.h"

#include <QWidget>

namespace ql::comp {

namespace {

// Marked noreturn so that requireProp can dereference the pointer after calling it.
[[noreturn]] void noSuchProperty(std::string_view name)
{
    throw EPropertyError("Property " + std::string(name) + " does not exist");
}

// Every public accessor goes through here, so a null object and an unknown name both raise
// EPropertyError instead of reaching a null PropInfo.
const PropInfo& requireProp(const ObjectRef& object, std::string_view name)
{
    if (!object)
        throw EPropertyError("No object");
    const PropInfo* p = findPropInfo(object, name);
    if (!p)
        noSuchProperty(name);
    return *p;
}

// Reading looks for the map with create false, so a read never creates state; a stored property
// with no entry reads as its default, and a computed property with no getter reads as an empty
// PropValue.
PropValue readRaw(const ObjectRef& object, const PropInfo& p)
{
    if (p.stored) {
        if (StoredValues* values = storedValuesOf(object, false))
            if (auto found = values->find(p.name); found != values->end())
                return found->second;
        return p.defaultValue;
    }
    if (!p.get)
        return {};
    return p.get(object);
}

// Writing a stored property asks for the map with create true, so the only failure is an object
// that is neither a QObject nor a TPersistent.
void writeRaw(const ObjectRef& object, const PropInfo& p, const PropValue& value)
{
    if (p.stored) {
        StoredValues* values = storedValuesOf(object, true);
        if (!values)
            throw EPropertyError("Property " + p.name + " cannot be stored here");
        (*values)[p.name] = value;
        return;
    }
    if (!p.set)
        throw EPropertyError("Property " + p.name + " is read-only");
    p.set(object, value);
}

// Both bounds are inclusive: with minValue 0 and maxValue 10, 10 passes and 11 throws.
int64_t checkedRange(const TypeInfo& type, int64_t v)
{
    if (v < type.minValue || v > type.maxValue)
        throw EPropertyError("Range check error");
    return v;
}

// Both integer variant types count, so a set write takes a bit mask from either.
bool isIntegerKind(const ql::Variant& v)
{
    return v.type() == VariantType::Integer || v.type() == VariantType::Int64;
}

} // namespace

const PropInfo* findPropInfo(const ObjectRef& object, std::string_view name)
{
    const ClassInfo* cls = object.classInfo();
    return cls ? cls->findProp(name) : nullptr;
}

const std::vector<PropInfo>& propList(const ObjectRef& object)
{
    static const std::vector<PropInfo> none;
    const ClassInfo* cls = object.classInfo();
    return cls ? cls->props : none;
}

// A QObject keeps its values in its component state, which is made only when create is true; a
// TPersistent always has its own map, whatever create says.
StoredValues* storedValuesOf(const ObjectRef& object, bool create)
{
    if (QObject* q = object.qobject()) {
        if (create)
            return &componentState(q).stored;
        ComponentState* s = findComponentState(q);
        return s ? &s->stored : nullptr;
    }
    if (TPersistent* p = object.persistent())
        return &p->storedValues();
    return nullptr;
}

ql::Variant GetPropValue(const ObjectRef& object, std::string_view name)
{
    const PropInfo& p = requireProp(object, name);
    const TypeInfo& type = *p.type;
    switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Char:
        return ql::Variant::fromInt64(readRaw(object, p).ord);
    case TypeKind::Enumeration:
        return ql::Variant::fromString(QString::fromStdString(type.nameOf(readRaw(object, p).ord)));
    case TypeKind::Set:
        return ql::Variant::fromString(QString::fromStdString(setToText(type, uint64_t(readRaw(object, p).ord))));
    case TypeKind::Float:
        return ql::Variant::fromDouble(readRaw(object, p).num);
    case TypeKind::String:
        return ql::Variant::fromString(readRaw(object, p).text);
    case TypeKind::Variant:
        return readRaw(object, p).variant;
    case TypeKind::Class:
        return ql::Variant::fromInt64(identityOf(readRaw(object, p).object));
    case TypeKind::Method:
        return ql::Variant::fromString(QString::fromStdString(type.name));
    }
    return {};
}

void SetPropValue(const ObjectRef& object, std::string_view name, const ql::Variant& value)
{
    const PropInfo& p = requireProp(object, name);
    const TypeInfo& type = *p.type;
    PropValue v;
    switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Char:
        // Integer and character types with named values also accept one of those names; an unknown
        // name falls through to the numeric conversion below.
        if (value.type() == VariantType::String && !type.values.empty()) {
            if (const std::optional<int> named = type.valueOf(toAnsi(value.toString()))) {
                v.ord = *named;
                break;
            }
        }
        v.ord = checkedRange(type, value.toInt64());
        break;
    case TypeKind::Enumeration:
        if (value.type() == VariantType::String) {
            const std::string text = toAnsi(value.toString());
            const std::optional<int> ordinal = type.valueOf(text);
            if (!ordinal)
                throw EPropertyError("Invalid property element: " + text);
            v.ord = *ordinal;
        } else if (value.type() == VariantType::Boolean) {
            v.ord = checkedRange(type, value.toBool() ? 1 : 0);
        } else {
            v.ord = checkedRange(type, value.toInt64());
        }
        break;
    case TypeKind::Set:
        if (isIntegerKind(value)) {
            const size_t members = type.element ? type.element->values.size() : 0;
            // The mask keeps only the bits of existing members: with 5 members it is (1 << 5) - 1
            // = 31, so 0x2F becomes 0x0F. From 64 members on, every bit is kept, which also avoids
            // an undefined 64-bit shift.
            const uint64_t mask = members >= 64 ? ~uint64_t(0) : (uint64_t(1) << members) - 1;
            v.ord = int64_t(uint64_t(value.toInt64()) & mask);
        } else {
            std::string unknown;
            const std::optional<uint64_t> bits = textToSet(type, toAnsi(value.toString()), unknown);
            if (!bits)
                throw EPropertyError("Invalid property element: " + unknown);
            v.ord = int64_t(*bits);
        }
        break;
    case TypeKind::Float:
        v.num = value.toDouble();
        break;
    case TypeKind::String:
        v.text = value.toString();
        break;
    case TypeKind::Variant:
        v.variant = value;
        break;
    case TypeKind::Class:
    case TypeKind::Method:
        // Throwing before writeRaw leaves the property as it was.
        throw EPropertyError("Invalid property type: " + type.name);
    }
    // Reached only after the conversion succeeded, so a failed conversion never writes a partial
    // value.
    writeRaw(object, p, v);
}

ObjectRef GetObjectProp(const ObjectRef& object, std::string_view name)
{
    // The canvas of a control or a bitmap is public, not published; chains reach it for drawing.
    if (SameAsciiName(name, "Canvas") && !findPropInfo(object, name)) {
        if (auto* image = object.as<TImage>())
            return ObjectRef(&image->canvas());
        if (auto* control = qobject_cast<QWidget*>(object.qobject()))
            return ObjectRef(&controlCanvas(control));
        if (auto* bitmap = object.as<TBitmap>())
            return ObjectRef(&bitmap->canvas());
    }
    const PropInfo& p = requireProp(object, name);
    // Unlike SetObjectProp, a property that is not object-valued gives an empty reference instead
    // of an error.
    if (p.type->kind != TypeKind::Class)
        return {};
    return readRaw(object, p).object;
}

bool SetObjectProp(const ObjectRef& object, std::string_view name, const ObjectRef& value)
{
    const PropInfo& p = requireProp(object, name);
    if (p.type->kind != TypeKind::Class)
        throw EPropertyError("Invalid property type: " + p.type->name);
    // A null value always passes and clears the property; a value whose class information is
    // missing is refused.
    if (value && (!value.classInfo() || !value.classInfo()->inheritsFrom(p.type->className)))
        return false;
    writeRaw(object, p, PropValue::ofObject(value));
    return true;
}

void applyInitialValues(const ObjectRef& object)
{
    const ClassInfo* cls = object.classInfo();
    if (!cls)
        return;
    // Values are applied in the order initialValues holds them, each with SetPropValue's checks
    // and errors.
    for (const auto& [name, value] : cls->initialValues)
        SetPropValue(object, name, value);
}

} // namespace ql::comp
