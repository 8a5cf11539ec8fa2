/*
 * Plans one base table before any page is written. It claims a table name, names each field from
 * its column title or from its number counted from 1, and measures every cell's exported length
 * into a row-major vector. Columns with a cell longer than kMaxTextBytes start as memo fields.
 * fitRecords then promotes one more column at a time until MeasureRow puts every record within
 * kMaxRowBytes. Each refusal (too many columns, an over-long value, a record that no memo choice
 * fits) is raised while planning.
 */
#include "JetTablePlan.h"

#include "JetFailure.h"
#include "JetRow.h"

#include <algorithm>

namespace ql::jet {

namespace {

// Column c takes the title at ColTitles[c + 1], since entry 0 is skipped, when the table has
// titles and that entry exists. Otherwise the title is empty and ValidName falls back to the
// number c + 1.
std::vector<AnsiString> fieldNames(const TTableObj& table, int columns)
{
    NameSet names;
    std::vector<AnsiString> fields;
    for (int c = 0; c < columns; ++c) {
        const AnsiString number = std::to_string(c + 1);
        AnsiString title;
        if (table.HasTitles && size_t(c + 1) < table.ColTitles.size())
            title = table.ColTitles[size_t(c + 1)];
        fields.push_back(names.claim(ValidName(title, number, NameKind::Field)));
    }
    return fields;
}

// The record bytes each cell costs as a text field and as a memo field (0 when empty).
int textCost(uint32_t length)
{
    return int(length);
}
int memoCost(uint32_t length)
{
    return length == 0 ? 0 : kMemoFieldBytes;
}

// Turns text fields into memo fields until every record fits on a page.
void fitRecords(TablePlan& plan, const std::vector<uint32_t>& lengths)
{
    const int columns = plan.columns();
    const RowShape shape { columns, 0, columns };
    // data[r] is row r's variable bytes under the current memo flags. It is adjusted after each
    // promotion instead of being summed again.
    std::vector<int> data(size_t(plan.rows), 0);
    for (int r = 0; r < plan.rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t n = lengths[size_t(r) * size_t(columns) + size_t(c)];
            data[size_t(r)] += plan.memo[size_t(c)] ? memoCost(n) : textCost(n);
        }
    // Each round finds the row whose measured length most exceeds kMaxRowBytes, taking the first
    // on ties. When no row exceeds it, every record fits and the plan is done.
    for (;;) {
        int worst = -1;
        int worstLength = kMaxRowBytes;
        for (int r = 0; r < plan.rows; ++r) {
            const int length = MeasureRow(shape, data[size_t(r)]).length;
            if (length > worstLength) {
                worst = r;
                worstLength = length;
            }
        }
        if (worst < 0)
            return;
        // Takes the worst row's longest text field, but only one longer than a memo field, since a
        // shorter value would not shrink the record. With lengths 10, 200 and 150 and 12-byte
        // memos, the column holding 200 is picked.
        int best = -1;
        uint32_t bestLength = uint32_t(kMemoFieldBytes);
        for (int c = 0; c < columns; ++c) {
            const uint32_t n = lengths[size_t(worst) * size_t(columns) + size_t(c)];
            if (!plan.memo[size_t(c)] && n > bestLength) {
                best = c;
                bestLength = n;
            }
        }
        // None of that row's text fields is longer than a memo field, so the row is reported by
        // its number counted from 1, together with its length.
        if (best < 0)
            failRecordTooLong(plan.name, worst + 1, worstLength);
        plan.memo[size_t(best)] = true;
        // The promotion covers the whole column, so every row changes by memoCost - textCost,
        // which is 12 - n for a value of n bytes and 0 for an empty cell. Each round sets one more
        // flag, so the loop ends.
        for (int r = 0; r < plan.rows; ++r) {
            const uint32_t n = lengths[size_t(r) * size_t(columns) + size_t(best)];
            data[size_t(r)] += memoCost(n) - textCost(n);
        }
    }
}

} // namespace

size_t ExportedLength(std::string_view storedText)
{
    // Each '\n' is written as CR LF and costs one extra byte, so "a\nb" (3 bytes) exports as 4.
    return storedText.size() + size_t(std::count(storedText.begin(), storedText.end(), '\n'));
}

TablePlan PlanTable(const TArrayList& base, int slot, NameSet& tableNames)
{
    const TTableObj& table = base.Tables[size_t(slot)];
    const TCellListPtr& list = base.Lists[size_t(slot)];
    TablePlan plan;
    plan.slot = slot;
    plan.name = tableNames.claim(ValidName(table.Name, std::to_string(slot + 1), NameKind::Table));
    // A negative ColCount counts as no columns.
    const int columns = std::max(table.ColCount, 0);
    if (columns > kMaxColumns)
        failTooManyColumns(plan.name, columns);
    // A record without fields holds nothing: a table without columns gets none.
    plan.rows = columns == 0 ? 0 : std::max(table.RowCount, 0);
    plan.fields = fieldNames(table, columns);
    plan.memo.assign(size_t(columns), false);

    // Indexed r * columns + c. A cell past the list's end, or any cell when the list is null,
    // keeps length 0.
    std::vector<uint32_t> lengths(size_t(plan.rows) * size_t(columns), 0);
    for (int r = 0; r < plan.rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const size_t index = size_t(r) * size_t(columns) + size_t(c);
            if (!list || index >= list->size())
                continue;
            const size_t n = ExportedLength((*list)[index].Text);
            // Checked before the length is narrowed to uint32_t.
            if (n > kMaxMemoBytes)
                failValueTooLong(plan.name, c + 1, r + 1, n);
            lengths[index] = uint32_t(n);
            // One text beyond a text field makes the whole column a memo before fitting starts.
            if (n > size_t(kMaxTextBytes))
                plan.memo[size_t(c)] = true;
        }
    }
    fitRecords(plan, lengths);
    return plan;
}

} // namespace ql::jet
