#pragma once
// Numbers to text and back, the way the suite's platform wrote and read them.
//
// Format strings (formatFloat, formatCurr, formatNumber): up to three sections
// "positive;negative;zero", read by lexNumberFormat (NumberFormatLexer.h).
//   0      digit, shown always          #    digit, shown when significant
//   .      decimal separator (first one) ,    digit grouping with the thousand separator
//   E+0 E-0 e+0 e-0  scientific notation, the number of 0s is the least exponent width
//   "x" 'x' literal text; any other character (%, $, р, blanks...) stands for itself.
// A negative number under the first section gets a leading "-"; an empty negative or zero
// section means the first one; a number that rounds to zero takes the zero section, or
// without one shows no minus. A section without any placeholder shows only its text.
// The number is rounded half away from zero at the last placeholder. An empty format gives
// the general form of floatToStr(). formatFloat and formatCurr show "%" as text only;
// formatNumber also shows the number times 100 under a section that holds an unquoted "%".
//
// Parsers return std::nullopt for text they do not read; they never throw.
#include "Currency.h"
#include "FormatSettings.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace ql {

QString formatFloat(const QString& format, double value, const FormatSettings& fs = formatSettings());
QString formatCurr(const QString& format, Currency value, const FormatSettings& fs = formatSettings());
// The cells' number display: formatFloat, with the percent scaling of the section that the
// number's sign chose (so "0%;0" shows -0.5 as "1", and "0.0%;(0.0%)" as "(50.0%)").
QString formatNumber(const QString& format, double value, const FormatSettings& fs = formatSettings());

// General form with up to `precision` significant digits: fixed point unless the number needs
// more than `precision` integer digits or is below 0.0001, then "1.5E20" / "1E-5".
// NaN and infinities give "NAN", "INF", "-INF".
QString floatToStrGeneral(double value, int precision, const FormatSettings& fs = formatSettings());
// The platform's float-to-text: general form with 15 significant digits ("0.1", "1E20").
QString floatToStr(double value, const FormatSettings& fs = formatSettings());
// Up to four decimals, no trailing zeros, no grouping ("12.5", "-0.0001").
QString currToStr(Currency value, const FormatSettings& fs = formatSettings());
// Amount with the currency symbol, grouping and decimals of the settings ("1 234,50 р.").
QString formatCurrency(Currency value, const FormatSettings& fs = formatSettings());

// Text to float: blanks around, optional sign, digits with the decimal separator of the
// settings, optional exponent ("1,5", "-2E3" under Russian settings). No grouping.
std::optional<double> strToFloat(const QString& text, const FormatSettings& fs = formatSettings());

// Typed numbers. A grouping character is the thousand separator of the settings, and an
// ordinary blank where that is the no-break space (what a keyboard types for it).
bool isDigitGrouping(QChar c, const FormatSettings& fs = formatSettings());

enum class NumberReadOutcome { Read, NotANumber, OutOfRange };
template <typename T> struct NumberRead {
    NumberReadOutcome outcome = NumberReadOutcome::NotANumber;
    T value {};
};

// A number as a user types it or a format writes it: strToFloat's form, where grouping
// characters may stand between the integer digits, each after a digit and followed by exactly
// three digits. "1,234.5" reads; "3,5" and "12,34" are no number (never 35 or 1234), as a
// grouping character typed by mistake for the decimal separator is no thousand. Beyond a
// double's range is out of range, not "no number".
NumberRead<double> readNumber(const QString& text, const FormatSettings& fs = formatSettings());
// readNumber's value, or none: reads back what "#,##0.00" wrote.
std::optional<double> parseFormattedNumber(const QString& text, const FormatSettings& fs = formatSettings());
// readNumber's text as an amount, exact to four decimals (halves to even, as strToCurr).
NumberRead<Currency> readAmount(const QString& text, const FormatSettings& fs = formatSettings());
// A number as a whole number of 32 bits: 2.5 (and NaN) is none, 99999999999999 is out of range.
NumberRead<std::int32_t> wholeNumberOf(double value);
// Text to currency: a float text, rounded exactly to four decimals (halves to even).
std::optional<Currency> strToCurr(const QString& text, const FormatSettings& fs = formatSettings());

// Text to integer as the platform reads it: leading blanks, optional sign, decimal digits or
// hexadecimal after "$" or "0x"; nothing may follow; out of range is a failure.
std::optional<std::int32_t> strToInt(const QString& text);
std::optional<std::int64_t> strToInt64(const QString& text);
inline std::int32_t strToIntDef(const QString& text, std::int32_t def)
{
    return strToInt(text).value_or(def);
}
inline std::int64_t strToInt64Def(const QString& text, std::int64_t def)
{
    return strToInt64(text).value_or(def);
}

// "True"/"False" in any case, or a number (true when not 0).
std::optional<bool> strToBool(const QString& text, const FormatSettings& fs = formatSettings());
inline QString boolToStr(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace ql
