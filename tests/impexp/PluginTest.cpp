// The built plug-in, loaded through the host's loader the way a program loads it from its
// "ImpExp" folder, and called through its C entry points.
#include "DbfFixture.h"
#include "TestSupport.h"
#include "TableFunc.h"
#include "DravexApi.h"
#include "PluginHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

using namespace ql;

namespace {

// A plug-in folder holding the built library and a list file with the given lines.
class PluginFolder {
public:
    explicit PluginFolder(const QStringList& lines, const QString& libraryName = QStringLiteral("Dravex.so"))
    {
        const QString folder = path();
        QFile::link(QStringLiteral(QL_DRAVEX_FILE), QDir(folder).filePath(libraryName));
        QFile list(QDir(folder).filePath(ImpExpPlugins::listFileName()));
        if (list.open(QIODevice::WriteOnly))
            list.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The loaded plug-in of a one-line list.
const ImpExpPlugins& dravex()
{
    static PluginFolder folder({ QStringLiteral("Dravex") });
    static ImpExpPlugins plugins;
    if (!plugins.loaded())
        plugins.load(folder.path());
    return plugins;
}

ImpExpFormat dbf()
{
    return { 0, DRAVEX_KIND_DBF, 3 };
}

// A base of one table with titles.
TArrayList tableBase(
    const AnsiString& name, const std::vector<AnsiString>& titles, const std::vector<std::vector<AnsiString>>& rows)
{
    TArrayList base;
    base.TableCount = 1;
    TTableObj& t = base.Tables[0];
    t.Name = name;
    t.ColCount = int(titles.size());
    t.RowCount = int(rows.size());
    t.HasTitles = 1;
    t.ColTitles = { "" };
    t.ColTitles.insert(t.ColTitles.end(), titles.begin(), titles.end());
    t.RowTitles.assign(rows.size(), "");
    base.Lists[0] = std::make_shared<TCellList>();
    for (int r = 0; r < t.RowCount; ++r)
        for (int c = 0; c < t.ColCount; ++c)
            SetCellText(base.Lists[0], c, r, rows[size_t(r)][size_t(c)], t.ColCount);
    t.CellCount = int(base.Lists[0]->size());
    return base;
}

TArrayList oneTableBase(const AnsiString& text)
{
    return tableBase("T", { "F" }, { { text } });
}

} // namespace

TEST(DravexEntryPoints, ExportsOnlyTheInterface)
{
    QLibrary lib(QStringLiteral(QL_DRAVEX_FILE));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    for (const char* name : { "FormatDB", "ImportToMb", "ExportFromMb", "DravexLastError" })
        EXPECT_NE(lib.resolve(name), nullptr) << name;
    // Our own libraries linked into the plug-in stay inside it.
    for (const char* name : { "_ZN2ql8SaveBaseERK7QStringRKNS_10TArrayListEb", "_ZN2ql8InitBaseERNS_10TArrayListE",
             "_ZN2ql6impexp9ImportDbfERK7QStringRNS_10TArrayListE" })
        EXPECT_EQ(lib.resolve(name), nullptr) << name;
}

TEST(DravexEntryPoints, FormatDB)
{
    QLibrary lib(QStringLiteral(QL_DRAVEX_FILE));
    ASSERT_TRUE(lib.load());
    const auto formatDB = reinterpret_cast<DravexFormatDBFn>(lib.resolve("FormatDB"));
    ASSERT_NE(formatDB, nullptr);
    char buf[64];
    struct Case {
        int kind;
        int asFilter;
        const char* text;
    };
    for (const Case& c : { Case { -1, 0, "3" }, Case { 1, 0, "Ms Access(DAO)" }, Case { 1, 1, "Ms Access|*.mdb" },
             Case { 2, 0, "Ms Excel" }, Case { 2, 1, "Ms Excel|*.xls" }, Case { 3, 0, "DBF" },
             Case { 3, 1, "DBF|*.dbf" } }) {
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(formatDB(c.kind, c.asFilter, buf, int(sizeof buf)), int(std::strlen(c.text)));
        EXPECT_STREQ(buf, c.text) << c.kind << "," << c.asFilter;
    }
    // A buffer too small gets what fits and the length needed; none at all, just the length.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(formatDB(2, 1, buf, 5), 14);
    EXPECT_STREQ(buf, "Ms E");
    EXPECT_EQ(formatDB(2, 1, nullptr, 0), 14);
    // An unknown kind leaves the buffer alone.
    for (const int kind : { 0, 4, -2, 1000 }) {
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(formatDB(kind, 0, buf, int(sizeof buf)), -1);
        EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, '#')) << kind;
    }
}

TEST(DravexLoader, ListFormatsAndTexts)
{
    const ImpExpPlugins& p = dravex();
    ASSERT_EQ(p.libraryCount(), 1) << p.stopReason().toStdString();
    EXPECT_TRUE(p.stopReason().isEmpty());
    const std::vector<ImpExpFormat> formats = p.formats();
    ASSERT_EQ(formats.size(), 3u);
    const char* captions[] = { "Ms Access(DAO)", "Ms Excel", "DBF" };
    const char* extensions[] = { ".mdb", ".xls", ".dbf" };
    for (size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(formats[i].library, 0);
        EXPECT_EQ(formats[i].kind, int(i) + 1);
        EXPECT_EQ(formats[i].number, int(i) + 1);
        EXPECT_EQ(p.caption(formats[i]), QLatin1String(captions[i]));
        EXPECT_EQ(ImpExpPlugins::defaultExtension(p.filter(formats[i])), QLatin1String(extensions[i]));
    }
}

TEST(DravexLoader, OnlyTenLinesAndStopsAtAMissingLibrary)
{
    {
        // Twelve lines, some written for Windows: the first ten are loaded, numbered on.
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << (i % 2 ? QStringLiteral("Dravex.dll") : QStringLiteral("Dravex"));
        PluginFolder folder(lines);
        ImpExpPlugins p;
        ASSERT_TRUE(p.load(folder.path()));
        EXPECT_EQ(p.libraryCount(), ImpExpPlugins::kMaxLibraries) << p.stopReason().toStdString();
        const std::vector<ImpExpFormat> formats = p.formats();
        ASSERT_EQ(formats.size(), 30u);
        EXPECT_EQ(formats[29].library, 9);
        EXPECT_EQ(formats[29].kind, 3);
        EXPECT_EQ(formats[29].number, 30);
    }
    {
        PluginFolder folder({ QStringLiteral("Dravex"), QStringLiteral("Missing"), QStringLiteral("Dravex") });
        ImpExpPlugins p;
        ASSERT_TRUE(p.load(folder.path()));
        EXPECT_EQ(p.libraryCount(), 1);
        EXPECT_TRUE(p.stopReason().contains(QLatin1String("Missing"))) << p.stopReason().toStdString();
        // Loaded once: a second call changes nothing.
        EXPECT_TRUE(p.load(folder.path()));
        EXPECT_EQ(p.libraryCount(), 1);
    }
    {
        // A library without the entry points stops the loading there too.
        PluginFolder folder({ QStringLiteral("Dravex"), QStringLiteral("Other"), QStringLiteral("Dravex") });
        // Any shared library that is no plug-in: Qt's own.
        const QString qtCore = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
        ASSERT_TRUE(QFileInfo(qtCore).isFile()) << qtCore.toStdString();
        ASSERT_TRUE(QFile::link(qtCore, QDir(folder.path()).filePath("Other.so")));
        ImpExpPlugins p;
        ASSERT_TRUE(p.load(folder.path()));
        EXPECT_EQ(p.libraryCount(), 1);
        EXPECT_TRUE(p.stopReason().contains(QLatin1String("Other"))) << p.stopReason().toStdString();
    }
    {
        // Without a list nothing is loaded, and the next call looks again.
        QTemporaryDir empty;
        ImpExpPlugins p;
        EXPECT_FALSE(p.load(empty.path()));
        EXPECT_FALSE(p.loaded());
        PluginFolder folder({ QStringLiteral("Dravex") });
        EXPECT_TRUE(p.load(folder.path()));
        EXPECT_EQ(p.libraryCount(), 1);
    }
}

TEST(DravexLoader, ExportAndImportThroughTheEntryPoints)
{
    QTemporaryDir dir;
    const QString mb = dir.filePath("Документ.mb");
    const QString target = dir.filePath("Выгрузка.dbf");
    const QString back = dir.filePath("back.mb");
    TArrayList base = oneTableBase(dbftest::cp1251("Привет"));
    ASSERT_TRUE(SaveBase(mb, base, false));

    const ImpExpResult exported = dravex().exportFile(dbf(), 0, mb, target, "");
    ASSERT_TRUE(exported.ok) << exported.reason.toStdString();
    const ImpExpResult imported = dravex().importFile(dbf(), 1, target, back);
    ASSERT_TRUE(imported.ok) << imported.reason.toStdString();
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(back, loaded, ""));
    EXPECT_EQ(loaded.Tables[0].Name, dbftest::cp1251("Выгрузка"));
    EXPECT_EQ(loaded.Tables[0].ColTitles, (std::vector<AnsiString> { "", "F" }));
    EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 0), dbftest::cp1251("Привет"));
    EXPECT_FALSE(QFileInfo::exists(IndexFileName(back)));
}

TEST(DravexLoader, FailuresLeaveTheTargetAndSayWhy)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.mb");
    const QString secret = dir.filePath("secret.mb");
    const QString target = dir.filePath("target.dbf");
    TArrayList base = oneTableBase("x");
    ASSERT_TRUE(SaveBase(plain, base, false));
    base.Password = "right";
    ASSERT_TRUE(SaveBase(secret, base, false));
    const std::string old = "the user's older file";
    ASSERT_TRUE(qltest::writeFileBytes(target, old));
    const QString cut = dir.filePath("cut.mb");
    const std::string plainBytes = qltest::readFileBytes(plain);
    ASSERT_TRUE(qltest::writeFileBytes(cut, plainBytes.substr(0, plainBytes.size() - 3)));
    const QString text = dir.filePath("text.mb");
    ASSERT_TRUE(qltest::writeFileBytes(text, "Order list\r\n1. Chairs: 12\r\n2. Tables: 3\r\n3. Lamps: 7\r\n"));
    const QString refused = dir.filePath("refused.mb");
    ASSERT_TRUE(QFile::copy(plain, refused));
    ASSERT_TRUE(QFile::setPermissions(refused, QFileDevice::WriteOwner));

    struct Case {
        const char* name;
        int kind;
        int table;
        QString mb;
        std::string password;
        const char* reasonPart;
    };
    const Case cases[] = {
        { "wrong password", DRAVEX_KIND_DBF, 0, secret, "wrong", "Неверный пароль" },
        { "no password", DRAVEX_KIND_DBF, 0, secret, "", "защищена паролем" },
        { "unknown kind", 4, 0, plain, "", "Неизвестный номер формата: 4" },
        { "kind zero", 0, 0, plain, "", "Неизвестный номер формата: 0" },
        { "missing base", DRAVEX_KIND_DBF, 0, dir.filePath("none.mb"), "", "не найдена" },
        { "damaged base", DRAVEX_KIND_DBF, 0, cut, "", "повреждена или не является базой" },
        { "no base at all", DRAVEX_KIND_DBF, 0, text, "", "повреждена или не является базой" },
        { "read refused", DRAVEX_KIND_DBF, 0, refused, "", "не удалось прочитать: " },
        { "no such table", DRAVEX_KIND_DBF, 5, plain, "", "6" },
    };
    // Root too is refused the file without read permission.
    const qltest::ObeyFilePermissions obey;
    ASSERT_TRUE(obey.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImpExpResult r = dravex().exportFile({ 0, c.kind, c.kind }, c.table, c.mb, target, c.password);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.reason.contains(QString::fromUtf8(c.reasonPart))) << r.reason.toStdString();
        EXPECT_EQ(qltest::readFileBytes(target), old);
    }
    // The right password works; the last error is cleared by a success.
    const ImpExpResult ok = dravex().exportFile(dbf(), 0, secret, target, "right");
    EXPECT_TRUE(ok.ok) << ok.reason.toStdString();
    QLibrary lib(QStringLiteral(QL_DRAVEX_FILE));
    ASSERT_TRUE(lib.load());
    EXPECT_STREQ(reinterpret_cast<DravexLastErrorFn>(lib.resolve("DravexLastError"))(), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "cut.mb", "plain.mb", "refused.mb", "secret.mb", "target.dbf", "text.mb" }));
}

TEST(DravexLoader, FailedImportWritesNothing)
{
    QTemporaryDir dir;
    const QString dest = dir.filePath("exchange.mb");
    ASSERT_TRUE(qltest::writeFileBytes(dir.filePath("bad.dbf"), "no table"));
    struct Case {
        const char* name;
        int kind;
        QString source;
    };
    const Case cases[] = {
        { "missing source", DRAVEX_KIND_DBF, dir.filePath("none.dbf") },
        { "not a table", DRAVEX_KIND_DBF, dir.filePath("bad.dbf") },
        { "not a database", DRAVEX_KIND_ACCESS, dir.filePath("bad.dbf") },
        { "unknown kind", 9, dir.filePath("bad.dbf") },
        { "no source named", DRAVEX_KIND_DBF, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImpExpResult r = dravex().importFile({ 0, c.kind, c.kind }, 1, c.source, dest);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.reason.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dest));
    }
}

TEST(DravexLoader, ReasonsInTheHostsLanguage)
{
    // The plug-in shares the host's translators: once the program has installed its English
    // pack, the plug-in's reasons come in English.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(QL_DRAVEX_QM)));
    QTemporaryDir dir;
    const QString mb = dir.filePath("m.mb");
    TArrayList base = oneTableBase("x");
    ASSERT_TRUE(SaveBase(mb, base, false));
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    const ImpExpResult r = dravex().exportFile({ 0, 7, 7 }, 0, mb, dir.filePath("t.dbf"), "");
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(r.reason, QStringLiteral("Unknown format number: 7"));
    const ImpExpResult russian = dravex().exportFile({ 0, 7, 7 }, 0, mb, dir.filePath("t.dbf"), "");
    EXPECT_EQ(russian.reason, QString::fromUtf8("Неизвестный номер формата: 7"));
}

namespace {

// What this process writes to its standard output and error while `call` runs.
template <class Call> std::string terminalOutputOf(Call&& call)
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath("terminal.txt"));
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = dup(1);
    const int err = dup(2);
    const int capture = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(capture, 1);
    dup2(capture, 2);
    call();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    ::close(out);
    ::close(err);
    ::close(capture);
    return qltest::readFileBytes(dir.filePath("terminal.txt"));
}

QString accessSample(const char* name)
{
    return QStringLiteral(QL_ACCESS_SAMPLES "/") + QLatin1String(name);
}

} // namespace

// The Access import through the plug-in's entry point: mdbtools runs in the plug-in's reading
// program, so a database that makes it crash is a failed import with its reason, nothing of
// mdbtools reaches the caller's terminal, and the caller goes on importing.
TEST(DravexAccessImport, DamagedDatabasesAreReasonsAndTheCallerGoesOn)
{
    const QString segv = QStringLiteral(QL_FAULT_SAMPLES "/access_catalog_segv.mdb");
    if (!QFileInfo(segv).isFile() || !QFileInfo(accessSample("nwind.mdb")).isFile())
        GTEST_SKIP() << "the shared Access samples or faults were not found";
    QTemporaryDir dir;
    const QString dest = dir.filePath("exchange.mb");
    const ImpExpFormat access { 0, DRAVEX_KIND_ACCESS, DRAVEX_KIND_ACCESS };

    ImpExpResult crashed;
    const std::string printed = terminalOutputOf([&] { crashed = dravex().importFile(access, 1, segv, dest); });
    EXPECT_FALSE(crashed.ok);
    EXPECT_TRUE(crashed.reason.contains(QString::fromUtf8("аварийно"))) << crashed.reason.toStdString();
    EXPECT_EQ(printed, "");
    EXPECT_FALSE(QFileInfo::exists(dest));

    // Cut inside its catalogue: 4 of 9 tables would be left, which is no import.
    const std::string nwind = qltest::readFileBytes(accessSample("nwind.mdb"));
    const QString cut = dir.filePath("cut.mdb");
    ASSERT_TRUE(qltest::writeFileBytes(cut, nwind.substr(0, 1200000)));
    const ImpExpResult shortened = dravex().importFile(access, 1, cut, dest);
    EXPECT_FALSE(shortened.ok);
    EXPECT_TRUE(shortened.reason.contains(QStringLiteral("88"))) << shortened.reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));

    // The whole database, with what it could not carry said.
    const ImpExpResult whole = dravex().importFile(access, 1, accessSample("nwind.mdb"), dest);
    ASSERT_TRUE(whole.ok) << whole.reason.toStdString();
    EXPECT_TRUE(whole.notes.contains(QStringLiteral("Windows-1251"))) << whole.notes.toStdString();
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(dest, loaded, ""));
    EXPECT_EQ(loaded.TableCount, 9);
}

namespace {

// Where the type byte of a column lies in a table definition page of a Jet 3 file: the page
// starts with its kind (2) and "VC"; the column count is a 16-bit word at 25, the count of
// index entries a 32-bit word at 31; the 8-byte index entries start at 43, the 18-byte
// column entries (type first) follow them, then the names (a length byte, the bytes).
std::optional<size_t> jet3ColumnTypeAt(const std::string& file, const std::string& column)
{
    constexpr size_t kPage = 2048;
    const auto u8 = [&](size_t at) { return size_t(static_cast<unsigned char>(file[at])); };
    const auto u16 = [&](size_t at) { return u8(at) | u8(at + 1) << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    for (size_t page = 0; page + kPage <= file.size(); page += kPage) {
        if (u8(page) != 2 || file.compare(page + 2, 2, "VC") != 0)
            continue;
        const size_t columns = u16(page + 25);
        const size_t entries = page + 43 + 8 * u32(page + 31);
        size_t name = entries + 18 * columns;
        for (size_t c = 0; c < columns && name < page + kPage; ++c) {
            const size_t length = u8(name);
            if (file.compare(name + 1, length, column) == 0 && length == column.size())
                return entries + 18 * c;
            name += 1 + length;
        }
    }
    return std::nullopt;
}

} // namespace

// A field of a type the reader has no text for (those of newer Access versions: a large
// number, an extended date; any unknown one) leaves its cells empty, and the import says so
// with the table, the field and how many values were left, as it does for OLE objects.
TEST(DravexAccessImport, FieldsOfUnknownTypesAreCountedInTheNotes)
{
    QTemporaryDir dir;
    TArrayList base = tableBase(
        "Goods", { "Name", "Amount" }, { { "bread", "12345678" }, { "salt", "" }, { "milk", "87654321" } });
    const QString mb = dir.filePath("goods.mb");
    ASSERT_TRUE(SaveBase(mb, base, false));
    const ImpExpFormat access { 0, DRAVEX_KIND_ACCESS, DRAVEX_KIND_ACCESS };
    const QString mdb = dir.filePath("goods.mdb");
    const ImpExpResult exported = dravex().exportFile(access, 0, mb, mdb, "");
    ASSERT_TRUE(exported.ok) << exported.reason.toStdString();
    const std::string written = qltest::readFileBytes(mdb);
    ASSERT_EQ(written[0x14], '\0') << "the export writes Jet 3";
    const std::optional<size_t> typeAt = jet3ColumnTypeAt(written, "Amount");
    ASSERT_TRUE(typeAt.has_value());
    ASSERT_EQ(written[*typeAt], '\x0A') << "a text field";

    for (const unsigned char type : { 0x13, 0x14, 0x7F }) {
        SCOPED_TRACE(int(type));
        std::string changed = written;
        changed[*typeAt] = char(type);
        const QString source = dir.filePath("changed.mdb");
        ASSERT_TRUE(qltest::writeFileBytes(source, changed));
        const QString dest = dir.filePath("imported.mb");
        QFile::remove(dest);
        const ImpExpResult r = dravex().importFile(access, 1, source, dest);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        EXPECT_TRUE(r.notes.contains(QStringLiteral("Goods.Amount: 2"))) << r.notes.toStdString();
        TArrayList loaded;
        ASSERT_TRUE(LoadBase(dest, loaded, ""));
        ASSERT_EQ(loaded.TableCount, 1);
        ASSERT_EQ(loaded.Tables[0].RowCount, 3);
        EXPECT_EQ(GetCellText(loaded.Lists[0], 0, 2, 2), "milk");
        EXPECT_EQ(GetCellText(loaded.Lists[0], 1, 2, 2), "");
    }
}
