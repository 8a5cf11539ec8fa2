/*
 * Implements the shared test helpers: fixture paths under the compiled-in data folder, whole-file
 * reads and writes, delivery of posted events, and two scoped guards. ObeyFilePermissions saves
 * the thread's three capability sets and drops the two file-permission overrides from the
 * effective set. It restores the saved sets on destruction only if that drop succeeded. LogCapture
 * points a file-scope pointer at itself and installs a static handler that appends through it, so
 * only one may live at a time.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qltest {

QString dataPath(const QString& relative)
{
    return QStringLiteral(QL_TEST_DATA) + QLatin1Char('/') + relative;
}

std::string readFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

bool writeFileBytes(const QString& path, const std::string& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure, as does a failed flush.
    return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && f.flush();
}

void processPosted()
{
    QCoreApplication::sendPostedEvents();
    // The plain call does not deliver deferred deletions, so objects given to deleteLater are
    // freed only by this second pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// The calling thread's capabilities (pid 0: this thread alone).
bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

ObeyFilePermissions::ObeyFilePermissions()
{
    __user_cap_data_struct data[2] {};
    if (!capabilities(data, false))
        return;
    for (int i = 0; i < 2; ++i) {
        m_effective[i] = data[i].effective;
        m_permitted[i] = data[i].permitted;
        m_inheritable[i] = data[i].inheritable;
    }
    // Only word 0 changes, because both capability numbers are below 32 and so live in its bits.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_ok = capabilities(data, true);
}

ObeyFilePermissions::~ObeyFilePermissions()
{
    if (!m_ok)
        return;
    __user_cap_data_struct data[2] {};
    for (int i = 0; i < 2; ++i)
        data[i] = { m_effective[i], m_permitted[i], m_inheritable[i] };
    capabilities(data, true);
}

namespace {
LogCapture* activeCapture = nullptr;
}

LogCapture::LogCapture()
{
    activeCapture = this;
    m_before = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_before);
    activeCapture = nullptr;
}

void LogCapture::handle(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (activeCapture)
        activeCapture->m_lines << QString::fromUtf8(context.category ? context.category : "") + QStringLiteral(": ") + text;
}

} // namespace qltest
