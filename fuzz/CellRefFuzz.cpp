// Any text, parsed as a cell reference from any position, must neither crash nor read
// out of bounds; a parsed reference, built again, must parse to the same parts.
#include "CellRef.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int from = int(data[0]) - 8; // also positions before the text and past its end
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    ql::AnsiString base, table;
    int col = 0, row = 0;
    const int last = ql::ParseCellRef(text, from, base, table, col, row);
    if (last > std::max(int(text.size()), from - 1))
        std::abort();
    if (last >= from && from >= 1 && base.find('#') == std::string::npos && table.find('#') == std::string::npos
        && base.find("||") == std::string::npos) {
        const ql::AnsiString again = ql::FormatCellRef(base, table, col, row);
        ql::AnsiString b2, t2;
        int c2 = 0, r2 = 0;
        ql::ParseCellRef(again, 1, b2, t2, c2, r2);
        if (b2 != base || t2 != table || c2 != col || r2 != row)
            std::abort();
    }
    ql::UnscrambleText(ql::ScrambleText(text));
    ql::ExtractLinkPassword(text);
    return 0;
}
