#pragma once
// The methods that scripts call by name on the program's objects. A call finds the method by the
// object's class and the method's name, converts the arguments (elements 1 to n of the argument
// array; element 0 is the caller's result slot and stays untouched), calls it and gives its
// result; a method that hands values back writes them into the argument elements. A failure
// anywhere ends the call quietly: the result is then empty, and a list too short for the method
// or an argument that does not convert leaves the object untouched.
//
// First the methods any object has (bounds, parent control, stacking order, assignment), then
// one family of methods per exact class name; lists of texts of every kind share one family.
#include "ObjectRef.h"
#include "ScriptValue.h"

#include <QPoint>

#include <string>
#include <vector>

namespace ql {

namespace comp {
class ClassInfo;
}

// The method's result; Null when it gives none, when the class or method is unknown, or when
// the call failed. Never throws.
ScriptValue DispatchMethod(const comp::ObjectRef& Object, const std::string& ClassName, const std::string& MethodName,
    std::vector<ScriptValue>& Args);

// True when the class is TStrings or descends from it.
bool IsStringsClass(const comp::ClassInfo* cls);

// The points of the polygon methods: elements 1 and 2 make the first point, 3 and 4 the next,
// and so on; an odd last element is left out. Throws when an element is no integer.
std::vector<QPoint> PointsFromArray(const std::vector<ScriptValue>& Args);

} // namespace ql
