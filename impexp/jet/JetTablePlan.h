#pragma once
// How one table of a base becomes an Access table: its name, its fields' names and which
// fields are memo fields.
//
// A field is a memo field when one of its texts is longer than a text field takes. When a
// record still does not fit on a page, the text field holding that record's longest text
// becomes a memo field too (a memo takes 12 bytes of the record), until every record fits.
#include "TableFunc.h"
#include "JetNames.h"

#include <vector>

namespace ql::jet {

struct TablePlan {
    int slot = 0;
    AnsiString name;
    int rows = 0;
    std::vector<AnsiString> fields;
    std::vector<bool> memo;

    int columns() const { return int(fields.size()); }
};

// The number of bytes cell text takes in the file (its line breaks as CR LF).
size_t ExportedLength(std::string_view storedText);

// Plans table slot of base, claiming its name from tableNames. Throws JetError when the
// table cannot be written: too many columns, a text beyond a memo field, a record that no
// choice of memo fields fits.
TablePlan PlanTable(const TArrayList& base, int slot, NameSet& tableNames);

} // namespace ql::jet
