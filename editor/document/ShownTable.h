#pragma once
// The table of the document that a window's sheet shows.
//
// A stored table is shown by giving the sheet its shape only; each cell is filled from the
// table when the grid first paints it, when a command reads it (FillRange, FillAll), or when the
// background filler reaches it, so a table of a million cells shows as fast as a small one.
// Title lines are part of the shape and are never filled. Before a save or a switch the sheet is
// stored back into the table (Store). The undo lists belong to the shown table: switching
// tables, changing rows and columns, opening and saving empty them.
//
// The sheet is the window's (scripts reach it through the grid); the grid is not touched here:
// the window takes the sheet from its grid around Show. Destroyed before the sheet, this object
// unhooks itself from it and stops the filler.
#include "TableFunc.h"
#include "UndoLists.h"

#include <QObject>

#include <functional>
#include <vector>

class QTimer;

namespace ql {
class TXLSheet;
struct TXLRect;
} // namespace ql

namespace ql::kelmo {

class TBackgroundFiller;
class TEditorDocument;

class TShownTable : public QObject {
public:
    // Hooks itself into the sheet as its fill handler; the sheet shows table 0 until Show.
    TShownTable(TEditorDocument& document, TXLSheet& sheet, QObject* parent = nullptr);
    ~TShownTable() override;
    TShownTable(const TShownTable&) = delete;
    TShownTable& operator=(const TShownTable&) = delete;

    // The slot of the shown table in the document; -1 while none is (a deleted table).
    int Index() const { return m_index; }
    // The sheet now stands for another slot without being shown again (the table was copied,
    // moved or deleted).
    void SetIndex(int table) { m_index = table; }
    TXLSheet& Sheet() { return m_sheet; }
    // The sheet's counts; rows added get empty cells or wait for the on-demand fill. The new
    // shape is stored with the next store: the table and the document are changed.
    void Resize(int rows, int cols);

    // ---- Showing ----
    // The sheet takes table `table`'s shape; nothing of the table shown before stays (cells,
    // merged ranges, layers, line sizes). narrowTitleColumn: the title column is at most 100
    // wide (the header option). The cells wait for their fill.
    void Show(int table, bool narrowTitleColumn);
    // True while the window puts a table into the sheet (a TShowing lives): selections made
    // then are the program's own.
    bool IsShowing() const { return m_showing > 0; }
    class TShowing {
    public:
        explicit TShowing(TShownTable& table) : m_table(table) { ++m_table.m_showing; }
        ~TShowing() { --m_table.m_showing; }
        TShowing(const TShowing&) = delete;
        TShowing& operator=(const TShowing&) = delete;

    private:
        TShownTable& m_table;
    };

    // ---- Storing ----
    // The sheet differs from the stored table (a change the table has not taken yet).
    bool IsChanged() const { return m_changed; }
    void MarkChanged() { m_changed = true; }
    void SetChanged(bool changed) { m_changed = changed; }
    // A store has something to do: a change, a table never stored (a save would drop it), or
    // the fixed-length method (its texts are cut to the fields as they are stored).
    bool NeedsStore() const;
    // Stores the sheet into the shown table under `name`. While the shape is the stored one,
    // cells never shown keep their stored entries; otherwise every cell is filled first, since
    // the entries move with the shape. Clears the changed flag.
    void Store(const AnsiString& name, bool withTitles);

    // ---- Filling ----
    // The sheet's fill handler: the stored cell at (col, row), or an empty plain cell; no
    // modified mark. Inside a merged range the range's own cell answers.
    void FillCell(int col, int row);
    // Sheet coordinates, column by column. A command that changes cells fills them first:
    // what it wrote into a cell still unfilled would be replaced when the cell is filled.
    void FillRange(const TXLRect& rect);
    // Stops the background filler and fills every cell (before storing, printing, searching).
    void FillAll();
    // Marks the sheet unfilled and starts the background filler 100 ms later.
    void StartBackgroundFill();
    // Stops the background filling and its start (closing, reloading).
    void StopFilling();
    TBackgroundFiller& Filler() { return *m_filler; }
    // The background filler's delayed start (object name "Timer2").
    QTimer& FillStartTimer() { return *m_fillStart; }

    // ---- Undo ----
    TUndoLists& Undo() { return m_undo; }
    // Records the cells (sheet coordinates) before a command changes them, into the table's
    // lists, or for a command that may change nothing into lists of its own.
    void RecordCells(const TXLRect& cells);
    void RecordCells(const TXLRect& cells, TUndoLists& lists);
    // Several rectangles, one after the other, as one step.
    void RecordCells(const std::vector<TXLRect>& rects);
    void ClearUndo();
    // The last recorded step taken back, and the last one taken back done again: the cells go
    // back into the sheet and the step moves to the other list.
    void UndoStep();
    void RedoStep();
    // To be called after every change of the lists: a recorded change marks the sheet and the
    // document changed; then OnUndoChanged.
    void UndoChanged();
    // The window enables its undo and redo items.
    std::function<void()> OnUndoChanged;

private:
    void ResetCellFormat(int col, int row);

    TEditorDocument& m_document;
    TXLSheet& m_sheet;
    TBackgroundFiller* m_filler = nullptr;
    QTimer* m_fillStart = nullptr;
    TUndoLists m_undo;
    int m_index = 0;
    int m_showing = 0;
    bool m_changed = false;
};

} // namespace ql::kelmo
