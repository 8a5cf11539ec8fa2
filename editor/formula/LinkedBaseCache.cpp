/*
 * Keeps one process-wide loaded base and one process-wide password string that reads from other
 * bases share. CachedLinkedBase compares the requested file and the current context with those the
 * cache was loaded under, and reopens the file when either differs. ScopedPasswordContext sets and
 * clears that string, and ForgetCachedBase empties the cache when its file is written.
 */
#include "LinkedBaseCache.h"

#include "BaseOpen.h"

namespace ql::kelmo {
namespace {

bool sameFile(const QString& a, const QString& b)
{
    // An empty cached name never matches, so an empty cache always loads.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

void loadInto(TLinkedBaseCache& cache, const QString& fileName)
{
    // Emptied before opening, so a failed open leaves no cells of the previous file behind.
    ClearBase(cache.Base);
    cache.FileName = fileName;
    // Recorded so that a later call under another password reloads rather than reusing this load.
    cache.Context = PasswordContext();
    cache.UnderEditLock = false;
    const BaseFileOutcome opened = OpenBase(fileName, cache.Base, cache.Context);
    if (opened && cache.Base.ReadOnlyLock && !cache.Base.Password.empty()) {
        // Under the edit lock: readable with its edit password only.
        cache.UnderEditLock = true;
        cache.Readable = cache.Base.Password == cache.Context;
        return;
    }
    // What the context does not open needs a password; any other base that failed reads as
    // one without the cell.
    cache.Readable = opened.What != BaseFileReason::PasswordNeeded && opened.What != BaseFileReason::WrongPassword;
}

} // namespace

AnsiString& PasswordContext()
{
    static AnsiString context;
    return context;
}

ScopedPasswordContext::ScopedPasswordContext(std::string_view password)
{
    PasswordContext().assign(password);
}

ScopedPasswordContext::~ScopedPasswordContext()
{
    PasswordContext().clear();
}

TLinkedBaseCache& LinkedBaseCache()
{
    static TLinkedBaseCache cache;
    return cache;
}

void ClearLinkedBaseCache()
{
    TLinkedBaseCache& cache = LinkedBaseCache();
    ClearBase(cache.Base);
    cache.FileName.clear();
    cache.Context.clear();
    cache.UnderEditLock = false;
    cache.Readable = false;
}

const TArrayList* CachedLinkedBase(const QString& fileName)
{
    TLinkedBaseCache& cache = LinkedBaseCache();
    // For example, the same file asked for under "a" and then under "b" is opened twice; asked for
    // twice under "a", once.
    if (!sameFile(cache.FileName, fileName) || cache.Context != PasswordContext())
        loadInto(cache, fileName);
    // An unreadable load stays cached too, so repeating the same request does not reopen the file.
    return cache.Readable ? &cache.Base : nullptr;
}

void ForgetCachedBase(const QString& fileName)
{
    if (sameFile(LinkedBaseCache().FileName, fileName))
        ClearLinkedBaseCache();
}

} // namespace ql::kelmo
