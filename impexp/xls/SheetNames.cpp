/*
 * Makes sheet names a workbook accepts, first each on its own and then unique across a list,
 * comparing names after case folding.
 */
#include "SheetNames.h"

#include <QSet>

namespace ql::xls {

namespace {

constexpr int kMaxSheetName = 31;

bool forbidden(QChar c)
{
    return c.unicode() < 0x20 || QStringView(u"[]:*?/\\").contains(c);
}

QString folded(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

QString validSheetName(const QString& wanted)
{
    QString name;
    name.reserve(wanted.size());
    for (QChar c : wanted)
        name.append(forbidden(c) ? QChar(u'_') : c);
    // Apostrophes are stripped from both ends, so "'Q1/2'" becomes "Q1_2".
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    name.truncate(kMaxSheetName);
    // Cutting may leave an apostrophe at the new end.
    while (name.endsWith(u'\''))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Sheet") : name;
}

QStringList uniqueSheetNames(const QStringList& wanted)
{
    // "History" is taken from the start, so a sheet that wants that name becomes "History (2)".
    QSet<QString> taken { folded(QStringLiteral("History")) };
    QStringList names;
    names.reserve(wanted.size());
    for (const QString& w : wanted) {
        const QString base = validSheetName(w);
        QString name = base;
        for (int n = 2; taken.contains(folded(name)); ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            // The stem leaves room for the suffix: a 31-character base with " (2)" keeps 27
            // characters.
            QString stem = base.left(kMaxSheetName - int(suffix.size()));
            while (stem.endsWith(u'\''))
                stem.chop(1);
            name = stem + suffix;
        }
        taken.insert(folded(name));
        names.append(name);
    }
    return names;
}

} // namespace ql::xls
