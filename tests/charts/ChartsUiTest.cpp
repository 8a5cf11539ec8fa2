// The viewer's windows: both interface languages, and the chart editor changing the chart.
#include "ChartCommander.h"
#include "ChartEditor.h"
#include "ChartGridModel.h"
#include "MainForm.h"
#include "PointColourLayer.h"
#include "SeriesGallery.h"

#include "ChartsSandbox.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <map>

#include <functional>

using namespace ql::charts;

namespace {

// Every interface text a window shows: captions, labels, buttons, tabs, list entries, menu
// and tool bar entries with their tips, and column headers. Entry fields hold data, not
// interface texts, and are left out.
QStringList interfaceTexts(QWidget* window)
{
    // The window's title comes first. The window itself is put in front of its children so that
    // its own actions are read too.
    QStringList out { window->windowTitle() };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << button->text() << button->toolTip();
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                out << tabs->tabText(i);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        // Only horizontal headers are read, one for each model column. A view without a model is
        // skipped.
        if (auto* view = qobject_cast<QTableView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                out << view->model()->headerData(c, Qt::Horizontal).toString();
        for (QAction* action : w->actions())
            out << action->text() << action->toolTip();
    }
    // Widgets without text, such as an untitled button or an action without a tip, would add empty
    // entries. These are dropped so that the list only holds real texts.
    out.removeAll(QString());
    return out;
}

// Returns each text that holds at least one character in U+0400 to U+052F, the Cyrillic and
// Cyrillic Supplement blocks. An empty result means the window shows no Russian.
QStringList cyrillicIn(const QStringList& texts)
{
    QStringList found;
    for (const QString& t : texts)
        if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x530; }))
            found << t;
    return found;
}

// Runs body on the modal dialog that the call opens, then closes the dialog.
template <class Dialog> void onModal(const std::function<void()>& open, const std::function<void(Dialog&)>& body)
{
    bool ran = false;
    // A zero-delay timer runs only once an event loop runs. Queuing it before open() makes it fire
    // inside the dialog's own modal loop, after the dialog is active.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // An ASSERT here only leaves the lambda. ran stays false, so the EXPECT after open()
        // reports the failure.
        ASSERT_TRUE(dialog);
        body(*dialog);
        ran = true;
        // accept() ends the modal loop, so open() returns and the checks after it run.
        dialog->accept();
    });
    open();
    EXPECT_TRUE(ran);
}

class ChartsUiTest : public ChartsSandbox {
protected:
    // Writes a base with two Latin-labelled rows and two value columns. It then starts the viewer
    // on it, with the series gallery answered as Bar. The English test can therefore tell
    // interface texts from data.
    std::unique_ptr<TForm1> startOnLatinTable()
    {
        const ExchangeRows rows { { { "bread" }, { "10" }, { "4" } }, { { "milk" }, { "25" }, { "6" } } };
        EXPECT_TRUE(WriteExchangeBase(exchangePath(), rows, {}));
        prompts.GalleryAnswer = SeriesKind::Bar;
        return StartCharts({ "Charts", exchangePath(), "delete" }, prompts.Prompts());
    }
};

TEST_F(ChartsUiTest, TheEditorsEnglishReachesEveryWindow)
{
    // Language 1 is English. Every window and the about box must show no Cyrillic text.
    setEditorLanguage(1);
    const auto form = startOnLatinTable();
    ASSERT_TRUE(form);
    EXPECT_EQ(ChartLanguage, 1);
    EXPECT_EQ(ql::AboutLanguage, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillane: Diagram"));
    EXPECT_EQ(ql::ApplicationTitle(), QStringLiteral("Quillane: Diagram"));
    EXPECT_EQ(form->OpenToolButton1->text(), QStringLiteral("Open"));
    EXPECT_EQ(form->SaveToolButton2->text(), QStringLiteral("Save"));
    EXPECT_EQ(form->AboutToolButton1->text(), QStringLiteral("About..."));
    // The second series' default title is translated as well.
    EXPECT_EQ(form->Document().Series[1].Title, QStringLiteral("Series 2"));

    EXPECT_EQ(cyrillicIn(interfaceTexts(form.get())), QStringList());
    // Document() is read-only, so a const_cast is needed to build the editor and its grid model on
    // the form's document.
    TChartGridModel model(const_cast<TChartDocument&>(form->Document()));
    TChartEditor editor(const_cast<TChartDocument&>(form->Document()), model, nullptr);
    EXPECT_EQ(cyrillicIn(interfaceTexts(&editor)), QStringList());
    TSeriesGallery gallery;
    QStringList galleryTexts = interfaceTexts(&gallery);
    // interfaceTexts does not read list widget items, so the gallery's kinds are added by hand.
    for (int i = 0; i < gallery.KindList->count(); ++i)
        galleryTexts << gallery.KindList->item(i)->text();
    EXPECT_EQ(cyrillicIn(galleryTexts), QStringList());
    EXPECT_TRUE(galleryTexts.contains(QStringLiteral("Pie")));
    ql::TAboutBox about;
    about.show();
    EXPECT_EQ(cyrillicIn(interfaceTexts(&about)), QStringList());
    EXPECT_EQ(about.ProductName->text(), QStringLiteral("Quillane: Diagram"));
}

TEST_F(ChartsUiTest, RussianUnlessTheEditorSaysEnglish)
{
    // Both 0 and 2 give the Russian interface, but the about box keeps the number as given.
    for (int language : { 0, 2 }) {
        SCOPED_TRACE(language);
        setEditorLanguage(language);
        const auto form = startOnLatinTable();
        ASSERT_TRUE(form);
        EXPECT_EQ(ql::AboutLanguage, language); // the about box's spelling follows the number
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillane: Диаграмма"));
        EXPECT_EQ(form->OpenToolButton1->text(), QStringLiteral("Открыть"));
        EXPECT_EQ(form->SaveToolButton2->text(), QStringLiteral("Сохранить"));
        EXPECT_EQ(form->AboutToolButton1->text(), QStringLiteral("О..."));
        EXPECT_EQ(form->TeeCommander1->EditAction->text(), QStringLiteral("Правка..."));
        // Checks a Russian text that only shows up when all the window's texts are collected.
        EXPECT_TRUE(cyrillicIn(interfaceTexts(form.get())).contains(QStringLiteral("Сдвиг")));
    }
}

// Without the editor's settings file the viewer takes the language the editor would: the guess
// from the keyboard layouts and the locale.
TEST_F(ChartsUiTest, WithoutTheEditorsSettingsTheMachineDecidesAsForTheEditor)
{
    // Without the editor's settings file, the language has to come from the machine.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Kelmo.ini"))));
    std::map<std::string, QByteArray> saved;
    // All locale variables are cleared, so only the LANG set in each case counts. The old values
    // are kept so they can be restored at the end.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "XKB_DEFAULT_LAYOUT" }) {
        if (qEnvironmentVariableIsSet(name))
            saved[name] = qgetenv(name);
        qunsetenv(name);
    }
    // Points the keyboard layout lookup at a file that does not exist, so only the locale decides.
    ql::SetKeyboardConfigOverride(path(QStringLiteral("no-keyboard-config")));
    const struct {
        const char* locale;
        int language;
        const char* title;
    } cases[] = { { "en_US.UTF-8", 1, "Quillane: Diagram" }, { "ru_RU.UTF-8", 0, "Quillane: Диаграмма" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        qputenv("LANG", c.locale);
        // The viewer's choice is compared with DefaultLanguage, the same guess the editor makes.
        EXPECT_EQ(ql::DefaultLanguage(), c.language);
        const auto form = startOnLatinTable();
        ASSERT_TRUE(form);
        EXPECT_EQ(ChartLanguage, c.language);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        // Language resources are freed and Qt is set back to English after each case. The next
        // case then starts without the previous language.
        ql::FreeLanguageResources();
        ql::SetQtLanguage(1);
    }
    ql::SetKeyboardConfigOverride({});
    qunsetenv("LANG");
    for (const auto& [name, value] : saved)
        qputenv(name.c_str(), value);
}

TEST_F(ChartsUiTest, TheEditorChangesTheChartAtOnce)
{
    const auto form = startOnLatinTable();
    ASSERT_TRUE(form);
    onModal<TChartEditor>([&] { form->TeeCommander1->EditAction->trigger(); },
        [&](TChartEditor& editor) {
            EXPECT_EQ(editor.SeriesList->count(), 2);
            QTest::keyClicks(editor.ChartTitleEdit, "Sales");
            EXPECT_EQ(form->Chart->title(), QStringLiteral("Sales"));

            editor.SelectSeries(1);
            editor.SeriesTitleEdit->clear();
            QTest::keyClicks(editor.SeriesTitleEdit, "Shop B");
            editor.KindCombo->setCurrentIndex(editor.KindCombo->findData(int(SeriesKind::Line)));
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal is sent by hand.
            emit editor.KindCombo->activated(editor.KindCombo->currentIndex());
            editor.WidthSpin->setValue(6);
            // Replaces the colour dialog with a fixed answer, so clicking the button picks dark
            // green without a dialog.
            editor.SetColourPrompt([](QWidget*, const QColor&) { return QColor(Qt::darkGreen); });
            editor.ColourButton->click();

            editor.LegendPlaceCombo->setCurrentIndex(int(LegendPlace::Bottom));
            emit editor.LegendPlaceCombo->activated(int(LegendPlace::Bottom));
            editor.GridBandsCheck->setChecked(false);

            // A point colour for the second row, through the data page.
            editor.DataView->selectionModel()->select(
                form->GridModel->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            editor.SetColourPrompt([](QWidget*, const QColor&) { return QColor(Qt::red); });
            editor.PointColourButton->click();
        });

    const TChartDocument& doc = form->Document();
    EXPECT_EQ(doc.Title, QStringLiteral("Sales"));
    EXPECT_EQ(doc.Series[1].Title, QStringLiteral("Shop B"));
    EXPECT_EQ(doc.Series[1].Kind, SeriesKind::Line);
    EXPECT_EQ(doc.Series[1].LineWidth, 6);
    EXPECT_EQ(doc.Series[1].Colour, QColor(Qt::darkGreen));
    EXPECT_EQ(doc.Legend, LegendPlace::Bottom);
    EXPECT_FALSE(doc.GridBands);
    EXPECT_EQ(doc.Grid.PointColour(1), QColor(Qt::red));

    // Series 1 is now a line, so its row 1 point colour shows as a point setting on the line
    // series.
    auto* line = qobject_cast<QLineSeries*>(form->Built().SeriesOf[1]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name(), QStringLiteral("Shop B"));
    EXPECT_EQ(line->pen().width(), 6);
    EXPECT_EQ(line->color(), QColor(Qt::darkGreen));
    EXPECT_EQ(line->pointConfiguration(1).value(QXYSeries::PointConfiguration::Color), QColor(Qt::red));
    EXPECT_EQ(form->Chart->legend()->alignment(), Qt::AlignBottom);
    EXPECT_FALSE(form->Built().ValueAxis->shadesVisible());
    // Series 0 is still a bar series, so the same row colour appears there as exactly one marked
    // bar in category 1.
    ASSERT_EQ(form->PointColours->BarMarks().size(), 1u); // the bar series' red bar
    EXPECT_EQ(form->PointColours->BarMarks()[0].Category, 1);
}

TEST_F(ChartsUiTest, TransposingAndEditingValuesInTheEditor)
{
    const auto form = startOnLatinTable();
    ASSERT_TRUE(form);
    onModal<TChartEditor>([&] { form->ShowChartEditor(); },
        [&](TChartEditor& editor) {
            // Transposing turns rows into series. The series are then named by the row labels,
            // "bread" first, and bread's second point keeps its 4.
            editor.TransposeButton->click();
            EXPECT_EQ(editor.SeriesList->count(), 2);
            EXPECT_EQ(editor.SeriesList->item(0)->text(), QStringLiteral("bread"));
            // Series "milk", second point, becomes 99.
            EXPECT_TRUE(form->GridModel->setData(
                form->GridModel->index(1, TChartGrid::FirstValueColumn + 1), "99", Qt::EditRole));
        });
    // Both series are drawn as bar sets of one QBarSeries, found at SeriesOf[0].
    auto* bars = qobject_cast<QBarSeries*>(form->Built().SeriesOf[0]);
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[0]->label(), QStringLiteral("bread"));
    EXPECT_EQ(bars->barSets()[0]->at(1), 4);
    // milk's second value was 6 before the edit and is now 99.
    EXPECT_EQ(bars->barSets()[1]->at(1), 99);
}

TEST_F(ChartsUiTest, ChartPictureIsSavedAndAFailureReported)
{
    const auto form = startOnLatinTable();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->TeeCommander1->SavePicture(path("chart.png")));
    QImage picture(path("chart.png"));
    EXPECT_FALSE(picture.isNull());
    // A successful save adds no message.
    EXPECT_TRUE(prompts.Messages.empty());
    // Saving into a folder that does not exist fails, and exactly one message is shown, naming the
    // path it was given.
    EXPECT_FALSE(form->TeeCommander1->SavePicture(path("missing/chart.png")));
    ASSERT_EQ(prompts.Messages.size(), 1u);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("missing/chart.png")));
}

} // namespace
