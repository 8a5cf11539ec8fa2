/*
 * Connects the model's link-confirmation hook to a Yes/No message box, installing it once per
 * process, and provides a helper that walks a widget's parent chain to find another widget.
 */
#include "XLViewHooks.h"

#include "XLValues.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace ql {

namespace {

bool AskToOpenLink(const QString& target)
{
    QWidget* owner = QApplication::activeWindow();
    const QString text = QCoreApplication::translate("TXLCUrl",
        "Ссылка ведёт не на веб-страницу и не на адрес почты:\n\n%1\n\nОткрыть её?")
                             .arg(target);
    // No is both a button and the default, so pressing Enter or closing the box declines to open
    // the link.
    return QMessageBox::question(owner, QCoreApplication::translate("TXLCUrl", "Открытие ссылки"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

void InstallXLViewHooks()
{
    // The static initialiser runs only once, so repeated calls do nothing, even when they come
    // from several threads.
    static const bool installed = [] {
        // A program or a test that answers the question itself keeps its answer.
        if (!TXLCUrl::Actions().Confirm)
            TXLCUrl::Actions().Confirm = AskToOpenLink;
        return true;
    }();
    (void)installed;
}

bool IsAncestorWindow(const QWidget* first, const QWidget* second)
{
    if (!first)
        return false;
    // The walk starts at second itself, so first == second counts as true; a null second returns
    // false.
    for (const QWidget* w = second; w; w = w->parentWidget()) {
        if (w == first)
            return true;
    }
    return false;
}

} // namespace ql
