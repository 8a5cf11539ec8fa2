#pragma once
// The methods that scripts call by name on the program's objects. A call finds the method by the
// object's class and the method's name, converts the arguments (elements 1 to n of the argument
// array; element 0 is the caller's result slot and stays untouched), calls it and gives its
// result; a method that hands values back writes them into the argument elements. A failure
// anywhere ends the call quietly: the result is then empty and the object untouched by what the
// conversion refused.
//
// The families present so far: lists of texts (every class that is or descends from TStrings).
#include "ObjectRef.h"
#include "ScriptValue.h"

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

} // namespace ql
