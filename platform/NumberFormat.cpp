#include "NumberFormat.h"

#include "DecimalDigits.h"
#include "NumberFormatLexer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ql {

// ---------------------------------------------------------------------------------------------
// Currency

std::optional<std::int64_t> roundHalfEven(double value)
{
    // NaN and infinities cannot become an integer, so they yield nullopt.
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // the default rounding mode: to nearest, halves to even
    // The bounds keep the cast defined: -2^63 fits in int64, and 2^63 does not.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

std::optional<Currency> Currency::fromDouble(double value)
{
    // A value whose scaled form is not finite or falls outside int64 yields nullopt.
    const std::optional<std::int64_t> raw = roundHalfEven(value * kScale);
    if (!raw)
        return std::nullopt;
    return Currency { *raw };
}

// ---------------------------------------------------------------------------------------------
// Decimal digits

DecimalDigits DecimalDigits::fromDouble(double value)
{
    // The digits are read as 0.d1d2... times 10^exponent, so 1.2345 is digits "12345" with
    // exponent 1. A zero, including -0.0, stays empty and unsigned.
    DecimalDigits d;
    d.negative = std::signbit(value) && value != 0;
    const double a = std::fabs(value);
    if (a == 0)
        return d;
    // 18 significant digits: as many as the platform kept before rounding.
    char buf[64];
    // Scientific form with 17 decimals, e.g. 1234.5 becomes "1.23450000000000000e+03".
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
    const std::string text(buf, r.ptr);
    const std::size_t e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    // Because the digits are read as 0.d1d2..., e+03 becomes exponent 4. trim then removes the
    // trailing zeros, leaving "12345".
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    d.trim();
    return d;
}

DecimalDigits DecimalDigits::fromScaled(std::int64_t value, int decimals)
{
    DecimalDigits d;
    d.negative = value < 0;
    // Magnitude without overflow for the smallest value.
    const std::uint64_t mag = d.negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    if (mag == 0)
        return d;
    d.digits = std::to_string(mag);
    // Example: raw 12345 with 4 decimals gives digits "12345" and exponent 5-4 = 1, that is
    // 1.2345.
    d.exponent = static_cast<int>(d.digits.size()) - decimals;
    d.trim();
    return d;
}

// Keeps a canonical form: no leading or trailing zeros, and zero as empty digits with exponent 0
// and no sign. Each leading zero removed lowers the exponent, so "00123" with exponent 5 becomes
// "123" with exponent 3, both 123.
void DecimalDigits::trim()
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    digits.erase(0, lead);
    exponent -= static_cast<int>(lead);
    if (digits.empty()) {
        exponent = 0;
        negative = false;
    }
}

void DecimalDigits::roundToSignificant(int count)
{
    if (digits.empty() || count >= static_cast<int>(digits.size()))
        return;
    if (count < 0) {
        *this = DecimalDigits {};
        return;
    }
    // Rounds the magnitude half up. A carry through all nines prepends '1' and raises the
    // exponent: "996" (exponent 3) to 2 digits becomes "100", trimmed to "1" with exponent 4, that
    // is 1000.
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    const bool neg = negative;
    trim();
    if (!digits.empty())
        negative = neg;
}

void DecimalDigits::roundToDecimals(int decimals)
{
    if (digits.empty())
        return;
    // keep is how many leading digits lie at or before the wanted decimal place. Example: 0.0123
    // (digits "123", exponent -1) to 2 decimals gives keep 1, and the '2' rounds down to 0.01.
    // keep below 0 means the value is under half a unit of that place.
    const int keep = exponent + decimals;
    if (keep < 0) {
        *this = DecimalDigits {};
        return;
    }
    if (keep == 0) {
        // Only the rounding digit is left: 0.5 and above becomes one unit of the last place.
        if (digits[0] >= '5') {
            digits = "1";
            // Example: 0.007 to 2 decimals has exponent -2 and keep 0. The '7' rounds up to "1"
            // with exponent -1, that is 0.01.
            exponent = 1 - decimals;
        } else {
            *this = DecimalDigits {};
        }
        return;
    }
    roundToSignificant(keep);
}

// ---------------------------------------------------------------------------------------------
// Formatting

namespace {

using Kind = NumberFormatToken::Kind;

struct SectionInfo {
    int intDigits = 0; // placeholders before the decimal point
    int minInt = 0; // integer digits always shown (from the first 0)
    int fracDigits = 0; // placeholders after the decimal point
    int minFrac = 0; // decimals always shown (up to the last 0)
    bool hasPoint = false;
    bool grouping = false;
    bool scientific = false;
};

// minInt counts from the first integer Zero to the point: Hash, Zero, Hash gives 2. minFrac is the
// position of the last fraction Zero: Zero, Hash, Zero, Hash after the point gives 3.
SectionInfo analyse(const NumberFormatSection& section)
{
    SectionInfo info;
    int firstZero = -1;
    for (const NumberFormatToken& t : section.tokens) {
        switch (t.kind) {
        case Kind::Zero:
        case Kind::Hash:
            if (info.hasPoint) {
                ++info.fracDigits;
                if (t.kind == Kind::Zero)
                    info.minFrac = info.fracDigits;
            } else {
                if (t.kind == Kind::Zero && firstZero < 0)
                    firstZero = info.intDigits;
                ++info.intDigits;
            }
            break;
        case Kind::Point:
            info.hasPoint = true;
            break;
        case Kind::Grouping:
            info.grouping = true;
            break;
        case Kind::Exponent:
            info.scientific = true;
            break;
        case Kind::Percent:
        case Kind::Literal:
            break;
        }
    }
    if (firstZero >= 0)
        info.minInt = info.intDigits - firstZero;
    return info;
}

struct Rendered {
    QString text;
    bool zero = false; // the rounded number is zero
};

// Renders |value| with one section; the sign and the percent scaling are the caller's business.
Rendered renderSection(const NumberFormatSection& section, DecimalDigits num, const FormatSettings& fs)
{
    const SectionInfo info = analyse(section);
    num.negative = false;

    QString intText; // integer digits to show
    QString fracText; // decimals to show
    int exponent = 0;
    // Rounds to as many significant digits as there are placeholders, with at least one integer
    // digit, and picks the exponent so those digits fill the integer places. Example: 12345 with
    // two integer and two fraction placeholders becomes "1235" with exponent 5-2 = 3, shown as
    // 12.35 and exponent 3.
    if (info.scientific) {
        const int intUsed = qMax(info.intDigits, 1);
        num.roundToSignificant(intUsed + info.fracDigits);
        std::string digits = num.digits;
        if (!digits.empty())
            exponent = num.exponent - intUsed;
        // Zero-pads the digits so the substrings below always exist.
        digits.resize(std::max<std::size_t>(digits.size(), intUsed + info.fracDigits), '0');
        intText = QString::fromLatin1(digits.substr(0, intUsed));
        if (info.intDigits == 0 && intText == u"0")
            intText.clear();
        std::string frac = digits.substr(intUsed, info.fracDigits);
        // Trailing fraction zeros beyond minFrac are dropped.
        while (static_cast<int>(frac.size()) > info.minFrac && frac.back() == '0')
            frac.pop_back();
        fracText = QString::fromLatin1(frac);
    } else {
        // Splits the rounded digits around the point. Digits "12" with exponent 3 give integer
        // "120" and no fraction; "5" with exponent -1 gives fraction "05".
        num.roundToDecimals(info.fracDigits);
        std::string intPart;
        std::string fracPart;
        if (!num.digits.empty()) {
            if (num.exponent > 0) {
                intPart = num.digits.substr(0, std::min<std::size_t>(num.exponent, num.digits.size()));
                intPart.resize(num.exponent, '0');
                if (static_cast<int>(num.digits.size()) > num.exponent)
                    fracPart = num.digits.substr(num.exponent);
            } else {
                fracPart = std::string(-num.exponent, '0') + num.digits;
            }
        }
        // For a zero both parts are empty, and minInt and minFrac supply any zeros shown.
        if (static_cast<int>(intPart.size()) < info.minInt)
            intPart.insert(0, info.minInt - intPart.size(), '0');
        if (static_cast<int>(fracPart.size()) < info.minFrac)
            fracPart.resize(info.minFrac, '0');
        intText = QString::fromLatin1(intPart);
        fracText = QString::fromLatin1(fracPart);
    }
    Rendered out;
    // Zero after rounding, so the caller can avoid a lone minus sign.
    out.zero = num.digits.empty();

    const int shown = static_cast<int>(intText.size());
    // Emits the integer digit at position p (1 = units), with a group separator after it.
    auto digitAt = [&](int p) {
        out.text += intText[shown - p];
        // (p-1)%3==0 puts a separator after positions 4, 7 and so on, never after the units digit
        // and never in scientific form.
        if (info.grouping && !info.scientific && p > 1 && (p - 1) % 3 == 0)
            out.text += fs.thousandSeparator;
    };
    // Without integer placeholders the integer digits go where the decimals begin; a section
    // without any placeholder shows no digits at all.
    bool intPending = info.intDigits == 0 && (info.fracDigits > 0 || info.scientific);
    auto flushIntNoPlaceholders = [&]() {
        // A format without integer placeholders still shows the integer digits.
        if (intPending) {
            for (int p = shown; p >= 1; --p)
                digitAt(p);
            intPending = false;
        }
    };

    int intSeen = 0;
    int fracSeen = 0;
    bool afterPoint = false;
    for (const NumberFormatToken& t : section.tokens) {
        switch (t.kind) {
        case Kind::Zero:
        case Kind::Hash:
            if (afterPoint) {
                // Fraction placeholders past the decimals kept in fracText emit nothing.
                if (fracSeen < fracText.size())
                    out.text += fracText[fracSeen];
                ++fracSeen;
            } else {
                const int p = info.intDigits - intSeen; // position this placeholder stands for
                // The first integer placeholder also emits every digit beyond the placeholder
                // count, so 12345 in a three-placeholder section still shows all five digits.
                if (intSeen == 0)
                    for (int q = shown; q > info.intDigits; --q)
                        digitAt(q);
                // A placeholder left of the shown digits emits nothing; required zeros are already
                // in intText through minInt.
                if (p <= shown)
                    digitAt(p);
                ++intSeen;
            }
            break;
        case Kind::Point:
            if (!afterPoint) {
                flushIntNoPlaceholders();
                afterPoint = true;
                // The separator appears only when decimals remain. Zero, Point, Hash, Hash renders
                // 3 as "3".
                if (!fracText.isEmpty())
                    out.text += fs.decimalSeparator;
            }
            break;
        case Kind::Grouping:
            // Grouping takes effect only through analyse; the token's position is ignored.
            break;
        case Kind::Exponent:
            flushIntNoPlaceholders();
            out.text += t.text;
            if (exponent < 0)
                out.text += u'-';
            else if (t.exponentPlus)
                out.text += u'+';
            // The exponent is zero-padded to the token's width, clamped to 1..4.
            out.text += QString::number(std::abs(exponent)).rightJustified(qMin(qMax(t.exponentWidth, 1), 4), u'0');
            break;
        case Kind::Percent:
        case Kind::Literal:
            out.text += t.text;
            break;
        }
    }
    flushIntNoPlaceholders();
    return out;
}

enum class Percent { Literal, Scales };

QString formatDigits(const QString& format, DecimalDigits value, double approx, const FormatSettings& fs,
    Percent percent = Percent::Literal)
{
    const std::vector<NumberFormatSection> sections = lexNumberFormat(format);
    const bool negative = value.negative;
    const bool isZero = value.digits.empty();
    auto given = [&](std::size_t i) { return i < sections.size() && !sections[i].text.isEmpty(); };

    std::size_t index = 0;
    // Zero and negative are judged before rounding. The zero section wins for a zero, and the
    // negative section for a negative, each only when its text is non-empty. Otherwise section 0
    // is used, and it alone gets a minus added below.
    if (isZero && given(2))
        index = 2;
    else if (negative && given(1))
        index = 1;
    const NumberFormatSection& section = sections[index];
    if (percent == Percent::Scales && section.percent && !isZero) {
        value.exponent += 2; // exact in decimal digits
        // approx is scaled as well, since it feeds the general-form fallback.
        approx *= 100;
    }

    // Fixed notation cannot hold more than 18 integer digits: the general form takes over.
    if (!analyse(section).scientific && !isZero && value.exponent > 18)
        return floatToStrGeneral(approx, 15, fs);

    Rendered r = renderSection(section, value, fs);
    // A non-zero value that rounds to zero uses the zero section if one is given. Otherwise it
    // shows the unsigned rendering, even for a negative input.
    if (r.zero && !isZero) {
        if (given(2))
            return renderSection(sections[2], DecimalDigits {}, fs).text;
        return r.text; // no "-0"
    }
    if (negative && index == 0)
        return u'-' + r.text;
    return r.text;
}

QString generalText(DecimalDigits d, int precision, const FormatSettings& fs)
{
    d.roundToSignificant(precision);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(d.digits);
    // Scientific form is used when the integer part needs more than precision digits, or the value
    // is below 0.0001 (exponent under -3). So 0.0001234 prints fixed, and 0.00001234 prints as
    // 1.234E-5.
    if (d.exponent > precision || d.exponent < -3) {
        out += digits[0];
        if (digits.size() > 1)
            out += fs.decimalSeparator + digits.mid(1);
        // The E exponent is one less than the stored exponent because one digit stands before the
        // separator.
        out += u'E' + QString::number(d.exponent - 1);
        return out;
    }
    if (d.exponent <= 0) {
        out += u'0';
        out += fs.decimalSeparator;
        out += QString(-d.exponent, u'0') + digits;
        return out;
    }
    // Zeros fill the places that trimming removed, so "12" with exponent 4 prints 1200.
    if (digits.size() <= d.exponent) {
        out += digits + QString(d.exponent - digits.size(), u'0');
    } else {
        out += digits.left(d.exponent);
        out += fs.decimalSeparator;
        out += digits.mid(d.exponent);
    }
    return out;
}

} // namespace

QString formatFloat(const QString& format, double value, const FormatSettings& fs)
{
    // NaN and infinities are spelled out before any format is consulted.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (format.isEmpty())
        return floatToStr(value, fs);
    return formatDigits(format, DecimalDigits::fromDouble(value), value, fs);
}

QString formatNumber(const QString& format, double value, const FormatSettings& fs)
{
    if (format.isEmpty() || !std::isfinite(value))
        return formatFloat(format, value, fs);
    // Unlike formatFloat, a percent token in the chosen section multiplies the value by 100.
    return formatDigits(format, DecimalDigits::fromDouble(value), value, fs, Percent::Scales);
}

QString formatCurr(const QString& format, Currency value, const FormatSettings& fs)
{
    if (format.isEmpty())
        return currToStr(value, fs);
    // Digits come exactly from the raw value with four decimals, not from the double. The double
    // is used only by the general-form fallback.
    return formatDigits(format, DecimalDigits::fromScaled(value.raw, 4), value.toDouble(), fs);
}

QString floatToStrGeneral(double value, int precision, const FormatSettings& fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return generalText(DecimalDigits::fromDouble(value), qBound(1, precision, 18), fs);
}

QString floatToStr(double value, const FormatSettings& fs)
{
    return floatToStrGeneral(value, 15, fs);
}

QString currToStr(Currency value, const FormatSettings& fs)
{
    // 19 significant digits hold any int64 raw value, so nothing is rounded.
    return generalText(DecimalDigits::fromScaled(value.raw, 4), 19, fs);
}

QString formatCurrency(Currency value, const FormatSettings& fs)
{
    const int decimals = qBound(0, fs.currencyDecimals, 4);
    QString pattern = QStringLiteral("#,##0");
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    // The smallest amount has no positive twin; one ten-thousandth less shows the same.
    const std::int64_t magnitude = value.raw == std::numeric_limits<std::int64_t>::min()
        ? std::numeric_limits<std::int64_t>::max()
        : (value.raw < 0 ? -value.raw : value.raw);
    const QString number = formatCurr(pattern, Currency { magnitude }, fs);
    const QString& cur = fs.currencyString;
    // unit is the raw size of one step in the last shown decimal; 2 decimals give 100.
    std::int64_t unit = 1; // ten-thousandths in the last shown decimal
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    // Rounds half away from zero. The sign first: doubling a large amount would overflow.
    const bool shownAsZero = value.raw < 0 && value.raw > -unit && 2 * -value.raw < unit;
    if (value.raw >= 0 || shownAsZero) {
        // Codes outside the listed cases fall to the default layout.
        switch (fs.currencyFormat) {
        case 1:
            return number + cur;
        case 2:
            return cur + u' ' + number;
        case 3:
            return number + u' ' + cur;
        default:
            return cur + number;
        }
    }
    // Each case places currencyString, the number and the minus or parentheses differently.
    // Unlisted codes use parentheses around currency and number.
    switch (fs.negCurrFormat) {
    case 1:
        return u'-' + cur + number;
    case 2:
        return cur + u'-' + number;
    case 3:
        return cur + number + u'-';
    case 4:
        return u'(' + number + cur + u')';
    case 5:
        return u'-' + number + cur;
    case 6:
        return number + u'-' + cur;
    case 7:
        return number + cur + u'-';
    case 8:
        return u'-' + number + u' ' + cur;
    case 9:
        return u'-' + cur + u' ' + number;
    case 10:
        return number + u' ' + cur + u'-';
    case 11:
        return cur + u' ' + number + u'-';
    case 12:
        return cur + u' ' + u'-' + number;
    case 13:
        return number + u'-' + u' ' + cur;
    case 14:
        return u'(' + cur + u' ' + number + u')';
    case 15:
        return u'(' + number + u' ' + cur + u')';
    default:
        return u'(' + cur + number + u')';
    }
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

bool isDigit(const QString& text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

// A group of digits behind a grouping character: exactly three.
bool groupFollows(const QString& text, qsizetype i)
{
    // So "1,2345" is not read as grouped.
    return isDigit(text, i) && isDigit(text, i + 1) && isDigit(text, i + 2) && !isDigit(text, i + 3);
}

enum class Grouping { Refused, Read };

// Reads sign, digits, decimal separator and exponent into DecimalDigits; with Grouping::Read
// the settings' grouping characters may stand between the digits of the integer part.
std::optional<DecimalDigits> scanNumber(
    const QString& text, const FormatSettings& fs, Grouping grouping = Grouping::Refused)
{
    const QChar decimal = fs.decimalSeparator;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only plain spaces are skipped around the number, not tabs.
    while (i < n && text[i] == u' ')
        ++i;
    DecimalDigits d;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        d.negative = text[i] == u'-';
        ++i;
    }
    std::string digits;
    int intCount = 0;
    bool any = false;
    bool lastWasDigit = false;
    while (i < n) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits += static_cast<char>(c.unicode());
            ++intCount;
            any = true;
            lastWasDigit = true;
        } else if (grouping == Grouping::Read && lastWasDigit && isDigitGrouping(c, fs) && groupFollows(text, i + 1)) {
            lastWasDigit = false;
        } else {
            break;
        }
        ++i;
    }
    if (i < n && text[i] == decimal) {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            digits += static_cast<char>(text[i].unicode());
            any = true;
            ++i;
        }
    }
    // A lone sign or separator has no digits and is rejected; ".5" and "5." are both accepted.
    if (!any)
        return std::nullopt;
    long long exp = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool expNeg = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNeg = text[i] == u'-';
            ++i;
        }
        bool expAny = false;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            // Digits stop accumulating past 100000, so a long exponent cannot overflow the long
            // long.
            if (exp < 100000)
                exp = exp * 10 + (text[i].unicode() - u'0');
            expAny = true;
            ++i;
        }
        if (!expAny)
            return std::nullopt;
        if (expNeg)
            exp = -exp;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return std::nullopt;
    const bool neg = d.negative;
    d.digits = digits;
    // intCount digits stood before the point, so "12.5e1" gives digits "125" with exponent 2+1 =
    // 3, that is 125.
    d.exponent = intCount + static_cast<int>(exp);
    d.trim();
    // The sign survives only for a non-zero value, so "-0" reads as plain 0.
    d.negative = neg && !d.digits.empty();
    return d;
}

std::optional<double> toDouble(const DecimalDigits& d)
{
    if (d.digits.empty())
        return 0.0;
    // Rebuilt as "0.<digits>e<exponent>" so that from_chars does the rounding to double. A range
    // error or a non-finite result gives nullopt.
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
    double value = 0;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || !std::isfinite(value))
        return std::nullopt; // out of range
    return value;
}

// Exact to four decimals, halves to even; none beyond the currency's range.
std::optional<Currency> toCurrency(const DecimalDigits& d)
{
    if (d.digits.empty())
        return Currency {};
    // Whole ten-thousandths, then the rest decides the rounding (halves to even).
    const int keep = d.exponent + 4;
    // More than 19 whole digits cannot fit an int64; a 19-digit value is checked against the limit
    // below.
    if (keep > 19)
        return std::nullopt;
    // keep below 0 means a value under 0.00001, less than half a ten-thousandth, so it rounds to
    // zero.
    if (keep < 0)
        return Currency {};
    std::string whole = d.digits.substr(0, std::min<std::size_t>(keep, d.digits.size()));
    whole.resize(keep, '0');
    const std::string rest = keep < static_cast<int>(d.digits.size()) ? d.digits.substr(keep) : std::string();
    unsigned long long mag = 0;
    if (!whole.empty()) {
        const std::from_chars_result r = std::from_chars(whole.data(), whole.data() + whole.size(), mag);
        if (r.ec != std::errc())
            return std::nullopt;
    }
    // Exact halves go to even: 0.00005 has mag 0 and stays 0, while 0.00015 has mag 1, which is
    // odd, and becomes 2.
    if (!rest.empty()) {
        const bool above = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && !above;
        if (above || (half && (mag & 1)))
            ++mag;
    }
    // The negative limit is one larger because int64's smallest value has no positive twin.
    const unsigned long long limit = d.negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (mag > limit)
        return std::nullopt;
    return Currency { d.negative ? static_cast<std::int64_t>(0 - mag) : static_cast<std::int64_t>(mag) };
}

// Spaces are allowed only before the sign, then "$" or "0x" selects hex. Trailing spaces, grouping
// and decimals are all rejected.
template <typename Int> std::optional<Int> scanInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it is rejected.
    if (i == n)
        return std::nullopt;
    using U = std::make_unsigned_t<Int>;
    // The negative limit is one larger, so "-2147483648" fits Int32 while "2147483648" does not.
    const U limit = negative ? U(std::numeric_limits<Int>::max()) + 1 : U(std::numeric_limits<Int>::max());
    U value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        // Checked before multiplying, so value*base+digit never exceeds limit or wraps.
        if (value > (limit - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    if (negative)
        return static_cast<Int>(U(0) - value);
    return static_cast<Int>(value);
}

} // namespace

std::optional<double> strToFloat(const QString& text, const FormatSettings& fs)
{
    const std::optional<DecimalDigits> d = scanNumber(text, fs);
    if (!d)
        return std::nullopt;
    return toDouble(*d);
}

bool isDigitGrouping(QChar c, const FormatSettings& fs)
{
    // When the setting is a no-break space, an ordinary space is accepted in its place.
    return c == fs.thousandSeparator || (c == u' ' && fs.thousandSeparator == QChar(0x00A0));
}

NumberRead<double> readNumber(const QString& text, const FormatSettings& fs)
{
    // Unlike strToFloat, grouping characters are allowed, and the outcome tells a non-number from
    // an out-of-range one.
    const std::optional<DecimalDigits> d = scanNumber(text, fs, Grouping::Read);
    if (!d)
        return { NumberReadOutcome::NotANumber };
    const std::optional<double> value = toDouble(*d);
    if (!value)
        return { NumberReadOutcome::OutOfRange };
    return { NumberReadOutcome::Read, *value };
}

std::optional<double> parseFormattedNumber(const QString& text, const FormatSettings& fs)
{
    // Both failure outcomes collapse to nullopt.
    const NumberRead<double> r = readNumber(text, fs);
    if (r.outcome != NumberReadOutcome::Read)
        return std::nullopt;
    return r.value;
}

NumberRead<std::int32_t> wholeNumberOf(double value)
{
    if (!std::isfinite(value))
        return { NumberReadOutcome::NotANumber };
    // Range is checked before fractions, so 3e10 is OutOfRange while 2.5 is NotANumber.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return { NumberReadOutcome::OutOfRange };
    if (value != std::trunc(value))
        return { NumberReadOutcome::NotANumber };
    return { NumberReadOutcome::Read, static_cast<std::int32_t>(value) };
}

std::optional<Currency> strToCurr(const QString& text, const FormatSettings& fs)
{
    // Grouping characters are refused here, unlike in readAmount.
    const std::optional<DecimalDigits> d = scanNumber(text, fs);
    if (!d)
        return std::nullopt;
    return toCurrency(*d);
}

NumberRead<Currency> readAmount(const QString& text, const FormatSettings& fs)
{
    const std::optional<DecimalDigits> d = scanNumber(text, fs, Grouping::Read);
    if (!d)
        return { NumberReadOutcome::NotANumber };
    const std::optional<Currency> amount = toCurrency(*d);
    if (!amount)
        return { NumberReadOutcome::OutOfRange };
    return { NumberReadOutcome::Read, *amount };
}

std::optional<std::int32_t> strToInt(const QString& text)
{
    return scanInteger<std::int32_t>(text);
}

std::optional<std::int64_t> strToInt64(const QString& text)
{
    return scanInteger<std::int64_t>(text);
}

std::optional<bool> strToBool(const QString& text, const FormatSettings& fs)
{
    // The words must match whole, with no surrounding spaces, though numbers may be padded. Any
    // number counts: "0.0" is false and "2" is true.
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> v = strToFloat(text, fs))
        return *v != 0;
    return std::nullopt;
}

} // namespace ql
