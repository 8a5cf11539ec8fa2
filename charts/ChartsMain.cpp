// Charts, the chart viewer: draws a table of a base as a chart and keeps charts in ".zqd"
// files. The editor starts it with an exchange base to chart or a chart file to open.
#include "MainForm.h"
#include "Application.h"

int main(int argc, char** argv)
{
    ql::Application app(argc, argv);
    int exitCode = 0;
    const std::unique_ptr<ql::charts::TForm1> form
        = ql::charts::StartCharts(QCoreApplication::arguments(), ql::charts::ChartsPrompts::Dialogs(), &exitCode);
    if (!form)
        return exitCode;
    return app.exec();
}
