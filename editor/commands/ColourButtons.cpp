// The colour buttons: border, text and cell colour drop the palette down under themselves; a
// colour chosen there (or in the colour dialog behind "Больше >>") goes to the button and, for
// text and cell colour, to the selection. The border colour is only remembered for the border
// buttons.
#include "FormEditBase.h"
#include "FormatCommands.h"
#include "FormatCommand.h"
#include "FormatPrompts.h"

#include "ColorToolButton.h"
#include "XLColorBox.h"
#include "XLGrids.h"
#include "XLPopupPanel.h"
#include "XLRange.h"

#include <QAction>

namespace ql::kelmo {
namespace {

TColorToolButton* ColourButtonOfTag(TFormEditBase1& w, int tag)
{
    switch (tag) {
    case 0:
        return w.BBorderColor;
    case 1:
        return w.BTextColor;
    case 2:
        return w.BCellColor;
    default:
        return nullptr;
    }
}

// Drops the palette down under the colour button of that target (the window's FPaletteTag).
void PickColour(TCommandContext& c, int paletteTag)
{
    TFormEditBase1& w = c.Window();
    if (w.LastSelSector() != sClient)
        return;
    TColorToolButton* button = ColourButtonOfTag(w, paletteTag);
    if (!button)
        return;
    w.FPaletteTag = paletteTag;
    if (w.PopupColors->IsOpen())
        w.PopupColors->ClosePopup();
    w.Colors->SetActiveColor(button->Color());
    w.PopupColors->Popup(button, TXLPopupPanel::paLeft);
}

} // namespace

void ColorsClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    const TColor chosen = w.Colors->GetActiveColor();
    TColorToolButton* button = ColourButtonOfTag(w, w.FPaletteTag);
    switch (w.FPaletteTag) {
    case 0:
        button->SetColor(chosen);
        w.CurrentBorderLine.Color = chosen;
        break;
    case 1:
        if (TXLSelection* selection = StartFormatCommand(w, { .Undo = true })) {
            button->SetColor(chosen);
            WriteFontPart(*selection, [chosen](TFont& font) { font.SetColor(chosen); });
        }
        break;
    case 2:
        if (TXLSelection* selection = StartFormatCommand(w, { .Undo = true })) {
            button->SetColor(chosen);
            selection->SetColor(chosen);
        }
        break;
    default:
        break;
    }
    w.PopupColors->ClosePopup();
    w.StringGridTable->setFocus();
}

void ColorSpeedButtonsClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    TColorToolButton* button = ColourButtonOfTag(w, w.FPaletteTag);
    TColor colour = button ? button->Color() : clBlack;
    // The drop-down would close under the dialog anyway; closing it first keeps the focus sane.
    w.PopupColors->ClosePopup();
    if (!FormatDialogs().ChooseColour(&w, colour))
        return;
    w.Colors->SetActiveColor(colour);
    ColorsClick(c);
}

void PickBorderColour(TCommandContext& c)
{
    PickColour(c, 0);
}

void PickTextColour(TCommandContext& c)
{
    PickColour(c, 1);
}

void PickCellColour(TCommandContext& c)
{
    PickColour(c, 2);
}

} // namespace ql::kelmo
