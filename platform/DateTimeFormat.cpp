/*
 * Dates and times are doubles that count days from 1899-12-30, with the fraction as the time of
 * day; before the epoch the fraction is still the time but is subtracted, and combineDateTime and
 * split keep that rule in step. Days pass through Qt's Julian day numbers. Formatter writes a
 * value by walking a format one run of specifier letters at a time and expands the settings
 * formats that the format names. Scanner reads dates and times with the field order and separators
 * that FormatSettings gives, and each strTo function accepts a text only when nothing but blanks
 * follows what it read.
 */
#include "DateTimeFormat.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace ql {
namespace {

constexpr qint64 kMsPerDay = 86400000;

// Subtracting this Julian day turns a Julian day into a day count, so the epoch gives 0 and the
// next day gives 1.
qint64 epochJulianDay()
{
    static const qint64 jd = QDate(1899, 12, 30).toJulianDay();
    return jd;
}

// Whole days and milliseconds of the day, rounded to the millisecond.
struct Split {
    qint64 days = 0;
    qint64 ms = 0;
};

// The day part is truncated toward zero and the time is the magnitude of the fraction in
// milliseconds, so -1.25 gives days -1 and 21600000 ms (06:00). A fraction that rounds to a whole
// day carries into the day count: 0.9999999999 becomes day 1 at 00:00.
std::optional<Split> split(DateTime value)
{
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return std::nullopt;
    Split s;
    const double whole = std::trunc(value);
    s.days = static_cast<qint64>(whole);
    s.ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    if (s.ms >= kMsPerDay) {
        s.ms = 0;
        s.days += 1;
    }
    return s;
}

} // namespace

std::optional<DateTime> encodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return static_cast<DateTime>(d.toJulianDay() - epochJulianDay());
}

// 12:00:00.000 gives 43200000 / 86400000 = 0.5.
std::optional<DateTime> encodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return std::nullopt;
    return ((hour * 3600 + minute * 60 + second) * 1000.0 + msec) / kMsPerDay;
}

// Day -1 at 06:00 is -1.25, not -0.75, which is how split reads it back.
DateTime combineDateTime(DateTime date, DateTime time)
{
    return date >= 0 ? date + time : date - time;
}

std::optional<DateParts> decodeDate(DateTime value)
{
    const std::optional<Split> s = split(value);
    if (!s)
        return std::nullopt;
    const QDate d = QDate::fromJulianDay(epochJulianDay() + s->days);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return std::nullopt;
    return DateParts { d.year(), d.month(), d.day() };
}

std::optional<TimeParts> decodeTime(DateTime value)
{
    const std::optional<Split> s = split(value);
    if (!s)
        return std::nullopt;
    const qint64 ms = s->ms;
    return TimeParts { static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
        static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000) };
}

int dayOfWeek(DateTime value)
{
    const std::optional<DateParts> d = decodeDate(value);
    if (!d)
        return 0;
    // Qt numbers the days Monday 1 to Sunday 7, and % 7 + 1 turns that into Sunday 1 to Saturday
    // 7: Sunday gives 7 % 7 + 1 = 1. A value outside years 1..9999 gives 0.
    return QDate(d->year, d->month, d->day).dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
}

DateTime fromQDateTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const DateTime date = static_cast<DateTime>(d.toJulianDay() - epochJulianDay());
    const DateTime time = t.msecsSinceStartOfDay() / static_cast<double>(kMsPerDay);
    return combineDateTime(date, time);
}

QDateTime toQDateTime(DateTime value)
{
    const std::optional<DateParts> d = decodeDate(value);
    const std::optional<TimeParts> t = decodeTime(value);
    if (!d || !t)
        return {};
    return QDateTime(QDate(d->year, d->month, d->day), QTime(t->hour, t->minute, t->second, t->msec));
}

DateTime now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

namespace {

// Quoted text is copied without its quotes, '/' and ':' become the settings' separators, and
// unknown characters are copied as they are; a run of one letter, compared without regard to case,
// picks the field and its width.
class Formatter {
public:
    Formatter(const FormatSettings& fs, const DateParts& d, const TimeParts& t, int weekDay)
        : m_fs(fs)
        , m_d(d)
        , m_t(t)
        , m_weekDay(weekDay)
    {
    }

    void run(const QString& format, int depth)
    {
        // The specifiers d (five or more), t and c expand to settings formats, which can name
        // others; the third level is the last one allowed, so a format that names itself stops.
        if (depth > 2)
            return; // a settings format that names itself
        const qsizetype n = format.size();
        // An m or mm right after an hour is read as minutes; ':' does not reset it, so "hh:mm"
        // gives minutes while "mm/dd" gives the month.
        QChar last; // the last specifier, for the minute rule
        for (qsizetype i = 0; i < n;) {
            const QChar c = format[i];
            const QChar u = c.toUpper();
            qsizetype count = 1;
            auto countRun = [&]() {
                while (i + count < n && format[i + count].toUpper() == u)
                    ++count;
            };
            switch (u.unicode()) {
            case u'"':
            case u'\'': {
                qsizetype j = i + 1;
                while (j < n && format[j] != c)
                    m_out += format[j++];
                i = j + 1;
                continue;
            }
            case u'Y':
                countRun();
                // One or two y give the year modulo 100 in two digits, so 1987 gives 87; three or
                // more give four digits.
                if (count <= 2)
                    number(m_d.year % 100, 2);
                else
                    number(m_d.year, 4);
                break;
            case u'M':
                countRun();
                if (count <= 2 && last == u'H')
                    number(m_t.minute, int(count));
                else if (count <= 2)
                    number(m_d.month, int(count));
                else if (count == 3)
                    m_out += m_fs.shortMonthNames[m_d.month - 1];
                else
                    m_out += m_fs.longMonthNames[m_d.month - 1];
                break;
            case u'D':
                countRun();
                // ddd and dddd index the name arrays by the Sunday-first weekday; five d give the
                // short date format and six or more give the long one.
                if (count <= 2)
                    number(m_d.day, int(count));
                else if (count == 3)
                    m_out += m_fs.shortDayNames[m_weekDay - 1];
                else if (count == 4)
                    m_out += m_fs.longDayNames[m_weekDay - 1];
                else
                    run(count == 5 ? m_fs.shortDateFormat : m_fs.longDateFormat, depth + 1);
                break;
            case u'H': {
                countRun();
                int hour = m_t.hour;
                // A 12-hour clock is used only when an am/pm specifier follows later in the
                // format; 13:00 gives 1, and 00:30 gives 12.
                if (twelveHourAhead(format, i + count)) {
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                number(hour, int(qMin<qsizetype>(count, 2)));
                break;
            }
            case u'N':
                countRun();
                number(m_t.minute, int(qMin<qsizetype>(count, 2)));
                break;
            case u'S':
                countRun();
                number(m_t.second, int(qMin<qsizetype>(count, 2)));
                break;
            case u'Z':
                countRun();
                // One or two z leave the milliseconds unpadded and three or more pad them to three
                // digits: 7 gives 7 or 007.
                number(m_t.msec, count >= 3 ? 3 : 1);
                break;
            case u'T':
                countRun();
                run(count == 1 ? m_fs.shortTimeFormat : m_fs.longTimeFormat, depth + 1);
                break;
            case u'C':
                countRun();
                run(m_fs.shortDateFormat, depth + 1);
                // c adds a blank and the long time only when the time is not exactly midnight.
                if (m_t.hour || m_t.minute || m_t.second || m_t.msec) {
                    m_out += u' ';
                    run(m_fs.longTimeFormat, depth + 1);
                }
                break;
            case u'A': {
                const QStringView rest = QStringView(format).mid(i);
                const bool pm = m_t.hour >= 12;
                // AM/PM and A/P copy the matching half of the format's own text and keep its case,
                // so am/pm at 15:00 gives pm; AMPM uses the settings' strings instead.
                if (rest.startsWith(u"AM/PM", Qt::CaseInsensitive)) {
                    m_out += rest.mid(pm ? 3 : 0, 2);
                    count = 5;
                } else if (rest.startsWith(u"A/P", Qt::CaseInsensitive)) {
                    m_out += rest.mid(pm ? 2 : 0, 1);
                    count = 3;
                } else if (rest.startsWith(u"AMPM", Qt::CaseInsensitive)) {
                    m_out += pm ? m_fs.timePMString : m_fs.timeAMString;
                    count = 4;
                } else {
                    m_out += c;
                    i += 1;
                    continue; // a plain letter
                }
                break;
            }
            case u'/':
                m_out += m_fs.dateSeparator;
                i += 1;
                continue;
            case u':':
                m_out += m_fs.timeSeparator;
                i += 1;
                continue;
            default:
                m_out += c;
                i += 1;
                continue;
            }
            last = u;
            i += count;
        }
    }

    QString result() const { return m_out; }

private:
    // Zeros are padded on the left and longer numbers are never cut: 5 at width 2 gives 05, and
    // 123 gives 123.
    void number(int value, int width) { m_out += QString::number(value).rightJustified(width, u'0'); }

    // Whether an am/pm specifier follows in the rest of the format (quoted text skipped).
    static bool twelveHourAhead(const QString& format, qsizetype from)
    {
        for (qsizetype i = from; i < format.size(); ++i) {
            const QChar c = format[i];
            if (c == u'"' || c == u'\'') {
                const qsizetype close = format.indexOf(c, i + 1);
                if (close < 0)
                    return false;
                i = close;
                continue;
            }
            const QStringView rest = QStringView(format).mid(i);
            if (rest.startsWith(u"AM/PM", Qt::CaseInsensitive) || rest.startsWith(u"A/P", Qt::CaseInsensitive)
                || rest.startsWith(u"AMPM", Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    const FormatSettings& m_fs;
    DateParts m_d;
    TimeParts m_t;
    int m_weekDay;
    QString m_out;
};

} // namespace

// Quoted text, am/pm and a/p are skipped, and an unclosed quote refuses the format. Any of 0, 9,
// #, ?, @, ;, l, a or c marks a number format, and at least one of d, m, y, h, n or s must appear:
// "dd/mm/yy" passes, but "#,##0" fails.
bool isDateTimeFormat(const QString& format)
{
    bool letter = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            if (end < 0)
                return false;
            i = end;
            continue;
        }
        for (const QLatin1StringView word : { QLatin1StringView("am/pm"), QLatin1StringView("a/p") })
            if (QStringView(format).mid(i).startsWith(word, Qt::CaseInsensitive)) {
                i += word.size() - 1;
                goto next;
            }
        switch (c.toLower().unicode()) {
        case u'0':
        case u'9':
        case u'#':
        case u'?':
        case u'@':
        case u'l':
        case u'a':
        case u'c':
        case u';':
            return false;
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u'n':
        case u's':
            letter = true;
            break;
        default:
            break;
        }
    next:;
    }
    return letter;
}

QString formatDateTime(const QString& format, DateTime value, const FormatSettings& fs)
{
    const std::optional<DateParts> d = decodeDate(value);
    const std::optional<TimeParts> t = decodeTime(value);
    if (!d || !t)
        return {};
    Formatter f(fs, *d, *t, dayOfWeek(value));
    f.run(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return f.result();
}

QString dateTimeToStr(DateTime value, const FormatSettings& fs)
{
    return formatDateTime(QStringLiteral("c"), value, fs);
}

QString dateToStr(DateTime value, const FormatSettings& fs)
{
    return formatDateTime(fs.shortDateFormat, value, fs);
}

QString timeToStr(DateTime value, const FormatSettings& fs)
{
    return formatDateTime(fs.longTimeFormat, value, fs);
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

// Only the space character counts as a blank, and blanks are skipped before every token, so spaces
// around separators are ignored.
class Scanner {
public:
    Scanner(const QString& text, const FormatSettings& fs)
        : m_s(text)
        , m_fs(fs)
    {
    }

    bool atEnd()
    {
        blanks();
        return m_pos >= m_s.size();
    }
    qsizetype pos() const { return m_pos; }
    void setPos(qsizetype p) { m_pos = p; }

    void blanks()
    {
        while (m_pos < m_s.size() && m_s[m_pos] == u' ')
            ++m_pos;
    }

    // Up to four digits, after blanks; `length` is the number of digits read.
    bool number(int& value, int& length)
    {
        blanks();
        value = 0;
        length = 0;
        // Reading stops once the value reaches 1000, so "20240" gives 2024 and leaves the 0 for
        // the next token; leading zeros do not count toward that limit.
        while (m_pos < m_s.size() && m_s[m_pos] >= u'0' && m_s[m_pos] <= u'9' && value < 1000) {
            value = value * 10 + (m_s[m_pos].unicode() - u'0');
            ++m_pos;
            ++length;
        }
        return length > 0;
    }

    bool character(QChar c)
    {
        blanks();
        if (m_pos < m_s.size() && m_s[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool word(const QString& w)
    {
        if (w.isEmpty())
            return false;
        blanks();
        if (QStringView(m_s).mid(m_pos).startsWith(w, Qt::CaseInsensitive)) {
            m_pos += w.size();
            return true;
        }
        return false;
    }

    // The first unquoted d, m or y of the short date format sets the field order, and month first
    // is used when none appears: "dd.mm.yyyy" gives day-month-year.
    std::optional<DateTime> date()
    {
        enum Order { DMY, MDY, YMD } order = MDY;
        bool quoted = false;
        for (QChar c : m_fs.shortDateFormat) {
            if (c == u'"' || c == u'\'')
                quoted = !quoted;
            if (quoted)
                continue;
            const QChar u = c.toUpper();
            if (u == u'D') {
                order = DMY;
                break;
            }
            if (u == u'M') {
                order = MDY;
                break;
            }
            if (u == u'Y') {
                order = YMD;
                break;
            }
        }
        int n1, n2, n3, l1, l2, l3;
        if (!(number(n1, l1) && character(m_fs.dateSeparator) && number(n2, l2)))
            return std::nullopt;
        int y, m, d;
        const int thisYear = QDate::currentDate().year();
        // When only two fields are given, the year is the current one and the two fields are read
        // as day-month or month-day.
        if (character(m_fs.dateSeparator)) {
            if (!number(n3, l3))
                return std::nullopt;
            int yearLength;
            switch (order) {
            case MDY:
                y = n3, yearLength = l3, m = n1, d = n2;
                break;
            case DMY:
                y = n3, yearLength = l3, m = n2, d = n1;
                break;
            default:
                y = n1, yearLength = l1, m = n2, d = n3;
                break;
            }
            // A year of at most two digits takes the century of base (this year minus the window)
            // and moves up a century if it is still before base. If this year is 2030 and the
            // window is 50, base is 1980, so 85 gives 1985 and 20 gives 2020.
            if (y <= 99 && yearLength <= 2) {
                const int base = thisYear - m_fs.twoDigitYearCenturyWindow;
                y += base / 100 * 100;
                if (m_fs.twoDigitYearCenturyWindow > 0 && y < base)
                    y += 100;
            }
        } else {
            y = thisYear;
            if (order == DMY)
                d = n1, m = n2;
            else
                m = n1, d = n2;
        }
        character(m_fs.dateSeparator); // a trailing separator is allowed
        return encodeDate(y, m, d);
    }

    std::optional<DateTime> time()
    {
        // An am/pm word may come before or after the digits; baseHour stays at -1 until one of
        // them is found, and the settings' strings are tried before the plain AM and PM.
        int baseHour = -1;
        if (word(m_fs.timeAMString) || word(QStringLiteral("AM")))
            baseHour = 0;
        else if (word(m_fs.timePMString) || word(QStringLiteral("PM")))
            baseHour = 12;
        int hour, minute = 0, second = 0, msec = 0, len;
        if (!number(hour, len))
            return std::nullopt;
        if (character(m_fs.timeSeparator)) {
            if (!number(minute, len))
                return std::nullopt;
            if (character(m_fs.timeSeparator)) {
                if (!number(second, len))
                    return std::nullopt;
                // The digits after the decimal separator count milliseconds, so ".5" gives 5 ms.
                if (character(m_fs.decimalSeparator) && !number(msec, len))
                    return std::nullopt;
            }
        }
        if (baseHour < 0) {
            if (word(m_fs.timeAMString) || word(QStringLiteral("AM")))
                baseHour = 0;
            else if (word(m_fs.timePMString) || word(QStringLiteral("PM")))
                baseHour = 12;
        }
        // With am or pm the hour must be 1..12 and 12 counts as 0, so 12 AM is 00, 12 PM is 12,
        // and 3 PM is 15.
        if (baseHour >= 0) {
            if (hour == 0 || hour > 12)
                return std::nullopt;
            if (hour == 12)
                hour = 0;
            hour += baseHour;
        }
        return encodeTime(hour, minute, second, msec);
    }

private:
    const QString& m_s;
    const FormatSettings& m_fs;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<DateTime> strToDate(const QString& text, const FormatSettings& fs)
{
    Scanner s(text, fs);
    const std::optional<DateTime> d = s.date();
    if (!d || !s.atEnd())
        return std::nullopt;
    return d;
}

std::optional<DateTime> strToTime(const QString& text, const FormatSettings& fs)
{
    Scanner s(text, fs);
    const std::optional<DateTime> t = s.time();
    if (!t || !s.atEnd())
        return std::nullopt;
    return t;
}

// When the text does not begin with a date, or the rest after the date is not a time, a new scan
// reads the whole text as a time.
std::optional<DateTime> strToDateTime(const QString& text, const FormatSettings& fs)
{
    Scanner s(text, fs);
    const std::optional<DateTime> d = s.date();
    if (d) {
        if (s.atEnd())
            return d;
        const std::optional<DateTime> t = s.time();
        if (t && s.atEnd())
            return combineDateTime(*d, *t);
    }
    return strToTime(text, fs);
}

} // namespace ql
