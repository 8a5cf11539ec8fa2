#pragma once
// The cell format commands: the format dialog, merging, font style, alignment, protection,
// borders and colours.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void FormatCells(TCommandContext& c);
void MergeCells(TCommandContext& c);
void SplitCells(TCommandContext& c);
void PickBorderColour(TCommandContext& c);
void RemoveBorders(TCommandContext& c);
void DrawAllBorders(TCommandContext& c);
void DrawOuterBorder(TCommandContext& c);
void DrawInnerBorders(TCommandContext& c);
void ToggleLeftBorder(TCommandContext& c);
void ToggleTopBorder(TCommandContext& c);
void ToggleRightBorder(TCommandContext& c);
void ToggleBottomBorder(TCommandContext& c);
void ToggleDiagonalDown(TCommandContext& c);
void ToggleDiagonalUp(TCommandContext& c);
void MergeCellsByRows(TCommandContext& c);
void ToggleBold(TCommandContext& c);
void ToggleItalic(TCommandContext& c);
void ToggleUnderline(TCommandContext& c);
void AlignLeft(TCommandContext& c);
void AlignCentre(TCommandContext& c);
void AlignRight(TCommandContext& c);
void AlignTop(TCommandContext& c);
void AlignMiddle(TCommandContext& c);
void AlignBottom(TCommandContext& c);
void PickTextColour(TCommandContext& c);
void PickCellColour(TCommandContext& c);
void ToggleProtection(TCommandContext& c);

// What the format bars' own controls run (no command of their own): the font box's name and
// the size box's size (a whole number from 1 to 1638, 10 for anything else) for the selected
// cells; the colour the palette or the colour dialog behind "Больше >>" chose, for the colour
// button that dropped the palette down.
void ApplyFontName(TCommandContext& c);
void ApplyFontSize(TCommandContext& c);
void ApplyPickedColour(TCommandContext& c);
void ChooseMoreColours(TCommandContext& c);

} // namespace ql::kelmo
