#pragma once
// The numeric change rule of linked cells: when a cell of link kind Increase to OpenDecrease is
// edited to a number, the change (new number minus the number the cell held when editing began, 0
// when that was no number) is added to (Increase, OpenIncrease) or subtracted from (Decrease,
// OpenDecrease) the linked cell,
// whose value counts as 0 when it is no number. A change of 0 writes nothing. Numbers are read
// and written with the system decimal separator; the result is written in general form with
// 15 significant digits.
#include "LinkKind.h"
#include "LinkedCells.h"

#include <optional>
#include <string_view>

namespace ql::kelmo {

// The change of an edit; none when newText is no number.
std::optional<double> EditChange(std::string_view editStartText, std::string_view newText);

// What to write into the linked cell holding linkedText; none when nothing is to be written
// (kind neither adding nor subtracting, new text no number, change 0).
std::optional<AnsiString> LinkedValueAfterEdit(
    TLinkKind kind, std::string_view editStartText, std::string_view newText, std::string_view linkedText);

struct NumericChangeResult {
    bool linkedChanged = false; // kind beyond Open and the new text a number: the window's mark
    bool written = false; // a value went into the linked cell
    // Set when a change was due: how the write went (NotFound and NeedsPassword already when
    // reading the linked cell; nothing is written then).
    std::optional<LinkedWriteOutcome> outcome;
    AnsiString base; // the link's base part as written ('' inside the document)
};

// The rule applied for an edited cell with link text linkText and kind: parses the link,
// reads the linked value and writes the new one under the link's password context. A linked
// cell that cannot be read (no such base or cell, a password not given) is not changed.
NumericChangeResult ApplyNumericChangeRule(ILinkedCellHost* host, TLinkKind kind, std::string_view linkText,
    std::string_view editStartText, std::string_view newText);

} // namespace ql::kelmo
