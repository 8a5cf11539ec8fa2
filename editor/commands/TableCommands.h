#pragma once
// The commands on tables, rows and columns of the document.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void ListMenuClick(TCommandContext& c);
void ColCountMenuClick(TCommandContext& c);
void CountStrokMenuClick(TCommandContext& c);
void NewTablePopupClick(TCommandContext& c);
void CopyTableMenuClick(TCommandContext& c);
void DelTablePopupClick(TCommandContext& c);
void NewNameTablePopupClick(TCommandContext& c);
void MoveTableLeftClick(TCommandContext& c);
void MoveTableRightClick(TCommandContext& c);
void NextTableMenuClick(TCommandContext& c);
void LostTableMeuClick(TCommandContext& c);
void PasteStrokaMenuClick(TCommandContext& c);
void PasteStolbMenuClick(TCommandContext& c);
void DelStrokaMenuClick(TCommandContext& c);
void DelStolbMenuClick(TCommandContext& c);

} // namespace ql::kelmo
