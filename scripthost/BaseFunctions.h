#pragma once
// The script functions on bases: the 256 numbered slots that scripts open, read, change and save
// (BaseSlots.h), and single cells of base files read and written without a slot.
//
// Every number a script passes is checked before it is used: a slot outside 0..255, a table
// outside 0..255, a cell outside its table, an element index outside its array, or an array
// longer than the field it fills gives null and changes nothing; the script is told why in a
// warning that does not end it. A slot that holds a base under the edit lock refuses reads and
// changes (null) until the edit password unlocks it.
//
// Saving never reports success for a failed write: savebase and quickwritedb give false then,
// and the file on disk stays as it was.
#include "ScriptValue.h"

namespace ql {

class TFormCompileAndRun;

ScriptValue openbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue savebaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue writebaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue readbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue setbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue getbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue findbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue setpassbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue tablebaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue ispassbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue newbaseFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue retindexFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue quickreaddbFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue quickwritedbFunction(TFormCompileAndRun& host, ScriptCall& call);

} // namespace ql
