#pragma once
// The Import and Export menus of an editor window, built from the import/export plug-ins
// (PluginHost.h), and the two commands behind their items.
//
// Import: the plug-in converts the chosen file into a base in an exchange file, which the
// window then shows as a new, unnamed document. Export: the plug-in converts the window's
// document (its own file, or an exchange copy when it has no name yet) into the chosen file;
// formats of one table get the shown table.
//
// Invariants:
// 1. An item carries its library in its Tag (from 1) and its format number in its data, so
//    the menus serve any number of formats; its name ("I" or "E", the running number over all
//    libraries, the format number) only names it.
// 2. A command that fails or is cancelled leaves the window's document, its file name and its
//    modified mark as they were; a failed conversion shows the plug-in's reason.
// 3. Every command that needs an exchange file gets a new one in the per-user exchange folder
//    and removes it when it ends; the window never keeps its name.
// 4. Exporting an unnamed document writes only the exchange copy: the document stays unnamed
//    and keeps its modified mark, so its changes are still asked about.
#include "PluginHost.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace ql::kelmo {

class TFormEditBase1;

// The file dialogs of the two commands; tests answer in place of the user.
struct ImpExpDialogs {
    // The open dialog with the plug-in's filters; empty when cancelled.
    std::function<QString(QWidget* owner, const QString& folder, const QStringList& nameFilters)> OpenFile;
    // The save dialog; suffix (no dot) is added to a name typed without one. It asks before an
    // existing file is replaced. Empty when cancelled.
    std::function<QString(QWidget* owner, const QString& folder, const QStringList& nameFilters, const QString& suffix)>
        SaveFile;

    static ImpExpDialogs Dialogs();
};

const ImpExpDialogs& ImpExpFileDialogs();
void SetImpExpFileDialogs(ImpExpDialogs dialogs);

// A plug-in's file-dialog filter, pairs of a description and its masks separated by "|"
// ("Ms Excel|*.xls", masks separated by ";"), as Qt name filters ("Ms Excel (*.xls)").
QStringList NameFiltersOf(const QString& pluginFilter);
// The extension the save dialog adds: that of the filter's last mask, without the dot
// ("xls"); empty when it has none ("*.*").
QString DefaultSuffixOf(const QString& pluginFilter);

class TImpExpMenus : public QObject {
    Q_OBJECT
public:
    // Owned by the window; the plug-ins outlive every window.
    TImpExpMenus(TFormEditBase1& window, ImpExpPlugins& plugins);

    // Loads the libraries that the list file in folder names (once for the set of plug-ins)
    // and adds one Import and one Export item per format of every loaded library.
    void Load(const QString& pluginFolder);

    QList<QAction*> ImportItems() const;
    QList<QAction*> ExportItems() const;

    // The commands of an item of either menu (the start page's import links call the first).
    void ImportMenuClick(QAction* item);
    void ExportMenuClick(QAction* item);

private:
    QAction* AddItem(QMenu* menu, QChar prefix, const ImpExpFormat& format);
    bool FormatOf(const QAction* item, ImpExpFormat& format) const;
    // Writes the document to file as a save would, without taking that name, clearing the
    // modified mark or the undo lists; false (the user was told why) when it was not written.
    bool SaveExchangeCopy(const QString& file);
    // A message box over the window, with the normal cursor.
    void Tell(const QString& caption, const QString& text);

    TFormEditBase1& m_window;
    ImpExpPlugins& m_plugins;
    QList<QAction*> m_importItems;
    QList<QAction*> m_exportItems;
};

} // namespace ql::kelmo
