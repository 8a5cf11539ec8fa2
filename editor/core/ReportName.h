#pragma once
// Where a report is written: "<name>.rtf" in the document's folder, the name being a line of
// report text (or the document's name). A line of text can hold anything, so the name is
// made into one file name that stays in that folder.
#include <QString>

namespace ql::kelmo {

enum class ReportNameProblem {
    None,
    Empty, // nothing left of the name
    DotName, // "." or "..": a folder, not a file
};

struct ReportTarget {
    QString Path; // empty when there is a problem
    ReportNameProblem Problem = ReportNameProblem::None;
};

// The longest name in UTF-8 bytes, so that the name with ".rtf" fits the file system's limit.
inline constexpr int kReportNameBytes = 251;

// The name as one file name: "/", "\", NUL and other control or invisible characters become
// "_", blanks at both ends are dropped and the name is cut to kReportNameBytes.
QString SafeReportName(const QString& name);

// folder + "/" + the safe name + ".rtf".
ReportTarget ReportFilePath(const QString& folder, const QString& name);

} // namespace ql::kelmo
