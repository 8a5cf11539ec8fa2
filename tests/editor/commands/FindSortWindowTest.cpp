// The window's search bar, sort and select-all commands, driven through their items.
#include "EditorSandbox.h"
#include "SearchBar.h"
#include "SheetTransfer.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <string>
#include <vector>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Calls FillCell before looking the cell up, so any position can be read, and gives an empty
// AnsiString only when FindCell still returns null.
AnsiString findSortCell(TFormEditBase1& w, int col, int row)
{
    w.XLSheet1->FillCell(col, row);
    TXLCell* cell = w.XLSheet1->FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString();
}

void findSortPut(TFormEditBase1& w, int col, int row, const AnsiString& text)
{
    w.XLSheet1->FillCell(col, row);
    w.XLSheet1->GetCell(col, row)->SetAsString(text);
}

// Reads rows from top up to but not including bottom: top 1 and bottom 4 give the texts of rows 1,
// 2 and 3.
std::vector<std::string> findSortColumn(TFormEditBase1& w, int col, int top, int bottom)
{
    std::vector<std::string> texts;
    for (int r = top; r < bottom; ++r)
        texts.push_back(findSortCell(w, col, r));
    return texts;
}

// A fatal ASSERT here leaves only this helper, not the test, so the calling test goes on after a
// missing or disabled action.
void findSortRun(TFormEditBase1& w, const char* name)
{
    QAction* action = w.Action(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
}

// TXLRect ends are exclusive, judging by the tests: TXLRect(1, 1, 2, 4) is column 1, rows 1 to 3.
void findSortSelect(TFormEditBase1& w, QPoint current, const TXLRect& cells)
{
    w.StringGridTable->SetCurCell(current);
    w.StringGridTable->GetSelection()->SetRect(cells);
}

bool checked(TFormEditBase1& w, const char* name)
{
    return w.Action(QString::fromLatin1(name))->isChecked();
}

} // namespace

TEST_F(EditorSandbox, FindAndReplaceModesExcludeEachOther)
{
    TFormEditBase1* w = startMain();
    TSearchBar* bar = w->Panel2;
    EXPECT_TRUE(bar->isHidden());

    // Find mode: the search bar shows with one field, and both find items are checked while the
    // replace items stay unchecked.
    findSortRun(*w, "FindMenu");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(checked(*w, "FindMenu"));
    EXPECT_TRUE(checked(*w, "FindButton"));
    EXPECT_FALSE(checked(*w, "RepMenu"));
    EXPECT_EQ(bar->LabelEditBase1->text(), QString::fromUtf8("Искать:"));
    EXPECT_EQ(bar->FindButton1->text(), QString::fromUtf8("Найти"));
    EXPECT_TRUE(bar->EditEditBase3->isHidden());
    EXPECT_TRUE(bar->LabelEditBase2->isHidden());
    EXPECT_EQ(bar->EditEditBase2->width(), 485);

    // Switching straight to replace mode unchecks both find items, shows the second field and
    // narrows the search field from 485 to 226.
    findSortRun(*w, "ReplaceTool");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(checked(*w, "FindMenu"));
    EXPECT_FALSE(checked(*w, "FindButton"));
    EXPECT_TRUE(checked(*w, "RepMenu"));
    EXPECT_TRUE(checked(*w, "ReplaceTool"));
    EXPECT_EQ(bar->LabelEditBase1->text(), QString::fromUtf8("Заменить:"));
    EXPECT_EQ(bar->FindButton1->text(), QString::fromUtf8("Заменить"));
    EXPECT_FALSE(bar->EditEditBase3->isHidden());
    EXPECT_EQ(bar->EditEditBase2->width(), 226);

    // The same mode again hides the bar and releases every item.
    findSortRun(*w, "RepMenu");
    EXPECT_TRUE(bar->isHidden());
    for (const char* name : { "FindMenu", "FindButton", "RepMenu", "ReplaceTool" })
        EXPECT_FALSE(checked(*w, name)) << name;
}

TEST_F(EditorSandbox, ReplaceWalksThroughTheMatchesOneByOneAndCanBeUndone)
{
    TFormEditBase1* w = startMain();
    const int lastCol = w->XLSheet1->ColCount() - 1;
    // "xABCy" must match "abc", so the search ignores case; the text in the last column tests the
    // wrap to the next row.
    findSortPut(*w, 1, 0, "xABCy");
    findSortPut(*w, 0, 1, "abc abc");
    findSortPut(*w, lastCol, 1, "no");
    w->StringGridTable->SetCurCell(QPoint(0, 0));
    findSortRun(*w, "ReplaceTool");
    w->Panel2->EditEditBase2->setText(QStringLiteral("abc"));
    w->Panel2->EditEditBase3->setText(QStringLiteral("Q"));

    // The first match after (0, 0) is at (1, 0); only the matched part is replaced, so "xABCy"
    // becomes "xQy".
    w->Panel2->FindButton1->click();
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(1, 0));
    EXPECT_EQ(findSortCell(*w, 1, 0), "xQy");
    EXPECT_TRUE(w->Document().IsModified());

    // After the last column the walk goes on at column 0 of the next row.
    w->StringGridTable->SetCurCell(QPoint(lastCol, 0));
    w->Panel2->FindButton1->click();
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(0, 1));
    EXPECT_EQ(findSortCell(*w, 0, 1), "Q abc");
    // The second "abc" of (0, 1) stays, and (lastCol, 1) holds "no", so the walk ends with exactly
    // one "not found" message.
    w->Panel2->FindButton1->click(); // the same cell is not searched again
    EXPECT_EQ(findSortCell(*w, 0, 1), "Q abc");
    EXPECT_EQ(prompts.messages.size(), 1u);
    // Guards the indexing below so an empty message list fails here instead of reading out of
    // range.
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].first, QString::fromUtf8("Текст не найден"));
    EXPECT_EQ(prompts.messages[0].second, QString::fromUtf8("Просмотр закончен. Не удалось найти текст."));
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(0, 1)) << "nothing found keeps the current cell";

    // A single undo restores only the later replace in (0, 1), so each click is its own undo step.
    findSortRun(*w, "UndoMenu");
    EXPECT_EQ(findSortCell(*w, 0, 1), "abc abc");
    EXPECT_EQ(findSortCell(*w, 1, 0), "xQy") << "one replace is one undo step";
}

TEST_F(EditorSandbox, SearchingAllTablesSelectsTheCellOfTheTableWhereItFoundIt)
{
    TFormEditBase1* w = startMain();
    // Two new tables make three; each loop pass feeds ColCountMenu its prompt answer, giving
    // tables of 5, 2 and 3 columns.
    findSortRun(*w, "NewTablePopup");
    findSortRun(*w, "NewTablePopup");
    const std::pair<int, const char*> shapes[] = { { 5, "t0" }, { 2, "t1" }, { 3, "t2" } };
    for (int t = 0; t < 3; ++t) {
        w->TabSet->setCurrentIndex(t);
        prompts.texts = { QString::number(shapes[t].first) };
        findSortRun(*w, "ColCountMenu");
        findSortPut(*w, 0, 0, shapes[t].second);
    }
    w->TabSet->setCurrentIndex(2);
    findSortPut(*w, 1, 1, "the KEY");
    w->TabSet->setCurrentIndex(0);
    // Column 4 exists only in table 0, which has five columns; this match lies before the shown
    // table in tab order.
    findSortPut(*w, 4, 0, "key in the first table");
    w->TabSet->setCurrentIndex(1);
    w->StringGridTable->SetCurCell(QPoint(0, 0));

    findSortRun(*w, "FindMenu");
    w->Panel2->EditEditBase2->setText(QStringLiteral("key"));
    w->Panel2->FindButton1->click();
    // Without the check box only table 1 is searched, which has no "key", so one message comes and
    // the table stays.
    ASSERT_EQ(prompts.messages.size(), 1u) << "only the shown table without the check box";
    EXPECT_EQ(w->Table().Index(), 1);

    // With the check box the search moves on to table 2 rather than back to table 0, and it
    // selects (1, 1) there without adding a message.
    w->Panel2->CheckBoxEditBase1->setChecked(true);
    w->Panel2->FindButton1->click();
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(w->Table().Index(), 2);
    EXPECT_EQ(w->TabSet->currentIndex(), 2);
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(1, 1));
    EXPECT_EQ(findSortCell(*w, 1, 1), "the KEY") << "finding changes nothing";
}

TEST_F(EditorSandbox, SortOrdersTheSelectedColumnAsOneUndoStep)
{
    TFormEditBase1* w = startMain();
    // "10", "9", "100" sort to 9, 10, 100, so the order is numeric rather than by text.
    const char* column[] = { "10", "9", "100" };
    for (int r = 0; r < 3; ++r) {
        findSortPut(*w, 1, r + 1, column[r]);
        findSortPut(*w, 2, r + 1, std::string("other") + std::to_string(r));
    }
    findSortSelect(*w, QPoint(1, 1), TXLRect(1, 1, 2, 4));
    // This item sorts ascending and UbivSortPopup descending; each sort is undone by one UndoMenu
    // step, as the two undos below show.
    findSortRun(*w, "VosrasSortPopup");
    EXPECT_EQ(findSortColumn(*w, 1, 1, 4), (std::vector<std::string> { "9", "10", "100" }));
    EXPECT_EQ(findSortColumn(*w, 2, 1, 4), (std::vector<std::string> { "other0", "other1", "other2" }))
        << "without the option the other columns stay";
    EXPECT_TRUE(w->Document().IsModified());

    findSortSelect(*w, QPoint(1, 1), TXLRect(1, 1, 2, 4));
    findSortRun(*w, "UbivSortPopup");
    EXPECT_EQ(findSortColumn(*w, 1, 1, 4), (std::vector<std::string> { "100", "10", "9" }));

    findSortRun(*w, "UndoMenu");
    EXPECT_EQ(findSortColumn(*w, 1, 1, 4), (std::vector<std::string> { "9", "10", "100" }));
    findSortRun(*w, "UndoMenu");
    EXPECT_EQ(findSortColumn(*w, 1, 1, 4), (std::vector<std::string> { "10", "9", "100" }));
}

TEST_F(EditorSandbox, SortWithTheOptionMovesWholeRowsAndKeepsEveryValueOnce)
{
    TFormEditBase1* w = startMain();
    // The option's three check marks stay in step whichever is clicked.
    findSortRun(*w, "SortWithStolb2");
    EXPECT_TRUE(checked(*w, "SortWithStolb"));
    EXPECT_TRUE(checked(*w, "SortWithStolbCopy"));
    findSortRun(*w, "SortWithStolbCopy");
    EXPECT_FALSE(checked(*w, "SortWithStolb"));
    EXPECT_FALSE(checked(*w, "SortWithStolb2"));
    findSortRun(*w, "SortWithStolb");
    EXPECT_TRUE(checked(*w, "SortWithStolb2"));
    EXPECT_TRUE(checked(*w, "SortWithStolbCopy"));

    //   col 0   col 1 (key)
    //   "B"     "b"
    //   "gap"   ""
    //   "A"     "a"
    const char* rows[][2] = { { "B", "b" }, { "gap", "" }, { "A", "a" } };
    for (int r = 0; r < 3; ++r) {
        findSortPut(*w, 0, r, rows[r][0]);
        findSortPut(*w, 1, r, rows[r][1]);
    }
    // A single cell sorts its whole column.
    findSortSelect(*w, QPoint(1, 2), TXLRect(1, 2, 2, 3));
    findSortRun(*w, "VosrasSortPopupCopy");
    EXPECT_EQ(findSortColumn(*w, 1, 0, 4), (std::vector<std::string> { "a", "b", "", "" }));
    // Column 0 follows its keys, so "gap" stays beside its empty key.
    EXPECT_EQ(findSortColumn(*w, 0, 0, 4), (std::vector<std::string> { "A", "B", "gap", "" }));
}

// A sort moves texts whole: one that ends in a line break keeps it in its new row, in the key
// column and in a column that follows it.
TEST_F(EditorSandbox, SortingKeepsALineBreakAtATextsEnd)
{
    TFormEditBase1* w = startMain();
    const char* rows[][2] = { { "b\r\n", "second\r\n\r\n" }, { "a\r\n\r\n", "first\r\n" } };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            w->XLSheet1->FillCell(c, r);
            // The texts end in line breaks; the ASSERT below confirms they are stored that way
            // before sorting.
            SetWholeText(*w->XLSheet1->GetCell(c, r), rows[r][c]);
        }
    ASSERT_EQ(findSortCell(*w, 1, 0), "second\r\n\r\n");
    // Running the item toggles the option, so it is run only when the option is off.
    if (!checked(*w, "SortWithStolb"))
        findSortRun(*w, "SortWithStolb");
    ASSERT_TRUE(checked(*w, "SortWithStolb"));
    findSortSelect(*w, QPoint(0, 0), TXLRect(0, 0, 1, 2));
    findSortRun(*w, "VosrasSortPopupCopy");
    EXPECT_EQ(findSortColumn(*w, 0, 0, 2), (std::vector<std::string> { "a\r\n\r\n", "b\r\n" }));
    // Column 1 moves with the key column, and each trailing break stays with its own text.
    EXPECT_EQ(findSortColumn(*w, 1, 0, 2), (std::vector<std::string> { "first\r\n", "second\r\n\r\n" }));
}

TEST_F(EditorSandbox, SelectAllCoversTheWholeSheet)
{
    TFormEditBase1* w = startMain();
    w->StringGridTable->SetCurCell(QPoint(2, 3));
    findSortRun(*w, "SelectAllMenu");
    TXLSelection* selection = w->StringGridTable->GetSelection();
    // The selection is kept in section coordinates, so it is mapped to the sheet first; Right and
    // Bottom equal the counts because ends are exclusive.
    const TXLRect all = selection->GetSection()->SectionToSheet(selection->GetRect());
    EXPECT_EQ(all.Left, 0);
    EXPECT_EQ(all.Top, 0);
    EXPECT_EQ(all.Right, w->XLSheet1->ColCount());
    EXPECT_EQ(all.Bottom, w->XLSheet1->RowCount());
}
