// An editor window filling its sheet from the stored table: on demand while it paints, in the
// background afterwards, and again from the file when another program changed it.
#include "EditorSandbox.h"
#include "FileCommands.h"

#include "BackgroundFiller.h"
#include "FileWatcher.h"

#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <string>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Used by quickWatch for both of the window watcher's intervals, so a change on disk is seen
// within a few tens of milliseconds instead of the default wait.
constexpr int kWindowPollMs = 40;
// How long a test waits when it expects nothing to happen; at 40 ms per poll this gives the
// watcher about ten chances to react wrongly.
constexpr int kWindowQuietMs = 400;

// Text is distinct for every position and prefix: prefix "a", column 2, row 1 gives "ar1c2".
// Prefixes of equal length ("a" and "b") give files of equal size, while "a" and "longer" change
// the size.
std::string storedText(const std::string& prefix, int col, int row)
{
    return prefix + "r" + std::to_string(row) + "c" + std::to_string(col);
}

// A memo cell with its own copy of the default formatting, changed to the given colour and Courier
// New 14, so a test can tell a stored format from the plain one.
std::unique_ptr<TGridObj> coloured(int32_t colour)
{
    auto obj = std::make_unique<TGridObj>();
    obj->CellKind = TCellKind::Memo;
    // Starts with -1 in every field; writeBase replaces it only when the shape asks for a merge.
    obj->MergeRect = { -1, -1, -1, -1 };
    auto f = std::make_shared<TFormating>(TFormating::Default());
    f->Color = colour;
    f->Fonts.Name = "Courier New";
    f->Fonts.Size = 14;
    obj->Formating = f;
    return obj;
}

// Aggregate order matters: { 20, 10000, "" } sets Cols, Rows and Prefix, and { 4, 2, "", 3 } also
// MergeCols.
struct BaseShape {
    int Cols = 3;
    int Rows = 2;
    std::string Prefix;
    // Cell (0, 0) is red and merged over MergeCols columns when MergeCols > 1.
    int MergeCols = 0;
};

// One table without titles; cell (c, r) holds storedText(prefix, c, r).
void writeBase(const QString& file, const BaseShape& shape)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = shape.Cols;
    t.RowCount = shape.Rows;
    // CellCount must match the grid, e.g. 3 columns by 2 rows gives 6 cells.
    t.CellCount = shape.Cols * shape.Rows;
    t.HasTitles = 0;
    // Cells are stored row after row: index i is column i % Cols, row i / Cols, so with 3 columns
    // i = 4 is column 1, row 1.
    for (int i = 0; i < t.CellCount; ++i)
        PutCell(base.Lists[0], i, storedText(shape.Prefix, i % shape.Cols, i / shape.Cols), true, true, nullptr);
    auto first = coloured(0x0000FF);
    if (shape.MergeCols > 1)
        first->MergeRect = { 0, 0, shape.MergeCols, 1 };
    // Index 0 is written a second time, now with the formatted object, so only cell (0, 0) carries
    // a stored format and, if asked, the merge.
    PutCell(base.Lists[0], 0, storedText(shape.Prefix, 0, 0), true, true, std::move(first));
    // Writing over a file an open window shows is how the reload tests act as another program.
    ASSERT_TRUE(SaveBase(file, base, false));
}

// What the sheet holds now, without filling anything.
struct Seen {
    bool filled = false;
    AnsiString text;
};

// Uses FindCell, which does not create a cell; a position with no cell yet reads as unfilled with
// empty text.
Seen seen(TFormEditBase1& w, int col, int row)
{
    const TXLCell* cell = w.XLSheet1->FindCell(col, row);
    if (!cell)
        return {};
    // GetAsString is only callable on a non-const cell, hence the cast.
    return { cell->Filled(), const_cast<TXLCell*>(cell)->GetAsString() };
}

void showAndPaint(TFormEditBase1& w)
{
    // A fixed size keeps the first screen to a known area, so rows far below, such as 9000, lie
    // outside it.
    w.resize(800, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Lets the queued paint events run; painting is what fills the visible cells on demand.
    QTest::qWait(30);
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint through, so counting does not change what the pane draws.
        return false;
    }
};

class CellFilling : public EditorSandbox {
protected:
    // The main window on a base of the shape, not shown.
    TFormEditBase1* open(const BaseShape& shape, const QString& name = QStringLiteral("base.mb"))
    {
        const QString file = path(name);
        writeBase(file, shape);
        TFormEditBase1* w = startMain(file);
        // Checks the window really opened the file just written, so later reload tests watch that
        // file.
        EXPECT_EQ(w->Document().FileName(), file);
        return w;
    }

    // Short intervals for the window's watcher (it keeps them across its restarts).
    static void quickWatch(TFormEditBase1& w)
    {
        // The watcher only exists once a file is open, so this must follow open or Load.
        ASSERT_NE(w.FWatcher, nullptr);
        w.FWatcher->SetIntervals(kWindowPollMs, kWindowPollMs);
    }
};

TEST_F(CellFilling, FirstScreenIsFilledAtOnceAndCellsFarBelowWhenScrolledTo)
{
    TFormEditBase1* w = open({ 20, 10000, "" });
    showAndPaint(*w);
    EXPECT_EQ(seen(*w, 0, 0).text, storedText("", 0, 0));
    EXPECT_TRUE(seen(*w, 3, 5).filled);
    EXPECT_EQ(seen(*w, 3, 5).text, storedText("", 3, 5));
    // Row 9000 is neither on the first screen nor yet reached by the row-by-row background filler.
    EXPECT_FALSE(seen(*w, 3, 9000).filled) << "filled before anything asked for it";

    // Scrolling makes the pane paint row 9000, which fills its visible cells on demand.
    w->StringGridTable->Pane(sClient)->ScrollIntoView(TXLRect::Cell(0, 9000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(*w, 0, 9000).filled; }, 3000));
    // The filler's next row still lies above 9000, so the fill came from painting, not from the
    // filler.
    ASSERT_LT(w->Table().Filler().NextRow(), 9000) << "the background filler got there first";
    for (const int col : { 0, 1 }) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(seen(*w, col, 9000).filled);
        EXPECT_EQ(seen(*w, col, 9000).text, storedText("", col, 9000));
    }
    // Filling from the stored table is loading, not editing: neither the document nor the sheet
    // becomes modified.
    EXPECT_FALSE(w->Document().IsModified());
    EXPECT_FALSE(w->XLSheet1->Modified());
}

TEST_F(CellFilling, BackgroundFillerFillsEveryCellWithoutAModifiedMark)
{
    TFormEditBase1* w = open({ 8, 150, "" });
    int modifiedEvents = 0;
    w->XLSheet1->OnModified = [&](QObject*) { ++modifiedEvents; };
    showAndPaint(*w);
    // The filler goes row by row, so cell (7, 149) of the 1200 cells is filled last; the generous
    // timeout allows for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(*w, 7, 149).filled; }, 30000));
    for (int r = 0; r < 150; ++r)
        for (int c = 0; c < 8; ++c) {
            const Seen s = seen(*w, c, r);
            ASSERT_TRUE(s.filled) << c << "," << r;
            ASSERT_EQ(s.text, storedText("", c, r)) << c << "," << r;
        }
    EXPECT_FALSE(w->Document().IsModified());
    EXPECT_EQ(modifiedEvents, 0);
}

TEST_F(CellFilling, StoredFormatIsAppliedAndPositionsBeyondTheTableGetThePlainOne)
{
    TFormEditBase1* w = open({ 3, 2, "" });
    TXLSheet& sheet = *w->XLSheet1;
    // Column 3 lies beyond the stored 3-column table, so cell (3, 1) has nothing stored.
    sheet.SetColCount(4);
    sheet.FillCell(0, 0);
    sheet.FillCell(3, 1);
    TXLCell* stored = sheet.FindCell(0, 0);
    TXLCell* beyond = sheet.FindCell(3, 1);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(stored->GetColor(), TColor(0x0000FF));
    EXPECT_EQ(stored->FontInForce().GetName(), "Courier New");
    EXPECT_NE(beyond->GetColor(), stored->GetColor());
    // A position with nothing stored gets the plain format, Arial 10, and empty text, yet still
    // counts as filled.
    EXPECT_EQ(beyond->FontInForce().GetName(), "Arial");
    EXPECT_EQ(beyond->FontInForce().GetSize(), 10);
    EXPECT_EQ(beyond->GetAsString(), "");
    EXPECT_TRUE(beyond->Filled());
}

TEST_F(CellFilling, AGrownColumnIsEmptyAndStoredCellsKeepTheirTextsWhateverTheNewCellOption)
{
    for (const bool newCellsFilled : { false, true }) {
        SCOPED_TRACE(newCellsFilled);
        TFormEditBase1* w = open({ 3, 2, "" });
        // Checked with the option off and on, since a grown column must stay empty either way.
        w->XLSheet1->NewCellsFilled = newCellsFilled;
        w->XLSheet1->SetColCount(4);
        w->Table().StartBackgroundFill();
        // FillAll fills every remaining cell at once, so the checks below need no waiting.
        w->Table().FillAll();
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(seen(*w, c, r).text, storedText("", c, r)) << c << "," << r;
            EXPECT_EQ(seen(*w, 3, r).text, "") << "row " << r;
        }
        // Deleted and the window table reset, so the next iteration's open starts from a fresh
        // main window.
        delete w;
        ResetWindowTable();
    }
}

TEST_F(CellFilling, AClickFillsTheSelectedCellsAndNoOthers)
{
    TFormEditBase1* w = open({ 5, 4, "" });
    TXLView* pane = w->StringGridTable->Pane(sClient);
    // Selects columns 1 to 3 of rows 1 and 2, six cells, matching the inside test below.
    pane->Select(TXLRect(1, 1, 4, 3), QPoint(1, 1), pane);
    w->StringGridTableClick();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool inside = c >= 1 && c < 4 && r >= 1 && r < 3;
            // The open filled the cell it made current, for the tool bars to show it.
            EXPECT_EQ(seen(*w, c, r).filled, inside || (c == 0 && r == 0)) << c << "," << r;
            if (inside) {
                EXPECT_EQ(seen(*w, c, r).text, storedText("", c, r)) << c << "," << r;
            }
        }
}

TEST_F(CellFilling, ACoveredPositionOfAMergedRangeNeverOverwritesItsCell)
{
    // The last field merges cell (0, 0) over three columns, so (1, 0) and (2, 0) are covered
    // positions.
    TFormEditBase1* w = open({ 4, 2, "", 3 });
    w->Table().FillAll();
    ASSERT_EQ(seen(*w, 0, 0).text, storedText("", 0, 0));
    // Marked unfilled again, with the merged range in place; the covered position comes first.
    w->Table().StartBackgroundFill();
    // Filling a covered position must leave the merged range's own cell with its stored text and
    // colour.
    w->XLSheet1->FillCell(1, 0);
    EXPECT_EQ(seen(*w, 0, 0).text, storedText("", 0, 0));
    EXPECT_TRUE(seen(*w, 0, 0).filled);
    EXPECT_EQ(w->XLSheet1->FindCell(0, 0)->GetColor(), TColor(0x0000FF));
}

TEST_F(CellFilling, FillingWhilePaintingAsksForNoFurtherPaint)
{
    // The same window painted once with every cell already filled, once filling while it
    // paints: both get the same number of paint events.
    int paints[2] = {};
    for (const bool filledBefore : { true, false }) {
        // A two-column merge at (0, 0) makes the first screen include a merged range.
        TFormEditBase1* w = open({ 10, 40, "", 2 });
        if (filledBefore)
            w->Table().FillAll();
        PaintCounter counter;
        w->StringGridTable->Pane(sClient)->installEventFilter(&counter);
        showAndPaint(*w);
        // Gives any repaint requested by on-demand filling time to arrive and be counted.
        QTest::qWait(300);
        EXPECT_TRUE(seen(*w, 0, 0).filled);
        // Index 0 holds the count for the window filled beforehand, index 1 the one filled while
        // painting.
        paints[filledBefore ? 0 : 1] = counter.paints;
        delete w;
        ResetWindowTable();
    }
    EXPECT_GE(paints[0], 1);
    EXPECT_EQ(paints[1], paints[0]);
}

TEST_F(CellFilling, ClosingWindowsWhileTheirFillerRuns)
{
    const QString file = path(QStringLiteral("close.mb"));
    writeBase(file, { 20, 500, "" });
    TFormEditBase1* main = startMain();
    // Fifty rounds make a close that races the running filler likely to show up if it goes wrong.
    for (int i = 0; i < 50; ++i) {
        auto* w = new TFormEditBase1(1);
        WindowHighWater = 2;
        ASSERT_TRUE(w->Session().Load(file));
        w->show();
        // What the first paint does, done at once: on a loaded machine the paint may come after
        // the filler's start, which then sees the stop request and ends.
        w->XLSheet1->FillCell(0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Table().Filler().Running(); }, 5000)) << i;
        ASSERT_TRUE(w->close());
        settle();
        // Closing must clear the window's slot once pending events have run.
        ASSERT_EQ(EditorWindows[1], nullptr);
    }
    EXPECT_NE(main, nullptr);
}

// ---- Reloading ----

TEST_F(CellFilling, AFileRewrittenElsewhereIsReloadedWithinAboutThreeSeconds)
{
    TFormEditBase1* w = open({ 3, 2, "a" });
    showAndPaint(*w);
    // A reload replaces the stored table, so a new address of Base shows it happened.
    const TArrayList* before = &w->Document().Base();
    writeBase(w->Document().FileName(), { 3, 2, "longer" });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return &w->Document().Base() != before; }, 15000));
    // The window here keeps its default watcher intervals, unlike the tests using quickWatch.
    EXPECT_LT(clock.elapsed(), 8000) << "about three seconds, with room for a loaded machine";
    w->XLSheet1->FillCell(1, 1);
    EXPECT_EQ(seen(*w, 1, 1).text, storedText("longer", 1, 1));
    EXPECT_NE(w->FWatcher, nullptr) << "the reload watches on";
    EXPECT_TRUE(prompts.messages.empty());
}

// Another program's rewrite that keeps the size: its texts differ in one letter only.
TEST_F(CellFilling, AFileRewrittenElsewhereWithTheSameSizeIsReloadedToo)
{
    TFormEditBase1* w = open({ 3, 2, "a" });
    quickWatch(*w);
    const qint64 size = QFileInfo(w->Document().FileName()).size();
    const TArrayList* before = &w->Document().Base();
    // "a" and "b" have equal length, so size alone cannot reveal the rewrite; the next line makes
    // sure of it.
    writeBase(w->Document().FileName(), { 3, 2, "b" });
    ASSERT_EQ(QFileInfo(w->Document().FileName()).size(), size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return &w->Document().Base() != before; }, 6000));
    w->XLSheet1->FillCell(1, 1);
    EXPECT_EQ(seen(*w, 1, 1).text, storedText("b", 1, 1));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CellFilling, ChangesThatAreNoReason)
{
    struct Case {
        const char* what;
        std::function<void(TFormEditBase1& w)> act;
        bool fileThere;
    };
    // Neither a deleted file nor the window's own save may trigger a reload, a question or a
    // message.
    const Case cases[] = {
        { "the file deleted", [](TFormEditBase1& w) { ASSERT_TRUE(QFile::remove(w.Document().FileName())); }, false },
        { "the window's own save",
            [](TFormEditBase1& w) {
                w.XLSheet1->FillCell(0, 0);
                w.XLSheet1->GetCell(0, 0)->SetAsString("typed, and longer than before");
                w.Document().SetModified(true);
                // Marks the table changed so the save writes the typed text, enlarging the file
                // like another program's rewrite would.
                w.Table().MarkChanged();
                TCommandContext ctx = w.Context();
                ASSERT_TRUE(SaveDocument(ctx));
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormEditBase1* w = open({ 3, 2, "a" });
        quickWatch(*w);
        const QString file = w->Document().FileName();
        const TArrayList* before = &w->Document().Base();
        c.act(*w);
        QTest::qWait(kWindowQuietMs);
        EXPECT_EQ(&w->Document().Base(), before);
        EXPECT_EQ(prompts.reloadQuestions, 0);
        EXPECT_TRUE(prompts.messages.empty());
        // After a delete the file must stay gone; after a save it must be there.
        EXPECT_EQ(QFileInfo::exists(file), c.fileThere) << "the watcher must not make a file";
        delete w;
        ResetWindowTable();
    }
}

TEST_F(CellFilling, UnsavedChangesAreDroppedOnlyWhenTheUserSaysSo)
{
    for (const bool reload : { false, true }) {
        SCOPED_TRACE(reload);
        prompts.reloadQuestions = 0;
        TFormEditBase1* w = open({ 3, 2, "a" });
        quickWatch(*w);
        // Typing into a cell makes the document modified, which turns an automatic reload into a
        // question.
        w->XLSheet1->FillCell(0, 1);
        w->XLSheet1->GetCell(0, 1)->SetAsString("mine");
        ASSERT_TRUE(w->Document().IsModified());
        // The answer the prompt stub gives to the next reload question.
        prompts.reloadAnswers = { reload };
        writeBase(w->Document().FileName(), { 3, 2, "theirs" });
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.reloadQuestions == 1; }, 3000));
        // Gives the answered reload time to finish before the cell is read.
        QTest::qWait(50);
        w->XLSheet1->FillCell(0, 1);
        EXPECT_EQ(seen(*w, 0, 1).text, reload ? storedText("theirs", 0, 1) : "mine");
        EXPECT_EQ(w->Document().IsModified(), !reload);
        EXPECT_NE(w->FWatcher, nullptr) << "watches on";
        // Kept: a further change asks again.
        if (!reload) {
            prompts.reloadAnswers = { false };
            writeBase(w->Document().FileName(), { 3, 2, "theirs, again" });
            ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.reloadQuestions == 2; }, 3000));
        }
        // Clears the mark so deleting the window leaves no unsaved changes behind.
        w->Document().SetModified(false);
        delete w;
        ResetWindowTable();
    }
}

TEST_F(CellFilling, SavingInOneWindowReloadsAnotherShowingTheSameFile)
{
    TFormEditBase1* main = open({ 3, 2, "a" });
    quickWatch(*main);
    auto* other = new TFormEditBase1(1);
    WindowHighWater = 2;
    ASSERT_TRUE(other->Session().Load(main->Document().FileName()));
    quickWatch(*other);
    const TArrayList* mainDoc = &main->Document().Base();
    const TArrayList* otherDoc = &other->Document().Base();
    main->XLSheet1->FillCell(2, 1);
    main->XLSheet1->GetCell(2, 1)->SetAsString("saved in the main window");
    TCommandContext ctx = main->Context();
    ASSERT_TRUE(SaveDocument(ctx));
    // The other window sees the save as a change by someone else and reloads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return &other->Document().Base() != otherDoc; }, 3000));
    other->XLSheet1->FillCell(2, 1);
    EXPECT_EQ(seen(*other, 2, 1).text, "saved in the main window");
    QTest::qWait(kWindowQuietMs);
    // The saving window does not reload its own write.
    EXPECT_EQ(&main->Document().Base(), mainDoc);
}

TEST_F(CellFilling, TheReloadWaitsForAModalDialogAndAnOpenCellEditor)
{
    struct Case {
        const char* what;
        // Sets up the hold and returns the action that ends it.
        std::function<std::function<void()>(TFormEditBase1& w)> hold; // answers the release
    };
    const Case cases[] = {
        { "a modal dialog",
            [](TFormEditBase1& w) -> std::function<void()> {
                auto* dialog = new QDialog(&w);
                dialog->setModal(true);
                dialog->show();
                return [dialog] { delete dialog; };
            } },
        { "a cell edited in place",
            [](TFormEditBase1& w) -> std::function<void()> {
                w.StringGridTable->SetEditMode(TXLEditMode::Editing);
                return [&w] { w.StringGridTable->SetEditMode(TXLEditMode::None); };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormEditBase1* w = open({ 3, 2, "a" });
        showAndPaint(*w);
        quickWatch(*w);
        const std::function<void()> release = c.hold(*w);
        const TArrayList* before = &w->Document().Base();
        writeBase(w->Document().FileName(), { 3, 2, "longer" });
        // Longer than the quiet period plus slack, so a reload not held back would have happened
        // by now.
        QTest::qWait(kWindowQuietMs + 200);
        EXPECT_EQ(&w->Document().Base(), before) << "reloaded under it";
        release();
        // Once released, the pending change must still be reloaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return &w->Document().Base() != before; }, 3000));
        delete w;
        ResetWindowTable();
    }
}

} // namespace
