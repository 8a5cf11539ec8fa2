#pragma once
// Printing a sheet on a QPrinter for a window: the steps of the sheet, with whatever went wrong
// shown to the user in a message box over the window.
#include "XLPrint.h"

class QPrinter;
class QWidget;

namespace ql {

// The sheet's print metrics for the printer (PrintScale set by the caller).
TXLPrintOutcome XLPreparePrint(TXLCustomSheet& sheet, QPrinter& printer, QWidget* parent);
// Pages fromPage..toPage of the sheet, numbered from 1.
TXLPrintOutcome XLPrintSheet(TXLCustomSheet& sheet, QPrinter& printer, int fromPage, int toPage, QWidget* parent);
// The message box of a failed outcome; nothing for one that succeeded.
void XLShowPrintFailure(const TXLPrintOutcome& outcome, QWidget* parent);

} // namespace ql
