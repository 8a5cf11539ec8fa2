/*
 * Runs before the application exists: the offscreen platform is picked when neither variable is
 * set, then the program folder points at the temporary directory for every later file.
 */
#include "KelmoBenchStart.h"

#include "Folders.h"
#include "Langs.h"

namespace ql::bench {

HeadlessUnlessDisplay::HeadlessUnlessDisplay()
{
    // Only when both are empty, so a set display or a chosen platform is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

KelmoBenchStart::KelmoBenchStart(int& argc, char** argv)
    : m_app(argc, argv)
{
    setProgramFolderOverride(m_folder.path());
    SetProgramNameOverride(QStringLiteral("Kelmo"));
}

QString KelmoBenchStart::file(const char* name) const
{
    return m_folder.filePath(QLatin1String(name));
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace ql::bench
