#pragma once
// What the printing, report and chart commands ask of the user or the desktop, so that tests
// answer in place of the user: the print dialog, the template dialog, the question before an
// existing report is replaced, and starting the chart viewer. Dialogs() gives the real ones; a
// test installs its own with SetOutputPrompts(). Messages go through Prompts().ShowMessage.
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace ql::kelmo {

// Pages numbered from 1.
struct PrintRange {
    int From = 1;
    int To = 1;
    int PageCount = 1;
};

struct OutputPrompts {
    // The print dialog for the printer, offering pages 1..PageCount and one copy. On OK the
    // printer is the chosen one and From..To the chosen pages (all pages: 1..PageCount).
    // False when cancelled.
    std::function<bool(QWidget* owner, QPrinter& printer, PrintRange& range)> PrintDialog;
    // The open dialog of report templates, starting in folder; empty when cancelled.
    std::function<QString(QWidget* owner, const QString& folder)> OpenTemplateName;
    // True when the existing report file may be replaced.
    std::function<bool(QWidget* owner, const QString& fileName)> ReplaceReport;
    // Starts a program with its arguments in a working folder, without waiting for it; false
    // when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)> StartProgram;

    static OutputPrompts Dialogs();
};

const OutputPrompts& OutputDialogs();
void SetOutputPrompts(OutputPrompts prompts);

} // namespace ql::kelmo
