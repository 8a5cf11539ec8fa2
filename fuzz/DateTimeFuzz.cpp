// Dates and times with any value, format text and text to read. Besides "no crash, no
// undefined behaviour": a value written in the settings' notation reads back as itself (to
// the second, which is what the notation shows), and what a reader accepts is a value that
// can be written and read again.
//
// Input: byte 0 picks the settings (bit 0: Russian, else neutral); bytes 1-8 are the value
// (the bits of a double); the rest, as UTF-8, is both a format and a text to read.
#include "DateTimeFormat.h"
#include "FuzzSupport.h"

#include <cstring>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail)
{
    qlfuzz::fail(what, detail.toUtf8());
}

// The value as the notation shows it: the milliseconds dropped. None when it cannot be shown.
std::optional<ql::DateTime> toTheSecond(ql::DateTime value)
{
    const std::optional<ql::DateParts> d = ql::decodeDate(value);
    const std::optional<ql::TimeParts> t = ql::decodeTime(value);
    if (!d || !t)
        return std::nullopt;
    const std::optional<ql::DateTime> date = ql::encodeDate(d->year, d->month, d->day);
    const std::optional<ql::DateTime> time = ql::encodeTime(t->hour, t->minute, t->second);
    if (!date || !time)
        fail("decoded parts do not encode", QString::number(value, 'g', 17));
    return ql::combineDateTime(*date, *time);
}

void readsBack(ql::DateTime value, const ql::FormatSettings& fs)
{
    const std::optional<ql::DateTime> shown = toTheSecond(value);
    if (!shown)
        return;
    const QString text = ql::dateTimeToStr(value, fs);
    const std::optional<ql::DateTime> back = ql::strToDateTime(text, fs);
    if (!back || *back != *shown)
        fail("a date and time does not read back", text);
    const QString date = ql::dateToStr(value, fs);
    const std::optional<ql::DateTime> day = ql::strToDate(date, fs);
    if (!day || ql::dateToStr(*day, fs) != date)
        fail("a date does not read back", date);
    const QString time = ql::timeToStr(value, fs);
    const std::optional<ql::DateTime> clock = ql::strToTime(time, fs);
    if (!clock || ql::timeToStr(*clock, fs) != time)
        fail("a time does not read back", time);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    const ql::FormatSettings fs = data[0] & 1 ? ql::FormatSettings::russian() : ql::FormatSettings::neutral();
    double value;
    std::memcpy(&value, data + 1, 8);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 9), qsizetype(size - 9));

    ql::formatDateTime(text, value, fs);
    readsBack(value, fs);

    for (const auto read : { &ql::strToDate, &ql::strToTime, &ql::strToDateTime }) {
        const std::optional<ql::DateTime> parsed = read(text, fs);
        if (!parsed)
            continue;
        if (!ql::decodeDate(*parsed) || !ql::decodeTime(*parsed))
            fail("a text reads as a value that cannot be decoded", text);
        readsBack(*parsed, fs);
    }
    return 0;
}
