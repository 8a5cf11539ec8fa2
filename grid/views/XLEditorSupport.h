#pragma once
// What the in-place editor controls share: refusing a typed value with a one-line reason,
// reading typed numbers, line breaks between cells and controls, list items, picker dates and
// display formats. Internal to the editor controls.
#include "XLCell.h"
#include "XLPickList.h"
#include "XLValues.h"
#include "DateTimeFormat.h"
#include "EditMask.h"
#include "NumberFormat.h"
#include "NumberFormatLexer.h"
#include "Variant.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ql::xleditors {

namespace C = XLCellClasses;

// Width of the number editor's up-down control.
constexpr int UpDownWidth = 16;
// The pick editor's list offers at most this many texts of the column.
constexpr int MaxColumnTexts = 50;
constexpr const char16_t* WholeNumberRange = u"a whole number here lies between -2147483648 and 2147483647";
constexpr const char16_t* AmountRange = u"an amount lies between -922337203685477.5808 and 922337203685477.5807";
constexpr const char16_t* NumberRange = u"a number lies between -1.7E308 and 1.7E308";

[[noreturn]] void Refuse(const QString& typed, const char16_t* what);
[[noreturn]] void RefuseRange(const QString& typed, const char16_t* range);
ql::NumberRead<double> NumberOf(const ql::Variant& value);
ql::NumberRead<int32_t> WholeNumberOf(const ql::Variant& value);
ql::NumberRead<ql::Currency> AmountOf(const ql::Variant& value);
QString ToControlBreaks(QString text);
QString ToCellBreaks(QString text);
QStringList ItemsOf(const TXLStringList& list);
QString ValueText(TXLCell* cell);
bool AnsiLess(const QString& a, const QString& b);
QDateTime ToPicker(ql::DateTime value);
ql::DateTime DayOf(ql::DateTime value);
ql::DateTime TimeOf(ql::DateTime value);
QString QtLiteral(const QString& text);
QString QtDisplayFormat(const QString& format, const ql::FormatSettings& fs, int depth);
QString EditTextOf(const ql::EditMask& mask, const QString& value);
QString PlaceholdersOf(const ql::NumberFormatSection& section);

} // namespace ql::xleditors

namespace ql {

// Writes value into the cell through its value class. When the class would not take it (a text
// that is no number for a number cell, no date for a date cell...), throws EXLGridError naming
// typed and leaves the cell unchanged.
void XLStoreCellValue(TXLCell* cell, const ql::Variant& value, const QString& typed);

// A date-time format of the suite's letters as a Qt display format (for the pickers).
QString XLQtDisplayFormat(const QString& format, const ql::FormatSettings& fs = ql::formatSettings());

} // namespace ql
