/*
 * Builds format settings sets: fixed neutral and Russian ones, or one translated from the Qt
 * system locale. The set in force is kept in a function-local optional that formatSettings() fills
 * from the system locale on first use. fromSystemLocale() converts all four formats through
 * dateFormatFromQt(), then takes the separators out of the converted formats and puts "/" and ":"
 * in their place. ScopedFormatSettings saves a copy of the set in force and restores it through
 * setFormatSettings().
 */
#include "FormatSettings.h"

#include <QLocale>
#include <optional>

namespace ql {
namespace {

std::optional<FormatSettings>& current()
{
    static std::optional<FormatSettings> settings;
    return settings;
}

// N comes from the length of the braced list, so a list with the wrong count does not compile
// against the 12- or 7-element name arrays.
template <std::size_t N> std::array<QString, N> names(const char16_t* const (&list)[N])
{
    std::array<QString, N> result;
    for (std::size_t i = 0; i < N; ++i)
        result[i] = QString::fromUtf16(list[i]);
    return result;
}

} // namespace

FormatSettings FormatSettings::neutral()
{
    FormatSettings s; // the member defaults are the neutral layout
    s.shortMonthNames
        = names({ u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" });
    s.longMonthNames = names({ u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
        u"September", u"October", u"November", u"December" });
    s.shortDayNames = names({ u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat" });
    s.longDayNames = names({ u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday" });
    return s;
}

FormatSettings FormatSettings::russian()
{
    FormatSettings s;
    s.decimalSeparator = u',';
    s.thousandSeparator = QChar(0x00A0);
    s.dateSeparator = u'.';
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.longDateFormat = QString::fromUtf16(u"d mmmm yyyy \"г.\"");
    s.shortTimeFormat = QStringLiteral("h:nn");
    s.longTimeFormat = QStringLiteral("h:nn:ss");
    s.timeAMString.clear();
    s.timePMString.clear();
    s.currencyString = QString::fromUtf16(u"р.");
    s.currencyFormat = 3;
    s.negCurrFormat = 8;
    s.currencyDecimals = 2;
    s.shortMonthNames
        = names({ u"янв", u"фев", u"мар", u"апр", u"май", u"июн", u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек" });
    s.longMonthNames = names({ u"Январь", u"Февраль", u"Март", u"Апрель", u"Май", u"Июнь", u"Июль", u"Август",
        u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь" });
    s.shortDayNames = names({ u"Вс", u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб" });
    s.longDayNames
        = names({ u"воскресенье", u"понедельник", u"вторник", u"среда", u"четверг", u"пятница", u"суббота" });
    return s;
}

QString dateFormatFromQt(const QString& qt)
{
    QString out;
    const qsizetype n = qt.size();
    // Each step reads a run of one repeated character, e.g. "yyyy" as one run of four, and the
    // run's length picks the suite letter.
    for (qsizetype i = 0; i < n;) {
        const QChar c = qt[i];
        qsizetype run = 1;
        while (i + run < n && qt[i + run] == c)
            ++run;
        if (c == u'\'') {
            // Quoted text; '' inside quotes is one quote.
            QString literal;
            qsizetype j = i + 1;
            while (j < n) {
                if (qt[j] == u'\'') {
                    if (j + 1 < n && qt[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += qt[j++];
            }
            // A "''" that opens the quote branch with nothing read is Qt's escaped single quote,
            // so "''" is written as a quoted "'".
            if (i + 1 < n && qt[i + 1] == u'\'' && literal.isEmpty())
                literal = QStringLiteral("'");
            out += u'"' + literal + u'"';
            i = j + 1;
            continue;
        }
        switch (c.unicode()) {
        case u'd':
            out += QString(run, u'd');
            break;
        case u'M':
            out += QString(run, u'm');
            break;
        case u'y':
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'H':
        case u'h':
            // Qt's 24-hour "H" and 12-hour "h" both become "h", which the suite reads as 0-23
            // unless am/pm follows; longer runs are cut to two.
            out += QString(qMin<qsizetype>(run, 2), u'h');
            break;
        case u'm':
            // Qt's minute becomes "n", the suite letter that is always a minute.
            out += QString(qMin<qsizetype>(run, 2), u'n');
            break;
        case u's':
            out += QString(qMin<qsizetype>(run, 2), u's');
            break;
        case u'z':
            out += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        case u'A':
        case u'a':
            // Qt's "AP"/"ap" marker: run = 2 consumes both characters. An A or a without a
            // following P is quoted as text.
            if (i + 1 < n && (qt[i + 1] == u'P' || qt[i + 1] == u'p')) {
                out += c == u'A' ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
                run = 2;
            } else {
                out += u'"' + QString(c) + u'"';
                run = 1;
            }
            break;
        case u't':
            // The time-zone letter is dropped; the blank before it is removed by the final
            // trimmed(), so "HH:mm:ss t" gives "hh:nn:ss".
            run = 1; // time zone: not shown
            break;
        default:
            // Our letters would be read as format letters; "/" and ":" stay, and mean the
            // separators, which the caller takes from this very format.
            if (c.isLetter() || c == u'"')
                out += u'"' + QString(run, c) + u'"';
            else
                out += QString(run, c);
            break;
        }
        i += run;
    }
    return out.trimmed();
}

FormatSettings FormatSettings::fromSystemLocale()
{
    const QLocale locale = QLocale::system();
    FormatSettings s = neutral();
    if (locale.language() == QLocale::C)
        return s;
    const QString dp = locale.decimalPoint();
    const QString gs = locale.groupSeparator();
    if (dp.size() == 1)
        s.decimalSeparator = dp[0];
    if (gs.size() == 1)
        s.thousandSeparator = gs[0];
    s.shortDateFormat = dateFormatFromQt(locale.dateFormat(QLocale::ShortFormat));
    s.longDateFormat = dateFormatFromQt(locale.dateFormat(QLocale::LongFormat));
    s.shortTimeFormat = dateFormatFromQt(locale.timeFormat(QLocale::ShortFormat));
    s.longTimeFormat = dateFormatFromQt(locale.timeFormat(QLocale::LongFormat));
    // The first separator character of the short date and time formats.
    for (QChar c : s.shortDateFormat)
        if (!c.isLetter() && c != u'"') {
            // For "dd.mm.yyyy" this is "."; a format without such a character keeps the neutral
            // "/".
            s.dateSeparator = c;
            break;
        }
    for (QChar c : s.longTimeFormat)
        if (!c.isLetter() && c != u'"' && c != u' ') {
            s.timeSeparator = c;
            break;
        }
    // Turning the separator back into "/" and ":" lets the formats write whatever separator the
    // set holds, so "dd.mm.yyyy" becomes "dd/mm/yyyy". The short time uses the separator found in
    // the long time.
    s.shortDateFormat.replace(s.dateSeparator, u'/');
    s.longTimeFormat.replace(s.timeSeparator, u':');
    s.shortTimeFormat.replace(s.timeSeparator, u':');
    s.timeAMString = locale.amText();
    s.timePMString = locale.pmText();
    s.currencyString = locale.currencySymbol();
    for (int m = 0; m < 12; ++m) {
        s.shortMonthNames[m] = locale.monthName(m + 1, QLocale::ShortFormat);
        // Long month names use Qt's standalone form; short ones use the form that stands inside
        // dates.
        s.longMonthNames[m] = locale.standaloneMonthName(m + 1, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d; // Qt counts from Monday = 1
        s.shortDayNames[d] = locale.dayName(qtDay, QLocale::ShortFormat);
        s.longDayNames[d] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    // Where the currency symbol stands: look at how the locale writes 1.
    const QString one = locale.toCurrencyString(1.0);
    const qsizetype symbolLength = s.currencyString.size();
    const bool symbolFirst = symbolLength > 0 && one.startsWith(s.currencyString);
    const bool spaced = symbolFirst ? one.size() > symbolLength && one[symbolLength].isSpace()
                                    : one.size() > symbolLength && one[one.size() - symbolLength - 1].isSpace();
    // "$1.00" puts the symbol first without a space, giving currencyFormat 0 and negCurrFormat 1.
    // "1,00 €" has a spaced symbol at the end, giving 3 and 8. A symbol not at the start is taken
    // to follow the number.
    s.currencyFormat = (symbolFirst ? 0 : 1) + (spaced ? 2 : 0);
    s.negCurrFormat = symbolFirst ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
    return s;
}

const FormatSettings& formatSettings()
{
    std::optional<FormatSettings>& s = current();
    if (!s)
        s = FormatSettings::fromSystemLocale();
    // The reference points at the stored set, so a later setFormatSettings() changes what it
    // shows; keep a copy to hold on to a set.
    return *s;
}

void setFormatSettings(const FormatSettings& settings)
{
    current() = settings;
}

// m_saved is a copy because the reference from formatSettings() would show the new set. Reading it
// also builds the system set if none was in force yet.
ScopedFormatSettings::ScopedFormatSettings(const FormatSettings& settings)
    : m_saved(formatSettings())
{
    setFormatSettings(settings);
}

ScopedFormatSettings::~ScopedFormatSettings()
{
    setFormatSettings(m_saved);
}

} // namespace ql
