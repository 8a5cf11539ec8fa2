#include "BaseAccess.h"

#include "AnsiText.h"
#include "NumberFormat.h"
#include "ObjectBridge.h"

#include <algorithm>
#include <limits>

namespace ql::basefn {

std::optional<int> slotNumber(int64_t nomer)
{
    if (nomer < 0 || nomer >= BaseSlots::kCount)
        return std::nullopt;
    return int(nomer);
}

TArrayList* slotBase(TFormCompileAndRun& host, int64_t nomer, bool refuseLocked)
{
    const std::optional<int> n = slotNumber(nomer);
    if (!n || (refuseLocked && host.BaseSlotsTable.Refuses(*n)))
        return nullptr;
    return &host.BaseSlotsTable[*n];
}

std::optional<int> tableNumber(int64_t ntable)
{
    if (ntable < 0 || ntable >= kTableSlots)
        return std::nullopt;
    return int(ntable);
}

std::optional<CellPlace> cellPlace(
    TFormCompileAndRun& host, int64_t nomer, int64_t ntable, int64_t x, int64_t y, bool grow)
{
    TArrayList* base = slotBase(host, nomer, true);
    const std::optional<int> table = tableNumber(ntable);
    if (!base || !table)
        return std::nullopt;
    const TTableObj& t = base->Tables[size_t(*table)];
    if (x < 0 || y < 0 || x >= t.ColCount || y >= t.RowCount)
        return std::nullopt;
    // Both below 2^31, so the product stays far inside 64 bits.
    const int64_t index = x + y * int64_t(t.ColCount);
    const TCellListPtr& list = base->Lists[size_t(*table)];
    const int64_t existing = list ? int64_t(list->size()) : 0;
    const int64_t limit = grow ? std::max(existing, kMaxGrownCells) : int64_t(std::numeric_limits<int>::max());
    if (index >= limit)
        return std::nullopt;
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
