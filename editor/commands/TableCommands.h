#pragma once
// The commands on tables, rows and columns of the document.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void ShowTablesPopup(TCommandContext& c);
void SetColumnCount(TCommandContext& c);
void SetRowCount(TCommandContext& c);
void AddTable(TCommandContext& c);
void CopyTable(TCommandContext& c);
void DeleteTable(TCommandContext& c);
void RenameTable(TCommandContext& c);
void MoveTableLeft(TCommandContext& c);
void MoveTableRight(TCommandContext& c);
void ShowNextTable(TCommandContext& c);
void ShowPreviousTable(TCommandContext& c);
void InsertRow(TCommandContext& c);
void InsertColumn(TCommandContext& c);
void DeleteRow(TCommandContext& c);
void DeleteColumn(TCommandContext& c);

} // namespace ql::kelmo
