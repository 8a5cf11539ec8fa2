#pragma once
// The one rule by which the imports write foreign values as cell texts, whatever the user's
// regional settings: numbers with "." and no grouping, dates dd.mm.yyyy (with hh:nn:ss when
// the time is not midnight), booleans "True" and "False", an empty text for a missing value.
// The DBF and the Access import both write through these, so the same value reads the same
// from either.
#include "AnsiText.h"
#include "DateTimeFormat.h"

#include <cstdint>
#include <string_view>

namespace ql::impexp {

AnsiString BooleanText(bool value);
AnsiString IntegerText(int64_t value);
// Shortest text that reads back as the same value: up to 15 significant digits for a
// double, rounded once from its exact value, 7 for a single ("0.1", "1E20").
AnsiString DoubleText(double value);
AnsiString SingleText(float value);
// An amount held as an integer count of 1/10^scale, exactly, without trailing zeros
// (currency: scale 4, 180000 -> "18").
AnsiString ScaledText(int64_t value, int scale);
// A decimal number written as text ("  -012,50", "1.5E3"), in its plain form ("-12.5",
// "1500"); plain decimals keep every digit. Text that is no number comes back trimmed.
AnsiString DecimalText(std::string_view text);
// Days since 30.12.1899, as the suite and Access keep dates; empty outside years 1..9999.
AnsiString DateTimeText(DateTime value);
// A time of day alone (hh:nn:ss), for a value below one day.
AnsiString TimeText(DateTime value);
// A date from its parts; empty when the day does not exist.
AnsiString DateText(int year, int month, int day);
// The text without the spaces and control bytes around it.
std::string_view TrimmedText(std::string_view s);

} // namespace ql::impexp
