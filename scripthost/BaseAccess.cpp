/*
 * Checks the slot, table and cell numbers that scripts pass, warning the script and giving none or
 * nullptr for any out of range. cellPlace builds on slotBase and tableNumber, then bounds the cell
 * by its table and by how long its cell list may become. The remaining helpers clear shared-format
 * indexes in a base and convert between script arrays and 64-bit integers.
 */
#include "BaseAccess.h"

#include "AnsiText.h"
#include "NumberFormat.h"
#include "ObjectBridge.h"

#include <algorithm>
#include <limits>

namespace ql::basefn {

std::optional<int> slotNumber(int64_t nomer)
{
    // Valid numbers run from 0 to kCount - 1, so 256 or -1 is refused here before any slot is
    // touched.
    if (nomer < 0 || nomer >= BaseSlots::kCount) {
        WarnScript("there is no base slot " + std::to_string(nomer) + "; slots are 0 to 255");
        return std::nullopt;
    }
    return int(nomer);
}

TArrayList* slotBase(TFormCompileAndRun& host, int64_t nomer, bool refuseLocked)
{
    const std::optional<int> n = slotNumber(nomer);
    if (!n)
        return nullptr;
    // Refuses is true only for a slot that is both locked and loaded.
    if (refuseLocked && host.BaseSlotsTable.Refuses(*n)) {
        host.ScriptWarning(
            "the base in slot " + std::to_string(*n) + " is under the edit lock; setpassbase unlocks it");
        return nullptr;
    }
    // Indexing creates the slot's base in its reset state on first use and marks the slot as
    // touched.
    return &host.BaseSlotsTable[*n];
}

std::optional<int> tableNumber(int64_t ntable)
{
    if (ntable < 0 || ntable >= kTableSlots) {
        WarnScript("there is no table " + std::to_string(ntable) + "; tables are 0 to 255");
        return std::nullopt;
    }
    return int(ntable);
}

std::string baseFailure(const BaseFileOutcome& outcome, const QString& fileName)
{
    return toAnsi(BaseFileMessage(outcome, fileName));
}

std::optional<CellPlace> cellPlace(
    TFormCompileAndRun& host, int64_t nomer, int64_t ntable, int64_t x, int64_t y, bool grow)
{
    TArrayList* base = slotBase(host, nomer, true);
    const std::optional<int> table = tableNumber(ntable);
    // Both checks run first, so a bad slot and a bad table each give their own warning.
    if (!base || !table)
        return std::nullopt;
    const TTableObj& t = base->Tables[size_t(*table)];
    if (x < 0 || y < 0 || x >= t.ColCount || y >= t.RowCount) {
        host.ScriptWarning("the cell (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside table "
            + std::to_string(*table) + " of " + std::to_string(t.ColCount) + " columns and "
            + std::to_string(t.RowCount) + " rows");
        return std::nullopt;
    }
    // Both below 2^31, so the product stays far inside 64 bits.
    const int64_t index = x + y * int64_t(t.ColCount);
    const TCellListPtr& list = base->Lists[size_t(*table)];
    // A table without a list counts as having no entries.
    const int64_t existing = list ? int64_t(list->size()) : 0;
    // A write may extend the list up to the larger of its current size and 2^24 entries. For
    // example, in a 5000-column table, cell (0, 4000) has index 20,000,000 and is refused unless
    // the list already holds more entries. A read is only capped at int range.
    const int64_t limit = grow ? std::max(existing, kMaxGrownCells) : int64_t(std::numeric_limits<int>::max());
    if (index >= limit) {
        host.ScriptWarning("the cell (" + std::to_string(x) + ", " + std::to_string(y) + ") lies too far out");
        return std::nullopt;
    }
    return CellPlace { base, *table, int(index), int(x), int(y) };
}

void ownSharedFormats(TArrayList& base)
{
    for (const TCellListPtr& list : base.Lists) {
        if (!list)
            continue;
        for (int i = 0; i < int(list->size()); ++i) {
            // Points a sharer's format at its owner's, where the owner has one.
            if (TGridObj* obj = GetCellObjAt(list, i); obj && obj->SharedFormat >= 0)
                obj->SharedFormat = -1;
        }
    }
}

std::optional<std::vector<int64_t>> arrayNumbers(const ScriptValue& value)
{
    std::vector<std::string> texts;
    if (!ArrayToStringList(value, texts))
        return std::nullopt;
    std::vector<int64_t> numbers;
    numbers.reserve(texts.size());
    for (const std::string& t : texts)
        numbers.push_back(strToInt64Def(fromAnsi(t), 0));
    return numbers;
}

ScriptValue integerArray(const std::vector<int64_t>& values)
{
    ScriptValue a = ScriptValue::array();
    for (const int64_t v : values)
        a.append(ScriptValue::integer(v));
    return a;
}

} // namespace ql::basefn
