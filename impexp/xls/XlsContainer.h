#pragma once
// The compound file around a workbook stream, read and written with libgsf.
//
// Before libgsf sees a file, its header is checked against the file's size: the allocation
// table may not claim more sectors than the file holds, and the directory's sector chain must
// end, without a loop, within a bounded number of entries (libgsf walks the directory tree
// recursively and sorts each folder by insertion, so a huge directory would cost stack and
// time out of all proportion to the file). libgsf itself stops at loops in stream chains;
// reading a stream then comes up short and is refused here.
#include <string>
#include <string_view>

namespace ql::xls {

struct WorkbookStream {
    std::string bytes;
    bool biff8Name = true; // "Workbook"; false for the "Book" of Excel 5/7
};

// The workbook stream of a compound file. Raises XlsError.
WorkbookStream readWorkbookStream(std::string_view file);

// A compound file holding one stream "Workbook" with these bytes. Raises XlsError.
std::string writeWorkbookFile(std::string_view workbook);

// Checks the compound-file header and the directory chain; raises XlsError.
void checkCompoundFile(std::string_view file);

} // namespace ql::xls
