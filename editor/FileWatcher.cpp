#include "FileWatcher.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::kelmo {

std::optional<TFileStamp> WatchedFileStamp(const QString& fileName)
{
    struct stat st { };
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return TFileStamp { qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size), quint64(st.st_dev),
        quint64(st.st_ino) };
}

TWriterState ProbeWriters(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    // Read-only and non-blocking: the probe itself is never a writer and never waits.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return TWriterState::Unknown;
    TWriterState state = TWriterState::Unknown;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        state = TWriterState::NoWriter;
    } else if (errno == EAGAIN) {
        // The kernel refuses a read lease exactly while the file is open for writing.
        state = TWriterState::Writing;
    }
    ::close(fd);
    return state;
}

TFileWatcher::TFileWatcher(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_phase == TPhase::Watching)
            Poll();
        else if (m_phase == TPhase::Settling)
            Probe();
    });
}

void TFileWatcher::SetIntervals(int pollMs, int probeMs)
{
    m_pollMs = pollMs;
    m_probeMs = probeMs;
    if (m_phase != TPhase::Idle)
        m_timer.setInterval(m_phase == TPhase::Watching ? m_pollMs : m_probeMs);
}

void TFileWatcher::Start(const QString& fileName)
{
    Stop();
    m_fileName = fileName;
    m_startStamp = WatchedFileStamp(fileName);
    m_phase = TPhase::Watching;
    m_timer.start(m_pollMs);
}

void TFileWatcher::Stop()
{
    m_timer.stop();
    m_phase = TPhase::Idle;
    m_probeStamp.reset();
}

void TFileWatcher::Poll()
{
    const std::optional<TFileStamp> stamp = WatchedFileStamp(m_fileName);
    // Gone (deleted, or in the middle of a rename): nothing to read yet.
    if (!stamp || stamp == m_startStamp)
        return;
    m_phase = TPhase::Settling;
    m_probeStamp = stamp;
    m_timer.start(m_probeMs);
}

void TFileWatcher::Probe()
{
    const std::optional<TFileStamp> stamp = WatchedFileStamp(m_fileName);
    if (!stamp)
        return;
    bool ready = false;
    switch (ProbeWriters(m_fileName)) {
    case TWriterState::NoWriter:
        ready = true;
        break;
    case TWriterState::Writing:
        break;
    case TWriterState::Unknown:
        // Without leases: the writer is taken to be done once the stamp held for one probe.
        ready = stamp == m_probeStamp;
        break;
    }
    m_probeStamp = stamp;
    if (!ready)
        return;
    Stop();
    if (OnChanged)
        OnChanged();
}

} // namespace ql::kelmo
