// The table, row and column commands on a table whose cells are not filled yet: once the
// background filler has run, every cell holds what the changed table stores; the sheet's row
// count and the "&Таблица" item of the Format menu.
#include "EditorSandbox.h"

#include "BackgroundFiller.h"

#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>

using namespace ql;
using namespace ql::kelmo;

namespace {

std::string fillCaseText(char table, int col, int row)
{
    return std::string(1, table) + "r" + std::to_string(row) + "c" + std::to_string(col);
}

// Table "A" of 4 x 30 cells and table "B" of 3 x 20, without titles.
void writeFillCaseBase(const QString& file)
{
    TArrayList base;
    base.TableCount = 2;
    base.StorageMode = TStorageMode::SharedFormats;
    const struct {
        char name;
        int cols, rows;
    } shapes[] = { { 'A', 4, 30 }, { 'B', 3, 20 } };
    for (int t = 0; t < 2; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = std::string(1, shapes[t].name);
        table.ColCount = shapes[t].cols;
        table.RowCount = shapes[t].rows;
        table.CellCount = table.ColCount * table.RowCount;
        table.HasTitles = 0;
        for (int i = 0; i < table.CellCount; ++i)
            PutCell(base.Lists[size_t(t)], i, fillCaseText(shapes[t].name, i % table.ColCount, i / table.ColCount), true,
                true, nullptr);
    }
    ASSERT_TRUE(SaveBase(file, base, false));
}

// The sheet's cell as it is, without filling it.
struct HeldCell {
    bool exists = false;
    bool filled = false;
    std::string text;
};

HeldCell heldCell(TFormEditBase1& w, int col, int row)
{
    TXLCell* cell = w.XLSheet1->FindCell(col, row);
    if (!cell)
        return {};
    return { true, cell->Filled(), cell->GetAsString() };
}

void triggerItem(TFormEditBase1& w, const char* name)
{
    QAction* action = w.Action(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

class TableFilling : public EditorSandbox {
protected:
    TFormEditBase1* openFillCaseBase()
    {
        const QString file = path(QStringLiteral("fill.mb"));
        writeFillCaseBase(file);
        return startMain(file);
    }

    // What the grid's first paint does: it fills a cell on demand, which ends the stop request
    // a reload leaves for the filler. A window not shown here has no paint of its own.
    static void paintFirstCell(TFormEditBase1& w) { w.XLSheet1->FillCell(0, 0); }

    static bool fillerIdle(TFormEditBase1& w) { return !w.Table().FillStartTimer().isActive() && !w.Table().Filler().Running(); }
};

TEST_F(TableFilling, AfterEachTableCommandTheBackgroundFillerFillsEveryCellFromTheChangedTable)
{
    using Expect = std::function<std::string(int col, int row)>;
    const auto a = [](int c, int r) { return fillCaseText('A', c, r); };
    struct Case {
        const char* name;
        std::function<void(FakePrompts&, TFormEditBase1&)> act;
        int cols, rows, tab;
        Expect expect;
    };
    const Case cases[] = {
        { "insert row 3",
            [](FakePrompts&, TFormEditBase1& w) {
                w.StringGridTable->SetCurCell(QPoint(1, 3));
                triggerItem(w, "PasteStrokaMenu");
            },
            4, 31, 0, [a](int c, int r) { return r < 3 ? a(c, r) : r == 3 ? std::string() : a(c, r - 1); } },
        { "insert column 2",
            [](FakePrompts&, TFormEditBase1& w) {
                w.StringGridTable->SetCurCell(QPoint(2, 0));
                triggerItem(w, "PasteStolbMenu");
            },
            5, 30, 0, [a](int c, int r) { return c < 2 ? a(c, r) : c == 2 ? std::string() : a(c - 1, r); } },
        { "delete row 5",
            [](FakePrompts&, TFormEditBase1& w) {
                w.StringGridTable->SetCurCell(QPoint(0, 5));
                triggerItem(w, "DelStrokaMenu");
            },
            4, 29, 0, [a](int c, int r) { return r < 5 ? a(c, r) : a(c, r + 1); } },
        { "delete column 1",
            [](FakePrompts&, TFormEditBase1& w) {
                w.StringGridTable->SetCurCell(QPoint(1, 0));
                triggerItem(w, "DelStolbMenu");
            },
            3, 30, 0, [a](int c, int r) { return c < 1 ? a(c, r) : a(c + 1, r); } },
        { "next table", [](FakePrompts&, TFormEditBase1& w) { triggerItem(w, "NextTableMenu"); }, 3, 20, 1,
            [](int c, int r) { return fillCaseText('B', c, r); } },
        { "delete the shown table",
            [](FakePrompts& p, TFormEditBase1& w) {
                p.yesNo = { true };
                triggerItem(w, "DelTablePopup");
            },
            3, 20, 0, [](int c, int r) { return fillCaseText('B', c, r); } },
        { "move the shown table right", [](FakePrompts&, TFormEditBase1& w) { triggerItem(w, "MoveTableRight"); },
            4, 30, 1, a },
        { "copy the shown table",
            [](FakePrompts& p, TFormEditBase1& w) {
                p.tableCopies = { std::pair(QStringLiteral("C"), QString()) };
                triggerItem(w, "CopyTableMenu");
            },
            4, 30, 2, a },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TFormEditBase1* w = openFillCaseBase();
        paintFirstCell(*w);
        // Nothing far from the first screen is filled before the command.
        ASSERT_FALSE(heldCell(*w, 3, 29).filled);
        k.act(prompts, *w);
        paintFirstCell(*w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fillerIdle(*w); }, 20000));
        ASSERT_EQ(w->XLSheet1->ColCount(), k.cols);
        ASSERT_EQ(w->XLSheet1->RowCount(), k.rows);
        EXPECT_EQ(w->TabSet->currentIndex(), k.tab);
        int wrong = 0;
        for (int r = 0; r < k.rows; ++r)
            for (int c = 0; c < k.cols; ++c) {
                const HeldCell held = heldCell(*w, c, r);
                if (!held.filled || held.text != k.expect(c, r)) {
                    if (++wrong <= 3)
                        ADD_FAILURE() << "cell " << c << "," << r << ": filled " << held.filled << ", text \""
                                      << held.text << "\", expected \"" << k.expect(c, r) << "\"";
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(prompts.yesNo.empty());
        delete w;
        ResetWindowTable();
    }
}

// Rows cut and added again before the table is stored: with "Автоформатирование новых ячеек"
// off they are filled from the stored table on demand, with it on they start empty; rows
// beyond the stored table are empty either way and the rows kept keep their edits.
TEST_F(TableFilling, RowsAddedToTheSheetStartEmptyOrWaitForTheFillAsTheNewCellOptionSays)
{
    // The cut rows were filled before, or never shown.
    for (const auto& [newCellsFilled, filledFirst] : { std::pair(false, false), std::pair(false, true),
             std::pair(true, false), std::pair(true, true) }) {
        SCOPED_TRACE(testing::Message() << "new cells filled " << newCellsFilled << ", filled first " << filledFirst);
        TFormEditBase1* w = openFillCaseBase();
        w->XLSheet1->NewCellsFilled = newCellsFilled;
        if (filledFirst)
            w->Table().FillAll();
        w->XLSheet1->FillCell(0, 0);
        w->XLSheet1->GetCell(0, 0)->SetAsString("edited");
        prompts.texts = { QStringLiteral("10"), QStringLiteral("32") };
        triggerItem(*w, "CountStrokMenu");
        ASSERT_EQ(w->XLSheet1->RowCount(), 10);
        triggerItem(*w, "CountStrokMenu");
        ASSERT_EQ(w->XLSheet1->RowCount(), 32);
        for (int r = 10; r < 32; ++r)
            for (int c = 0; c < 4; ++c) {
                const HeldCell held = heldCell(*w, c, r);
                if (newCellsFilled && r < 30) {
                    ASSERT_TRUE(held.filled && held.text.empty()) << c << "," << r;
                } else {
                    ASSERT_FALSE(held.exists && held.filled) << c << "," << r;
                }
            }
        w->Table().FillAll();
        EXPECT_EQ(heldCell(*w, 0, 0).text, "edited");
        EXPECT_EQ(heldCell(*w, 3, 9).text, fillCaseText('A', 3, 9));
        for (int r = 10; r < 32; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(heldCell(*w, c, r).text, !newCellsFilled && r < 30 ? fillCaseText('A', c, r) : "")
                    << c << "," << r;
        delete w;
        ResetWindowTable();
    }
}

TEST_F(TableFilling, TheTableItemOfTheFormatMenuPopsTheTabMenuUpAtTheMouse)
{
    TFormEditBase1* w = startMain();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCursor::setPos(w->mapToGlobal(QPoint(120, 90)));
    ASSERT_FALSE(w->PopupMenuEditBase1->isVisible());
    triggerItem(*w, "ListMenu");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->PopupMenuEditBase1->isVisible(); }, 3000));
    EXPECT_TRUE(w->PopupMenuEditBase1->geometry().contains(QCursor::pos()))
        << "menu at " << w->PopupMenuEditBase1->x() << "," << w->PopupMenuEditBase1->y();
    w->PopupMenuEditBase1->close();

    // The item's own copies run the tab menu's commands.
    QMenu* copies = w->Menu(QStringLiteral("ListMenu"));
    ASSERT_NE(copies, nullptr);
    QAction* newTable = w->Action(QStringLiteral("NewTablePopupCopy"));
    ASSERT_NE(newTable, nullptr);
    EXPECT_TRUE(copies->actions().contains(newTable));
    const int tabs = w->TabSet->count();
    newTable->trigger();
    EXPECT_EQ(w->TabSet->count(), tabs + 1);
}

// A save lends the document to the thread that writes it and takes it back: the filler goes on
// after it, cells still fill on demand, and what was saved is the window's table with its change.
TEST_F(TableFilling, ASaveInTheMiddleOfTheBackgroundFillLeavesTheFillingAsItWas)
{
    TFormEditBase1* w = openFillCaseBase();
    paintFirstCell(*w);
    w->Table().FillStartTimer().stop();
    const HeldCell before = heldCell(*w, 3, 29);
    ASSERT_FALSE(before.exists && before.filled);
    w->XLSheet1->GetCell(0, 0)->SetAsString("changed");
    ASSERT_TRUE(w->Document().IsModified());
    ASSERT_TRUE(w->Session().Write());
    EXPECT_EQ(w->Mode(), TWindowMode::Ready);
    EXPECT_EQ(w->XLSheet1->FillState.load(), TXLFillState::Idle);

    w->XLSheet1->FillCell(3, 28);
    EXPECT_EQ(heldCell(*w, 3, 28).text, fillCaseText('A', 3, 28));
    w->Table().Filler().Start(w->XLSheet1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fillerIdle(*w); }, 20000));
    EXPECT_TRUE(heldCell(*w, 3, 29).filled);
    EXPECT_EQ(heldCell(*w, 3, 29).text, fillCaseText('A', 3, 29));

    TArrayList saved;
    ASSERT_TRUE(LoadBase(w->Document().FileName(), saved, AnsiString()));
    EXPECT_EQ(GetCellText(saved.Lists[0], 0, 0, 4), "changed");
    EXPECT_EQ(GetCellText(saved.Lists[0], 3, 29, 4), fillCaseText('A', 3, 29));
    ClearBase(saved);
}

} // namespace
