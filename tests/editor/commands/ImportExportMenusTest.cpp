// The Import and Export menus of an editor window with the built plug-in Dravex: the items
// its list makes, an import shown in the window, an export that our own import reads back,
// and failures that show the plug-in's reason and leave the document as it was.
//
// The plug-ins load once per process, at the first window creation that finds the list, so
// every test gives its program folder the same list: ten lines naming Dravex (30 formats,
// so the running numbers go past nine), then two lines that must never be read.
#include "EditorSandbox.h"
#include "WindowCommands.h"

#include "DbfFixture.h"
#include "ImportExportMenus.h"
#include "PluginHost.h"

#include "AnsiText.h"
#include "SystemKeys.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>

using namespace ql;
using namespace ql::kelmo;

namespace {

const QString kImport = QString::fromUtf8("Импорт");
const QString kExport = QString::fromUtf8("Экспорт");

// The file dialogs, answered from a script; an unexpected dialog fails the test.
struct FakeFileDialogs {
    std::deque<QString> openAnswers; // empty: Cancel
    std::deque<QString> saveAnswers;
    QList<QStringList> filtersShown;
    QStringList suffixesShown;

    ImpExpDialogs make()
    {
        ImpExpDialogs d;
        d.OpenFile = [this](QWidget*, const QString&, const QStringList& filters) {
            filtersShown << filters;
            if (openAnswers.empty()) {
                ADD_FAILURE() << "unexpected open dialog";
                return QString();
            }
            const QString a = openAnswers.front();
            openAnswers.pop_front();
            return a;
        };
        d.SaveFile = [this](QWidget*, const QString&, const QStringList& filters, const QString& suffix) {
            filtersShown << filters;
            suffixesShown << suffix;
            if (saveAnswers.empty()) {
                ADD_FAILURE() << "unexpected save dialog";
                return QString();
            }
            const QString a = saveAnswers.front();
            saveAnswers.pop_front();
            return a;
        };
        return d;
    }
};

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString cell(TFormEditBase1& w, int col, int row)
{
    w.XLSheet1->FillCell(col, row);
    TXLCell* c = w.XLSheet1->FindCell(col, row);
    return c ? fromAnsi(c->GetAsString()) : QString();
}

void typeInto(TFormEditBase1& w, int col, int row, const QString& text)
{
    w.XLSheet1->FillCell(col, row);
    w.XLSheet1->GetCell(col, row)->SetAsString(toAnsi(text));
}

// The shown table's titles and cells, a line per row (titles first), cells separated by "|".
QStringList shownCells(TFormEditBase1& w, int cols, int rows)
{
    QStringList lines;
    for (int r = -1; r < rows; ++r) {
        QStringList line;
        for (int c = 0; c < cols; ++c)
            line << cell(w, c, r);
        lines << line.join(QLatin1Char('|'));
    }
    return lines;
}

struct BaseSpec {
    AnsiString Password;
    bool EditLock = false;
};

// Two tables of 3 x 2 cells with titles; table 1 holds Cyrillic texts.
void writeTwoTables(const QString& file, const BaseSpec& spec = {})
{
    TArrayList base;
    base.TableCount = 2;
    base.WithFormatting = 1;
    base.Password = spec.Password;
    base.ReadOnlyLock = spec.EditLock ? 1 : 0;
    const char* names[2] = { "Первая", "Вторая" };
    for (int t = 0; t < 2; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = toAnsi(QString::fromUtf8(names[t]));
        table.ColCount = 3;
        table.RowCount = 2;
        table.CellCount = 6;
        table.HasTitles = 1;
        table.ColTitles = { "", "Code", toAnsi(QString::fromUtf8("Имя")), "Sum" };
        table.RowTitles = { "1", "2" };
        for (int i = 0; i < 6; ++i) {
            const QString text = t == 0 ? QStringLiteral("a%1").arg(i) : QString::fromUtf8("ячейка %1").arg(i);
            PutCell(base.Lists[size_t(t)], i, toAnsi(text), true, true, nullptr);
        }
    }
    ASSERT_TRUE(SaveBase(file, base, false));
}

class ImportExportMenusTest : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        const QString folder = ImpExpPlugins::pluginFolder(dir.path());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(QStringLiteral(QL_DRAVEX_FILE), QDir(folder).filePath(QStringLiteral("Dravex.so"))));
        QStringList lines;
        for (int i = 0; i < ImpExpPlugins::kMaxLibraries; ++i)
            lines << QStringLiteral("Dravex");
        lines << QStringLiteral("Missing") << QStringLiteral("Dravex");
        ASSERT_TRUE(writeBytes(
            QDir(folder).filePath(ImpExpPlugins::listFileName()), lines.join(QStringLiteral("\r\n")).toUtf8()));
        SetImpExpFileDialogs(files.make());
        previousBaseFolder = BaseFolder;
    }

    void TearDown() override
    {
        SetImpExpFileDialogs(ImpExpDialogs::Dialogs());
        BaseFolder = previousBaseFolder;
        EditorSandbox::TearDown();
    }

    static QAction* item(TFormEditBase1& w, const QString& name)
    {
        for (QAction* a : w.ImpExpMenus->ImportItems() + w.ImpExpMenus->ExportItems())
            if (a->objectName() == name)
                return a;
        ADD_FAILURE() << "no item " << name.toStdString();
        return nullptr;
    }

    static void click(TFormEditBase1& w, const char* name)
    {
        if (QAction* a = item(w, QString::fromLatin1(name)))
            a->trigger();
    }

    // Files left in the exchange folder.
    static QStringList exchangeLeft() { return QDir(exchangeFolder()).entryList(QDir::Files | QDir::Hidden); }

    // A DBF of one field NAME with three records, the second deleted.
    QString nameDbf()
    {
        const QString file = path(QStringLiteral("names.dbf"));
        EXPECT_TRUE(dbftest::writeDbf(file, { { "NAME", 'C', 20 } },
            { { { dbftest::cp1251("Иванов") } }, { { "gone" }, true }, { { "Smith" } } }));
        return file;
    }

    FakeFileDialogs files;
    QString previousBaseFolder;
    ImpExpPlugins recording; // a set of its own, for the plug-in that records its calls
};

TEST_F(ImportExportMenusTest, EveryFormatOfTheFirstTenLibrariesIsAnItemOfBothMenus)
{
    TFormEditBase1* w = startMain();
    for (const char* menu : { "ImportMenu", "ExportMenu" }) {
        QAction* menuItem = w->Menu(QString::fromLatin1(menu))->menuAction();
        EXPECT_TRUE(menuItem->isEnabled()) << menu;
        EXPECT_EQ(w->Menu(QString::fromLatin1(menu))->actions().size(), 30) << menu;
    }
    ASSERT_EQ(w->ImpExpMenus->ImportItems().size(), 30);
    ASSERT_EQ(w->ImpExpMenus->ExportItems().size(), 30);

    struct Row {
        int Index;
        const char* Name; // without "I" / "E"
        int Tag; // the library, from 1
        int Kind;
        const char* Caption;
    };
    const Row rows[] = {
        { 0, "11", 1, 1, "Ms Access(DAO)" },
        { 1, "22", 1, 2, "Ms Excel" },
        { 2, "33", 1, 3, "DBF" },
        { 3, "41", 2, 1, "Ms Access(DAO)" },
        { 4, "52", 2, 2, "Ms Excel" },
        { 11, "123", 4, 3, "DBF" },
        { 29, "303", 10, 3, "DBF" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        for (const auto& [prefix, items] : { std::pair { QStringLiteral("I"), w->ImpExpMenus->ImportItems() },
                 std::pair { QStringLiteral("E"), w->ImpExpMenus->ExportItems() } }) {
            QAction* a = items[row.Index];
            EXPECT_EQ(a->objectName(), prefix + QLatin1String(row.Name));
            EXPECT_EQ(a->property("Tag").toInt(), row.Tag);
            EXPECT_EQ(a->data().toInt(), row.Kind);
            EXPECT_EQ(a->text(), QLatin1String(row.Caption));
            EXPECT_TRUE(a->shortcut().isEmpty());
            EXPECT_TRUE(a->isEnabled());
        }
    }
    EXPECT_EQ(ImpExpPlugins::processPlugins().libraryCount(), ImpExpPlugins::kMaxLibraries);

    // A further window builds its menus from the libraries already loaded: the list is not
    // read again.
    ASSERT_TRUE(QDir(ImpExpPlugins::pluginFolder(dir.path())).removeRecursively());
    TCommandContext c = w->Context();
    NewDocMenuClick(c);
    TFormEditBase1* second = EditorWindows[1];
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->ImpExpMenus->ImportItems().size(), 30);
    EXPECT_EQ(second->ImpExpMenus->ExportItems()[11]->objectName(), QStringLiteral("E123"));
}

// The same DBF import through the first library's item and through one whose running number
// has two digits (its third character would name another format).
TEST_F(ImportExportMenusTest, ImportShowsTheFilesTableAsAnUnnamedDocument)
{
    for (const char* itemName : { "I33", "I123" }) {
        SCOPED_TRACE(itemName);
        const QString dbf = nameDbf();
        const QString base = path(QStringLiteral("own.mb"));
        writeTwoTables(base);
        TFormEditBase1* w = startMain(base);
        ASSERT_EQ(w->TabSet->count(), 2);
        const QString folderBefore = BaseFolder;
        files.filtersShown.clear();
        files.openAnswers.push_back(dbf);
        click(*w, itemName);

        EXPECT_EQ(files.filtersShown, QList<QStringList> { { QStringLiteral("DBF (*.dbf)") } });
        ASSERT_EQ(w->TabSet->count(), 1);
        EXPECT_EQ(w->TabSet->tabText(0), QStringLiteral("names"));
        EXPECT_EQ(shownCells(*w, 1, 2), (QStringList { "NAME", QString::fromUtf8("Иванов"), "Smith" }));
        EXPECT_EQ(w->Document().Base().Tables[0].RowCount, 2);
        EXPECT_TRUE(w->Document().FileName().isEmpty());
        EXPECT_FALSE(w->Document().IsModified());
        EXPECT_TRUE(w->windowTitle().contains(QString::fromUtf8("без имени"))) << w->windowTitle().toStdString();
        EXPECT_TRUE(w->Panel3->isHidden());
        EXPECT_EQ(BaseFolder, folderBefore);
        EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();
        EXPECT_TRUE(prompts.messages.empty());
        // The document's own file was not touched.
        TArrayList reread;
        ASSERT_TRUE(LoadBase(base, reread, {}));
        EXPECT_EQ(reread.TableCount, 2);
        delete w;
    }
}

// What the plug-in could not carry over is shown once the imported document is there.
TEST_F(ImportExportMenusTest, ImportSaysWhatItCouldNotCarry)
{
    // A Windows-1252 table (language driver 3): "é" is no Windows-1251 letter.
    const QString dbf = path(QStringLiteral("west.dbf"));
    ASSERT_TRUE(dbftest::writeDbf(dbf, { { "CITY", 'C', 20 } }, { { { "Montr\xE9" "al" } } }, "LDID/3"));
    TFormEditBase1* w = startMain(QString());
    prompts.messages.clear();
    files.openAnswers.push_back(dbf);
    click(*w, "I33");
    ASSERT_EQ(w->TabSet->count(), 1);
    EXPECT_EQ(cell(*w, 0, 0), QStringLiteral("Montreal"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].first, kImport);
    const QString text = prompts.messages[0].second;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Импорт выполнен.\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("é"))) << text.toStdString();
    delete w;
}

TEST_F(ImportExportMenusTest, ImportAsksAboutUnsavedChangesFirst)
{
    const QString dbf = nameDbf();
    const QString base = path(QStringLiteral("own.mb"));
    writeTwoTables(base);
    const QByteArray before = bytesOf(base);
    TFormEditBase1* w = startMain(base);
    typeInto(*w, 0, 0, QStringLiteral("typed"));
    ASSERT_TRUE(w->Document().IsModified());

    // Cancel: no dialog, nothing changes.
    prompts.saveAnswers.push_back(SaveAnswer::Cancel);
    click(*w, "I33");
    EXPECT_EQ(prompts.askSaveCount, 1);
    EXPECT_EQ(w->Document().FileName(), base);
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_EQ(cell(*w, 0, 0), QStringLiteral("typed"));

    // Yes: saved under its name, then imported.
    prompts.saveAnswers.push_back(SaveAnswer::Yes);
    files.openAnswers.push_back(dbf);
    click(*w, "I33");
    EXPECT_EQ(prompts.askSaveCount, 2);
    EXPECT_EQ(w->TabSet->tabText(0), QStringLiteral("names"));
    EXPECT_NE(bytesOf(base), before);
    TArrayList saved;
    ASSERT_TRUE(LoadBase(base, saved, {}));
    EXPECT_EQ(GetCellText(saved.Lists[0], 0, 0, saved.Tables[0].ColCount), "typed");
}

// A cancelled dialog or a file the plug-in refuses: the document, its name and its unsaved
// changes stay; a refusal shows the plug-in's reason.
TEST_F(ImportExportMenusTest, FailedOrCancelledImportLosesNothing)
{
    const QString broken = path(QStringLiteral("broken.dbf"));
    ASSERT_TRUE(writeBytes(broken, QByteArray("this is no table at all")));
    struct Case {
        const char* Name;
        const char* Item;
        QString Answer; // empty: Cancel
        bool Message;
    };
    const Case cases[] = {
        { "cancelled", "I33", QString(), false },
        { "no dbf", "I33", broken, true },
        { "no access database", "I11", broken, true },
        { "missing file", "I33", path(QStringLiteral("nowhere.dbf")), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString base = path(QStringLiteral("own.mb"));
        writeTwoTables(base);
        TFormEditBase1* w = startMain(base);
        typeInto(*w, 1, 1, QStringLiteral("unsaved"));
        prompts.messages.clear();
        prompts.saveAnswers.push_back(SaveAnswer::No);
        files.openAnswers.push_back(c.Answer);
        click(*w, c.Item);

        EXPECT_EQ(w->Document().FileName(), base);
        EXPECT_TRUE(w->Document().IsModified());
        EXPECT_EQ(w->TabSet->count(), 2);
        EXPECT_EQ(cell(*w, 1, 1), QStringLiteral("unsaved"));
        EXPECT_EQ(cell(*w, 0, 0), QStringLiteral("a0"));
        EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();
        if (!c.Message) {
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].first, kImport);
            // Our line and the plug-in's reason under it.
            const QStringList lines = prompts.messages[0].second.split(QLatin1Char('\n'));
            ASSERT_GE(lines.size(), 2) << prompts.messages[0].second.toStdString();
            EXPECT_EQ(lines[0], QString::fromUtf8("Импорт не выполнен."));
            EXPECT_FALSE(lines[1].trimmed().isEmpty());
        }
        w->Document().SetModified(false);
        delete w;
    }
}

// The shown table goes to DBF and our own import reads back the same titles and cells; the
// document is saved first only when it has a name and changes; a base under a password or the
// edit lock is read with what opens it.
TEST_F(ImportExportMenusTest, ExportedTableReadsBackTheSame)
{
    struct Case {
        const char* Name;
        BaseSpec Spec;
        bool Named;
        bool Modified;
    };
    const Case cases[] = {
        { "named", {}, true, false },
        { "named, modified", {}, true, true },
        { "unnamed, modified", {}, false, true },
        { "password", { "secret", false }, true, false },
        { "edit lock", { "editpw", true }, true, false },
        { "unnamed, password", { "secret", false }, false, true },
        { "unnamed, edit lock", { "editpw", true }, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString base = path(QStringLiteral("doc.mb"));
        writeTwoTables(base, c.Spec);
        if (!c.Spec.Password.empty() && !c.Spec.EditLock)
            prompts.passwords.push_back(QString::fromLatin1(c.Spec.Password.c_str()));
        TFormEditBase1* w = startMain(base);
        ASSERT_EQ(w->Document().FileName(), base);
        if (!c.Named)
            w->Document().SetFileName({});
        w->TabSet->setCurrentIndex(1);
        if (c.Modified)
            typeInto(*w, 2, 1, QString::fromUtf8("новое"));
        else
            ASSERT_FALSE(w->Document().IsModified());
        const QByteArray fileBefore = bytesOf(base);
        const QStringList shown = shownCells(*w, 3, 2);

        const QString target = path(QStringLiteral("out.dbf"));
        QFile::remove(target);
        files.suffixesShown.clear();
        files.saveAnswers.push_back(target);
        click(*w, "E33");
        EXPECT_EQ(files.suffixesShown, QStringList { QStringLiteral("dbf") });
        EXPECT_TRUE(prompts.messages.empty()) << prompts.messages[0].second.toStdString();
        ASSERT_TRUE(QFileInfo(target).isFile());
        EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();

        // What the window keeps.
        EXPECT_EQ(w->Document().FileName(), c.Named ? base : QString());
        EXPECT_EQ(w->Document().IsModified(), c.Modified && !c.Named);
        if (c.Named && c.Modified)
            EXPECT_NE(bytesOf(base), fileBefore);
        else
            EXPECT_EQ(bytesOf(base), fileBefore);

        // Only the shown table, as the window showed it.
        EXPECT_EQ(dbftest::readDbf(target).records, 2);
        w->Document().SetModified(false);
        files.openAnswers.push_back(target);
        click(*w, "I33");
        ASSERT_EQ(w->TabSet->count(), 1);
        EXPECT_EQ(shownCells(*w, 3, 2), shown);
        delete w;
    }
}

// A format of whole bases: every table goes out, and comes back as a sheet of its name with
// its cells (a workbook starts with an empty sheet and carries no titles).
TEST_F(ImportExportMenusTest, WorkbookExportCarriesEveryTable)
{
    const QString base = path(QStringLiteral("doc.mb"));
    writeTwoTables(base);
    TFormEditBase1* w = startMain(base);
    QList<QStringList> tables;
    QStringList names;
    for (int t = 0; t < 2; ++t) {
        w->TabSet->setCurrentIndex(t);
        tables << shownCells(*w, 3, 2);
        names << w->TabSet->tabText(t);
    }
    const QString target = path(QStringLiteral("book.xls"));
    files.saveAnswers.push_back(target);
    click(*w, "E22");
    EXPECT_EQ(files.suffixesShown, QStringList { QStringLiteral("xls") });
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages[0].second.toStdString();

    // The window's storage method goes to the plug-in, which gives the new base that mode.
    ASSERT_EQ(w->Document().Base().StorageMode, TStorageMode::Ordinary);
    w->Session().ChooseStorageMode(TStorageMode::SharedFormats);
    w->Document().SetModified(false);
    files.openAnswers.push_back(target);
    click(*w, "I22");
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages[0].second.toStdString();
    EXPECT_EQ(w->Document().Base().StorageMode, TStorageMode::SharedFormats);
    // The same tables at the same places, titles included.
    ASSERT_EQ(w->TabSet->count(), 2);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        w->TabSet->setCurrentIndex(t);
        EXPECT_EQ(w->TabSet->tabText(t), names[t]);
        EXPECT_EQ(shownCells(*w, 3, 2), tables[t]);
        EXPECT_EQ(w->Document().Base().Tables[size_t(t)].RowTitles, (std::vector<AnsiString> { "1", "2" }));
    }
}

// A table the format cannot hold: the plug-in's reason names the column, an existing target
// keeps its bytes, the document keeps its changes.
TEST_F(ImportExportMenusTest, RefusedExportLeavesTheTargetAndSaysWhy)
{
    TFormEditBase1* w = startMain();
    typeInto(*w, 0, -1, QStringLiteral("Long"));
    typeInto(*w, 0, 0, QString(300, QLatin1Char('x')));
    const QString target = path(QStringLiteral("keep.dbf"));
    ASSERT_TRUE(writeBytes(target, QByteArray("the user's old file")));

    files.saveAnswers.push_back(target);
    click(*w, "E33");
    EXPECT_EQ(bytesOf(target), QByteArray("the user's old file"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].first, kExport);
    EXPECT_TRUE(prompts.messages[0].second.contains(QString::fromUtf8("«Long»")))
        << prompts.messages[0].second.toStdString();
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_TRUE(w->Document().FileName().isEmpty());
    EXPECT_EQ(cell(*w, 0, 0).size(), 300);
    EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();

    // A cancelled dialog writes nothing and says nothing.
    files.saveAnswers.push_back(QString());
    click(*w, "E33");
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(bytesOf(target), QByteArray("the user's old file"));
    w->Document().SetModified(false);
}

// The file got another password after the window read it: no format can read it, every
// target keeps its bytes, the window says why and keeps its document.
TEST_F(ImportExportMenusTest, ExportOfAFileItsPasswordNoLongerOpensSaysWhy)
{
    const QString base = path(QStringLiteral("doc.mb"));
    writeTwoTables(base, { "first", false });
    prompts.passwords.push_back(QStringLiteral("first"));
    TFormEditBase1* w = startMain(base);
    ASSERT_EQ(w->Document().FileName(), base);
    writeTwoTables(base, { "second", false });

    for (const char* itemName : { "E11", "E22", "E33" }) {
        SCOPED_TRACE(itemName);
        const QString target = path(QStringLiteral("keep.out"));
        ASSERT_TRUE(writeBytes(target, QByteArray("the user's old file")));
        prompts.messages.clear();
        files.saveAnswers.push_back(target);
        click(*w, itemName);
        EXPECT_EQ(bytesOf(target), QByteArray("the user's old file"));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].first, kExport);
        EXPECT_TRUE(prompts.messages[0].second.contains(QString::fromUtf8("Неверный пароль")))
            << prompts.messages[0].second.toStdString();
        EXPECT_EQ(w->Document().FileName(), base);
        EXPECT_FALSE(w->Document().IsModified());
        EXPECT_EQ(w->Document().Base().Password, "first");
        EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();
    }
}

// What the host hands a plug-in, written down by the plug-in itself. Its format has no filter:
// no dialog, an empty file name.
TEST_F(ImportExportMenusTest, WhatThePlugInIsHanded)
{
    const QString folder = path(QStringLiteral("recording"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(
        QFile::link(QStringLiteral(QL_RECORDING_PLUGIN), QDir(folder).filePath(QStringLiteral("Recording.so"))));
    ASSERT_TRUE(writeBytes(QDir(folder).filePath(ImpExpPlugins::listFileName()), "Recording\n"));
    const QString log = path(QStringLiteral("calls.log"));
    const QString copy = path(QStringLiteral("handed.mb"));
    const QString imported = path(QStringLiteral("imported.mb"));
    writeTwoTables(imported);
    qputenv("RECORDING_PLUGIN_LOG", QFile::encodeName(log));
    qputenv("RECORDING_PLUGIN_COPY", QFile::encodeName(copy));
    qputenv("RECORDING_PLUGIN_BASE", QFile::encodeName(imported));
    qunsetenv("RECORDING_PLUGIN_FAIL");
    const auto calls = [&] { return QString::fromUtf8(bytesOf(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts); };

    const QString base = path(QStringLiteral("doc.mb"));
    writeTwoTables(base, { "secret", false });
    prompts.passwords.push_back(QStringLiteral("secret"));
    TFormEditBase1* w = startMain(base);
    auto* menus = new TImpExpMenus(*w, recording);
    menus->Load(folder);
    ASSERT_EQ(menus->ImportItems().size(), 1) << recording.stopReason().toStdString();
    QAction* importItem = menus->ImportItems()[0];
    QAction* exportItem = menus->ExportItems()[0];
    EXPECT_EQ(importItem->text(), QStringLiteral("Recording"));

    // A named document without changes: its own file, the shown table, its password.
    w->TabSet->setCurrentIndex(1);
    menus->ExportMenuClick(exportItem);
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0], QStringLiteral("export|1|1|%1||secret").arg(base));

    // An unnamed document: a copy in the exchange folder, with formatting, removed afterwards;
    // the document keeps its changes and its own formatting flag.
    w->Document().SetFileName({});
    w->Document().Base().WithFormatting = 0;
    typeInto(*w, 0, 0, QStringLiteral("typed"));
    menus->ExportMenuClick(exportItem);
    ASSERT_EQ(calls().size(), 2);
    const QStringList handed = calls()[1].split(QLatin1Char('|'));
    ASSERT_EQ(handed.size(), 6);
    EXPECT_EQ(handed.mid(0, 3), (QStringList { "export", "1", "1" }));
    EXPECT_EQ(QFileInfo(handed[3]).absolutePath(), QDir(exchangeFolder()).absolutePath());
    EXPECT_EQ(handed[4], QString());
    EXPECT_EQ(handed[5], QStringLiteral("secret"));
    EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();
    EXPECT_TRUE(w->Document().FileName().isEmpty());
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_EQ(w->Document().Base().WithFormatting, 0);
    TArrayList copied;
    ASSERT_TRUE(LoadBase(copy, copied, "secret"));
    EXPECT_EQ(copied.TableCount, 2);
    EXPECT_EQ(copied.WithFormatting, 1);
    EXPECT_EQ(GetCellText(copied.Lists[1], 0, 0, copied.Tables[1].ColCount), "typed");

    // Import: no dialog, an empty source, the window's storage method, an exchange file that
    // is gone afterwards.
    w->Session().ChooseStorageMode(TStorageMode::SharedFormats);
    w->Document().SetModified(false);
    menus->ImportMenuClick(importItem);
    ASSERT_EQ(calls().size(), 3);
    const QStringList asked = calls()[2].split(QLatin1Char('|'));
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked.mid(0, 4), (QStringList { "import", "1", "3", "" }));
    EXPECT_EQ(QFileInfo(asked[4]).absolutePath(), QDir(exchangeFolder()).absolutePath());
    EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();
    EXPECT_EQ(w->TabSet->count(), 2);
    EXPECT_EQ(cell(*w, 0, 0), QStringLiteral("a0"));
    EXPECT_TRUE(w->Document().FileName().isEmpty());
    EXPECT_TRUE(prompts.messages.empty());

    // A refusal: the plug-in's words in the window, the document as it was.
    qputenv("RECORDING_PLUGIN_FAIL", QString::fromUtf8("причина отказа").toUtf8());
    typeInto(*w, 1, 1, QStringLiteral("kept"));
    prompts.saveAnswers.push_back(SaveAnswer::No);
    menus->ImportMenuClick(importItem);
    menus->ExportMenuClick(exportItem);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0], std::pair(kImport, QString::fromUtf8("Импорт не выполнен.\nпричина отказа")));
    EXPECT_EQ(prompts.messages[1], std::pair(kExport, QString::fromUtf8("Экспорт не выполнен.\nпричина отказа")));
    EXPECT_EQ(cell(*w, 1, 1), QStringLiteral("kept"));
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_TRUE(exchangeLeft().isEmpty()) << exchangeLeft().join(' ').toStdString();
    qunsetenv("RECORDING_PLUGIN_FAIL");
    w->Document().SetModified(false);
}

TEST(ImportExportFilters, PluginFiltersBecomeDialogFilters)
{
    struct Case {
        const char* Filter;
        QStringList NameFilters;
        const char* Suffix;
    };
    const Case cases[] = {
        { "Ms Excel|*.xls", { "Ms Excel (*.xls)" }, "xls" },
        { "DBF|*.dbf", { "DBF (*.dbf)" }, "dbf" },
        { "Tables|*.dbf;*.DBF|All|*.*", { "Tables (*.dbf *.DBF)", "All (*.*)" }, "" },
        { "*.csv", { "*.csv" }, "csv" },
        { "Workbook|*.xlsx", { "Workbook (*.xlsx)" }, "xlsx" },
        { "", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Filter);
        EXPECT_EQ(NameFiltersOf(QString::fromUtf8(c.Filter)), c.NameFilters);
        EXPECT_EQ(DefaultSuffixOf(QString::fromUtf8(c.Filter)), QLatin1String(c.Suffix));
    }
}

// The start page makes one link per Import item, the last item first; a link runs its item.
TEST_F(ImportExportMenusTest, TheStartPagesImportLinksRunTheirItems)
{
    TFormEditBase1* w = startMain();
    const QList<QAction*> items = w->ImpExpMenus->ImportItems();
    ASSERT_EQ(items.size(), 30);
    for (int index = 0; index < items.size(); ++index) {
        QLabel* link = w->Panel3->Link(QStringLiteral("ImportFileLabel%1").arg(items.size() - index));
        ASSERT_NE(link, nullptr) << index;
        EXPECT_EQ(link->property("Caption").toString(), items[index]->text()) << index;
        EXPECT_EQ(link->property("Hint").toString(), QString::number(index));
    }
    EXPECT_EQ(w->Panel3->Link(QStringLiteral("ImportFileLabel31")), nullptr);

    const qsizetype dbfIndex = items.indexOf(item(*w, QStringLiteral("I33")));
    ASSERT_GE(dbfIndex, 0);
    files.openAnswers.push_back(nameDbf());
    QLabel* link = w->Panel3->Link(QStringLiteral("ImportFileLabel%1").arg(items.size() - dbfIndex));
    const QPointF at(3, 3);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, link->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &release);
    EXPECT_EQ(files.filtersShown, QList<QStringList> { { QStringLiteral("DBF (*.dbf)") } });
    ASSERT_EQ(w->TabSet->count(), 1);
    EXPECT_EQ(w->TabSet->tabText(0), QStringLiteral("names"));
    EXPECT_TRUE(w->Document().FileName().isEmpty());
    EXPECT_TRUE(w->Panel3->isHidden());
    EXPECT_TRUE(prompts.messages.empty());
}

// What the program itself finds beside it after a build: the list names Dravex and its three
// formats.
TEST(ImportExportShipped, TheEditorsFolderOffersDravex)
{
    ImpExpPlugins plugins;
    ASSERT_TRUE(plugins.load(QStringLiteral(QL_KELMO_IMPEXP_DIR)));
    ASSERT_EQ(plugins.libraryCount(), 1) << plugins.stopReason().toStdString();
    const std::vector<ImpExpFormat> formats = plugins.formats();
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(plugins.caption(formats[2]), QStringLiteral("DBF"));
}

// A table stored under fixed data lengths and exported: by the document's file or by the
// exchange copy, under that method or after the switch back. What reaches the workbook is the
// cells' texts, never their fields' blanks.
TEST_F(ImportExportMenusTest, AFixedLengthFieldsPaddingIsNoDataOfAnExport)
{
    struct Case {
        const char* What;
        bool Named;
        bool SwitchBack;
    };
    const Case cases[] = {
        { "named, fixed lengths", true, false },
        { "named, switched back", true, true },
        { "unnamed, fixed lengths", false, false },
        { "unnamed, switched back", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString base = path(QStringLiteral("doc.mb"));
        writeTwoTables(base);
        TFormEditBase1* w = startMain(base);
        if (!c.Named)
            w->Document().SetFileName({});
        QList<QStringList> tables;
        for (int t : { 1, 0 }) {
            w->TabSet->setCurrentIndex(t);
            tables.prepend(shownCells(*w, 3, 2));
        }
        DefLenPole = 30;
        w->Session().ChooseStorageMode(TStorageMode::FixedLength);
        // Both tables stored under the fixed lengths.
        w->TabSet->setCurrentIndex(1);
        w->Table().FillAll();
        w->TabSet->setCurrentIndex(0);
        if (c.Named) {
            ASSERT_TRUE(w->Session().Write());
        }
        if (c.SwitchBack)
            w->Session().ChooseStorageMode(TStorageMode::Ordinary);

        const QString target = path(QStringLiteral("book.xls"));
        QFile::remove(target);
        files.saveAnswers.push_back(target);
        click(*w, "E22");
        ASSERT_TRUE(prompts.messages.empty()) << prompts.messages[0].second.toStdString();

        // Read back under the ordinary method, whose sheet shows the titles in row -1.
        w->Session().ChooseStorageMode(TStorageMode::Ordinary);
        w->Document().SetModified(false);
        files.openAnswers.push_back(target);
        click(*w, "I22");
        ASSERT_TRUE(prompts.messages.empty()) << prompts.messages[0].second.toStdString();
        ASSERT_EQ(w->TabSet->count(), 2);
        for (int t = 0; t < 2; ++t) {
            SCOPED_TRACE(t);
            w->TabSet->setCurrentIndex(t);
            EXPECT_EQ(shownCells(*w, 3, 2), tables[t]);
        }
        delete w;
    }
}

} // namespace
