#pragma once
// Links between cells (and bases) and the cells' tags and hints.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

// F6: the hint of every selected cell, unless the current cell carries a tag.
void HintMenuClick(TCommandContext& c);
// The links dialog: links the current column of every selected row to the cell typed, the
// reference advancing row by row; "Присвоить значение" also sets formula and text.
void relationshipMenuClick(TCommandContext& c);
// "Tag:" and a number above 1 as the hint of every selected cell.
void NewTagMenuClick(TCommandContext& c);
// Removes the hint of every selected cell.
void DelTagMenuClick(TCommandContext& c);
// A link of kind 1, 4 or 5 of the current cell opens the cell it names, in this window, or for
// another base in a new window.
void OpenSvyazMenuClick(TCommandContext& c);
// The same for the cell (col, row): the sheet's double click.
void XLSheet1CellDblClick(TCommandContext& c, int col, int row);

} // namespace ql::kelmo
