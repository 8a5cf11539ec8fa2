#pragma once
// How an operation ended: done, or why not. Each domain names its reasons in an enum whose
// first value (0) is "done", so a default-made outcome is a success. SysError is the errno of
// the system call that failed (0 when none did); Detail is what the user needs beyond the
// reason (the other base's error, a table, a byte offset, a library's own text), empty
// otherwise.
//
//   using BaseFileOutcome = Outcome<BaseFileReason>;
//   if (r.What == BaseFileReason::WrongPassword) ... ask again
//   else if (!r) ... say why
#include <QString>

#include <utility>

namespace ql {

template <typename Reason> struct [[nodiscard]] Outcome {
    Reason What {};
    int SysError = 0;
    QString Detail;

    bool ok() const { return What == Reason {}; }
    explicit operator bool() const { return ok(); }

    static Outcome done() { return {}; }
    static Outcome failed(Reason what, int sysError = 0, QString detail = {})
    {
        Outcome outcome;
        outcome.What = what;
        outcome.SysError = sysError;
        outcome.Detail = std::move(detail);
        return outcome;
    }
};

} // namespace ql
