/*
 * Derives chart file names from a path: it strips the file name's extension, then tries numbered
 * names until one is unused.
 */
#include "ChartFiles.h"

#include <QFileInfo>

#include <limits>

namespace ql::charts {

QString PathWithoutExtension(const QString& path)
{
    const qsizetype nameStart = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // lastIndexOf gives -1 without a dot, so no dot, a dot only in a folder, or a leading dot
    // ("/d/.cfg": dot 3, nameStart 3) keeps the whole path.
    if (dot <= nameStart)
        return path;
    return path.left(dot);
}

QString NextFreeChartFileName(const QString& base)
{
    for (int n = 0; n < std::numeric_limits<int>::max(); ++n) {
        const QString name = base + QString::number(n) + QLatin1String(ChartFileExtension);
        const QFileInfo file(name);
        // A broken link has no file behind it, but its name is still taken.
        if (!file.exists() && !file.isSymLink())
            return name;
    }
    return {};
}

} // namespace ql::charts
