#include "UndoLists.h"

#include "SheetTransfer.h"
#include "XLPictures.h"
#include "XLSheet.h"

namespace ql {

namespace {

void NotifyUndoChanged()
{
    if (OnUndoChanged)
        OnUndoChanged();
}

void PutEntry(TUndoList& list, TUndoEntry entry)
{
    ++list.Index;
    if (list.Index >= int(list.Entries.size())) {
        list.Entries.push_back(std::move(entry));
        list.Index = int(list.Entries.size()) - 1;
    } else {
        // The step that lay here is freed with the entry it leaves.
        list.Entries[size_t(list.Index)] = std::move(entry);
    }
}

void EmptyList(TUndoList& list)
{
    list.Entries.clear();
    list.Index = -1;
}

bool InSheet(const TXLSheet& sheet, int col, int row)
{
    return col >= -sheet.TitleCols() && col < sheet.ColCount() && row >= -sheet.TitleRows() && row < sheet.RowCount();
}

// What a position shows: a covered one shows nothing of its own.
AnsiString ShownText(TXLSheet& sheet, int col, int row)
{
    if (IsCovered(sheet, col, row))
        return {};
    TXLCell* cell = sheet.FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString();
}

// The cell as the user sees it: an unfilled cell is filled first, or the snapshot would hold
// an empty cell in place of the stored one.
std::unique_ptr<TGridObj> Snapshot(TXLSheet& sheet, int col, int row, TStorageMode mode)
{
    sheet.FillCell(col, row);
    // No list: the snapshot owns its format, never one shared with a stored cell.
    return GridObjFromSheetCell(nullptr, sheet, col, row, true, mode);
}

// The layout the snapshots are applied with: their formats always count.
TArrayList RestoreLayout(const TArrayList& base)
{
    TArrayList layout;
    layout.StorageMode = base.StorageMode;
    layout.WithFormatting = 1;
    return layout;
}

void Restore(const TArrayList& layout, TXLSheet& sheet, const TUndoEntry& entry)
{
    const TArrayUndo& step = *entry.Step;
    const int col = step.Col;
    const int row = step.Row;
    if (!step.Cell || !InSheet(sheet, col, row))
        return;
    const TGridObj& snapshot = *step.Cell;
    ApplyGridObjToSheet(layout, step.TableIndex, &snapshot, sheet, col, row);
    if (IsCovered(sheet, col, row))
        return;
    // The kind may have replaced the cell object.
    TXLCell* cell = sheet.GetCell(col, row);
    if (!cell)
        return;
    // Applying a stored cell only adds protection and pictures; a restore also takes them away.
    TXLCellStyles styles = cell->GetStyles();
    if (!snapshot.Protected && styles.Contains(csProtect)) {
        styles.Exclude(csProtect);
        cell->SetStyles(styles);
    }
    if (snapshot.CellKind == TCellKind::Picture && snapshot.DataSize == 0)
        if (auto* picture = dynamic_cast<TXLCPicture*>(cell))
            picture->Picture().Clear();
    SetWholeText(*cell, entry.Text);
    cell->SetFilled(true);
}

// The positions of the next n cell steps from the top of the list down, newest first; the
// position ends below them. A group marker on top gives n; entries without a step are passed.
std::vector<int> TakeSteps(TUndoList& list)
{
    int n = 1;
    if (list.Entries[size_t(list.Index)].IsGroup()) {
        n = list.Entries[size_t(list.Index)].GroupSize;
        --list.Index;
    }
    std::vector<int> taken;
    while (int(taken.size()) < n) {
        while (
            list.Index >= 0 && (!list.Entries[size_t(list.Index)].Step || list.Entries[size_t(list.Index)].IsGroup()))
            --list.Index;
        if (list.Index < 0)
            break;
        taken.push_back(list.Index);
        --list.Index;
    }
    return taken;
}

AnsiString MarkerText(int size)
{
    return AnsiString("index ") + std::to_string(size);
}

} // namespace

std::unique_ptr<TArrayUndo> NewUndoStep(int col, int row, int tableIndex, std::unique_ptr<TGridObj> cell)
{
    auto step = std::make_unique<TArrayUndo>();
    step->Col = col;
    step->Row = row;
    step->TableIndex = tableIndex;
    step->Cell = std::move(cell);
    return step;
}

void PushUndoText(
    std::string_view text, TUndoList& list, TUndoList& other, std::unique_ptr<TArrayUndo> step, bool clearOther)
{
    PutEntry(list, TUndoEntry { AnsiString(text), std::move(step), 0 });
    if (clearOther)
        EmptyList(other);
    NotifyUndoChanged();
}

void PushGroupMarker(int size, TUndoList& list, TUndoList& other, bool clearOther)
{
    if (size < 2)
        return;
    PutEntry(list, TUndoEntry { MarkerText(size), std::make_unique<TArrayUndo>(), size });
    if (clearOther)
        EmptyList(other);
    NotifyUndoChanged();
}

int RecordUndoCells(const TArrayList& base, TXLSheet& sheet, int tableIndex, int left, int top, int right, int bottom,
    TUndoLists& lists)
{
    return RecordUndoCells(base, sheet, tableIndex, { TXLRect(left, top, right, bottom) }, lists);
}

int RecordUndoCells(
    const TArrayList& base, TXLSheet& sheet, int tableIndex, const std::vector<TXLRect>& rects, TUndoLists& lists)
{
    int recorded = 0;
    for (const TXLRect& rect : rects)
        for (int c = rect.Left; c < rect.Right; ++c)
            for (int r = rect.Top; r < rect.Bottom; ++r) {
                if (!InSheet(sheet, c, r))
                    continue;
                auto snapshot = Snapshot(sheet, c, r, base.StorageMode);
                PushUndoText(ShownText(sheet, c, r), lists.Undo, lists.Redo,
                    NewUndoStep(c, r, tableIndex, std::move(snapshot)), true);
                ++recorded;
            }
    PushGroupMarker(recorded, lists.Undo, lists.Redo, true);
    return recorded;
}

void MoveUndoAction(TUndoList& pending, TUndoLists& lists)
{
    if (pending.Index < 0) {
        EmptyList(pending);
        return;
    }
    for (int i = 0; i <= pending.Index; ++i)
        PutEntry(lists.Undo, std::move(pending.Entries[size_t(i)]));
    EmptyList(lists.Redo);
    EmptyList(pending);
    NotifyUndoChanged();
}

void UndoCells(const TArrayList& base, TXLSheet& sheet, TUndoLists& lists)
{
    TUndoList& undo = lists.Undo;
    TUndoList& redo = lists.Redo;
    if (undo.Index < 0 || undo.Index >= int(undo.Entries.size()))
        return;
    const std::vector<int> taken = TakeSteps(undo);
    // Every cell as it is now goes to the redo list before any is restored: restoring one cell
    // of a merged range changes what its neighbours show.
    for (int i : taken) {
        const TArrayUndo& step = *undo.Entries[size_t(i)].Step;
        const bool inSheet = InSheet(sheet, step.Col, step.Row);
        auto now = inSheet ? Snapshot(sheet, step.Col, step.Row, base.StorageMode) : nullptr;
        PushUndoText(inSheet ? ShownText(sheet, step.Col, step.Row) : AnsiString(), redo, undo,
            NewUndoStep(step.Col, step.Row, step.TableIndex, std::move(now)), false);
    }
    // Oldest first, so a merged range's top-left cell comes back before the cells it covers.
    const TArrayList layout = RestoreLayout(base);
    sheet.WhileChanging([&] {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            Restore(layout, sheet, undo.Entries[size_t(*it)]);
    });
    PushGroupMarker(int(taken.size()), redo, undo, false);
    NotifyUndoChanged();
}

void RedoCells(const TArrayList& base, TXLSheet& sheet, TUndoLists& lists)
{
    TUndoList& undo = lists.Undo;
    TUndoList& redo = lists.Redo;
    if (redo.Index < 0 || redo.Index >= int(redo.Entries.size()))
        return;
    const std::vector<int> taken = TakeSteps(redo);
    const TArrayList layout = RestoreLayout(base);
    // The redo list holds the oldest cell on top: the order the action first changed them.
    sheet.WhileChanging([&] {
        for (int i : taken)
            Restore(layout, sheet, redo.Entries[size_t(i)]);
    });
    // The undo entries the undo left above its position are valid again as they are.
    undo.Index = std::min(undo.Index + int(taken.size()), int(undo.Entries.size()) - 1);
    if (taken.size() > 1)
        PushGroupMarker(int(taken.size()), undo, redo, false);
    NotifyUndoChanged();
}

void ClearUndoLists(TUndoLists& lists)
{
    EmptyList(lists.Undo);
    EmptyList(lists.Redo);
    NotifyUndoChanged();
}

std::string CheckUndoList(const TUndoList& list)
{
    if (list.Index < -1 || list.Index >= int(list.Entries.size()))
        return "position " + std::to_string(list.Index) + " outside " + std::to_string(list.Entries.size())
            + " entries";
    for (size_t i = 0; i < list.Entries.size(); ++i) {
        const TUndoEntry& e = list.Entries[i];
        if (e.GroupSize < 0)
            return "entry " + std::to_string(i) + " has a negative group";
        if (e.IsGroup() && e.GroupSize > int(i))
            return "group of " + std::to_string(e.GroupSize) + " at entry " + std::to_string(i) + " reaches below 0";
        if (e.IsGroup() && e.Step && e.Step->Cell)
            return "group marker at entry " + std::to_string(i) + " holds a snapshot";
    }
    return {};
}

} // namespace ql
