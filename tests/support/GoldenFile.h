#pragma once
// Lines compared with a file under tests/data that holds what they must be. On a difference
// the lines seen are written to the temporary folder, so a deliberate change is one copy.
#include "TestSupport.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

inline void ExpectLinesAsInFile(const QStringList& lines, const QString& relative)
{
    const QString expected = QString::fromStdString(qltest::readFileBytes(qltest::dataPath(relative)));
    QString seen = lines.join(QLatin1Char('\n'));
    seen += QLatin1Char('\n');
    if (seen == expected)
        return;
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList got = seen.split(QLatin1Char('\n'));
    qsizetype at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at])
        ++at;
    const QString actual = QDir::temp().filePath(QString(relative).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".actual"));
    qltest::writeFileBytes(actual, seen.toStdString());
    ADD_FAILURE() << relative.toStdString() << " differs at line " << at + 1 << ": expected \""
                  << want.value(at).toStdString() << "\", seen \"" << got.value(at).toStdString()
                  << "\"; what was seen is in " << actual.toStdString();
}
