/*
 * Builds the formula tests' fake editor: a 10 x 10 shown sheet with fixed texts and one hinted
 * cell, and a two-table document with a few stored cells. It also packs (name, script) pairs into
 * a three-list library. Sheet writes mark cells filled. Stored writes place cells by row-major
 * index and keep each table's cell count equal to its list's size.
 */
#include "FormulaFixture.h"

namespace ql::kelmo::formulatest {

FakeEditor::FakeEditor()
{
    sheet.SetColCount(10);
    sheet.SetRowCount(10);
    const struct {
        int col, row;
        const char* text;
    } cells[] = {
        { 0, 0, "5" },
        { 1, 0, "7" },
        { 2, 0, "abc" },
        { 1, 1, "1,5" },
        { 3, 0, "a;b" },
        { 4, 0, "42" },
        { 5, 0, "10" },
        { 0, 2, "x\"y" },
        { 2, 1, "#C0R0" },
        { 7, 0, "x#C1R0" },
        { 8, 0, "<?" },
        { 3, 1, "{${system('echo PWNED')}}" },
        { 6, 0, "C:\\dir\\$x" },
    };
    for (const auto& c : cells)
        SetSheetText(c.col, c.row, c.text);
    // This hint is how the case "=#C-5R-5" finds the "42" of (4,0).
    sheet.GetCell(4, 0)->SetHint("Tag:5");

    document.TableCount = 2;
    document.Tables[0].Name = "Sales";
    document.Tables[0].ColCount = 10;
    document.Tables[0].RowCount = 10;
    document.Tables[1].Name = "Stock";
    document.Tables[1].ColCount = 2;
    document.Tables[1].RowCount = 2;
    SetStored(0, 0, 0, "4");
    SetStored(1, 0, 0, "100");
    SetStored(1, 1, 0, "200");
    // The hint "tag:7" is how "=||Stock#C-7R-7" reaches this "77".
    SetStored(1, 0, 1, "77", "tag:7");
    SetStored(1, 1, 1, "");
}

void FakeEditor::SetSheetText(int col, int row, std::string_view text)
{
    TXLCell* cell = sheet.GetCell(col, row);
    cell->SetAsString(AnsiString(text));
    cell->SetFilled(true);
}

AnsiString FakeEditor::SheetText(int col, int row)
{
    TXLCell* cell = sheet.FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString();
}

void FakeEditor::SetStored(int table, int col, int row, std::string_view text, std::string_view hint)
{
    auto obj = std::make_unique<TGridObj>();
    obj->Hint = hint;
    TCellListPtr& list = document.Lists[size_t(table)];
    const int cols = document.Tables[size_t(table)].ColCount;
    // The index is row-major: (1,1) in the two-column "Stock" goes to 1 + 1 * 2 = 3.
    PutCell(list, col + row * cols, text, true, true, std::move(obj));
    // CellCount follows the list's size, so it can be less than ColCount * RowCount.
    document.Tables[size_t(table)].CellCount = int(list->size());
}

AnsiString FakeEditor::StoredText(int table, int col, int row) const
{
    return GetCellText(document.Lists[size_t(table)], col, row, document.Tables[size_t(table)].ColCount);
}

TArrayList MakeLibrary(const std::vector<std::pair<AnsiString, AnsiString>>& entries)
{
    TArrayList library;
    // With no entries, TableCount stays at its default, which is what Lib::L0 uses.
    if (entries.empty())
        return library;
    library.TableCount = 3;
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry's name, script and "0" flag share index i in the three lists, which ties them
        // together.
        PutCell(library.Lists[kLibraryNames], int(i), entries[i].first, false, true, nullptr);
        PutCell(library.Lists[kLibraryScripts], int(i), entries[i].second, false, true, nullptr);
        PutCell(library.Lists[kLibraryFlags], int(i), "0", false, true, nullptr);
    }
    for (int t = 0; t < 3; ++t)
        library.Tables[size_t(t)].CellCount = int(entries.size());
    return library;
}

} // namespace ql::kelmo::formulatest
