/*
 * Tests the path between a stored table and the sheet that shows it: LoadTableToSheet sets the
 * shape, ApplyGridObjToSheet writes one stored object into a cell, GridObjFromSheetCell builds an
 * object back from a cell, and StoreSheetToTable stores the whole sheet. ShowTable and StoreTable
 * below repeat what the editor does, so most tests show a table, change the sheet as a user would
 * and check the stored entries. Cell kinds are checked against the class and editor they give and
 * the code they read back as, and formats item by item and for sharing in mode 3. The fixture
 * tests compare the bytes WriteBaseBytes gives for a file passed through the sheet with the bytes
 * of the same file written directly, or changed by hand the way the sheet changes it.
 */
#include "SheetTransfer.h"
#include "TestImages.h"

#include "TestSupport.h"
#include "XLPictures.h"
#include "XLSheet.h"
#include "XLValues.h"

#include <functional>
#include <gtest/gtest.h>
#include <iterator>

using namespace ql;
namespace C = XLCellClasses;
namespace E = XLEditorClasses;

namespace {

// An empty name stands for both a missing cell and a cell without a class, so a test expecting a
// class fails on either.
std::string ClassName(TXLSheet& sheet, int col, int row)
{
    TXLCell* cell = sheet.FindCell(col, row);
    return cell && cell->GetCellClass() ? cell->GetCellClass()->Name : "";
}

// Same for the editor: a cell without one reads as an empty name, which is how the boolean,
// picture and url kinds are expected.
std::string EditorName(TXLSheet& sheet, int col, int row)
{
    TXLCell* cell = sheet.FindCell(col, row);
    TXLEditorClass e = cell ? cell->GetEditorClass() : nullptr;
    return e ? e->Name : "";
}

// A position is covered when the section holding it has a merged range at the local point; such a
// position has no cell of its own.
bool Covered(TXLSheet& sheet, int col, int row)
{
    QPoint local;
    TXLSection* s = sheet.SheetToSection(col, row, local);
    return s && s->UnionAt(local, false);
}

// What the editor does when it shows a table: the shape, then every cell filled from the list.
void ShowTable(TArrayList& base, int t, TXLSheet& sheet)
{
    const TTableObj& table = base.Tables[size_t(t)];
    // The shape comes first; the objects and texts below go into the cells it makes.
    LoadTableToSheet(base, t, base.Lists[size_t(t)], table, sheet);
    for (int r = 0; r < table.RowCount; ++r)
        for (int c = 0; c < table.ColCount; ++c) {
            // Applied before the covered check because the object at a range's top-left corner is
            // what makes the range, which then covers the later positions inside it.
            ApplyGridObjToSheet(base, t, GetCellObj(base.Lists[size_t(t)], c, r, table.ColCount), sheet, c, r);
            // A covered position is given no text, so it keeps none of its own.
            if (Covered(sheet, c, r))
                continue;
            TXLCell* cell = sheet.GetCell(c, r);
            cell->SetAsString(GetCellText(base.Lists[size_t(t)], c, r, table.ColCount));
            // Marking the cell filled makes a store with onlyFilled take it.
            cell->SetFilled(true);
        }
}

void StoreTable(TArrayList& base, int t, TXLSheet& sheet)
{
    TTableObj& table = base.Tables[size_t(t)];
    const AnsiString name = table.Name;
    StoreSheetToTable(false, base, base.Lists[size_t(t)], table, name, sheet);
}

// Mode 1 is the ordinary storage mode; the tests also pass 2 for fixed lengths and 3 for shared
// formats. Cell i holds the text c followed by i and no object, e.g. c4 at index 4.
TArrayList OneTable(int cols, int rows, uint8_t mode = 1, bool formatting = true)
{
    TArrayList base;
    base.TableCount = 1;
    base.StorageMode = TStorageMode(mode);
    base.WithFormatting = formatting ? 1 : 0;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = cols;
    t.RowCount = rows;
    t.CellCount = cols * rows;
    base.Lists[0] = std::make_shared<TCellList>();
    for (int i = 0; i < cols * rows; ++i)
        PutCell(base.Lists[0], i, "c" + std::to_string(i), false, true, nullptr);
    return base;
}

// MergeRect of all -1 means no merged range, the same value a covered position reads back with.
std::unique_ptr<TGridObj> KindObj(uint8_t kind)
{
    auto obj = std::make_unique<TGridObj>();
    obj->CellKind = TCellKind(kind);
    obj->MergeRect = { -1, -1, -1, -1 };
    return obj;
}

} // namespace

TEST(CellKind, CodeFromClassAndEditor)
{
    struct Case {
        const char* cellClass;
        const char* editor;
        int code;
    };
    const Case cases[] = {
        { C::TXLCDateTime.Name, E::TXLPickEdit.Name, 9 },
        { C::TXLCString.Name, E::TXLPickEdit.Name, 1 },
        { C::TXLCStrings.Name, E::TXLMemo.Name, 2 },
        { C::TXLCInteger.Name, E::TXLMemo.Name, 2 }, // the editor rules come before the class rules
        { C::TXLCString.Name, E::TXLMaskEdit.Name, 3 },
        { C::TXLCStrings.Name, E::TXLComboBox.Name, 4 },
        { C::TXLCInteger.Name, E::TXLNumEdit.Name, 5 },
        { C::TXLCDouble.Name, E::TXLNumEdit.Name, 6 },
        { C::TXLCCurrency.Name, "", 7 },
        { C::TXLCDateTime.Name, E::TXLDateEdit.Name, 8 },
        { C::TXLCDateTime.Name, E::TXLTimeEdit.Name, 8 },
        { C::TXLCBoolean.Name, "", 10 },
        { C::TXLCPicture.Name, "", 11 },
        { C::TXLCUrl.Name, "", 12 },
        { C::TXLCString.Name, "", 0 },
        { "", "", 0 },
    };
    // StoredByte turns the kind into its stored number, so the cases can list plain codes.
    for (const Case& c : cases)
        EXPECT_EQ(StoredByte(CellKindCode(c.cellClass, c.editor)), c.code) << c.cellClass << " / " << c.editor;
}

TEST(CellKind, StoredKindToClassAndEditorAndBack)
{
    struct Case {
        int kind;
        const char* cellClass;
        const char* editor;
        int back;
    };
    // A fresh cell of a reset sheet is a memo cell; kind 3 asks for an editor the strings class
    // does not list, so the cell keeps its memo editor and reads back as kind 2.
    const Case cases[] = {
        { 1, C::TXLCString.Name, E::TXLPickEdit.Name, 1 },
        { 2, C::TXLCStrings.Name, E::TXLMemo.Name, 2 },
        { 3, C::TXLCStrings.Name, E::TXLMemo.Name, 2 },
        { 4, C::TXLCStrings.Name, E::TXLComboBox.Name, 4 },
        { 5, C::TXLCInteger.Name, E::TXLNumEdit.Name, 5 },
        { 6, C::TXLCDouble.Name, E::TXLNumEdit.Name, 6 },
        { 7, C::TXLCCurrency.Name, E::TXLNumEdit.Name, 7 },
        { 8, C::TXLCDateTime.Name, E::TXLDateEdit.Name, 8 },
        { 9, C::TXLCDateTime.Name, E::TXLPickEdit.Name, 9 },
        { 10, C::TXLCBoolean.Name, "", 10 },
        { 11, C::TXLCPicture.Name, "", 11 },
        { 12, C::TXLCUrl.Name, "", 12 },
        { 0, C::TXLCStrings.Name, E::TXLMemo.Name, 2 },
        { 13, C::TXLCStrings.Name, E::TXLMemo.Name, 2 },
    };
    // One base serves all cases; each case gets its own reset sheet, so no earlier kind is left on
    // the cell.
    TArrayList base = OneTable(1, 1);
    for (const Case& c : cases) {
        TXLSheet sheet;
        ResetSheet(sheet);
        auto obj = KindObj(uint8_t(c.kind));
        ApplyGridObjToSheet(base, 0, obj.get(), sheet, 0, 0);
        EXPECT_EQ(ClassName(sheet, 0, 0), c.cellClass) << "kind " << c.kind;
        EXPECT_EQ(EditorName(sheet, 0, 0), c.editor) << "kind " << c.kind;
        // Read back with no list and in ordinary mode: only the kind code is compared.
        auto stored = GridObjFromSheetCell(nullptr, sheet, 0, 0, true, TStorageMode::Ordinary);
        EXPECT_EQ(StoredByte(stored->CellKind), c.back) << "kind " << c.kind;
    }
}

TEST(CellKind, MaskEditStringCellComesBackAsStrings)
{
    TXLSheet sheet;
    ResetSheet(sheet);
    // A string cell with a mask editor stores as Masked, but applying Masked gives a strings cell,
    // so the string class is not restored.
    sheet.SetCellClass(0, 0, &C::TXLCString);
    sheet.GetCell(0, 0)->SetEditorClass(&E::TXLMaskEdit);
    auto obj = GridObjFromSheetCell(nullptr, sheet, 0, 0, false, TStorageMode::Ordinary);
    EXPECT_EQ(obj->CellKind, TCellKind::Masked);
    TXLSheet shown;
    ResetSheet(shown);
    TArrayList base = OneTable(1, 1);
    ApplyGridObjToSheet(base, 0, obj.get(), shown, 0, 0);
    EXPECT_EQ(ClassName(shown, 0, 0), C::TXLCStrings.Name);
}

// An object of kind 13 is not applied at all: the cell keeps its format 0.00, gets no hint, and
// MergeRect 0, 0, 2, 2 makes no range.
TEST(CellKind, KindAbove12ChangesNothing)
{
    TXLSheet sheet;
    ResetSheet(sheet);
    sheet.GetCell(0, 0)->SetFormat("0.00");
    auto obj = KindObj(13);
    obj->Format = "x";
    obj->Hint = "hint";
    obj->MergeRect = { 0, 0, 2, 2 };
    TArrayList base = OneTable(1, 1);
    ApplyGridObjToSheet(base, 0, obj.get(), sheet, 0, 0);
    EXPECT_EQ(sheet.GetCell(0, 0)->GetFormat(), "0.00");
    EXPECT_EQ(sheet.GetCell(0, 0)->GetHint(), "");
    EXPECT_EQ(sheet.Section(sClient)->UnionCount(), 0);
}

TEST(CellKind, DateWithPickListAndNumberWithMemoRoundTrip)
{
    TXLSheet sheet;
    ResetSheet(sheet);
    sheet.SetCellClass(0, 0, &C::TXLCDateTime);
    sheet.GetCell(0, 0)->SetEditorClass(&E::TXLPickEdit);
    sheet.SetCellClass(1, 0, &C::TXLCInteger);
    sheet.GetCell(1, 0)->SetEditor(0);
    // A number cell lists only its number editor; a memo editor index comes from the stream.
    auto memoNumber = KindObj(2);
    // A date cell with a pick editor stores as DatePickList and is shown back with the same class
    // and editor.
    auto date = GridObjFromSheetCell(nullptr, sheet, 0, 0, false, TStorageMode::Ordinary);
    EXPECT_EQ(date->CellKind, TCellKind::DatePickList);
    // An integer class with a memo editor maps to Memo, so such an object shows as a strings cell
    // with a memo editor, as column 1 checks.
    EXPECT_EQ(CellKindCode(C::TXLCInteger.Name, E::TXLMemo.Name), TCellKind::Memo);

    TXLSheet shown;
    ResetSheet(shown);
    TArrayList base = OneTable(2, 1);
    ApplyGridObjToSheet(base, 0, date.get(), shown, 0, 0);
    ApplyGridObjToSheet(base, 0, memoNumber.get(), shown, 1, 0);
    EXPECT_EQ(ClassName(shown, 0, 0), C::TXLCDateTime.Name);
    EXPECT_EQ(EditorName(shown, 0, 0), E::TXLPickEdit.Name);
    EXPECT_EQ(ClassName(shown, 1, 0), C::TXLCStrings.Name);
    EXPECT_EQ(EditorName(shown, 1, 0), E::TXLMemo.Name);
}

TEST(SheetTransfer, ResetSheetGivesEmptyMemoCells)
{
    TXLSheet sheet;
    sheet.SetColCount(3);
    sheet.SetRowCount(3);
    sheet.GetCell(1, 1)->SetAsString("old");
    sheet.GetCell(1, 1)->SetColor(0x00FF00);
    sheet.GetCell(0, 0)->SetRect(TXLRect(0, 0, 2, 2));
    int filled = 0;
    // OnSheetFilled is assigned outside any sheet and captures a local by reference; it is cleared
    // right after the reset so that no later call reaches the lambda.
    OnSheetFilled = [&](int v) { filled = v; };
    // The reset gives 20 columns and 100 rows whatever the sheet had, drops the range and every
    // text and colour, and leaves each cell an empty memo cell in Arial 10, black, without lines.
    ResetSheet(sheet);
    OnSheetFilled = nullptr;
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(sheet.ColCount(), 20);
    EXPECT_EQ(sheet.RowCount(), 100);
    EXPECT_EQ(sheet.Section(sClient)->UnionCount(), 0);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 20; ++c) {
            TXLCell* cell = sheet.FindCell(c, r);
            ASSERT_NE(cell, nullptr);
            ASSERT_EQ(ClassName(sheet, c, r), C::TXLCStrings.Name);
            ASSERT_EQ(EditorName(sheet, c, r), E::TXLMemo.Name);
            ASSERT_EQ(cell->GetAsString(), "");
            ASSERT_NE(cell->GetColor(), 0x00FF00);
        }
    TXLCell* cell = sheet.FindCell(1, 1);
    EXPECT_EQ(cell->GetFont()->GetName(), "Arial");
    EXPECT_EQ(cell->GetFont()->GetSize(), 10);
    EXPECT_EQ(cell->GetFont()->GetColor(), clBlack);
    EXPECT_EQ(cell->GetLine(sLeft).Width, 0);
}

// A null cell list shows as a reset sheet of 20 x 100, not as the record's 2 x 2.
TEST(SheetTransfer, NullListResetsSheet)
{
    TArrayList base = OneTable(2, 2);
    TXLSheet sheet;
    LoadTableToSheet(base, 0, nullptr, base.Tables[0], sheet);
    EXPECT_EQ(sheet.ColCount(), 20);
    EXPECT_EQ(sheet.RowCount(), 100);
}

TEST(SheetTransfer, SizesWithAndWithoutTitles)
{
    // With titles element 0 is the title column (row).
    TArrayList base = OneTable(3, 2);
    // Column -1 and row -1 of the sheet are the title column and row: width 30 and height 15 are
    // element 0, and data column 0 gets 41.
    TTableObj& t = base.Tables[0];
    t.HasTitles = 1;
    t.ColWidths = { 30, 41, 52, 63 };
    t.RowHeights = { 15, 16, 17 };
    t.ColTitles = { "#", "A", "B", "C" };
    t.RowTitles = { "r1", "r2" };
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    EXPECT_EQ(sheet.GetSize(-1, axCols), 30);
    EXPECT_EQ(sheet.GetSize(0, axCols), 41);
    EXPECT_EQ(sheet.GetSize(2, axCols), 63);
    EXPECT_EQ(sheet.GetSize(-1, axRows), 15);
    EXPECT_EQ(sheet.GetSize(1, axRows), 17);
    // Column titles include the corner, so title C of column 2 is ColTitles[3]; row titles have
    // none, so r2 is the title of row 1, at (-1, 1).
    EXPECT_EQ(sheet.FindCell(-1, -1)->GetAsString(), "#");
    EXPECT_EQ(sheet.FindCell(2, -1)->GetAsString(), "C");
    EXPECT_EQ(sheet.FindCell(-1, 1)->GetAsString(), "r2");
    // A title edited in the sheet is stored back: column 1's title, ColTitles[2], becomes B2,
    // while the sizes come back unchanged.
    sheet.GetCell(1, -1)->SetAsString("B2");
    StoreTable(base, 0, sheet);
    EXPECT_EQ(t.ColWidths, (std::vector<int32_t> { 30, 41, 52, 63 }));
    EXPECT_EQ(t.RowHeights, (std::vector<int32_t> { 15, 16, 17 }));
    EXPECT_EQ(t.ColTitles, (std::vector<AnsiString> { "#", "A", "B2", "C" }));
    EXPECT_EQ(t.RowTitles, (std::vector<AnsiString> { "r1", "r2" }));

    // Without titles element 0 is the first data column.
    TArrayList plain = OneTable(3, 2);
    plain.Tables[0].ColWidths = { 41, 52, 63 };
    plain.Tables[0].RowHeights = { 16, 17 };
    TXLSheet plainSheet;
    ShowTable(plain, 0, plainSheet);
    EXPECT_EQ(plainSheet.TitleCols(), 0);
    EXPECT_EQ(plainSheet.GetSize(0, axCols), 41);
    EXPECT_EQ(plainSheet.GetSize(1, axRows), 17);
    StoreTable(plain, 0, plainSheet);
    EXPECT_EQ(plain.Tables[0].ColWidths, (std::vector<int32_t> { 41, 52, 63 }));
    EXPECT_EQ(plain.Tables[0].RowHeights, (std::vector<int32_t> { 16, 17 }));
}

TEST(SheetTransfer, FixedLengthsInTitleRow)
{
    // Fixed lengths with titles use two title rows: row -1 holds each column's field length as
    // text and row -2 the column titles.
    TArrayList base = OneTable(2, 1, 2);
    base.DefaultFieldLength = 9;
    TTableObj& t = base.Tables[0];
    t.HasTitles = 1;
    t.FieldLengths = { 5, 3 };
    t.ColTitles = { "", "Name", "Code" };
    t.RowTitles = { "" };
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    EXPECT_EQ(sheet.TitleRows(), 2);
    EXPECT_EQ(sheet.FindCell(0, -1)->GetAsString(), "5");
    EXPECT_EQ(sheet.FindCell(1, -1)->GetAsString(), "3");
    EXPECT_EQ(sheet.FindCell(0, -2)->GetAsString(), "Name");
    // wide is no number, so column 1's length falls back to DefaultFieldLength 9, and its text
    // 0123456789abc is then cut to those 9 characters, 012345678; ab stays two characters under
    // length 5.
    sheet.GetCell(1, -1)->SetAsString("wide");
    sheet.GetCell(0, 0)->SetAsString("ab");
    sheet.GetCell(1, 0)->SetAsString("0123456789abc");
    StoreTable(base, 0, sheet);
    EXPECT_EQ(t.FieldLengths, (std::vector<int32_t> { 5, 9 }));
    EXPECT_EQ(t.ColTitles, (std::vector<AnsiString> { "", "Name", "Code" }));
    // Cut to the field, never padded: the padding is the file's.
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 0), "ab");
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 1), "012345678");
}

TEST(SheetTransfer, OnlyFilledKeepsUnfilledCells)
{
    // Cell 1 holds an integer object with a hint; only cell 0 is applied, so the sheet shows
    // nothing of cell 1's object.
    TArrayList base = OneTable(2, 1);
    auto kept = KindObj(5);
    kept->Hint = "keep";
    kept->ItemIndex = 77;
    TGridObj* keptRaw = kept.get();
    PutCell(base.Lists[0], 1, "stored", true, true, std::move(kept));
    TXLSheet sheet;
    LoadTableToSheet(base, 0, base.Lists[0], base.Tables[0], sheet);
    ApplyGridObjToSheet(base, 0, GetCellObjAt(base.Lists[0], 0), sheet, 0, 0);
    TXLCell* cell = sheet.GetCell(0, 0);
    cell->SetAsString("new");
    cell->SetFilled(true);
    // With onlyFilled the unfilled cell 1 is left alone: same text, same object pointer, hint
    // intact.
    StoreSheetToTable(true, base, base.Lists[0], base.Tables[0], "T", sheet);
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 0), "new");
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 1), "stored");
    EXPECT_EQ(GetCellObjAt(base.Lists[0], 1), keptRaw);
    EXPECT_EQ(keptRaw->Hint, "keep");

    // A full store takes every cell, so cell 1 now gets the sheet's empty text.
    StoreSheetToTable(false, base, base.Lists[0], base.Tables[0], "T", sheet);
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 1), "");
}

TEST(SheetTransfer, AttributesAndFormatRoundTrip)
{
    TArrayList base = OneTable(3, 3);
    // Every attribute gets a distinct value, so a mix-up between two of them shows.
    auto obj = KindObj(5);
    obj->Formula = "=1+2";
    obj->RelationShipDb = "x.mb;1;2";
    obj->RelationShipD = 4;
    obj->Format = "0.00";
    obj->Hint = "Tag:5";
    obj->ItemIndex = 42;
    obj->Protected = 1;
    obj->MergeRect = { 0, 0, 2, 3 };
    auto f = std::make_shared<TFormating>();
    f->Color = 0x00AABBCC;
    f->Fonts = TFonts { 1, 0x0000FF, "Courier New", 12, 0x05 };
    f->VertAlign = 2;
    f->Indent = 3;
    f->Frame = 4;
    f->WrapMode = 2;
    f->HorzAlign = 1;
    f->BorderStyles = { 1, 2, 3, 0, 1, 0, 2, 1 };
    f->BorderColors = { 0x10, 0x20, 0x30, 0, 0x50, 0, 0x70, 0x80 };
    obj->Formating = f;

    TXLSheet sheet;
    LoadTableToSheet(base, 0, base.Lists[0], base.Tables[0], sheet);
    ApplyGridObjToSheet(base, 0, obj.get(), sheet, 0, 0);
    TXLCell* cell = sheet.GetCell(0, 0);
    // For an integer cell the item index 42 becomes the shown value; Protected gives csProtect and
    // MergeRect the cell's range.
    EXPECT_EQ(cell->GetAsInteger(), 42);
    EXPECT_EQ(cell->GetStyles(), TXLCellStyles { csProtect });
    EXPECT_EQ(cell->GetSheetRect(), TXLRect(0, 0, 2, 3));

    auto back = GridObjFromSheetCell(base.Lists[0], sheet, 0, 0, true, TStorageMode::Ordinary);
    EXPECT_EQ(back->CellKind, TCellKind::Integer);
    EXPECT_EQ(back->Formula, "=1+2");
    EXPECT_EQ(back->RelationShipDb, "x.mb;1;2");
    EXPECT_EQ(back->RelationShipD, 4);
    EXPECT_EQ(back->Format, "0.00");
    EXPECT_EQ(back->Hint, "Tag:5");
    EXPECT_EQ(back->ItemIndex, 42);
    EXPECT_EQ(back->Protected, 1);
    EXPECT_EQ(back->MergeRect, (TMergeRect { 0, 0, 2, 3 }));
    ASSERT_TRUE(back->Formating);
    TFormating expected = *f;
    expected.Fonts.Charset = 0; // the sheet has no use for it
    // Inner lines belong to ranges; a cell, merged or not, has none.
    expected.BorderStyles[sHInside] = expected.BorderStyles[sVInside] = 0;
    expected.BorderColors[sHInside] = expected.BorderColors[sVInside] = 0;
    const TFormating& g = *back->Formating;
    EXPECT_EQ(g.Color, expected.Color);
    EXPECT_EQ(g.Fonts.Name, expected.Fonts.Name);
    EXPECT_EQ(g.Fonts.Size, expected.Fonts.Size);
    EXPECT_EQ(g.Fonts.Color, expected.Fonts.Color);
    EXPECT_EQ(g.Fonts.Style, expected.Fonts.Style);
    EXPECT_EQ(g.VertAlign, expected.VertAlign);
    EXPECT_EQ(g.HorzAlign, expected.HorzAlign);
    EXPECT_EQ(g.WrapMode, expected.WrapMode);
    EXPECT_EQ(g.Indent, expected.Indent);
    EXPECT_EQ(g.Frame, expected.Frame);
    EXPECT_EQ(g.BorderStyles, expected.BorderStyles);
    EXPECT_EQ(g.BorderColors, expected.BorderColors);
    EXPECT_TRUE(SameFormat(g, expected));
    EXPECT_EQ(back->Formating->Fonts.Charset, 0);

    // A covered position carries neither the range nor the range's text.
    auto covered = GridObjFromSheetCell(base.Lists[0], sheet, 1, 1, true, TStorageMode::Ordinary);
    // (1, 1) lies inside the range 0, 0, 2, 3 made at (0, 0).
    EXPECT_EQ(covered->MergeRect, (TMergeRect { -1, -1, -1, -1 }));

    // Without formatting in the base the format is not applied.
    TArrayList bare = OneTable(1, 1, 1, false);
    TXLSheet bareSheet;
    ResetSheet(bareSheet);
    ApplyGridObjToSheet(bare, 0, obj.get(), bareSheet, 0, 0);
    EXPECT_NE(bareSheet.GetCell(0, 0)->GetColor(), 0x00AABBCC);
    // Only the format is left out: the formula is still written.
    EXPECT_EQ(bareSheet.GetCell(0, 0)->GetFormula(), "=1+2");
}

// A black background is a colour of the cell's own, not "none": it comes back black.
TEST(SheetTransfer, BlackBackgroundRoundTrips)
{
    TArrayList base = OneTable(2, 1);
    TXLSheet sheet;
    LoadTableToSheet(base, 0, base.Lists[0], base.Tables[0], sheet);
    // Each colour goes through the same cell, so each apply must replace the one before; clNone
    // must come back as clNone, apart from black.
    for (const TColor colour : { clBlack, TColor(0x00AABBCC), clNone }) {
        SCOPED_TRACE(colour);
        auto obj = KindObj(1);
        auto f = std::make_shared<TFormating>();
        f->Color = colour;
        f->Fonts = TFonts { 1, 0, "Arial", 10, 0 };
        obj->Formating = f;
        ApplyGridObjToSheet(base, 0, obj.get(), sheet, 0, 0);
        EXPECT_EQ(sheet.GetCell(0, 0)->GetColor(), colour);
        auto back = GridObjFromSheetCell(base.Lists[0], sheet, 0, 0, true, TStorageMode::Ordinary);
        ASSERT_TRUE(back->Formating);
        EXPECT_EQ(back->Formating->Color, colour);
    }
}

// Cells filled one after another, as the editor fills them: each reads back its own format,
// whether it shares the object of a neighbour, holds an equal copy of it, or differs from it
// in one item only.
TEST(SheetTransfer, FilledCellsReadTheirOwnFormat)
{
    // One format object used as is by several cells, and copies of it that differ in one item
    // each.
    auto shared = std::make_shared<TFormating>(TFormating::Default());
    shared->Fonts.Size = 10;
    shared->Color = 0xF4F4F4;
    shared->BorderStyles = { 1, 1, 1, 1, 0, 0, 0, 0 };
    shared->BorderColors = { 0x808080, 0x808080, 0x808080, 0x808080, 0, 0, 0, 0 };
    // Copies the shared format and changes one item, so the result differs from it in that item
    // alone.
    const auto changed = [&](const std::function<void(TFormating&)>& change) {
        auto f = std::make_shared<TFormating>(*shared);
        change(*f);
        return f;
    };
    struct Case {
        const char* what;
        std::shared_ptr<TFormating> format;
        bool protect;
    };
    const Case cases[] = {
        { "shared", shared, false },
        { "equal copy", std::make_shared<TFormating>(*shared), false },
        { "shared again", shared, false },
        { "alignment", changed([](TFormating& f) { f.HorzAlign = 1; }), false },
        { "shared, protected", shared, true },
        { "background", changed([](TFormating& f) { f.Color = 0xFFFFFF; }), false },
        { "font size", changed([](TFormating& f) { f.Fonts.Size = 11; }), false },
        { "font name", changed([](TFormating& f) { f.Fonts.Name = "Courier New"; }), false },
        { "font style", changed([](TFormating& f) { f.Fonts.Style = 0x01; }), false },
        { "font colour", changed([](TFormating& f) { f.Fonts.Color = 0x0000FF; }), false },
        // A diagonal: the other sides are edges shared with the neighbours.
        { "one diagonal", changed([](TFormating& f) {
             f.BorderStyles[4] = 2;
             f.BorderColors[4] = 0x123456;
         }),
            false },
        { "shared, last", shared, false },
    };
    const int n = int(std::size(cases));
    // Run in mode 1 and mode 3; the reads below always use the ordinary mode, so only the base
    // passed to the applies differs.
    for (const uint8_t mode : { uint8_t(1), uint8_t(3) }) {
        SCOPED_TRACE(int(mode));
        TArrayList base = OneTable(n, 2, mode);
        TXLSheet sheet;
        LoadTableToSheet(base, 0, base.Lists[0], base.Tables[0], sheet);
        std::vector<std::unique_ptr<TGridObj>> objs;
        for (int c = 0; c < n; ++c) {
            // Kinds alternate between 2 and 5, so neighbouring cells differ in class while their
            // formats are equal or nearly so.
            objs.push_back(KindObj(c % 2 ? 5 : 2));
            objs.back()->Formating = cases[c].format;
            objs.back()->Protected = cases[c].protect ? 1 : 0;
            ApplyGridObjToSheet(base, 0, objs.back().get(), sheet, c, 0);
        }
        for (int c = 0; c < n; ++c) {
            SCOPED_TRACE(cases[c].what);
            auto back = GridObjFromSheetCell(base.Lists[0], sheet, c, 0, true, TStorageMode::Ordinary);
            ASSERT_TRUE(back->Formating);
            EXPECT_TRUE(SameFormat(*back->Formating, *cases[c].format));
            EXPECT_EQ(back->Protected, cases[c].protect ? 1 : 0);
            EXPECT_EQ(back->Formating->Fonts.Size, cases[c].format->Fonts.Size);
            EXPECT_EQ(back->Formating->Fonts.Name, cases[c].format->Fonts.Name);
            EXPECT_EQ(back->Formating->Fonts.Color, cases[c].format->Fonts.Color);
        }
        // The parts the format does not name come from the inherited font, also when that
        // changes between two new cells of the same format.
        ApplyGridObjToSheet(base, 0, objs[0].get(), sheet, 0, 1);
        // The base style's charset changes between two applies of the same object: the cell
        // applied after takes 204, the one applied before does not, and the size still comes from
        // the format, 10.
        sheet.BaseClientStyle()->GetFont()->SetCharset(204);
        ApplyGridObjToSheet(base, 0, objs[0].get(), sheet, 1, 1);
        EXPECT_EQ(sheet.FindCell(1, 1)->FontInForce().GetCharset(), 204);
        EXPECT_EQ(sheet.FindCell(1, 1)->FontInForce().GetSize(), shared->Fonts.Size);
        EXPECT_NE(sheet.FindCell(0, 1)->FontInForce().GetCharset(), 204);
    }
}

TEST(SheetTransfer, DefaultObjectBuiltOnceFromBaseStyle)
{
    // DefaultGridObj is built once and kept; resetting it before and after keeps this test from
    // using or leaving one built from another sheet.
    DefaultGridObj.reset();
    TArrayList base = OneTable(1, 1, 1, false);
    TXLSheet sheet;
    sheet.BaseClientStyle()->SetColor(0x123456);
    LoadTableToSheet(base, 0, base.Lists[0], base.Tables[0], sheet);
    sheet.GetCell(0, 0)->SetColor(0x00FF00);
    // A null object applies DefaultGridObj, built here from the base client style's colour
    // 0x123456.
    ApplyGridObjToSheet(base, 0, nullptr, sheet, 0, 0);
    ASSERT_TRUE(DefaultGridObj);
    ASSERT_TRUE(DefaultGridObj->Formating);
    EXPECT_EQ(DefaultGridObj->Formating->Color, 0x123456);
    // Applied with formatting although the base keeps none: the base colour, which is no
    // colour of the cell's own.
    EXPECT_EQ(sheet.GetCell(0, 0)->GetColor(), clNone);
    EXPECT_EQ(sheet.Section(sClient)->GetLayerItem(4, 0, 0), 0x123456);
    TGridObj* first = DefaultGridObj.get();
    ApplyGridObjToSheet(base, 0, nullptr, sheet, 0, 0);
    // The second apply reuses the same object instead of building a new one.
    EXPECT_EQ(DefaultGridObj.get(), first);
    DefaultGridObj.reset();
}

TEST(SheetTransfer, SharedFormatsInMode3)
{
    // Cells 0 and 1 get the same colour and cell 2 another: cell 1 stores as a sharer of cell 0,
    // with no format of its own, and cells 0 and 2 own theirs (-1).
    TArrayList base = OneTable(3, 1, 3);
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    sheet.GetCell(0, 0)->SetColor(0x0000FF);
    sheet.GetCell(1, 0)->SetColor(0x0000FF);
    sheet.GetCell(2, 0)->SetColor(0x00FF00);
    StoreTable(base, 0, sheet);
    EXPECT_EQ(SharedFormatOf(base.Lists[0], 0), -1);
    EXPECT_EQ(SharedFormatOf(base.Lists[0], 1), 0);
    EXPECT_EQ((*base.Lists[0])[1].Object->Formating, nullptr);
    EXPECT_EQ(SharedFormatOf(base.Lists[0], 2), -1);
}

namespace {

// A placeable metafile header and records that nothing here decodes.
QByteArray MetafileBytes()
{
    QByteArray bytes("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00\x10\x00\x10\x00\xA0\x05\x00\x00\x00\x00\x00\x00", 22);
    for (int i = 0; i < 40; ++i)
        bytes.append(char(i * 7));
    return bytes;
}

std::unique_ptr<TGridObj> PictureObj(const char* className, const QByteArray& graphic)
{
    // Kind 11 is the picture kind; the data block is PictureData of the graphic's class name and
    // bytes.
    auto obj = KindObj(11);
    const std::string data = PictureData(className, std::string_view(graphic.constData(), size_t(graphic.size())));
    obj->SetData(data.data(), int32_t(data.size()));
    return obj;
}

} // namespace

TEST(SheetTransfer, PicturesSingleAndMergedStoredOnce)
{
    const QByteArray png = qltest::pngBytes(3, 2, Qt::red);
    const QByteArray wmf = MetafileBytes();
    TArrayList base = OneTable(3, 3);
    // A single PNG at index 0, a metafile at index 4, (1, 1), whose range 1, 1, 3, 3 covers (1, 1)
    // to (2, 2), and PNG bytes under a class name the sheet shows as an empty picture at index 2.
    PutCell(base.Lists[0], 0, "", true, true, PictureObj("TPNGObject", png));
    auto merged = PictureObj("TMetafile", wmf);
    merged->MergeRect = { 1, 1, 3, 3 };
    PutCell(base.Lists[0], 1 + 1 * 3, "", true, true, std::move(merged));
    PutCell(base.Lists[0], 2, "", true, true, PictureObj("TNoSuchGraphic", png));

    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    auto* single = dynamic_cast<TXLCPicture*>(sheet.FindCell(0, 0));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Picture().Data(), png);
    EXPECT_FALSE(single->Picture().Image().isNull());
    auto* meta = dynamic_cast<TXLCPicture*>(sheet.FindCell(1, 1));
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->Picture().GraphicClassName(), "TMetafile");
    EXPECT_EQ(meta->Picture().Data(), wmf);
    auto* unknown = dynamic_cast<TXLCPicture*>(sheet.FindCell(2, 0));
    ASSERT_NE(unknown, nullptr);
    // The empty picture stores back with no data.
    EXPECT_TRUE(unknown->Picture().IsEmpty());

    StoreTable(base, 0, sheet);
    // An empty string stands for both no object and an object without data.
    const auto dataOf = [&](int index) {
        const TGridObj* o = GetCellObjAt(base.Lists[0], index);
        return o && o->DataSize ? std::string(reinterpret_cast<const char*>(o->Data.get()), size_t(o->DataSize))
                                : std::string();
    };
    const auto expect = [](const char* name, const QByteArray& g) {
        return PictureData(name, std::string_view(g.constData(), size_t(g.size())));
    };
    EXPECT_EQ(dataOf(0), expect("TPNGObject", png));
    EXPECT_EQ(dataOf(4), expect("TMetafile", wmf));
    // Indexes 5, 7 and 8 are (2, 1), (1, 2) and (2, 2), the positions the range covers; the data
    // is stored once, at its top-left cell.
    EXPECT_EQ(GetCellObjAt(base.Lists[0], 4)->MergeRect, (TMergeRect { 1, 1, 3, 3 }));
    // The positions the range covers hold no copy.
    for (int index : { 5, 7, 8 })
        EXPECT_EQ(dataOf(index), "") << index;
    EXPECT_EQ(dataOf(2), "");

    // Saved and read again, the metafile's bytes are the same.
    std::string bytes;
    // Written to and read from bytes instead of a file, then shown again.
    ASSERT_TRUE(WriteBaseBytes(base, bytes));
    TArrayList again;
    ASSERT_TRUE(ReadBaseBytes(bytes, again));
    TXLSheet sheet2;
    ShowTable(again, 0, sheet2);
    auto* meta2 = dynamic_cast<TXLCPicture*>(sheet2.FindCell(1, 1));
    ASSERT_NE(meta2, nullptr);
    EXPECT_EQ(meta2->Picture().Data(), wmf);
}

TEST(SheetTransfer, PictureDataSplit)
{
    std::string_view name;
    std::string_view graphic;
    // The parts are views into the data: it must outlive them.
    const std::string data = PictureData("TBitmap", "xyz");
    // Data built by PictureData splits back into its two parts; the three inputs below are not
    // such data and give false.
    EXPECT_TRUE(SplitPictureData(data, name, graphic));
    EXPECT_EQ(name, "TBitmap");
    EXPECT_EQ(graphic, "xyz");
    EXPECT_FALSE(SplitPictureData(std::string_view("\x05\x00\x00\x00TB", 6), name, graphic));
    EXPECT_FALSE(SplitPictureData(std::string_view("\xFF\xFF\xFF\xFF", 4), name, graphic));
    EXPECT_FALSE(SplitPictureData("ab", name, graphic));
}

namespace {

// The fixture shown table by table in one sheet, stored back and written.
std::string ThroughSheet(const QString& file, const AnsiString& password = {})
{
    // One sheet serves every table in turn, so each show must replace the last table's shape
    // completely. EXPECT is used because gtest's ASSERT needs a function returning void.
    TArrayList base;
    EXPECT_TRUE(LoadBase(file, base, password));
    TXLSheet sheet;
    for (int t = 0; t < base.TableCount; ++t) {
        ShowTable(base, t, sheet);
        StoreTable(base, t, sheet);
    }
    std::string out;
    EXPECT_TRUE(WriteBaseBytes(base, out));
    return out;
}

std::string WriterOnly(const QString& file, const AnsiString& password = {})
{
    // The writer's own output for the loaded file, without the sheet: the bytes the sheet must not
    // change.
    TArrayList base;
    EXPECT_TRUE(LoadBase(file, base, password));
    std::string out;
    EXPECT_TRUE(WriteBaseBytes(base, out));
    return out;
}

} // namespace

// The same fixture read, changed by hand the way the sheet changes it, and written.
std::string Expected(const char* name, const std::function<void(TArrayList&)>& change)
{
    // Loads the fixture by name from common/ and applies change before writing, as the sheet would
    // change it.
    TArrayList base;
    EXPECT_TRUE(LoadBase(qltest::dataPath(QString("common/") + name), base, {}));
    change(base);
    std::string out;
    EXPECT_TRUE(WriteBaseBytes(base, out));
    return out;
}

// The sheet keeps no character set: every format comes back with charset 0.
void ZeroCharsets(TArrayList& base)
{
    // Only entries that own their format are touched; a sharer holds no format of its own.
    for (int t = 0; t < base.TableCount; ++t)
        for (TCellEntry& e : *base.Lists[size_t(t)])
            if (e.Object && e.Object->SharedFormat < 0 && e.Object->Formating)
                e.Object->Formating->Fonts.Charset = 0;
}

// Three fixtures give the writer's own bytes through the sheet, and two of them the file's exact
// bytes as well; the enciphered copies, read with their password, give the same bytes as the plain
// two-by-two file.
TEST(SheetTransferFixtures, UnchangedBytes)
{
    // Titles with sizes, a table without sizes, a data block on a text cell, an edit lock.
    for (const char* name : { "titles.mb", "data_block.mb", "long_edit_password.mb" }) {
        const QString file = qltest::dataPath(QString("common/") + name);
        EXPECT_EQ(ThroughSheet(file), WriterOnly(file)) << name;
    }
    for (const char* name : { "titles.mb", "data_block.mb" }) {
        const QString file = qltest::dataPath(QString("common/") + name);
        EXPECT_EQ(ThroughSheet(file), qltest::readFileBytes(file)) << name;
    }
    // Enciphered copies: the same cells under a password.
    for (const char* name : { "two_by_two_secret128.mb", "two_by_two_secret40.mb" }) {
        const QString file = qltest::dataPath(QString("common/") + name);
        EXPECT_EQ(ThroughSheet(file, "secret"), ThroughSheet(qltest::dataPath("common/two_by_two.mb"))) << name;
    }
}

TEST(SheetTransferFixtures, ChangesTheSheetMakes)
{
    TXLSheet fresh;
    // The default sizes of a fresh sheet are what a table stored without sizes gets back.
    const int w = fresh.ColDefWidth();
    const int h = fresh.RowDefHeight();
    // Stored sizes are always written back: a table read without them gets the sheet's sizes.
    EXPECT_EQ(ThroughSheet(qltest::dataPath("common/two_by_two.mb")), Expected("two_by_two.mb", [&](TArrayList& b) {
        b.Tables[0].ColWidths = { w, w };
        b.Tables[0].RowHeights = { h, h };
    }));
    // Fixed data lengths: texts come back as the file gives them, without padding; charsets
    // become 0.
    EXPECT_EQ(ThroughSheet(qltest::dataPath("common/mode2_fixed.mb")),
        Expected("mode2_fixed.mb", [](TArrayList& b) { ZeroCharsets(b); }));
    EXPECT_EQ(ThroughSheet(qltest::dataPath("common/mode3_shared.mb")), Expected("mode3_shared.mb", [](TArrayList& b) {
        ZeroCharsets(b);
        TCellList& cells = *b.Lists[0];
        // The line between two cells is one line of the sheet: cell 2's left line is cell 1's
        // right line, so cell 1 no longer has the format of cell 0 and stops sharing it.
        auto own = std::make_shared<TFormating>(*cells[0].Object->Formating);
        own->BorderStyles[sRight] = 1;
        own->BorderColors[sRight] = 0x123456;
        cells[1].Object->SharedFormat = -1;
        cells[1].Object->Formating = own;
        // An integer cell shows its number, not the stored text.
        cells[2].Text = "42";
        // The range reaches beyond the one-row table: clipped to one cell it is no range.
        cells[2].Object->MergeRect = { -1, -1, -1, -1 };
    }));
    // Cell 0's range is dropped on the way through the sheet, so the expected base clears it too.
    EXPECT_EQ(
        ThroughSheet(qltest::dataPath("common/merge_no_marker.mb")), Expected("merge_no_marker.mb", [](TArrayList& b) {
            ZeroCharsets(b);
            (*b.Lists[0])[0].Object->MergeRect = { -1, -1, -1, -1 };
        }));
}

TEST(SheetTransfer, PictureKeptInBaseWithoutFormats)
{
    // The writer stores a picture block whether or not the base keeps formats, and the sheet
    // shows it either way; storing back must not drop it.
    const QByteArray png = qltest::pngBytes(3, 2, Qt::red);
    TArrayList base = OneTable(1, 1, 1, false);
    PutCell(base.Lists[0], 0, "", true, true, PictureObj("TPNGObject", png));
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    StoreTable(base, 0, sheet);
    // The base keeps no formats, so none is stored, while the picture data itself is kept.
    const TGridObj* obj = GetCellObjAt(base.Lists[0], 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->CellKind, TCellKind::Picture);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(obj->Data.get()), size_t(obj->DataSize)),
        PictureData("TPNGObject", std::string_view(png.constData(), size_t(png.size()))));
    EXPECT_EQ(obj->Formating, nullptr);
}

TEST(SheetTransfer, CyrillicTextKeepsItsBytes)
{
    // The sheet holds the base's Windows-1251 bytes; widgets read them as QString.
    TArrayList base = OneTable(1, 1);
    // Titles and cell text are byte strings in the base's code page; the sheet must show them as
    // text and give back the same bytes.
    base.Tables[0].HasTitles = 1;
    base.Tables[0].ColTitles = { "", "\xD1\xF3\xEC\xEC\xE0" };
    base.Tables[0].RowTitles = { "\xC8\xF2\xEE\xE3" };
    (*base.Lists[0])[0].Text = "\xCF\xF0\xE8\xE2\xE5\xF2";
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    EXPECT_EQ(sheet.FindCell(0, 0)->AsStringText(), QString::fromUtf8("Привет"));
    EXPECT_EQ(sheet.FindCell(0, -1)->AsStringText(), QString::fromUtf8("Сумма"));
    StoreTable(base, 0, sheet);
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 0), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(base.Tables[0].ColTitles[1], "\xD1\xF3\xEC\xEC\xE0");
    EXPECT_EQ(base.Tables[0].RowTitles[0], "\xC8\xF2\xEE\xE3");
}

TEST(SheetTransfer, FixedLengthsWithoutTitles)
{
    // Fixed lengths without titles: one title row for the lengths and no title column.
    TArrayList base = OneTable(2, 1, 2);
    base.Tables[0].FieldLengths = { 4, 6 };
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    EXPECT_EQ(sheet.TitleRows(), 1);
    EXPECT_EQ(sheet.TitleCols(), 0);
    EXPECT_EQ(sheet.FindCell(1, -1)->GetAsString(), "6");
    // A length typed with spaces around the 2 stores as 2; the texts c0 and c1 stay whole, since
    // two characters fit lengths 2 and 6.
    sheet.GetCell(0, -1)->SetAsString(" 2 ");
    StoreTable(base, 0, sheet);
    EXPECT_EQ(base.Tables[0].FieldLengths, (std::vector<int32_t> { 2, 6 }));
    EXPECT_TRUE(base.Tables[0].ColTitles.empty());
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 0), "c0");
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 1), "c1");
}

// Cells filled from equal stored formats share their font and format in the sheet; changing
// one cell's font in place leaves the others' stored formats as they were.
TEST(SheetTransfer, EqualFormatsShareAndOneCellChangesAlone)
{
    // Each of the six objects holds its own equal copy of the format, so any sharing in the sheet
    // comes from the transfer finding them equal.
    TArrayList base = OneTable(3, 2, 1);
    for (int i = 0; i < 6; ++i) {
        auto obj = KindObj(2);
        obj->Format = "0.00";
        obj->Formating = std::make_shared<TFormating>(TFormating::Default());
        obj->Formating->Fonts.Size = 12;
        obj->Formating->Fonts.Style = 1;
        (*base.Lists[0])[size_t(i)].Object = std::move(obj);
    }
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    TXLCell* first = sheet.GetCell(0, 0);
    // Index i is column i % 3 and row i / 3, so index 4 is (1, 1).
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(sheet.GetCell(i % 3, i / 3)->SharesExtraWith(*first)) << i;
    EXPECT_EQ(first->FontInForce().GetSize(), 12);
    // Style 1 shows as bold.
    EXPECT_TRUE(first->FontInForce().GetStyle().Contains(fsBold));

    // The font of (1, 1), index 4, is changed in place; only entry 4 stores size 20, and the other
    // five keep 12.
    sheet.GetCell(1, 1)->GetFont()->SetSize(20);
    StoreTable(base, 0, sheet);
    for (int i = 0; i < 6; ++i) {
        const TGridObj* obj = GetCellObjAt(base.Lists[0], i);
        ASSERT_TRUE(obj && obj->Formating) << i;
        EXPECT_EQ(obj->Format, "0.00") << i;
        EXPECT_EQ(obj->Formating->Fonts.Size, i == 4 ? 20 : 12) << i;
        EXPECT_EQ(obj->Formating->Fonts.Style, 1) << i;
    }
}

TEST(SheetTransfer, FormatsFirstSeenLateAreSharedWithTheirFirstOwnerInMode3)
{
    // Rows coloured so that formats first appear late and recur far apart; each cell shares the
    // first cell of the first row of its colour.
    const int cols = 3;
    // Later rows repeat earlier colours, and the fourth colour first appears at row 7.
    const uint32_t colours[] = { 0xA, 0xB, 0xA, 0xC, 0xB, 0xC, 0xA, 0xD, 0xD, 0xB };
    const int rows = int(std::size(colours));
    TArrayList base = OneTable(cols, rows, 3);
    TXLSheet sheet;
    ShowTable(base, 0, sheet);
    auto colourRows = [&](TXLSheet& s) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                s.GetCell(c, r)->SetColor(colours[size_t(r)]);
    };
    // The owner is the first cell of the first row with the same colour: index 13 is row 4, whose
    // colour first appears in row 1, so its owner is 3; index 1, in a first row, shares that row's
    // cell 0.
    auto expectedOwner = [&](int index) {
        const int row = index / cols;
        int first = 0;
        while (first < row && colours[size_t(first)] != colours[size_t(row)])
            ++first;
        return first * cols;
    };
    colourRows(sheet);
    StoreTable(base, 0, sheet);
    for (int i = 0; i < cols * rows; ++i) {
        SCOPED_TRACE(i);
        const int owner = expectedOwner(i);
        // The owner itself reads -1 and every other cell names its owner's index; each cell reads
        // back its row's colour.
        EXPECT_EQ(SharedFormatOf(base.Lists[0], i), owner == i ? -1 : owner);
        const TGridObj* obj = GetCellObjAt(base.Lists[0], i);
        ASSERT_TRUE(obj && obj->Formating);
        EXPECT_EQ(uint32_t(obj->Formating->Color), colours[size_t(i / cols)]);
    }

    // Stored again with only filled cells: the unfilled first row keeps its stored format
    // (colour A) whatever the sheet now shows there, and later rows of colour A still share it.
    for (int c = 0; c < cols; ++c) {
        // Row 0 is recoloured but unfilled, so the only-filled store keeps its stored colour and
        // the later rows of that colour still share cell 0.
        sheet.GetCell(c, 0)->SetColor(0xE);
        sheet.GetCell(c, 0)->SetFilled(false);
    }
    StoreSheetToTable(true, base, base.Lists[0], base.Tables[0], "T", sheet);
    for (int i = 0; i < cols * rows; ++i) {
        SCOPED_TRACE(i);
        const int owner = expectedOwner(i);
        EXPECT_EQ(SharedFormatOf(base.Lists[0], i), owner == i ? -1 : owner);
        const TGridObj* obj = GetCellObjAt(base.Lists[0], i);
        ASSERT_TRUE(obj && obj->Formating);
        EXPECT_EQ(uint32_t(obj->Formating->Color), colours[size_t(i / cols)]);
    }
}

// An object's empty formula, link, format and hint clear what the cell had, each alone; a text
// on a cell without one is taken. Empty texts on a cell without them are not written at all.
TEST(SheetTransfer, EmptyTextsOfAnObjectClearTheCells)
{
    struct Case {
        const char* name;
        // Each case sets one text of an object and reads the same text back from the cell.
        std::function<void(TGridObj&)> set;
        std::function<std::string(TXLCell&)> read;
    };
    const Case cases[] = {
        { "formula", [](TGridObj& o) { o.Formula = "=1"; }, [](TXLCell& c) { return c.GetFormula(); } },
        { "link", [](TGridObj& o) { o.RelationShipDb = "b.mb;1"; },
            [](TXLCell& c) { return c.GetRelationShipDb(); } },
        { "format", [](TGridObj& o) { o.Format = "0.0"; }, [](TXLCell& c) { return c.GetFormat(); } },
        { "hint", [](TGridObj& o) { o.Hint = "Tag:1"; }, [](TXLCell& c) { return c.GetHint(); } },
    };
    TArrayList base = OneTable(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto with = KindObj(5);
        c.set(*with);
        const auto empty = KindObj(5);
        TXLSheet sheet;
        LoadTableToSheet(base, 0, base.Lists[0], base.Tables[0], sheet);
        ApplyGridObjToSheet(base, 0, with.get(), sheet, 0, 0);
        TXLCell* cell = sheet.GetCell(0, 0);
        const std::string text = c.read(*cell);
        EXPECT_FALSE(text.empty());
        ApplyGridObjToSheet(base, 0, empty.get(), sheet, 0, 0);
        // The same cell object is kept: the empty texts clear it in place.
        ASSERT_EQ(sheet.GetCell(0, 0), cell);
        EXPECT_EQ(c.read(*cell), "");
        // Clearing the hint also drops the prHint property, not only its text.
        EXPECT_FALSE(cell->GetProps().Contains(prHint));
        ApplyGridObjToSheet(base, 0, with.get(), sheet, 0, 0);
        EXPECT_EQ(c.read(*cell), text);

        // A cell without texts given none tells nothing.
        int changes = 0;
        // Changes are counted from after the first empty apply on (1, 0), since that one may still
        // change the cell; the second apply must report none.
        sheet.OnCellChanged = [&](QObject*, TXLCell*, int, int) { ++changes; };
        ApplyGridObjToSheet(base, 0, empty.get(), sheet, 1, 0);
        const int made = changes;
        ApplyGridObjToSheet(base, 0, empty.get(), sheet, 1, 0);
        EXPECT_EQ(changes, made);
        EXPECT_EQ(c.read(*sheet.GetCell(1, 0)), "");
    }
}
