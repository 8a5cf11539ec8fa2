#pragma once
// The script text a formula runs: either an expression echoed behind a header with the cell's
// position, or, when the formula's name is found in the user function library, that entry's
// script behind a header with the arguments and the name.
//
//   no match:  "var" CR LF "COLN=<col>;ROWN=<row>;" CR LF "end var" CR LF "echo <expr>;"
//   match:     "var" CR LF <header>";namefunc=<name>;" CR LF "end var" CR LF <entry script>
//
// <expr> is the preprocessed formula without its "="; <name> is the first name-length
// characters after the "=" of the preprocessed formula. All pure: the references are read
// through the reader handed in.
#include "FormulaPreprocess.h"
#include "TableFunc.h"

#include <optional>
#include <string_view>

namespace ql::kelmo {

// The name looked up in the library: the first nameLength characters after the first
// character of the stored formula (the formula as typed, before preprocessing).
AnsiString FormulaLookupName(std::string_view storedFormula, int nameLength);

// Script text without a library match.
AnsiString BuildExpressionScript(std::string_view preprocessed, int col, int row);

// Script text with a match: header is PreprocessFormula's; entryScript the entry's script.
AnsiString BuildLibraryScript(
    std::string_view preprocessed, int nameLength, std::string_view header, std::string_view entryScript);

// Script text of an application command run from its button or menu item (caption as name,
// no arguments); the entry's script follows "end var" directly.
AnsiString BuildAppCommandScript(std::string_view caption, std::string_view entryScript);

struct FormulaScript {
    AnsiString script; // what RunScript gets
    AnsiString preprocessed; // the formula with its references replaced
    std::optional<int> libraryEntry; // the matched entry, none for an expression
};

// The whole road from a stored formula (with its "=") of cell (col, row) to the script text:
// preprocessing through read, the name lookup in library, and the script building.
FormulaScript ComposeFormulaScript(
    std::string_view storedFormula, int col, int row, const LinkedValueReader& read, const TArrayList& library);

} // namespace ql::kelmo
