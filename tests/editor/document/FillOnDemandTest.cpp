// Cells are filled from the table when the grid first needs them: each gets the class and
// editor of its stored kind, its attributes and its text, once.
#include "EditorSandbox.h"

#include "SheetTransfer.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QLabel>

using namespace ql;
using namespace ql::kelmo;

namespace {

struct FillStoredCell {
    int kind; // -1: no object at all
    int shownKind; // the kind the filled cell's class and editor give; -1: the sheet's default class
    const char* text;
    bool textReadsBack;
};

// One row of cells of different kinds, each with a hint that names it. A mask edit comes back
// as plain strings; an unknown kind changes nothing; a cell saved without an object is given a
// memo cell's by the save.
const FillStoredCell kFillCells[] = {
    { 1, 1, "pick", true },
    { 2, 2, "memo\nlines", true },
    { 3, 2, "mask", true },
    { 4, 4, "combo", true },
    { 5, 5, "42", true },
    { 10, 10, "", false },
    { 12, 12, "link", true },
    { 0, -1, "plain", true },
    { 13, -1, "unknown", true },
    { -1, 2, "bare", true },
};
constexpr int kFillCols = int(std::size(kFillCells));

void writeKindsBase(const QString& file)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::Ordinary;
    TTableObj& t = base.Tables[0];
    t.Name = "Kinds";
    t.ColCount = kFillCols;
    t.RowCount = 1;
    t.CellCount = kFillCols;
    t.HasTitles = 1;
    t.ColTitles.assign(size_t(kFillCols) + 1, AnsiString("c"));
    t.RowTitles.assign(1, AnsiString("r"));
    t.ColWidths.assign(size_t(kFillCols) + 1, 60);
    t.RowHeights.assign(2, 20);
    for (int c = 0; c < kFillCols; ++c) {
        std::unique_ptr<TGridObj> obj;
        if (kFillCells[c].kind >= 0) {
            obj = std::make_unique<TGridObj>();
            obj->CellKind = TCellKind(kFillCells[c].kind);
            obj->MergeRect = { -1, -1, -1, -1 };
            obj->Hint = "hint " + std::to_string(c);
            obj->ItemIndex = kFillCells[c].kind == 5 ? 42 : 0;
            obj->Formating = std::make_shared<TFormating>(TFormating::Default());
            obj->Formating->Color = 0x102030 + c;
        }
        PutCell(base.Lists[0], c, kFillCells[c].text, true, true, std::move(obj));
    }
    ASSERT_TRUE(SaveBase(file, base, false));
}

TEST_F(EditorSandbox, FilledCellsTakeTheClassOfTheirKindAndAreFilledOnce)
{
    const QString file = path(QStringLiteral("kinds.mb"));
    writeKindsBase(file);
    TFormEditBase1* main = startMain(file);
    ASSERT_EQ(main->Document().FileName(), file);
    TXLSheet& sheet = *main->XLSheet1;
    const TXLCellClass defaultClass = sheet.BaseClientStyle()->GetCellClass();

    for (int c = 0; c < kFillCols; ++c) {
        const FillStoredCell& stored = kFillCells[c];
        SCOPED_TRACE(testing::Message() << "column " << c << ", kind " << stored.kind);
        sheet.FillCell(c, 0);
        TXLCell* cell = sheet.FindCell(c, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->Filled());
        if (stored.shownKind >= 0) {
            TXLEditorClass editor = cell->GetEditorClass();
            EXPECT_EQ(
                CellKindCode(cell->GetCellClass()->Name, editor ? editor->Name : ""), TCellKind(stored.shownKind));
        } else {
            EXPECT_EQ(cell->GetCellClass(), defaultClass);
        }
        // Attributes come with every kind the table knows.
        if (stored.kind >= 0 && stored.kind <= 12) {
            EXPECT_EQ(cell->GetHint(), "hint " + std::to_string(c));
            EXPECT_EQ(uint32_t(cell->GetColor()), uint32_t(0x102030 + c));
        }
        if (stored.textReadsBack) {
            EXPECT_EQ(cell->GetAsString(), LFToCRLF(stored.text));
        }

        // Filled once: a second fill keeps the cell and what was typed into it.
        cell->SetAsString("77");
        sheet.FillCell(c, 0);
        EXPECT_EQ(sheet.FindCell(c, 0), cell);
        if (stored.textReadsBack) {
            EXPECT_EQ(cell->GetAsString(), "77");
        }
    }
    EXPECT_EQ(sheet.FindCell(4, 0)->GetAsInteger(), 77);

    // Titles come with the table's shape and are only marked filled.
    sheet.FillCell(-1, 0);
    TXLCell* title = sheet.FindCell(-1, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->Filled());
    EXPECT_EQ(title->GetAsString(), "r");
}

// The status bar shows the text a selected cell holds in the table, also before the grid filled
// the cell to show it.
TEST_F(EditorSandbox, TheStatusBarShowsTheStoredTextOfACellNotYetFilled)
{
    const QString file = path(QStringLiteral("kinds.mb"));
    writeKindsBase(file);
    TFormEditBase1* main = startMain(file);
    const TXLCell* before = main->XLSheet1->FindCell(7, 0);
    ASSERT_TRUE(!before || !before->Filled());
    main->StringGridTable->SetCurCell(QPoint(7, 0));
    EXPECT_EQ(main->StatusPanels[2]->text(), QStringLiteral("plain"));
}

} // namespace
