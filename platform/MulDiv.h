#pragma once

namespace ql {

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 for a zero
// denominator or a result outside int (the classic rule that dialog units, font sizes and
// print scaling rely on).
int MulDiv(int number, int numerator, int denominator);

} // namespace ql
