#pragma once
// Notices that another program changed a window's file, so the window can read it again.
//
// It runs on the main thread from timers: every PollMs it compares what identifies the file's
// content (WatchedFileStamp) with what it found at its start. Once that differs it probes
// every ProbeMs until no writer has the file open any more, then raises OnChanged once and
// ends. It never opens the file for writing and never creates it: a missing file is "not
// ready", not a change to act on.
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace ql::kelmo {

// What changes when another program writes the file: its modification time to the
// nanosecond, its size, and the file itself (device and inode: a file put in its place by a
// rename). A rewrite of the same size changes the time, or the inode.
struct TFileStamp {
    qint64 ModifiedSec = 0;
    qint64 ModifiedNsec = 0;
    qint64 Size = 0;
    quint64 Device = 0;
    quint64 Inode = 0;
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// The file's stamp; none when it does not exist (or is no regular file).
std::optional<TFileStamp> WatchedFileStamp(const QString& fileName);

// Whether some process has the file open for writing, asked of the kernel through a read
// lease that is released at once. Unknown where leases are refused (another owner, a file
// system without them, a missing file).
enum class TWriterState { NoWriter, Writing, Unknown };
TWriterState ProbeWriters(const QString& fileName);

class TFileWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 2000;
    static constexpr int ProbeMs = 1000;

    enum class TPhase { Idle, Watching, Settling };

    explicit TFileWatcher(QObject* parent = nullptr);

    // Watches fileName from its present stamp; a watch still going ends first.
    void Start(const QString& fileName);
    // Ends the watch without raising OnChanged.
    void Stop();
    TPhase Phase() const { return m_phase; }
    QString FileName() const { return m_fileName; }

    // Tests shorten the waits; the program keeps PollMs and ProbeMs.
    void SetIntervals(int pollMs, int probeMs);

    // The file changed and nobody writes it any more; the watch has ended.
    std::function<void()> OnChanged;

private:
    void Poll();
    void Probe();

    QTimer m_timer;
    QString m_fileName;
    TPhase m_phase = TPhase::Idle;
    std::optional<TFileStamp> m_startStamp;
    std::optional<TFileStamp> m_probeStamp; // the stamp at the previous probe, without leases
    int m_pollMs = PollMs;
    int m_probeMs = ProbeMs;
};

} // namespace ql::kelmo
