#pragma once
// The script of one formula cell of an editor window, in one call: the cell's own link password
// serves the references of its formula (as the password context, only while they are read),
// the references are read through the window, and the name is looked up in the process's
// user function library.
#include "FormulaScript.h"
#include "LinkedCells.h"

#include <string_view>

namespace ql::kelmo {

// storedFormula: the cell's Formula (with its "="); linkText: the cell's link text.
FormulaScript ComposeCellScript(
    ILinkedCellHost* host, std::string_view storedFormula, std::string_view linkText, int col, int row);

} // namespace ql::kelmo
