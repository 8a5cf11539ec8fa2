#pragma once
// Regional settings that every conversion and formatter of the suite reads: separators,
// date and time formats, currency layout and the names of months and days.
//
// One process-wide set is in force (formatSettings()); it starts from the system locale.
// Tests pin a known set with ScopedFormatSettings (russian() or neutral()).
// Date-time formats use the suite's own format letters (see DateTimeFormat.h), not Qt's.
#include <QChar>
#include <QString>
#include <array>

namespace ql {

// A default-constructed set has the neutral separators and formats but no names; start from
// neutral(), russian() or fromSystemLocale().
struct FormatSettings {
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'/'; // written for "/" in date formats, read between date numbers
    QChar timeSeparator = u':'; // written for ":" in date formats, read between time numbers

    QString shortDateFormat = QStringLiteral("mm/dd/yyyy"); // also decides the order d/m/y when reading dates
    QString longDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString timeAMString = QStringLiteral("AM"); // written for "ampm", accepted when reading times
    QString timePMString = QStringLiteral("PM");

    // Currency layout for formatCurrency(): the symbol, where it stands for positive (0 "$1",
    // 1 "1$", 2 "$ 1", 3 "1 $") and negative amounts (0 "($1)" .. 15 "(1 $)", the usual
    // sixteen layouts), and the number of decimals.
    QString currencyString = QStringLiteral("$");
    int currencyFormat = 0;
    int negCurrFormat = 0;
    int currencyDecimals = 2;

    // Index 0 is January / Sunday.
    std::array<QString, 12> shortMonthNames;
    std::array<QString, 12> longMonthNames;
    std::array<QString, 7> shortDayNames;
    std::array<QString, 7> longDayNames;

    // Two-digit years are read into the hundred years that start this many years before now.
    int twoDigitYearCenturyWindow = 50;

    // Russian conventions: "," decimals, no-break space groups, dd.mm.yyyy, Russian names.
    static FormatSettings russian();
    // Locale-neutral English conventions: ".", ",", mm/dd/yyyy, English names.
    static FormatSettings neutral();
    // The conventions of the system locale (QLocale::system()), in the suite's format letters.
    static FormatSettings fromSystemLocale();
};

// The set in force; made from the system locale on first use. Set and read it on the main
// thread; worker threads take a copy before they start.
const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);

// Puts a set in force for its lifetime and restores the previous one (tests, mostly).
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& settings);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    FormatSettings m_saved;
};

// A Qt date/time format ("dd.MM.yyyy HH:mm", "h:mm AP") in the suite's format letters.
QString dateFormatFromQt(const QString& qtFormat);

} // namespace ql
