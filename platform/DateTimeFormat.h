#pragma once
// Dates and times as the suite keeps them: a double counting days since 30 December 1899,
// the fraction being the time of day (0.5 is noon). Before that day the whole part counts
// back and the fraction still counts forward from midnight (-1.25 is 29.12.1899 6:00).
//
// Format letters of formatDateTime (case does not matter):
//   c          short date, and the long time unless it is midnight
//   d dd       day (1, 01)          ddd dddd  short / long day name   ddddd dddddd  short / long date
//   m mm       month (1, 01); right after an h or hh (literals between do not count) the minute
//   mmm mmmm   short / long month name                 yy yyyy   year (26, 2026)
//   h hh       hour, 0-23, or 1-12 when am/pm follows   n nn      minute
//   s ss       second                z zzz     millisecond (7, 007)
//   t tt       short / long time     am/pm a/p  "am"/"pm" or "a"/"p" in the case written
//   ampm       the settings' AM/PM texts
//   /  :       date / time separator of the settings
//   "x" 'x'    literal text; any other character stands for itself
// Parsers return std::nullopt for text they do not read; they never throw.
#include "FormatSettings.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace ql {

using DateTime = double;

struct DateParts {
    int year = 0, month = 0, day = 0;
};
struct TimeParts {
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Years 1..9999; none for a day that does not exist.
std::optional<DateTime> encodeDate(int year, int month, int day);
// None unless hour < 24, minute < 60, second < 60, msec < 1000.
std::optional<DateTime> encodeTime(int hour, int minute, int second, int msec = 0);
// Whole day plus time of day, as the suite adds them (also for days before 1899).
DateTime combineDateTime(DateTime date, DateTime time);
// The parts, to the nearest millisecond; none outside years 1..9999 or for NaN.
std::optional<DateParts> decodeDate(DateTime value);
std::optional<TimeParts> decodeTime(DateTime value);
// 1 = Sunday .. 7 = Saturday; 0 when the value cannot be decoded.
int dayOfWeek(DateTime value);

DateTime now();
DateTime fromQDateTime(const QDateTime& value); // local wall-clock time
QDateTime toQDateTime(DateTime value); // invalid when the value cannot be decoded

// The value under a format; an empty format is "c". A value that cannot be decoded gives
// an empty text.
QString formatDateTime(const QString& format, DateTime value, const FormatSettings& fs = formatSettings());
// Whether a format is made of these letters, so that it shows a date or a time: it holds a
// day, month, year, hour, minute or second letter, and outside quoted text none of the
// characters that an edit mask or a number format takes as a place for a value
// (0 9 # ? @ L l A a C c, "am/pm" and "a/p" aside) and no ";".
bool isDateTimeFormat(const QString& format);
// The platform's date-time-to-text: short date, then a blank and the long time unless midnight.
QString dateTimeToStr(DateTime value, const FormatSettings& fs = formatSettings());
QString dateToStr(DateTime value, const FormatSettings& fs = formatSettings()); // short date
QString timeToStr(DateTime value, const FormatSettings& fs = formatSettings()); // long time

// Date in the system notation: two or three numbers with the date separator, in the order of
// the short date format (day, month, year for "dd.mm.yyyy"); a missing year is this year; a
// two-digit year falls in the hundred years that begin twoDigitYearCenturyWindow years ago.
std::optional<DateTime> strToDate(const QString& text, const FormatSettings& fs = formatSettings());
// Time: hour[:minute[:second[<decimal separator>msec]]] with the time separator, an optional
// AM/PM (the settings' texts or "AM"/"PM", any case) before or after.
std::optional<DateTime> strToTime(const QString& text, const FormatSettings& fs = formatSettings());
// A date optionally followed by a time; a text with a time only is read as a time.
std::optional<DateTime> strToDateTime(const QString& text, const FormatSettings& fs = formatSettings());

} // namespace ql
