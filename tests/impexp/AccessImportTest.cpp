// Access import from the public samples: nwind.mdb (Jet 3, 1997) and DateTestDatabase.mdb
// (Jet 4). No tool on this machine writes Access files, so the tests read these where they
// lie (QL_ACCESS_SAMPLES); the expected counts and values were taken with mdb-count and
// mdb-export of the mdbtools package.
#include "TestSupport.h"
#include "AccessImport.h"
#include "Conversions.h"
#include "AnsiText.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <map>
#include <memory>

using namespace ql;
using namespace ql::impexp;

namespace {

QString sample(const char* name)
{
    return QStringLiteral(QL_ACCESS_SAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

// The import as the plug-in runs it: the reading program of this build, the limits for the
// file's size.
impexp::ConversionOutcome ImportAccess(const QString& source, TArrayList& base)
{
    return ImportAccessWith(
        QStringLiteral(QL_ACCESS_READER), AccessLimits::ForFile(QFileInfo(source).size()), source, base);
}

class AccessImport : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(sample("nwind.mdb")).isFile() || !QFileInfo(sample("DateTestDatabase.mdb")).isFile())
            GTEST_SKIP() << "Access samples not found at \"" QL_ACCESS_SAMPLES "\" (set QL_ACCESS_SAMPLES)";
        InitBase(*base);
    }
    int table(const char* name) const
    {
        for (int t = 0; t < base->TableCount; ++t)
            if (base->Tables[size_t(t)].Name == name)
                return t;
        return -1;
    }
    std::vector<AnsiString> row(int t, int r) const
    {
        std::vector<AnsiString> texts;
        const TTableObj& tab = base->Tables[size_t(t)];
        for (int c = 0; c < tab.ColCount; ++c)
            texts.push_back(GetCellText(base->Lists[size_t(t)], c, r, tab.ColCount));
        return texts;
    }
    std::unique_ptr<TArrayList> base = std::make_unique<TArrayList>();
};

TEST_F(AccessImport, Jet3TablesTitlesAndRows)
{
    const impexp::ConversionOutcome o = ImportAccess(sample("nwind.mdb"), *base);
    ASSERT_TRUE(o.ok()) << o.Detail.toStdString();
    EXPECT_EQ(base->StorageMode, TStorageMode::Ordinary);
    EXPECT_EQ(base->WithFormatting, 0);
    // Every user table in the database's order, no system table. The file declares code page
    // 1252: "Umsätze" has a letter Windows-1251 lacks, written without its accent.
    const std::vector<std::pair<AnsiString, int>> tables
        = { { "Order Details", 2155 }, { "Orders", 830 }, { "Products", 77 }, { "Shippers", 3 }, { "Categories", 8 },
              { "Customers", 91 }, { "Employees", 9 }, { "Suppliers", 29 }, { "Umsatze", 830 } };
    ASSERT_EQ(base->TableCount, int(tables.size()));
    for (int t = 0; t < base->TableCount; ++t) {
        const TTableObj& tab = base->Tables[size_t(t)];
        SCOPED_TRACE(tab.Name);
        EXPECT_EQ(tab.Name, tables[size_t(t)].first);
        EXPECT_EQ(tab.RowCount, tables[size_t(t)].second);
        EXPECT_EQ(tab.CellCount, tab.RowCount * tab.ColCount);
        EXPECT_EQ(tab.HasTitles, 1);
        EXPECT_EQ(int(tab.ColTitles.size()), tab.ColCount + 1);
        EXPECT_EQ(int(tab.RowTitles.size()), tab.RowCount);
        EXPECT_EQ(int(base->Lists[size_t(t)]->size()), tab.CellCount);
    }

    const int products = table("Products");
    ASSERT_GE(products, 0);
    EXPECT_EQ(base->Tables[size_t(products)].ColTitles,
        (std::vector<AnsiString> { "", "ProductID", "ProductName", "SupplierID", "CategoryID", "QuantityPerUnit",
            "UnitPrice", "UnitsInStock", "UnitsOnOrder", "ReorderLevel", "Discontinued" }));
    // Long integer, text, currency, integer and yes/no.
    EXPECT_EQ(row(products, 0),
        (std::vector<AnsiString> { "1", "Chai", "1", "1", "10 boxes x 20 bags", "18", "39", "0", "10", "False" }));

    const int shippers = table("Shippers");
    ASSERT_GE(shippers, 0);
    EXPECT_EQ(row(shippers, 2), (std::vector<AnsiString> { "3", "Federal Shipping", "(503) 555-9931" }));

    // Dates, and a text with a line break (kept as LF, shown as CR LF).
    const int employees = table("Employees");
    ASSERT_GE(employees, 0);
    const std::vector<AnsiString> nancy = row(employees, 0);
    const std::vector<AnsiString>& titles = base->Tables[size_t(employees)].ColTitles;
    std::map<AnsiString, AnsiString> byTitle;
    for (size_t c = 0; c < nancy.size(); ++c)
        byTitle[titles[c + 1]] = nancy[c];
    EXPECT_EQ(byTitle["LastName"], "Davolio");
    EXPECT_EQ(byTitle["BirthDate"], "08.12.1948");
    EXPECT_EQ(byTitle["HireDate"], "01.05.1992");
    EXPECT_EQ(byTitle["Address"], "507 - 20th Ave. E.\r\nApt. 2A");
    EXPECT_EQ(byTitle["Photo"], ""); // an OLE object has no text

    // What the import could not carry is said once.
    const QString notes = o.Detail;
    EXPECT_TRUE(notes.contains(QStringLiteral("Windows-1251"))) << notes.toStdString();
    for (const char* letter : { "ä", "é", "ü", "ö" })
        EXPECT_TRUE(notes.contains(QString::fromUtf8(letter))) << letter << " in " << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Employees.Photo: 9"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Categories.Picture: 8"))) << notes.toStdString();
}

// Western letters in the code page the file declares: Windows-1252 letters that Windows-1251
// also holds arrive as they are; the others lose their accent and are counted.
TEST_F(AccessImport, Jet3TextsInTheDeclaredCodePage)
{
    const impexp::ConversionOutcome o = ImportAccess(sample("nwind.mdb"), *base);
    ASSERT_TRUE(o.ok()) << o.Detail.toStdString();
    const int customers = table("Customers");
    ASSERT_GE(customers, 0);
    const TTableObj& tab = base->Tables[size_t(customers)];
    std::map<AnsiString, int> cities;
    const auto city = std::find(tab.ColTitles.begin(), tab.ColTitles.end(), "City") - tab.ColTitles.begin() - 1;
    ASSERT_GE(city, 0);
    for (int r = 0; r < tab.RowCount; ++r)
        ++cities[GetCellText(base->Lists[size_t(customers)], int(city), r, tab.ColCount)];
    EXPECT_EQ(cities["Montreal"], 1);
    EXPECT_EQ(cities["Bruxelles"], 1);
    EXPECT_EQ(cities["Montr\xE9" "al"], 0); // not the Windows-1251 letter of byte E9 (й)
    EXPECT_TRUE(o.Detail.contains(QStringLiteral("é")));
}

TEST_F(AccessImport, Jet4DatesAndMemos)
{
    const impexp::ConversionOutcome o = ImportAccess(sample("DateTestDatabase.mdb"), *base);
    ASSERT_TRUE(o.ok()) << o.Detail.toStdString();
    ASSERT_EQ(base->TableCount, 1);
    const TTableObj& t = base->Tables[0];
    EXPECT_EQ(t.Name, "DateTest");
    EXPECT_EQ(t.ColTitles,
        (std::vector<AnsiString> { "", "IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol" }));
    ASSERT_EQ(t.RowCount, 6);
    EXPECT_EQ(row(0, 0), (std::vector<AnsiString> { "1", "02.12.2021", "02.12.2021", "02.12.2021", "Hello", "Hello" }));
    EXPECT_EQ(row(0, 1),
        (std::vector<AnsiString> { "2", "01.01.9999", "01.01.9999", "01.01.9999", "Year 9999", "Year 1999" }));
    EXPECT_EQ(row(0, 2),
        (std::vector<AnsiString> {
            "3", "01.01.1898", "01.01.1899", "01.01.1900", "Pre-1900 years", "Pre-1900 years" }));
    EXPECT_EQ(row(0, 3),
        (std::vector<AnsiString> {
            "4", "01.01.0632", "01.01.0633", "01.01.0634", "Pre-1000 years", "Pre-1000 years" }));
    EXPECT_EQ(row(0, 5)[4], "New line\r\nin field");
}

TEST_F(AccessImport, WhatIsNoDatabaseIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(qltest::writeFileBytes(dir.filePath("fake.mdb"), std::string(4096, 'x')));
    // A Jet signature on a file that holds nothing else.
    ASSERT_TRUE(qltest::writeFileBytes(
        dir.filePath("empty.mdb"), std::string("\x00\x01\x00\x00Standard Jet DB", 19) + std::string(100, '\0')));
    for (const QString& path : { dir.filePath("missing.mdb"), dir.filePath("fake.mdb"), dir.filePath("empty.mdb") }) {
        SCOPED_TRACE(path.toStdString());
        TArrayList b;
        InitBase(b);
        const impexp::ConversionOutcome o = ImportAccess(path, b);
        EXPECT_FALSE(o.ok());
        EXPECT_TRUE(o.Detail.contains(path)) << o.Detail.toStdString();
    }
}

// Damaged copies of the samples, made here: every one is a failed import whose reason names
// what is missing, never a base with less in it. The reading program runs in a process of
// its own, so a crash or a hang of mdbtools is a reason too, and this process goes on.
TEST_F(AccessImport, DamagedDatabasesFailWithWhatIsMissing)
{
    QTemporaryDir dir;
    const std::string nwind = qltest::readFileBytes(sample("nwind.mdb"));
    const std::string dates = qltest::readFileBytes(sample("DateTestDatabase.mdb"));
    ASSERT_FALSE(nwind.empty());
    ASSERT_FALSE(dates.empty());
    const auto zeroed = [](std::string bytes, size_t at, size_t count) {
        std::fill_n(bytes.begin() + std::ptrdiff_t(at), count, '\0');
        return bytes;
    };
    const std::string faults = QStringLiteral(QL_FAULT_SAMPLES).toStdString();
    const std::string segv = qltest::readFileBytes(QString::fromStdString(faults + "/access_catalog_segv.mdb"));
    // A second of processor time; the clock's limit far above it.
    const AccessLimits aSecond { int64_t(1) << 30, 1000, 120000 };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<const char*> reasonParts;
        AccessLimits limits;
    };
    const Case cases[] = {
        // The catalogue itself is cut: 4 of the 9 tables would be left.
        { "cut at 1,200,000 bytes", nwind.substr(0, 1200000), { "каталог", "88", "106" }, {} },
        // The last table's definition page is gone.
        { "cut at 1,540,000 bytes", nwind.substr(0, 1540000), { "Umsätze", "753", "751" }, {} },
        { "cut at 1,500,000 bytes", nwind.substr(0, 1500000), { "Umsätze", "753", "732" }, {} },
        // Its rows are gone.
        { "cut at 1,550,000 bytes", nwind.substr(0, 1550000), { "Umsätze", "0", "830" }, {} },
        // Only a system table's page is gone.
        { "cut after page 900", nwind.substr(0, 900 * 2048), { "MSysAccessObjects", "996", "900" }, {} },
        { "page 570 zeroed", zeroed(nwind, 570 * 2048, 2048), { "Products", "45", "77" }, {} },
        { "a part of a page more", nwind + std::string(100, 'x'), { "3002468", "2048" }, {} },
        // mdbtools loops on this one; the reader is stopped when its time is used.
        { "zeroed 2048 bytes at 149,504", zeroed(dates, 149504, 2048), { "1 с работы процессора" }, aSecond },
        // mdbtools grows without bound; here a limit far below what any file needs.
        { "a memory limit", nwind, { "МБ" }, { 1, 60000, 120000 } },
        // mdbtools crashes reading the catalogue.
        { "the catalogue that crashes mdbtools", segv, { "аварийно" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty()) {
            ADD_FAILURE() << "no input (the faults folder is looked for at " << faults << ")";
            continue;
        }
        const QString path = dir.filePath(QStringLiteral("damaged.mdb"));
        ASSERT_TRUE(qltest::writeFileBytes(path, c.bytes));
        TArrayList b;
        InitBase(b);
        const AccessLimits limits
            = c.limits.memoryBytes ? c.limits : AccessLimits::ForFile(int64_t(c.bytes.size()));
        const impexp::ConversionOutcome o = ImportAccessWith(QStringLiteral(QL_ACCESS_READER), limits, path, b);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(b.TableCount, 0);
        EXPECT_TRUE(o.Detail.contains(path)) << o.Detail.toStdString();
        for (const char* part : c.reasonParts)
            EXPECT_TRUE(o.Detail.contains(QString::fromUtf8(part))) << part << " in " << o.Detail.toStdString();
    }
}

// Single bytes of nwind.mdb changed: a catalogue row whose kind or flags no catalogue holds,
// a table definition that no catalogue row names, a column placed where another one lies or
// outside the row. Each dropped a table, emptied a column or showed one column's values in
// another with the answer "done"; each is a failure that names what is wrong.
TEST_F(AccessImport, DamagedCatalogueRowsAndDefinitionsAreRefused)
{
    QTemporaryDir dir;
    const std::string nwind = qltest::readFileBytes(sample("nwind.mdb"));
    ASSERT_FALSE(nwind.empty());
    // The catalogue row of Shippers lies at 45,214 (page 22): its Id (the definition page 581
    // in its low bytes) at +1, its kind at +9, its flags at +27. Employees' definition is on
    // page 94, Products' on page 567.
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
        std::vector<const char*> reasonParts;
    };
    const Case cases[] = {
        { "Shippers' kind 1 made 0 (byte 45,223)", 45223, 0x00, { "Shippers", "(0)" } },
        { "Shippers' kind made a query's", 45223, 0x05, { "581" } },
        { "Shippers' flags made a system table's", 45244, 0x80, { "Shippers" } },
        { "Shippers' definition page made Products' (567)", 45215, 0x37, { "581" } },
        { "Employees.City's variable slot 5 made 229 (byte 192,726)", 192726, 0xE5, { "Employees", "City" } },
        { "Products.UnitsInStock on UnitsOnOrder's bytes", 1161413, 0x16, { "Products", "UnitsInStock" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = nwind;
        ASSERT_NE(uint8_t(bytes.at(c.at)), c.value);
        bytes[c.at] = char(c.value);
        const QString path = dir.filePath(QStringLiteral("damaged.mdb"));
        ASSERT_TRUE(qltest::writeFileBytes(path, bytes));
        TArrayList b;
        InitBase(b);
        const impexp::ConversionOutcome o = ImportAccess(path, b);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(b.TableCount, 0);
        EXPECT_TRUE(o.Detail.contains(QStringLiteral("повреждена"))) << o.Detail.toStdString();
        for (const char* part : c.reasonParts)
            EXPECT_TRUE(o.Detail.contains(QString::fromUtf8(part))) << part << " in " << o.Detail.toStdString();
    }
}

// The watch over the reader, with stand-in readers: one that waits on nothing is stopped by
// the clock, one that keeps busy by its processor time, one that crashes or ends without a
// report is a reason; none of them is taken for a database read.
TEST_F(AccessImport, TheReaderIsWatched)
{
    QTemporaryDir dir;
    const int64_t gib = int64_t(1) << 30;
    struct Case {
        const char* name;
        const char* script;
        AccessLimits limits;
        const char* reasonPart;
    };
    const Case cases[] = {
        { "waits", "exec sleep 30", { gib, 60000, 1000 }, "за 1 с;" },
        { "keeps busy", "while :; do :; done", { gib, 1000, 60000 }, "за 1 с работы процессора" },
        { "crashes", "kill -SEGV $$", { gib, 60000, 60000 }, "сигнал 11" },
        { "ends without a report", "exit 0", { gib, 60000, 60000 }, "не смогла передать" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reader = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'_'));
        ASSERT_TRUE(qltest::writeFileBytes(reader, std::string("#!/bin/sh\n") + c.script + "\n"));
        ASSERT_TRUE(QFile::setPermissions(reader, QFile::ReadOwner | QFile::ExeOwner));
        TArrayList b;
        InitBase(b);
        const impexp::ConversionOutcome o = ImportAccessWith(reader, c.limits, sample("DateTestDatabase.mdb"), b);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(b.TableCount, 0);
        EXPECT_TRUE(o.Detail.contains(QString::fromUtf8(c.reasonPart))) << o.Detail.toStdString();
    }
}

// A reading program that is not there is a reason too.
TEST_F(AccessImport, AMissingReaderIsAReason)
{
    QTemporaryDir dir;
    const QString reader = dir.filePath(QStringLiteral("DravexAccess"));
    const impexp::ConversionOutcome o
        = ImportAccessWith(reader, AccessLimits::ForFile(0), sample("DateTestDatabase.mdb"), *base);
    EXPECT_FALSE(o.ok());
    EXPECT_TRUE(o.Detail.contains(reader)) << o.Detail.toStdString();
}

// A program that ignores its children's ends has them reaped for it: the reader's report still
// says that it finished.
TEST_F(AccessImport, AHostThatIgnoresItsChildrensEnds)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &before), 0);
    const impexp::ConversionOutcome o = ImportAccess(sample("DateTestDatabase.mdb"), *base);
    sigaction(SIGCHLD, &before, nullptr);
    ASSERT_TRUE(o.ok()) << o.Detail.toStdString();
    EXPECT_EQ(base->TableCount, 1);
}

// One table "Notes" of one column "Text" with the given texts, one a row.
std::unique_ptr<TArrayList> notesBase(const std::vector<AnsiString>& texts)
{
    auto base = std::make_unique<TArrayList>();
    InitBase(*base);
    base->TableCount = 1;
    TTableObj& tab = base->Tables[0];
    tab.Name = "Notes";
    tab.HasTitles = 1;
    tab.ColCount = 1;
    tab.RowCount = int(texts.size());
    tab.ColTitles = { AnsiString(), "Text" };
    for (int r = 0; r < tab.RowCount; ++r)
        SetCellText(base->Lists[0], 0, r, texts[size_t(r)], 1);
    return base;
}

// Memos of every length an Access file holds come back whole: the reading library's own
// limit (16,383 bytes of UTF-8) cut them with the answer "done".
TEST(AccessRoundTrip, LongMemosComeBackWhole)
{
    QTemporaryDir dir;
    const QString cyrillic = QString(30000, QChar(u'ж'));
    const std::vector<AnsiString> texts { toAnsi(cyrillic), AnsiString(70000, 'q'), AnsiString(8192, 'x') + "end",
        toAnsi(QStringLiteral("Короткий")) };
    const QString mdb = dir.filePath(QStringLiteral("long.mdb"));
    const impexp::ConversionOutcome exported = ExportAccess(*notesBase(texts), mdb, AnsiString());
    ASSERT_TRUE(exported.ok()) << exported.Detail.toStdString();
    auto back = std::make_unique<TArrayList>();
    InitBase(*back);
    const impexp::ConversionOutcome imported = ImportAccess(mdb, *back);
    ASSERT_TRUE(imported.ok()) << imported.Detail.toStdString();
    ASSERT_EQ(back->TableCount, 1);
    ASSERT_EQ(back->Tables[0].RowCount, int(texts.size()));
    for (int r = 0; r < int(texts.size()); ++r) {
        SCOPED_TRACE(r);
        const AnsiString text = GetCellText(back->Lists[0], 0, r, 1);
        EXPECT_EQ(text.size(), texts[size_t(r)].size());
        EXPECT_EQ(text, texts[size_t(r)]);
    }
}

// A memo over several pages, one of them zeroed: the import fails naming the table, the field
// and the row, or (where the zeroed page held nothing the texts need) brings every text whole;
// never a cut memo with the answer "done".
TEST(AccessRoundTrip, AMemoWithAZeroedPageIsNeverCut)
{
    QTemporaryDir dir;
    // Ten memos of 190 to 5,890 letters, each of its own letter.
    std::vector<AnsiString> texts;
    for (int i = 0; i < 10; ++i)
        texts.push_back(AnsiString(size_t(190 + i * 633), char(0xE0 + i)));
    const QString mdb = dir.filePath(QStringLiteral("memos.mdb"));
    const impexp::ConversionOutcome exported = ExportAccess(*notesBase(texts), mdb, AnsiString());
    ASSERT_TRUE(exported.ok()) << exported.Detail.toStdString();
    const std::string bytes = qltest::readFileBytes(mdb);
    constexpr size_t kPage = 2048;
    int cut = 0;
    int pages = 0;
    for (size_t page = 1; page < bytes.size() / kPage; ++page) {
        // Only pages that hold a run of some memo's letter.
        const std::string_view content(bytes.data() + page * kPage, kPage);
        bool memo = false;
        for (const AnsiString& t : texts)
            memo = memo || content.find(t.substr(0, 100)) != std::string_view::npos;
        if (!memo)
            continue;
        ++pages;
        SCOPED_TRACE("page " + std::to_string(page));
        std::string damaged = bytes;
        std::fill_n(damaged.begin() + std::ptrdiff_t(page * kPage), kPage, '\0');
        const QString path = dir.filePath(QStringLiteral("zeroed.mdb"));
        ASSERT_TRUE(qltest::writeFileBytes(path, damaged));
        auto back = std::make_unique<TArrayList>();
        InitBase(*back);
        const impexp::ConversionOutcome o = ImportAccess(path, *back);
        if (!o.ok()) {
            EXPECT_EQ(back->TableCount, 0);
            for (const char* part : { "Notes", "Text", "строка" })
                EXPECT_TRUE(o.Detail.contains(QString::fromUtf8(part))) << part << " in " << o.Detail.toStdString();
            cut += o.Detail.contains(QStringLiteral("обрывается")) ? 1 : 0;
            continue;
        }
        ASSERT_EQ(back->Tables[0].RowCount, int(texts.size()));
        for (int r = 0; r < int(texts.size()); ++r)
            EXPECT_EQ(GetCellText(back->Lists[0], 0, r, 1), texts[size_t(r)]) << "row " << r;
    }
    EXPECT_GE(pages, 3);
    // Some zeroed page ends a memo's chain early: that is said with the figures.
    EXPECT_GT(cut, 0);
}

// Our own Access export read back by our own Access import: two tables, titles, Cyrillic, an
// empty cell and a text longer than a text field.
TEST(AccessRoundTrip, ExportedDatabaseImportsAsTheSameTables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto source = std::make_unique<TArrayList>();
    InitBase(*source);
    const AnsiString longText(300, 'x');
    const std::vector<std::vector<AnsiString>> first { { "1", toAnsi(QStringLiteral("Хлеб")) }, { "2", "" } };
    const std::vector<std::vector<AnsiString>> second { { longText } };
    struct TableData {
        const char* name;
        std::vector<AnsiString> titles;
        std::vector<std::vector<AnsiString>> rows;
    };
    const TableData tables[] = { { "Goods", { "N", toAnsi(QStringLiteral("Товар")) }, first },
        { "Notes", { "Text" }, second } };
    source->TableCount = 2;
    for (int t = 0; t < 2; ++t) {
        const TableData& d = tables[t];
        TTableObj& tab = source->Tables[size_t(t)];
        tab.Name = d.name;
        tab.HasTitles = 1;
        tab.ColCount = int(d.titles.size());
        tab.RowCount = int(d.rows.size());
        tab.ColTitles.push_back(AnsiString());
        for (const AnsiString& title : d.titles)
            tab.ColTitles.push_back(title);
        for (int r = 0; r < tab.RowCount; ++r)
            for (int c = 0; c < tab.ColCount; ++c)
                SetCellText(source->Lists[size_t(t)], c, r, d.rows[size_t(r)][size_t(c)], tab.ColCount);
    }
    const QString mdb = dir.filePath(QStringLiteral("round.mdb"));
    const impexp::ConversionOutcome exported = ExportAccess(*source, mdb, AnsiString());
    ASSERT_TRUE(exported.ok()) << exported.Detail.toStdString();

    auto back = std::make_unique<TArrayList>();
    InitBase(*back);
    const impexp::ConversionOutcome imported = ImportAccess(mdb, *back);
    ASSERT_TRUE(imported.ok()) << imported.Detail.toStdString();
    ASSERT_EQ(back->TableCount, 2);
    for (int t = 0; t < 2; ++t) {
        const TableData& d = tables[t];
        const TTableObj& tab = back->Tables[size_t(t)];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(tab.Name, d.name);
        ASSERT_EQ(tab.ColCount, int(d.titles.size()));
        ASSERT_EQ(tab.RowCount, int(d.rows.size()));
        for (int c = 0; c < tab.ColCount; ++c)
            EXPECT_EQ(tab.ColTitles.at(size_t(c) + 1), d.titles[size_t(c)]);
        for (int r = 0; r < tab.RowCount; ++r)
            for (int c = 0; c < tab.ColCount; ++c)
                EXPECT_EQ(GetCellText(back->Lists[size_t(t)], c, r, tab.ColCount), d.rows[size_t(r)][size_t(c)])
                    << "row " << r << " column " << c;
    }
}

} // namespace
