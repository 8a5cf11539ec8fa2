#pragma once
// Reading and writing published properties by name, as the platform's run-time type
// information does it, with its conversions and its errors (EPropertyError, or the variant's
// ConversionError for a value that does not convert):
//
//   read    integers and characters as integers; enumerations by name (booleans "False",
//           "True"); sets as member names joined by ","; floats as numbers; texts as texts;
//           variants as stored; objects as their identity number (0 for none); events as
//           their type's name
//   write   integers and characters: the value as an integer within the type's range;
//           enumerations: a text names the value, a boolean is 0 or 1, anything else an ordinal
//           within the range; sets: an integer is a bit mask, anything else member names;
//           floats, texts, variants: the value converted; objects and events are refused
//
// Objects are set with SetObjectProp, which copies into a held object where the property
// does (a control's font) or refers to the given object.
#include "ClassInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql::comp {

// nullptr when the object's class has no published property of that name.
const PropInfo* findPropInfo(const ObjectRef& object, std::string_view name);
// The published properties of the object's class, in their order.
const std::vector<PropInfo>& propList(const ObjectRef& object);

ql::Variant GetPropValue(const ObjectRef& object, std::string_view name);
void SetPropValue(const ObjectRef& object, std::string_view name, const ql::Variant& value);

// The object held by an object-valued property; none when the property is not object-valued
// (a chain step through such a property reaches nothing).
ObjectRef GetObjectProp(const ObjectRef& object, std::string_view name);
// Sets an object-valued property; false (and nothing written) when value is not of the
// property's class or a class derived from it. Raises EPropertyError for a missing property.
bool SetObjectProp(const ObjectRef& object, std::string_view name, const ObjectRef& value);

// Stored properties: the values the layer keeps for an object.
StoredValues* storedValuesOf(const ObjectRef& object, bool create);

// Writes a class's initial values into a new object.
void applyInitialValues(const ObjectRef& object);

} // namespace ql::comp
