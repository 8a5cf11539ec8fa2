#pragma once
// The host side of the import/export plug-ins, as every window of a program uses it: the
// libraries that the list file "ImpExp.dat" in the plug-in folder names (the program's folder
// and "ImpExp/"), their formats for the Import and Export menus, and the calls that convert.
//
// - The list is plain text, one library file name per line, relative to the plug-in folder;
//   only its first 10 lines count, empty ones included. A name ending in ".dll" is taken
//   without that ending, so a list written for Windows still names the same library.
// - Libraries are loaded once per process, by the first load() that finds the list, and
//   never unloaded; a later load() does nothing. Without a list nothing is loaded and the
//   next load() looks again.
// - Loading stops at the first library that cannot be loaded or lacks FormatDB, ImportToMb
//   or ExportFromMb; the libraries before it stay usable and stopReason() tells why.
// - Every format of every library is one Import and one Export item; the item carries its
//   ImpExpFormat (the menus do not read the format back from the item's name, so there may
//   be more than nine).
// Uses Qt Core only.
#include "DravexApi.h"

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QLibrary;

namespace ql {

struct ImpExpFormat {
    int library = 0; // index of the library, from 0 (its menu items' Tag is library + 1)
    int kind = 0; // the library's format number, from 1
    int number = 0; // running number over all libraries, from 1
};

// Done, or why a conversion failed, in the plug-in's words; a conversion that was done may
// come with notes for the user (what it could not carry over).
struct ImpExpResult {
    bool ok = false;
    QString reason;
    QString notes;
};

class ImpExpPlugins {
    Q_DECLARE_TR_FUNCTIONS(ImpExpPlugins)

public:
    static constexpr int kMaxLibraries = 10;

    ImpExpPlugins();
    ~ImpExpPlugins();
    ImpExpPlugins(const ImpExpPlugins&) = delete;
    ImpExpPlugins& operator=(const ImpExpPlugins&) = delete;

    // The set that all windows of the process share.
    static ImpExpPlugins& processPlugins();
    // The plug-in folder of a program folder ("ImpExp" in it).
    static QString pluginFolder(const QString& programFolder);
    // The list file's name.
    static QString listFileName();

    // Loads the libraries that the list in folder names (see above). False when there is
    // no list there.
    bool load(const QString& folder);
    bool loaded() const { return m_loaded; }
    int libraryCount() const { return int(m_libraries.size()); }
    QString libraryName(int library) const;
    // Why loading stopped before the end of the list; empty when it did not.
    const QString& stopReason() const { return m_stopReason; }

    // Every format of every loaded library, in menu order.
    std::vector<ImpExpFormat> formats() const;
    // The library's texts for a format (FormatDB), asked afresh on every call.
    QString caption(const ImpExpFormat& format) const;
    QString filter(const ImpExpFormat& format) const;
    // The default extension of a filter: its last four characters (".xls").
    static QString defaultExtension(const QString& filter);

    // ImportToMb and ExportFromMb; password in the base's Windows-1251 bytes.
    ImpExpResult importFile(
        const ImpExpFormat& format, int storageMode, const QString& source, const QString& dest) const;
    ImpExpResult exportFile(const ImpExpFormat& format, int tableIndex, const QString& mb, const QString& dest,
        const std::string& password) const;

private:
    struct Library;
    QString formatText(const ImpExpFormat& format, bool asFilter) const;
    ImpExpResult result(const Library& lib, int answer) const;
    bool loadLibrary(const QString& folder, const QString& line);

    std::vector<std::unique_ptr<Library>> m_libraries;
    QString m_stopReason;
    bool m_loaded = false;
};

} // namespace ql
