// Format 2 both ways: the BIFF reader and writer of impexp/xls/ behind the plug-in's outcome.
#include "Conversions.h"
#include "XlsConvert.h"

namespace ql::impexp {

ConversionOutcome ImportExcel(const QString& source, int storageMode, TArrayList& base)
{
    const XlsOutcome read = ImportXls(source, storageMode, base);
    return read ? ConversionOutcome::done() : ConversionOutcome::failed(ConversionReason::Failed, 0, read.Detail);
}

ConversionOutcome ExportExcel(const TArrayList& base, const QString& dest)
{
    // Every table becomes a sheet; the table index selects nothing here.
    const XlsOutcome written = ExportXls(base, 0, dest);
    return written ? ConversionOutcome::done() : ConversionOutcome::failed(ConversionReason::Failed, 0, written.Detail);
}

} // namespace ql::impexp
