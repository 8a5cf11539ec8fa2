#include "XLEditorSupport.h"

#include <cmath>

namespace ql::xleditors {

// Width of the number editor's up-down control.
// The pick editor's list offers at most this many texts of the column.

[[noreturn]] void Refuse(const QString& typed, const char16_t* what)
{
    throw EXLGridError(ql::toAnsi(QStringLiteral("\"%1\" is not %2").arg(typed, QString::fromUtf16(what))));
}

// A number the cell cannot hold is no typing error: the message says where its range ends.
[[noreturn]] void RefuseRange(const QString& typed, const char16_t* range)
{
    throw EXLGridError(ql::toAnsi(QStringLiteral("\"%1\" is out of range: %2").arg(typed, QString::fromUtf16(range))));
}

// The number a value for a number cell stands for: a text by the typing rule, any other value
// (the number editor's) as it converts.
ql::NumberRead<double> NumberOf(const ql::Variant& value)
{
    if (value.type() == ql::VariantType::String)
        return ql::readNumber(value.toString());
    const std::optional<double> number = value.tryToDouble();
    if (!number || !std::isfinite(*number))
        return { ql::NumberReadOutcome::NotANumber };
    return { ql::NumberReadOutcome::Read, *number };
}

// The same for a whole number of 32 bits: "2.5" is none, "99999999999999" out of range.
ql::NumberRead<int32_t> WholeNumberOf(const ql::Variant& value)
{
    const ql::NumberRead<double> number = NumberOf(value);
    if (number.outcome != ql::NumberReadOutcome::Read)
        return { number.outcome };
    return ql::wholeNumberOf(number.value);
}

// The same for an amount: a text exact to four decimals, a number rounded to them.
ql::NumberRead<ql::Currency> AmountOf(const ql::Variant& value)
{
    if (value.type() == ql::VariantType::String)
        return ql::readAmount(value.toString());
    if (value.type() == ql::VariantType::Currency)
        return { ql::NumberReadOutcome::Read, value.toCurrency() };
    const ql::NumberRead<double> number = NumberOf(value);
    if (number.outcome != ql::NumberReadOutcome::Read)
        return { number.outcome };
    if (const std::optional<ql::Currency> amount = ql::Currency::fromDouble(number.value))
        return { ql::NumberReadOutcome::Read, *amount };
    return { ql::NumberReadOutcome::OutOfRange };
}

// Line breaks of cell texts are CR LF; the text controls use LF.
QString ToControlBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString ToCellBreaks(QString text)
{
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

QStringList ItemsOf(const TXLStringList& list)
{
    QStringList items;
    items.reserve(list.Count());
    for (const ql::AnsiString& item : list.Items)
        items.append(ql::fromAnsi(item));
    return items;
}

QString ValueText(TXLCell* cell)
{
    try {
        return cell->GetValue().toString();
    } catch (const std::exception&) {
        return ql::fromAnsi(cell->GetAsString());
    }
}

bool AnsiLess(const QString& a, const QString& b)
{
    return ql::ansiCompareText(ql::toAnsi(a), ql::toAnsi(b)) < 0;
}

QDateTime ToPicker(ql::DateTime value)
{
    const std::optional<ql::DateParts> d = ql::decodeDate(value);
    const std::optional<ql::TimeParts> t = ql::decodeTime(value);
    if (!d || !t)
        return {};
    return QDateTime(QDate(d->year, d->month, d->day), QTime(t->hour, t->minute, t->second, t->msec), Qt::UTC);
}

// The day of a value, without its time.
ql::DateTime DayOf(ql::DateTime value)
{
    const std::optional<ql::DateParts> d = ql::decodeDate(value);
    return d ? ql::encodeDate(d->year, d->month, d->day).value_or(0) : 0;
}

// The time of day of a value, without its day.
ql::DateTime TimeOf(ql::DateTime value)
{
    const std::optional<ql::TimeParts> t = ql::decodeTime(value);
    return t ? ql::encodeTime(t->hour, t->minute, t->second, t->msec).value_or(0) : 0;
}

QString QtLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString QtDisplayFormat(const QString& format, const ql::FormatSettings& fs, int depth)
{
    if (depth > 2)
        return {};
    const QString lower = format.toLower();
    const bool twelveHours = lower.contains(u"am/pm") || lower.contains(u"a/p") || lower.contains(u"ampm");
    QString out;
    // Literal characters in a row go into one quoted run: two runs side by side would read as
    // an escaped quote.
    QString literal;
    auto token = [&](const QString& text) {
        if (!literal.isEmpty()) {
            out += QtLiteral(literal);
            literal.clear();
        }
        out += text;
    };
    bool afterHour = false;
    qsizetype i = 0;
    auto run = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < format.size() && format[i + n].toLower() == letter)
            ++n;
        i += n;
        return int(n);
    };
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar l = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            literal += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        bool hour = false;
        if (lower.mid(i, 5) == u"am/pm" || lower.mid(i, 4) == u"ampm" || lower.mid(i, 3) == u"a/p") {
            i += lower.mid(i, 5) == u"am/pm" ? 5 : lower.mid(i, 4) == u"ampm" ? 4 : 3;
            token(c.isUpper() ? QStringLiteral("AP") : QStringLiteral("ap"));
        } else if (l == u'd') {
            const int n = run(l);
            if (n <= 4)
                token(QString(n, u'd'));
            else
                token(QtDisplayFormat(n == 5 ? fs.shortDateFormat : fs.longDateFormat, fs, depth + 1));
        } else if (l == u'm') {
            const int n = run(l);
            if (n >= 3)
                token(n == 3 ? QStringLiteral("MMM") : QStringLiteral("MMMM"));
            else if (afterHour)
                token(n == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
            else
                token(n == 1 ? QStringLiteral("M") : QStringLiteral("MM"));
        } else if (l == u'y') {
            token(run(l) <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
        } else if (l == u'h') {
            token(QString(run(l) == 1 ? 1 : 2, twelveHours ? u'h' : u'H'));
            hour = true;
        } else if (l == u'n') {
            token(run(l) == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
        } else if (l == u's') {
            token(run(l) == 1 ? QStringLiteral("s") : QStringLiteral("ss"));
        } else if (l == u'z') {
            token(run(l) < 3 ? QStringLiteral("z") : QStringLiteral("zzz"));
        } else if (l == u't') {
            token(QtDisplayFormat(run(l) == 1 ? fs.shortTimeFormat : fs.longTimeFormat, fs, depth + 1));
        } else if (l == u'c') {
            ++i;
            token(QtDisplayFormat(fs.shortDateFormat, fs, depth + 1) + QStringLiteral("' '")
                + QtDisplayFormat(fs.longTimeFormat, fs, depth + 1));
        } else {
            ++i;
            literal += c == u'/' ? fs.dateSeparator : c == u':' ? fs.timeSeparator : c;
            // Literals between an hour and "m" do not end the hour.
            continue;
        }
        afterHour = hour;
    }
    token(QString());
    return out;
}

// The edit text that shows value in the mask's positions: a text that is already an edit text
// of the mask (literals in place, as a cell's display text is) is taken as it stands.
QString EditTextOf(const ql::EditMask& mask, const QString& value)
{
    const auto& positions = mask.positions();
    const qsizetype n = qsizetype(positions.size());
    bool laidOut = value.size() == n;
    for (qsizetype i = 0; laidOut && i < n; ++i) {
        if (positions[size_t(i)].charClass == ql::EditMask::CharClass::Literal
            && value[i] != positions[size_t(i)].literal)
            laidOut = false;
    }
    if (!laidOut) {
        const QString shown = mask.editText(value);
        return mask.blanksFirst() ? shown.right(n) : shown.left(n);
    }
    QString shown = value;
    for (qsizetype i = 0; i < n; ++i) {
        if (positions[size_t(i)].charClass != ql::EditMask::CharClass::Literal && shown[i] == u' ')
            shown[i] = mask.blank();
    }
    return shown;
}

// The number editor's format: a section's placeholders without its text, which the editor
// would show and then could not read back ("0.0 each" would show "1.5e", "000-000" a dash).
QString PlaceholdersOf(const ql::NumberFormatSection& section)
{
    using Kind = ql::NumberFormatToken::Kind;
    QString out;
    for (const ql::NumberFormatToken& t : section.tokens) {
        switch (t.kind) {
        case Kind::Zero:
            out += u'0';
            break;
        case Kind::Hash:
            out += u'#';
            break;
        case Kind::Point:
            out += u'.';
            break;
        case Kind::Grouping:
            out += u',';
            break;
        case Kind::Exponent:
            out += t.text + (t.exponentPlus ? u'+' : u'-') + QString(t.exponentWidth, u'0');
            break;
        case Kind::Percent:
        case Kind::Literal:
            break;
        }
    }
    return out;
}

} // namespace ql::xleditors

namespace ql {

using namespace xleditors;

void XLStoreCellValue(TXLCell* cell, const ql::Variant& value, const QString& typed)
{
    const TXLCellClass cellClass = cell->GetCellClass();
    auto is = [cellClass](const TXLCellClassInfo& c) { return cellClass && cellClass->InheritsFrom(&c); };
    // Cells keep Windows-1251 text: a character outside it would silently become "?".
    if (value.type() == ql::VariantType::String) {
        const QString text = value.toString();
        const QString kept = ql::fromAnsi(ql::toAnsi(text));
        if (kept != text) {
            qsizetype i = 0;
            while (i + 1 < text.size() && i < kept.size() && kept[i] == text[i])
                ++i;
            const QString code = QString::number(text[i].unicode(), 16).toUpper().rightJustified(4, u'0');
            RaiseGridError(ql::toAnsi(QStringLiteral("The character U+%1 cannot be stored in a cell").arg(code)));
        }
    }
    // The value classes that would pass over a value they cannot read are asked first; numbers
    // are read once, by the typing rule, and handed over as what was read.
    using Outcome = ql::NumberReadOutcome;
    ql::Variant read = value;
    if (is(C::TXLCInteger)) {
        const ql::NumberRead<int32_t> whole = WholeNumberOf(value);
        if (whole.outcome == Outcome::OutOfRange)
            RefuseRange(typed, WholeNumberRange);
        if (whole.outcome != Outcome::Read)
            Refuse(typed, u"a whole number");
        read = ql::Variant::fromInt(whole.value);
    } else if (is(C::TXLCDouble)) {
        const ql::NumberRead<double> number = NumberOf(value);
        if (number.outcome == Outcome::OutOfRange)
            RefuseRange(typed, NumberRange);
        if (number.outcome != Outcome::Read)
            Refuse(typed, u"a number");
        if (value.type() == ql::VariantType::String)
            read = ql::Variant::fromDouble(number.value);
    } else if (is(C::TXLCCurrency)) {
        const ql::NumberRead<ql::Currency> amount = AmountOf(value);
        if (amount.outcome == Outcome::OutOfRange)
            RefuseRange(typed, AmountRange);
        if (amount.outcome != Outcome::Read)
            Refuse(typed, u"an amount");
        read = ql::Variant::fromCurrency(amount.value);
    } else if (is(C::TXLCDateTime)) {
        if (value.type() == ql::VariantType::String) {
            const QString text = value.toString();
            if (!ql::strToDateTime(text) && !ql::strToDate(text) && !ql::strToTime(text))
                Refuse(typed, u"a date or time");
        } else if (!value.tryToDouble()) {
            Refuse(typed, u"a date or time");
        }
    } else if (is(C::TXLCBoolean)) {
        const std::optional<QString> text = value.tryToString();
        if (!text || !ql::strToBool(*text))
            Refuse(typed, u"True or False");
    }
    try {
        cell->SetValue(read);
    } catch (const ql::ConversionError&) {
        Refuse(typed, is(C::TXLCCurrency) ? u"an amount" : u"a value this cell can hold");
    }
}

QString XLQtDisplayFormat(const QString& format, const ql::FormatSettings& fs)
{
    return QtDisplayFormat(format, fs, 0);
}

} // namespace ql
