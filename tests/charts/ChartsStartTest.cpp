// The viewer as the editor starts it: the checks, headless, with the gallery and the
// other dialogs answered by the test.
#include "ChartGridModel.h"
#include "ChartView.h"
#include "MainForm.h"
#include "PointColourLayer.h"
#include "ZqdFile.h"

#include "ChartsSandbox.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ql;

using namespace ql::charts;

namespace {

// Starts the viewer as the editor would, through StartCharts, with the sandbox's prompt log
// answering every dialog and its temporary program folder in place.
class ChartsStartTest : public ChartsSandbox {
protected:
    std::unique_ptr<TForm1> start(const QStringList& arguments)
    {
        // Reset before each start, so a start that keeps the window open leaves -1 and a code from
        // an earlier start cannot pass a check.
        exitCode = -1;
        // The program name is put first, as in a real argument list, so tests pass only the
        // arguments after it; StartCharts returns no form when the program ends at once.
        return StartCharts(QStringList { QStringLiteral("Charts") } + arguments, prompts.Prompts(), &exitCode);
    }

    int exitCode = -1; // of the last start that ended the program

    // The series the chart shows: per bar set its label and values.
    static std::vector<std::pair<QString, std::vector<double>>> barsOf(const TForm1& form)
    {
        std::vector<std::pair<QString, std::vector<double>>> out;
        // Only series that cast to QBarSeries are read, so a line or pie chart gives an empty
        // list; each bar set gives one entry, in chart order.
        for (QAbstractSeries* s : form.Chart->series())
            if (auto* bars = qobject_cast<QBarSeries*>(s))
                for (QBarSet* set : bars->barSets()) {
                    std::vector<double> values;
                    for (int i = 0; i < set->count(); ++i)
                        values.push_back(set->at(i));
                    out.emplace_back(set->label(), values);
                }
        return out;
    }

    // The colour drawn at the middle of a coloured bar and of a bar without a point colour.
    static std::pair<QColor, QColor> barColours(TForm1& form, int colouredRow, int plainRow)
    {
        // A fixed size and a shown, exposed window make the chart lay out and paint, so bar
        // rectangles and the grabbed image are real; processEvents flushes work still queued.
        form.resize(743, 633);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        const QImage shot = form.ChartView->grab().toImage();
        const auto& marks = form.PointColours->BarMarks();
        const auto mark
            = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.Category == colouredRow; });
        EXPECT_NE(mark, marks.end());
        if (mark == marks.end())
            return {};
        // The plain bar is the same series' bar at another category, so the two pixels differ only
        // by the point colour.
        TPointColourLayer::BarMark plain = *mark;
        plain.Category = plainRow;
        const auto pixel = [&](const TPointColourLayer::BarMark& m) {
            const QRectF rect = form.PointColours->BarRect(m);
            // The size checks make sure the centre pixel falls inside a drawn bar, not in an empty
            // rectangle.
            EXPECT_GT(rect.width(), 4);
            EXPECT_GT(rect.height(), 4);
            // The rectangle is in chart coordinates; it is mapped to the scene and then to view
            // pixels to index the grabbed image.
            const QPoint at = form.ChartView->mapFromScene(form.Chart->mapToScene(rect.center()));
            return shot.pixelColor(at);
        };
        return { pixel(*mark), pixel(plain) };
    }
};

TEST_F(ChartsStartTest, ChartsTheExchangeBaseAndDeletesIt)
{
    // The base holds the shop selection and names Shop.mb as the document the chart belongs to.
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), path("Shop.mb")));
    prompts.GalleryAnswer = SeriesKind::Bar;
    const auto form = start({ exchangePath(), QStringLiteral("delete") });
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFile::exists(exchangePath())) << "the exchange file is gone once the window shows";
    EXPECT_EQ(prompts.GalleryShown, 1);
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillane: Диаграмма"));

    const auto bars = barsOf(*form);
    ASSERT_EQ(bars.size(), 2u);
    // Four rows and two value columns give two bar sets of four values, one per selection column
    // after the labels.
    EXPECT_EQ(bars[0].second, (std::vector<double> { 10, 25.5, 7, 14 }));
    EXPECT_EQ(bars[1].second, (std::vector<double> { 4, 6, 12, 3 }));
    ASSERT_TRUE(form->Built().CategoryAxis);
    EXPECT_EQ(form->Built().CategoryAxis->categories(), (QStringList { "Хлеб", "Молоко", "Сыр", "Чай" }));
    EXPECT_EQ(form->DocumentPath(), path("Shop.mb"));
    EXPECT_EQ(form->GridModel->rowCount(), 4);
    // The grid model adds the three fixed columns to the two value columns, so 5.
    EXPECT_EQ(form->GridModel->columnCount(), 5);
    // The grid editor starts hidden; only the chart is visible.
    EXPECT_FALSE(form->ChartGrid1->isVisible());
}

TEST_F(ChartsStartTest, WithoutDeleteTheExchangeFileStays)
{
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), {}));
    prompts.GalleryAnswer = SeriesKind::Line;
    const auto form = start({ exchangePath() });
    ASSERT_TRUE(form);
    EXPECT_TRUE(QFile::exists(exchangePath()));
    // Two value columns become two series for a line chart too.
    EXPECT_EQ(form->Chart->series().size(), 2);
}

TEST_F(ChartsStartTest, DeleteLeavesADocumentOutsideTheExchangeFolder)
{
    ASSERT_TRUE(WriteExchangeBase(path("mydoc.mb"), ShopRows(), {}));
    prompts.GalleryAnswer = SeriesKind::Bar;
    const auto form = start({ path("mydoc.mb"), QStringLiteral("delete") });
    ASSERT_TRUE(form);
    EXPECT_TRUE(QFile::exists(path("mydoc.mb")));
}

TEST_F(ChartsStartTest, CancellingTheGalleryEndsTheProgramAndDeletesTheFile)
{
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), {}));
    prompts.GalleryAnswer = std::nullopt;
    EXPECT_EQ(start({ exchangePath(), QStringLiteral("delete") }), nullptr) << "ends at once";
    // Cancelling ends with code 0, unlike the failures below with 1, and still removes the
    // exchange file.
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(prompts.GalleryShown, 1);
    EXPECT_FALSE(QFile::exists(exchangePath()));
    EXPECT_TRUE(prompts.Messages.empty());
}

// An exchange base that cannot be charted is reported, and the program ends with exit code 1;
// "delete" still removes an exchange file, never a file outside the exchange folder.
TEST_F(ChartsStartTest, AnExchangeBaseThatCannotBeChartedIsReported)
{
    ASSERT_TRUE(qltest::writeFileBytes(path("damaged.mb"), "damaged"));
    const ExchangeRows oneColumn { { { QStringLiteral("a") } }, { { QStringLiteral("b") } } };
    ASSERT_TRUE(WriteExchangeBase(path("onecolumn.mb"), oneColumn, {}));
    struct Case {
        const char* name;
        QString file; // copied into the exchange folder when "exchange" is set
        bool exchange;
        QString caption;
        QString text;
    };
    const Case cases[] = {
        { "damaged exchange base", path("damaged.mb"), true, QStringLiteral("Quillane: Диаграмма"),
            QStringLiteral("Данные для диаграммы не прочитаны.\nФайл «%1» повреждён или не является базой.") },
        { "damaged document", path("damaged.mb"), false, QStringLiteral("Quillane: Диаграмма"),
            QStringLiteral("Данные для диаграммы не прочитаны.\nФайл «%1» повреждён или не является базой.") },
        { "missing file", path("missing.mb"), false, QStringLiteral("Quillane: Диаграмма"),
            QStringLiteral("Данные для диаграммы не прочитаны.\nФайл «%1» не найден.") },
        { "one column", path("onecolumn.mb"), true, QStringLiteral("Ошибка размера поля"),
            QStringLiteral("Количество выбранных столбцов должно быть не менее 2 для данной диаграммы: 1") },
        { "one column document", path("onecolumn.mb"), false, QStringLiteral("Ошибка размера поля"),
            QStringLiteral("Количество выбранных столбцов должно быть не менее 2 для данной диаграммы: 1") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString file = c.file;
        if (c.exchange) {
            file = exchangePath();
            // QFile::copy does not overwrite, so a copy left from the previous case is removed
            // first.
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(c.file, file));
        }
        // The bytes before the start are kept to show afterwards that a document outside the
        // exchange folder was not changed.
        const std::string before = qltest::readFileBytes(file);
        // The log is reset so each case counts only its own messages.
        prompts = {};
        prompts.GalleryAnswer = SeriesKind::Bar;
        EXPECT_EQ(start({ file, QStringLiteral("delete") }), nullptr);
        EXPECT_EQ(exitCode, 1);
        ASSERT_EQ(prompts.Messages.size(), 1u);
        // No window exists yet when these messages show, so they have no owner.
        EXPECT_FALSE(prompts.Messages[0].Owned);
        EXPECT_EQ(prompts.Messages[0].Caption, c.caption);
        // Texts with %1 are filled in with the path the viewer was given, which for exchange cases
        // is the copy in the exchange folder.
        EXPECT_EQ(prompts.Messages[0].Text, c.text.contains(QStringLiteral("%1")) ? c.text.arg(file) : c.text);
        if (c.exchange)
            EXPECT_FALSE(QFile::exists(file)) << "the exchange file served its one start";
        else
            EXPECT_EQ(qltest::readFileBytes(file), before) << "a file that is not the viewer's stays as it was";
    }
}

TEST_F(ChartsStartTest, OneColumnGivesTheSizeMessageInTheEditorsLanguage)
{
    const ExchangeRows oneColumn { { { QStringLiteral("a") } }, { { QStringLiteral("b") } } };
    struct Case {
        const char* name;
        std::optional<int> language;
        QString caption;
        QString text;
        QString qtCancel; // Qt's own dialogs follow the language too
    };
    const Case cases[] = {
        // Without the editor's settings file, the editor's guess: Russian on a Russian machine.
        { "no settings", std::nullopt, QStringLiteral("Ошибка размера поля"),
            QStringLiteral("Количество выбранных столбцов должно быть не менее 2 для данной диаграммы: 1"),
            QStringLiteral("Отмена") },
        { "Russian", 0, QStringLiteral("Ошибка размера поля"),
            QStringLiteral("Количество выбранных столбцов должно быть не менее 2 для данной диаграммы: 1"),
            QStringLiteral("Отмена") },
        { "English", 1, QStringLiteral("Error size of the field"),
            QStringLiteral("Amount chosen column must be not less 2 for given diagrams: 1"), QStringLiteral("Cancel") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file is removed first so the no-settings case has none; the other cases
        // write their own language into it.
        QFile::remove(path("Kelmo.ini"));
        if (c.language)
            setEditorLanguage(*c.language);
        ASSERT_TRUE(WriteExchangeBase(exchangePath(), oneColumn, {}));
        prompts = {};
        prompts.GalleryAnswer = SeriesKind::Bar;
        const bool hadLocale = qEnvironmentVariableIsSet("LC_ALL");
        const QByteArray locale = qgetenv("LC_ALL");
        // LC_ALL is forced to a Russian locale so the viewer's guess without settings is the same
        // on every machine; it is put back straight after the start, before any assertion that
        // could return early.
        qputenv("LC_ALL", "ru_RU.UTF-8");
        EXPECT_EQ(start({ exchangePath(), QStringLiteral("delete") }), nullptr);
        if (hadLocale)
            qputenv("LC_ALL", locale);
        else
            qunsetenv("LC_ALL");
        ASSERT_EQ(prompts.Messages.size(), 1u);
        EXPECT_FALSE(prompts.Messages[0].Owned) << "a message box without owner window";
        EXPECT_EQ(prompts.Messages[0].Caption, c.caption);
        EXPECT_EQ(prompts.Messages[0].Text, c.text);
        // A button box made after the start shows whether Qt's own translations were switched to
        // the same language.
        EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).buttons().value(0)->text(), c.qtCancel);
        // Releasing the language resources lets the next case start from the built-in texts.
        ql::FreeLanguageResources();
    }
}

TEST_F(ChartsStartTest, ARedFirstCellDrawsItsBarRed)
{
    ExchangeRows rows = ShopRows();
    // The label cell's background is what the viewer reads as that row's point colour.
    rows[1][0].Background = clRed;
    rows[2][0].Background = clBlack; // black is never a point colour
    // Both vertical and horizontal bars are drawn and sampled.
    for (SeriesKind kind : { SeriesKind::Bar, SeriesKind::HorizontalBar }) {
        SCOPED_TRACE(int(kind));
        ASSERT_TRUE(WriteExchangeBase(exchangePath(), rows, {}));
        prompts.GalleryAnswer = kind;
        const auto form = start({ exchangePath(), QStringLiteral("delete") });
        ASSERT_TRUE(form);
        ASSERT_EQ(form->PointColours->BarMarks().size(), 2u); // row 1 of both series
        // The plain bar copies the first mark found for row 1 and is expected in series 0's
        // colour, so that mark belongs to series 0.
        const auto [coloured, plain] = barColours(*form, 1, 2);
        EXPECT_EQ(coloured, QColor(Qt::red));
        EXPECT_EQ(plain, form->Document().Series[0].Colour);
    }
}

TEST_F(ChartsStartTest, SaveNumbersTheChartBesideTheDocumentAndItOpensAgain)
{
    const QString doc = path("Shop.mb");
    // Shop0 and Shop1 already exist beside the document, so saving must pick Shop2.
    ASSERT_TRUE(qltest::writeFileBytes(path("Shop0.zqd"), "taken"));
    ASSERT_TRUE(qltest::writeFileBytes(path("Shop1.zqd"), "taken"));
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), doc));
    prompts.GalleryAnswer = SeriesKind::Bar;
    auto form = start({ exchangePath(), QStringLiteral("delete") });
    ASSERT_TRUE(form);
    // With a document path from the exchange base, saving writes the numbered file beside it
    // without asking.
    form->SaveToolButton2Click();
    EXPECT_EQ(prompts.SaveAsked, 0) << "no dialog";
    EXPECT_TRUE(prompts.Messages.empty());
    ASSERT_TRUE(QFile::exists(path("Shop2.zqd")));
    EXPECT_EQ(qltest::readFileBytes(path("Shop0.zqd")), "taken");
    const auto saved = barsOf(*form);
    // The bars and the document are kept to compare with the chart once it is read back.
    const TChartDocument savedDoc = form->Document();
    form.reset();

    // A chart file is passed after one leading argument; the gallery count stays 1 from the first
    // start, since the log is not reset.
    auto reopened = start({ QStringLiteral("x"), path("Shop2.zqd") });
    ASSERT_TRUE(reopened);
    EXPECT_EQ(prompts.GalleryShown, 1) << "no gallery for a chart file";
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(barsOf(*reopened), saved);
    EXPECT_TRUE(reopened->Document() == savedDoc);
    EXPECT_EQ(reopened->Built().CategoryAxis->categories(), (QStringList { "Хлеб", "Молоко", "Сыр", "Чай" }));

    // Opened from a chart file there is no document to save beside: the dialog asks.
    prompts.SaveAnswer = path("copy.zqd");
    reopened->SaveToolButton2Click();
    EXPECT_EQ(prompts.SaveAsked, 1);
    TChartDocument copy;
    ASSERT_TRUE(LoadChartFile(path("copy.zqd"), copy).Ok());
    EXPECT_TRUE(copy == savedDoc);
}

TEST_F(ChartsStartTest, ADamagedChartFileIsRefusedWithAMessage)
{
    ASSERT_TRUE(QFile::copy(qltest::dataPath(QStringLiteral("charts/shop_bar.zqd")), path("bad.zqd")));
    std::string bytes = qltest::readFileBytes(path("bad.zqd"));
    // Flipping one bit in the middle of a valid chart file damages it without changing its length.
    bytes[bytes.size() / 2] ^= 0x10;
    ASSERT_TRUE(qltest::writeFileBytes(path("bad.zqd"), bytes));
    const auto form = start({ QStringLiteral("x"), path("bad.zqd") });
    ASSERT_TRUE(form) << "the window stays, with an empty chart";
    EXPECT_TRUE(form->Chart->series().isEmpty());
    ASSERT_EQ(prompts.Messages.size(), 1u);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("bad.zqd")));
    // The message names the file and says it is damaged.
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("файл повреждён")));

    // Opening it over a chart keeps the chart.
    ASSERT_TRUE(form->OpenChartFile(qltest::dataPath(QStringLiteral("charts/shop_pie.zqd"))));
    // A refused open leaves the pie chart from the good file, with its one series.
    EXPECT_FALSE(form->OpenChartFile(path("bad.zqd")));
    EXPECT_EQ(form->Document().Series.size(), 1u);
    EXPECT_EQ(form->Chart->series().size(), 1);
}

// The title bar names the chart file last opened or saved, before the program's caption.
TEST_F(ChartsStartTest, TheTitleBarNamesTheChartFile)
{
    const QString caption = QStringLiteral("Quillane: Диаграмма");
    const auto form = start({ QStringLiteral("x"), qltest::dataPath(QStringLiteral("charts/shop_bar.zqd")) });
    ASSERT_TRUE(form);
    // The title is the file name, an em dash, then the caption.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("shop_bar.zqd \u2014 ") + caption);
    prompts.SaveAnswer = path("mine.zqd");
    form->SaveToolButton2Click();
    // Saving under a new name moves the title to that name.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("mine.zqd \u2014 ") + caption);
    // A file that does not open leaves the chart shown, and its name.
    EXPECT_FALSE(form->OpenChartFile(path("none.zqd")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("mine.zqd \u2014 ") + caption);

    // A chart of an exchange base has no file of its own yet.
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), {}));
    prompts.GalleryAnswer = SeriesKind::Bar;
    const auto charted = start({ exchangePath(), QStringLiteral("delete") });
    ASSERT_TRUE(charted);
    EXPECT_EQ(charted->windowTitle(), caption);
}

TEST_F(ChartsStartTest, AFailedSaveIsReported)
{
    // The document lies in a folder that does not exist, so writing the numbered file beside it
    // fails.
    ASSERT_TRUE(WriteExchangeBase(exchangePath(), ShopRows(), QStringLiteral("/nonexistent/folder/Shop.mb")));
    prompts.GalleryAnswer = SeriesKind::Pie;
    const auto form = start({ exchangePath(), QStringLiteral("delete") });
    ASSERT_TRUE(form);
    form->SaveToolButton2Click();
    ASSERT_EQ(prompts.Messages.size(), 1u);
    // This message comes after the window exists, so unlike the start errors it has an owner.
    EXPECT_TRUE(prompts.Messages[0].Owned);
    // Numbering starts at 0 because nothing exists in that folder.
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("/nonexistent/folder/Shop0.zqd")));
}

TEST_F(ChartsStartTest, OpenFileShowsTheOpenDialog)
{
    prompts.OpenAnswer = QString(); // cancelled
    // "openfile" shows the open dialog in place of reading a file; a cancelled dialog still leaves
    // an empty window and no gallery.
    auto form = start({ QStringLiteral("x"), QStringLiteral("openfile") });
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Chart->series().isEmpty());
    EXPECT_EQ(prompts.GalleryShown, 0);
    EXPECT_TRUE(prompts.Messages.empty());
    form.reset();

    prompts.OpenAnswer = qltest::dataPath(QStringLiteral("charts/shop_line.zqd"));
    form = start({ QStringLiteral("x"), QStringLiteral("openfile") });
    ASSERT_TRUE(form);
    // The chosen line chart file opens with its two series.
    EXPECT_EQ(form->Chart->series().size(), 2);
}

} // namespace
