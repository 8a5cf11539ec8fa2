#pragma once
// Excel workbooks (the binary ".xls" form) to and from the in-memory base, with cell formats.
//
// Import reads BIFF8 workbooks and the byte strings of the older Excel 5/7 (BIFF5) form: one
// table per worksheet, its titles from the sheet's print titles, per cell the font, the four
// outer borders, a solid fill, the number format, indent, alignments, merged areas (kept at
// their size) and the value as text (dates by the imports' one value rule).
// Export writes BIFF8: one sheet per table named like it (made valid and unique), its titles
// in the first row and column marked as the print titles, every cell as text with its format
// and its protection as the locked flag, the merged ranges, and the workbook's own palette
// when the default one lacks a colour.
// The compound-file container is libgsf's; the workbook records are read and written here.
//
// Neither call throws. A failure leaves nothing behind: import clears the base it was
// filling, export leaves an existing target untouched (the new file is written beside it and
// renamed over it only when complete).
#include "TableFunc.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace ql {

// Why a conversion did not come to a workbook or a base; Detail says it for the user.
enum class XlsReason {
    Done,
    Refused, // not a workbook this form reads (damaged, protected, beyond the limits), a base a
             // workbook cannot hold, or an unknown storage mode
    ReadFailed, // the workbook file could not be opened or read
    WriteFailed, // the workbook file could not be written
    OutOfMemory,
};
using XlsOutcome = Outcome<XlsReason>;

// Bounds an import never crosses; a workbook beyond them is refused with a message.
struct XlsImportLimits {
    // Cells of all tables together (columns x rows of each, empty ones included).
    int64_t maxCells = int64_t(256) * 65536;
    // Bytes of the workbook file.
    int64_t maxFileBytes = int64_t(1) << 30;
};

// Reads the workbook at source into base, which is cleared first (InitBase/ClearBase) and
// again on failure. storageMode (1 ordinary, 2 fixed data length, 3 shared formats) becomes
// the base's mode; in mode 3 cells with equal formats share one, in mode 2 the fixed lengths
// are the editor's defaults, widened so that no imported text is cut.
XlsOutcome ImportXls(const QString& source, int storageMode, TArrayList& base, const XlsImportLimits& limits = {});
// The same on the bytes of a workbook file.
XlsOutcome ImportXlsBytes(
    std::string_view bytes, int storageMode, TArrayList& base, const XlsImportLimits& limits = {});

// Writes every table of base to a BIFF8 workbook at dest. tableIndex (the host's current
// table) is not needed by this format and is ignored. A table of more than 65,536 rows or
// 256 columns, a text of more than 32,767 characters or more distinct formats than a
// workbook holds are refused with a message.
XlsOutcome ExportXls(const TArrayList& base, int tableIndex, const QString& dest);
// The same into bytes in memory.
XlsOutcome ExportXlsBytes(const TArrayList& base, std::string& out);

} // namespace ql
