/*
 * Writes numbers into, or clears, the title column and the row of column titles of the shown
 * sheet. The title row is -2 under fixed-length storage, where row -1 holds the field lengths, and
 * -1 otherwise.
 */
#include "SheetHeader.h"

#include "EditorOptions.h"

#include "XLCell.h"
#include "XLSheet.h"

#include <string>

namespace ql::kelmo {
namespace {

// A title cell the sheet may lack (no title column or row): nothing is written then.
void writeTitle(TXLSheet& sheet, int col, int row, const AnsiString& text)
{
    // Clearing touches only a title cell that already exists, so emptying never creates cells;
    // writing a number creates the cell.
    if (TXLCell* cell = text.empty() ? sheet.FindCell(col, row) : sheet.GetCell(col, row))
        cell->SetAsString(text);
}

bool isTitlePosition(const TXLSheet& sheet, int col, int row)
{
    // Positions outside the sheet's title lines and counts are skipped. An example is row -2 when
    // the sheet has a single title row.
    return col >= -sheet.TitleCols() && row >= -sheet.TitleRows() && col < sheet.ColCount() && row < sheet.RowCount();
}

} // namespace

int ColumnTitleRow(const TArrayList& base)
{
    return base.StorageMode == TStorageMode::FixedLength ? -2 : -1;
}

void NumberHeader(TXLSheet& sheet, const TArrayList& base, int mode)
{
    const int titleRow = ColumnTitleRow(base);
    const auto write = [&sheet](int col, int row, const AnsiString& text) {
        if (isTitlePosition(sheet, col, row))
            writeTitle(sheet, col, row, text);
    };
    sheet.WhileUpdating([&] {
        if (mode == 0 || mode == 1)
            for (int row = 0; row < sheet.RowCount(); ++row)
                write(-1, row, mode == 0 ? AnsiString() : AnsiString(std::to_string(row)));
        if (mode == 0 || mode == 2)
            for (int col = 0; col < sheet.ColCount(); ++col)
                write(col, titleRow, mode == 0 ? AnsiString() : AnsiString(std::to_string(col)));
    });
}

void AutoNumberHeader(TXLSheet& sheet, const TArrayList& base, const TEditorOptions& options, bool clear)
{
    if (!options.CreateHeader)
        return;
    // The numbering option writes both row and column numbers. Clearing happens only when the
    // caller asks for it.
    if (options.NumberHeader) {
        NumberHeader(sheet, base, 1);
        NumberHeader(sheet, base, 2);
    } else if (clear) {
        NumberHeader(sheet, base, 0);
    }
}

} // namespace ql::kelmo
