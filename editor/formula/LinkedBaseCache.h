#pragma once
// Process-wide state of reading other bases from formulas and links (main thread only).
//
// PasswordContext: the plain access password that references into other bases use. It is set
// only around one formula's preprocessing or one linked-cell update (ScopedPasswordContext) and
// is '' otherwise.
//
// LinkedBaseCache: the last base file that a reference had to load (a tag reference, or any
// reference while a password context is set). It is kept while the same file (names compared
// without regard to case) is asked for under the same password context, so changes that other
// programs make to that file are not seen until another base is read; writes of our own into
// that file drop it. It is emptied when an editor window is created.
#include "TableFunc.h"

#include <QString>
#include <string_view>

namespace ql::kelmo {

AnsiString& PasswordContext();

// Sets PasswordContext for its lifetime and puts '' back afterwards.
class ScopedPasswordContext {
public:
    explicit ScopedPasswordContext(std::string_view password);
    ~ScopedPasswordContext();
    ScopedPasswordContext(const ScopedPasswordContext&) = delete;
    ScopedPasswordContext& operator=(const ScopedPasswordContext&) = delete;
};

struct TLinkedBaseCache {
    QString FileName; // resolved path; empty: nothing cached
    AnsiString Context; // the password context the base was loaded under
    // Password: the context it was loaded under, or for a base under the edit lock (opened
    // with the system key phrase) its edit password.
    TArrayList Base;
    bool UnderEditLock = false; // opened with the system key phrase
    bool Readable = false; // the password context may read it
};

TLinkedBaseCache& LinkedBaseCache();
// Empties the cache (new editor window, tests).
void ClearLinkedBaseCache();

// The cached base for fileName under the current PasswordContext, loading it when the cache
// holds another file or was loaded under another context. Null when the context may not read
// it (wrong password, or the edit password of a locked base differs from the context).
const TArrayList* CachedLinkedBase(const QString& fileName);

// Forgets the cached base when it is fileName (after a write into that file).
void ForgetCachedBase(const QString& fileName);

} // namespace ql::kelmo
