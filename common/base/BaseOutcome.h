#pragma once
// How a base file operation ended, for callers that must tell the user why: prompt again for
// a password, say the file is damaged, or say why it could not be read or written.
//
//   BaseFileOutcome r = LoadBaseFile(name, base, password);
//   if (r.What == BaseFileReason::WrongPassword) ... ask again
//   else if (!r) ... show BaseFileMessage(r, name)
//
// LoadBase, SaveBase and IsEncryptedBase keep their yes/no answers; LoadBaseFile,
// SaveBaseFile and ProbeBaseFile (TableFunc.h) give the outcome.
#include "Outcome.h"

#include <QString>

namespace ql {

enum class BaseFileReason {
    Done,
    NotFound, // no such file, or a folder on its path is missing
    PasswordNeeded, // enciphered, and read without a password
    WrongPassword, // the password given does not open it (also: a plain base read with one)
    Damaged, // the bytes are no base: empty, cut short, a count, length or width they cannot hold
    ReadFailed, // the system refused to open, map or read it (SysError says why)
    WriteFailed, // the system refused to create, write, flush or rename a file (SysError)
    IndexNotWritten, // the base was saved, but its index file could not be put beside it (SysError)
    CannotStore, // the base does not fit the format: over 255 tables, negative widths or
                 // counts, texts or offsets beyond 2 GiB
    NotReadBack, // what a save wrote would not read back as written: the old file is kept
    OutOfMemory,
};

using BaseFileOutcome = Outcome<BaseFileReason>;

// One or two sentences in the interface language (Russian, or English with the language
// pack), naming the file, with the system's own text of SysError where there is one.
QString BaseFileMessage(const BaseFileOutcome& outcome, const QString& fileName);

} // namespace ql
