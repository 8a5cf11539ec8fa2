/*
 * Builds the real prompt set as a struct of lambdas over Qt message boxes, file dialogs and the
 * editor's own dialogs. It keeps one copy in a function-local static that Prompts() reads and
 * SetEditorPrompts() overwrites. TPromptsAsker forwards the document session's questions to
 * whatever set is installed at the moment of each call, so a set installed later also reaches
 * askers made earlier.
 */
#include "EditorPrompts.h"

#include "About.h"
#include "CopyTableForm.h"
#include "LenPoleDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace ql::kelmo {
namespace {

// Both filters name the same *.mb pattern, so only the chosen filter, not the file name, tells a
// formatted save from a plain one.
QString baseFilter()
{
    return QCoreApplication::translate("EditorPrompts", "База данных(*.mb)");
}

QString plainBaseFilter()
{
    return QCoreApplication::translate("EditorPrompts", "База данных без форматирования(*.mb)");
}

// Qt's own dialog, not the desktop's: the chosen filter is known and tests can drive it.
QString runFileDialog(
    QWidget* owner, const QString& folder, const QStringList& filters, QFileDialog::AcceptMode mode, int* chosenFilter)
{
    QFileDialog dialog(owner, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving accepts any name, and the default suffix turns
    // "base" into "base.mb".
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("mb"));
    // Cancel, or an accept with no selection, returns an empty string and leaves *chosenFilter
    // untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chosenFilter)
        *chosenFilter = int(filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}

// Created from Dialogs() on first use and shared by Prompts() and SetEditorPrompts().
EditorPrompts& installed()
{
    static EditorPrompts prompts = EditorPrompts::Dialogs();
    return prompts;
}

} // namespace

EditorPrompts EditorPrompts::Dialogs()
{
    EditorPrompts p;
    p.AskSave = [](QWidget* owner) {
        const auto answer = QMessageBox::warning(owner, QCoreApplication::translate("EditorPrompts", "Предупреждение"),
            QCoreApplication::translate(
                "EditorPrompts", "Файл был изменён, если вы не сохраните его данные будут потеряны. Сохранить?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Any button other than Yes or No, including closing the box, counts as Cancel.
        return answer == QMessageBox::Yes ? SaveAnswer::Yes
            : answer == QMessageBox::No   ? SaveAnswer::No
                                          : SaveAnswer::Cancel;
    };
    p.AskReload = [](QWidget* owner, const QString& fileName) {
        // No is the default button, so pressing Enter keeps the unsaved changes.
        const auto answer = QMessageBox::question(owner, QCoreApplication::translate("EditorPrompts", "Предупреждение"),
            QCoreApplication::translate("EditorPrompts",
                "Файл %1 изменён другой программой. Загрузить его заново? Несохранённые изменения будут потеряны.")
                .arg(fileName),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return answer == QMessageBox::Yes;
    };
    p.ShowMessage = [](QWidget* owner, const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
        box.exec();
    };
    p.AskPassword = [](QWidget*, const QString& prompt, QString& value) {
        return InputQueryEx(QCoreApplication::translate("EditorPrompts", "Ввод пароля"), prompt,
            QCoreApplication::translate("EditorPrompts", "&Ok"),
            QCoreApplication::translate("EditorPrompts", "&Отмена"), value, QLatin1Char('*'));
    };
    p.OpenBaseName = [](QWidget* owner, const QString& folder) {
        return runFileDialog(owner, folder, { baseFilter() }, QFileDialog::AcceptOpen, nullptr);
    };
    p.SaveBaseName = [](QWidget* owner, const QString& folder, SaveFilter& filter) {
        int chosen = 0;
        const QString name
            = runFileDialog(owner, folder, { baseFilter(), plainBaseFilter() }, QFileDialog::AcceptSave, &chosen);
        // Index 1 picks the plain filter; 0 and -1 both fall back to WithFormatting.
        filter = chosen == 1 ? SaveFilter::WithoutFormatting : SaveFilter::WithFormatting;
        return name;
    };
    p.ChooseFolder = [](QWidget* owner, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(
            owner, title, start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    };
    // values is written back only on OK; cancelling leaves the caller's texts as they were.
    p.EditDataLengths = [](QWidget* owner, DataLengthTexts& values) {
        TFormLenPoleEditBase dialog(owner);
        dialog.SetValues(values);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        values = dialog.Values();
        return true;
    };
    p.AskCutTexts = [](QWidget* owner, const QString& text) {
        QMessageBox box(
            QMessageBox::Warning, QCoreApplication::translate("EditorPrompts", "Длина данных"), text, {}, owner);
        QPushButton* widen
            = box.addButton(QCoreApplication::translate("EditorPrompts", "Расширить поля"), QMessageBox::AcceptRole);
        QPushButton* cut
            = box.addButton(QCoreApplication::translate("EditorPrompts", "Обрезать"), QMessageBox::DestructiveRole);
        box.addButton(QCoreApplication::translate("EditorPrompts", "Отмена"), QMessageBox::RejectRole);
        box.setDefaultButton(widen);
        box.exec();
        // clickedButton() is compared with the two buttons kept above, so Escape or any other way
        // of closing yields Cancel.
        return box.clickedButton() == widen ? CutAnswer::Widen
            : box.clickedButton() == cut    ? CutAnswer::Cut
                                            : CutAnswer::Cancel;
    };
    p.AskText = [](QWidget*, const QString& caption, const QString& prompt, QString& value) {
        return InputQueryEx(caption, prompt, QCoreApplication::translate("EditorPrompts", "&Ok"),
            QCoreApplication::translate("EditorPrompts", "&Отмена"), value, QChar());
    };
    p.AskYesNo = [](QWidget* owner, const QString& caption, const QString& text) {
        return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    // Only the name is prefilled; columns is written only on OK, from a field that starts empty.
    p.AskTableCopy = [](QWidget* owner, QString& name, QString& columns) {
        TCopyTableForm dialog(owner);
        dialog.Edit1->setText(name);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.Edit1->text();
        columns = dialog.Edit2->text();
        return true;
    };
    p.OpenWithDesktop
        = [](const QString& fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); };
    // Started detached with an empty argument list, so the new process outlives this one.
    p.StartProgram = [](const QString& program) { return QProcess::startDetached(program, {}); };
    p.Quit = [] { QCoreApplication::quit(); };
    return p;
}

const EditorPrompts& Prompts()
{
    return installed();
}

void SetEditorPrompts(EditorPrompts prompts)
{
    // The whole set is replaced, so a test must fill every member its code reaches: calling an
    // empty std::function throws std::bad_function_call.
    installed() = std::move(prompts);
}

// Each method looks the prompts up at call time and passes m_owner as the dialog owner.
SaveAnswer TPromptsAsker::AskSave()
{
    return Prompts().AskSave(m_owner);
}

bool TPromptsAsker::AskPassword(const QString& prompt, QString& typed)
{
    return Prompts().AskPassword(m_owner, prompt, typed);
}

CutAnswer TPromptsAsker::AskCutTexts(const QString& text)
{
    return Prompts().AskCutTexts(m_owner, text);
}

void TPromptsAsker::ShowMessage(const QString& caption, const QString& text)
{
    Prompts().ShowMessage(m_owner, caption, text);
}

QString TPromptsAsker::OpenFileName(const QString& folder)
{
    return Prompts().OpenBaseName(m_owner, folder);
}

QString TPromptsAsker::SaveFileName(const QString& folder, SaveFilter& filter)
{
    return Prompts().SaveBaseName(m_owner, folder, filter);
}

} // namespace ql::kelmo
