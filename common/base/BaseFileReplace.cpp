// Scratch files beside the target, renamed into place once complete; see BaseFileReplace.h.
#include "BaseFileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ql {
namespace {

constexpr int kTokenLength = 8;
constexpr char kScratchSuffix[] = ".ktmp";
constexpr char kAsideSuffix[] = ".kold";

std::mutex g_hookMutex;
BaseFileFaultHook g_hook;

int injectedFault(BaseFileStep step, const QString& path)
{
    BaseFileFaultHook hook;
    {
        const std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    return hook ? hook(step, path) : 0;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString randomToken()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    for (int i = 0; i < kTokenLength; ++i)
        token += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof(kChars) - 1))]);
    return token;
}

bool isToken(std::string_view s)
{
    if (s.size() != size_t(kTokenLength))
        return false;
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// A scratch file of this save: created exclusively, locked while it lives, removed unless
// it was renamed into place.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch()
    {
        if (m_fd < 0)
            return;
        if (!m_placed)
            ::unlink(encoded(m_path).constData()); // still locked: no one else takes it meanwhile
        ::close(m_fd);
    }

    // 0, or the errno of the failed creation.
    int create(const QString& path)
    {
        m_path = path;
        if (const int injected = injectedFault(BaseFileStep::Create, path))
            return injected;
        const int fd = ::open(encoded(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        m_fd = fd;
        // A fresh file, made under the folder's lock: nobody else holds it yet.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            return errno;
        return 0;
    }

    // Writes all bytes (with the permissions of the file it replaces) and flushes them.
    int fill(std::string_view bytes, const struct stat* keepMode)
    {
        if (const int injected = injectedFault(BaseFileStep::Write, m_path))
            return injected;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            done += size_t(n);
        }
        if (keepMode && ::fchmod(m_fd, keepMode->st_mode & 07777) != 0)
            return errno;
        if (const int injected = injectedFault(BaseFileStep::Sync, m_path))
            return injected;
        return ::fsync(m_fd) == 0 ? 0 : errno;
    }

    // Whether the file, read back from the disk's side, holds exactly bytes.
    BaseFileOutcome readBack(std::string_view bytes) const
    {
        if (const int injected = injectedFault(BaseFileStep::ReadBack, m_path))
            return BaseFileOutcome::failed(BaseFileReason::WriteFailed, injected);
        struct stat st { };
        if (::fstat(m_fd, &st) != 0)
            return BaseFileOutcome::failed(BaseFileReason::WriteFailed, errno);
        if (uint64_t(st.st_size) != bytes.size())
            return BaseFileOutcome::failed(BaseFileReason::NotReadBack);
        constexpr size_t kChunk = size_t(1) << 20;
        std::vector<char> chunk(std::min(kChunk, std::max<size_t>(bytes.size(), 1)));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(m_fd, chunk.data(), std::min(chunk.size(), bytes.size() - done), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return BaseFileOutcome::failed(BaseFileReason::WriteFailed, errno);
            if (n == 0 || std::memcmp(chunk.data(), bytes.data() + done, size_t(n)) != 0)
                return BaseFileOutcome::failed(BaseFileReason::NotReadBack);
            done += size_t(n);
        }
        return BaseFileOutcome::done();
    }

    const QString& path() const { return m_path; }
    void placed() { m_placed = true; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_placed = false;
};

int renameFile(const QString& from, const QString& to)
{
    if (const int injected = injectedFault(BaseFileStep::Rename, to))
        return injected;
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
}

bool existsNoFollow(const QString& path)
{
    struct stat st { };
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// The folder of a target, held locked (briefly) while a save removes leftovers and creates
// its scratch files, and while it renames its files: so that a scratch file is never taken
// for a leftover before its writer locks it, and two saves of one base (in two processes,
// or two threads) never mix one's base with the other's index. Opened for flushing the
// renames too. Without a readable folder saves go unserialised.
class FolderLock {
public:
    explicit FolderLock(const QString& target)
        : m_fd(::open(encoded(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    void sync() const
    {
        if (m_fd >= 0)
            ::fsync(m_fd);
    }

private:
    int m_fd;
};

enum class Holder { Nobody, Someone, Missing };

// Whether a save still holds the scratch file at path (its writer keeps it locked).
Holder holderOf(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Holder::Missing : Holder::Someone; // a link or a stranger: not ours to touch
    struct stat st { };
    Holder holder = Holder::Someone;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        holder = Holder::Nobody;
    ::close(fd);
    return holder;
}

// The token of name when it is prefix + "." + token + suffix; empty otherwise.
std::string_view tokenOf(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    if (name.size() != prefix.size() + 1 + size_t(kTokenLength) + suffix.size() || !name.starts_with(prefix)
        || name[prefix.size()] != '.' || !name.ends_with(suffix))
        return {};
    const std::string_view token = name.substr(prefix.size() + 1, size_t(kTokenLength));
    return isToken(token) ? token : std::string_view();
}

// Removes what interrupted saves of target left: scratch files nobody holds, and old
// indexes moved aside by a save whose base scratch is gone or abandoned.
void removeLeftovers(const QString& target, const QString* indexName)
{
    const QFileInfo info(target);
    const QByteArray folder = encoded(info.absolutePath()) + '/';
    const QByteArray baseName = encoded(info.fileName());
    const QByteArray indexBase = indexName ? encoded(QFileInfo(*indexName).fileName()) : QByteArray();
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    std::vector<QByteArray> scratches;
    std::vector<std::pair<QByteArray, QByteArray>> asides; // name, token
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!tokenOf(name, baseName.toStdString(), kScratchSuffix).empty()
            || (indexName && !tokenOf(name, indexBase.toStdString(), kScratchSuffix).empty()))
            scratches.emplace_back(name.data(), qsizetype(name.size()));
        else if (indexName) {
            const std::string_view token = tokenOf(name, indexBase.toStdString(), kAsideSuffix);
            if (!token.empty())
                asides.emplace_back(
                    QByteArray(name.data(), qsizetype(name.size())), QByteArray(token.data(), qsizetype(token.size())));
        }
    }
    ::closedir(dir);
    for (const auto& [name, token] : asides) {
        // Needed only until its save has renamed the base, while that save holds its scratch.
        if (holderOf(folder + baseName + '.' + token + kScratchSuffix) != Holder::Someone)
            ::unlink((folder + name).constData());
    }
    for (const QByteArray& name : scratches) {
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st { };
        // Removed while locked by us, so a save that starts now cannot be using it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

void SetBaseFileFaultHook(BaseFileFaultHook hook)
{
    const std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

BaseFileOutcome ReplaceBaseFiles(
    const QString& target, std::string_view bytes, IndexAction action, const QString& indexName, std::string_view index)
{
    const bool withIndex = action != IndexAction::Keep;
    auto failed = [](int error) { return BaseFileOutcome::failed(BaseFileReason::WriteFailed, error); };
    struct stat old { };
    const bool haveMode = ::stat(encoded(target).constData(), &old) == 0;

    std::optional<Scratch> base;
    Scratch newIndex;
    QString token;
    int error = EEXIST;
    {
        // Leftovers are told from live scratch files by their lock, which a new scratch file
        // takes only just after it is created: both happen under the folder's lock.
        const FolderLock folder(target);
        removeLeftovers(target, withIndex ? &indexName : nullptr);
        // A name taken already (by chance, or planted) is never opened: another token is tried.
        for (int attempt = 0; attempt < 4 && error == EEXIST; ++attempt) {
            token = randomToken();
            error = base.emplace().create(target + QLatin1Char('.') + token + QLatin1String(kScratchSuffix));
        }
        if (!error && action == IndexAction::Write)
            error = newIndex.create(indexName + QLatin1Char('.') + token + QLatin1String(kScratchSuffix));
    }
    if (error || (error = base->fill(bytes, haveMode ? &old : nullptr))
        || (action == IndexAction::Write && (error = newIndex.fill(index, nullptr))))
        return failed(error);
    if (const BaseFileOutcome back = base->readBack(bytes); !back)
        return back;
    if (action == IndexAction::Write)
        if (const BaseFileOutcome back = newIndex.readBack(index); !back)
            return back;

    const FolderLock folder(target);
    // The old index goes aside first, so that it never describes the new base.
    const QString aside = indexName + QLatin1Char('.') + token + QLatin1String(kAsideSuffix);
    const bool hadIndex = withIndex && existsNoFollow(indexName);
    if (hadIndex && (error = renameFile(indexName, aside)))
        return failed(error);
    if ((error = renameFile(base->path(), target))) {
        if (hadIndex)
            ::rename(encoded(aside).constData(), encoded(indexName).constData());
        return failed(error);
    }
    base->placed();
    BaseFileOutcome outcome;
    if (action == IndexAction::Write) {
        if ((error = renameFile(newIndex.path(), indexName)))
            outcome = BaseFileOutcome::failed(BaseFileReason::IndexNotWritten, error);
        else
            newIndex.placed();
    }
    if (hadIndex)
        ::unlink(encoded(aside).constData());
    folder.sync();
    return outcome;
}

} // namespace ql
