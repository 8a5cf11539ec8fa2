#include "ReportPlaceholder.h"

#include <limits>

namespace ql::kelmo {
namespace {

// A decimal integer starting at `at` ("-" allowed); advances `at` past it. None when there
// are no digits or the number does not fit an int.
std::optional<int> readInteger(const QString& text, qsizetype& at)
{
    qsizetype i = at;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (negative)
        ++i;
    qint64 value = 0;
    const qsizetype digitsFrom = i;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (i == digitsFrom)
        return std::nullopt;
    at = i;
    return int(negative ? -value : value);
}

} // namespace

std::optional<ReportPlaceholder> FindReportPlaceholder(const QString& text)
{
    const qsizetype start = text.indexOf(QStringLiteral("||"));
    if (start < 0)
        return std::nullopt;
    const qsizetype hash = text.indexOf(QLatin1Char('#'), start + 2);
    // One letter after "#", then the column.
    if (hash < 0 || hash + 2 >= text.size())
        return std::nullopt;
    ReportPlaceholder p;
    p.Start = start;
    p.Table = text.mid(start + 2, hash - start - 2);
    qsizetype at = hash + 2;
    const std::optional<int> column = readInteger(text, at);
    if (!column || at >= text.size() || text[at].toUpper() != QLatin1Char('R'))
        return std::nullopt;
    p.Column = *column;
    ++at;
    p.Row = readInteger(text, at);
    p.End = at;
    return p;
}

} // namespace ql::kelmo
