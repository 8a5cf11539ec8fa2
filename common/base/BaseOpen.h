#pragma once
// Opening a base the one way every program of the suite opens it.
#include "TableFunc.h"

namespace ql {

// Opens a base as every program of the suite does: a plain base as it is; an enciphered one
// first with the system key phrase (a base under the edit lock, whose Password is then its
// edit password), then with `password` (Password set to it). WrongPassword or
// PasswordNeeded say which question to ask; every other failure says why. The tables read
// before a damaged one stay in base, as LoadBaseFile leaves them.
BaseFileOutcome OpenBase(const QString& fileName, TArrayList& base, const AnsiString& password);

} // namespace ql
