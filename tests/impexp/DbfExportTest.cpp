// DBF export: one table of a base into a DBF file, checked byte by byte and by reading it
// back through the import.
#include "DbfFixture.h"
#include "TestSupport.h"
#include "Conversions.h"
#include "DbfNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;
using namespace ql::impexp;
using namespace dbftest;

namespace {

// Appends at index TableCount and then bumps the count, so successive calls fill slots 0, 1, 2 in
// order. Tables and Lists must already have room for the slot. Cells go into a new list by column
// and row, with cols as the row width. A row shorter than cols leaves its last cells unset, while
// CellCount still counts cols × rows.
void addTable(TArrayList& base, const char* name, int cols, const std::vector<std::vector<std::string>>& rows,
    const std::vector<std::string>& titles = {})
{
    const int slot = base.TableCount++;
    TTableObj& t = base.Tables[size_t(slot)];
    t.Name = name;
    t.ColCount = cols;
    t.RowCount = int(rows.size());
    t.CellCount = cols * t.RowCount;
    base.Lists[size_t(slot)] = std::make_shared<TCellList>();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            SetCellText(base.Lists[size_t(slot)], int(c), int(r), rows[r][c], cols);
    // With titles, ColTitles gets an empty corner entry before the column titles, and RowTitles
    // gets one empty title per row.
    if (!titles.empty()) {
        t.HasTitles = 1;
        t.ColTitles = { "" };
        t.ColTitles.insert(t.ColTitles.end(), titles.begin(), titles.end());
        t.RowTitles.assign(rows.size(), "");
    }
}

// Returns the field names in header order, so a whole expected list can be compared in one check.
std::vector<std::string> fieldNames(const DbfFile& d)
{
    std::vector<std::string> names;
    for (const DbfFile::Field& f : d.fields)
        names.push_back(f.name);
    return names;
}

class DbfExport : public testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // Files of the folder besides the ones named: no scratch file may stay behind.
    QStringList others(const QStringList& expected) const
    {
        // Hidden files are listed too, so a leftover scratch file whose name starts with a dot is
        // still found.
        QStringList found = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& e : expected)
            found.removeAll(e);
        return found;
    }
    // The folder is fresh for each test, so every test starts from an empty folder.
    QTemporaryDir m_dir;
};

TEST_F(DbfExport, OnlyTheChosenTableWithWidthsCodePageAndUniqueNames)
{
    // Table 0 "First": ignored.        Table 1 "Second":
    //                                   LongTitleNumberOne | LongTitleNumberTwo | (empty) | code | CODE
    //                                   abc                |                    | 1       | x    | y
    //                                   abcdef             | z                  |         |      |
    TArrayList base;
    addTable(base, "First", 1, { { "not this one" } }, { "F" });
    addTable(base, "Second", 5, { { "abc", "", "1", "x", "y" }, { "abcdef", "z" } },
        { "LongTitleNumberOne", "LongTitleNumberTwo", "", "code", "CODE" });
    // Index 1 picks "Second"; the file must hold only its rows.
    ASSERT_TRUE(ExportDbf(base, 1, path("out.dbf")).ok());
    const DbfFile d = readDbf(path("out.dbf"));
    EXPECT_EQ(uint8_t(d.bytes[29]), 0xC9); // language driver: Russian Windows (1251)
    EXPECT_EQ(d.records, 2);
    // Header, two records and the end-of-file mark, nothing else.
    EXPECT_EQ(d.bytes.size(), size_t(d.headerLength) + 2 * size_t(d.recordLength) + 1);
    EXPECT_EQ(d.bytes.back(), '\x1A');
    // Titles are cut to 10 bytes. Both long titles become "LongTitleN", so the second is cut to 8
    // and gets "_2". The empty title takes its column number, 3. "CODE" clashes with "code"
    // ignoring case and becomes "CODE_2".
    EXPECT_EQ(fieldNames(d), (std::vector<std::string> { "LongTitleN", "LongTitl_2", "3", "code", "CODE_2" }));
    std::vector<int> widths;
    for (const DbfFile::Field& f : d.fields) {
        EXPECT_EQ(f.type, 'C');
        widths.push_back(f.width);
    }
    // Each width is the longest value in its column, and at least 1. Column 0 holds "abc" and
    // "abcdef", giving 6; columns 1 to 4 hold at most one byte each.
    EXPECT_EQ(widths, (std::vector<int> { 6, 1, 1, 1, 1 }));
    // Shorter values are padded with blanks up to the field width.
    EXPECT_EQ(d.value(0, 0), "abc   ");
    EXPECT_EQ(d.value(1, 0), "abcdef");
    EXPECT_EQ(d.value(1, 1), "z");
    // Row 2 had only two cells, so its unset fifth cell is written as one blank.
    EXPECT_EQ(d.value(1, 4), " ");
    EXPECT_TRUE(others({ "out.dbf" }).isEmpty()) << others({ "out.dbf" }).join(',').toStdString();
}

TEST(DbfNames, CutAndMadeUnique)
{
    struct Case {
        const char* name;
        bool hasTitles;
        std::vector<AnsiString> titles; // after the corner
        std::vector<AnsiString> names;
    };
    // Traced: "abcdefghi jk" cut to 10 ends in a blank, which is trimmed, leaving "abcdefghi". The
    // next title equals it, so that one is cut to 8 and gets "_2". In "many alike", the second and
    // third titles both clash with the first ignoring case, and the suffix goes on to "_3". A
    // blank or missing title takes its 1-based column number, which can itself clash with a title
    // such as "1".
    const Case cases[] = {
        { "no titles: column numbers", false, {}, { "1", "2", "3" } },
        { "blanks around and empty", true, { "  a b  ", "   ", "x" }, { "a b", "2", "x" } },
        { "cut leaves a blank at the end", true, { "abcdefghi jk", "abcdefghi", "q" },
            { "abcdefghi", "abcdefgh_2", "q" } },
        { "a title like a number", true, { "", "1", "c" }, { "1", "1_2", "c" } },
        { "many alike", true, { "ABCDEFGHIJKL", "abcdefghijkl", "AbcdefghijXY" },
            { "ABCDEFGHIJ", "abcdefgh_2", "Abcdefgh_3" } },
        { "Cyrillic case", true, { "\xE8\xEC\xFF", "\xC8\xCC\xDF", "z" }, { "\xE8\xEC\xFF", "\xC8\xCC\xDF_2", "z" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table has no rows, because only titles decide the names; the column count is passed
        // separately.
        TTableObj t;
        t.HasTitles = c.hasTitles ? 1 : 0;
        t.ColTitles = { "" };
        t.ColTitles.insert(t.ColTitles.end(), c.titles.begin(), c.titles.end());
        EXPECT_EQ(DbfFieldNames(t, 3), c.names);
    }
}

TEST_F(DbfExport, LineBreaksAndEmptyTables)
{
    TArrayList base;
    addTable(base, "Breaks", 2, { { "a\nb", "" } }); // no titles
    addTable(base, "Empty", 2, {}, { "A", "B" });
    ASSERT_TRUE(ExportDbf(base, 0, path("breaks.dbf")).ok());
    const DbfFile d = readDbf(path("breaks.dbf"));
    EXPECT_EQ(fieldNames(d), (std::vector<std::string> { "1", "2" }));
    // A LF in a cell is written as CR LF, so "a\nb" takes a 4-byte field.
    EXPECT_EQ(d.value(0, 0), "a\r\nb");
    EXPECT_EQ(d.value(0, 1), " ");

    ASSERT_TRUE(ExportDbf(base, 1, path("empty.dbf")).ok());
    const DbfFile e = readDbf(path("empty.dbf"));
    EXPECT_EQ(fieldNames(e), (std::vector<std::string> { "A", "B" }));
    // A table with no rows still gets its fields; the file is just the header and the end mark.
    EXPECT_EQ(e.records, 0);
    EXPECT_EQ(e.bytes.size(), size_t(e.headerLength) + 1);
    EXPECT_EQ(e.bytes.back(), '\x1A');

    // This is appended as table 2, after the two tables above.
    addTable(base, "Full", 1, { { std::string(254, 'f') } }, { "F" }); // the widest field there is
    ASSERT_TRUE(ExportDbf(base, 2, path("full.dbf")).ok());
    const DbfFile f = readDbf(path("full.dbf"));
    ASSERT_EQ(f.fields.size(), 1u);
    EXPECT_EQ(f.fields[0].width, 254);
    EXPECT_EQ(f.value(0, 0), std::string(254, 'f'));
}

TEST_F(DbfExport, RefusalsLeaveTheTargetAsItWas)
{
    TArrayList base;
    // Column 2 holds 254 bytes in row 1 and 255 in row 2. The first is allowed, so the refusal
    // must name row 2, and the "%2" in the title must come out unchanged in the reason.
    addTable(base, "Wide", 2, { { "ok", std::string(254, 'w') }, { "ok", std::string(255, 'w') } }, { "Small", "Big %2" });
    // "a\n" plus 252 is 254 bytes; widening the LF to CR LF makes it 255.
    addTable(base, "Broken", 1, { { "a\n" + std::string(252, 'b') } }, { "Lines" }); // 255 with its CR
    // After every refusal these bytes must still be in place, not replaced by a partial or empty
    // file.
    const std::string old = "an older file that must survive";
    ASSERT_TRUE(qltest::writeFileBytes(path("keep.dbf"), old));
    struct Case {
        const char* name;
        int table;
        QString reasonPart;
    };
    // For a bad index, the reason holds the index plus one: 2 gives "3" and -1 gives "0".
    const Case cases[] = {
        { "value of 255 bytes", 0, QString::fromUtf8("«Big %2» (строка 2)") },
        { "line break makes it 255", 1, QString::fromUtf8("«Lines» (строка 1)") },
        { "no such table", 2, QStringLiteral("3") },
        { "negative table", -1, QStringLiteral("0") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const impexp::ConversionOutcome o = ExportDbf(base, c.table, path("keep.dbf"));
        EXPECT_FALSE(o.ok());
        EXPECT_TRUE(o.Detail.contains(c.reasonPart)) << o.Detail.toStdString();
        EXPECT_EQ(qltest::readFileBytes(path("keep.dbf")), old);
        EXPECT_TRUE(others({ "keep.dbf" }).isEmpty()) << others({ "keep.dbf" }).join(',').toStdString();
    }
}

TEST_F(DbfExport, ReplacesAnOlderFileAndItsCodePageFile)
{
    TArrayList base;
    addTable(base, "T", 1, { { "new" } }, { "F" });
    // A name that would confuse text substitution.
    ASSERT_TRUE(qltest::writeFileBytes(path("t%1.dbf"), "old"));
    // A stale ".cpg" beside the target. The import tests show that a ".cpg" naming UTF-8 decides
    // how text is read, so it has to go when a new file is written.
    ASSERT_TRUE(qltest::writeFileBytes(path("t%1.cpg"), "UTF-8"));
    // The old file gets a restrictive mode, to check that the replacement keeps it.
    ASSERT_TRUE(QFile::setPermissions(path("t%1.dbf"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(ExportDbf(base, 0, path("t%1.dbf")).ok());
    EXPECT_EQ(readDbf(path("t%1.dbf")).value(0, 0), "new");
    EXPECT_FALSE(QFile::exists(path("t%1.cpg")));
    EXPECT_TRUE(others({ "t%1.dbf" }).isEmpty());
    // The user bits depend on who runs the test, so only the owner, group and other bits are
    // compared with the old file's mode.
    const QFile::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(path("t%1.dbf")) & ~user, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(DbfExport, CyrillicRoundTrip)
{
    // Titles and values are given as Windows-1251 bytes, the form in which the base holds text.
    const std::string city = cp1251("Город"), sum = cp1251("Сумма");
    TArrayList base;
    addTable(base, "Cities", 2,
        { { cp1251("Москва"), "1.5" }, { cp1251("Санкт-Петербург"), "-2" }, { cp1251("Ёлкино, «ёж»"), "" } },
        { city, sum });
    // The file name is Cyrillic too; the import must turn it into the table name in Windows-1251.
    ASSERT_TRUE(ExportDbf(base, 0, path("Города.dbf")).ok());

    TArrayList back;
    InitBase(back);
    const impexp::ConversionOutcome o = ImportDbf(path("Города.dbf"), back);
    ASSERT_TRUE(o.ok()) << o.Detail.toStdString();
    const TTableObj& t = back.Tables[0];
    EXPECT_EQ(t.Name, cp1251("Города"));
    // The corner entry comes first, then the titles that were written as field names.
    EXPECT_EQ(t.ColTitles, (std::vector<AnsiString> { "", city, sum }));
    ASSERT_EQ(t.RowCount, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(GetCellText(back.Lists[0], c, r, 2), GetCellText(base.Lists[0], c, r, 2)) << r << "," << c;
}

} // namespace
