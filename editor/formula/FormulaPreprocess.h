#pragma once
// Turning a formula's text into script code: every cell reference in it is replaced by the
// referenced value as a double-quoted script string, and the arguments between "(" and ")"
// become the variables of a variable header.
//
// Rules of the scan (positions from 1, the text changes while it is scanned):
//  - "(" opens an argument list; the name length is then the position of that "(" minus 2.
//  - ";" or ")" after an open "(" closes a non-empty argument: "param<n>=<argument>;" joins the
//    header. An empty argument adds nothing and the next argument starts after the last
//    delimiter that closed a non-empty one (so "f(a;;b)" has the arguments "a" and ";b").
//  - A reference starts at "#C", "#С" (Cyrillic Es), "||" or "~~" (ASCII letters in any case),
//    except right after a double quote. A "||" or "~~" with no "#" after it is no reference.
//  - The value replacing a reference is data: it is escaped for a double-quoted string (see
//    EscapeScriptString) and the scan goes on after it, never inside it, so a cell that holds
//    a reference (or refers to itself) is read once and not expanded again.
// The header ends with "paramcount=<number of arguments>" (no closing ";"). Without a "(" (or
// with "(" right after the "="), the name length is the length of the preprocessed text.
#include "AnsiText.h"

#include <functional>
#include <string_view>

namespace ql::kelmo {

// Gives the value of a parsed reference: base file and table as written (either may be empty),
// column and row (both below -1: a tag reference). '' when the cell cannot be found.
using LinkedValueReader
    = std::function<AnsiString(std::string_view base, std::string_view table, int col, int row)>;

// The value as the body of a double-quoted script string: "\" -> "\\", '"' -> '\"', "$" -> "\$",
// "<?" -> "<\x3f" (a script without "<?" is run as code, so the value must not add one), and the
// "e" of "end var" -> "\x65" (a library function's arguments travel in the variable header,
// which ends at the first "end var"). A text without these comes back unchanged.
AnsiString EscapeScriptString(std::string_view value);

// Preprocesses formula in place (it keeps its leading "="), reading each reference through
// read. nameLength and header are outputs (see above).
void PreprocessFormula(AnsiString& formula, int& nameLength, AnsiString& header, const LinkedValueReader& read);

} // namespace ql::kelmo
