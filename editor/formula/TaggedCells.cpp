#include "TaggedCells.h"

#include "XLSheet.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ql::kelmo {
namespace {

bool hintIsTag(std::string_view hint, std::string_view target)
{
    if (hint.size() != target.size())
        return false;
    for (size_t i = 0; i < hint.size(); ++i) {
        char c = hint[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != target[i])
            return false;
    }
    return true;
}

} // namespace

AnsiString TagHintText(int tag)
{
    return "tag:" + std::to_string(std::llabs(static_cast<long long>(tag)));
}

namespace {

// The first tagged cell in column order. With a document, the cells not filled yet are read from
// the stored cells that will fill them (as the editor's fill does: entry c + r x column count,
// inside the stored counts); without, every cell counts as the sheet holds it.
bool findTagged(TXLCustomSheet& sheet, const TArrayList* document, int tableIndex, int tag, int& col, int& row)
{
    const AnsiString target = TagHintText(tag);
    TXLSection* client = sheet.Section(sClient);
    if (!client)
        return false;
    bool found = false;
    int bestCol = 0;
    int bestRow = 0;
    const auto before = [&](int c, int r) { return !found || c < bestCol || (c == bestCol && r < bestRow); };
    // Only cells that exist can have a hint.
    for (TXLCell* cell : client->AllCells()) {
        if (document && !cell->Filled())
            continue;
        const TXLRect at = cell->GetSheetRect();
        if (at.Left < 0 || at.Top < 0 || at.Left >= sheet.ColCount() || at.Top >= sheet.RowCount())
            continue;
        if (!before(at.Left, at.Top) || !hintIsTag(cell->GetHint(), target))
            continue;
        found = true;
        bestCol = at.Left;
        bestRow = at.Top;
    }
    const bool stored = document && tableIndex >= 0 && tableIndex < kTableSlots && document->Lists[size_t(tableIndex)];
    if (stored) {
        const TCellList& list = *document->Lists[size_t(tableIndex)];
        const TTableObj& table = document->Tables[size_t(tableIndex)];
        const int cols = std::min(table.ColCount, sheet.ColCount());
        const int rows = std::min(table.RowCount, sheet.RowCount());
        for (int c = 0; c < cols && before(c, 0); ++c) {
            for (int r = 0; r < rows && before(c, r); ++r) {
                const int64_t index = int64_t(c) + int64_t(r) * table.ColCount;
                if (index >= int64_t(list.size()))
                    break; // the rest of this column lies beyond the list too
                const TGridObj* obj = list[size_t(index)].Object.get();
                if (!obj || !hintIsTag(obj->Hint.view(), target))
                    continue;
                // A filled cell answers for itself, a covered position through its range's cell.
                if (TXLCell* cell = sheet.FindCell(c, r))
                    if (cell->Filled() || cell->GetSheetRect().Left != c || cell->GetSheetRect().Top != r)
                        continue;
                found = true;
                bestCol = c;
                bestRow = r;
            }
        }
    }
    if (found) {
        col = bestCol;
        row = bestRow;
    }
    return found;
}

} // namespace

bool FindTaggedCellInSheet(TXLCustomSheet& sheet, int tag, int& col, int& row)
{
    return findTagged(sheet, nullptr, -1, tag, col, row);
}

bool FindTaggedCellInSheet(
    TXLCustomSheet& sheet, const TArrayList& document, int tableIndex, int tag, int& col, int& row)
{
    return findTagged(sheet, &document, tableIndex, tag, col, row);
}

bool FindTaggedCellInTable(const TCellListPtr& list, int colCount, int rowCount, int tag, int& col, int& row)
{
    if (!list || colCount <= 0 || rowCount <= 0)
        return false;
    const AnsiString target = TagHintText(tag);
    for (int c = 0; c < colCount; ++c) {
        for (int r = 0; r < rowCount; ++r) {
            const int64_t index = int64_t(c) + int64_t(r) * colCount;
            if (index >= int64_t(list->size()))
                break; // the rest of this column lies beyond the list too
            const TGridObj* obj = (*list)[size_t(index)].Object.get();
            if (obj && hintIsTag(obj->Hint.view(), target)) {
                col = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

} // namespace ql::kelmo
