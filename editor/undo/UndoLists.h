#pragma once
// The undo and redo lists of an editor window.
//
// Each list is a vector of entries with a position: the index of the newest valid entry, -1
// when there is none. Entries above the position stay where they are: an undo leaves the
// undone steps above the undo position, and a redo moves the position back up over them
// instead of recording them anew. A push writes at position + 1, over whatever lies there.
//
// An entry is either a cell step (the cell's text and a snapshot of its stored attributes,
// with its own format) or a group marker: N > 0 says that the N cell steps directly below it
// are one action. The marker is a count, not a text, so that no cell text can pass for one;
// its text "index N" is only what a list shows.
//
// Invariants (CheckUndoList): -1 <= Index < size; a marker's group fits below it.
// After every change of a list OnUndoChanged (TableFunc.h) is called.
#include "TableFunc.h"
#include "XLTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

class TXLSheet;

struct TUndoEntry {
    AnsiString Text; // the cell's text (a marker: "index N", for display)
    std::unique_ptr<TArrayUndo> Step; // null: an emptied entry, skipped
    int GroupSize = 0; // > 0: a group marker over that many cell steps

    bool IsGroup() const { return GroupSize > 0; }
};

struct TUndoList {
    std::vector<TUndoEntry> Entries;
    int Index = -1;
};

// A window's pair of lists.
struct TUndoLists {
    TUndoList Undo;
    TUndoList Redo;
};

std::unique_ptr<TArrayUndo> NewUndoStep(int col, int row, int tableIndex, std::unique_ptr<TGridObj> cell);

// Records (text, step) at list.Index + 1; with clearOther the other list is emptied (a new
// change ends what could be redone).
void PushUndoText(
    std::string_view text, TUndoList& list, TUndoList& other, std::unique_ptr<TArrayUndo> step, bool clearOther);
// Records a marker over the size steps just pushed; nothing for fewer than two.
void PushGroupMarker(int size, TUndoList& list, TUndoList& other, bool clearOther);

// Records the cells of the rectangle (columns left..right-1, rows top..bottom-1; column by
// column, each from top to bottom) as one action: their texts and attributes as the sheet
// shows them now, formats always included. The redo list is emptied. Cells outside the
// sheet are left out. Answers the number of cells recorded.
int RecordUndoCells(const TArrayList& base, TXLSheet& sheet, int tableIndex, int left, int top, int right, int bottom,
    TUndoLists& lists);
// The same over several rectangles, one after the other, as one action.
int RecordUndoCells(
    const TArrayList& base, TXLSheet& sheet, int tableIndex, const std::vector<TXLRect>& rects, TUndoLists& lists);

// Records what pending holds (an action recorded there ahead, oldest entry first) onto lists as
// if it were recorded there now: the redo list is emptied. pending ends empty. For an action
// whose cells must be taken before it is known whether it changes anything.
void MoveUndoAction(TUndoList& pending, TUndoLists& lists);

// Undoes the newest step or group into the sheet and records what it replaced in the redo
// list; nothing (and no OnUndoChanged) when the undo list has no valid entry.
void UndoCells(const TArrayList& base, TXLSheet& sheet, TUndoLists& lists);
// Redoes the newest undone step or group; nothing when the redo list has no valid entry.
void RedoCells(const TArrayList& base, TXLSheet& sheet, TUndoLists& lists);

// Frees every step of both lists; both positions become -1.
void ClearUndoLists(TUndoLists& lists);

// Empty when the list's structure holds, else what is wrong.
std::string CheckUndoList(const TUndoList& list);

} // namespace ql
