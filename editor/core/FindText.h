#pragma once
// Finding text in the stored tables of a base and replacing it, without a window.
//
// A search goes row by row and in each row column by column, from the cell after a given
// position to the last stored cell of a table (no wrap). Each table is read with its own column
// count, so a hit in another table than the shown one names its own cell. Letter case is
// ignored on both sides; an empty search text matches nothing.
#include "TableFunc.h"

#include <optional>
#include <string_view>

namespace ql::kelmo {

struct TFoundCell {
    int Table = 0;
    int Col = 0;
    int Row = 0;
};

// The first cell of the table after (afterCol, afterRow) whose text contains text.
std::optional<TFoundCell> FindInTable(
    const TArrayList& base, int table, std::string_view text, int afterCol, int afterRow);

// A search in each table from first to last (both included; the window's tab count, not the
// record's TableCount, which is brought up to date only when saving), each from the cell
// after (afterCol, afterRow); the first hit.
std::optional<TFoundCell> FindInTables(
    const TArrayList& base, int first, int last, std::string_view text, int afterCol, int afterRow);

// text with its first occurrence of search (found without regard to case) replaced; text
// itself when search is empty or absent.
AnsiString ReplaceFirstNoCase(std::string_view text, std::string_view search, std::string_view replacement);

} // namespace ql::kelmo
