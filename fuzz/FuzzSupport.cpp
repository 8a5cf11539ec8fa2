/*
 * Gives the fuzz targets one scratch folder per process, writes files into it, and ends the
 * process on a finding. The static path in folder() is shared by scratchFolder and removeFolder;
 * the first scratchFolder call sweeps folders of dead processes, creates its own and registers its
 * removal, and later calls return that same path whatever prefix they pass.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace qlfuzz {
namespace {

QString& folder()
{
    static QString path;
    return path;
}

void removeFolder()
{
    if (!folder().isEmpty())
        QDir(folder()).removeRecursively();
}

// Folders of earlier runs whose process has ended.
void removeStaleFolders(const QString& parent, const QString& prefix)
{
    const QStringList names = QDir(parent).entryList({ prefix + QStringLiteral("_*") }, QDir::Dirs);
    for (const QString& name : names) {
        bool isNumber = false;
        const pid_t pid = pid_t(name.mid(prefix.size() + 1).toInt(&isNumber));
        // Signal 0 only tests whether the process exists; only ESRCH removes the folder, so a live
        // process of another user (EPERM) keeps its folder.
        if (isNumber && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QDir(QDir(parent).filePath(name)).removeRecursively();
    }
}

} // namespace

const QString& scratchFolder(const char* prefix)
{
    if (folder().isEmpty()) {
        const char* tmp = std::getenv("TMPDIR");
        const QString parent = QFile::decodeName(tmp && *tmp ? tmp : "/tmp");
        const QString name = QString::fromLatin1(prefix);
        removeStaleFolders(parent, name);
        const QString path = QDir(parent).filePath(QStringLiteral("%1_%2").arg(name).arg(::getpid()));
        if (!QDir().mkpath(path))
            fail("no folder for the files");
        folder() = path;
        // std::abort skips atexit handlers, so a failing input leaves its folder until the next
        // start's sweep.
        std::atexit(removeFolder);
    }
    return folder();
}

bool writeFile(const QString& path, std::string_view bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

void fail(const char* what, const QByteArray& detail)
{
    if (detail.isEmpty())
        std::fprintf(stderr, "%s\n", what);
    else
        std::fprintf(stderr, "%s: %s\n", what, detail.constData());
    std::abort();
}

} // namespace qlfuzz
