#pragma once
// What the method dispatcher's families share: the methods' type, the conversions of argument
// elements to what a method takes, and the check of the object's class. A conversion that fails
// or an element that is missing throws ArgumentError before the method does anything, so a call
// with too short a list or with an unreadable element leaves the object as it was.
#include "ObjectRef.h"
#include "ScriptValue.h"

#include <QString>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ql::dispatch {

using Args = std::vector<ScriptValue>;
// A method's result: null for none.
using Method = std::function<ScriptValue(const comp::ObjectRef&, Args&)>;
// A family's methods by lowercase name.
using Family = std::map<std::string, Method, std::less<>>;

struct ArgumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Argument element i (a1 is element 1); throws when the list is shorter.
const ScriptValue& arg(const Args& args, size_t i);
// Elements 1 to n must exist: for methods that write back into elements they do not read.
void requireArgs(const Args& args, size_t n);

int argInt(const Args& args, size_t i);
bool argBool(const Args& args, size_t i);
double argFloat(const Args& args, size_t i);
QString argText(const Args& args, size_t i);
// A name looked up as scripts name objects (wrappers give what they wrap); none when nothing
// has that name. Never an identity number taken as an object.
comp::ObjectRef argObject(const Args& args, size_t i);

// A method of objects held as T: f(T&, Args&) gives a ScriptValue or nothing. An object that is
// not a T ends the call.
template <class T, class F> Method on(F f)
{
    return [f](const comp::ObjectRef& object, Args& args) -> ScriptValue {
        T* self = object.as<T>();
        if (!self)
            throw ArgumentError("The object does not have this method");
        if constexpr (std::is_void_v<std::invoke_result_t<F, T&, Args&>>) {
            f(*self, args);
            return {};
        } else {
            return f(*self, args);
        }
    };
}

} // namespace ql::dispatch
