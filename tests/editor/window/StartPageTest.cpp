// The start page: its recent-file links sliding down, the import links sliding up once
// "Импорт" is clicked, the clicks on its links, and the reload that waits for a slide.
#include "EditorSandbox.h"
#include "WindowCommands.h"

#include "EditorWindows.h"
#include "FileWatcher.h"
#include "StartPage.h"

#include "AnsiText.h"
#include "TableFunc.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Upper bound for every wait on a slide. qWaitFor returns false once it expires, and the ASSERTs
// turn that into a failure instead of a hang.
constexpr int kSlideWaitMs = 8000;

// Colour of a link at rest, as compared after a Leave event and after a flash.
const QColor Blue(0, 0, 255);
// Colour of a link under the mouse, as compared after an Enter event.
const QColor Hover(75, 0, 255);

// The WindowText role of the palette is what the page changes to colour a label, so it is what
// these checks read.
QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Sends only a left-button release, with no press, at a point 3 pixels inside the label. The tests
// show that this alone counts as a click on a link.
void releaseOn(QLabel* label)
{
    const QPointF at(3, 3);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so whatever the click opens or starts has
    // already happened when this returns.
    QApplication::sendEvent(label, &release);
}

// One table of one cell holding text.
void writeOneCellBase(const QString& file, const char* text)
{
    // Written with formatting and without titles. A failed save ends only this helper, since a
    // fatal gtest assertion returns from the function it is in, not from the test.
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = 1;
    t.RowCount = 1;
    t.CellCount = 1;
    t.HasTitles = 0;
    PutCell(base.Lists[0], 0, text, true, true, nullptr);
    ASSERT_TRUE(SaveBase(file, base, false));
}

class StartPage : public EditorSandbox {
protected:
    // Each key number becomes an entry under OldFile. The page builds label OldFile<n> for each
    // key present.
    void setRecent(const std::vector<std::pair<int, QString>>& keys)
    {
        for (const auto& [key, file] : keys)
            ASSERT_TRUE(ini().writeString(QStringLiteral("OldFile"), QString::number(key), file));
    }

    // The main window without a file, shown; the recent-file slide runs.
    TFormEditBase1* showMain()
    {
        // The size is set before the first show, since that show starts the recent-file slide. The
        // wait uses EXPECT because a fatal assertion cannot return from a function that returns a
        // pointer.
        TFormEditBase1* w = startMain();
        w->resize(900, 600);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    static bool waitSlideEnd(TFormEditBase1& w)
    {
        // A slide counts as over once the page's slide timer has stopped.
        return QTest::qWaitFor([&] { return !w.Panel3->SlideTimer()->isActive(); }, kSlideWaitMs);
    }
};

// Files opened one after another are listed in the order they were first opened, the oldest
// on top; once five are listed the newest goes to the top and the oldest drops out.
TEST_F(StartPage, RecentFilesAreListedInTheOrderTheyWereFirstOpened)
{
    TFormEditBase1* w = startMain();
    // Writes the file, queues its name as the fake open dialog's answer, and opens it through the
    // menu action, as a user would.
    const auto open = [&](const QString& name) {
        writeOneCellBase(path(name), "x");
        prompts.openNames = { path(name) };
        w->Action(QStringLiteral("OpenDocMenu"))->trigger();
        ASSERT_EQ(w->Document().FileName(), path(name));
    };
    // Reads the recent list as a new window's start page shows it. The new window is read from
    // EditorWindows[1], so it is closed and settled before the next call.
    const auto listed = [&] {
        TCommandContext c = w->Context();
        NewDocMenuClick(c);
        TFormEditBase1* fresh = EditorWindows[1];
        QStringList names;
        // Top to bottom: each link's slide ends lower than the one before.
        for (int n = 1; n <= 5; ++n)
            if (QLabel* link = fresh->Panel3->Link(QStringLiteral("OldFile%1").arg(n))) {
                // Each link's target top is 25n + 55: 80, 105, 130 and so on, so the label numbers
                // give the list order from top to bottom.
                EXPECT_EQ(link->property("Tag").toInt(), 25 * n + 55);
                names << link->property("Caption").toString();
            }
        EXPECT_TRUE(fresh->close());
        settle();
        return names;
    };

    open(QStringLiteral("older.mb"));
    open(QStringLiteral("newer.mb"));
    // Trace: older, newer, then older again gives older and newer. After c, d and e the five
    // places are full with e at the bottom, so f goes on top and e drops out.
    open(QStringLiteral("older.mb")); // already listed: keeps its place
    EXPECT_EQ(listed(), QStringList({ QStringLiteral("older.mb"), QStringLiteral("newer.mb") }));

    for (const char* name : { "c.mb", "d.mb", "e.mb", "f.mb" })
        open(QString::fromLatin1(name));
    EXPECT_EQ(listed(), QStringList({ QStringLiteral("f.mb"), QStringLiteral("older.mb"), QStringLiteral("newer.mb"),
                            QStringLiteral("c.mb"), QStringLiteral("d.mb") }));
}

TEST_F(StartPage, ThreeRecentFilesSlideDownOneAfterAnother)
{
    // A file in a subfolder and a name longer than the 100-pixel label, to check elision and
    // tooltips.
    const QStringList files = { path("a.mb"), path("sub/b.mb"), path("c d with a name far too long.mb") };
    setRecent({ { 1, files[0] }, { 2, files[1] }, { 3, files[2] } });
    TFormEditBase1* w = startMain();
    // Readied, not started: the slide waits for the first show.
    EXPECT_EQ(w->Panel3->CurrentSlide(), TStartSlide::Recent);
    // 200 ms is the interval the timer holds before the slide starts.
    EXPECT_EQ(w->Panel3->SlideTimer()->interval(), 200);
    EXPECT_FALSE(w->Panel3->SlideTimer()->isActive());
    for (int n = 1; n <= 3; ++n) {
        QLabel* link = w->Panel3->Link(QStringLiteral("OldFile%1").arg(n));
        ASSERT_NE(link, nullptr) << n;
        EXPECT_TRUE(link->isHidden());
        // Before the slide every link waits hidden at top 67, and its Tag holds its target top.
        EXPECT_EQ(link->geometry(), QRect(128, 67, 100, 17));
        EXPECT_EQ(link->property("Tag").toInt(), 25 * n + 55);
    }

    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Half-way the first link is on its way or there, the last one still hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Panel3->Link("OldFile1")->isVisible(); }, kSlideWaitMs));
    EXPECT_TRUE(w->Panel3->Link("OldFile3")->isHidden());
    ASSERT_TRUE(waitSlideEnd(*w));

    const int tops[] = { 80, 105, 130 };
    const char* names[] = { "a.mb", "b.mb", "c d with a name far too long.mb" };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        QLabel* link = w->Panel3->Link(QStringLiteral("OldFile%1").arg(n));
        EXPECT_TRUE(link->isVisible());
        EXPECT_EQ(link->geometry(), QRect(128, tops[n - 1], 100, 17));
        EXPECT_EQ(link->property("Caption").toString(), QString::fromUtf8(names[n - 1]));
        // What fits is shown whole; a longer name loses its middle, never its end.
        if (n < 3) {
            EXPECT_EQ(link->text(), QString::fromUtf8(names[n - 1]));
        } else {
            EXPECT_TRUE(link->text().startsWith(QStringLiteral("c d")) && link->text().endsWith(QStringLiteral(".mb")))
                << link->text().toStdString();
            // The elided text must fit the label's width of 100 pixels.
            EXPECT_LE(link->fontMetrics().horizontalAdvance(link->text()), 100);
        }
        EXPECT_EQ(link->toolTip(), files[n - 1]);
        EXPECT_EQ(link->property("Hint").toString(), files[n - 1]);
        // A Tag of 0 or below is the page's mark of a link that has arrived.
        EXPECT_LE(link->property("Tag").toInt(), 0);
        EXPECT_TRUE(link->autoFillBackground()) << "opaque once arrived";
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(textColour(link), Blue);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // The slide is over and no reload waits for it.
    EXPECT_EQ(w->Panel3->CurrentSlide(), TStartSlide::None);
    EXPECT_EQ(w->ReloadState(), TReloadState::Idle);
    EXPECT_FALSE(w->ReloadTimer()->isActive());
    // The import heading sits 60 pixels above the panel's bottom, with the bevel 3 above that; the
    // ImportLinks tests rely on the same 60 (440 in a 500-high page).
    EXPECT_EQ(w->Panel3->width(), 245);
    EXPECT_EQ(w->Panel3->ImportLabel->y(), w->Panel3->height() - 60);
    EXPECT_EQ(w->Panel3->Bevel2->y(), w->Panel3->ImportLabel->y() - 3);
}

TEST_F(StartPage, AMissingKeyStopsTheSlide)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<int> shownTops; // of OldFile1, OldFile2, ... while they are shown
        std::vector<int> hidden; // keys whose label exists and never shows
    };
    // With keys 1 and 3, key 2 is missing, so the slide stops after OldFile1. OldFile3's label is
    // still built but never leaves 67 or shows.
    const Case cases[] = {
        { "no recent files", {}, {}, {} },
        { "keys 1 and 3", { 1, 3 }, { 80 }, { 3 } },
        { "key 2 alone", { 2 }, {}, { 2 } },
        { "all five", { 1, 2, 3, 4, 5 }, { 80, 105, 130, 155, 180 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the ini file clears the keys of the previous case before new ones are written.
        QFile::remove(iniPath());
        std::vector<std::pair<int, QString>> keys;
        for (int k : c.keys)
            keys.emplace_back(k, path(QStringLiteral("f%1.mb").arg(k)));
        setRecent(keys);
        TFormEditBase1* w = showMain();
        ASSERT_TRUE(waitSlideEnd(*w));
        for (size_t i = 0; i < c.shownTops.size(); ++i) {
            QLabel* link = w->Panel3->Link(QStringLiteral("OldFile%1").arg(i + 1));
            ASSERT_NE(link, nullptr);
            EXPECT_TRUE(link->isVisible());
            EXPECT_EQ(link->y(), c.shownTops[i]);
        }
        for (int k : c.hidden) {
            QLabel* link = w->Panel3->Link(QStringLiteral("OldFile%1").arg(k));
            ASSERT_NE(link, nullptr);
            EXPECT_TRUE(link->isHidden());
            EXPECT_EQ(link->y(), 67);
        }
        // A label exists for exactly each key present, even for keys that will never show.
        EXPECT_EQ(w->Panel3->findChildren<QLabel*>(QRegularExpression("^OldFile")).size(), qsizetype(c.keys.size()));
        EXPECT_EQ(w->Panel3->CurrentSlide(), TStartSlide::None);
        // Deleting the window and resetting the window table lets the next case start a new main
        // window from scratch.
        delete w;
        ResetWindowTable();
    }
}

// The page alone, on a timer of its own, with three import formats.
class ImportLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counts each finished slide, so the tests can tell the recent slide's end from the import
        // slide's end.
        page.OnSlideFinished = [this] { ++slidesFinished; };
        // No recent files and three import formats; the page's own slide timer drives everything
        // here, with no editor window.
        page.Build({}, { "A", "B", "C" });
        page.resize(245, 500);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        // The recent-file slide of an empty list ends on its first tick.
        page.StartRecentSlide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, kSlideWaitMs));
        // This first finished slide is the baseline the import tests count from.
        ASSERT_EQ(slidesFinished, 1);
    }

    QLabel* link(int n) const { return page.Link(QStringLiteral("ImportFileLabel%1").arg(n)); }

    void clickImport() { releaseOn(page.ImportLabel); }

    bool waitEnd()
    {
        return QTest::qWaitFor([&] { return !timer.isActive(); }, kSlideWaitMs);
    }

    TStartPage page;
    // A reference into the page. Members are initialized in declaration order, so page must stay
    // declared before timer.
    QTimer& timer = *page.SlideTimer();
    int slidesFinished = 0;
};

TEST_F(ImportLinks, TheyWaitAtImportAndSlideUpAfterItsFirstClick)
{
    // 440 is the page height of 500 minus 60.
    ASSERT_EQ(page.ImportLabel->y(), 440);
    // The last Import item is label 1.
    const char* captions[] = { "C", "B", "A" };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(link(n), nullptr);
        EXPECT_TRUE(link(n)->isHidden());
        EXPECT_EQ(link(n)->geometry(), QRect(126, 440, 100, 17));
        // Targets step up from the heading by 25: 415, 390, 365.
        EXPECT_EQ(link(n)->property("Tag").toInt(), 440 - 25 * n);
        EXPECT_EQ(link(n)->text(), QString::fromLatin1(captions[n - 1]));
        EXPECT_EQ(link(n)->property("Hint").toString(), QString::number(3 - n));
    }
    // One label per format, none more.
    EXPECT_EQ(link(4), nullptr);

    // A resize while they wait keeps them at "Импорт" with new targets.
    page.resize(245, 600);
    EXPECT_EQ(page.ImportLabel->y(), 540);
    // While they wait, the links move with the heading to 540, and their targets follow: 540 - 50
    // = 490 for label 2.
    EXPECT_EQ(link(2)->y(), 540);
    EXPECT_EQ(link(2)->property("Tag").toInt(), 490);

    clickImport();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(page.CurrentSlide(), TStartSlide::Import);
    // The count rises only when a slide ends, so it stays at 1 while the import slide runs.
    EXPECT_EQ(slidesFinished, 1) << "not before its end";
    EXPECT_FALSE(page.ImportIsLink());
    EXPECT_FALSE(page.ImportLabel->font().underline()) << "a heading now";
    EXPECT_NE(page.ImportLabel->cursor().shape(), Qt::PointingHandCursor);
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(slidesFinished, 2);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(link(n)->isVisible()) << n;
        EXPECT_EQ(link(n)->y(), 540 - 25 * n) << n;
    }

    // A second click does nothing, and hovering the heading changes nothing.
    clickImport();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(page.CurrentSlide(), TStartSlide::None);
    EXPECT_EQ(slidesFinished, 2);
    const QColor before = textColour(page.ImportLabel);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(page.ImportLabel, &enter);
    EXPECT_EQ(textColour(page.ImportLabel), before);

    // After the slide they follow "Импорт" at 25-pixel steps.
    page.resize(245, 401);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(link(n)->y(), 341 - 25 * n) << n;
}

TEST_F(ImportLinks, AResizeDuringTheSlideRetargetsTheLinksStillUnderWay)
{
    clickImport();
    // Label 1 has arrived and label 2 is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link(2)->isVisible(); }, kSlideWaitMs));
    // The heading moves to 317. Arrived label 1 jumps at once to 292, and the links still under
    // way get the new targets 267 and 242.
    page.resize(245, 377);
    EXPECT_EQ(link(1)->y(), 317 - 25) << "an arrived link follows at once";
    ASSERT_TRUE(waitEnd()) << "the slide must end";
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(link(n)->isVisible()) << n;
        EXPECT_EQ(link(n)->y(), 317 - 25 * n) << n;
    }
}

TEST_F(ImportLinks, ImportIsIgnoredWhileTheRecentFileSlideRuns)
{
    TStartPage busy;
    // With one recent file the recent slide is still running when Import is clicked, so the click
    // is dropped: the heading stays a link and the import links stay hidden.
    busy.Build({ QStringLiteral("a.mb") }, { "A" });
    busy.resize(245, 500);
    busy.show();
    busy.StartRecentSlide();
    releaseOn(busy.ImportLabel);
    EXPECT_TRUE(busy.ImportIsLink());
    EXPECT_EQ(busy.CurrentSlide(), TStartSlide::Recent);
    EXPECT_TRUE(busy.SlideTimer()->isActive());
    EXPECT_TRUE(busy.Link(QStringLiteral("ImportFileLabel1"))->isHidden());
}

TEST_F(ImportLinks, LinksTurnPurpleUnderTheMouseAndFlashRed)
{
    QLabel* target = link(1);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(target, &enter);
    EXPECT_EQ(textColour(target), Hover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(target, &leave);
    EXPECT_EQ(textColour(target), Blue);

    std::optional<QColor> during;
    // This zero-delay timer can fire only if FlashLabel runs the event loop while the label is
    // red, so `during` holds the colour shown in mid-flash.
    QTimer::singleShot(0, [&] { during = textColour(target); });
    TStartPage::FlashLabel(target);
    ASSERT_TRUE(during.has_value()) << "the flash lets pending events run";
    EXPECT_EQ(*during, QColor(Qt::red));
    // Once the flash is over the label is back to its rest colour.
    EXPECT_EQ(textColour(target), Blue);
}

// ---- Clicks in a window ----

TEST_F(StartPage, ARecentFileOpensAndUnsavedChangesAreAskedAboutFirst)
{
    struct Case {
        const char* name;
        bool modified;
        // The answer queued for the save question, if one is expected.
        std::optional<SaveAnswer> answer;
        bool opens;
    };
    const Case cases[] = {
        { "unmodified: no question", false, std::nullopt, true },
        { "modified, Cancel", true, SaveAnswer::Cancel, false },
        { "modified, No", true, SaveAnswer::No, true },
    };
    const QString file = path("recent.mb");
    writeOneCellBase(file, "stored");
    const QString other = path("other.mb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniPath());
        setRecent({ { 1, other }, { 2, file } });
        prompts.askSaveCount = 0;
        if (c.answer)
            prompts.saveAnswers = { *c.answer };
        TFormEditBase1* w = showMain();
        ASSERT_TRUE(waitSlideEnd(*w));
        w->Document().SetModified(c.modified);
        releaseOn(w->Panel3->Link("OldFile2"));
        EXPECT_EQ(prompts.askSaveCount, c.modified ? 1 : 0);
        EXPECT_EQ(w->Document().FileName(), c.opens ? file : QString());
        // Opening a file hides the start page; a cancelled open leaves it shown.
        EXPECT_EQ(w->Panel3->isHidden(), c.opens);
        // The file keeps its place in the list.
        EXPECT_EQ(RecentFiles(), (QStringList { other, file, "", "", "" }));
        EXPECT_TRUE(prompts.messages.empty());
        delete w;
        ResetWindowTable();
    }
}

TEST_F(StartPage, ARecentFileThatIsGoneSaysSoAndTheWindowStaysAsItWas)
{
    const QString gone = path("gone.mb");
    setRecent({ { 1, gone } });
    TFormEditBase1* w = showMain();
    ASSERT_TRUE(waitSlideEnd(*w));
    // The Base object's address stands for the loaded document: the same address means nothing was
    // loaded in its place.
    const TArrayList* before = &w->Document().Base();
    releaseOn(w->Panel3->Link("OldFile1"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(w->Document().FileName().isEmpty());
    EXPECT_EQ(&w->Document().Base(), before);
    EXPECT_FALSE(w->Panel3->isHidden()) << "another file can still be chosen";
}

TEST_F(StartPage, OpenRunsTheOpenCommand)
{
    const QString file = path("chosen.mb");
    writeOneCellBase(file, "x");
    TFormEditBase1* w = showMain();
    prompts.openNames = { file };
    releaseOn(w->Panel3->OpenLabel);
    EXPECT_EQ(w->Document().FileName(), file);
    EXPECT_TRUE(w->Panel3->isHidden());
    // A file opened through the dialog goes to the top of the recent list.
    EXPECT_EQ(RecentFiles().value(0), file);
}

TEST_F(StartPage, AWindowOpenedWithAFileBuildsNoPage)
{
    const QString file = path("given.mb");
    writeOneCellBase(file, "x");
    setRecent({ { 1, file } });
    TFormEditBase1* w = startMain(file);
    EXPECT_TRUE(w->Panel3->isHidden());
    // With a file given at start, no recent-file labels are built at all.
    EXPECT_EQ(w->Panel3->Link("OldFile1"), nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_FALSE(w->Panel3->SlideTimer()->isActive()) << "no slide";
    EXPECT_FALSE(w->ReloadTimer()->isActive());
}

// A file changed elsewhere while the recent-file slide still runs is read again once the
// slide has ended, not lost and not read under it.
TEST_F(StartPage, AReloadWaitsForTheSlideToEnd)
{
    const QString file = path("watched.mb");
    writeOneCellBase(file, "old");
    // Five recent files make the slide long enough to open the first and still have links moving
    // while the file changes.
    std::vector<std::pair<int, QString>> keys = { { 1, file } };
    for (int k = 2; k <= 5; ++k)
        keys.emplace_back(k, path(QStringLiteral("other%1.mb").arg(k)));
    setRecent(keys);
    TFormEditBase1* w = showMain();
    // Waits for OldFile1 to arrive (Tag 0 or below) so that it can be clicked while the other four
    // still slide.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->Panel3->Link("OldFile1")->property("Tag").toInt() <= 0; }, kSlideWaitMs));
    releaseOn(w->Panel3->Link("OldFile1"));
    ASSERT_EQ(w->Document().FileName(), file);
    ASSERT_NE(w->FWatcher, nullptr);
    // Short watcher intervals let the change be seen well within the slide.
    w->FWatcher->SetIntervals(20, 20);
    const TArrayList* loaded = &w->Document().Base();
    writeOneCellBase(file, "rewritten elsewhere");

    bool askedDuringSlide = false;
    // Polls every 5 ms for as long as the slide runs. A reload request may be recorded, but the
    // document must not be replaced and the reload timer must not start.
    while (w->Panel3->CurrentSlide() != TStartSlide::None) {
        askedDuringSlide = askedDuringSlide || w->ReloadState() == TReloadState::Requested;
        ASSERT_EQ(&w->Document().Base(), loaded) << "reloaded while the slide ran";
        ASSERT_FALSE(w->ReloadTimer()->isActive()) << "checked while the slide ran";
        QTest::qWait(5);
    }
    ASSERT_TRUE(askedDuringSlide) << "the change was not noticed during the slide";
    // Once the slide has ended, the waiting reload must happen within 3 seconds and then return to
    // Idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return &w->Document().Base() != loaded; }, 3000));
    EXPECT_EQ(w->Document().FileName(), file);
    EXPECT_EQ(w->ReloadState(), TReloadState::Idle);
    EXPECT_FALSE(w->ReloadTimer()->isActive());
}

} // namespace
