/*
 * Builds the real dialogs behind ChartsPrompts. Each member wraps a modal dialog, so tests can
 * replace any one of them.
 */
#include "ChartsPrompts.h"

#include "ChartFiles.h"
#include "SeriesGallery.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace ql::charts {
namespace {

QString chartFilter()
{
    return QCoreApplication::translate("ChartsPrompts", "Диаграмма (*.zqd)");
}

QString askChartName(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString(), folder, chartFilter());
    dialog.setAcceptMode(mode);
    // An open dialog accepts only an existing file; a save dialog also accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The + 1 skips the leading dot, so a name typed without an extension gets "zqd".
    dialog.setDefaultSuffix(QString::fromLatin1(ChartFileExtension + 1));
    // Cancelling, or accepting with no file selected, gives an empty name, which callers treat as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

ChartsPrompts ChartsPrompts::Dialogs()
{
    ChartsPrompts p;
    // The lambdas take no captures, so the prompts outlive this function without depending on it.
    p.ChooseSeries = [](QWidget* parent) { return AskSeriesKind(parent); };
    p.OpenChartName
        = [](QWidget* parent, const QString& folder) { return askChartName(parent, folder, QFileDialog::AcceptOpen); };
    p.SaveChartName
        = [](QWidget* parent, const QString& folder) { return askChartName(parent, folder, QFileDialog::AcceptSave); };
    p.ShowMessage = [](QWidget* parent, const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
        // The texts name files and quote cells: a "<" in them is a letter, not markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return p;
}

} // namespace ql::charts
