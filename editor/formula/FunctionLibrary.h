#pragma once
// The user function library in memory: one base of three tables for the whole process, entry
// i being cell i of each table (names, scripts, flags "-1"/"0"). Loading it from its file and
// editing it are the library dialog's business; formulas only look names up in it, and an
// empty library (no tables at all) is valid: nothing matches.
#include "TableFunc.h"

#include <optional>
#include <string_view>

namespace ql::kelmo {

constexpr int kLibraryNames = 0;
constexpr int kLibraryScripts = 1;
constexpr int kLibraryFlags = 2;

// The process-wide library. Main thread only.
TArrayList& FunctionLibrary();

// The first entry whose name text contains name, both compared in lower case (the names table
// searched as one column from entry 0, FindCellContaining). None for an empty name.
std::optional<int> FindLibraryEntry(const TArrayList& library, std::string_view name);

// The script text of entry i; '' when the library has no such entry.
AnsiString LibraryScriptAt(const TArrayList& library, int entry);

} // namespace ql::kelmo
