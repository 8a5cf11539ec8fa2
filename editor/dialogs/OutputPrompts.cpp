/*
 * Keeps one process-wide set of output prompts, built from the real dialogs on first use and
 * replaceable as a whole. OutputDialogs() hands out a reference to that set, and
 * SetOutputPrompts() moves a new set over it, so callers that read the set later get the
 * replacement. Dialogs() builds each prompt as a lambda over a Qt dialog, a message box or
 * QProcess.
 */
#include "OutputPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace ql::kelmo {
namespace {

OutputPrompts& installedOutput()
{
    // A function-local static: the real dialogs are built on the first call of either accessor,
    // even when that call is SetOutputPrompts overwriting them.
    static OutputPrompts prompts = OutputPrompts::Dialogs();
    return prompts;
}

} // namespace

OutputPrompts OutputPrompts::Dialogs()
{
    OutputPrompts p;
    p.PrintDialog = [](QWidget* owner, QPrinter& printer, PrintRange& range) {
        QPrintDialog dialog(&printer, owner);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // The dialog offers pages 1..PageCount with all of them preselected, and the copy count is
        // set back to one each time.
        dialog.setMinMax(1, range.PageCount);
        dialog.setFromTo(1, range.PageCount);
        printer.setCopyCount(1);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Only an explicit page range is taken. Any other choice covers the whole document: with
        // PageCount 5, choosing pages 2–3 gives From 2 and To 3, while choosing all gives 1..5.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            range.From = printer.fromPage();
            range.To = printer.toPage();
        } else {
            range.From = 1;
            range.To = range.PageCount;
        }
        return true;
    };
    p.OpenTemplateName = [](QWidget* owner, const QString& folder) {
        QFileDialog dialog(owner, QString(), folder);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilter(QCoreApplication::translate("OutputPrompts", "Шаблон в формате RTF (*.rtf)"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Cancelling and an empty selection both give an empty name.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    // No is the default button, so pressing Enter keeps the existing report.
    p.ReplaceReport = [](QWidget* owner, const QString& fileName) {
        return QMessageBox::question(owner, QCoreApplication::translate("OutputPrompts", "Отчёт"),
                   QCoreApplication::translate("OutputPrompts", "Отчёт «%1» уже есть. Заменить его?")
                       .arg(QDir::toNativeSeparators(fileName)),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    p.StartProgram = [](const QString& program, const QStringList& arguments, const QString& folder) {
        return QProcess::startDetached(program, arguments, folder);
    };
    return p;
}

const OutputPrompts& OutputDialogs()
{
    return installedOutput();
}

void SetOutputPrompts(OutputPrompts prompts)
{
    // The set is moved over the same static object, so a reference from OutputDialogs() now sees
    // the new prompts.
    installedOutput() = std::move(prompts);
}

} // namespace ql::kelmo
