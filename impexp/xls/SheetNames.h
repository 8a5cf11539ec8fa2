#pragma once
// Sheet names a workbook accepts: 1 to 31 characters, none of []:*?/\ or control characters,
// no apostrophe at either end, not the reserved "History", and unique without regard to case.
#include <QString>
#include <QStringList>

namespace ql::xls {

// The name made valid on its own: forbidden characters become "_", apostrophes at the ends
// are dropped, the name is cut to 31 characters, an empty name becomes "Sheet".
QString validSheetName(const QString& wanted);

// Valid, unique names for the wanted ones in order; names already taken by earlier entries
// get " (2)", " (3)", ... within the 31 characters.
QStringList uniqueSheetNames(const QStringList& wanted);

} // namespace ql::xls
