/*
 * Multiplies in 64 bits, which no two ints can overflow, then rounds the magnitude and restores
 * the sign. For example, MulDiv(-7, 1, 2) gives (7+1)/2 = 4, then -4.
 */
#include "MulDiv.h"

#include <cstdint>
#include <limits>

namespace ql {

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t a = product < 0 ? -product : product;
    const int64_t d = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    int64_t result = (a + d / 2) / d;
    if (negative)
        result = -result;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return int(result);
}

} // namespace ql
