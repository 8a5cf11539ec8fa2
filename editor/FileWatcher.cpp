#include "FileWatcher.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ql::kelmo {

std::optional<qint64> WatchedFileSize(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.size();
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
    m_startSize = WatchedFileSize(fileName);
    m_phase = TPhase::Watching;
    m_timer.start(m_pollMs);
}

void TFileWatcher::Stop()
{
    m_timer.stop();
    m_phase = TPhase::Idle;
    m_probeSize.reset();
}

void TFileWatcher::Poll()
{
    const std::optional<qint64> size = WatchedFileSize(m_fileName);
    // Gone (deleted, or in the middle of a rename): nothing to read yet.
    if (!size || size == m_startSize)
        return;
    m_phase = TPhase::Settling;
    m_probeSize = size;
    m_timer.start(m_probeMs);
}

void TFileWatcher::Probe()
{
    const std::optional<qint64> size = WatchedFileSize(m_fileName);
    if (!size)
        return;
    bool ready = false;
    switch (ProbeWriters(m_fileName)) {
    case TWriterState::NoWriter:
        ready = true;
        break;
    case TWriterState::Writing:
        break;
    case TWriterState::Unknown:
        // Without leases: the writer is taken to be done once the size held for one probe.
        ready = size == m_probeSize;
        break;
    }
    m_probeSize = size;
    if (!ready)
        return;
    Stop();
    if (OnChanged)
        OnChanged();
}

} // namespace ql::kelmo
