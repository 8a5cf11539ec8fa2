/*
 * Holds the single process-wide set of prompt functions and builds its real, dialog-based version.
 * installedPrompts keeps it in a function-local static that is filled from Dialogs() on first use.
 * EditorPrompts reads that set, and SetScriptEditorPrompts replaces it as a whole. Any member left
 * empty in a replacement throws std::bad_function_call when it is called.
 */
#include "ScriptEditorPrompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace ql::ide {
namespace {

ScriptEditorPrompts& installedPrompts()
{
    // The static is initialised once, on the first call to either EditorPrompts or
    // SetScriptEditorPrompts.
    static ScriptEditorPrompts prompts = ScriptEditorPrompts::Dialogs();
    return prompts;
}

// The texts of the prompts, under the context the translations file keeps them in.
QString tr(const char* text)
{
    return QCoreApplication::translate("ql::ide::ScriptEditorPrompts", text);
}

} // namespace

std::unique_ptr<QMessageBox> MakeSaveQuestion(QWidget* owner, const QString& scriptName)
{
    // An empty name shows the new-script label; otherwise the path gets native separators, so
    // C:/a/b.php shows as C:\a\b.php on Windows.
    const QString name = scriptName.isEmpty() ? tr("Новый скрипт") : QDir::toNativeSeparators(scriptName);
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, tr("Скрипт изменён"),
        tr("Скрипт «%1» изменён. Сохранить изменения?").arg(name), QMessageBox::NoButton, owner);
    QPushButton* save = box->addButton(tr("Сохранить"), QMessageBox::AcceptRole);
    box->addButton(tr("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(tr("Отмена"), QMessageBox::RejectRole);
    // Enter answers Save, and Escape clicks the cancel button.
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    return box;
}

ScriptEditorPrompts ScriptEditorPrompts::Dialogs()
{
    ScriptEditorPrompts p;
    p.AskSave = [](QWidget* owner, const QString& scriptName) {
        const std::unique_ptr<QMessageBox> box = MakeSaveQuestion(owner, scriptName);
        box->exec();
        // When no button was clicked, clickedButton is null and its role is InvalidRole, which
        // falls into the default case and counts as Cancel.
        switch (box->buttonRole(box->clickedButton())) {
        case QMessageBox::AcceptRole:
            return SaveChoice::Save;
        case QMessageBox::DestructiveRole:
            return SaveChoice::Discard;
        default:
            return SaveChoice::Cancel;
        }
    };
    p.ShowMessage = [](QWidget* owner, const QString& caption, const QString& text) {
        QMessageBox::information(owner, caption, text);
    };
    p.AskYesNo = [](QWidget* owner, const QString& caption, const QString& text) {
        return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    p.OpenFileName
        = [](QWidget* owner, const QString& filter) { return QFileDialog::getOpenFileName(owner, {}, {}, filter); };
    p.SaveFileName = [](QWidget* owner, const QString& filter, const QString& suffix) {
        QFileDialog dialog(owner, {}, {}, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        // Cancelling, or accepting without a selected file, both give an empty string, which
        // callers treat as cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().front();
    };
    p.OpenWithDesktop
        = [](const QString& fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); };
    p.StartProgram = [](const QString& program, const QStringList& arguments) {
        // The program is started detached: it is not waited for, and it keeps running after this
        // process ends.
        return QProcess::startDetached(program, arguments);
    };
    // exit only makes the running event loop return; the calling code goes on until control gets
    // back to that loop.
    p.Quit = [] { QCoreApplication::exit(0); };
    return p;
}

const ScriptEditorPrompts& EditorPrompts()
{
    return installedPrompts();
}

void SetScriptEditorPrompts(ScriptEditorPrompts prompts)
{
    // The whole set is replaced, so every member of the new set is used from then on.
    installedPrompts() = std::move(prompts);
}

} // namespace ql::ide
