#pragma once
// Ordering the texts of one column for the sort command, without a window.
//
// The plan of a sort is a permutation of rows: every row of the range from the first one that
// holds a text to the end of the range gets exactly one source row, so no value (of the key
// column or, when the other columns follow, of any other) is written twice or dropped. Rows
// whose key is empty go after the sorted ones, in their old order.
#include "AnsiText.h"
#include "FormatSettings.h"

#include <vector>

namespace ql::kelmo {

struct TSortEntry {
    AnsiString Text;
    int Row = 0;
};

enum class TSortOrder { Ascending, Descending };

// The numeric quicksort of entries lo..hi: pivot at (lo + hi) div 2, a text that is no number
// counts as 0. Of each exchanged pair the entry that moves from i to j, when it is a number, is
// rewritten in general form with 15 significant digits ("1,50" -> "1,5"); every other entry
// keeps its text. Equal values keep no particular order.
void SortEntriesByNumber(std::vector<TSortEntry>& entries, int lo, int hi, const FormatSettings& fs);
// Case-blind, in the user's locale.
void SortEntriesByText(std::vector<TSortEntry>& entries);

// True when the text reads as a number with the decimal separator of fs.
bool IsSortNumber(const AnsiString& text, const FormatSettings& fs);

struct TRowMove {
    int Target = 0;
    int Source = 0;
    AnsiString Key; // the key column's new text of Target
};

// keys[k] is the key column's text in row top + k. One move per row from the first row that
// holds a text to top + keys.size() - 1; none when no row holds a text. Numeric order when the
// first text is a number, else the text order.
std::vector<TRowMove> PlanColumnSort(
    const std::vector<AnsiString>& keys, int top, TSortOrder order, const FormatSettings& fs);

} // namespace ql::kelmo
