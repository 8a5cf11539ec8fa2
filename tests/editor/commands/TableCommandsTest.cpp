// The window's table, row, column, count and undo commands, driven as the user drives them:
// menu items, answers to the prompts, and presses on the tabs.
#include "TableCommands.h"
#include "EditorSandbox.h"
#include "UndoCommands.h"

#include "SheetTransfer.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include "TableEdits.h"
#include "XLDrawShim.h"
#include "XLView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QMouseEvent>
#include <QTabBar>
#include <QThread>

using namespace ql;
using namespace ql::kelmo;

namespace {

// FillCell comes first so FindCell has a cell to return; the cell's text is returned, or an empty
// string if FindCell still yields null. The tests pass -1 here to read the title column or row.
AnsiString shownCell(TFormEditBase1& w, int col, int row)
{
    w.XLSheet1->FillCell(col, row);
    TXLCell* cell = w.XLSheet1->FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString();
}

// FillCell is called before GetCell so that GetCell has a cell to hand to SetAsString.
void putText(TFormEditBase1& w, int col, int row, const AnsiString& text)
{
    w.XLSheet1->FillCell(col, row);
    w.XLSheet1->GetCell(col, row)->SetAsString(text);
}

// Collects the shown texts of rows 0 to rows-1 of one column, so one comparison checks the order
// of a whole column; for example, rows = 6 gives six strings.
std::vector<std::string> columnTexts(TFormEditBase1& w, int col, int rows)
{
    std::vector<std::string> texts;
    for (int r = 0; r < rows; ++r)
        texts.push_back(shownCell(w, col, r));
    return texts;
}

// Looks the action up by its object name and fails with that name when it is missing or disabled.
// ASSERT_ in a void helper returns only from the helper, so the calling test goes on after such a
// failure.
void runItem(TFormEditBase1& w, const char* name)
{
    QAction* action = w.Action(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
}

// Captions in tab order, compared with '|'-split lists in the tests.
QStringList captions(const TFormEditBase1& w)
{
    QStringList texts;
    for (int i = 0; i < w.TabSet->count(); ++i)
        texts << w.TabSet->tabText(i);
    return texts;
}

// Sends a press, or a double click when type says so, then a release at the same point. Both go
// through sendEvent, so the tab bar has handled them before the call returns. The release carries
// NoButton as the buttons still held.
void pressTab(
    TFormEditBase1& w, QPoint at, QEvent::Type type = QEvent::MouseButtonPress, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(type, QPointF(at), w.TabSet->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w.TabSet, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w.TabSet->mapToGlobal(QPointF(at)), button,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.TabSet, &release);
}

// A move with no button held, sent between two presses to shift or keep the pointer.
void moveOverTabs(TFormEditBase1& w, QPoint to)
{
    QMouseEvent move(
        QEvent::MouseMove, QPointF(to), w.TabSet->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.TabSet, &move);
}

} // namespace

// The test expects exactly one title column and one title row, which the helpers reach as column
// -1 and row -1.
TEST_F(EditorSandbox, InsertingAndDeletingRowsAndColumnsMovesCellsWithTheirTitles)
{
    TFormEditBase1* w = startMain();
    ASSERT_EQ(w->XLSheet1->TitleCols(), 1);
    ASSERT_EQ(w->XLSheet1->TitleRows(), 1);
    // Five data rows in column 0 get matching texts in the title column, so each title can be
    // checked to move with its row.
    for (int r = 0; r < 5; ++r) {
        putText(*w, 0, r, "r" + std::to_string(r));
        putText(*w, -1, r, "t" + std::to_string(r));
    }
    putText(*w, 0, -1, "A");
    putText(*w, 1, -1, "B");
    putText(*w, 1, 0, "b0");

    // QPoint takes the column first: the current cell is column 1, row 3. Inserting there pushes
    // r3 and r4 down one row and leaves row 3 empty, so the count goes from 100 to 101.
    w->StringGridTable->SetCurCell(QPoint(1, 3));
    runItem(*w, "PasteStrokaMenu");
    EXPECT_EQ(w->XLSheet1->RowCount(), 101);
    EXPECT_EQ(columnTexts(*w, 0, 6), (std::vector<std::string> { "r0", "r1", "r2", "", "r3", "r4" }));
    EXPECT_EQ(columnTexts(*w, -1, 6), (std::vector<std::string> { "t0", "t1", "t2", "", "t3", "t4" }));
    EXPECT_TRUE(w->Document().IsModified());

    // The current cell is still on the new empty row 3, so deleting it closes the rows up again,
    // titles included.
    runItem(*w, "DelStrokaMenu");
    EXPECT_EQ(w->XLSheet1->RowCount(), 100);
    EXPECT_EQ(columnTexts(*w, 0, 5), (std::vector<std::string> { "r0", "r1", "r2", "r3", "r4" }));
    EXPECT_EQ(columnTexts(*w, -1, 5), (std::vector<std::string> { "t0", "t1", "t2", "t3", "t4" }));

    // With column 0 current, the new column lands before it. r0 moves to column 1 and b0 to column
    // 2, A and B move with them, and 20 columns become 21.
    w->StringGridTable->SetCurCell(QPoint(0, 2));
    runItem(*w, "PasteStolbMenu");
    EXPECT_EQ(w->XLSheet1->ColCount(), 21);
    EXPECT_EQ(shownCell(*w, 0, 0), "");
    EXPECT_EQ(shownCell(*w, 1, 0), "r0");
    EXPECT_EQ(shownCell(*w, 2, 0), "b0");
    EXPECT_EQ(shownCell(*w, 0, -1), "");
    EXPECT_EQ(shownCell(*w, 1, -1), "A");
    EXPECT_EQ(shownCell(*w, 2, -1), "B");

    // Column 1 now holds r0; deleting it brings b0 and B back to column 1.
    w->StringGridTable->SetCurCell(QPoint(1, 2));
    runItem(*w, "DelStolbMenu");
    EXPECT_EQ(w->XLSheet1->ColCount(), 20);
    EXPECT_EQ(shownCell(*w, 0, 0), "");
    EXPECT_EQ(shownCell(*w, 1, 0), "b0");
    EXPECT_EQ(shownCell(*w, 1, -1), "B");
    // None of these commands may have shown a message.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditorSandbox, TheLastRowIsKeptAndCountsTakeOnlyWholeNumbersAboveZero)
{
    TFormEditBase1* w = startMain();
    struct Case {
        std::optional<QString> answer;
        int cols;
    };
    // Each case gives the answer to the column-count prompt (nullopt stands for cancel) and the
    // count expected after it. Refused answers keep 20. Then 30 sets the count, and " 7 " replaces
    // it, so blanks around a number are accepted.
    const Case cases[] = {
        { QStringLiteral("0"), 20 },
        { QStringLiteral("-3"), 20 },
        { QStringLiteral("abc"), 20 },
        { QString(), 20 },
        { std::nullopt, 20 },
        { QStringLiteral("30"), 30 },
        { QStringLiteral(" 7 "), 7 },
    };
    for (const Case& c : cases) {
        // Labels each failure with the answer, printing <cancel> for nullopt.
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        // The scripted answers are taken in order, one per prompt; here each command gets exactly
        // one.
        prompts.texts = { c.answer };
        runItem(*w, "ColCountMenu");
        EXPECT_EQ(w->XLSheet1->ColCount(), c.cols);
        // Changing the column count must leave the 100 rows alone.
        EXPECT_EQ(w->XLSheet1->RowCount(), 100);
    }
    // textCaptions records the title of each text prompt; the last must be the column-count
    // caption.
    EXPECT_EQ(prompts.textCaptions.last(), QString::fromUtf8("Кол-во столбцов таблицы"));

    // A count beyond what a table may hold is refused with a message.
    prompts.texts = { QStringLiteral("2000000000") };
    runItem(*w, "CountStrokMenu");
    EXPECT_EQ(w->XLSheet1->RowCount(), 100);
    ASSERT_EQ(prompts.messages.size(), 1u);

    // Shrinking to a single row sets up the last-row case below.
    prompts.texts = { QStringLiteral("1") };
    runItem(*w, "CountStrokMenu");
    ASSERT_EQ(w->XLSheet1->RowCount(), 1);
    putText(*w, 0, 0, "only");
    w->StringGridTable->SetCurCell(QPoint(0, 0));
    // With one row, deleting must keep both the row and its text, and it adds a second message
    // whose text is checked.
    runItem(*w, "DelStrokaMenu");
    EXPECT_EQ(w->XLSheet1->RowCount(), 1);
    EXPECT_EQ(shownCell(*w, 0, 0), "only");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages.back().second, QString::fromUtf8("Последнюю строку таблицы удалить нельзя."));

    // A selection that reaches the last two rows adds two more.
    prompts.texts = { QStringLiteral("10") };
    runItem(*w, "CountStrokMenu");
    // Ten rows are indices 0 to 9. Row 7 is not among the last two, so the count stays 10; row 8
    // is, so two rows are added, giving 12.
    w->StringGridTable->SetCurCell(QPoint(0, 7));
    w->ExtendRowsNearEnd();
    EXPECT_EQ(w->XLSheet1->RowCount(), 10);
    w->StringGridTable->SetCurCell(QPoint(0, 8));
    w->ExtendRowsNearEnd();
    EXPECT_EQ(w->XLSheet1->RowCount(), 12);
    // Back to one row, still holding "only", so the next count of 3 grows from a single row.
    prompts.texts = { QStringLiteral("1") };
    runItem(*w, "CountStrokMenu");

    // New rows come empty and filled when new cells count as filled.
    w->Action(QStringLiteral("AutoNewCellMenu"))->trigger();
    // With new cells counted as filled, growing from 1 to 3 rows must create filled cells; cell
    // (2,2) lies in a new row.
    prompts.texts = { QStringLiteral("3") };
    runItem(*w, "CountStrokMenu");
    EXPECT_EQ(w->XLSheet1->RowCount(), 3);
    ASSERT_NE(w->XLSheet1->GetCell(2, 2), nullptr);
    EXPECT_TRUE(w->XLSheet1->GetCell(2, 2)->Filled());
    // Row 0 keeps its text through the growth.
    EXPECT_EQ(shownCell(*w, 0, 0), "only");
}

// Warnings of Qt (QPainter's among them) while a test runs.
class QtWarnings {
public:
    // A captureless lambda is needed because QtMessageHandler is a plain function pointer, so the
    // handler reaches the instance's list only through the static s_seen. Debug and info messages
    // are skipped; every other level is kept.
    QtWarnings()
    {
        s_seen = &m_seen;
        m_old = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg && s_seen)
                *s_seen << text;
        });
    }
    // Puts back the handler that was in place before construction, then clears the shared pointer.
    ~QtWarnings()
    {
        qInstallMessageHandler(m_old);
        s_seen = nullptr;
    }
    // Copying is deleted because two copies would share s_seen and restore the old handler twice.
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    const QStringList& Seen() const { return m_seen; }

private:
    // Points at the list of the live instance and is null otherwise; the handler checks it before
    // writing.
    static inline QStringList* s_seen = nullptr;
    QStringList m_seen;
    // The handler that was installed before, restored by the destructor.
    QtMessageHandler m_old = nullptr;
};

// Pixels of the colour in the pane's picture.
int pixelsOf(TXLView& pane, TColor color)
{
    // grab renders the pane into an image, and each pixel is compared exactly with the RGB of
    // XLPaintColor(color). Blended pixels therefore do not count, and 0 means the colour is not on
    // screen.
    const QImage image = pane.grab().toImage();
    const QRgb wanted = XLPaintColor(color).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == wanted ? 1 : 0;
    return n;
}

TEST_F(EditorSandbox, TheLargestTableScrollsToItsLastRowsAndShowsThem)
{
    TFormEditBase1* w = startMain();
    w->resize(800, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Answers are taken in order: the column prompt gets 1 and the row prompt kMaxTableCells. The
    // test expects exactly that many rows and no message.
    prompts.texts = { QStringLiteral("1"), QString::number(kMaxTableCells) };
    // Installed before the commands, so any warning raised while resizing or painting the large
    // table fails the last check.
    const QtWarnings warnings;
    runItem(*w, "ColCountMenu");
    runItem(*w, "CountStrokMenu");
    const int rows = int(kMaxTableCells);
    ASSERT_EQ(w->XLSheet1->RowCount(), rows);
    ASSERT_TRUE(prompts.messages.empty());
    // The first and the last row but one stand out by their colours.
    TXLSection* cells = w->XLSheet1->Section(sClient);
    // Row 0 is coloured lime and the row before the last red. The pixel counts then tell which end
    // of the table is on screen.
    for (const auto& [row, color] : { std::pair { 0, clLime }, std::pair { rows - 2, clRed } }) {
        w->XLSheet1->FillCell(0, row);
        cells->SetLayerItems(4, TXLRect::Cell(0, row), color);
    }
    TXLView& pane = *w->StringGridTable->Pane(sClient);

    // Ctrl+End must land on the last row, rows-1. Rows that are normally added near the end may
    // not push the count past the limit.
    QTest::keyClick(w->StringGridTable->ActivePane(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(0, rows - 1));
    EXPECT_EQ(w->XLSheet1->RowCount(), rows) << "the rows added near the end stop at the limit";
    bool visible = false;
    // CellsToDevice maps the cell to pane pixels and reports whether it is visible. Its rectangle
    // must lie between 0 and the client height.
    const TXLRect last = pane.CellsToDevice(TXLRect::Cell(0, rows - 1), 0, &visible);
    EXPECT_TRUE(visible);
    EXPECT_GE(last.Top, 0);
    EXPECT_LE(last.Bottom, pane.ClientSize().height());
    EXPECT_GT(pixelsOf(pane, clRed), 0) << "the last row is drawn";

    // Back to the top, then the scroll bar's thumb dragged to its end.
    QTest::keyClick(w->StringGridTable->ActivePane(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_GT(pixelsOf(pane, clLime), 0);
    // Picks the vertical bar among the pane's scroll bars; if several match, the last one found is
    // kept.
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : pane.findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    // Holding the slider down while moving it to the maximum, then releasing it, imitates a drag.
    // The offset must then equal extent minus client height; for example, extent 1000 and client
    // 400 give offset 600.
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    EXPECT_EQ(pane.Offset().y(), pane.Extent().height() - pane.ClientSize().height());
    EXPECT_GT(pixelsOf(pane, clRed), 0) << "the last row is drawn";
    EXPECT_EQ(pixelsOf(pane, clLime), 0) << "the first row stays out of sight";
    // All collected warnings are joined into the failure message.
    EXPECT_TRUE(warnings.Seen().isEmpty()) << warnings.Seen().join(QLatin1Char('\n')).toStdString();
}

TEST_F(EditorSandbox, ReadOnlyDocumentsIgnoreEveryEditingCommandEvenThroughShortcuts)
{
    TFormEditBase1* w = startMain();
    putText(*w, 0, 0, "kept");
    w->StringGridTable->SetCurCell(QPoint(0, 0));
    // The snapshot is taken before the change, so an Undo that ran would bring "kept" back.
    w->TakeUndoSnapshot();
    putText(*w, 0, 0, "changed");
    // From here on, each command must leave the table, the tabs and the undo state as they are.
    w->ShowReadOnlyState(true);
    // The handlers are called directly: a shortcut reaches them while a menu is disabled.
    // Any prompt would fail the test (none is scripted).
    RunCommand(Undo, *w);
    RunCommand(InsertRow, *w);
    RunCommand(DeleteColumn, *w);
    RunCommand(CopyTable, *w);
    RunCommand(DeleteTable, *w);
    RunCommand(RenameTable, *w);
    RunCommand(SetColumnCount, *w);
    RunCommand(SetRowCount, *w);
    RunCommand(MoveTableRight, *w);
    w->TakeUndoSnapshot();
    // "changed" surviving shows Undo did nothing. The counts, the single tab and undo index 0 show
    // the other commands did nothing either.
    EXPECT_EQ(shownCell(*w, 0, 0), "changed");
    EXPECT_EQ(w->XLSheet1->RowCount(), 100);
    EXPECT_EQ(w->XLSheet1->ColCount(), 20);
    EXPECT_EQ(w->TabSet->count(), 1);
    EXPECT_EQ(w->Table().Undo().Undo.Index, 0);
}

TEST_F(EditorSandbox, DeletingTheSecondOfFourTablesKeepsTheOthersAndSavesThree)
{
    TFormEditBase1* w = startMain();
    // Three new tables beside the first make four.
    for (int i = 0; i < 3; ++i)
        runItem(*w, "NewTablePopup");
    ASSERT_EQ(w->TabSet->count(), 4);
    // Each tab index must match its table's index, and each table gets its own marker, cell1 to
    // cell4.
    for (int t = 0; t < 4; ++t) {
        w->TabSet->setCurrentIndex(t);
        ASSERT_EQ(w->Table().Index(), t);
        putText(*w, 0, 0, "cell" + std::to_string(t + 1));
    }
    w->TabSet->setCurrentIndex(1);

    // The first confirmation is answered No, so four tabs remain; the recorded question must name
    // the second table.
    prompts.yesNo = { false };
    runItem(*w, "DelTablePopup");
    EXPECT_EQ(w->TabSet->count(), 4);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], QString::fromUtf8("Вы уверены, что хотите удалить таблицу Таблица 2?"));

    // Answered Yes, the second table goes. The current index stays 1, which now holds the former
    // third table.
    prompts.yesNo = { true };
    runItem(*w, "DelTablePopup");
    EXPECT_EQ(captions(*w), QString::fromUtf8("Таблица 1|Таблица 3|Таблица 4").split('|'));
    EXPECT_EQ(w->Table().Index(), 1);
    EXPECT_EQ(shownCell(*w, 0, 0), "cell3");
    w->TabSet->setCurrentIndex(2);
    EXPECT_EQ(shownCell(*w, 0, 0), "cell4");

    const QString file = path(QStringLiteral("three.mb"));
    // The save prompt is answered with this file and the formatting filter. LoadBase then reads it
    // back, and the three tables must appear in the new order with their first cells.
    prompts.saveNames = { { file, SaveFilter::WithFormatting } };
    runItem(*w, "SaveDocMenu");
    TArrayList saved;
    ASSERT_TRUE(LoadBase(file, saved, AnsiString()));
    ASSERT_EQ(saved.TableCount, 3);
    const char* names[] = { "Таблица 1", "Таблица 3", "Таблица 4" };
    const char* cells[] = { "cell1", "cell3", "cell4" };
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(fromAnsi(saved.Tables[size_t(t)].Name), QString::fromUtf8(names[t]));
        EXPECT_EQ(GetCellText(saved.Lists[size_t(t)], 0, 0, saved.Tables[size_t(t)].ColCount), cells[t]);
    }

    // The only table left is never deleted.
    prompts.yesNo = { true, true };
    runItem(*w, "DelTablePopup");
    runItem(*w, "DelTablePopup");
    EXPECT_EQ(w->TabSet->count(), 1);
    runItem(*w, "DelTablePopup");
    EXPECT_EQ(w->TabSet->count(), 1);
    EXPECT_EQ(prompts.questions.size(), 4u);
}

TEST_F(EditorSandbox, MovingTheFirstTableRightSwapsCaptionsAndContents)
{
    TFormEditBase1* w = startMain();
    runItem(*w, "NewTablePopup");
    w->TabSet->setCurrentIndex(1);
    putText(*w, 0, 0, "second");
    w->TabSet->setCurrentIndex(0);
    putText(*w, 0, 0, "first");

    // The action is enabled, since runItem asserts that, yet on the first tab it must change
    // nothing.
    runItem(*w, "MoveTableLeft"); // the first table has no left neighbour
    EXPECT_EQ(captions(*w), QString::fromUtf8("Таблица 1|Таблица 2").split('|'));

    // Moving right swaps the two tabs, and the current tab follows the moved table to index 1.
    runItem(*w, "MoveTableRight");
    EXPECT_EQ(captions(*w), QString::fromUtf8("Таблица 2|Таблица 1").split('|'));
    EXPECT_EQ(w->TabSet->currentIndex(), 1);
    EXPECT_EQ(w->Table().Index(), 1);
    EXPECT_EQ(shownCell(*w, 0, 0), "first");
    // Switching tabs shows each table's stored content, checked both ways.
    w->TabSet->setCurrentIndex(0);
    EXPECT_EQ(shownCell(*w, 0, 0), "second");
    w->TabSet->setCurrentIndex(1);
    EXPECT_EQ(shownCell(*w, 0, 0), "first");
}

TEST_F(EditorSandbox, ACopyClearsTheChosenColumnsToZeroAndLeavesTheSourceAlone)
{
    TFormEditBase1* w = startMain();
    // Three columns: 0 and 1 hold text, and 2 holds integers.
    prompts.texts = { QStringLiteral("3") };
    runItem(*w, "ColCountMenu");
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            putText(*w, c, r, std::string(1, char('a' + c)) + std::to_string(r));
    // Column 2 holds numbers, which show the 0; text cells show an empty text.
    for (int r = 0; r < 2; ++r) {
        w->XLSheet1->FillCell(2, r);
        // The column's cells are made integer before 5 and 6 are set, so they read back as
        // numbers.
        ApplyCellKind(*w->XLSheet1, 2, r, TCellKind::Integer);
        w->XLSheet1->GetCell(2, r)->SetAsInteger(5 + r);
    }

    // A nullopt answer cancels the copy dialog, and no tab is added.
    prompts.tableCopies = { std::nullopt };
    runItem(*w, "CopyTableMenu");
    EXPECT_EQ(w->TabSet->count(), 1);

    // The dialog gets a name and the column list "0;2;9;x". copyStartNames records the name it was
    // opened with, the source table's caption. Columns 0 and 2 must come out zeroed, while column
    // 1 is copied as is.
    prompts.tableCopies = { std::make_pair(QString::fromUtf8("Копия"), QStringLiteral("0;2;9;x")) };
    runItem(*w, "CopyTableMenu");
    EXPECT_EQ(prompts.copyStartNames.last(), QString::fromUtf8("Таблица 1"));
    EXPECT_EQ(captions(*w), QString::fromUtf8("Таблица 1|Копия").split('|'));
    EXPECT_EQ(w->Table().Index(), 1);
    EXPECT_EQ(w->XLSheet1->ColCount(), 3);
    // Row 50 was never written, yet its cells must read 0 as well.
    for (int r : { 0, 1, 50 }) {
        SCOPED_TRACE(r);
        EXPECT_EQ(shownCell(*w, 0, r), "");
        for (int c : { 0, 2 })
            EXPECT_EQ(w->XLSheet1->GetCell(c, r)->GetAsInteger(), 0);
    }
    // The integer column shows "0", where the text column 0 shows an empty text.
    EXPECT_EQ(shownCell(*w, 2, 0), "0");
    EXPECT_EQ(shownCell(*w, 2, 1), "0");
    EXPECT_EQ(shownCell(*w, 1, 0), "b0");
    EXPECT_EQ(shownCell(*w, 1, 1), "b1");

    // The source table keeps its texts and its numbers 5 and 6.
    w->TabSet->setCurrentIndex(0);
    EXPECT_EQ(columnTexts(*w, 0, 2), (std::vector<std::string> { "a0", "a1" }));
    EXPECT_EQ(columnTexts(*w, 2, 2), (std::vector<std::string> { "5", "6" }));
    // The copy was stored when it was left: its zeros come back.
    w->TabSet->setCurrentIndex(1);
    EXPECT_EQ(shownCell(*w, 2, 1), "0");
    EXPECT_EQ(shownCell(*w, 0, 1), "");
    EXPECT_EQ(shownCell(*w, 1, 1), "b1");
}

// The tab menu comes up over the tab that was right-clicked, and its commands act on that
// table, not on the one shown before.
TEST_F(EditorSandbox, TheTabMenuActsOnTheRightClickedTab)
{
    TFormEditBase1* w = startMain();
    w->resize(800, 600);
    w->show();
    runItem(*w, "NewTablePopup");
    runItem(*w, "NewTablePopup");
    for (int t = 0; t < 3; ++t) {
        w->TabSet->setCurrentIndex(t);
        putText(*w, 0, 0, "cell" + std::to_string(t + 1));
    }
    w->TabSet->setCurrentIndex(0);

    // The middle of the second tab, where the right click lands.
    const QPoint at = w->TabSet->tabRect(1).center();
    // After the context menu event the menu must be up, and once it is closed the right-clicked
    // table must be the current one.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w->TabSet->mapToGlobal(at));
    QApplication::sendEvent(w->TabSet, &menuEvent);
    EXPECT_TRUE(w->PopupMenuEditBase1->isVisible());
    w->PopupMenuEditBase1->close();
    EXPECT_EQ(w->Table().Index(), 1);
    EXPECT_EQ(shownCell(*w, 0, 0), "cell2");

    // An empty column list copies without clearing anything. The copy starts from the second
    // table, the right-clicked one.
    prompts.tableCopies = { std::make_pair(QString::fromUtf8("Копия"), QString()) };
    runItem(*w, "CopyTableMenu");
    EXPECT_EQ(prompts.copyStartNames.last(), QString::fromUtf8("Таблица 2"));
    EXPECT_EQ(captions(*w), QString::fromUtf8("Таблица 1|Таблица 2|Таблица 3|Копия").split('|'));
    EXPECT_EQ(shownCell(*w, 0, 0), "cell2");
    w->TabSet->setCurrentIndex(0);
    EXPECT_EQ(shownCell(*w, 0, 0), "cell1");

    // A right click beside the tabs shows the menu over the shown table.
    const QPoint beside(w->TabSet->width() - 2, w->TabSet->height() / 2);
    ASSERT_EQ(w->TabSet->tabAt(beside), -1);
    QContextMenuEvent besideEvent(QContextMenuEvent::Mouse, beside, w->TabSet->mapToGlobal(beside));
    QApplication::sendEvent(w->TabSet, &besideEvent);
    EXPECT_TRUE(w->PopupMenuEditBase1->isVisible());
    w->PopupMenuEditBase1->close();
    EXPECT_EQ(w->Table().Index(), 0);
}

TEST_F(EditorSandbox, TwoQuickPressesOnATabRenameItAndASlowOrMovedPairDoesNot)
{
    TFormEditBase1* w = startMain();
    w->resize(800, 600);
    // Centre of the first tab, where every press of this test lands.
    const QPoint at = w->TabSet->tabRect(0).center();

    // Quick: the second press arrives as the toolkit's double click.
    prompts.texts = { QString::fromUtf8("Итоги") };
    // A press followed by a double click at the same point opens the rename prompt once.
    pressTab(*w, at);
    pressTab(*w, at, QEvent::MouseButtonDblClick);
    EXPECT_EQ(prompts.textCaptions, QStringList { QString::fromUtf8("Имя таблицы") });
    EXPECT_EQ(w->TabSet->tabText(0), QString::fromUtf8("Итоги"));
    EXPECT_TRUE(w->Document().IsModified());

    // Slow.
    pressTab(*w, at);
    // Two plain presses 450 ms apart must not count as a pair.
    QThread::msleep(450);
    pressTab(*w, at);
    // Moved in between.
    pressTab(*w, at);
    // A 3-pixel move between presses breaks the pair too.
    moveOverTabs(*w, at + QPoint(3, 0));
    pressTab(*w, at + QPoint(3, 0));
    // A move to the same place and the right button change nothing of the count.
    pressTab(*w, at, QEvent::MouseButtonPress, Qt::RightButton);
    // Only the first, quick pair has prompted so far.
    EXPECT_EQ(prompts.textCaptions.size(), 1);

    // Cancel keeps the name.
    prompts.texts = { std::nullopt };
    // A move to the same point keeps the pair, so the second press prompts, and the cancel leaves
    // the name unchanged.
    pressTab(*w, at);
    moveOverTabs(*w, at);
    pressTab(*w, at);
    EXPECT_EQ(prompts.textCaptions.size(), 2);
    EXPECT_EQ(w->TabSet->tabText(0), QString::fromUtf8("Итоги"));

    // The new name is what the next save writes, stored again or not.
    const QString file = path(QStringLiteral("renamed.mb"));
    // Only one save name is scripted. The file read back must hold the name given after the first
    // save.
    prompts.saveNames = { { file, SaveFilter::WithFormatting } };
    runItem(*w, "SaveDocMenu");
    prompts.texts = { QString::fromUtf8("Годовые") };
    runItem(*w, "NewNameTablePopup");
    runItem(*w, "SaveDocMenu");
    TArrayList saved;
    ASSERT_TRUE(LoadBase(file, saved, AnsiString()));
    EXPECT_EQ(fromAnsi(saved.Tables[0].Name), QString::fromUtf8("Годовые"));
}

// The third status panel shows the selected cell's text after whatever changed it, not only
// when the selection moves.
TEST_F(EditorSandbox, TheThirdStatusPanelShowsTheSelectedCellAfterEveryChange)
{
    TFormEditBase1* w = startMain();
    putText(*w, 0, 0, "9");
    w->StringGridTable->SetCurCell(QPoint(0, 0));
    // Index 2 is the third panel; selecting the cell shows its text.
    QLabel* panel = w->StatusPanels[2];
    EXPECT_EQ(panel->text(), QStringLiteral("9"));

    w->TakeUndoSnapshot();
    putText(*w, 0, 0, "25"); // as a script or a correction writes it
    EXPECT_EQ(panel->text(), QStringLiteral("25"));
    // Undo restores "9" and redo "25"; DeleteMenu empties the cell, and a second undo brings "25"
    // back. The panel must follow each step.
    runItem(*w, "UndoMenu");
    EXPECT_EQ(panel->text(), QStringLiteral("9"));
    runItem(*w, "RedoMenu");
    EXPECT_EQ(panel->text(), QStringLiteral("25"));
    runItem(*w, "DeleteMenu");
    EXPECT_EQ(panel->text(), QString());
    runItem(*w, "UndoMenu");
    EXPECT_EQ(panel->text(), QStringLiteral("25"));
    // A change of another cell leaves the panel with the selected one.
    putText(*w, 1, 0, "other");
    EXPECT_EQ(panel->text(), QStringLiteral("25"));
}

TEST_F(EditorSandbox, UndoAndRedoFollowTheButtonsAndEndWithTheTableOrTheSave)
{
    TFormEditBase1* w = startMain();
    // With no snapshot yet, undo and redo are off on both the menu and the button.
    for (const char* name : { "UndoMenu", "UndoButton", "RedoMenu", "RedoButton" })
        EXPECT_FALSE(w->Action(QString::fromLatin1(name))->isEnabled()) << name;
    for (int r = 0; r < 3; ++r)
        putText(*w, 1, r, "x" + std::to_string(r));
    // Cleared so that the snapshot's effect on the modified state shows.
    w->Document().SetModified(false);

    w->StringGridTable->SetCurCell(QPoint(1, 0));
    w->StringGridTable->GetSelection()->SetRect(TXLRect(1, 0, 2, 3));
    // A snapshot turns Undo on and marks the document modified, while Redo stays off.
    w->TakeUndoSnapshot();
    EXPECT_TRUE(w->Action(QStringLiteral("UndoMenu"))->isEnabled());
    EXPECT_TRUE(w->Action(QStringLiteral("UndoButton"))->isEnabled());
    EXPECT_FALSE(w->Action(QStringLiteral("RedoMenu"))->isEnabled());
    EXPECT_TRUE(w->Document().IsModified());
    for (int r = 0; r < 3; ++r)
        putText(*w, 1, r, "y");

    // The one undo step restores x0 to x2 and is used up, so Undo turns off and Redo on.
    runItem(*w, "UndoMenu");
    EXPECT_EQ(columnTexts(*w, 1, 3), (std::vector<std::string> { "x0", "x1", "x2" }));
    EXPECT_FALSE(w->Action(QStringLiteral("UndoMenu"))->isEnabled());
    EXPECT_TRUE(w->Action(QStringLiteral("RedoButton"))->isEnabled());
    runItem(*w, "RedoButton");
    EXPECT_EQ(columnTexts(*w, 1, 3), (std::vector<std::string> { "y", "y", "y" }));
    EXPECT_FALSE(w->Action(QStringLiteral("RedoMenu"))->isEnabled());

    // Leaving the table ends its undo; what it showed was stored.
    runItem(*w, "NewTablePopup");
    w->TabSet->setCurrentIndex(1);
    EXPECT_FALSE(w->Action(QStringLiteral("UndoMenu"))->isEnabled());
    w->TabSet->setCurrentIndex(0);
    EXPECT_EQ(columnTexts(*w, 1, 3), (std::vector<std::string> { "y", "y", "y" }));

    // So does a save, and the document is no longer modified.
    w->StringGridTable->SetCurCell(QPoint(0, 0));
    // A fresh snapshot followed by a save must turn Undo off and clear the modified state.
    w->TakeUndoSnapshot();
    ASSERT_TRUE(w->Action(QStringLiteral("UndoMenu"))->isEnabled());
    prompts.saveNames = { { path(QStringLiteral("undo.mb")), SaveFilter::WithFormatting } };
    runItem(*w, "SaveDocMenu");
    EXPECT_FALSE(w->Action(QStringLiteral("UndoMenu"))->isEnabled());
    EXPECT_FALSE(w->Document().IsModified());
}
