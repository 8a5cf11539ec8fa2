// The editor's clipboard commands and the clearing of cells: our own copy and paste with every
// cell property, the plain-text forms, pastes from other programs (rich text, plain text,
// formulas that must not run), the growing of the table, cut with its undo step, the clearing
// commands, the keys between tables and the paste commands following the clipboard.
#include "ClipboardCommands.h"
#include "EditorSandbox.h"
#include "FileCommands.h"
#include "FormatCommands.h"
#include "TableCommands.h"
#include "UndoCommands.h"

#include "ClipboardTable.h"

#include "UndoLists.h"
#include "XLColorBox.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Colours are laid out as 0xBBGGRR, so 0x0000FF is red and 0x00FFFF is yellow.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kGreen = 0x008000;

// The clipboard is shared by the whole process, so each test sets what it needs before it reads or
// pastes.
QClipboard* clip()
{
    return QGuiApplication::clipboard();
}

// FillCell makes sure the cell exists before GetCell hands it back, so writing through it never
// misses.
TXLCell* cellAt(TFormEditBase1& w, int col, int row)
{
    w.XLSheet1->FillCell(col, row);
    return w.XLSheet1->GetCell(col, row);
}

void put(TFormEditBase1& w, int col, int row, const char* text)
{
    cellAt(w, col, row)->SetAsString(text);
}

AnsiString textAt(TFormEditBase1& w, int col, int row)
{
    TXLCell* cell = w.XLSheet1->FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString();
}

// What a cell without a colour of its own shows.
TColor uncoloured(TFormEditBase1& w)
{
    // Nothing sets cell (40,40), so its colour is what a cell shows by default; reading it through
    // cellAt creates that cell.
    return cellAt(w, 40, 40)->GetColor();
}

void select(TFormEditBase1& w, const TXLRect& cells)
{
    // The current cell is set to the top-left corner first, then the selection, which the copy and
    // paste commands read.
    w.StringGridTable->SetCurCell(QPoint(cells.Left, cells.Top));
    w.StringGridTable->GetSelection()->SetRect(cells);
}

void pasteAt(TFormEditBase1& w, int col, int row)
{
    // A one-cell selection makes (col,row) the top-left corner of whatever is pasted.
    select(w, TXLRect::Cell(col, row));
    RunCommand(PasteMenuClick, w);
}

void setClipboardForm(const char* form, const QByteArray& bytes)
{
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(form), bytes);
    clip()->setMimeData(data);
}

QByteArray readFixture(const char* name)
{
    QFile file(QStringLiteral(QL_TEST_DATA "/editor/clipboard/") + QString::fromLatin1(name));
    // If the fixture cannot be opened the failure is reported and an empty array is returned, so
    // the test goes on with nothing to paste.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A 2 x 3 block at columns 1-2, rows 1-3: fonts, colours, a merged row, borders, a hint.
void makeBlock(TFormEditBase1& w)
{
    put(w, 1, 1, "merged");
    put(w, 1, 2, "bold");
    put(w, 2, 2, "right");
    put(w, 1, 3, "red");
    put(w, 2, 3, "hint");
    TXLCell* merged = cellAt(w, 1, 1);
    cellAt(w, 2, 1);
    merged->SetColor(kYellow);
    merged->SetHorzAlign(haCenter);
    merged->SetVertAlign(vaCenter);
    // The bold font starts from the font in force, so only its name, size and style differ.
    TFont bold(merged->FontInForce());
    TXLCell* boldCell = cellAt(w, 1, 2);
    bold.SetName("Times New Roman");
    bold.SetSize(14);
    bold.SetStyle(TFontStyles { fsBold, fsItalic });
    boldCell->SetFontValue(bold);
    boldCell->SetLine(sLeft, XLLine(kBlue, 1));
    boldCell->SetLine(sBottom, XLLine(kBlue, 1));
    cellAt(w, 2, 2)->SetHorzAlign(haRight);
    cellAt(w, 2, 2)->SetVertAlign(vaBottom);
    TXLCell* red = cellAt(w, 1, 3);
    TFont redFont(red->FontInForce());
    redFont.SetColor(kRed);
    red->SetFontValue(redFont);
    red->SetColor(kGreen);
    cellAt(w, 2, 3)->SetHint("Tag:7");
    // Right and bottom are exclusive: (1,1,3,2) merges columns 1 and 2 of row 1, width 2 and
    // height 1, as the copy test reads back.
    TXLProRange(nullptr, w.XLSheet1->Section(sClient), TXLRect(1, 1, 3, 2)).Merge();
}

} // namespace

TEST_F(EditorSandbox, OwnCopyAndPasteBringEveryCellPropertyBack)
{
    TFormEditBase1* w = startMain();
    makeBlock(*w);
    // (1,1,3,4) selects columns 1-2 and rows 1-3, the whole block.
    select(*w, TXLRect(1, 1, 3, 4));
    w->Action(QStringLiteral("CopyMenu"))->trigger();
    ASSERT_TRUE(clip()->mimeData()->hasFormat(QString::fromLatin1(kOwnCellsMime)));
    EXPECT_TRUE(w->Action(QStringLiteral("PasteButton"))->isEnabled());

    // The block moves by 4 columns and 9 rows: (1,1) lands on (5,10), (1,2) on (5,11), (2,2) on
    // (6,11), (1,3) on (5,12) and (2,3) on (6,12).
    pasteAt(*w, 5, 10);
    EXPECT_EQ(textAt(*w, 5, 10), "merged");
    TXLCell* merged = w->XLSheet1->FindCell(5, 10);
    ASSERT_NE(merged, nullptr);
    const TXLRect span = merged->GetSheetRect();
    EXPECT_EQ(span.Width(), 2);
    EXPECT_EQ(span.Height(), 1);
    EXPECT_EQ(merged->GetColor(), kYellow);
    EXPECT_EQ(merged->GetHorzAlign(), haCenter);
    EXPECT_EQ(merged->GetVertAlign(), vaCenter);

    TXLCell* bold = w->XLSheet1->FindCell(5, 11);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->GetAsString(), "bold");
    EXPECT_EQ(bold->FontInForce().GetName(), "Times New Roman");
    EXPECT_EQ(bold->FontInForce().GetSize(), 14);
    EXPECT_TRUE(bold->FontInForce().GetStyle().Contains(fsBold));
    EXPECT_TRUE(bold->FontInForce().GetStyle().Contains(fsItalic));
    // Every drawn side comes back as a line of width 1 in the cell's border colour.
    EXPECT_EQ(bold->GetLine(sLeft), XLLine(kBlue, 1));
    EXPECT_EQ(bold->GetLine(sBottom), XLLine(kBlue, 1));
    EXPECT_EQ(bold->GetLine(sTop).Width, 0);
    EXPECT_EQ(bold->GetLine(sRight).Width, 0);

    TXLCell* right = w->XLSheet1->FindCell(6, 11);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetAsString(), "right");
    // A cell without a colour of its own does not come back painted white.
    EXPECT_EQ(right->GetColor(), uncoloured(*w));
    EXPECT_EQ(right->GetHorzAlign(), haRight);
    EXPECT_EQ(right->GetVertAlign(), vaBottom);

    TXLCell* red = w->XLSheet1->FindCell(5, 12);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->FontInForce().GetColor(), kRed);
    EXPECT_EQ(red->GetColor(), kGreen);
    TXLCell* hint = w->XLSheet1->FindCell(6, 12);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetAsString(), "hint");
    EXPECT_EQ(hint->GetHint(), "Tag:7");
    // CheckConsistency gives an empty string when the sheet holds together.
    EXPECT_TRUE(w->XLSheet1->CheckConsistency().empty()) << w->XLSheet1->CheckConsistency();
}

TEST_F(EditorSandbox, FormulaCopyCarriesFormulasAndOurPasteEvaluatesThem)
{
    TFormEditBase1* w = startMain();
    // Without the engine a formula gives no output, but evaluating it moves it into the
    // cell's formula, which shows that the paste ran it.
    TXLCell* formula = cellAt(*w, 0, 0);
    formula->SetFormula("=1+2");
    formula->SetAsString("3");
    put(*w, 1, 0, "plain");
    // Data, or a formula's result, that begins with "=".
    put(*w, 2, 0, "=4+4");
    select(*w, TXLRect(0, 0, 3, 1));

    // Our copy of texts brings texts: a text beginning with "=" stays one.
    RunCommand(CopyButtonClick, *w);
    pasteAt(*w, 0, 3);
    EXPECT_EQ(textAt(*w, 0, 3), "3");
    EXPECT_EQ(w->XLSheet1->FindCell(0, 3)->GetFormula(), "");
    EXPECT_EQ(textAt(*w, 2, 3), "=4+4");
    EXPECT_EQ(w->XLSheet1->FindCell(2, 3)->GetFormula(), "");

    select(*w, TXLRect(0, 0, 2, 1));
    // Only columns 0 and 1 are copied here: the formula cell and "plain".
    w->Action(QStringLiteral("CopyFormulaMenu"))->trigger();
    EXPECT_EQ(w->Action(QStringLiteral("CopyFormulaMenu"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    pasteAt(*w, 0, 5);
    EXPECT_EQ(w->XLSheet1->FindCell(0, 5)->GetFormula(), "=1+2");
    // A cell without a formula gives its text.
    EXPECT_EQ(textAt(*w, 1, 5), "plain");
}

TEST_F(EditorSandbox, FormulasFromOtherProgramsArePastedAsText)
{
    TFormEditBase1* w = startMain();
    const QByteArray rtfWithFormula
        = "{\\rtf1\\ansi\\trowd\\cellx1000\\pard\\intbl =system('touch owned')\\cell\\row}";
    struct Case {
        const char* name;
        std::function<void()> offer;
    };
    // Each case offers the same formula-like text in another form, and each must land as text with
    // no formula, so a paste never evaluates it.
    const std::vector<Case> cases = {
        { "plain text", [] { clip()->setText(QStringLiteral("=system('touch owned')")); } },
        { "rich text", [&] { setClipboardForm("text/rtf", rtfWithFormula); } },
        { "html", [] { clip()->setMimeData([] {
                          auto* d = new QMimeData;
                          d->setHtml(QStringLiteral("<p>=system('touch owned')</p>"));
                          return d;
                      }()); } },
        // Our mark beside an RTF it was not made for vouches for nothing.
        { "forged mark",
            [&] {
                auto* d = new QMimeData;
                d->setData(QStringLiteral("text/rtf"), rtfWithFormula);
                d->setData(QString::fromLatin1(kOwnCellsMime), "0123456789abcdef0123456789abcdef01234567");
                clip()->setMimeData(d);
            } },
    };
    int row = 0;
    for (const Case& c : cases) {
        c.offer();
        // Each case pastes into column 2, two rows below the last, so earlier results stay in
        // place.
        pasteAt(*w, 2, row);
        EXPECT_EQ(textAt(*w, 2, row), "=system('touch owned')") << c.name;
        EXPECT_EQ(w->XLSheet1->FindCell(2, row)->GetFormula(), "") << c.name;
        row += 2;
    }
}

TEST_F(EditorSandbox, CopyAsTextAndTheCellAddressAreExactTexts)
{
    TFormEditBase1* w = startMain();
    put(*w, 0, 0, "a");
    put(*w, 1, 0, "b");
    put(*w, 0, 1, "c");
    put(*w, 1, 1, "d");
    select(*w, TXLRect(0, 0, 2, 2));
    w->Action(QStringLiteral("CopyAsTextMenu"))->trigger();
    // Cells are joined by a tab and every row ends in "\r\n", the last one too; no own-cells form
    // is added.
    EXPECT_EQ(clip()->mimeData()->data(QStringLiteral("text/plain")), QByteArray("a\tb\r\nc\td\r\n"));
    EXPECT_FALSE(clip()->mimeData()->hasFormat(QString::fromLatin1(kOwnCellsMime)));

    // The rich copy's own plain form has the same shape.
    RunCommand(CopyButtonClick, *w);
    EXPECT_EQ(clip()->text(), QStringLiteral("a\tb\r\nc\td\r\n"));

    // A merged range gives its text once.
    TXLProRange(nullptr, w->XLSheet1->Section(sClient), TXLRect(0, 0, 2, 1)).Merge();
    select(*w, TXLRect(0, 0, 2, 2));
    RunCommand(CopyAsTextMenuClick, *w);
    // The merge covers (1,0), so "b" is left out, but its tab stays and the row keeps its shape.
    EXPECT_EQ(clip()->text(), QStringLiteral("a\t\r\nc\td\r\n"));

    w->TabSet->setTabText(0, QStringLiteral("Sales"));
    w->StringGridTable->SetCurCell(QPoint(3, 7));
    w->Action(QStringLiteral("CopyNumCellMenu"))->trigger();
    // The address is "||", the tab's caption, then #C with the column and R with the row: (3,7) on
    // "Sales" gives "||Sales#C3R7".
    EXPECT_EQ(clip()->text(), QStringLiteral("||Sales#C3R7"));
}

TEST_F(EditorSandbox, PlainTextPastesLineByLineAndTabByTab)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<std::tuple<int, int, const char*>> cells; // column, row from the start
        int rowsTouched;
    };
    const std::vector<Case> cases = {
        { "two lines with a tab", QStringLiteral("a\tb\r\nc"), { { 0, 0, "a" }, { 1, 0, "b" }, { 0, 1, "c" } }, 2 },
        { "more tabs go further right", QStringLiteral("a\tb\tc"), { { 0, 0, "a" }, { 1, 0, "b" }, { 2, 0, "c" } },
            1 },
        { "a leading tab", QStringLiteral("\tx"), { { 1, 0, "x" } }, 1 },
        { "an empty line is an empty row", QStringLiteral("a\n\nb"), { { 0, 0, "a" }, { 0, 2, "b" } }, 3 },
        { "the last line break opens no row", QStringLiteral("a\r\nb\r\n"), { { 0, 0, "a" }, { 0, 1, "b" } }, 2 },
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        auto* data = new QMimeData;
        data->setText(c.text);
        clip()->setMimeData(data);
        // Plain text is read as coming from elsewhere; PlanPaste then lays it out from (4,2)
        // without touching any sheet.
        ASSERT_EQ(ReadPastedDocument(clip()->mimeData(), doc), PasteSource::Elsewhere) << c.name;
        const PastePlan plan = PlanPaste(doc, QPoint(4, 2));
        ASSERT_EQ(plan.cells.size(), c.cells.size()) << c.name;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const auto& [col, row, text] = c.cells[i];
            EXPECT_EQ(plan.cells[i].at, QPoint(4 + col, 2 + row)) << c.name << " " << i;
            EXPECT_EQ(plan.cells[i].text, QString::fromLatin1(text)) << c.name << " " << i;
        }
        EXPECT_EQ(plan.bounds.Top, 2) << c.name;
        // Example: "a\n\nb" puts "b" two rows down, so three rows are touched; a final line break
        // adds no row.
        EXPECT_EQ(plan.bounds.Height(), c.rowsTouched) << c.name;
    }
}

TEST_F(EditorSandbox, PlainTextPasteWritesTheCellsAndLeavesOthersAlone)
{
    TFormEditBase1* w = startMain();
    TXLCell* linked = cellAt(*w, 3, 2);
    linked->SetAsString("old");
    linked->SetFormula("=5");
    // The cell gets a formula and both relation fields, so the paste must clear more than the
    // text.
    linked->SetRelationShipD(2);
    linked->SetRelationShipDb("#C0R0");
    TXLCell* below = cellAt(*w, 3, 4);
    below->SetFormula("=9");
    clip()->setText(QStringLiteral("a\tb\r\nc\r\n"));
    pasteAt(*w, 3, 2);
    EXPECT_EQ(textAt(*w, 3, 2), "a");
    EXPECT_EQ(textAt(*w, 4, 2), "b");
    EXPECT_EQ(textAt(*w, 3, 3), "c");
    TXLCell* pasted = w->XLSheet1->FindCell(3, 2);
    EXPECT_EQ(pasted->GetFormula(), "");
    EXPECT_EQ(pasted->GetRelationShipD(), 0);
    EXPECT_EQ(pasted->GetRelationShipDb(), "");
    // The final line break reaches no further cell.
    EXPECT_EQ(w->XLSheet1->FindCell(3, 4)->GetFormula(), "=9");
    // One undo step takes the whole paste back.
    RunCommand(Undo, *w);
    EXPECT_EQ(textAt(*w, 3, 2), "old");
    EXPECT_EQ(textAt(*w, 4, 2), "");
    EXPECT_EQ(textAt(*w, 3, 3), "");
}

TEST_F(EditorSandbox, ASpreadsheetRangeIsPastedWithItsMergesAndColours)
{
    TFormEditBase1* w = startMain();
    setClipboardForm("text/rtf", readFixture("spreadsheet_range.rtf"));
    EXPECT_TRUE(w->Action(QStringLiteral("PasteMenu"))->isEnabled());
    pasteAt(*w, 1, 1);

    // Pasted at (1,1), the fixture's top-left cell lands there.
    TXLCell* total = w->XLSheet1->FindCell(1, 1);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(fromAnsi(total->GetAsString()), QString::fromUtf8("Итого"));
    EXPECT_EQ(total->GetSheetRect().Width(), 2);
    EXPECT_EQ(total->GetColor(), kYellow);
    EXPECT_EQ(total->GetHorzAlign(), haCenter);
    EXPECT_EQ(total->GetVertAlign(), vaCenter);
    EXPECT_TRUE(total->FontInForce().GetStyle().Contains(fsBold));
    EXPECT_EQ(total->FontInForce().GetColor(), kRed);

    TXLCell* number = w->XLSheet1->FindCell(3, 1);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetAsString(), "42");
    EXPECT_EQ(number->GetColor(), TColor(0xFFE6CC));
    EXPECT_EQ(number->GetHorzAlign(), haRight);
    EXPECT_EQ(number->GetVertAlign(), vaBottom);
    EXPECT_EQ(number->FontInForce().GetName(), "Times New Roman");
    EXPECT_TRUE(number->FontInForce().GetStyle().Contains(fsItalic));

    EXPECT_EQ(textAt(*w, 1, 2), "x");
    EXPECT_EQ(w->XLSheet1->FindCell(1, 2)->GetLine(sBottom), XLLine(clBlack, 1));
    EXPECT_EQ(textAt(*w, 2, 2), "y");
    // Its formula-like text stays text.
    EXPECT_EQ(textAt(*w, 3, 2), "=system('ls')");
    EXPECT_EQ(w->XLSheet1->FindCell(3, 2)->GetFormula(), "");
}

TEST_F(EditorSandbox, ATableThatDoesNotFitGrowsTheSheet)
{
    TFormEditBase1* w = startMain();
    w->Table().Resize(20, 10);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            put(*w, col, row, QByteArray::number(col * 10 + row).constData());
    select(*w, TXLRect(0, 0, 5, 5));
    RunCommand(CopyButtonClick, *w);
    pasteAt(*w, 8, 17);
    // The 5 x 5 block pasted at (8,17) reaches column 12 and row 21, so the sheet grows to 8 + 5 =
    // 13 columns and 17 + 5 = 22 rows.
    EXPECT_EQ(w->XLSheet1->ColCount(), 13);
    EXPECT_EQ(w->XLSheet1->RowCount(), 22);
    EXPECT_EQ(textAt(*w, 8, 17), "0");
    // (12,21) comes from (4,4), so it holds 4 * 10 + 4 = 44; (9,18) comes from (1,1) and holds 11.
    EXPECT_EQ(textAt(*w, 12, 21), "44");
    EXPECT_EQ(textAt(*w, 9, 18), "11");
}

TEST_F(EditorSandbox, CutClearsAfterCopyingAsOneUndoStep)
{
    TFormEditBase1* w = startMain();
    makeBlock(*w);
    const int undoBefore = w->Table().Undo().Undo.Index;
    select(*w, TXLRect(1, 1, 3, 4));
    w->Action(QStringLiteral("CutMenu"))->trigger();
    // The cut puts a rich-text copy on the clipboard before the cells are cleared.
    EXPECT_TRUE(clip()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(textAt(*w, 1, 2), "");
    EXPECT_EQ(textAt(*w, 2, 3), "");
    TXLCell* was = w->XLSheet1->FindCell(1, 2);
    ASSERT_NE(was, nullptr);
    EXPECT_EQ(was->GetLine(sLeft).Width, 0);
    // Cleared cells get the default Arial of size 10, not the fonts they had.
    EXPECT_EQ(was->FontInForce().GetName(), "Arial");
    EXPECT_EQ(was->FontInForce().GetSize(), 10);
    EXPECT_EQ(w->XLSheet1->FindCell(1, 3)->GetColor(), uncoloured(*w));
    // Cleared places are not filled again from the stored table.
    EXPECT_TRUE(was->Filled());

    // The cut is one step: a single undo brings everything back.
    EXPECT_EQ(w->Table().Undo().Undo.Index, undoBefore + 7); // six cells and their group marker
    RunCommand(Undo, *w);
    EXPECT_EQ(textAt(*w, 1, 2), "bold");
    EXPECT_EQ(textAt(*w, 2, 3), "hint");
    EXPECT_EQ(w->Table().Undo().Undo.Index, undoBefore);

    // Cut as text puts plain text alone on the clipboard.
    w->Action(QStringLiteral("CutAsTextMenu"))->setChecked(true);
    select(*w, TXLRect(1, 2, 3, 3));
    RunCommand(CutMenuClick, *w);
    EXPECT_FALSE(clip()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    // (1,2,3,3) is row 2, columns 1-2, so the text is "bold" and "right" joined by a tab.
    EXPECT_EQ(clip()->text(), QStringLiteral("bold\tright\r\n"));
    EXPECT_EQ(textAt(*w, 2, 2), "");
}

TEST_F(EditorSandbox, ClearContentsKeepsHintsAndClearFormatsRemovesThem)
{
    TFormEditBase1* w = startMain();
    makeBlock(*w);
    TXLCell* tagged = cellAt(*w, 2, 3);
    tagged->SetFormula("=2");
    tagged->SetRelationShipD(1);
    tagged->SetRelationShipDb("#C0R0");
    select(*w, TXLRect(1, 1, 3, 4));
    // Clearing contents removes text, formula and both relation fields, but the hint and the
    // background stay.
    w->Action(QStringLiteral("DeleteMenu"))->trigger();
    EXPECT_EQ(textAt(*w, 1, 2), "");
    EXPECT_EQ(tagged->GetAsString(), "");
    EXPECT_EQ(tagged->GetFormula(), "");
    EXPECT_EQ(tagged->GetRelationShipD(), 0);
    EXPECT_EQ(tagged->GetRelationShipDb(), "");
    EXPECT_EQ(tagged->GetHint(), "Tag:7");
    EXPECT_EQ(w->XLSheet1->FindCell(1, 1)->GetColor(), kYellow);

    // The selection is still the block, so clearing formats splits the merge and resets hint,
    // background, alignment, lines and fonts.
    w->Action(QStringLiteral("ClearFormatMenu"))->trigger();
    EXPECT_EQ(w->XLSheet1->FindCell(2, 3)->GetHint(), "");
    TXLCell* merged = w->XLSheet1->FindCell(1, 1);
    EXPECT_EQ(merged->GetSheetRect().Width(), 1);
    EXPECT_EQ(merged->GetColor(), uncoloured(*w));
    EXPECT_EQ(merged->GetHorzAlign(), haLeft);
    EXPECT_EQ(merged->GetVertAlign(), vaTop);
    TXLCell* bold = w->XLSheet1->FindCell(1, 2);
    EXPECT_EQ(bold->GetLine(sLeft).Width, 0);
    EXPECT_TRUE(bold->FontInForce().GetStyle().IsEmpty());
    EXPECT_EQ(bold->FontInForce().GetName(), "Arial");
    EXPECT_EQ(w->XLSheet1->FindCell(1, 3)->FontInForce().GetColor(), clBlack);

    // Both are single undo steps.
    RunCommand(Undo, *w);
    EXPECT_EQ(w->XLSheet1->FindCell(2, 3)->GetHint(), "Tag:7");
}

TEST_F(EditorSandbox, ReadOnlyDocumentsChangeNothingButFormulaCopiesWork)
{
    TFormEditBase1* w = startMain();
    put(*w, 0, 0, "keep");
    select(*w, TXLRect::Cell(0, 0));
    w->ShowReadOnlyState(true);
    clip()->setText(QStringLiteral("other"));
    // With the document read-only, Paste is disabled even though the clipboard holds text.
    EXPECT_FALSE(w->Action(QStringLiteral("PasteButton"))->isEnabled());
    RunCommand(PasteMenuClick, *w);
    RunCommand(DeleteMenuClick, *w);
    RunCommand(CutMenuClick, *w);
    RunCommand(ClearFormatMenuClick, *w);
    // None of the four commands changed the cell, and none wrote to the clipboard.
    EXPECT_EQ(textAt(*w, 0, 0), "keep");
    EXPECT_EQ(clip()->text(), QStringLiteral("other"));
    RunCommand(CopyButtonClick, *w);
    // The plain copy also leaves the clipboard as it was while the document is read-only.
    EXPECT_EQ(clip()->text(), QStringLiteral("other"));
    RunCommand(CopyFormulaMenuClick, *w);
    // The formula copy still works and gives the cell's text with a row end.
    EXPECT_EQ(clip()->text(), QStringLiteral("keep\r\n"));
    w->ShowReadOnlyState(false);
    // Leaving read-only enables Paste again, since the clipboard still holds text.
    EXPECT_TRUE(w->Action(QStringLiteral("PasteButton"))->isEnabled());
}

TEST_F(EditorSandbox, PasteCommandsFollowTheClipboard)
{
    TFormEditBase1* w = startMain();
    const char* items[] = { "PasteMenu", "Paste2", "PasteButton" };
    const auto enabled = [&](bool expected) {
        for (const char* name : items)
            EXPECT_EQ(w->Action(QString::fromLatin1(name))->isEnabled(), expected) << name;
    };
    clip()->clear();
    enabled(false);
    clip()->setText(QStringLiteral("x"));
    enabled(true);
    // A form the editor does not read disables all three commands; an image or text/richtext
    // enables them.
    setClipboardForm("application/x-something-else", "1");
    enabled(false);
    clip()->setImage(QImage(4, 4, QImage::Format_RGB32));
    enabled(true);
    setClipboardForm("text/richtext", "{\\rtf1 x}");
    enabled(true);
}

TEST_F(EditorSandbox, APastedPictureTakesACellOfItsOwn)
{
    TFormEditBase1* w = startMain();
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    clip()->setImage(image);
    pasteAt(*w, 2, 2);
    // The pasted image becomes a picture cell of its own at (2,2).
    EXPECT_EQ(w->XLSheet1->GetCellClass(2, 2), &XLCellClasses::TXLCPicture);
    auto* picture = dynamic_cast<TXLValueObject*>(w->XLSheet1->FindCell(2, 2)->GetAsObject());
    ASSERT_NE(picture, nullptr);
}

TEST_F(EditorSandbox, CtrlArrowsMoveBetweenTablesAndDelClears)
{
    TFormEditBase1* w = startMain();
    RunCommand(AddTable, *w);
    // AddTable leaves the first table current, so the keys below start from table 0.
    ASSERT_EQ(w->Table().Index(), 0);
    QWidget* pane = w->StringGridTable->Pane(sClient);
    w->StringGridTable->SetCurCell(QPoint(3, 3));
    // Ctrl+Right moves to the next table and puts the current cell in column 0.
    QTest::keyClick(pane, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(w->Table().Index(), 1);
    EXPECT_EQ(w->StringGridTable->GetCurCol(), 0);
    w->StringGridTable->SetCurCell(QPoint(3, 3));
    QTest::keyClick(pane, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(w->Table().Index(), 0);
    EXPECT_EQ(w->StringGridTable->GetCurCol(), 1);

    put(*w, 2, 2, "gone");
    select(*w, TXLRect::Cell(2, 2));
    // Del on the grid clears the selected cell.
    QTest::keyClick(pane, Qt::Key_Delete);
    EXPECT_EQ(textAt(*w, 2, 2), "");
}

TEST_F(EditorSandbox, DelInsideTheCellEditorBelongsToTheEditor)
{
    TFormEditBase1* w = startMain();
    put(*w, 2, 2, "abc");
    put(*w, 3, 2, "keep");
    select(*w, TXLRect(2, 2, 4, 3));
    const int undoBefore = w->Table().Undo().Undo.Index;
    w->StringGridTable->SetCurCell(QPoint(2, 2));
    w->StringGridTable->SetEditMode(TXLEditMode::Editing);
    ASSERT_NE(w->StringGridTable->GetEditMode(), TXLEditMode::None);
    QWidget* editor = QApplication::focusWidget();
    // When the cell editor has the focus the key goes to it; otherwise it falls back to the grid.
    QTest::keyClick(editor ? editor : w->StringGridTable->Pane(sClient), Qt::Key_Delete);
    EXPECT_NE(w->StringGridTable->GetEditMode(), TXLEditMode::None);
    // Edit mode stays on and no undo step is made, so Del stayed inside the editor and the
    // selected neighbour (3,2) keeps its text.
    EXPECT_EQ(w->Table().Undo().Undo.Index, undoBefore);
    w->StringGridTable->SetEditMode(TXLEditMode::None);
    EXPECT_EQ(textAt(*w, 3, 2), "keep");
}

TEST_F(EditorSandbox, PastingOverMergedCellsKeepsTheSheetConsistent)
{
    TFormEditBase1* w = startMain();
    makeBlock(*w); // (1,1)-(2,1) merged
    select(*w, TXLRect(1, 1, 3, 4));
    RunCommand(CopyButtonClick, *w);
    // (5,5,8,7) merges columns 5-7 and rows 5-6, so the block pasted at (6,5) lands inside that
    // range.
    TXLProRange(nullptr, w->XLSheet1->Section(sClient), TXLRect(5, 5, 8, 7)).Merge();
    // Our table's merge lands across the sheet's; then text over a covered position.
    pasteAt(*w, 6, 5);
    EXPECT_TRUE(w->XLSheet1->CheckConsistency().empty()) << w->XLSheet1->CheckConsistency();
    EXPECT_EQ(textAt(*w, 6, 5), "merged");
    clip()->setText(QStringLiteral("a\tb\tc"));
    // "a" goes to (0,1), "b" to (1,1), the top-left of the block's merged range, and "c" to (2,1),
    // which that range covers.
    pasteAt(*w, 0, 1);
    EXPECT_TRUE(w->XLSheet1->CheckConsistency().empty()) << w->XLSheet1->CheckConsistency();
    EXPECT_EQ(textAt(*w, 0, 1), "a");
    EXPECT_EQ(textAt(*w, 1, 1), "b");
}

TEST_F(EditorSandbox, UndoOfAPasteMergesTheRangesItSplitAgain)
{
    TFormEditBase1* w = startMain();
    // The range starts left of and above the paste, so its top-left cell is not pasted over.
    put(*w, 5, 5, "M");
    // (5,5,8,8) merges columns 5-7 and rows 5-7; the paste at (6,6) covers (6,6)-(7,7) and so
    // splits it.
    TXLProRange(nullptr, w->XLSheet1->Section(sClient), TXLRect(5, 5, 8, 8)).Merge();
    clip()->setText(QStringLiteral("a\tb\r\nc"));
    pasteAt(*w, 6, 6);
    EXPECT_EQ(textAt(*w, 6, 6), "a");
    // After the split, (5,5) is a single cell again.
    EXPECT_EQ(w->XLSheet1->FindCell(5, 5)->GetSheetRect(), TXLRect::Cell(5, 5));

    RunCommand(Undo, *w);
    EXPECT_TRUE(w->XLSheet1->CheckConsistency().empty()) << w->XLSheet1->CheckConsistency();
    TXLCell* merged = w->XLSheet1->FindCell(5, 5);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetSheetRect(), TXLRect(5, 5, 8, 8));
    EXPECT_EQ(textAt(*w, 5, 5), "M");

    // Redo splits it again and brings the pasted texts back.
    RunCommand(Redo, *w);
    EXPECT_TRUE(w->XLSheet1->CheckConsistency().empty()) << w->XLSheet1->CheckConsistency();
    EXPECT_EQ(w->XLSheet1->FindCell(5, 5)->GetSheetRect(), TXLRect::Cell(5, 5));
    EXPECT_EQ(textAt(*w, 6, 6), "a");
    EXPECT_EQ(textAt(*w, 7, 6), "b");
    EXPECT_EQ(textAt(*w, 6, 7), "c");
}

// Black (colour 0) is a background like any other: chosen in the palette, copied and pasted
// (our own form and the HTML other programs offer), saved and opened again.
TEST_F(EditorSandbox, ABlackBackgroundStaysBlack)
{
    TFormEditBase1* w = startMain();
    put(*w, 1, 1, "ink");
    select(*w, TXLRect::Cell(1, 1));
    // ColorsClick uses the palette tag and the active colour set here.
    w->FPaletteTag = 2;
    w->Colors->SetActiveColor(clBlack);
    TCommandContext context = w->Context();
    ColorsClick(context);
    ASSERT_EQ(cellAt(*w, 1, 1)->GetColor(), clBlack);
    // The default colour is not black, so the checks below can tell the two apart.
    ASSERT_NE(uncoloured(*w), clBlack);

    select(*w, TXLRect::Cell(1, 1));
    w->Action(QStringLiteral("CopyMenu"))->trigger();
    pasteAt(*w, 4, 4);
    EXPECT_EQ(textAt(*w, 4, 4), "ink");
    EXPECT_EQ(cellAt(*w, 4, 4)->GetColor(), clBlack);
    auto* html = new QMimeData;
    // Only the HTML form of our own copy is kept, as another program would offer it.
    html->setHtml(clip()->mimeData()->html());
    clip()->setMimeData(html);
    pasteAt(*w, 6, 6);
    EXPECT_EQ(textAt(*w, 6, 6), "ink");
    EXPECT_EQ(cellAt(*w, 6, 6)->GetColor(), clBlack);

    const QString file = QDir(dir.path()).filePath(QStringLiteral("black.mb"));
    // The saveNames queue answers the save dialog with the file name and the filter that keeps
    // formatting.
    prompts.saveNames.push_back({ file, SaveFilter::WithFormatting });
    TCommandContext ctx = w->Context();
    ASSERT_TRUE(SaveDocumentAs(ctx));
    TArrayList stored;
    ASSERT_TRUE(LoadBase(file, stored, ""));
    // GetCellObj takes the first table's cell list with its column count to find column 1, row 1.
    const TGridObj* obj = GetCellObj(stored.Lists[0], 1, 1, stored.Tables[0].ColCount);
    ASSERT_TRUE(obj && obj->Formating);
    EXPECT_EQ(obj->Formating->Color, clBlack);
    ClearBase(stored);
    ASSERT_TRUE(w->Session().Load(file));
    EXPECT_EQ(cellAt(*w, 1, 1)->GetColor(), clBlack);
    EXPECT_EQ(cellAt(*w, 4, 4)->GetColor(), clBlack);
    // (2,2) was never painted, so after reopening it is still not black.
    EXPECT_NE(cellAt(*w, 2, 2)->GetColor(), clBlack);
}

// Undo gives the sheet back as it was before the paste, merged ranges included: the ranges the
// paste split (the one reaching in from above and left, one sticking out below and right) and
// the one the pasted block brought.
TEST_F(EditorSandbox, UndoOfAPasteGivesBackEveryMergedRangeAsItWas)
{
    TFormEditBase1* w = startMain();
    makeBlock(*w); // (1,1)-(3,2) merged
    select(*w, TXLRect(1, 1, 3, 4));
    w->Action(QStringLiteral("CopyMenu"))->trigger();
    put(*w, 9, 9, "above");
    // (9,9,11,11) is columns 9-10 and rows 9-10, so this range reaches into the paste's top-left
    // corner (10,10).
    TXLProRange(nullptr, w->XLSheet1->Section(sClient), TXLRect(9, 9, 11, 11)).Merge();
    put(*w, 11, 11, "below");
    // (11,11,14,13) is columns 11-13 and rows 11-12, so it sticks out below and to the right of
    // the pasted block.
    TXLProRange(nullptr, w->XLSheet1->Section(sClient), TXLRect(11, 11, 14, 13)).Merge();
    put(*w, 10, 12, "plain");
    const auto rectAt = [&](int col, int row) {
        TXLCell* cell = w->XLSheet1->FindCell(col, row);
        return cell ? cell->GetSheetRect() : TXLRect();
    };

    pasteAt(*w, 10, 10); // the block covers (10,10)-(12,13)
    ASSERT_EQ(textAt(*w, 10, 10), "merged");
    // The block's own merged range lands as (10,10)-(11,10), and both older ranges are split into
    // single cells.
    ASSERT_EQ(rectAt(10, 10), TXLRect(10, 10, 12, 11));
    ASSERT_EQ(rectAt(9, 9), TXLRect::Cell(9, 9));
    ASSERT_EQ(rectAt(11, 11), TXLRect::Cell(11, 11));

    RunCommand(Undo, *w);
    EXPECT_TRUE(w->XLSheet1->CheckConsistency().empty()) << w->XLSheet1->CheckConsistency();
    EXPECT_EQ(rectAt(9, 9), TXLRect(9, 9, 11, 11));
    EXPECT_EQ(textAt(*w, 9, 9), "above");
    EXPECT_EQ(rectAt(11, 11), TXLRect(11, 11, 14, 13));
    EXPECT_EQ(textAt(*w, 11, 11), "below");
    EXPECT_EQ(rectAt(10, 12), TXLRect::Cell(10, 12));
    EXPECT_EQ(textAt(*w, 10, 12), "plain");
    // (11,10) was covered by the pasted range, so once the undo removes it the cell stands alone.
    EXPECT_EQ(rectAt(11, 10), TXLRect::Cell(11, 10)) << "the pasted range is gone";

    RunCommand(Redo, *w);
    EXPECT_TRUE(w->XLSheet1->CheckConsistency().empty()) << w->XLSheet1->CheckConsistency();
    EXPECT_EQ(rectAt(10, 10), TXLRect(10, 10, 12, 11));
    // Redo puts the block back: its "red" cell, (1,3), lands on (10,12) over "plain".
    EXPECT_EQ(textAt(*w, 10, 12), "red");
}
