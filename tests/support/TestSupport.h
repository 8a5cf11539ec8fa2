#pragma once
// Small helpers shared by the test binaries.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

namespace qltest {

// Path of a fixture under tests/data.
QString dataPath(const QString& relative);

// Whole contents of a file as bytes; empty when it cannot be read.
std::string readFileBytes(const QString& path);

// Writes bytes to a file, replacing it; returns false on failure.
bool writeFileBytes(const QString& path, const std::string& bytes);

// Delivers the events posted so far, deferred deletions included.
void processPosted();

// While it lives, file permissions hold for the calling thread as for any user, root too:
// root's overrides of them (reading, writing and searching what its bits refuse) leave the
// thread's effective capabilities and come back at the end. Other threads keep theirs.
class ObeyFilePermissions {
public:
    ObeyFilePermissions();
    ~ObeyFilePermissions();
    ObeyFilePermissions(const ObeyFilePermissions&) = delete;
    ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;
    // False when the capabilities could not be read or changed.
    bool ok() const { return m_ok; }

private:
    unsigned m_effective[2] {};
    unsigned m_permitted[2] {};
    unsigned m_inheritable[2] {};
    bool m_ok = false;
};

// While it lives, the messages Qt logs ("category: text", one a line) are kept here instead of
// going to standard error; the handler before comes back at the end. One at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const QStringList& lines() const { return m_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QtMessageHandler m_before = nullptr;
    QStringList m_lines;
};

} // namespace qltest
