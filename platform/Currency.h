#pragma once
// Money as the suite stores it: a 64-bit count of ten-thousandths (four fixed decimals), so
// sums of amounts stay exact. Conversions from floating point round half to even.
#include <compare>
#include <cstdint>
#include <optional>

namespace ql {

struct Currency {
    std::int64_t raw = 0; // the amount times 10000

    static constexpr std::int64_t kScale = 10000;

    static constexpr Currency fromRaw(std::int64_t raw) { return Currency { raw }; }
    static constexpr Currency fromInt(std::int64_t units) { return Currency { units * kScale }; }
    // The nearest amount (halves of a ten-thousandth to even); none for NaN or out of range.
    static std::optional<Currency> fromDouble(double value);

    double toDouble() const { return static_cast<double>(raw) / kScale; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;
};

// Round to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4), as the platform's
// rounding does; none for NaN or a result outside 64 bits.
std::optional<std::int64_t> roundHalfEven(double value);

} // namespace ql
