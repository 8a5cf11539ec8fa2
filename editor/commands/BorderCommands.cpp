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

void ApplyBorderSteps(TFormEditBase1& w, std::string_view button)
{
    TXLSelection* selection = StartFormatCommand(w, { .Undo = true, .ClientOnly = true });
    if (!selection)
        return;
    selection->WithChanges([&] {
        for (const TBorderStep& step : BorderSteps(button))
            selection->SetLines(TXLSides::FromBits(step.Mask), step.Clear ? XLLine(0, 0) : w.CurrentBorderLine);
    });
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

void TFormEditBase1::BRemoveBordersClick()
{
    ApplyBorderSteps(*this, "BRemoveBorders");
}

void TFormEditBase1::BAllBordersClick()
{
    ApplyBorderSteps(*this, "BAllBorders");
}

void TFormEditBase1::BFrameBordersClick()
{
    ApplyBorderSteps(*this, "BFrameBorders");
}

void TFormEditBase1::BInsideBordersClick()
{
    ApplyBorderSteps(*this, "BInsideBorders");
}

void TFormEditBase1::SetBorderSide(TXLSide side, bool on)
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true, .ClientOnly = true }))
        selection->SetLine(side, on ? CurrentBorderLine : XLLine(0, 0));
}

void RemoveBorders(TCommandContext& c)
{
    c.Window.BRemoveBordersClick();
}

void DrawAllBorders(TCommandContext& c)
{
    c.Window.BAllBordersClick();
}

void DrawOuterBorder(TCommandContext& c)
{
    c.Window.BFrameBordersClick();
}

void DrawInnerBorders(TCommandContext& c)
{
    c.Window.BInsideBordersClick();
}

void ToggleLeftBorder(TCommandContext& c)
{
    c.Window.SetBorderSide(sLeft, c.Checked(TCommandId::ToggleLeftBorder));
}

void ToggleTopBorder(TCommandContext& c)
{
    c.Window.SetBorderSide(sTop, c.Checked(TCommandId::ToggleTopBorder));
}

void ToggleRightBorder(TCommandContext& c)
{
    c.Window.SetBorderSide(sRight, c.Checked(TCommandId::ToggleRightBorder));
}

void ToggleBottomBorder(TCommandContext& c)
{
    c.Window.SetBorderSide(sBottom, c.Checked(TCommandId::ToggleBottomBorder));
}

void ToggleDiagonalDown(TCommandContext& c)
{
    c.Window.SetBorderSide(sBias1, c.Checked(TCommandId::ToggleDiagonalDown));
}

void ToggleDiagonalUp(TCommandContext& c)
{
    c.Window.SetBorderSide(sBias2, c.Checked(TCommandId::ToggleDiagonalUp));
}

} // namespace ql::kelmo
