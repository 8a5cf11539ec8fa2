#pragma once
// A small editor window stand-in for the formula tests: a shown sheet and a document of two
// tables, as drawn below (the formula cell is (0,5) unless a case says otherwise).
//
//   shown sheet "Sales"          col 0    1     2      3                       4 (hint Tag:5)  5   6           7        8
//     row 0                      5        7     abc    a;b                     42              10  C:\dir\$x   x#C1R0   <?
//     row 1                      (empty)  1,5   #C0R0  {${system('echo ...')}}
//     row 2                      x"y
//   stored "Sales":  (0,0) 4 (older than the sheet)
//   stored "Stock":  2 x 2: (0,0) 100, (1,0) 200, (0,1) 77 with hint "tag:7"
#include "FunctionLibrary.h"
#include "LinkedCells.h"
#include "XLSheet.h"

#include <vector>

namespace ql::kelmo::formulatest {

class FakeEditor : public ILinkedCellHost {
public:
    FakeEditor();

    TXLSheet& ShownSheet() override { return sheet; }
    int ShownTableIndex() const override { return shownTable; }
    int FindTabIndex(std::string_view table) const override { return FindListIndex(tabs, table); }
    TArrayList& Document() override { return document; }
    void MarkModified() override { ++modifiedMarks; }

    void SetSheetText(int col, int row, std::string_view text);
    AnsiString SheetText(int col, int row);
    void SetStored(int table, int col, int row, std::string_view text, std::string_view hint = {});
    AnsiString StoredText(int table, int col, int row) const;

    TXLSheet sheet;
    TArrayList document;
    std::vector<AnsiString> tabs { "Sales", "Stock" };
    int shownTable = 0;
    int modifiedMarks = 0;
};

// A library of (name, script) entries, flags "0".
TArrayList MakeLibrary(const std::vector<std::pair<AnsiString, AnsiString>>& entries);

} // namespace ql::kelmo::formulatest
