#include "LinkedBaseCache.h"

#include "SystemKeys.h"

namespace ql::kelmo {
namespace {

bool sameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

void loadInto(TLinkedBaseCache& cache, const QString& fileName)
{
    ClearBase(cache.Base);
    cache.FileName = fileName;
    cache.Context = PasswordContext();
    cache.UnderEditLock = false;
    if (!IsEncryptedBase(fileName)) {
        // A plain base has no secret to keep: it reads under any context.
        LoadBase(fileName, cache.Base, AnsiString());
        cache.Readable = true;
        return;
    }
    if (LoadBase(fileName, cache.Base, systemKeyPhrase())) {
        // Under the edit lock: readable with its edit password only.
        cache.UnderEditLock = true;
        cache.Readable = cache.Base.Password == cache.Context;
        return;
    }
    ClearBase(cache.Base);
    cache.Readable = !cache.Context.empty() && LoadBase(fileName, cache.Base, cache.Context);
    cache.Base.Password = cache.Context;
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
    if (!sameFile(cache.FileName, fileName) || cache.Context != PasswordContext())
        loadInto(cache, fileName);
    return cache.Readable ? &cache.Base : nullptr;
}

void ForgetCachedBase(const QString& fileName)
{
    if (sameFile(LinkedBaseCache().FileName, fileName))
        ClearLinkedBaseCache();
}

} // namespace ql::kelmo
