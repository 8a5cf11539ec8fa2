// Printing the shown table and the grid's page layout view. The sheet lays its pages out for
// the window's printer at the grid's scale; the print dialog offers those pages.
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
    Prompts().ShowMessage(&window, QCoreApplication::translate("TFormEditBase1", "Печать"), outcome.Message);
    return false;
}

} // namespace

void TFormEditBase1::PrintMenuClick()
{
    if (!FinishCellEdit())
        return;
    QPrinter& printer = printerOf(*this);
    if (!layPagesOut(*this, printer))
        return;
    PrintRange range;
    range.PageCount = XLSheet1->GetPageCount();
    range.To = range.PageCount;
    if (!OutputDialogs().PrintDialog(this, printer, range))
        return;
    const WaitCursor wait;
    Table().FillAll();
    // The dialog may have chosen another printer or paper: the pages are those of the printer
    // that prints them, and all pages are all of those.
    const bool all = range.From <= 1 && range.To >= range.PageCount;
    if (!layPagesOut(*this, printer))
        return;
    if (all) {
        range.From = 1;
        range.To = XLSheet1->GetPageCount();
    }
    TXLPrinterTarget target(printer);
    const TXLPrintOutcome outcome = XLSheet1->Print(target, range.From, range.To);
    if (!outcome.Ok()) {
        const NormalCursor normal;
        Prompts().ShowMessage(this, tr("Печать"), outcome.Message);
    }
}

void TFormEditBase1::PreviewPrintMenuClick()
{
    const bool show = Action(QStringLiteral("PreviewPrintMenu"))->isChecked();
    TXLOptions options = StringGridTable->Options();
    if (show && layPagesOut(*this, printerOf(*this)))
        options.Include(oPrintLayout);
    else
        options.Exclude(oPrintLayout);
    XLSheet1->PrintScale = uint16_t(StringGridTable->Scale());
    StringGridTable->SetOptions(options);
    Action(QStringLiteral("PreviewPrintMenu"))->setChecked(options.Contains(oPrintLayout));
}

void PrintTable(TCommandContext& c)
{
    c.Window.PrintMenuClick();
}

void TogglePrintPreview(TCommandContext& c)
{
    c.Window.PreviewPrintMenuClick();
}

} // namespace ql::kelmo
