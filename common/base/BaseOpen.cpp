/*
 * Opens a base after probing it: a plain one loads once without a password, an enciphered one with
 * the system key phrase, then the caller's password.
 */
#include "BaseOpen.h"

#include "SystemKeys.h"

namespace ql {

BaseFileOutcome OpenBase(const QString& fileName, TArrayList& base, const AnsiString& password)
{
    const BaseFileOutcome probe = ProbeBaseFile(fileName);
    if (probe.What != BaseFileReason::PasswordNeeded) {
        if (!probe)
            return probe;
        const BaseFileOutcome read = LoadBaseFile(fileName, base, AnsiString());
        if (read)
            base.Password.clear();
        return read;
    }
    // Success or any failure but WrongPassword ends here; only a base the key phrase cannot open
    // reaches the caller's password.
    const BaseFileOutcome locked = LoadBaseFile(fileName, base, systemKeyPhrase());
    if (locked.What != BaseFileReason::WrongPassword)
        return locked;
    if (password.empty())
        return BaseFileOutcome::failed(BaseFileReason::PasswordNeeded);
    const BaseFileOutcome read = LoadBaseFile(fileName, base, password);
    if (read)
        base.Password = password;
    return read;
}

} // namespace ql
