// The conversions that come from their own folders (impexp/xls/ for both ways of the Excel
// workbook, impexp/jet/ for the Access export). Until a folder's functions join the build,
// these answer that the format is missing from this build; merging a folder drops its part
// of this file.
#include "Conversions.h"
#include "Texts.h"

namespace ql::impexp {

Outcome ImportExcel(const QString&, int, TArrayList&)
{
    return Outcome::Failed(Dravex::tr("Импорт из Ms Excel в эту сборку Dravex не входит"));
}

Outcome ExportExcel(const TArrayList&, const QString&)
{
    return Outcome::Failed(Dravex::tr("Экспорт в Ms Excel в эту сборку Dravex не входит"));
}

Outcome ExportAccess(const TArrayList&, const QString&)
{
    return Outcome::Failed(Dravex::tr("Экспорт в Ms Access в эту сборку Dravex не входит"));
}

} // namespace ql::impexp
