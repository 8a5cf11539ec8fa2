/*
 * Edits a base's tables in place by index arithmetic on each flat cell list. Each row or column
 * edit checks the slot and the line, pads the list to the full grid and detaches shared formats
 * before moving any entry. It then adjusts titles, sizes and field lengths, and finally the line
 * count and CellCount. Slot edits move or swap Lists and Tables together so the two arrays stay
 * aligned. The two parsers share WholeNumber, which accepts blanks around the number and an
 * optional leading plus.
 */
#include "TableEdits.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace ql {

namespace {

// Only the array bounds are checked: a slot at or past TableCount still passes.
bool ValidSlot(int table)
{
    return table >= 0 && table < kTableSlots;
}

// PadTableList creates a missing list, so the dereference always has a list to use.
TCellList& PaddedList(TArrayList& base, int table)
{
    PadTableList(base, table);
    return *base.Lists[size_t(table)];
}

// Entries that share an earlier entry's format name it by index; entries are about to move,
// so each takes the format it shows as its own (the format object itself stays shared).
void DetachSharedFormats(TCellListPtr& list)
{
    for (size_t i = 0; i < list->size(); ++i) {
        TGridObj* obj = (*list)[i].Object.get();
        if (!obj || obj->SharedFormat < 0)
            continue;
        GetCellObjAt(list, int(i)); // points Formating at the owner's format
        obj->SharedFormat = -1;
    }
}

template <class V, class T> void InsertAt(V& v, size_t index, const T& value)
{
    // Index equal to size appends; a shorter vector is left unchanged rather than extended.
    if (index <= v.size())
        v.insert(v.begin() + std::ptrdiff_t(index), value);
}

template <class V> void EraseAt(V& v, size_t index)
{
    if (index < v.size())
        v.erase(v.begin() + std::ptrdiff_t(index));
}

// With titles the sizes start with the title line's.
size_t SizeIndex(const TTableObj& t, int line)
{
    // With titles, row 2's height is at index 3.
    return size_t(line) + (t.HasTitles ? 1 : 0);
}

void Recount(TTableObj& t)
{
    // CellCount follows the grid, not the list, which may hold entries past the grid.
    t.CellCount = t.ColCount * t.RowCount;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// from_chars takes no leading plus, hence its removal. " +12 " gives 12, while "12a", an empty
// text and out-of-range values give none.
std::optional<int> WholeNumber(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

void PadTableList(TArrayList& base, int table)
{
    TCellListPtr& list = base.Lists[size_t(table)];
    if (!list)
        list = std::make_shared<TCellList>();
    const TTableObj& t = base.Tables[size_t(table)];
    // Negative counts count as 0, and the list is never shortened.
    const size_t cells = size_t(std::max(0, t.ColCount)) * size_t(std::max(0, t.RowCount));
    if (list->size() < cells)
        list->resize(cells);
}

TLineEdit InsertTableRow(TArrayList& base, int table, int row, int32_t newSize)
{
    if (!ValidSlot(table))
        return TLineEdit::NoSuchTable;
    TTableObj& t = base.Tables[size_t(table)];
    // row equal to RowCount is refused, so a new row always goes before an existing one.
    if (row < 0 || row >= t.RowCount)
        return TLineEdit::OutsideTable;
    TCellList& list = PaddedList(base, table);
    DetachSharedFormats(base.Lists[size_t(table)]);
    const size_t cols = size_t(t.ColCount);
    // With 3 columns and row 2, the empty row fills entries 6 to 8 and the old row 2 moves to 9 to
    // 11.
    const size_t at = cols * size_t(row);
    // One insert moves every entry once, also when the list has to grow.
    TCellList gap(cols);
    list.insert(
        list.begin() + std::ptrdiff_t(at), std::make_move_iterator(gap.begin()), std::make_move_iterator(gap.end()));
    if (t.HasTitles) {
        // Resizing first makes the insert index valid, so RowTitles ends one longer than the new
        // row count.
        t.RowTitles.resize(size_t(t.RowCount));
        InsertAt(t.RowTitles, size_t(row), AnsiString());
    }
    // The sizes are not padded, so a list too short to hold the index gets no new size.
    InsertAt(t.RowHeights, SizeIndex(t, row), newSize);
    ++t.RowCount;
    Recount(t);
    return TLineEdit::Done;
}

TLineEdit InsertTableColumn(TArrayList& base, int table, int col, int32_t newSize)
{
    if (!ValidSlot(table))
        return TLineEdit::NoSuchTable;
    TTableObj& t = base.Tables[size_t(table)];
    if (col < 0 || col >= t.ColCount)
        return TLineEdit::OutsideTable;
    TCellList& list = PaddedList(base, table);
    DetachSharedFormats(base.Lists[size_t(table)]);
    const size_t cols = size_t(t.ColCount);
    const size_t rows = size_t(t.RowCount);
    TCellList moved;
    moved.reserve(list.size() + rows);
    // Rebuilds row by row: with col 1, a row [a b c] becomes [a, empty, b, c].
    for (size_t r = 0; r < rows; ++r) {
        const auto rowStart = list.begin() + std::ptrdiff_t(r * cols);
        std::move(rowStart, rowStart + std::ptrdiff_t(col), std::back_inserter(moved));
        moved.emplace_back();
        std::move(rowStart + std::ptrdiff_t(col), rowStart + std::ptrdiff_t(cols), std::back_inserter(moved));
    }
    // Entries past the table's cells keep their place after it.
    std::move(list.begin() + std::ptrdiff_t(rows * cols), list.end(), std::back_inserter(moved));
    list.swap(moved);
    if (t.HasTitles) {
        // Index 0 holds the corner title, so column k's title sits at k + 1.
        t.ColTitles.resize(cols + 1);
        InsertAt(t.ColTitles, size_t(col) + 1, AnsiString());
    }
    InsertAt(t.ColWidths, SizeIndex(t, col), newSize);
    if (base.StorageMode == TStorageMode::FixedLength)
        InsertAt(t.FieldLengths, size_t(col), base.DefaultFieldLength);
    ++t.ColCount;
    Recount(t);
    return TLineEdit::Done;
}

TLineEdit DeleteTableRow(TArrayList& base, int table, int row)
{
    if (!ValidSlot(table))
        return TLineEdit::NoSuchTable;
    TTableObj& t = base.Tables[size_t(table)];
    if (row < 0 || row >= t.RowCount)
        return TLineEdit::OutsideTable;
    // Checked before padding, so a refused delete leaves the list untouched.
    if (t.RowCount == 1)
        return TLineEdit::LastLine;
    TCellList& list = PaddedList(base, table);
    DetachSharedFormats(base.Lists[size_t(table)]);
    const size_t cols = size_t(t.ColCount);
    const auto first = list.begin() + std::ptrdiff_t(cols * size_t(row));
    list.erase(first, first + std::ptrdiff_t(cols));
    if (t.HasTitles) {
        t.RowTitles.resize(size_t(t.RowCount));
        EraseAt(t.RowTitles, size_t(row));
    }
    EraseAt(t.RowHeights, SizeIndex(t, row));
    --t.RowCount;
    Recount(t);
    return TLineEdit::Done;
}

TLineEdit DeleteTableColumn(TArrayList& base, int table, int col)
{
    if (!ValidSlot(table))
        return TLineEdit::NoSuchTable;
    TTableObj& t = base.Tables[size_t(table)];
    if (col < 0 || col >= t.ColCount)
        return TLineEdit::OutsideTable;
    if (t.ColCount == 1)
        return TLineEdit::LastLine;
    TCellList& list = PaddedList(base, table);
    DetachSharedFormats(base.Lists[size_t(table)]);
    const size_t cols = size_t(t.ColCount);
    const size_t rows = size_t(t.RowCount);
    // Compacts in place: every entry but those of the column moves to its new index.
    size_t to = 0;
    for (size_t from = 0; from < list.size(); ++from) {
        // Only indexes inside the grid are tested: with 2 rows, 3 columns and col 1, entries 1 and
        // 4 go and any later entries are kept.
        if (from < rows * cols && from % cols == size_t(col))
            continue;
        if (to != from)
            list[to] = std::move(list[from]);
        ++to;
    }
    // Cuts off the moved-from entries left at the end.
    list.resize(to);
    if (t.HasTitles) {
        t.ColTitles.resize(cols + 1);
        EraseAt(t.ColTitles, size_t(col) + 1);
    }
    EraseAt(t.ColWidths, SizeIndex(t, col));
    if (base.StorageMode == TStorageMode::FixedLength)
        EraseAt(t.FieldLengths, size_t(col));
    --t.ColCount;
    Recount(t);
    return TLineEdit::Done;
}

bool RemoveTableSlot(TArrayList& base, int table)
{
    if (!ValidSlot(table))
        return false;
    // Moves each later slot down one, so a table's list and record keep the same index.
    for (int i = table; i + 1 < kTableSlots; ++i) {
        base.Lists[size_t(i)] = std::move(base.Lists[size_t(i) + 1]);
        base.Tables[size_t(i)] = std::move(base.Tables[size_t(i) + 1]);
    }
    base.Lists[kTableSlots - 1].reset();
    base.Tables[kTableSlots - 1] = TTableObj {};
    // A slot past TableCount was not counted, so the count stays.
    if (table < base.TableCount)
        --base.TableCount;
    return true;
}

bool SwapTableSlots(TArrayList& base, int a, int b)
{
    if (!ValidSlot(a) || !ValidSlot(b))
        return false;
    // TableCount is unchanged, even when only one of the two slots is counted.
    std::swap(base.Lists[size_t(a)], base.Lists[size_t(b)]);
    std::swap(base.Tables[size_t(a)], base.Tables[size_t(b)]);
    return true;
}

std::vector<int> ColumnNumbersInTable(std::string_view text, int colCount)
{
    std::vector<int> columns;
    size_t start = 0;
    // Using <= keeps a last piece after a trailing ';': "0;7;2" with 5 columns gives {0, 2}, and
    // an empty text gives none.
    while (start <= text.size()) {
        // With no further ';', the piece runs to the end of the text.
        const size_t end = std::min(text.find(';', start), text.size());
        const std::optional<int> n = WholeNumber(text.substr(start, end - start));
        if (n && *n >= 0 && *n < colCount)
            columns.push_back(*n);
        start = end + 1;
    }
    return columns;
}

std::optional<int> ParseLineCount(std::string_view text)
{
    const std::optional<int> n = WholeNumber(text);
    // Zero and negative counts are refused.
    if (!n || *n <= 0)
        return std::nullopt;
    return n;
}

} // namespace ql
