// The border buttons: each writes lines over the selection's sides by a mask of TXLSide bits
// (left 0, top 1, right 2, bottom 3, the diagonals 4 and 5, inner horizontal 6 and inner
// vertical 7). The outer sides of a range are its frame, the inner ones the lines between its
// cells.
#include "FormEditBase.h"
#include "FormatCommands.h"
#include "FormatCommand.h"

#include "XLGrids.h"
#include "XLRange.h"

#include <QAction>

namespace ql::kelmo {
namespace {

constexpr uint8_t kEverySide = 255;
constexpr uint8_t kAllButDiagonals = 207;
constexpr uint8_t kFrameSides = 15;
constexpr uint8_t kInnerSides = 192;

void ApplyBorderSteps(TCommandContext& c, std::string_view button)
{
    TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true, .ClientOnly = true });
    if (!selection)
        return;
    selection->WithChanges([&] {
        for (const TBorderStep& step : BorderSteps(button))
            selection->SetLines(
                TXLSides::FromBits(step.Mask), step.Clear ? XLLine(0, 0) : c.Window().CurrentBorderLine);
    });
}

// One side's line of the selected cells drawn (on) or removed.
void SetBorderSide(TCommandContext& c, TXLSide side, bool on)
{
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true, .ClientOnly = true }))
        selection->SetLine(side, on ? c.Window().CurrentBorderLine : XLLine(0, 0));
}

} // namespace

std::vector<TBorderStep> BorderSteps(std::string_view button)
{
    if (button == "BRemoveBorders")
        return { { kEverySide, true } };
    if (button == "BAllBorders")
        return { { kAllButDiagonals, false } };
    if (button == "BFrameBorders")
        return { { kEverySide, true }, { kFrameSides, false } };
    if (button == "BInsideBorders")
        return { { kEverySide, true }, { kInnerSides, false } };
    return {};
}

void BRemoveBordersClick(TCommandContext& c)
{
    ApplyBorderSteps(c, "BRemoveBorders");
}

void BAllBordersClick(TCommandContext& c)
{
    ApplyBorderSteps(c, "BAllBorders");
}

void BFrameBordersClick(TCommandContext& c)
{
    ApplyBorderSteps(c, "BFrameBorders");
}

void BInsideBordersClick(TCommandContext& c)
{
    ApplyBorderSteps(c, "BInsideBorders");
}

void ToggleLeftBorder(TCommandContext& c)
{
    SetBorderSide(c, sLeft, c.Checked(TCommandId::ToggleLeftBorder));
}

void ToggleTopBorder(TCommandContext& c)
{
    SetBorderSide(c, sTop, c.Checked(TCommandId::ToggleTopBorder));
}

void ToggleRightBorder(TCommandContext& c)
{
    SetBorderSide(c, sRight, c.Checked(TCommandId::ToggleRightBorder));
}

void ToggleBottomBorder(TCommandContext& c)
{
    SetBorderSide(c, sBottom, c.Checked(TCommandId::ToggleBottomBorder));
}

void ToggleDiagonalDown(TCommandContext& c)
{
    SetBorderSide(c, sBias1, c.Checked(TCommandId::ToggleDiagonalDown));
}

void ToggleDiagonalUp(TCommandContext& c)
{
    SetBorderSide(c, sBias2, c.Checked(TCommandId::ToggleDiagonalUp));
}

} // namespace ql::kelmo
