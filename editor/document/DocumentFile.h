#pragma once
// Reading a base file as the editor opens one: plain, under the edit lock (with the system key
// phrase), or enciphered with a password the user types, at most kPasswordTries of them. The
// prompts are the caller's; this reads and says how it went.
#include "BaseOutcome.h"
#include "TableFunc.h"

#include <QString>

#include <functional>
#include <memory>

namespace ql::kelmo {

// Runs a piece of file work and returns when it has ended (the window: on a worker thread while
// it paints, BackgroundWork.h).
using TFileWork = std::function<void(const std::function<void()>& work)>;

// Asks for the password of an enciphered file; attempt counts from 0 (a later attempt follows a
// password that did not fit). False when the user cancelled.
using TPasswordAsker = std::function<bool(int attempt, QString& typed)>;

constexpr int kPasswordTries = 5;

// The file is enciphered and the password given (or none) did not open it.
inline bool AsksForPassword(const BaseFileOutcome& outcome)
{
    return outcome.What == BaseFileReason::PasswordNeeded || outcome.What == BaseFileReason::WrongPassword;
}

struct TDocumentRead {
    // The base read, null when it was not.
    std::unique_ptr<TArrayList> Base;
    BaseFileOutcome Outcome;
    // Passwords asked for.
    int Tries = 0;
    bool Cancelled = false;
    // The read ended at the password prompt (cancelled, or no password fitted): the user has
    // seen why, nothing more needs saying.
    bool EndedAtPrompt() const { return Cancelled || (Tries > 0 && AsksForPassword(Outcome)); }
};

// Reads file into a new base. The lengths a base of another storage mode does not carry come
// from lengthsFrom. The base's Password is empty for a plain file, the edit password for one
// under the edit lock, and the password typed for an enciphered one.
TDocumentRead ReadDocumentFile(
    const QString& file, const TArrayList& lengthsFrom, const TPasswordAsker& ask, const TFileWork& run);

} // namespace ql::kelmo
