// The conversions that come from their own folder (impexp/xls/ for both ways of the Excel
// workbook). Until its functions join the build, these answer that the format is missing from
// this build.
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

} // namespace ql::impexp
