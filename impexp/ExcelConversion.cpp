// Format 2 both ways: the BIFF reader and writer of impexp/xls/ behind the plug-in's outcome.
#include "Conversions.h"
#include "XlsConvert.h"

namespace ql::impexp {

Outcome ImportExcel(const QString& source, int storageMode, TArrayList& base)
{
    const XlsOutcome read = ImportXls(source, storageMode, base);
    return read ? Outcome::Done() : Outcome::Failed(read.Detail);
}

Outcome ExportExcel(const TArrayList& base, const QString& dest)
{
    // Every table becomes a sheet; the table index selects nothing here.
    const XlsOutcome written = ExportXls(base, 0, dest);
    return written ? Outcome::Done() : Outcome::Failed(written.Detail);
}

} // namespace ql::impexp
