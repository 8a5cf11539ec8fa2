// tablebase: the fields of a base's header and of its tables, by code; an even code reads a
// field, the odd code after it writes the field from capt. No code resizes an array: an element
// index must lie inside the array as it is.
#include "BaseAccess.h"
#include "BaseFunctions.h"
#include "ObjectBridge.h"

#include <algorithm>
#include <limits>

namespace ql {

using namespace basefn;

namespace {

// Field codes; the write code of each is one more.
enum class TableField : int64_t {
    TableCount = 0,
    Name = 2,
    ColCount = 4,
    RowCount = 6,
    RowHeight = 8,
    ColWidth = 10,
    WithFormatting = 12,
    StorageMode = 14,
    DefaultFieldLength = 16,
    FontNameLength = 18,
    FormatLength = 20,
    FormulaLength = 22,
    HintLength = 24,
    LinkLength = 26,
    HasTitles = 28,
    ColTitle = 30,
    RowTitle = 32,
    FieldLength = 34,
};
// The write code of FieldLength (34 + 1). tablebaseFunction rejects any code above it, so every
// accepted code maps to one case of the switch.
constexpr int64_t kLastFieldCode = 35;

// Returns a pointer into the array when 0 <= x < size, and otherwise warns and returns null. For
// example, with 3 elements, x = 3 or x = -1 gives null, and the caller then returns an empty
// value.
template <class T> T* elementAt(std::vector<T>& array, int64_t x)
{
    if (x >= 0 && x < int64_t(array.size()))
        return &array[size_t(x)];
    WarnScript("there is no element " + std::to_string(x) + "; the array holds " + std::to_string(array.size()));
    return nullptr;
}

// A 32-bit field: read, or written from a value that must lie in [low, high].
ScriptValue intField(int32_t& field, bool write, int64_t value, int64_t low = std::numeric_limits<int32_t>::min(),
    int64_t high = std::numeric_limits<int32_t>::max())
{
    // A read ignores value and the bounds. A write stores only after the range check, so a
    // rejected value leaves the field as it was and returns an empty value.
    if (!write)
        return ScriptValue::integer(field);
    if (value < low || value > high) {
        WarnScript("the value " + std::to_string(value) + " lies outside " + std::to_string(low) + " to "
            + std::to_string(high));
        return {};
    }
    // The narrowing keeps the value, because every caller's bounds lie within the 32-bit range.
    field = int32_t(value);
    return ScriptValue::boolean(true);
}

// Only a lower bound is passed, so the upper one stays the int32 maximum. A missing element
// returns an empty value for reads and writes alike.
ScriptValue intElement(std::vector<int32_t>& array, int64_t x, bool write, int64_t value, int64_t low)
{
    int32_t* e = elementAt(array, x);
    return e ? intField(*e, write, value, low) : ScriptValue();
}

ScriptValue textField(AnsiString& field, bool write, const std::string& value)
{
    if (!write)
        return ScriptValue::text(field);
    field = value;
    return ScriptValue::boolean(true);
}

ScriptValue flagField(uint8_t& field, bool write, bool value)
{
    if (!write)
        return ScriptValue::boolean(field != 0);
    // Stores only 0 or 1, while a read treats any nonzero byte as true.
    field = value ? 1 : 0;
    return ScriptValue::boolean(true);
}

ScriptValue storageModeField(TArrayList& base, bool write, int64_t value)
{
    if (!write)
        return ScriptValue::integer(StoredByte(base.StorageMode));
    // The clamp keeps the conversion to int in range: 5000000000 becomes 4 before the lookup,
    // while the warning still shows the number as given.
    const std::optional<TStorageMode> mode = StorageModeFromNumber(int(std::clamp<int64_t>(value, 0, 4)));
    if (!mode) {
        WarnScript("there is no storage mode " + std::to_string(value) + "; modes are 1 to 3");
        return {};
    }
    base.StorageMode = *mode;
    return ScriptValue::boolean(true);
}

// ColTitles as a whole, from an array of texts.
ScriptValue replaceColTitles(TTableObj& table, const ScriptValue& capt)
{
    std::vector<std::string> titles;
    if (!ArrayToStringList(capt, titles)) {
        WarnScript("the titles are no array");
        return {};
    }
    // The list takes the array's length and order. When the conversion above fails, the list is
    // left untouched.
    table.ColTitles.assign(titles.begin(), titles.end());
    return ScriptValue::boolean(true);
}

} // namespace

ScriptValue tablebaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    TArrayList* base = slotBase(host, call.integer("nomer"), true);
    const std::optional<int> ntable = tableNumber(call.integer("ntable"));
    const int64_t code = call.integer("Param");
    // An unknown slot or table gives an empty value before the code is checked.
    if (!base || !ntable)
        return {};
    if (code < 0 || code > kLastFieldCode) {
        WarnScript(
            "there is no field code " + std::to_string(code) + "; codes are 0 to " + std::to_string(kLastFieldCode));
        return {};
    }
    // *ntable must index Tables, since no bounds check is made here.
    TTableObj& t = base->Tables[size_t(*ntable)];
    const int64_t x = call.integer("X");
    const ScriptValue& capt = call.value("capt");
    // Odd codes write: code 7 writes RowCount, and code 6 reads it.
    const bool write = code % 2 == 1;
    // Converted once for every code, though reads and text fields do not use it.
    const int64_t number = capt.toInteger();
    // The lowest 32-bit value as lower bound lets row heights and column widths take any 32-bit
    // number.
    constexpr int64_t any = std::numeric_limits<int32_t>::min();

    switch (TableField(code - (write ? 1 : 0))) {
    case TableField::TableCount:
        if (!write)
            return ScriptValue::integer(base->TableCount);
        base->TableCount = *ntable; // the table number is the new count; capt is not read
        return ScriptValue::boolean(true);
    case TableField::Name:
        return textField(t.Name, write, capt.toText());
    case TableField::ColCount:
        return intField(t.ColCount, write, number, 1); // cells are addressed by the column count
    case TableField::RowCount:
        return intField(t.RowCount, write, number, 0);
    case TableField::RowHeight:
        return intElement(t.RowHeights, x, write, number, any);
    case TableField::ColWidth:
        return intElement(t.ColWidths, x, write, number, any);
    case TableField::WithFormatting:
        // WithFormatting and the five length fields below belong to the base, not to table t.
        return flagField(base->WithFormatting, write, capt.toBoolean());
    case TableField::StorageMode:
        return storageModeField(*base, write, number);
    case TableField::DefaultFieldLength:
        return intField(base->DefaultFieldLength, write, number, 0);
    case TableField::FontNameLength:
        return intField(base->FontNameLength, write, number, 0);
    case TableField::FormatLength:
        return intField(base->FormatLength, write, number, 0);
    case TableField::FormulaLength:
        return intField(base->FormulaLength, write, number, 0);
    case TableField::HintLength:
        return intField(base->HintLength, write, number, 0);
    case TableField::LinkLength:
        return intField(base->LinkLength, write, number, 0);
    case TableField::HasTitles:
        return flagField(t.HasTitles, write, capt.toBoolean());
    // A read returns the one title at X. A write replaces the whole list from an array in capt and
    // ignores X.
    case TableField::ColTitle: {
        if (write)
            return replaceColTitles(t, capt);
        AnsiString* title = elementAt(t.ColTitles, x);
        return title ? ScriptValue::text(*title) : ScriptValue();
    }
    case TableField::RowTitle: {
        AnsiString* title = elementAt(t.RowTitles, x);
        // Unlike ColTitle, a write here sets one existing element at X.
        return title ? textField(*title, write, capt.toText()) : ScriptValue();
    }
    case TableField::FieldLength:
        return intElement(t.FieldLengths, x, write, number, 0);
    }
    return {};
}

} // namespace ql
