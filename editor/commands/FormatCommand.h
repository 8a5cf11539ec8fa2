#pragma once
// The common start of the cell formatting commands.
#include "CellSelection.h"
#include "XLCell.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace ql {
class TFont;
class TXLSelection;
}

namespace ql::kelmo {

class TFormEditBase1;

struct TFormatFlags {
    // The selected cells are recorded for undo first.
    bool Undo = false;
    // Only while the last selection change happened in the client section.
    bool ClientOnly = false;
};

// The selection the command works on, its cells filled (a cell filled later would lose what the
// command wrote) and, with Undo, recorded. Null when the command must do nothing: a read-only
// document, no selection, or ClientOnly outside the client section.
TXLSelection* StartFormatCommand(TFormEditBase1& w, TFormatFlags flags);


// Sets one part of the font (name, size, a style bit, colour) in every selected cell, leaving
// the other parts of each cell's font as they are. The selection's own font is its top-left
// cell's; when that has the part already the selection would see no change and write nothing,
// so then each cell is written directly.
void WriteFontPart(TXLSelection& selection, const std::function<void(TFont&)>& part);

// The text of the selection's top-left cell; empty when it has no cell.
QString SelectionText(TFormEditBase1& w);

// One write of a border button: the sides of Mask (bit i = side i of TXLSide) get the current
// border line, or with Clear no line (colour 0, width 0).
struct TBorderStep {
    uint8_t Mask = 0;
    bool Clear = false;
    friend bool operator==(const TBorderStep&, const TBorderStep&) = default;
};

// The writes of the buttons "BRemoveBorders", "BAllBorders", "BFrameBorders" and
// "BInsideBorders", in order; none for another name.
std::vector<TBorderStep> BorderSteps(std::string_view button);

} // namespace ql::kelmo
