/*
 * Formats booleans, integers, floats, scaled integers, decimal text and dates into fixed cell
 * texts, independent of the user's locale. Number and date formatting goes through one static
 * FormatSettings with '.' separators. Plain decimal text is rewritten digit by digit without
 * becoming a double, so no digit is lost. Only other number text, such as exponents, is parsed and
 * printed as a double.
 */
#include "ValueText.h"

#include "NumberFormat.h"

#include <charconv>
#include <cmath>

namespace ql::impexp {
namespace {

// The settings the rule is written in, fixed so that no locale changes a converted file.
const FormatSettings& exchangeSettings()
{
    // Built once, on first use.
    static const FormatSettings fs = [] {
        FormatSettings s = FormatSettings::neutral();
        s.decimalSeparator = u'.';
        s.dateSeparator = u'.';
        s.timeSeparator = u':';
        s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        s.longTimeFormat = QStringLiteral("hh:nn:ss");
        return s;
    }();
    return fs;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "[+-]digits[(.|,)digits]" with at least one digit, as DBF number fields hold them.
bool isPlainDecimal(std::string_view s)
{
    // "5.", ".5" and "-0,0" pass, while "1.5E3", "" and "+" fail, so exponents take the double
    // route.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digits = true;
        else if ((s[i] == '.' || s[i] == ',') && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

AnsiString plainDecimal(std::string_view s)
{
    // s has passed isPlainDecimal, so it is not empty. "-012,50" becomes "-12.5", "-0.00" becomes
    // "0" without a sign, and ".5" becomes "0.5".
    const bool negative = s.front() == '-';
    if (s.front() == '+' || s.front() == '-')
        s.remove_prefix(1);
    const size_t point = s.find_first_of(".,");
    std::string_view whole = s.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // One digit is kept, so "000" becomes "0".
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    AnsiString out;
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos && fraction.empty();
    if (negative && !zero)
        out += '-';
    out += whole.empty() ? std::string_view("0") : whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

} // namespace

AnsiString BooleanText(bool value)
{
    return value ? "True" : "False";
}

AnsiString IntegerText(int64_t value)
{
    return std::to_string(value);
}

AnsiString DoubleText(double value)
{
    // The general form rounds from 18 digits; a value first rounded to 15 from its exact
    // digits loses nothing more there ("-279447.09637509949971" stays "-279447.096375099").
    if (std::isfinite(value) && value != 0) {
        // Scientific form with 14 digits after the point gives 15 significant digits. Reading them
        // back yields the double nearest that rounding, which floatToStr then prints. Zero and
        // non-finite values skip this step.
        char digits[32];
        const std::to_chars_result r
            = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
        double rounded = value;
        if (r.ec == std::errc() && std::from_chars(digits, r.ptr, rounded).ec == std::errc())
            value = rounded;
    }
    return toAnsi(floatToStr(value, exchangeSettings()));
}

AnsiString SingleText(float value)
{
    return toAnsi(floatToStrGeneral(double(value), 7, exchangeSettings()));
}

AnsiString ScaledText(int64_t value, int scale)
{
    const bool negative = value < 0;
    // Through the unsigned magnitude, so that the smallest 64-bit value has one too.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    AnsiString digits = std::to_string(magnitude);
    if (scale > 0) {
        // Pads so that a digit precedes the point. Value 5 at scale 4 becomes "00005", then
        // "0.0005". 180000 at scale 4 becomes "18.0000", which plainDecimal turns into "18".
        if (digits.size() <= size_t(scale))
            digits.insert(0, size_t(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - size_t(scale), 1, '.');
    }
    return plainDecimal((negative ? "-" : "") + digits);
}

AnsiString DecimalText(std::string_view text)
{
    const std::string_view s = TrimmedText(text);
    if (s.empty())
        return {};
    if (isPlainDecimal(s))
        return plainDecimal(s);
    // Commas become points, so "1,5E3" parses. A leading '+' is stepped over because from_chars
    // rejects it. Trailing text, a parse error or an infinite value returns the trimmed text
    // unchanged.
    AnsiString dotted(s);
    for (char& c : dotted)
        if (c == ',')
            c = '.';
    double value = 0;
    const char* first = dotted.data() + (dotted.front() == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, dotted.data() + dotted.size(), value);
    if (ec != std::errc() || end != dotted.data() + dotted.size() || !std::isfinite(value))
        return AnsiString(s);
    return DoubleText(value);
}

AnsiString DateTimeText(DateTime value)
{
    return toAnsi(dateTimeToStr(value, exchangeSettings()));
}

AnsiString TimeText(DateTime value)
{
    return toAnsi(formatDateTime(QStringLiteral("hh:nn:ss"), value, exchangeSettings()));
}

AnsiString DateText(int year, int month, int day)
{
    const std::optional<DateTime> date = encodeDate(year, month, day);
    // A day that does not exist, such as day 31 of month 4, gives an empty text.
    return date ? DateTimeText(*date) : AnsiString();
}

std::string_view TrimmedText(std::string_view s)
{
    // Every byte up to 0x20 trims, including tab, CR, LF and NUL. The unsigned cast keeps bytes
    // above 0x7F, such as Windows-1251 letters.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace ql::impexp
