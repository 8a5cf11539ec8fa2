// Number and currency formatting and parsing with any value, format text and settings.
// Besides "no crash, no undefined behaviour": a currency amount written by currToStr reads
// back exactly, and an integer written in decimals reads back as itself.
//
// Input: byte 0 picks the routine (bits 0-1: 0 formatCurrency, 1 formatCurr, 2 formatFloat,
// 3 the parsers on the text), the settings (bit 2: Russian, else neutral) and the currency
// layout (bits 3-6: negative layout, bits 3-4 also the positive one; bit 7: no decimals);
// bytes 1-8 are the value (a currency amount in ten-thousandths, or the bits of a double);
// the rest is the format or the text to parse (UTF-8).
#include "NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qUtf8Printable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    const uint8_t options = data[0];
    std::int64_t raw;
    std::memcpy(&raw, data + 1, 8);
    double number;
    std::memcpy(&number, data + 1, 8);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 9), qsizetype(size - 9));

    ql::FormatSettings fs = options & 4 ? ql::FormatSettings::russian() : ql::FormatSettings::neutral();
    fs.negCurrFormat = (options >> 3) & 15;
    fs.currencyFormat = (options >> 3) & 3;
    if (options & 128)
        fs.currencyDecimals = 0;

    const ql::Currency amount = ql::Currency::fromRaw(raw);
    switch (options & 3) {
    case 0:
        ql::formatCurrency(amount, fs);
        break;
    case 1:
        ql::formatCurr(text, amount, fs);
        break;
    case 2:
        ql::formatFloat(text, number, fs);
        ql::floatToStr(number, fs);
        break;
    default:
        ql::strToFloat(text, fs);
        ql::parseFormattedNumber(text, fs);
        ql::strToCurr(text, fs);
        ql::strToBool(text, fs);
        if (const auto whole = ql::strToInt64(text)) {
            const QString written = QString::number(*whole);
            if (ql::strToInt64(written) != whole)
                Fail("an integer does not read back", written);
        }
        break;
    }
    const QString written = ql::currToStr(amount, fs);
    const std::optional<ql::Currency> back = ql::strToCurr(written, fs);
    if (!back || *back != amount)
        Fail("a currency amount does not read back", written);
    return 0;
}
