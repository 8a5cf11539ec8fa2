#pragma once
// One table of an import as the foreign formats give it: a name, the field names as column
// titles (the corner title empty, one empty row title per row) and one text per cell, row
// by row. The table takes the next slot of the base; the cells get no attributes object,
// so the writer gives them its defaults.
#include "TableFunc.h"

#include <QString>

#include <string_view>
#include <vector>

namespace ql::impexp {

// A new base as every import but the Excel one starts it: ordinary storage, no formats,
// no lock.
void StartImportedBase(TArrayList& base);

// What the user is told about letters the base's code page lacks (BaseText); empty for none.
QString MissingLettersNote(int64_t count, const QString& letters);

class ImportedTable {
public:
    // A table without fields still gets one (untitled) column.
    ImportedTable(TArrayList& base, AnsiString name, const std::vector<AnsiString>& fieldNames);

    int columnCount() const { return m_cols; }
    // Room for this many rows (a hint).
    void reserveRows(size_t rows);
    // The next cell, row by row; line breaks are kept as LF alone.
    void add(std::string_view text);
    void add(AnsiString&& text);
    // Counts the rows; false when the cells do not fill the last row or the table would
    // hold more cells than a base can.
    bool finish();

private:
    TArrayList& m_base;
    int m_slot;
    int m_cols;
    TCellList* m_list;
};

} // namespace ql::impexp
