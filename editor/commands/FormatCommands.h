#pragma once
// The cell format commands: the format dialog, merging, font style, alignment, protection,
// borders and colours.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void FormatMenuClick(TCommandContext& c);
void BMergeClick(TCommandContext& c);
void BSplitClick(TCommandContext& c);
void PickBorderColour(TCommandContext& c);
void BRemoveBordersClick(TCommandContext& c);
void BAllBordersClick(TCommandContext& c);
void BFrameBordersClick(TCommandContext& c);
void BInsideBordersClick(TCommandContext& c);
void ToggleLeftBorder(TCommandContext& c);
void ToggleTopBorder(TCommandContext& c);
void ToggleRightBorder(TCommandContext& c);
void ToggleBottomBorder(TCommandContext& c);
void ToggleDiagonalDown(TCommandContext& c);
void ToggleDiagonalUp(TCommandContext& c);
void BMergeLinesClick(TCommandContext& c);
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
void FontSelectorClick(TCommandContext& c);
void SizeSelectorClick(TCommandContext& c);
void ColorsClick(TCommandContext& c);
void ColorSpeedButtonsClick(TCommandContext& c);

} // namespace ql::kelmo
