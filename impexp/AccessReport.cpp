/*
 * Writes an AccessReport as lines of text and reads such text back into a report, for passing it
 * between the reading program and the plug-in. Each line is one fact: its first field names the
 * kind and tabs separate the fields, with texts percent-encoded UTF-8 and numbers plain decimals.
 * toText opens with a version line, writes one fault line ("none" included) and closes with "end".
 * fromText answers nothing unless it sees the version, a fault line and "end", so a report cut
 * short is never taken for one with fewer tables.
 */
#include "AccessReport.h"

#include <QList>
#include <algorithm>
#include <array>

namespace ql::impexp {
namespace {

using Fault = AccessReport::Fault;

// Both directions use this one table, so the name written for a fault is the name read back. Each
// Fault value has an entry.
constexpr std::array<std::pair<Fault, const char*>, 15> kFaultNames { {
    { Fault::None, "none" },
    { Fault::Unreadable, "unreadable" },
    { Fault::CatalogueShort, "catalogue-short" },
    { Fault::TablePageMissing, "table-page-missing" },
    { Fault::TableUnreadable, "table-unreadable" },
    { Fault::RowsShort, "rows-short" },
    { Fault::MemoUnreadable, "memo-unreadable" },
    { Fault::MemoShort, "memo-short" },
    { Fault::CatalogueRowDamaged, "catalogue-row-damaged" },
    { Fault::TableUnclaimed, "table-unclaimed" },
    { Fault::DefinitionDamaged, "definition-damaged" },
    { Fault::TableTooLarge, "table-too-large" },
    { Fault::NoTables, "no-tables" },
    { Fault::PartialPage, "partial-page" },
    { Fault::NotSaved, "not-saved" },
} };

QByteArray field(const QString& text)
{
    // Percent-encoding keeps only letters, digits and "-._~" as they are, so a tab or line break
    // inside a name cannot split a field or a line: "a\tb" is written as "a%09b".
    return text.toUtf8().toPercentEncoding();
}

QByteArray field(int64_t n)
{
    // Numbers go unencoded: digits and a minus sign cannot clash with the separators, and number()
    // reads them back with toLongLong.
    return QByteArray::number(qlonglong(n));
}

void line(QByteArray& out, std::initializer_list<QByteArray> fields)
{
    // A tab goes before every field but the first, and a newline ends the line: {"table", "T",
    // "3"} gives "table\tT\t3\n".
    bool first = true;
    for (const QByteArray& f : fields) {
        if (!first)
            out += '\t';
        out += f;
        first = false;
    }
    out += '\n';
}

QString text(const QByteArray& f)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(f));
}

// An empty, non-numeric or out-of-range field gives nothing, and fromText then rejects the whole
// report.
std::optional<int64_t> number(const QByteArray& f)
{
    bool ok = false;
    const qlonglong n = f.toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

} // namespace

AccessReport AccessReport::Failed(Fault fault, QString table, int64_t first, int64_t second)
{
    AccessReport r;
    r.fault = fault;
    r.table = std::move(table);
    r.first = first;
    r.second = second;
    return r;
}

QByteArray AccessReport::toText() const
{
    QByteArray out = "access-report 1\n";
    // Every Fault has a name in the table, so exactly one fault line is written even for a report
    // without a fault.
    for (const auto& [f, name] : kFaultNames)
        if (f == fault)
            line(out,
                { "fault", name, field(table), field(column), field(first), field(second), field(third),
                    field(detail) });
    for (const Table& t : tables)
        line(out, { "table", field(t.name), field(t.rows) });
    // The letters line is left out when nothing is missing, and fromText then keeps the count at
    // 0.
    if (missingLetters > 0)
        line(out, { "letters", field(missingLetters), field(letters) });
    for (const Objects& o : objects)
        line(out, { "objects", field(o.table), field(o.column), field(o.cells) });
    for (const QString& t : leftOut)
        line(out, { "left-out", field(t) });
    line(out, { "end" });
    return out;
}

std::optional<AccessReport> AccessReport::fromText(const QByteArray& text)
{
    // Text that ends "end\n" leaves an empty last piece after the split, but the loop stops at
    // "end" before it reaches that piece.
    QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.front() != "access-report 1")
        return std::nullopt;
    AccessReport r;
    bool faultSeen = false;
    bool ended = false;
    // The loop stops at "end", so anything after it is ignored.
    for (qsizetype i = 1; i < lines.size() && !ended; ++i) {
        // split always returns at least one piece, even for an empty line, so front() has an
        // element.
        const QList<QByteArray> f = lines[i].split('\t');
        const QByteArray& kind = f.front();
        if (kind == "end") {
            ended = true;
        } else if (kind == "fault" && f.size() == 8) {
            const auto it = std::find_if(kFaultNames.begin(), kFaultNames.end(),
                [&](const auto& entry) { return f[1] == entry.second; });
            const std::optional<int64_t> first = number(f[4]);
            const std::optional<int64_t> second = number(f[5]);
            const std::optional<int64_t> third = number(f[6]);
            // An unknown fault name or a bad number rejects the report outright instead of keeping
            // the fields that parsed.
            if (it == kFaultNames.end() || !first || !second || !third)
                return std::nullopt;
            // A second fault line overwrites the first; the letters line behaves the same way.
            r.fault = it->first;
            r.table = ql::impexp::text(f[2]);
            r.column = ql::impexp::text(f[3]);
            r.first = *first;
            r.second = *second;
            r.third = *third;
            r.detail = ql::impexp::text(f[7]);
            faultSeen = true;
        } else if (kind == "table" && f.size() == 3) {
            const std::optional<int64_t> rows = number(f[2]);
            if (!rows)
                return std::nullopt;
            r.tables.push_back({ ql::impexp::text(f[1]), *rows });
        } else if (kind == "letters" && f.size() == 3) {
            const std::optional<int64_t> count = number(f[1]);
            if (!count)
                return std::nullopt;
            r.missingLetters = *count;
            r.letters = ql::impexp::text(f[2]);
        } else if (kind == "objects" && f.size() == 4) {
            const std::optional<int64_t> cells = number(f[3]);
            if (!cells)
                return std::nullopt;
            r.objects.push_back({ ql::impexp::text(f[1]), ql::impexp::text(f[2]), *cells });
        } else if (kind == "left-out" && f.size() == 2) {
            r.leftOut.push_back(ql::impexp::text(f[1]));
        } else {
            return std::nullopt;
        }
    }
    // A report that was cut off says nothing.
    if (!ended || !faultSeen)
        return std::nullopt;
    return r;
}

} // namespace ql::impexp
