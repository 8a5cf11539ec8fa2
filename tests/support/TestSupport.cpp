#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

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
    return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && f.flush();
}

void processPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace qltest
