// Printing the shown table and the grid's page layout view. The sheet lays its pages out for
// the window's printer at the grid's scale; the print dialog offers those pages. (The other
// output commands: reports in EditorReports.cpp, charts in ChartLaunch.cpp.)
#include "FormEditBase.h"
#include "OutputCommands.h"
#include "ObjectNames.h"
#include "OutputPrompts.h"
#include "WaitCursor.h"

#include "XLGrids.h"
#include "XLPrint.h"
#include "XLPrinterTarget.h"
#include "XLSheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrinter>

namespace ql::kelmo {
namespace {

// The printer a window prints on, kept between jobs so that the chosen printer and paper stay.
// A child of the window, found by its name.
class WindowPrinter : public QObject {
public:
    static constexpr const char* kName = names::Printer;

    explicit WindowPrinter(QObject* window)
        : QObject(window)
    {
        setObjectName(QString::fromLatin1(kName));
    }

    QPrinter Printer { QPrinter::HighResolution };
};

QPrinter& printerOf(TFormEditBase1& window)
{
    auto* holder = static_cast<WindowPrinter*>(
        window.findChild<QObject*>(QString::fromLatin1(WindowPrinter::kName), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new WindowPrinter(&window);
    return holder->Printer;
}

// The sheet's pages for the printer at the grid's scale; false (after the message) when the
// page cannot be divided.
bool layPagesOut(TFormEditBase1& window, QPrinter& printer)
{
    window.XLSheet1->PrintScale = uint16_t(window.StringGridTable->Scale());
    const TXLPrinterTarget target(printer);
    const TXLPrintOutcome outcome = window.XLSheet1->PreparePrint(&target);
    if (outcome.Ok())
        return true;
    Prompts().ShowMessage(&window, QCoreApplication::translate("OutputCommands", "Печать"), outcome.Message);
    return false;
}

} // namespace

void PrintMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (!w.FinishCellEdit())
        return;
    QPrinter& printer = printerOf(w);
    if (!layPagesOut(w, printer))
        return;
    TXLSheet& sheet = *w.XLSheet1;
    PrintRange range;
    range.PageCount = sheet.GetPageCount();
    range.To = range.PageCount;
    if (!OutputDialogs().PrintDialog(&w, printer, range))
        return;
    const WaitCursor wait;
    w.Table().FillAll();
    // The dialog may have chosen another printer or paper: the pages are those of the printer
    // that prints them, and all pages are all of those.
    const bool all = range.From <= 1 && range.To >= range.PageCount;
    if (!layPagesOut(w, printer))
        return;
    if (all) {
        range.From = 1;
        range.To = sheet.GetPageCount();
    }
    TXLPrinterTarget target(printer);
    const TXLPrintOutcome outcome = sheet.Print(target, range.From, range.To);
    if (!outcome.Ok()) {
        const NormalCursor normal;
        Prompts().ShowMessage(&w, QCoreApplication::translate("OutputCommands", "Печать"), outcome.Message);
    }
}

void PreviewPrintMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    // A click has set the state before the command runs.
    const bool show = w.View().PrintPreview;
    TXLOptions options = w.StringGridTable->Options();
    if (show && layPagesOut(w, printerOf(w)))
        options.Include(oPrintLayout);
    else
        options.Exclude(oPrintLayout);
    w.XLSheet1->PrintScale = uint16_t(w.StringGridTable->Scale());
    w.StringGridTable->SetOptions(options);
    // The item's check mark carries the view state with it (its toggled binding).
    w.Commands().CommandAction(TCommandId::TogglePrintPreview)->setChecked(options.Contains(oPrintLayout));
}

} // namespace ql::kelmo
