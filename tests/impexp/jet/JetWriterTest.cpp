// Bases written as Access files and read back value by value by each independent reader.
#include "JetTestBases.h"

#include "JetWriter.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace jettest;
using ql::AnsiString;
using ql::jet::WriteJetDatabase;

namespace {

// One scenario: the tables to write, what each reader must find, the index of the current table
// given to the writer, and the password ("" for none).
struct WriteCase {
    WriteCase(std::vector<TableSpec> tables_, std::vector<ExpectedTable> expected_, int tableIndex_ = 0,
        AnsiString password_ = {})
        : tables(std::move(tables_))
        , expected(std::move(expected_))
        , tableIndex(tableIndex_)
        , password(std::move(password_))
    {
    }
    std::vector<TableSpec> tables;
    std::vector<ExpectedTable> expected;
    int tableIndex = 0;
    AnsiString password;
};

WriteCase titled()
{
    TableSpec t { "Goods", { "Code", "Name", "Price" }, { { "1", "Pen", "1.50" }, { "2", "Ink", "3" } } };
    return { { t },
        { expectedOf(
            t, "Goods", { "Code", "Name", "Price" }, { FieldKind::Text, FieldKind::Text, FieldKind::Text }) } };
}

// Without titles, fields are expected to be named after the column numbers.
WriteCase untitled()
{
    TableSpec t { "Goods", {}, { { "1", "Pen", "1.50" }, { "2", "Ink", "3" } } };
    return { { t }, { expectedOf(t, "Goods", { "1", "2", "3" }) } };
}

WriteCase secondOfTwo()
{
    TableSpec a { "First", { "A", "B" }, { { "a1", "b1" } } };
    TableSpec b { "Second", { "X", "", "Z" }, { { "x1", "y1", "z1" }, { "x2", "y2", "z2" } } };
    // An Access file receives every table whichever is current; an empty title gives the number.
    return { { a, b }, { expectedOf(a, "First", { "A", "B" }), expectedOf(b, "Second", { "X", "2", "Z" }) }, 1 };
}

// Covers Cyrillic names and values, a 255-letter value, a line break inside a value, and a
// Cyrillic password.
WriteCase cyrillicValues()
{
    TableSpec t { ansi(u"Товары"), { ansi(u"Наименование"), ansi(u"Цена") },
        { { ansi(u"Ёлка ёжик"), ansi(u"сто") }, { ansi(u"Съешь же ещё этих мягких французских булок"), ansi(u"ЭЮЯ") },
            { cyrillic(255, 3), ansi(u"две\nстроки") } } };
    return { { t }, { expectedOf(t, ansi(u"Товары"), { ansi(u"Наименование"), ansi(u"Цена") }) }, 0, ansi(u"пароль") };
}

WriteCase emptyCell()
{
    // The last record is entirely empty and must come back as three Nulls.
    TableSpec t { "Sparse", { "A", "B", "C" }, { { "", "b1", "c1" }, { "a2", "", "" }, { "", "", "" } } };
    return { { t }, { expectedOf(t, "Sparse", { "A", "B", "C" }) } };
}

WriteCase longValue()
{
    // The 300-byte value must make Long a Memo field, while Short stays Text.
    TableSpec t { "Notes", { "Short", "Long" }, { { "s", AnsiString(300, 'x') }, { "t", "short" } } };
    return { { t }, { expectedOf(t, "Notes", { "Short", "Long" }, { FieldKind::Text, FieldKind::Memo }) } };
}

WriteCase tenThousandRows()
{
    TableSpec t { ansi(u"Большая"), { "N", ansi(u"Слово"), "Filler" } };
    for (int r = 0; r < 10000; ++r) {
        // 200 bytes a record make the table span more pages than one inline usage map reaches.
        AnsiString filler = std::to_string(r) + ":";
        // Starts with the record number and a colon, then is padded to 200 bytes with a letter
        // cycling a..z.
        filler.resize(200, char('a' + r % 26));
        // N counts from 1. Слово holds 1 to 40 Cyrillic letters seeded by the record index.
        t.rows.push_back({ std::to_string(r + 1), cyrillic(1 + r % 40, unsigned(r)), filler });
    }
    return { { t }, { expectedOf(t, ansi(u"Большая"), { "N", ansi(u"Слово"), "Filler" }) } };
}

struct NamedWriteCase {
    const char* name;
    WriteCase (*make)();
};

// Named apart from their bases, which are built only by the test that runs them.
const std::vector<NamedWriteCase>& writeCases()
{
    // Built once; a case's position here is the index the test parameter refers to.
    static const std::vector<NamedWriteCase> cases = { { "TitledColumns", titled }, { "UntitledColumns", untitled },
        { "SecondOfTwoTables", secondOfTwo }, { "CyrillicValues", cyrillicValues }, { "EmptyCell", emptyCell },
        { "LongValue300", longValue }, { "TenThousandRows", tenThousandRows } };
    return cases;
}

class WrittenBase : public testing::TestWithParam<std::tuple<size_t, Reader>> { };

TEST_P(WrittenBase, ReadBackValueByValue)
{
    const auto [index, reader] = GetParam();
    // The base is built only here, so a skipped or filtered test builds nothing.
    const WriteCase c = writeCases()[index].make();
    // The check comes before writing, so without node or npm no file is written.
    if (reader == Reader::MdbReader) {
        if (const QString why = mdbReaderUnavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    // The directory and out.mdb are removed when dir is destroyed at the end of the test.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.mdb"));
    const ql::TArrayList base = makeBase(c.tables);
    const auto outcome = WriteJetDatabase(base, c.tableIndex, file, c.password);
    ASSERT_TRUE(outcome.ok()) << outcome.Detail.toStdString();

    const ReadResult read = readWith(reader, file, c.password);
    ASSERT_TRUE(read.database) << read.error.toStdString();
    expectTables(*read.database, c.expected);
    // Only the command-line reader reports a version; this confirms the file is read as Jet 3.
    if (reader == Reader::MdbTools) {
        EXPECT_EQ(read.database->version, "JET3");
    }
    if (reader == Reader::MdbReader) {
        // The password the file carries, read the way the reader reads it.
        EXPECT_EQ(read.database->password.value_or("(none)"), c.password.empty() ? "(none)" : c.password);
    }
}

// Runs every case with each of the three readers, naming tests like TitledColumns_libmdb.
INSTANTIATE_TEST_SUITE_P(Cases, WrittenBase,
    testing::Combine(testing::Range(size_t(0), writeCases().size()),
        testing::Values(Reader::Libmdb, Reader::MdbTools, Reader::MdbReader)),
    [](const testing::TestParamInfo<WrittenBase::ParamType>& info) {
        return std::string(writeCases()[std::get<0>(info.param)].name) + "_" + readerName(std::get<1>(info.param));
    });

} // namespace
