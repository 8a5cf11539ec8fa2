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

} // namespace

void TFormEditBase1::PickColour(int paletteTag)
{
    if (LastSelSector() != sClient)
        return;
    TColorToolButton* button = ColourButtonOfTag(*this, paletteTag);
    if (!button)
        return;
    FPaletteTag = paletteTag;
    if (PopupColors->IsOpen())
        PopupColors->ClosePopup();
    Colors->SetActiveColor(button->Color());
    PopupColors->Popup(button, TXLPopupPanel::paLeft);
}

void TFormEditBase1::ColorsClick()
{
    const TColor chosen = Colors->GetActiveColor();
    TColorToolButton* button = ColourButtonOfTag(*this, FPaletteTag);
    switch (FPaletteTag) {
    case 0:
        button->SetColor(chosen);
        CurrentBorderLine.Color = chosen;
        break;
    case 1:
        if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true })) {
            button->SetColor(chosen);
            WriteFontPart(*selection, [chosen](TFont& font) { font.SetColor(chosen); });
        }
        break;
    case 2:
        if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true })) {
            button->SetColor(chosen);
            selection->SetColor(chosen);
        }
        break;
    default:
        break;
    }
    PopupColors->ClosePopup();
    StringGridTable->setFocus();
}

void TFormEditBase1::ColorSpeedButtonsClick()
{
    TColorToolButton* button = ColourButtonOfTag(*this, FPaletteTag);
    TColor colour = button ? button->Color() : clBlack;
    // The drop-down would close under the dialog anyway; closing it first keeps the focus sane.
    PopupColors->ClosePopup();
    if (!FormatDialogs().ChooseColour(this, colour))
        return;
    Colors->SetActiveColor(colour);
    ColorsClick();
}

void PickBorderColour(TCommandContext& c)
{
    c.Window.PickColour(0);
}

void PickTextColour(TCommandContext& c)
{
    c.Window.PickColour(1);
}

void PickCellColour(TCommandContext& c)
{
    c.Window.PickColour(2);
}

} // namespace ql::kelmo
