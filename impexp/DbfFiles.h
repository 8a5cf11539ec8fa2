#pragma once
// shapelib's file hooks for one DBF file. shapelib derives the names it opens from the path
// it is given ("<name>.dbf" or "<name>.DBF", "<name>.cpg"), so a file named otherwise, or an
// extension in mixed case, would not be found; these hooks send every ".dbf" name to the
// file meant, the code-page file to the one beside it, and keep the first I/O failure, which
// shapelib itself reports only on its error stream. Files get large buffers: a table is read
// and written record by record.
//
// shapelib's hooks carry no context, so the active set is per thread: one DbfFiles object at
// a time on a thread, for as long as its handle is open.
#include <QString>
#include <memory>
#include <shapefil.h>

namespace ql::impexp {

// An open shapelib DBF handle, closed when it goes.
struct DbfClose {
    void operator()(DBFHandle h) const { DBFClose(h); }
};
using DbfHandle = std::unique_ptr<DBFInfo, DbfClose>;

class DbfFiles {
public:
    explicit DbfFiles(const QString& dbfPath);
    ~DbfFiles();
    DbfFiles(const DbfFiles&) = delete;
    DbfFiles& operator=(const DbfFiles&) = delete;

    SAHooks* hooks() { return &m_hooks; }
    // The first failure of opening, reading, writing or closing, or shapelib's own message;
    // empty while all went well.
    const QString& failure() const { return m_failure; }
    void noteFailure(const QString& text);

    // Where a name that shapelib derived really points.
    QByteArray redirect(const char* derived) const;

private:
    SAHooks m_hooks;
    QByteArray m_dbf;
    QByteArray m_stem; // the path without its extension
    QString m_failure;
    DbfFiles* m_previous;
};

} // namespace ql::impexp
