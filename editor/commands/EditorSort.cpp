// The sort of a column of the shown table (one undo step), and the option that lets the other
// columns of each row follow its key, kept in step across its three check marks.
#include "CellSelection.h"
#include "FindSortCommands.h"
#include "ColumnSort.h"
#include "FormEditBase.h"

#include "FormatSettings.h"
#include "SheetTransfer.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>

#include <algorithm>

namespace ql::kelmo {

namespace {

// Marks the sheet changed and the window modified however the sort ends.
struct SortChangeMark {
    TShownTable& table;
    TEditorDocument& document;
    ~SortChangeMark()
    {
        table.MarkChanged();
        document.SetModified(true);
    }
};

} // namespace

void TFormEditBase1::SetUpSortOption()
{
    QAction* popup = Action(QStringLiteral("SortWithStolb"));
    QAction* settings = Action(QStringLiteral("SortWithStolb2"));
    // The Data menu shows the pop-up's item itself.
    popup->setChecked(settings->isChecked());
    connect(popup, &QAction::toggled, settings, &QAction::setChecked);
    connect(settings, &QAction::toggled, popup, &QAction::setChecked);
}

namespace {

// Sorts the current column of the selection.
void SortCurrentColumn(TCommandContext& c, TSortOrder order)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    const int keyCol = w.StringGridTable->GetCurCol();
    if (keyCol < 0 || keyCol >= w.XLSheet1->ColCount())
        return;
    TXLRect range = c.Selection();
    // A single cell sorts its whole column.
    if (range.Width() == 1 && range.Height() == 1)
        range = TXLRect(keyCol, 0, keyCol + 1, w.XLSheet1->RowCount());
    range.Top = std::max(range.Top, 0);
    range.Bottom = std::min(range.Bottom, w.XLSheet1->RowCount());
    if (range.IsEmpty())
        return;

    const bool withOthers = c.Options.SortWithOtherColumns;
    const int left = withOthers ? 0 : keyCol;
    const int right = withOthers ? w.XLSheet1->ColCount() : keyCol + 1;
    // Every cell read or written must hold its stored contents first.
    w.Table().FillRange(TXLRect(left, range.Top, right, range.Bottom));

    const auto textAt = [&w](int col, int row) {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        return cell ? cell->GetAsString() : AnsiString();
    };
    std::vector<AnsiString> keys;
    keys.reserve(size_t(range.Height()));
    for (int r = range.Top; r < range.Bottom; ++r)
        keys.push_back(textAt(keyCol, r));
    std::vector<TRowMove> moves = PlanColumnSort(keys, range.Top, order, formatSettings());
    // Rows at either end that keep their own contents need neither writing nor undo.
    const auto staysPut = [](const TRowMove& m) { return m.Source == m.Target; };
    while (
        !moves.empty() && staysPut(moves.back()) && moves.back().Key == keys[size_t(moves.back().Target - range.Top)])
        moves.pop_back();
    const auto firstMoved = std::find_if(moves.begin(), moves.end(),
        [&](const TRowMove& m) { return !staysPut(m) || m.Key != keys[size_t(m.Target - range.Top)]; });
    moves.erase(moves.begin(), firstMoved);
    if (moves.empty())
        return;
    SortChangeMark mark { w.Table(), w.Document() };
    const int top = moves.front().Target;
    const int bottom = moves.back().Target + 1;

    // The texts of the other columns, as they were, by row of the range.
    std::vector<std::vector<AnsiString>> before(size_t(right - left));
    for (int col = left; col < right; ++col) {
        if (col == keyCol)
            continue;
        std::vector<AnsiString>& column = before[size_t(col - left)];
        column.reserve(size_t(bottom - top));
        for (int r = top; r < bottom; ++r)
            column.push_back(textAt(col, r));
    }
    w.Table().RecordCells(TXLRect(left, top, right, bottom));

    const auto write = [&w, &textAt](int col, int row, const AnsiString& text) {
        if (textAt(col, row) == text)
            return;
        if (TXLCell* cell = w.XLSheet1->GetCell(col, row))
            SetWholeText(*cell, text);
    };
    for (const TRowMove& move : moves) {
        write(keyCol, move.Target, move.Key);
        for (int col = left; col < right; ++col)
            if (col != keyCol)
                write(col, move.Target, before[size_t(col - left)][size_t(move.Source - top)]);
    }
    w.StringGridTable->update();
}

} // namespace

void SortAscending(TCommandContext& c)
{
    SortCurrentColumn(c, TSortOrder::Ascending);
}

void SortDescending(TCommandContext& c)
{
    SortCurrentColumn(c, TSortOrder::Descending);
}

} // namespace ql::kelmo
