#pragma once
// The clipboard commands: cut, copy (texts, as text, formulas, the cell address), paste and
// clearing the selection's contents or formats.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void CutMenuClick(TCommandContext& c);
void CopyButtonClick(TCommandContext& c);
void CopyAsTextMenuClick(TCommandContext& c);
void CopyNumCellMenuClick(TCommandContext& c);
void CopyFormulaMenuClick(TCommandContext& c);
void PasteMenuClick(TCommandContext& c);
void DeleteMenuClick(TCommandContext& c);
void ClearFormatMenuClick(TCommandContext& c);

} // namespace ql::kelmo
