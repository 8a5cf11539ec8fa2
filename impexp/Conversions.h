#pragma once
// The conversions behind the plug-in's entry points: one function per format and way.
//
// The entry points (Dravex.cpp) check the format number and the paths, read the base of an
// export, save the base of an import and turn exceptions into reasons; a conversion gets
// valid arguments and answers an Outcome: done, or the reason the user is shown.
//
// - An import fills `base`, which comes in empty (InitBase); the entry point saves it.
// - An export reads the base it is given and writes `dest` through a TargetFile, so that
//   an existing file there is replaced only by a complete one.
#include "TableFunc.h"

#include <QString>
#include <utility>

namespace ql::impexp {

class Outcome {
public:
    // notes: what the user should know about a result that is complete (letters the base's
    // code page lacks, values without a text); empty when there is nothing to say.
    static Outcome Done(QString notes = {}) { return Outcome(std::move(notes), true); }
    static Outcome Failed(QString reason) { return Outcome(std::move(reason), false); }

    bool ok() const { return m_ok; }
    // Empty when done.
    const QString& reason() const { return m_ok ? m_empty : m_text; }
    // Empty when failed.
    const QString& notes() const { return m_ok ? m_text : m_empty; }

private:
    Outcome(QString text, bool ok)
        : m_text(std::move(text))
        , m_ok(ok)
    {
    }
    QString m_text;
    QString m_empty;
    bool m_ok;
};

// Format 1: every user table of an Access database (Jet 3 or Jet 4), read by the reading
// program DravexAccess beside the plug-in in a process of its own, under limits that grow
// with the file's size (AccessImport.h).
Outcome ImportAccess(const QString& source, TArrayList& base);
// Format 1: every table of the base into a new Access database, protected by password (none
// when empty).
Outcome ExportAccess(const TArrayList& base, const QString& dest, const AnsiString& password);

// Format 2: every sheet of a workbook; storageMode is the host's mode for new documents.
Outcome ImportExcel(const QString& source, int storageMode, TArrayList& base);
// Format 2: every table of the base into a workbook.
Outcome ExportExcel(const TArrayList& base, const QString& dest);

// Format 3: the one table of a DBF file.
Outcome ImportDbf(const QString& source, TArrayList& base);
// Format 3: the table at tableIndex (from 0).
Outcome ExportDbf(const TArrayList& base, int tableIndex, const QString& dest);

} // namespace ql::impexp
