#pragma once
// Field names of an exported DBF table. A DBF field name holds at most 10 bytes and the
// names of a table must differ (without regard to case), while column titles may be long,
// alike or missing. Each column is named by its title, blanks around it dropped, or by its
// number from 1 where the title is empty or the table has no titles; the name is cut to 10
// bytes, and a name already taken gets "_2", "_3", ... in its last bytes.
#include "TableFunc.h"

#include <vector>

namespace ql::impexp {

constexpr size_t kDbfNameBytes = 10;

std::vector<AnsiString> DbfFieldNames(const TTableObj& table, int columnCount);

} // namespace ql::impexp
