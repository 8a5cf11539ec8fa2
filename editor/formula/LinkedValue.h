#pragma once
// What reading a referenced cell gives: its text, or why there is none.
#include "AnsiText.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ql::kelmo {

enum class LinkedReadStatus : uint8_t {
    Found, // text holds the cell's value ('' for an empty cell)
    NotFound, // no such base, table, row, column or tag
    NeedsPassword, // the other base is enciphered and the password context does not open it
};

struct LinkedRead {
    AnsiString text;
    LinkedReadStatus status = LinkedReadStatus::Found;

    bool found() const { return status == LinkedReadStatus::Found; }
};

// Gives the value of a parsed reference: base file and table as written (either may be empty),
// column and row (both below -1: a tag reference).
using LinkedValueReader = std::function<LinkedRead(std::string_view base, std::string_view table, int col, int row)>;

} // namespace ql::kelmo
