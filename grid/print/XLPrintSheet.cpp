/*
 * Runs the sheet's prepare and print steps through a TXLPrinterTarget over the caller's printer.
 * Any failure is shown in a warning box over parent, and the outcome is still returned so that
 * callers can branch on it.
 */
#include "XLPrintSheet.h"

#include "XLPrinterTarget.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ql {

TXLPrintOutcome XLPreparePrint(TXLCustomSheet& sheet, QPrinter& printer, QWidget* parent)
{
    const TXLPrinterTarget target(printer);
    const TXLPrintOutcome outcome = sheet.PreparePrint(&target);
    XLShowPrintFailure(outcome, parent);
    return outcome;
}

TXLPrintOutcome XLPrintSheet(TXLCustomSheet& sheet, QPrinter& printer, int fromPage, int toPage, QWidget* parent)
{
    // Not const, unlike the one in XLPreparePrint: the job is begun, drawn and ended through it. A
    // job still open when the function returns is aborted by the target's destructor.
    TXLPrinterTarget target(printer);
    const TXLPrintOutcome outcome = sheet.Print(target, fromPage, toPage);
    XLShowPrintFailure(outcome, parent);
    return outcome;
}

void XLShowPrintFailure(const TXLPrintOutcome& outcome, QWidget* parent)
{
    if (outcome.Ok())
        return;
    QMessageBox::warning(parent, QCoreApplication::translate("TXLCustomSheet", "Печать"), outcome.Message);
}

} // namespace ql
