#include "DbfFiles.h"
#include "Log.h"

#include "TargetFile.h"
#include "Texts.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace ql::impexp {
namespace {

thread_local DbfFiles* active = nullptr;

constexpr size_t kBuffer = size_t(1) << 20;

bool endsWith(const char* name, const char* suffix)
{
    const size_t n = std::strlen(name);
    const size_t k = std::strlen(suffix);
    return n >= k && std::memcmp(name + n - k, suffix, k) == 0;
}

// An open file and where it stands. shapelib seeks before every record it reads or writes,
// and the C library answers both a seek and a position query with a system call even when
// the stream is already there: known here, the seek to the next record costs nothing.
enum class Transfer { None, Read, Write };

struct HookFile {
    FILE* stream = nullptr;
    long position = 0;
    bool known = true;
    Transfer last = Transfer::None;
};

// The C library wants a flush or a seek where a stream turns from writing to reading or back,
// which a skipped seek would have been.
void turnTo(HookFile* h, Transfer next)
{
    if (h->last == Transfer::Write && next == Transfer::Read)
        std::fflush(h->stream);
    else if (h->last == Transfer::Read && next == Transfer::Write)
        std::fseek(h->stream, 0, SEEK_CUR);
    h->last = next;
}

HookFile* hookFile(SAFile f)
{
    return reinterpret_cast<HookFile*>(f);
}

// The hooks run inside shapelib's C code: nothing may leave them by an exception.
void fail(const char* russian, const QString& detail, int error) noexcept
{
    try {
        QString what = russian ? Dravex::tr(russian) : detail;
        if (error)
            what += QStringLiteral(": ") + SystemReason(error);
        if (active)
            active->noteFailure(what);
    } catch (...) {
        // Out of memory for the message: the failure itself still shows in shapelib's result.
        LogCaught(logImpExp(), "Noting a file failure of a DBF export");
    }
}

SAFile openHook(const char* name, const char* access) noexcept
{
    try {
        const QByteArray path = active ? active->redirect(name) : QByteArray(name);
        FILE* f = std::fopen(path.constData(), access);
        if (!f) {
            const int error = errno;
            // A missing code-page file is normal; every other file must open.
            if (!endsWith(name, ".cpg") && !endsWith(name, ".CPG"))
                fail(nullptr, QFile::decodeName(path), error);
            return nullptr;
        }
        std::setvbuf(f, nullptr, _IOFBF, kBuffer);
        auto* h = new (std::nothrow) HookFile { f };
        if (!h)
            std::fclose(f);
        return reinterpret_cast<SAFile>(h);
    } catch (...) {
        LogCaught(logImpExp(), "Opening a file of a DBF export");
        return nullptr;
    }
}

void moved(HookFile* h, size_t done, size_t wanted, SAOffset size)
{
    h->position += long(done * size);
    h->known = h->known && done == wanted;
}

SAOffset readHook(void* p, SAOffset size, SAOffset count, SAFile f) noexcept
{
    HookFile* h = hookFile(f);
    turnTo(h, Transfer::Read);
    const size_t n = std::fread(p, size, count, h->stream);
    if (n < count && std::ferror(h->stream)) {
        const int error = errno;
        fail(QT_TRANSLATE_NOOP("Dravex", "ошибка чтения"), {}, error);
    }
    moved(h, n, count, size);
    return n;
}

SAOffset writeHook(void* p, SAOffset size, SAOffset count, SAFile f) noexcept
{
    HookFile* h = hookFile(f);
    turnTo(h, Transfer::Write);
    const size_t n = std::fwrite(p, size, count, h->stream);
    if (n < count) {
        const int error = errno;
        fail(QT_TRANSLATE_NOOP("Dravex", "ошибка записи"), {}, error);
    }
    moved(h, n, count, size);
    return n;
}

SAOffset seekHook(SAFile f, SAOffset offset, int whence)
{
    HookFile* h = hookFile(f);
    if (whence == SEEK_SET && h->known && h->position == long(offset))
        return 0;
    const int r = std::fseek(h->stream, long(offset), whence);
    h->last = Transfer::None;
    h->position = std::ftell(h->stream);
    h->known = r == 0 && h->position >= 0;
    return SAOffset(r);
}

SAOffset tellHook(SAFile f)
{
    HookFile* h = hookFile(f);
    if (!h->known) {
        h->position = std::ftell(h->stream);
        h->known = h->position >= 0;
    }
    return SAOffset(h->position);
}

int flushHook(SAFile f) noexcept
{
    const int r = std::fflush(hookFile(f)->stream);
    if (r != 0) {
        const int error = errno;
        fail(QT_TRANSLATE_NOOP("Dravex", "ошибка записи"), {}, error);
    }
    return r;
}

int closeHook(SAFile f) noexcept
{
    HookFile* h = hookFile(f);
    const int r = std::fclose(h->stream);
    delete h;
    if (r != 0) {
        const int error = errno;
        fail(QT_TRANSLATE_NOOP("Dravex", "ошибка записи"), {}, error);
    }
    return r;
}

int removeHook(const char* name) noexcept
{
    try {
        const QByteArray path = active ? active->redirect(name) : QByteArray(name);
        return ::unlink(path.constData());
    } catch (...) {
        LogCaught(logImpExp(), "Removing a file of a DBF export");
        return -1;
    }
}

void errorHook(const char* message) noexcept
{
    fail(nullptr, QString::fromUtf8(message), 0);
}

} // namespace

DbfFiles::DbfFiles(const QString& dbfPath)
    : m_dbf(QFile::encodeName(dbfPath))
    , m_previous(active)
{
    const QFileInfo info(dbfPath);
    const QString suffix = info.suffix();
    m_stem = suffix.isEmpty() ? m_dbf : m_dbf.left(m_dbf.size() - QFile::encodeName(suffix).size() - 1);
    SASetupDefaultHooks(&m_hooks);
    m_hooks.FOpen = openHook;
    m_hooks.FRead = readHook;
    m_hooks.FWrite = writeHook;
    m_hooks.FSeek = seekHook;
    m_hooks.FTell = tellHook;
    m_hooks.FFlush = flushHook;
    m_hooks.FClose = closeHook;
    m_hooks.Remove = removeHook;
    m_hooks.Error = errorHook;
    active = this;
}

DbfFiles::~DbfFiles()
{
    active = m_previous;
}

void DbfFiles::noteFailure(const QString& text)
{
    if (m_failure.isEmpty())
        m_failure = text;
}

QByteArray DbfFiles::redirect(const char* derived) const
{
    if (endsWith(derived, ".dbf") || endsWith(derived, ".DBF"))
        return m_dbf;
    if (endsWith(derived, ".cpg"))
        return m_stem + ".cpg";
    if (endsWith(derived, ".CPG"))
        return m_stem + ".CPG";
    return QByteArray(derived);
}

} // namespace ql::impexp
