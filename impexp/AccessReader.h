#pragma once
// Reading an Access database (Jet 3 or Jet 4) into a base through mdbtools (libmdb): every user
// table in the database's order (system tables skipped, at most a base's 255), field names as
// column titles, each value a text by the exchange rule (ValueText.h).
//
// mdbtools is not ours and does not withstand damaged files (it crashes, loops, and grows
// without bound on some), so only the reading program DravexAccess calls this, in a process
// of its own under limits; the plug-in reads its report and its base (AccessImport.cpp).
//
// What is read is checked against what the file says it holds: the catalogue's rows, each
// table's definition page inside the file and its stored row count, each memo's text, a file
// of whole pages. A shortfall is a fault naming the table and the counts, never a base with
// less in it. Jet 3 texts are read in the code page the file declares (MDB_JET3_CHARSET, when
// the user sets it, overrides that).
#include "AccessReport.h"
#include "TableFunc.h"

#include <QString>

namespace ql::impexp {

AccessReport ReadAccessDatabase(const QString& source, TArrayList& base);

} // namespace ql::impexp
