#pragma once
// The viewer's main window: the chart with its own tool bar, the hidden chart data grid
// that feeds it, and the tool bar with Open, Save and About.
//
// How it starts (FormCreate), by the command line's first two arguments:
//   <exchange.mb> delete   the series gallery, the base's table 0 charted, the exchange file
//                          deleted (only a file of the exchange folder is ever deleted)
//   <exchange.mb>          the same, the file kept
//   x <file.zqd>           the chart file opened (any non-empty first argument will do)
//   x openfile             the open dialog
// The program ends at once when the chart has no series (exit code 0), or, after a message
// that says why, when the exchange base cannot be charted (exit code 1).
#include "ChartBuilder.h"
#include "ChartDocument.h"
#include "ChartsPrompts.h"
#include "CrtLang.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QChart;
class QTableView;
class QToolBar;

namespace ql::charts {

class TChartCommander;
class TChartGridModel;
class TChartView;
class TPointColourLayer;

enum class StartOutcome {
    Shown,
    Quit, // no series chosen
    Failed, // the exchange base could not be charted; the user was told why
};

struct ChartsArguments {
    QString First;
    QString Second;
    // From the program's arguments (the program's own name first).
    static ChartsArguments FromCommandLine(const QStringList& arguments);
};

class TForm1 : public QMainWindow, public TLanguageForm {
    Q_OBJECT
public:
    explicit TForm1(ChartsPrompts prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    StartOutcome FormCreate(const ChartsArguments& arguments);
    void retranslateUi() override;

    // Table 0 of the exchange base into the chart grid; false, after a message that says
    // why, when it cannot be charted.
    bool LoadTableIntoChartGrid(const QString& fileName);
    // A chart file into the chart; a file that cannot be read is reported and the chart
    // stays as it was.
    bool OpenChartFile(const QString& fileName);
    // The chart with its data into a chart file; a failure is reported.
    bool SaveChartFile(const QString& fileName);

    void OpenToolButton1Click();
    // Beside the charted document under the next free number, or where the save dialog says.
    void SaveToolButton2Click();
    void AboutToolButton1Click();
    void ShowChartEditor();

    // Lays the chart out again from the document.
    void RebuildChart();

    const TChartDocument& Document() const { return m_doc; }
    const BuiltChart& Built() const { return m_built; }
    // The document path the exchange base named (empty without one).
    const QString& DocumentPath() const { return m_documentPath; }

    QChart* Chart;
    TChartView* ChartView;
    TPointColourLayer* PointColours;
    TChartGridModel* GridModel;
    QTableView* ChartGrid1;
    TChartCommander* TeeCommander1;
    QToolBar* ToolBar1;
    QAction* OpenToolButton1;
    QAction* SaveToolButton2;
    QAction* AboutToolButton1;

private:
    // The title bar: the chart file's name, when there is one, before the program's caption.
    void updateCaption();
    void message(QWidget* parent, const QString& caption, const QString& text) const;
    QString dialogFolder() const;

    ChartsPrompts m_prompts;
    TChartDocument m_doc;
    BuiltChart m_built;
    ChartsArguments m_arguments;
    QString m_documentPath;
    QString m_lastFolder;
    QString m_chartFile; // the chart file last opened or saved; the title bar names it
};

// ChartsMain after the application object exists: the language from the editor's settings,
// the application title, the main window and what the command line asks for. Null when the
// program ends at once, with *exitCode the program's exit code; otherwise the window, shown.
std::unique_ptr<TForm1> StartCharts(const QStringList& arguments, ChartsPrompts prompts, int* exitCode = nullptr);

} // namespace ql::charts
