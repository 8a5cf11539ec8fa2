#pragma once
// The placeholder of a report template: "||" table "#" letter column "R" row, for instance
// "||Товары#C2R5". The table is a name or a number; column and row are decimal integers
// (a "-" sign is allowed), counted from 0. Nothing after "R" leaves the row out: the
// placeholder then stands for rows 1 to the table's last row.
#include <QString>

#include <optional>

namespace ql::kelmo {

struct ReportPlaceholder {
    qsizetype Start = 0; // where "||" begins
    qsizetype End = 0; // just after the row number (after "R" when the row is left out)
    QString Table;
    int Column = 0;
    std::optional<int> Row; // none: left out
};

// The first placeholder of the text; none when the text has no complete one (no "||", no
// "#" after it, no column number followed by "R").
std::optional<ReportPlaceholder> FindReportPlaceholder(const QString& text);

} // namespace ql::kelmo
