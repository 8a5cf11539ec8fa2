/*
 * Orders a column's keys for the sort command and turns the result into a plan of row moves.
 * PlanColumnSort splits the keys into texts and the empty rows after the first text, then picks
 * SortEntriesByNumber or SortEntriesByText from the first text alone. SortEntriesByNumber parses
 * every text once into a NumberedEntry, so the quicksort compares doubles instead of reparsing.
 * The sorted entries become moves numbered from the first row that holds a text, with the empty
 * rows appended after them.
 */
#include "ColumnSort.h"

#include "NumberFormat.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace ql::kelmo {
namespace {

// Number is empty for a text that does not parse; Value() then ranks it as 0, so "abc" sorts among
// zeros.
struct NumberedEntry {
    TSortEntry Entry;
    std::optional<double> Number;

    double Value() const { return Number.value_or(0.0); }
};

std::optional<double> sortNumberOf(const AnsiString& text, const FormatSettings& fs)
{
    return strToFloat(fromAnsi(text), fs);
}

void quickSortNumbered(std::vector<NumberedEntry>& list, int lo, int hi, const FormatSettings& fs)
{
    // The smaller part is sorted by recursion, the larger one by the loop: the depth stays
    // logarithmic whatever the input, and the parts are disjoint, so the result is the same.
    while (lo < hi) {
        const double pivot = list[size_t((lo + hi) / 2)].Value();
        int i = lo;
        int j = hi;
        // Hoare partition; after a swap list[j] holds what came from i, and only that entry's text
        // is rewritten (a self-swap when i == j rewrites it too).
        do {
            while (pivot > list[size_t(i)].Value())
                ++i;
            while (pivot < list[size_t(j)].Value())
                --j;
            if (i <= j) {
                std::swap(list[size_t(i)], list[size_t(j)]);
                NumberedEntry& moved = list[size_t(j)];
                if (moved.Number)
                    moved.Entry.Text = toAnsi(floatToStr(*moved.Number, fs));
                ++i;
                --j;
            }
        } while (i <= j);
        // Example: lo=0, hi=9 and the partition ends with j=2, i=4: the left part 0..2 is recursed
        // into, and the loop goes on with lo=4.
        if (j - lo < hi - i) {
            if (lo < j)
                quickSortNumbered(list, lo, j, fs);
            lo = i;
        } else {
            if (i < hi)
                quickSortNumbered(list, i, hi, fs);
            hi = j;
        }
    }
}

} // namespace

bool IsSortNumber(const AnsiString& text, const FormatSettings& fs)
{
    return sortNumberOf(text, fs).has_value();
}

void SortEntriesByNumber(std::vector<TSortEntry>& entries, int lo, int hi, const FormatSettings& fs)
{
    // An empty or one-entry range, or one outside the vector, is left untouched, so no text is
    // rewritten.
    if (lo < 0 || hi >= int(entries.size()) || lo >= hi)
        return;
    std::vector<NumberedEntry> list;
    list.reserve(entries.size());
    // Every entry is parsed and moved, not only lo..hi, because all are moved back afterwards by
    // index.
    for (TSortEntry& entry : entries) {
        const std::optional<double> number = sortNumberOf(entry.Text, fs);
        list.push_back({ std::move(entry), number });
    }
    quickSortNumbered(list, lo, hi, fs);
    for (size_t k = 0; k < list.size(); ++k)
        entries[k] = std::move(list[k].Entry);
}

void SortEntriesByText(std::vector<TSortEntry>& entries)
{
    // The keys are lower-cased as well as compared case-blind; stable_sort keeps equal keys in
    // their old row order.
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, TSortEntry>> keyed;
    keyed.reserve(entries.size());
    for (TSortEntry& entry : entries)
        keyed.emplace_back(fromAnsi(entry.Text).toLower(), std::move(entry));
    std::stable_sort(keyed.begin(), keyed.end(),
        [&collator](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    for (size_t k = 0; k < keyed.size(); ++k)
        entries[k] = std::move(keyed[k].second);
}

std::vector<TRowMove> PlanColumnSort(
    const std::vector<AnsiString>& keys, int top, TSortOrder order, const FormatSettings& fs)
{
    std::vector<TSortEntry> entries;
    std::vector<int> emptyRows;
    int firstRow = -1;
    // Empty keys above the first text get no move at all; those after it are collected to go last.
    for (size_t k = 0; k < keys.size(); ++k) {
        const int row = top + int(k);
        if (keys[k].empty()) {
            if (firstRow >= 0)
                emptyRows.push_back(row);
            continue;
        }
        if (firstRow < 0)
            firstRow = row;
        entries.push_back({ keys[k], row });
    }
    if (entries.empty())
        return {};
    // Only the first text decides: with "5", "x", "2" the numeric sort runs and "x" counts as 0.
    if (IsSortNumber(entries.front().Text, fs))
        SortEntriesByNumber(entries, 0, int(entries.size()) - 1, fs);
    else
        SortEntriesByText(entries);

    const int count = int(entries.size());
    std::vector<TRowMove> moves;
    moves.reserve(size_t(count) + emptyRows.size());
    for (int k = 0; k < count; ++k) {
        // Example: top=5, keys "", "b", "", "a": firstRow=6, entries b(6), a(8), empty row 7.
        // Ascending gives 6<-8 "a", 7<-6 "b"; descending gives 6<-6 "b", 7<-8 "a"; either way 8<-7
        // with an empty key.
        const int target = order == TSortOrder::Ascending ? firstRow + k : firstRow + count - 1 - k;
        moves.push_back({ target, entries[size_t(k)].Row, std::move(entries[size_t(k)].Text) });
    }
    for (size_t k = 0; k < emptyRows.size(); ++k)
        moves.push_back({ firstRow + count + int(k), emptyRows[k], AnsiString() });
    // The moves come out ordered by target row.
    std::sort(moves.begin(), moves.end(), [](const TRowMove& a, const TRowMove& b) { return a.Target < b.Target; });
    return moves;
}

} // namespace ql::kelmo
