#include "ImportExportMenus.h"

#include "DocumentSession.h"
#include "FormEditBase.h"
#include "StartPage.h"
#include "WaitCursor.h"

#include "Folders.h"
#include "SystemKeys.h"
#include "TableFunc.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryFile>

#include <optional>

namespace ql::kelmo {
namespace {

QString runPluginFileDialog(QWidget* owner, const QString& folder, const QStringList& nameFilters,
    QFileDialog::AcceptMode mode, const QString& suffix)
{
    QFileDialog dialog(owner, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(nameFilters);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

ImpExpDialogs& installedImpExpDialogs()
{
    static ImpExpDialogs dialogs = ImpExpDialogs::Dialogs();
    return dialogs;
}

// A new, empty file in the per-user exchange folder, removed with this object. The plug-in
// and the base writer replace it by renaming over it, which keeps the name.
class ExchangeFile {
public:
    ExchangeFile()
        : m_file(QDir(exchangeFolder()).filePath(QStringLiteral("impexp-XXXXXX.mb")))
    {
        if (m_file.open()) {
            m_path = m_file.fileName();
            m_file.close();
        }
    }
    ~ExchangeFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    ExchangeFile(const ExchangeFile&) = delete;
    ExchangeFile& operator=(const ExchangeFile&) = delete;

    // Empty when no file could be made.
    const QString& path() const { return m_path; }

private:
    QTemporaryFile m_file;
    QString m_path;
};

// What opens the document's file: its password, or the system key phrase under the edit lock
// (with which the writer enciphers such a base).
AnsiString passwordOfFile(const TArrayList& doc)
{
    if (doc.Password.empty())
        return {};
    return doc.ReadOnlyLock ? systemKeyPhrase() : AnsiString(doc.Password);
}

} // namespace

ImpExpDialogs ImpExpDialogs::Dialogs()
{
    ImpExpDialogs d;
    d.OpenFile = [](QWidget* owner, const QString& folder, const QStringList& nameFilters) {
        return runPluginFileDialog(owner, folder, nameFilters, QFileDialog::AcceptOpen, QString());
    };
    d.SaveFile = [](QWidget* owner, const QString& folder, const QStringList& nameFilters, const QString& suffix) {
        return runPluginFileDialog(owner, folder, nameFilters, QFileDialog::AcceptSave, suffix);
    };
    return d;
}

const ImpExpDialogs& ImpExpFileDialogs()
{
    return installedImpExpDialogs();
}

void SetImpExpFileDialogs(ImpExpDialogs dialogs)
{
    installedImpExpDialogs() = std::move(dialogs);
}

QStringList NameFiltersOf(const QString& pluginFilter)
{
    const QStringList parts = pluginFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1].trimmed();
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (masks.isEmpty())
            continue;
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), masks);
    }
    // A filter without a description is its own mask.
    if (parts.size() % 2 == 1 && !parts.constLast().trimmed().isEmpty())
        filters << parts.constLast().trimmed();
    return filters;
}

QString DefaultSuffixOf(const QString& pluginFilter)
{
    // The extension of the last mask, of any length (".xlsx" too); none for "*.*".
    const qsizetype dot = pluginFilter.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString suffix = pluginFilter.mid(dot + 1);
    for (const QChar c : suffix)
        if (!c.isLetterOrNumber())
            return {};
    return suffix;
}

TImpExpMenus::TImpExpMenus(TFormEditBase1& window, ImpExpPlugins& plugins)
    : QObject(&window)
    , m_window(window)
    , m_plugins(plugins)
{
    setObjectName(QStringLiteral("ImpExpMenus"));
}

void TImpExpMenus::Load(const QString& pluginFolder)
{
    m_plugins.load(pluginFolder);
    QMenu* importMenu = m_window.Menu(QStringLiteral("ImportMenu"));
    QMenu* exportMenu = m_window.Menu(QStringLiteral("ExportMenu"));
    for (const ImpExpFormat& format : m_plugins.formats()) {
        m_importItems << AddItem(importMenu, QLatin1Char('I'), format);
        m_exportItems << AddItem(exportMenu, QLatin1Char('E'), format);
    }
}

QAction* TImpExpMenus::AddItem(QMenu* menu, QChar prefix, const ImpExpFormat& format)
{
    auto* item = new QAction(m_plugins.caption(format), &m_window);
    item->setObjectName(QStringLiteral("%1%2%3").arg(prefix).arg(format.number).arg(format.kind));
    item->setProperty("Tag", format.library + 1);
    item->setData(format.kind);
    const bool import = prefix == QLatin1Char('I');
    connect(item, &QAction::triggered, this, [this, item, import] {
        if (import)
            ImportMenuClick(item);
        else
            ExportMenuClick(item);
    });
    menu->addAction(item);
    return item;
}

QList<QAction*> TImpExpMenus::ImportItems() const
{
    return m_importItems;
}

QList<QAction*> TImpExpMenus::ExportItems() const
{
    return m_exportItems;
}

bool TImpExpMenus::FormatOf(const QAction* item, ImpExpFormat& format) const
{
    if (!item)
        return false;
    bool tagOk = false;
    bool kindOk = false;
    format.library = item->property("Tag").toInt(&tagOk) - 1;
    format.kind = item->data().toInt(&kindOk);
    return tagOk && kindOk && format.library >= 0 && format.library < m_plugins.libraryCount();
}

void TImpExpMenus::Tell(const QString& caption, const QString& text)
{
    const NormalCursor normal;
    Prompts().ShowMessage(&m_window, caption, text);
}

void TImpExpMenus::ImportMenuClick(QAction* item)
{
    TFormEditBase1& w = m_window;
    ImpExpFormat format;
    // The imported base could not be loaded now (a file in progress, F9 running).
    if (!CanEnter(w.Mode(), TWindowMode::Loading) || !FormatOf(item, format) || !w.FinishCellEdit())
        return;
    // The imported base takes the document's place: its changes are asked about first, as
    // before opening a file.
    if (w.Document().IsModified() && w.Session().AskToSave() == SaveAnswer::Cancel)
        return;
    const QString filter = m_plugins.filter(format);
    QString source;
    if (!filter.isEmpty()) {
        source = ImpExpFileDialogs().OpenFile(&w, w.Session().DialogFolder(), NameFiltersOf(filter));
        if (source.isEmpty())
            return;
    }
    const ExchangeFile exchange;
    if (exchange.path().isEmpty()) {
        Tell(tr("Импорт"),
            tr("Импорт не выполнен: не удалось создать временный файл в папке %1.")
                .arg(QDir::toNativeSeparators(exchangeFolder())));
        return;
    }
    ImpExpResult done;
    {
        const WaitCursor wait;
        done = m_plugins.importFile(format, StoredByte(w.Document().Base().StorageMode), source, exchange.path());
    }
    if (!done.ok) {
        Tell(tr("Импорт"), tr("Импорт не выполнен.") + QLatin1Char('\n') + done.reason);
        return;
    }
    // The exchange file is no folder of the user's: the dialogs keep starting where they did.
    const QString folder = BaseFolder;
    const bool loaded = w.Session().Load(exchange.path());
    BaseFolder = folder;
    if (!loaded)
        return;
    // The imported document is unnamed: its first save asks for a name.
    w.Document().SetFileName({});
    w.UpdateCaption();
    w.Panel3->hide();
    // What the plug-in could not carry over is said, never dropped.
    if (!done.notes.isEmpty())
        Tell(tr("Импорт"), tr("Импорт выполнен.") + QLatin1Char('\n') + done.notes);
}

bool TImpExpMenus::SaveExchangeCopy(const QString& file)
{
    TFormEditBase1& w = m_window;
    TArrayList& doc = w.Document().Base();
    doc.TableCount = w.TabSet->count();
    // The table could not be stored: the user was told why.
    if (!w.Session().TryStoreSheet())
        return false;
    const uint8_t formatting = doc.WithFormatting;
    doc.WithFormatting = 1;
    const BaseFileOutcome saved = SaveBaseFile(file, doc, false);
    doc.WithFormatting = formatting;
    if (!saved)
        Tell(tr("Экспорт"), tr("Экспорт не выполнен.") + QLatin1Char('\n') + BaseFileMessage(saved, file));
    return bool(saved);
}

void TImpExpMenus::ExportMenuClick(QAction* item)
{
    TFormEditBase1& w = m_window;
    ImpExpFormat format;
    if (w.FileInProgress() || !FormatOf(item, format) || !w.FinishCellEdit())
        return;
    const QString filter = m_plugins.filter(format);
    QString target;
    if (!filter.isEmpty()) {
        target = ImpExpFileDialogs().SaveFile(
            &w, w.Session().DialogFolder(), NameFiltersOf(filter), DefaultSuffixOf(filter));
        if (target.isEmpty())
            return;
    }
    const WaitCursor wait;
    std::optional<ExchangeFile> exchange;
    if (w.Document().FileName().isEmpty())
        exchange.emplace();
    QString base = w.Document().FileName();
    if (exchange) {
        if (exchange->path().isEmpty()) {
            Tell(tr("Экспорт"),
                tr("Экспорт не выполнен: не удалось создать временный файл в папке %1.")
                    .arg(QDir::toNativeSeparators(exchangeFolder())));
            return;
        }
        if (!SaveExchangeCopy(exchange->path()))
            return;
        base = exchange->path();
    } else if (w.Document().IsModified() && !w.Session().Write()) {
        // The save said why; the file on disk is not what the window shows.
        return;
    }
    const ImpExpResult done
        = m_plugins.exportFile(format, w.Table().Index(), base, target, passwordOfFile(w.Document().Base()));
    if (!done.ok)
        Tell(tr("Экспорт"), tr("Экспорт не выполнен.") + QLatin1Char('\n') + done.reason);
}

// ---- The window's side ----

void TFormEditBase1::LoadLibsImp()
{
    ImpExpMenus = new TImpExpMenus(*this, ImpExpPlugins::processPlugins());
    ImpExpMenus->Load(ImpExpPlugins::pluginFolder(programFolder()));
}

} // namespace ql::kelmo
