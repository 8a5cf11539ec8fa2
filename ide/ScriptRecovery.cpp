/*
 * Keeps one recovery file per process under the user data folder's "recovery" subfolder, named by
 * program name and pid. WriteRecoveryFile stores a marker line, the script's file name and the
 * text atomically; RemoveRecoveryFile deletes the file after a run; LeftRecoveryFiles finds files
 * whose pid no longer names a running process and parses them back, newest first. The pid in the
 * name is what ties a file to its process.
 */
#include "ScriptRecovery.h"

#include "Folders.h"
#include "Langs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace ql::ide {
namespace {

// First line of every recovery file; a file whose first line differs is skipped when reading back.
const QByteArray kMagic = QByteArrayLiteral("QLRECOVERY 1");

QString recoveryFolder()
{
    return userDataFolder() + QStringLiteral("/recovery");
}

QString prefix()
{
    return ProgramName() + QLatin1Char('-');
}

// Signal 0 sends nothing and only checks the process; EPERM means it exists under another user, so
// it still counts as running. Zero and negative pids are refused because kill would address
// process groups with them.
bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString WriteRecoveryFile(const QString& scriptFileName, const QString& text, qint64 pid)
{
    if (pid <= 0)
        pid = QCoreApplication::applicationPid();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(recoveryFolder()))
        return {};
    const QString file = recoveryFolder() + QLatin1Char('/') + prefix() + QString::number(pid) + QStringLiteral(".txt");
    // QSaveFile writes into a temporary file and replaces the target only on commit, so an earlier
    // recovery file is never left half-overwritten.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    QByteArray bytes = kMagic;
    bytes += '\n';
    bytes += scriptFileName.toUtf8();
    bytes += '\n';
    bytes += text.toUtf8();
    // A short write or failed commit gives an empty path; the uncommitted temporary is discarded.
    if (out.write(bytes) != bytes.size() || !out.commit())
        return {};
    return file;
}

void RemoveRecoveryFile(const QString& file)
{
    if (!file.isEmpty())
        QFile::remove(file);
}

std::vector<RecoveredScript> LeftRecoveryFiles()
{
    std::vector<std::pair<QDateTime, RecoveredScript>> found;
    const QDir folder(recoveryFolder());
    for (const QFileInfo& info : folder.entryInfoList({ prefix() + QStringLiteral("*.txt") }, QDir::Files)) {
        bool number = false;
        // completeBaseName drops ".txt" and the prefix is cut off, so "<program>-1234.txt" gives
        // 1234; a non-numeric rest skips the file.
        const qint64 pid = info.completeBaseName().mid(prefix().size()).toLongLong(&number);
        if (!number || processRuns(pid))
            continue;
        QFile in(info.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = in.readAll();
        const qsizetype first = all.indexOf('\n');
        const qsizetype second = first < 0 ? -1 : all.indexOf('\n', first + 1);
        // Two line breaks are needed; an empty script name shows as two adjacent breaks.
        if (second < 0 || all.left(first) != kMagic)
            continue;
        RecoveredScript r;
        r.File = info.filePath();
        r.ScriptFileName = QString::fromUtf8(all.mid(first + 1, second - first - 1));
        r.Text = QString::fromUtf8(all.mid(second + 1));
        found.emplace_back(info.lastModified(), std::move(r));
    }
    // Newest modification time first; equal times keep the directory listing's order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RecoveredScript> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

} // namespace ql::ide
