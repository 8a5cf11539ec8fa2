#include "TaggedCells.h"

#include "XLSheet.h"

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

bool FindTaggedCellInSheet(TXLCustomSheet& sheet, int tag, int& col, int& row)
{
    const AnsiString target = TagHintText(tag);
    TXLSection* client = sheet.Section(sClient);
    if (!client)
        return false;
    // Only cells that exist can have a hint; the first in column order wins.
    bool found = false;
    int bestCol = 0;
    int bestRow = 0;
    for (TXLCell* cell : client->AllCells()) {
        const TXLRect at = cell->GetSheetRect();
        if (at.Left < 0 || at.Top < 0 || at.Left >= sheet.ColCount() || at.Top >= sheet.RowCount())
            continue;
        if (found && (at.Left > bestCol || (at.Left == bestCol && at.Top >= bestRow)))
            continue;
        if (!hintIsTag(cell->GetHint(), target))
            continue;
        found = true;
        bestCol = at.Left;
        bestRow = at.Top;
    }
    if (found) {
        col = bestCol;
        row = bestRow;
    }
    return found;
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
