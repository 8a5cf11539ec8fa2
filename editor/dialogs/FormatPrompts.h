#pragma once
// What the cell formatting commands ask of the user, so that tests answer in place of the user:
// the cell format dialog, the picture open dialog, the colour dialog, the hyperlink dialog and
// the file it may browse for. Dialogs() gives the real ones; a test installs its own with
// SetFormatPrompts().
#include "XLColors.h"

#include <QString>

#include <functional>

class QWidget;

namespace ql {
class TXLProRange;
}

namespace ql::kelmo {

struct FormatPrompts {
    // The cell format dialog for the range; true when it was closed with OK.
    std::function<bool(QWidget* owner, TXLProRange* range)> DesignCells;
    // The picture open dialog starting in folder; empty when cancelled.
    std::function<QString(QWidget* owner, const QString& folder)> OpenPicture;
    // The colour dialog, fully open, on colour; on OK colour holds the chosen one.
    std::function<bool(QWidget* owner, TColor& colour)> ChooseColour;
    // The hyperlink dialog prefilled with url and text; on OK both hold what was typed.
    std::function<bool(QWidget* owner, QString& url, QString& text)> EditHyperlink;
    // The open dialog of the hyperlink dialog's browse button; empty when cancelled.
    std::function<QString(QWidget* owner)> OpenLinkTarget;

    static FormatPrompts Dialogs();
};

const FormatPrompts& FormatDialogs();
void SetFormatPrompts(FormatPrompts prompts);

} // namespace ql::kelmo
