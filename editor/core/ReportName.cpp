/*
 * Makes a line of report text into a single file name and joins it to a folder with ".rtf".
 * Characters that are separators, invisible or whitespace other than a blank become "_", the ends
 * are trimmed and the name is cut to a byte limit. A name that ends up empty, "." or ".." gives a
 * problem and no path.
 */
#include "ReportName.h"

#include <QDir>

namespace ql::kelmo {

QString SafeReportName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    // Whole code points, so a character outside the BMP is judged and copied as one.
    for (const char32_t c : name.toUcs4()) {
        const bool separator = c == U'/' || c == U'\\';
        // Line breaks (also Unicode's own), tabs, NUL, format characters: nothing a file name
        // should hold.
        const QChar::Category category = QChar::category(c);
        // The blank is allowed explicitly because isSpace is true for it; tabs and every other
        // space character become "_".
        const bool visible = c == U' '
            || (QChar::isPrint(c) && category != QChar::Separator_Line && category != QChar::Separator_Paragraph
                && !QChar::isSpace(c));
        if (separator || !visible)
            safe += QLatin1Char('_');
        else
            safe += QString::fromUcs4(&c, 1);
    }
    safe = safe.trimmed();
    // Cut at a whole character.
    while (safe.toUtf8().size() > kReportNameBytes) {
        // Example: 200 Cyrillic letters (400 bytes) are cut to 125 letters (250 bytes); the text
        // is re-trimmed after each cut so a blank left at the end is dropped.
        safe.chop(safe.size() >= 2 && safe.back().isLowSurrogate() ? 2 : 1);
        safe = safe.trimmed();
    }
    return safe;
}

ReportTarget ReportFilePath(const QString& folder, const QString& name)
{
    const QString safe = SafeReportName(name);
    if (safe.isEmpty())
        return { {}, ReportNameProblem::Empty };
    // Checked after sanitizing; "..." or "a." pass as file names.
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        return { {}, ReportNameProblem::DotName };
    return { QDir(folder).filePath(safe + QStringLiteral(".rtf")), ReportNameProblem::None };
}

} // namespace ql::kelmo
