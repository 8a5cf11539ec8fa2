#pragma once
// The conversions behind the plug-in's entry points: one function per format and way.
//
// The entry points (Dravex.cpp) check the format number and the paths, read the base of an
// export, save the base of an import and turn exceptions into reasons; a conversion gets
// valid arguments and answers a ConversionOutcome: done, or the reason the user is shown.
//
// - An import fills `base`, which comes in empty (InitBase); the entry point saves it.
// - An export reads the base it is given and writes `dest` through a TargetFile, so that
//   an existing file there is replaced only by a complete one.
#include "TableFunc.h"

#include <QString>
#include <utility>

namespace ql::impexp {

enum class ConversionReason {
    Done,
    Failed, // the conversion itself refused or failed: Detail says why
    NotFound, // the base of an export does not exist
    PasswordNeeded, // the base of an export is enciphered and no password was given
    WrongPassword,
    Damaged, // the base of an export is no base
    ReadFailed, // the system refused to read the base of an export (SysError)
    WriteFailed, // the base of an import could not be written (SysError)
    OutOfMemory,
    UnknownFormat, // no such format number
    NoFileName,
};
// Detail: on failure the reason the user is shown; when done, what the user should know about
// a result that is complete (letters the base's code page lacks, values without a text),
// empty when there is nothing to say.
using ConversionOutcome = Outcome<ConversionReason>;

inline ConversionOutcome DoneWithNotes(QString notes)
{
    ConversionOutcome done;
    done.Detail = std::move(notes);
    return done;
}

// Format 1: every user table of an Access database (Jet 3 or Jet 4), read by the reading
// program DravexAccess beside the plug-in in a process of its own, under limits that grow
// with the file's size (AccessImport.h).
ConversionOutcome ImportAccess(const QString& source, TArrayList& base);
// Format 1: every table of the base into a new Access database, protected by password (none
// when empty).
ConversionOutcome ExportAccess(const TArrayList& base, const QString& dest, const AnsiString& password);

// Format 2: every sheet of a workbook; storageMode is the host's mode for new documents.
ConversionOutcome ImportExcel(const QString& source, int storageMode, TArrayList& base);
// Format 2: every table of the base into a workbook.
ConversionOutcome ExportExcel(const TArrayList& base, const QString& dest);

// Format 3: the one table of a DBF file.
ConversionOutcome ImportDbf(const QString& source, TArrayList& base);
// Format 3: the table at tableIndex (from 0).
ConversionOutcome ExportDbf(const TArrayList& base, int tableIndex, const QString& dest);

} // namespace ql::impexp
