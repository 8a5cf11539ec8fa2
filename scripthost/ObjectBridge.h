#pragma once
// The bridge between names in scripts and the program's objects: finding an object by name,
// creating and freeing objects by class name, published properties by name (also along chains of
// object-valued properties), and the marshalling of method calls to the dispatcher.
//
// What the program still uses is out of a script's reach to free: only objects that scripts
// created can be freed, and only windowed containers take new controls. Object identities that
// scripts read are never taken back as objects.
#include "ObjectLookup.h"
#include "ObjectRef.h"
#include "ScriptValue.h"
#include "Variant.h"

#include <string>
#include <vector>

class QObject;

namespace ql {

class TFormCompileAndRun;

// The creation steps of createobj; each gives the new object (a wrapped one, not its wrapper), or
// none. Invalid or taken names raise the platform's error after the object exists.
comp::ObjectRef WrapGlobalObject(const comp::ObjectRef& Parent, const std::string& ClassName, const std::string& Name);
comp::ObjectRef CreateScriptObject(
    const comp::ObjectRef& Parent, const std::string& ClassName, const std::string& Name);

// Follows object-valued properties by name; none when a step holds none or names a property
// that holds no object. A missing property raises the platform's error.
comp::ObjectRef WalkObjectProps(comp::ObjectRef Object, const std::vector<std::string>& Names);

// A script array as texts in index order (elements 0 to n-1; integers in decimal, texts as they
// are, anything else and missing indexes as empty texts); false, and List untouched, when V is
// not an array.
bool ArrayToStringList(const ScriptValue& V, std::vector<std::string>& List);

// Values between scripts and properties.
ql::Variant scriptToVariant(const ScriptValue& value);
ScriptValue variantToScript(const ql::Variant& value);

ScriptValue createobjFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue delobjFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue setpropFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue getpropFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue getprop2Function(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue setprop2Function(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue setpropaspropFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue callfuncFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue callfunc2Function(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue retpropFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue retobjFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue isvisualFunction(TFormCompileAndRun& host, ScriptCall& call);

// Tells the host's class registry the ancestors of every class of the component layer, so that
// registering a class registers its ancestors too.
void declareScriptClassesToRegistry();

} // namespace ql
