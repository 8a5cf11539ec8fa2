// Currency amounts near the ends of the 64-bit range: formatting must not overflow on the
// way (the test binary runs under the undefined-behaviour sanitizer).
#include "NumberFormat.h"

#include <gtest/gtest.h>
#include <limits>

using namespace ql;

TEST(CurrencyFormat, AmountsNearTheEndsOfTheRange)
{
    const FormatSettings neutral = FormatSettings::neutral();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t raw;
        const char* expected;
    } cases[] = {
        // 2^62 + 1 ten-thousandths: doubling it overflows (the number-format fuzz input
        // 000100000000000040).
        { (std::int64_t(1) << 62) + 1, "$461,168,601,842,738.79" },
        { -(std::int64_t(1) << 62) - 1, "($461,168,601,842,738.79)" },
        { max, "$922,337,203,685,477.58" },
        { min, "($922,337,203,685,477.58)" }, // shown as the largest amount, one ten-thousandth less
        { -49, "$0.00" }, // below half a cent: no minus
        { -50, "($0.01)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(formatCurrency(Currency::fromRaw(c.raw), neutral), c.expected);
    }
}
