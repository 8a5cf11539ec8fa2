/*
 * Small helpers: throwing grid errors, splitting text at the first occurrence of a character,
 * testing widget ancestry, and a rounded multiply-then-divide done in 64 bits.
 */
#include "grid/XLTypes.h"

#include <QWidget>
#include <limits>

void RaiseGridError(const ql::AnsiString& message)
{
    throw EXLGridError(message);
}

ql::AnsiString TextBeforeChar(std::string_view text, char ch)
{
    // Without the character, the whole text comes back; "a=b" with '=' gives "a".
    const auto pos = text.find(ch);
    return ql::AnsiString(pos == std::string_view::npos ? text : text.substr(0, pos));
}

ql::AnsiString TextAfterChar(std::string_view text, char ch)
{
    const auto pos = text.find(ch);
    return pos == std::string_view::npos ? ql::AnsiString() : ql::AnsiString(text.substr(pos + 1));
}

bool IsAncestorWindow(const QWidget* first, const QWidget* second)
{
    if (!first)
        return false;
    // The walk starts at second itself, so a widget counts as its own ancestor.
    for (const QWidget* w = second; w; w = w->parentWidget()) {
        if (w == first)
            return true;
    }
    return false;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t a = product < 0 ? -product : product;
    const int64_t d = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    // Rounds the magnitude half up, then restores the sign: 5*1/2 gives 3, -5*1/2 gives -3.
    int64_t result = (a + d / 2) / d;
    if (negative)
        result = -result;
    // A result outside int range returns -1, as a zero denominator does.
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return int(result);
}
