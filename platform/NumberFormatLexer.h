#pragma once
// The one reading of number format texts: the formatter's analysis, its rendering and the number
// editor all see a format through these tokens, so that a quoted ";" or "%" means the same to
// each of them.
//
//   "positive;negative;zero"   sections split at ";" outside quotes
//   0 #                        digit placeholders (shown always / when significant)
//   .                          decimal point (a second one is a no-op)
//   ,                          digit grouping
//   E+0 E-0 e+0 e-0            exponent; its 0s are the least exponent width, and everything
//                              after it in the section is literal text (an unquoted "%" aside)
//   %                          shown as itself; the section shows its number times 100
//   "x" 'x'                    literal text, ";" and "%" included; an open quote runs to the end
//   anything else              literal text
#include <QString>
#include <vector>

namespace ql {

struct NumberFormatToken {
    enum class Kind { Zero, Hash, Point, Grouping, Exponent, Percent, Literal };
    Kind kind = Kind::Literal;
    QString text; // Literal: the text shown; Exponent: its letter
    bool exponentPlus = false; // "E+": a positive exponent shows its sign
    int exponentWidth = 0; // the 0s after the exponent sign
};

struct NumberFormatSection {
    QString text; // as written, quotes included; an empty section stands for another one
    std::vector<NumberFormatToken> tokens;
    bool percent = false; // an unquoted "%": the number is shown times 100
};

// Every section of the format, at least one.
std::vector<NumberFormatSection> lexNumberFormat(const QString& format);

} // namespace ql
