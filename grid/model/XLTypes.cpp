/*
 * Implements the out-of-line helpers of the grid's shared types: raising EXLGridError and
 * splitting text at the first occurrence of a character.
 */
#include "XLTypes.h"

#include <limits>

namespace ql {

void RaiseGridError(const ql::AnsiString& message)
{
    throw EXLGridError(message);
}

ql::AnsiString TextBeforeChar(std::string_view text, char ch)
{
    const auto pos = text.find(ch);
    return ql::AnsiString(pos == std::string_view::npos ? text : text.substr(0, pos));
}

ql::AnsiString TextAfterChar(std::string_view text, char ch)
{
    const auto pos = text.find(ch);
    return pos == std::string_view::npos ? ql::AnsiString() : ql::AnsiString(text.substr(pos + 1));
}

} // namespace ql
