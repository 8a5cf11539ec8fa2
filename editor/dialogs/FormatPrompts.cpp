/*
 * Builds the real formatting prompts as lambdas over the cell designer, Qt's colour and file
 * dialogs and the hyperlink dialog. They are held in one function-local static that
 * FormatDialogs() returns and SetFormatPrompts() replaces as a whole.
 */
#include "FormatPrompts.h"

#include "HyperlinkPasteForm.h"

#include "XLCellDesigner.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>

namespace ql::kelmo {
namespace {

FormatPrompts& installedFormatPrompts()
{
    static FormatPrompts prompts = FormatPrompts::Dialogs();
    return prompts;
}

// Picks a single existing file through Qt's own dialog; cancel or no selection gives an empty
// string.
QString OpenFormatFile(QWidget* owner, const QString& folder, const QString& filter)
{
    QFileDialog dialog(owner, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

FormatPrompts FormatPrompts::Dialogs()
{
    FormatPrompts p;
    // ShowCellDesigner takes the range first and the owner second.
    p.DesignCells = [](QWidget* owner, TXLProRange* range) { return ShowCellDesigner(range, owner); };
    p.OpenPicture = [](QWidget* owner, const QString& folder) {
        return OpenFormatFile(owner, folder,
            QCoreApplication::translate(
                "FormatPrompts", "Рисунки (*.bmp *.jpg *.jpeg *.png *.gif *.ico *.wmf *.emf);;Все файлы (*)"));
    };
    p.ChooseColour = [](QWidget* owner, TColor& colour) {
        QColorDialog dialog(ToQColor(colour), owner);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // An invalid selected colour counts as cancel, and colour is written only on success.
        if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
            return false;
        colour = FromQColor(dialog.selectedColor());
        return true;
    };
    p.EditHyperlink = [](QWidget* owner, QString& url, QString& text) {
        TFormHyperlinkPaste dialog(owner);
        // Both fields are prefilled and both are written back only on OK.
        dialog.URLEdit->setText(url);
        dialog.TextEdit->setText(text);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        url = dialog.URLEdit->text();
        text = dialog.TextEdit->text();
        return true;
    };
    p.OpenLinkTarget = [](QWidget* owner) {
        // An empty folder is passed, so no start folder is chosen here.
        return OpenFormatFile(owner, QString(), QCoreApplication::translate("FormatPrompts", "Все файлы (*)"));
    };
    return p;
}

const FormatPrompts& FormatDialogs()
{
    return installedFormatPrompts();
}

void SetFormatPrompts(FormatPrompts prompts)
{
    installedFormatPrompts() = std::move(prompts);
}

} // namespace ql::kelmo
