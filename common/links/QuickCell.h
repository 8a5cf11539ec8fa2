#pragma once
// Single cells of a base file without loading the base.
//
// SaveBase can leave an index file beside a base (the base's name with ".idx"): for every
// cell of every table where its record and its text lie in the plain base file. The quick
// routines go through it when they can and load (and save) the whole base when they cannot.
//
// The index comes from disk like the base: before any offset from it is used, it is checked
// against the base (headers, sizes, the table's counts, the record and text it names). An
// index that does not describe its base is never trusted; the whole base is used instead.
#include "TableFunc.h"

#include <QString>
#include <memory>
#include <string_view>

namespace ql {

// The file a base name stands for, as names inside cell references may come from Windows:
// the name as given; then with "\" as "/"; then, for a relative name, in BaseFolder; then
// the name's last part in BaseFolder, matched without regard to case (an exact match wins).
// The name as given when none of these exists.
QString ResolveBaseFileName(const QString& name);

// Reads the text of cell (col, row) of the table named or numbered `table` (as for
// FindTableIndex). Through the index the text comes back as stored (line breaks as LF);
// from the loaded base with CR LF. With wantObj, obj receives a copy of the cell's stored
// attributes (through the index a cell sharing a format keeps its SharedFormat and has no
// format); otherwise obj is null. False, with an empty text and a null obj, when the file,
// the table or the cell cannot be read. Never throws.
bool QuickReadCell(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    AnsiString& text, std::unique_ptr<TGridObj>& obj, bool wantObj);

// Stores text (and, when obj is not null, a copy of its attributes) at cell (col, row).
// An empty text keeps the old text, a null obj the old attributes. In place through the
// index when the base has fixed-width texts (storage mode 2), the text fits the stored
// width and the new record has the stored record's length; the file's size never changes
// then. Otherwise the base is loaded, changed and saved with a new index (enciphered as it
// was). Cells outside the table are not written. True when the cell was stored. Never throws.
bool QuickWriteCell(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    std::string_view text, const TGridObj* obj);

} // namespace ql
