// Format 1 export: the Jet 3 writer of impexp/jet/ behind the plug-in's outcome.
#include "Conversions.h"
#include "JetWriter.h"

namespace ql::impexp {

ConversionOutcome ExportAccess(const TArrayList& base, const QString& dest, const AnsiString& password)
{
    // Every table goes into the database; the table index selects nothing here.
    const jet::JetWriteOutcome written = jet::WriteJetDatabase(base, 0, dest, password);
    return written.ok() ? ConversionOutcome::done()
                        : ConversionOutcome::failed(ConversionReason::Failed, 0, written.Detail);
}

} // namespace ql::impexp
