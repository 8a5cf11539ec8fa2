#pragma once
// Internal to the number formatters: a number as decimal digits, value = 0.d1d2d3... x 10^exponent.
#include <cstdint>
#include <string>

namespace ql {

struct DecimalDigits {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;

    // 18 significant digits of the double, as the formatters start from.
    static DecimalDigits fromDouble(double value);
    // value / 10^decimals exactly (currency: decimals 4).
    static DecimalDigits fromScaled(std::int64_t value, int decimals);

    // Half away from zero, on the decimal digits.
    void roundToSignificant(int count);
    void roundToDecimals(int decimals);
    void trim();
};

} // namespace ql
