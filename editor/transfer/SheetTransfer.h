#pragma once
// Moving a table between the base (TArrayList) and the grid's sheet: the table's shape when it
// is shown, one cell's stored attributes when the cell is filled, and the whole sheet back into
// the table before saving.
//
// Every stored cell carries a kind code 0..12 that names its value class and in-place editor:
//   0 plain (nothing changed)   1 text, pick list        2 strings, memo
//   3 strings, mask edit        4 strings, combo box     5 integer       6 double
//   7 currency                  8 date, own editor       9 date, pick list
//   10 boolean                  11 picture               12 hyperlink
// Coordinates are sheet coordinates: data from 0, title lines negative.
#include "TableFunc.h"
#include "XLManager.h"

#include <memory>
#include <string_view>

namespace ql {

class TXLCell;
class TXLSheet;

// Shows the table's shape: counts, sizes, titles and (storage mode 2) the field lengths in
// title row -1. Cells are not copied; the editor fills them one by one. A null list resets the
// sheet.
void LoadTableToSheet(
    const TArrayList& base, int tableIndex, const TCellListPtr& list, const TTableObj& table, TXLSheet& sheet);

// Stores the whole sheet into the table and its cell list (created when null). With onlyFilled,
// cells never filled keep their stored text and object.
void StoreSheetToTable(bool onlyFilled, const TArrayList& base, TCellListPtr& list, TTableObj& table,
    std::string_view name, TXLSheet& sheet);

// Storage mode 2: the field length the store gives column col, from the number in its title
// cell of row -1, else the base's default.
int32_t SheetFieldLength(const TArrayList& base, TXLSheet& sheet, int col);
// A text as a field of that length holds it (cut, without padding) and as the file gives it back.
AnsiString FittedFieldText(std::string_view text, int32_t length);

// Applies one stored cell (null: DefaultGridObj, built on first use) to the sheet cell.
void ApplyGridObjToSheet(
    const TArrayList& base, int tableIndex, const TGridObj* obj, TXLSheet& sheet, int col, int row);

// A new object from the sheet cell, or from the sheet's base client style for (-2, -2).
std::unique_ptr<TGridObj> GridObjFromSheetCell(
    const TCellListPtr& list, TXLSheet& sheet, int col, int row, bool withFormatting, TStorageMode storageMode);

// The kind code of a value class and an editor, both by class name (an empty editor name is no
// editor).
TCellKind CellKindCode(std::string_view valueClassName, std::string_view editorName);
// Sets the value class and editor of the code; codes 0 and above 12 change nothing.
void ApplyCellKind(TXLSheet& sheet, int col, int row, TCellKind kind);

// A position inside a merged range other than its top-left one: its cell object is gone and
// the sheet would hand out the range's top-left cell instead.
bool IsCovered(TXLSheet& sheet, int col, int row);

// Gives the cell a text it reads back whole. A strings cell takes text as lines and gives
// them back without the last line's break, so "abc" CR LF would read "abc": a text that ends
// in a line break gets one more (an empty last line), which leaves it as it was given. A combo
// box's text is its list of choices, which would gain an empty one: it is set as it is.
void SetWholeText(TXLCell& cell, const AnsiString& text);

// An empty sheet of 20 columns and 100 rows of memo cells.
void ResetSheet(TXLSheet& sheet);

// The picture form of a cell's Data: int32 length, the graphic class name, the graphic's bytes.
std::string PictureData(std::string_view className, std::string_view graphic);
// Splits the form; false when it is damaged.
bool SplitPictureData(std::string_view data, std::string_view& className, std::string_view& graphic);

} // namespace ql
