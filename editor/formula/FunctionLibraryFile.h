#pragma once
// The user function library's file: a base of three tables (names, scripts, flags), no
// password, no index file, named "Func", the language suffix and ".mb".
//
// Two places hold it. The library that ships with the program lies in the program folder and is
// only read; the user's edited copy is written to the per-user data folder (userDataFolder(),
// which is the program folder itself in a writable, portable install) and, when it exists, is
// the one read. A library the editor created from nothing has storage mode 0, which the base
// reader and writer treat as the ordinary mode 1 and keep as it is.
#include "TableFunc.h"

#include <QString>

#include <optional>

namespace ql::kelmo {

// folder + "/Func" + languageSuffix + ".mb".
QString FunctionLibraryFileName(const QString& folder, const QString& languageSuffix);

struct FunctionLibraryFiles {
    QString Shipped; // beside the program
    QString User; // the user's copy: written by the library dialog, read first

    // The user's copy when it exists, else the shipped library when it exists, else empty.
    QString ToRead() const;
};

// The two files of the language with that suffix (empty for Russian).
FunctionLibraryFiles LibraryFilesFor(const QString& languageSuffix);

// Empties library and reads the file ToRead() names into it. None when there is no file: the
// library is then one created from nothing (no tables, storage mode 0). Otherwise how the read
// ended; a damaged file leaves the tables read before the damage.
std::optional<BaseFileOutcome> ReadFunctionLibrary(TArrayList& library, const FunctionLibraryFiles& files);

// Where a user's copy that does not read whole is kept before the library is written over it.
QString DamagedLibraryCopyName(const QString& userFile);
// Copies the user's file there (replacing an older copy); the copy's name, empty on failure.
QString KeepDamagedLibrary(const QString& userFile);

// Writes library over the user's copy (never over the shipped file); on failure the copy on
// disk stays as it was. A copy on disk that does not read whole is first kept under
// DamagedLibraryCopyName (the write fails when it cannot be kept).
BaseFileOutcome WriteFunctionLibrary(TArrayList& library, const FunctionLibraryFiles& files);

} // namespace ql::kelmo
