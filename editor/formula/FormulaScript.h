#pragma once
// The script text a formula runs: either an expression echoed behind a header with the cell's
// position, or, when the formula's name is found in the user function library, that entry's
// script behind a header with the argument count.
//
//   no match:  "var" CR LF "COLN=<col>;ROWN=<row>;" CR LF "end var" CR LF "echo <expr>;"
//   match:     "var" CR LF "paramcount=<n>;" CR LF "end var" CR LF <entry script>
//              variables param1 .. param<n> (the argument texts) and namefunc (the name)
//
// <expr> is the preprocessed formula without its "="; the name is the first name-length
// characters after the "=" of the preprocessed formula. Arguments and names are handed to the
// host as variables beside the text, never written into the header: the header's text cannot
// carry ";", "=", line breaks or "end var", and they arrive as they are. All pure: the
// references are read through the reader handed in.
#include "FormulaPreprocess.h"
#include "TableFunc.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ql::kelmo {

// Variables of a run, name and value, handed over beside the script text.
using FormulaVariables = std::vector<std::pair<AnsiString, AnsiString>>;

// The name looked up in the library: the first nameLength characters after the first
// character of the stored formula (the formula as typed, before preprocessing).
AnsiString FormulaLookupName(std::string_view storedFormula, int nameLength);

// Script text without a library match.
AnsiString BuildExpressionScript(std::string_view preprocessed, int col, int row);

// Script text with a match, argCount arguments; entryScript the entry's script.
AnsiString BuildLibraryScript(size_t argCount, std::string_view entryScript);
// The variables of that script: param1 .. param<n> and namefunc.
FormulaVariables LibraryVariables(const std::vector<AnsiString>& arguments, std::string_view name);

// Script text of an application command run from its button or menu item (no arguments); the
// entry's script follows "end var" directly. The caption goes as namefunc, in
// AppCommandVariables.
AnsiString BuildAppCommandScript(std::string_view entryScript);
FormulaVariables AppCommandVariables(std::string_view caption);

struct FormulaScript {
    AnsiString script; // what RunScript gets; '' when the formula is refused
    FormulaVariables variables; // handed over with it
    AnsiString preprocessed; // the formula with its references replaced
    std::optional<int> libraryEntry; // the matched entry, none for an expression
    // The formula does not run: its cell shows FormulaRefusalText of this instead.
    std::optional<FormulaRefusal> refused;
};

// The whole road from a stored formula (with its "=") of cell (col, row) to the script text:
// preprocessing through read, the name lookup in library, and the script building.
FormulaScript ComposeFormulaScript(
    std::string_view storedFormula, int col, int row, const LinkedValueReader& read, const TArrayList& library);

} // namespace ql::kelmo
