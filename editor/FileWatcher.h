#pragma once
// Notices that another program changed a window's file, so the window can read it again.
//
// It runs on the main thread from timers: every PollMs it compares the file's size with the
// size it found at its start. Once the size differs it probes every ProbeMs until no writer
// has the file open any more, then raises OnChanged once and ends. It never opens the file
// for writing and never creates it: a missing file is "not ready", not a change to act on.
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace ql::kelmo {

// The file's size; none when it does not exist (or is no regular file).
std::optional<qint64> WatchedFileSize(const QString& fileName);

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

    // Watches fileName from its present size; a watch still going ends first.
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
    std::optional<qint64> m_startSize;
    std::optional<qint64> m_probeSize; // the size at the previous probe, without leases
    int m_pollMs = PollMs;
    int m_probeMs = ProbeMs;
};

} // namespace ql::kelmo
