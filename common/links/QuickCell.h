#pragma once
// Single cells of a base file without loading the base.
//
// SaveBase can leave an index file beside a base (the base's name with ".idx"): for every
// cell of every table where its record and its text lie in the plain base file. The quick
// routines go through it when they can and load (and save) the whole base when they cannot.
//
// The index comes from disk like the base, and may be stale, damaged or made for another
// base: it is used only when it describes its base. Each time it is opened it is checked
// against the base as a whole for the table asked for: the header's fields; the chain of
// table records up to that table, each with the index's name, column count and cell count;
// the record offsets in order, the last record ending where the texts begin (and, when a
// cell's attributes are read or written, every record parsed and ending where the next
// begins); every text entry against the end of the records and of the text before it, each
// text ending at the blob's own CR LF. So the fast way goes through that one table's texts
// (and records), never the other tables' cells, and builds no cell but the one asked for.
// An index that fails any check is not used; the whole base is loaded instead.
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
// The same lookup for a name found inside a base: a relative name (".." too) only in folder,
// the folder of the base that holds it, never in the working folder; with an empty folder
// (a base without a file) no relative name resolves. Empty when nothing exists.
QString ResolveBaseFileBeside(const QString& name, const QString& folder);

// Reads the text of cell (col, row) of the table named or numbered `table` (as for
// FindTableIndex). Through the index the text comes back as stored (line breaks as LF);
// from the loaded base with CR LF. With wantObj, obj receives a copy of the cell's stored
// attributes (through the index a cell sharing a format keeps its SharedFormat and has no
// format); otherwise obj is null. False, with an empty text and a null obj, when the file,
// the table or the cell cannot be read; a column or row outside the table is no cell (never
// the cell of another row). Never throws.
bool QuickReadCell(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    AnsiString& text, std::unique_ptr<TGridObj>& obj, bool wantObj);

// Stores text (and, when obj is not null, a copy of its attributes) at cell (col, row).
// An empty text keeps the old text, a null obj the old attributes. In place through the
// index when the base has fixed-width texts (storage mode 2), the text fits the stored
// width and the new record has the stored record's length; the file's size never changes
// then. Otherwise the base is loaded, changed and saved with a new index (enciphered as it
// was). Cells outside the table are not written. True when the cell was stored. Never throws.
// When why is given, it receives why the base could not be read or saved that way (Done when
// it was, or when the cell is none the table stores).
bool QuickWriteCell(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    std::string_view text, const TGridObj* obj, BaseFileOutcome* why = nullptr);

} // namespace ql
