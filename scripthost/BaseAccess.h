#pragma once
// What the base functions share: the checks of the numbers a script passes, and the slot, table
// and cell they name. Internal to the script host.
#include "Compile.h"
#include "TableFunc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ql::basefn {

// A write may grow a table's cell list up to this many entries (40 bytes each): far beyond the
// bases the editor makes, and far below what would exhaust memory or the file's 32-bit counts.
inline constexpr int64_t kMaxGrownCells = int64_t(1) << 24;

// The slot's number when it lies in 0..255. Each of these checks tells the script why it refuses.
std::optional<int> slotNumber(int64_t nomer);
// The base in slot nomer; nullptr for a number outside 0..255, and, with refuseLocked, for a slot
// that holds a loaded base under the edit lock.
TArrayList* slotBase(TFormCompileAndRun& host, int64_t nomer, bool refuseLocked);
// The table's number when it lies in 0..255.
std::optional<int> tableNumber(int64_t ntable);
// Why a base file could not be read or written, in the interface language, as script text.
std::string baseFailure(const BaseFileOutcome& outcome, const QString& fileName);

// A slot, table and cell a script named, all checked.
struct CellPlace {
    TArrayList* base = nullptr;
    int table = 0;
    int index = 0; // entry in the cell list: X + Y * ColCount
    int col = 0;
    int row = 0;

    TCellListPtr& list() const { return base->Lists[size_t(table)]; }
    const TTableObj& tableObj() const { return base->Tables[size_t(table)]; }
};
// None when the slot refuses or a number lies outside its range; the cell must lie inside its
// table (0 <= X < ColCount, 0 <= Y < RowCount). With grow, the entry must also be one that a
// write may create (an existing entry, or below kMaxGrownCells).
std::optional<CellPlace> cellPlace(
    TFormCompileAndRun& host, int64_t nomer, int64_t ntable, int64_t x, int64_t y, bool grow);

// Inside a slot no cell shares another's format by index: each cell that does gets its owner's
// format object as its own (the object shared, not copied). Called where sharing comes in: after
// a base is read and after it is saved. Changes then copy a format before altering it, so no
// cell's change shows in another cell.
void ownSharedFormats(TArrayList& base);

// A script array's elements as numbers: each read as a text and converted with the platform's
// integer reading, 0 for anything else. None when the value is no array.
std::optional<std::vector<int64_t>> arrayNumbers(const ScriptValue& value);

ScriptValue integerArray(const std::vector<int64_t>& values);

} // namespace ql::basefn
