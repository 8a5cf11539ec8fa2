/*
 * Runs the chart viewer's main window, which owns the chart document. The chart view, the hidden
 * grid model, the commander and the editor all read and change that document. Every change ends in
 * RebuildChart, which builds the chart from the document. StartCharts sets the language, then
 * FormCreate chooses between opening a chart file and charting an exchange base. Messages and file
 * names always come through the ChartsPrompts supplied by the caller.
 */
#include "MainForm.h"

#include "ChartCommander.h"
#include "ChartEditor.h"
#include "ChartFiles.h"
#include "ChartGridModel.h"
#include "ChartLanguage.h"
#include "ChartView.h"
#include "ExchangeTable.h"
#include "PointColourLayer.h"
#include "ZqdFile.h"
#include "About.h"
#include "KelmoLang.h"

#include <QAction>
#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ql::charts {
namespace {

// Second-argument words: "delete" removes the exchange base after reading it; "openfile" shows the
// open dialog.
const QString DeleteWord = QStringLiteral("delete");
const QString OpenFileWord = QStringLiteral("openfile");
constexpr int StatusMessageMs = 10000;

QString applicationTitle()
{
    return QCoreApplication::translate("ChartsMain", "Quillane: Диаграмма");
}

void centreOnDesktop(QWidget* w)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

ChartsArguments ChartsArguments::FromCommandLine(const QStringList& arguments)
{
    // value() gives an empty string for a missing argument; entry 0 is the program itself.
    return { arguments.value(1), arguments.value(2) };
}

TForm1::TForm1(ChartsPrompts prompts, QWidget* parent)
    : QMainWindow(parent)
    , m_prompts(std::move(prompts))
{
    setObjectName(QStringLiteral("Form1"));
    resize(743, 633);

    Chart = new QChart;
    // Axis numbers follow the locale set in retranslateUi.
    Chart->setLocalizeNumbers(true);
    PointColours = new TPointColourLayer(Chart);
    ChartView = new TChartView(Chart);
    ChartView->setObjectName(QStringLiteral("Chart"));
    connect(ChartView, &TChartView::WholeChartRequested, this, &TForm1::RebuildChart);

    GridModel = new TChartGridModel(m_doc, this);
    // A cell edited in either grid redraws the chart at once.
    connect(GridModel, &TChartGridModel::GridEdited, this, &TForm1::RebuildChart);
    ChartGrid1 = new QTableView;
    ChartGrid1->setObjectName(QStringLiteral("ChartGrid1"));
    ChartGrid1->setModel(GridModel);
    ChartGrid1->hide();

    TeeCommander1 = new TChartCommander(ChartView);
    TeeCommander1->SetPrompts(nullptr,
        [this](QWidget* parent, const QString& caption, const QString& text) { message(parent, caption, text); });
    connect(TeeCommander1, &TChartCommander::EditRequested, this, &TForm1::ShowChartEditor);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Button texts are set in retranslateUi, so they can change with the language.
    OpenToolButton1 = ToolBar1->addAction(QString(), this, &TForm1::OpenToolButton1Click);
    SaveToolButton2 = ToolBar1->addAction(QString(), this, &TForm1::SaveToolButton2Click);
    AboutToolButton1 = ToolBar1->addAction(QString(), this, &TForm1::AboutToolButton1Click);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TeeCommander1);
    layout->addWidget(ChartView, 1);
    layout->addWidget(ChartGrid1);
    setCentralWidget(central);
    // Calling statusBar() creates the bar now, so SaveChartFile has a place for its message.
    statusBar();

    retranslateUi();
    centreOnDesktop(this);
    RebuildChart();
}

TForm1::~TForm1()
{
    // The layer refers to series of the chart; the chart goes with the view.
    PointColours->SetMarks({}, {});
}

void TForm1::retranslateUi()
{
    updateCaption();
    SetApplicationTitle(applicationTitle());
    SetActionText(OpenToolButton1, QCoreApplication::translate("TForm1", "Открыть"));
    SetActionText(SaveToolButton2, QCoreApplication::translate("TForm1", "Сохранить"));
    SetActionText(AboutToolButton1, QCoreApplication::translate("TForm1", "О..."));
    // Only language 1 gives English (United States); every other value gives Russian.
    Chart->setLocale(ChartLanguage == 1 ? QLocale(QLocale::English, QLocale::UnitedStates)
                                        : QLocale(QLocale::Russian, QLocale::Russia));
    // The grid writes numbers the same way the chart's axes do.
    GridModel->SetLocale(Chart->locale());
    TeeCommander1->retranslateUi();
}

StartOutcome TForm1::FormCreate(const ChartsArguments& arguments)
{
    m_arguments = arguments;
    AboutLanguage = std::uint8_t(ChartLanguage);
    retranslateUi();

    // Opening a chart file skips the gallery and the exchange base. The window is shown even when
    // the file cannot be opened or the dialog is cancelled.
    if (!arguments.Second.isEmpty() && arguments.Second != DeleteWord) {
        if (arguments.Second == OpenFileWord)
            OpenToolButton1Click();
        else
            OpenChartFile(arguments.Second);
        return StartOutcome::Shown;
    }

    // Without a ChooseSeries prompt, this counts as cancelled.
    if (const std::optional<SeriesKind> kind = m_prompts.ChooseSeries ? m_prompts.ChooseSeries(this) : std::nullopt)
        m_doc.AddSeries(*kind);

    if (!arguments.First.isEmpty()) {
        // Import adds series only when the document already has one, so the gallery choice above
        // must come first.
        const bool charted = LoadTableIntoChartGrid(arguments.First);
        // The exchange file serves one start; it goes whether or not it could be charted.
        if (arguments.Second == DeleteWord)
            DeleteExchangeFile(arguments.First);
        if (!charted)
            return StartOutcome::Failed;
    }
    // Cancelling the gallery leaves no series, and the program ends with exit code 0.
    if (m_doc.Series.empty())
        return StartOutcome::Quit;
    GridModel->Reload();
    RebuildChart();
    return StartOutcome::Shown;
}

bool TForm1::LoadTableIntoChartGrid(const QString& fileName)
{
    const TableImportResult imported = ImportExchangeTable(fileName, m_doc);
    // The grid model is reloaded on every outcome, so the views never show rows the document no
    // longer has.
    GridModel->Reload();
    switch (imported.Result) {
    case TableImport::Loaded:
        m_documentPath = imported.DocumentPath;
        return true;
    case TableImport::Unreadable:
        message(nullptr, applicationTitle(),
            QCoreApplication::translate("TForm1", "Данные для диаграммы не прочитаны.") + QLatin1Char('\n')
                + BaseFileMessage(imported.Reason, fileName));
        return false;
    case TableImport::TooFewColumns:
        // The number is the count of columns the table has.
        message(nullptr, QCoreApplication::translate("TForm1", "Ошибка размера поля"),
            QCoreApplication::translate(
                "TForm1", "Количество выбранных столбцов должно быть не менее 2 для данной диаграммы: ")
                + QString::number(imported.TableColumns));
        return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

bool TForm1::OpenChartFile(const QString& fileName)
{
    // Loading into a separate document keeps the current chart when the file cannot be read.
    TChartDocument loaded;
    const ChartFileResult result = LoadChartFile(fileName, loaded);
    if (!result.Ok()) {
        message(this, applicationTitle(),
            QCoreApplication::translate("TForm1", "Не удалось открыть файл диаграммы «%1»: %2.")
                .arg(QDir::toNativeSeparators(fileName), ChartFileErrorText(result)));
        return false;
    }
    m_doc = std::move(loaded);
    m_lastFolder = QFileInfo(fileName).absolutePath();
    m_chartFile = fileName;
    updateCaption();
    GridModel->Reload();
    RebuildChart();
    return true;
}

bool TForm1::SaveChartFile(const QString& fileName)
{
    // The charts:: qualifier calls the free function, not this member.
    const ChartFileResult result = charts::SaveChartFile(fileName, m_doc);
    if (!result.Ok()) {
        message(this, applicationTitle(),
            QCoreApplication::translate("TForm1", "Не удалось сохранить диаграмму в файл «%1»: %2.")
                .arg(QDir::toNativeSeparators(fileName), ChartFileErrorText(result)));
        return false;
    }
    m_lastFolder = QFileInfo(fileName).absolutePath();
    m_chartFile = fileName;
    updateCaption();
    statusBar()->showMessage(QCoreApplication::translate("TForm1", "Диаграмма сохранена в файл «%1».")
                                 .arg(QDir::toNativeSeparators(fileName)),
        StatusMessageMs);
    return true;
}

void TForm1::OpenToolButton1Click()
{
    const QString name = m_prompts.OpenChartName ? m_prompts.OpenChartName(this, dialogFolder()) : QString();
    if (!name.isEmpty())
        OpenChartFile(name);
}

void TForm1::SaveToolButton2Click()
{
    QString target;
    // When charting an exchange base of a named document, saving asks for no name: "/data/Shop.mb"
    // gives "/data/Shop0.zqd", or the next unused number.
    if (!m_arguments.First.isEmpty() && !m_documentPath.isEmpty())
        target = NextFreeChartFileName(PathWithoutExtension(m_documentPath));
    else if (m_prompts.SaveChartName)
        target = m_prompts.SaveChartName(this, dialogFolder());
    if (!target.isEmpty())
        SaveChartFile(target);
}

void TForm1::AboutToolButton1Click()
{
    TAboutBox box(this);
    box.exec();
}

void TForm1::ShowChartEditor()
{
    // The dialog is modal and redraws the chart after each edit, so the chart follows while it is
    // open.
    TChartEditor editor(
        m_doc, *GridModel, [this] { RebuildChart(); }, this);
    editor.exec();
}

void TForm1::RebuildChart()
{
    // CheckConsistency runs only in debug builds; release builds draw without it.
    Q_ASSERT(m_doc.CheckConsistency());
    m_built = BuildChart(*Chart, *PointColours, m_doc);
}

void TForm1::updateCaption()
{
    const QString title = applicationTitle();
    // With a chart file, the caption reads "Name.zqd — title".
    setWindowTitle(
        m_chartFile.isEmpty() ? title : QFileInfo(m_chartFile).fileName() + QStringLiteral(" \u2014 ") + title);
}

void TForm1::message(QWidget* parent, const QString& caption, const QString& text) const
{
    // With no ShowMessage prompt, messages are dropped without any notice.
    if (m_prompts.ShowMessage)
        m_prompts.ShowMessage(parent, caption, text);
}

// The folder is the last chart folder used, otherwise the document's folder, otherwise home.
QString TForm1::dialogFolder() const
{
    if (!m_lastFolder.isEmpty())
        return m_lastFolder;
    if (!m_documentPath.isEmpty())
        return QFileInfo(m_documentPath).absolutePath();
    return QDir::homePath();
}

std::unique_ptr<TForm1> StartCharts(const QStringList& arguments, ChartsPrompts prompts, int* exitCode)
{
    // The language is set before the form is built, so the first retranslateUi already uses it.
    ChartLanguage = ReadChartLanguage();
    ApplyChartLanguage(ChartLanguage);
    SetQtLanguage(ChartLanguage);
    SetApplicationTitle(applicationTitle());
    auto form = std::make_unique<TForm1>(std::move(prompts));
    const StartOutcome outcome = form->FormCreate(ChartsArguments::FromCommandLine(arguments));
    if (exitCode)
        *exitCode = outcome == StartOutcome::Failed ? 1 : 0;
    if (outcome != StartOutcome::Shown)
        return nullptr;
    form->show();
    return form;
}

} // namespace ql::charts
