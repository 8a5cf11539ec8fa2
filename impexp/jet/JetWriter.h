#pragma once
// Writes a base as a new Access 97 (Jet 3.x) database file.
//
// Every table of the base becomes a table of the same name (made valid and unique for
// Access), with one text field per column, named by the column's title or, when the title
// is empty or the table has none, by the column number from 1. Every row becomes one
// record whose fields hold the cells' texts (line breaks as CR LF); an empty cell is
// stored as Null. A column with a text longer than a text field takes (255 bytes) becomes
// a memo field, and so does any further column a record needs to fit on a page.
//
// The file is Jet 3.x with collating locale 0x0402 and code page 1251 (texts are stored as
// their Windows-1251 bytes), carrying the password in its header when one is given. It is
// written beside the target and renamed over it only once complete, so an existing target
// is never lost; on failure nothing is left behind.
//
// The files were checked with two independent readers (mdbtools and the mdb-reader
// package), not with the database engine the format comes from.
#include "TableFunc.h"

#include <QString>

namespace ql::jet {

enum class JetWriteFailure {
    None,
    BadPassword, // longer than 20 bytes or holding a zero byte
    TooManyColumns, // an Access table holds at most 255 fields
    RecordTooLong, // a row that no choice of memo fields fits into one record
    ValueTooLong, // a cell text beyond the 16 MiB a memo field holds
    FileTooLarge, // beyond the 1 GiB of a Jet 3 database
    WriteFailed, // the file could not be written
    OutOfMemory,
};

// Detail: the message for the user; empty on success.
using JetWriteOutcome = Outcome<JetWriteFailure>;

// Writes base (every table 0 .. TableCount - 1) to fileName. tableIndex is the host's
// current table; an Access file receives every table, so it selects nothing here. password
// (Windows-1251, at most 20 bytes) protects the new database; empty means none.
JetWriteOutcome WriteJetDatabase(
    const TArrayList& base, int tableIndex, const QString& fileName, const AnsiString& password);

} // namespace ql::jet
