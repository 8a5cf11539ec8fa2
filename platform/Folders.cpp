/*
 * Decides where the programs read shipped files and where they write their own: the executable's
 * folder, or per-user XDG folders when that folder cannot be written. Process-wide overrides for
 * the program folder and the program name live in function-local statics. They take precedence
 * over the detected values, so setting one changes every later lookup.
 */
#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ql {
namespace {

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString& programNameOverride()
{
    static QString name;
    return name;
}

QString xdgFolder(const char* envName, const char* fallbackUnderHome)
{
    QString base = qEnvironmentVariable(envName);
    // An unset or relative variable falls back under the home folder, e.g. "~/.config" plus
    // "/Quillane".
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
    const QString folder = base + QStringLiteral("/Quillane");
    // The result of mkpath is ignored; the path is returned even when the folder could not be
    // made.
    QDir().mkpath(folder);
    return folder;
}

QString writableOr(const char* envName, const char* fallbackUnderHome)
{
    const QString program = programFolder();
    if (isFolderWritable(program))
        return program;
    return xdgFolder(envName, fallbackUnderHome);
}

} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the path comes from Linux's /proc link to the running
    // executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

bool isFolderWritable(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Permission bits say little for root or on read-only mounts: try it.
    QTemporaryFile probe(folder + QStringLiteral("/.writable-XXXXXX"));
    // The probe file is removed when probe goes out of scope.
    return probe.open();
}

QString userConfigFolder()
{
    return writableOr("XDG_CONFIG_HOME", ".config");
}

QString userDataFolder()
{
    return writableOr("XDG_DATA_HOME", ".local/share");
}

QString ProgramName()
{
    if (!programNameOverride().isEmpty())
        return programNameOverride();
    QString name = QCoreApplication::instance()
        ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), -1);
    // The check ignores case, so "app.EXE" also gives "app".
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

void SetProgramNameOverride(const QString& name)
{
    programNameOverride() = name;
}

QString SettingsFileName(const QString& programName)
{
    return userConfigFolder() + QLatin1Char('/') + programName + QStringLiteral(".ini");
}

QString SettingsFileName()
{
    return SettingsFileName(ProgramName());
}

QString exchangeFolder()
{
    // The folder is created on every call, so callers may write into it at once.
    const QString folder = userDataFolder() + QStringLiteral("/exchange");
    QDir().mkpath(folder);
    return folder;
}

void setProgramFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

} // namespace ql
