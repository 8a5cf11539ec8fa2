// Column and row sizes by command, the header (editing and numbering) and the view (scale box,
// mouse wheel, new-cell option) of the editor window.
#include "EditorSandbox.h"
#include "FileCommands.h"
#include "SheetHeader.h"
#include "TableCommands.h"
#include "UndoCommands.h"

#include "TableFunc.h"
#include "XLCell.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace ql;
using namespace ql::kelmo;

namespace {

AnsiString TextAt(TXLSheet& sheet, int col, int row)
{
    TXLCell* cell = sheet.FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString("<none>");
}

// FillCell comes before GetCell; the tests also use this helper for title cells at negative
// indices, such as column -1 or rows -1 and -2.
void Put(TXLSheet& sheet, int col, int row, const char* text)
{
    sheet.FillCell(col, row);
    sheet.GetCell(col, row)->SetAsString(text);
}

// The assertions end only this helper, not the calling test: a missing or disabled action is
// reported and the test carries on without triggering it.
void Trigger(TFormEditBase1& w, const char* name)
{
    QAction* action = w.Action(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
}

// A wheel turn over the grid's client pane, delivered as the platform delivers it.
void Wheel(TFormEditBase1& w, int delta)
{
    // The event goes to the centre of the client pane. A delta of 120 is one notch of a standard
    // wheel in Qt, carried in the angle delta, with no pixel delta.
    TXLView* pane = w.StringGridTable->Pane(sClient);
    const QPointF at(pane->width() / 2.0, pane->height() / 2.0);
    QWheelEvent event(at, pane->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the current row has already moved when Wheel returns.
    QCoreApplication::sendEvent(pane, &event);
}

// Each test opens its own main window through startMain and resizes it so the grid has room to
// draw. The sheet pointer is the window's XLSheet1. It keeps showing whichever table is current:
// after a table switch the tests read the new table through the same pointer.
class SizeHeaderView : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        w = startMain();
        w->resize(900, 600);
        sheet = w->XLSheet1;
    }

    TFormEditBase1* w = nullptr;
    TXLSheet* sheet = nullptr;
};

// ---- Every command of sizes, header and view, in every section ----

TEST_F(SizeHeaderView, CommandsActInEverySectionAndRecordNoUndoStep)
{
    // One entry per command: a label for the trace and a callable that runs it on the window.
    struct Command {
        const char* name;
        std::function<void(TFormEditBase1&)> run;
    };
    // Every entry runs in all four sectors. The two numbering entries check the header-editing
    // tool first, because numbering without it is refused with a message, and the loop below
    // expects no messages.
    const std::vector<Command> commands = {
        { "fit widths, selected", [](TFormEditBase1& w) { Trigger(w, "ColJustPopup"); } },
        { "fit widths, table", [](TFormEditBase1& w) { Trigger(w, "TableJustPopup"); } },
        { "fit heights, selected", [](TFormEditBase1& w) { Trigger(w, "ColJustPopup2"); } },
        { "fit heights, table", [](TFormEditBase1& w) { Trigger(w, "TableJustPopup2"); } },
        { "title double clicks", [](TFormEditBase1& w) {
             // A double click on title 1 fits that column's width and that row's height.
             w.StringGridTableColDblClick(1);
             w.StringGridTableRowDblClick(1);
         } },
        { "width 600", [](TFormEditBase1& w) { Trigger(w, "Width500Menu"); } },
        { "previous width", [](TFormEditBase1& w) { Trigger(w, "PredWidthMenu"); } },
        { "default width", [](TFormEditBase1& w) { Trigger(w, "WidthCellMenu"); } },
        { "header editing on", [](TFormEditBase1& w) { Trigger(w, "UnFixColTool"); } },
        { "number rows", [](TFormEditBase1& w) {
             // setChecked changes the check without emitting triggered, so header editing is
             // switched on without running the tool's own command.
             w.Action(QStringLiteral("UnFixColTool"))->setChecked(true);
             Trigger(w, "FormatA1Tool");
         } },
        { "number columns", [](TFormEditBase1& w) {
             w.Action(QStringLiteral("UnFixColTool"))->setChecked(true);
             Trigger(w, "NomerHorizSagolMenu");
         } },
        { "new cells filled", [](TFormEditBase1& w) { Trigger(w, "AutoNewCellMenu"); } },
        { "scale menu", [](TFormEditBase1& w) { Trigger(w, "ScaleMenu"); } },
        { "wheel", [](TFormEditBase1& w) {
             // One notch up, then one notch down, so the current row ends up roughly where it
             // started.
             Wheel(w, 120);
             Wheel(w, -120);
         } },
    };
    // Each pair names a sector and a cell that lands in it. A negative index is a title, so (1,
    // -1) is a column title, (-1, 1) a row title, (-1, -1) the corner and (1, 1) a data cell. The
    // assertion inside the loop confirms that the cell really selects that sector.
    const std::pair<TXLSector, QPoint> sectors[] = {
        { sCols, { 1, -1 } },
        { sRows, { -1, 1 } },
        { sTitle, { -1, -1 } },
        { sClient, { 1, 1 } },
    };
    // Gives the fit commands some text to measure.
    Put(*sheet, 1, 1, "some text");
    for (const Command& command : commands) {
        for (const auto& [sector, cell] : sectors) {
            SCOPED_TRACE(std::string(command.name) + " in sector " + std::to_string(sector));
            // An answer for any text prompt a command may open, such as the default-width dialog.
            // It is cleared after each round so an unused answer cannot reach the next command.
            prompts.texts.push_back(QStringLiteral("150"));
            w->StringGridTable->SetCurCell(cell);
            TXLSelection* selection = w->StringGridTable->GetSelection();
            ASSERT_NE(selection, nullptr);
            ASSERT_EQ(selection->GetSection()->Sector(), sector);
            // Size, header and view commands are expected to leave the undo index where it was.
            const int undoBefore = w->Table().Undo().Undo.Index;
            command.run(*w);
            EXPECT_EQ(w->Table().Undo().Undo.Index, undoBefore) << "no undo step";
            // The streamed text is built only when the check fails, so front() is reached only
            // when the list is not empty.
            EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().second.toStdString();
            prompts.texts.clear();
        }
    }
}

// ---- Sizes ----

TEST_F(SizeHeaderView, BestFitFromTitlesAndTheFitDropDowns)
{
    // Column 2 gets a long single line and row 5 gets two lines, so both fits must grow past the
    // default size.
    Put(*sheet, 2, 3, "a rather long text that needs a wide column");
    Put(*sheet, 4, 5, "two\nlines");
    sheet->SetSize(6, axRows, 40); // an empty row keeps the height it was given

    // A double click on the column title fits that one column. The 200 bound shows the long text
    // really widened it.
    w->StringGridTableColDblClick(2);
    EXPECT_EQ(sheet->GetSize(2, axCols), sheet->BestFit(2, axCols));
    EXPECT_GT(sheet->GetSize(2, axCols), 200);
    w->StringGridTableRowDblClick(5);
    EXPECT_EQ(sheet->GetSize(5, axRows), sheet->BestFit(5, axRows));
    EXPECT_GT(sheet->GetSize(5, axRows), 19);

    // "Выбранное": the current column or row only.
    sheet->SetSize(2, axCols, 50);
    // Row 5 is shrunk too, to show that fitting widths leaves the current row's height alone.
    sheet->SetSize(5, axRows, 10);
    w->StringGridTable->SetCurCell(QPoint(2, 5));
    Trigger(*w, "ColJustPopup");
    EXPECT_EQ(sheet->GetSize(2, axCols), sheet->BestFit(2, axCols));
    EXPECT_EQ(sheet->GetSize(5, axRows), 10);
    Trigger(*w, "ColJustPopup2Copy"); // the Format menu's copy
    EXPECT_EQ(sheet->GetSize(5, axRows), sheet->BestFit(5, axRows));

    // "Таблица": every line with text; the others keep their sizes.
    sheet->SetSize(2, axCols, 50);
    // Column 4 holds the two-line text and column 7 holds nothing, so the table-wide fit changes 4
    // and leaves 7 at 50.
    sheet->SetSize(4, axCols, 50);
    sheet->SetSize(7, axCols, 50);
    Trigger(*w, "TableJustPopup");
    EXPECT_EQ(sheet->GetSize(2, axCols), sheet->BestFit(2, axCols));
    EXPECT_EQ(sheet->GetSize(4, axCols), sheet->BestFit(4, axCols));
    EXPECT_EQ(sheet->GetSize(7, axCols), 50);
    // Rows 3 and 5 hold text and are fitted. Row 6 is empty and keeps the 40 it was given at the
    // start.
    sheet->SetSize(3, axRows, 10);
    sheet->SetSize(5, axRows, 10);
    Trigger(*w, "TableJustPopup2");
    EXPECT_EQ(sheet->GetSize(3, axRows), sheet->BestFit(3, axRows));
    EXPECT_EQ(sheet->GetSize(5, axRows), sheet->BestFit(5, axRows));
    EXPECT_EQ(sheet->GetSize(6, axRows), 40);
}

// Only the width option is checked here, and the height option is left as the window starts; row 1
// is still fitted.
TEST_F(SizeHeaderView, AutoFitTakesTheSelectedLinesWithTextTitlesIncluded)
{
    w->Action(QStringLiteral("AutoSizeWidthMenu"))->setChecked(true);
    Put(*sheet, 1, 1, "one\ntwo\nthree");
    // The long text sits in the row-title column, so fitting the selection must widen the title
    // column itself, which starts at 20.
    Put(*sheet, -1, 2, "a row title wider than the title column");
    sheet->SetSize(0, axRows, 33); // empty: stays
    sheet->SetSize(-1, axCols, 20);
    // Row 0 is inside the selected range but empty, so it keeps its 33. Row 1 is fitted to its
    // three lines.
    w->StringGridTable->SetCurCell(QPoint(-1, 0));
    auto* range = new TXLProRange(nullptr, sheet->Section(sRows), TXLRect(0, 0, 1, 3));
    w->StringGridTable->SetSelection(range);
    delete range;
    w->AutoFitSelection();
    EXPECT_EQ(sheet->GetSize(0, axRows), 33);
    EXPECT_EQ(sheet->GetSize(1, axRows), sheet->BestFit(1, axRows));
    EXPECT_GT(sheet->GetSize(1, axRows), 19);
    EXPECT_EQ(sheet->GetSize(-1, axCols), sheet->BestFit(-1, axCols));
    EXPECT_GT(sheet->GetSize(-1, axCols), 20);

    // Heights off: nothing but widths change.
    w->Action(QStringLiteral("AutoSizeHeightMenu"))->setChecked(false);
    // Once both options are off, the fit leaves row 1 at the 12 it is given.
    w->Action(QStringLiteral("AutoSizeWidthMenu"))->setChecked(false);
    sheet->SetSize(1, axRows, 12);
    w->AutoFitSelection();
    EXPECT_EQ(sheet->GetSize(1, axRows), 12);
}

// The command named Width500Menu sets 600 and remembers the width it replaced. PredWidthMenu puts
// that remembered width back on the current column.
TEST_F(SizeHeaderView, Width600AndBack)
{
    w->StringGridTable->SetCurCell(QPoint(3, 2));
    sheet->SetSize(3, axCols, 140);
    // Before any "Ширина 600" there is nothing to go back to.
    Trigger(*w, "PredWidthMenu");
    EXPECT_EQ(sheet->GetSize(3, axCols), 140);
    Trigger(*w, "Width500Menu");
    EXPECT_EQ(sheet->GetSize(3, axCols), 600);
    Trigger(*w, "PredWidthMenu");
    EXPECT_EQ(sheet->GetSize(3, axCols), 140);
    // The remembered width goes to whatever column is current.
    w->StringGridTable->SetCurCell(QPoint(5, 2));
    Trigger(*w, "PredWidthMenu");
    EXPECT_EQ(sheet->GetSize(5, axCols), 140);
}

// answer is what the prompt returns, and nullopt stands for Cancel. defWidth and titleWidth are
// the expected default width and title-column width afterwards. Text that is not a number, and a
// negative number, both end as a default of 100. The title column goes from 200 to 100 under a
// default of 150, and to 80 under 80.
TEST_F(SizeHeaderView, DefaultWidthDialog)
{
    struct Case {
        const char* name;
        std::optional<QString> answer;
        int defWidth;
        int titleWidth;
    };
    const Case cases[] = {
        { "a number", QStringLiteral("150"), 150, 100 },
        // The title column's own width goes with the others; only a wide one is narrowed.
        { "blanks around it", QStringLiteral(" 80 "), 80, 80 },
        { "no number", QStringLiteral("abc"), 100, 100 },
        { "negative", QStringLiteral("-5"), 100, 100 },
        { "cancelled", std::nullopt, 200, 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from the same widths: a default of 200, a 200-wide title column and a
        // single column 4 at 77.
        sheet->SetColDefWidth(200);
        sheet->SetSize(-1, axCols, 200);
        sheet->SetSize(4, axCols, 77);
        prompts.texts.push_back(c.answer);
        Trigger(*w, "WidthCellMenu");
        // Checks the caption that was shown with the prompt.
        EXPECT_EQ(prompts.textCaptions.back(), QStringLiteral("Ширина ячеек"));
        EXPECT_EQ(sheet->ColDefWidth(), c.defWidth);
        EXPECT_EQ(sheet->GetSize(-1, axCols), c.titleWidth);
        // A new default drops the widths of single columns.
        EXPECT_EQ(sheet->GetSize(4, axCols), c.answer ? c.defWidth : 77);
    }
    // Without a header the title column is left alone.
    w->Action(QStringLiteral("CreateHeadMenu"))->trigger();
    // After the header is switched off, a new default still applies, and the title column count
    // stays 0.
    prompts.texts.push_back(QStringLiteral("300"));
    Trigger(*w, "WidthCellMenu");
    EXPECT_EQ(sheet->ColDefWidth(), 300);
    EXPECT_EQ(sheet->TitleCols(), 0);
}

// ---- Header ----

TEST_F(SizeHeaderView, HeaderEditingToggleKeepsButtonAndMenuTogether)
{
    // The toolbar tool and the menu item hold one state; the test switches through each of them
    // and checks both.
    QAction* tool = w->Action(QStringLiteral("UnFixColTool"));
    QAction* menu = w->Action(QStringLiteral("NewSagolMenu"));
    // Header editing is off in a new window.
    EXPECT_FALSE(w->HeaderEditing());
    Trigger(*w, "UnFixColTool");
    EXPECT_TRUE(tool->isChecked());
    EXPECT_TRUE(menu->isChecked());
    // The current cell is moved away first, to show that switching off by the menu moves it to (0,
    // 0).
    w->StringGridTable->SetCurCell(QPoint(3, 4));
    Trigger(*w, "NewSagolMenu");
    EXPECT_FALSE(tool->isChecked());
    EXPECT_FALSE(menu->isChecked());
    // Switched off by a click: the first data cell, ready for typing.
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(0, 0));
    EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::Entering);
    Trigger(*w, "NewSagolMenu");
    EXPECT_TRUE(tool->isChecked());
    EXPECT_TRUE(w->HeaderEditing());
    // LeaveHeaderEditing unchecks both actions, the same as a click does.
    w->LeaveHeaderEditing();
    EXPECT_FALSE(tool->isChecked());
    EXPECT_FALSE(menu->isChecked());
}

// Without header editing, each numbering command puts up the same error and writes no title cell,
// so the title cells stay missing.
TEST_F(SizeHeaderView, NumberingNeedsHeaderEditing)
{
    Trigger(*w, "FormatA1Tool");
    Trigger(*w, "NomerHorizSagolMenu");
    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const auto& [caption, text] : prompts.messages) {
        EXPECT_EQ(caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(text, QStringLiteral("Необходимо вначале выбрать опцию редактировать заголовок"));
    }
    EXPECT_EQ(TextAt(*sheet, -1, 0), "<none>");
    EXPECT_EQ(TextAt(*sheet, 0, -1), "<none>");

    prompts.messages.clear();
    // Once header editing is on, row numbering writes each row's own index into column -1, from 0
    // to the last row, and creates no column titles.
    Trigger(*w, "UnFixColTool");
    Trigger(*w, "NomerVertSagolMenu");
    EXPECT_EQ(TextAt(*sheet, -1, 0), "0");
    EXPECT_EQ(TextAt(*sheet, -1, 7), "7");
    EXPECT_EQ(TextAt(*sheet, -1, sheet->RowCount() - 1), std::to_string(sheet->RowCount() - 1));
    EXPECT_EQ(TextAt(*sheet, 0, -1), "<none>");
    Trigger(*w, "FormatA1Tool");
    Trigger(*w, "NomerHorizSagolMenu");
    EXPECT_EQ(TextAt(*sheet, 0, -1), "0");
    EXPECT_EQ(TextAt(*sheet, sheet->ColCount() - 1, -1), std::to_string(sheet->ColCount() - 1));
    EXPECT_TRUE(prompts.messages.empty());

    NumberHeader(*w->XLSheet1, w->Document().Base(), 0);
    EXPECT_EQ(TextAt(*sheet, -1, 7), "");
    EXPECT_EQ(TextAt(*sheet, 3, -1), "");
}

// In fixed-length mode the header has two title rows. Row -1 holds each column's data length and
// row -2 takes the numbers.
TEST_F(SizeHeaderView, FixedLengthTitlesAreNumberedAboveTheLengths)
{
    w->Session().ChooseStorageMode(TStorageMode::FixedLength);
    ASSERT_EQ(sheet->TitleRows(), 2);
    Put(*sheet, 2, -1, "25");
    const AnsiString lengthOfColumn2 = "25";
    // With 2 the upper row is numbered and the lengths in row -1 stay; with 0 only the upper row
    // is emptied.
    NumberHeader(*w->XLSheet1, w->Document().Base(), 2);
    EXPECT_EQ(TextAt(*sheet, 2, -2), "2");
    EXPECT_EQ(TextAt(*sheet, 2, -1), lengthOfColumn2);
    NumberHeader(*w->XLSheet1, w->Document().Base(), 0);
    EXPECT_EQ(TextAt(*sheet, 2, -2), "");
    EXPECT_EQ(TextAt(*sheet, 2, -1), lengthOfColumn2);

    // Without a header there is no title row for numbers: the lengths stay.
    w->Action(QStringLiteral("CreateHeadMenu"))->trigger();
    // Without the header a single title row is left, holding the lengths. Neither NumberHeader
    // call may write over them.
    ASSERT_EQ(sheet->TitleRows(), 1);
    Put(*sheet, 2, -1, "25");
    NumberHeader(*w->XLSheet1, w->Document().Base(), 2);
    NumberHeader(*w->XLSheet1, w->Document().Base(), 1);
    EXPECT_EQ(TextAt(*sheet, 2, -1), lengthOfColumn2);
}

// Switching the option on numbers at once. A table added and shown while it is on comes up
// numbered too; the sheet pointer now shows table 1.
TEST_F(SizeHeaderView, AutomaticNumberingFollowsTheOptionAndShownTables)
{
    Put(*sheet, 3, -1, "Name");
    // Option on: numbered at once.
    Trigger(*w, "AutoNumMenu");
    EXPECT_EQ(TextAt(*sheet, 3, -1), "3");
    EXPECT_EQ(TextAt(*sheet, -1, 4), "4");
    // A new table is shown numbered.
    RunCommand(AddTable, *w);
    w->TabSet->setCurrentIndex(1);
    ASSERT_EQ(w->Table().Index(), 1);
    EXPECT_EQ(TextAt(*sheet, 5, -1), "5");
    EXPECT_EQ(TextAt(*sheet, -1, 0), "0");
    // Option off: the header is emptied.
    Trigger(*w, "AutoNumMenu");
    EXPECT_EQ(TextAt(*sheet, 5, -1), "");
    EXPECT_EQ(TextAt(*sheet, -1, 0), "");
    // Without a header the option does nothing.
    Put(*sheet, -1, 2, "kept");
    // setChecked emits no triggered signal; the header is switched off only by way of the action's
    // check state.
    w->Action(QStringLiteral("CreateHeadMenu"))->setChecked(false);
    Trigger(*w, "AutoNumMenu");
    EXPECT_EQ(TextAt(*sheet, -1, 2), "kept");
}

// Switching the option writes over the titles, typed ones too: each switch is one undo step
// that brings the header back as it was.
TEST_F(SizeHeaderView, SwitchingAutomaticNumberingIsOneUndoStep)
{
    // A typed title in each direction, so that undo has user text to bring back.
    Put(*sheet, 3, -1, "Name");
    Put(*sheet, -1, 4, "fourth");
    const int undoBefore = w->Table().Undo().Undo.Index;
    Trigger(*w, "AutoNumMenu"); // on: numbered
    ASSERT_EQ(TextAt(*sheet, 3, -1), "3");
    Trigger(*w, "AutoNumMenu"); // off: emptied
    ASSERT_EQ(TextAt(*sheet, 3, -1), "");
    ASSERT_EQ(TextAt(*sheet, -1, 4), "");
    // After two switches the newest entry, at Index, is a group: the whole header change is one
    // entry.
    ASSERT_GT(w->Table().Undo().Undo.Index, undoBefore) << "no undo step";
    EXPECT_TRUE(w->Table().Undo().Undo.Entries[size_t(w->Table().Undo().Undo.Index)].IsGroup());

    RunCommand(Undo, *w); // the numbers again
    EXPECT_EQ(TextAt(*sheet, 3, -1), "3");
    EXPECT_EQ(TextAt(*sheet, -1, 4), "4");
    // Column 0's title, empty before, was numbered too. The second undo empties it again, which
    // shows that numbering covers every title and not only typed ones.
    EXPECT_EQ(TextAt(*sheet, 0, -1), "0");
    RunCommand(Undo, *w); // the typed titles again
    EXPECT_EQ(TextAt(*sheet, 3, -1), "Name");
    EXPECT_EQ(TextAt(*sheet, -1, 4), "fourth");
    EXPECT_EQ(TextAt(*sheet, 0, -1), "");
    EXPECT_EQ(w->Table().Undo().Undo.Index, undoBefore);
    // CheckConsistency returns an empty string when the sheet is sound; otherwise its text is
    // printed.
    EXPECT_TRUE(sheet->CheckConsistency().empty()) << sheet->CheckConsistency();

    // Redo replays both switches, leaving the option off and the header empty.
    RunCommand(Redo, *w);
    RunCommand(Redo, *w);
    EXPECT_EQ(TextAt(*sheet, 3, -1), "");
    EXPECT_EQ(TextAt(*sheet, -1, 4), "");
    // With fixed data lengths the titles lie above the lengths, which stay as they are.
    w->Session().ChooseStorageMode(TStorageMode::FixedLength);
    ASSERT_EQ(sheet->TitleRows(), 2);
    Put(*sheet, 2, -2, "Price");
    Put(*sheet, 2, -1, "25");
    // The option is off after the redo, so this switch turns it on and numbers the upper title
    // row. Undo must restore "Price" there and leave the length "25" below it.
    Trigger(*w, "AutoNumMenu");
    ASSERT_EQ(TextAt(*sheet, 2, -2), "2");
    RunCommand(Undo, *w);
    EXPECT_EQ(TextAt(*sheet, 2, -2), "Price");
    EXPECT_EQ(TextAt(*sheet, 2, -1), "25");
}

// The option is switched on and off first, leaving it off with an emptied header. The title is
// then typed again so there is something for the report to clear.
TEST_F(SizeHeaderView, TheFilledSheetReportReachesOnlyTheWindowBeingFilled)
{
    Put(*sheet, 2, -1, "Price");
    Trigger(*w, "AutoNumMenu");
    Trigger(*w, "AutoNumMenu"); // off again: empties
    Put(*sheet, 2, -1, "Price");
    ASSERT_EQ(CurrentEditor(), w);
    // Another window's sheet is filled while this one is current: its header stays.
    OnSheetFilled(1);
    EXPECT_EQ(TextAt(*sheet, 2, -1), "Price");
    // This window's own sheet being filled empties its header before the table's titles come.
    sheet->WhileUpdating([] { OnSheetFilled(1); });
    EXPECT_EQ(TextAt(*sheet, 2, -1), "");
}

TEST_F(SizeHeaderView, LoadingLeavesHeaderEditingAndKeepsTheStoredTitles)
{
    Put(*sheet, 1, -1, "Price");
    Put(*sheet, -1, 2, "third");
    // The save prompt is answered with this path and the filter that keeps formatting.
    prompts.saveNames.push_back({ path(QStringLiteral("titles.mb")), SaveFilter::WithFormatting });
    TCommandContext ctx = w->Context();
    ASSERT_TRUE(SaveDocumentAs(ctx));
    Put(*sheet, 1, -1, "changed");
    // The title is changed and header editing is switched on before loading. Loading must switch
    // header editing off and bring back the saved titles, not the changed one.
    Trigger(*w, "UnFixColTool");
    ASSERT_TRUE(w->Session().Load(path(QStringLiteral("titles.mb"))));
    EXPECT_FALSE(w->HeaderEditing());
    EXPECT_FALSE(w->Action(QStringLiteral("NewSagolMenu"))->isChecked());
    // The header is emptied before the table's titles come in, not after.
    EXPECT_EQ(TextAt(*sheet, 1, -1), "Price");
    EXPECT_EQ(TextAt(*sheet, -1, 2), "third");
}

// ---- View ----

TEST_F(SizeHeaderView, WheelMovesTheCurrentRow)
{
    // One notch moves five rows. Going up stops at row 1, and a current row of 0 stays at 0. Going
    // down from 90 or later lands on row 99 of the 100. Half a notch does nothing yet, and 240
    // moves ten rows.
    struct Case {
        int from;
        int delta;
        int to;
    };
    const Case cases[] = {
        { 7, 120, 1 }, { 10, 120, 1 }, { 11, 120, 6 }, { 20, 120, 15 }, { 1, 120, 1 }, { 0, 120, 0 },
        { 20, -120, 25 }, { 89, -120, 94 }, { 90, -120, 99 }, { 95, -120, 99 },
        { 20, 60, 20 }, // half a notch: not yet
        { 30, 240, 20 }, // two notches at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.delta));
        // Every case resets the row count, because scrolling near the end can grow the sheet.
        // FWheelRest is zeroed too, so no half notch left by an earlier case carries over.
        sheet->SetRowCount(100);
        w->FWheelRest = 0;
        w->StringGridTable->SetCurCell(QPoint(2, c.from));
        Wheel(*w, c.delta);
        EXPECT_EQ(w->StringGridTable->GetCurRow(), c.to);
        EXPECT_EQ(w->StringGridTable->GetCurCol(), 2);
    }
    // Two half notches make one.
    w->FWheelRest = 0;
    w->StringGridTable->SetCurCell(QPoint(0, 40));
    // The two 60s add up in FWheelRest to one notch, so the row moves from 40 to 35.
    Wheel(*w, 60);
    Wheel(*w, 60);
    EXPECT_EQ(w->StringGridTable->GetCurRow(), 35);

    // Near the end the sheet grows by two rows, as a selection near the end makes it.
    sheet->SetRowCount(100);
    w->StringGridTable->SetCurCell(QPoint(0, 95));
    // The handler is called directly, without an event. From 95 it lands on 99, and the sheet
    // grows from 100 to 102 rows.
    w->StringGridTableMouseWheelDown();
    EXPECT_EQ(w->StringGridTable->GetCurRow(), 99);
    EXPECT_EQ(sheet->RowCount(), 102);
}

// The cases run in order and each starts from the previous scale. The refused entries keep the 25
// left by "10%", and the box is rewritten to the scale in force even after a refusal. Blanks and
// the percent sign are accepted, a scale below the least is raised to 25, and a fraction is
// refused.
TEST_F(SizeHeaderView, ScaleBox)
{
    QComboBox* box = w->ScaleSelector;
    ASSERT_TRUE(box->isEnabled());
    struct Case {
        const char* typed;
        int scale;
        bool refused;
    };
    const Case cases[] = {
        { "150%", 150, false },
        { "75", 75, false },
        { " 125 % ", 125, false },
        { "10%", 25, false }, // raised to the least scale
        { "abc", 25, true },
        { "1.5%", 25, true },
        { "", 25, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.messages.clear();
        box->setCurrentText(QString::fromUtf8(c.typed));
        w->ScaleSelectorClick();
        EXPECT_EQ(w->StringGridTable->Scale(), c.scale);
        EXPECT_EQ(box->currentText(), QStringLiteral("%1%").arg(c.scale));
        // A refused entry gives exactly one message, with the scale caption.
        ASSERT_EQ(prompts.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(prompts.messages.front().first, QStringLiteral("Масштаб"));
        }
    }
    // Typed and Enter; the typed text is not added to the list.
    const int items = box->count();
    // The keyboard path: text typed into the line edit, then Return. By default an editable
    // QComboBox inserts typed text into its list on Return; the count check shows that this box
    // does not.
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("50%"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->StringGridTable->Scale(), 50);
    EXPECT_EQ(box->count(), items);
    // Choosing an item of the list, as the list does it.
    const int chosen = box->findText(QStringLiteral("125%"));
    box->setCurrentIndex(chosen);
    // setCurrentIndex does not emit activated, since Qt emits it only on user choice, so the test
    // emits it itself.
    emit box->activated(chosen);
    EXPECT_EQ(w->StringGridTable->Scale(), 125);
    // The grid's own zoom shows in the box.
    w->StringGridTable->SetScale(90);
    EXPECT_EQ(box->currentText(), QStringLiteral("90%"));
}

TEST_F(SizeHeaderView, NewCellsFilledFollowsTheOption)
{
    // Checked against the starting state, so the test holds whatever the option's default is. Each
    // trigger flips the sheet's NewCellsFilled.
    QAction* option = w->Action(QStringLiteral("AutoNewCellMenu"));
    const bool before = option->isChecked();
    option->trigger();
    EXPECT_EQ(sheet->NewCellsFilled, !before);
    option->trigger();
    EXPECT_EQ(sheet->NewCellsFilled, before);
}

} // namespace
