#pragma once
// Classes are known to scripts and streams by their bare names ("TXLCString"), as the meta
// object gives them without the project's namespace.
#include <QMetaObject>

namespace ql {

// The class name without its namespace qualification: "ql::TXLGrid" gives "TXLGrid".
const char* ClassName(const QMetaObject* meta);

} // namespace ql
