// Counts and lengths at the limits of a Jet 3 file: each base is either written so that
// every reader reads it back whole, or refused with a reason and no file.
#include "JetTestBases.h"

#include "JetWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace jettest;
using ql::AnsiString;
using ql::jet::JetWriteFailure;
using ql::jet::WriteJetDatabase;

namespace {

struct LimitCase {
    std::vector<TableSpec> tables;
    JetWriteFailure failure = JetWriteFailure::None;
    std::vector<ExpectedTable> expected; // when written; empty: every table by expectedOf
    AnsiString password;
    // mdb-export prints at most 199,999 bytes (UTF-8) of a text: longer ones are judged by
    // the other readers only.
    bool beyondExportTool = false;
};

LimitCase written(std::vector<TableSpec> tables, std::vector<ExpectedTable> expected = {})
{
    LimitCase c { std::move(tables), JetWriteFailure::None, std::move(expected), {}, false };
    if (c.expected.empty())
        for (const TableSpec& t : c.tables)
            c.expected.push_back(expectedOf(t));
    return c;
}

LimitCase refused(std::vector<TableSpec> tables, JetWriteFailure failure)
{
    return { std::move(tables), failure, {}, {}, false };
}

std::vector<AnsiString> repeated(int n, const AnsiString& v)
{
    return std::vector<AnsiString>(size_t(n), v);
}

LimitCase widestTable()
{
    // 255 long titles that collide once cut to 64 bytes, with characters Access refuses.
    std::vector<AnsiString> titles;
    for (int c = 0; c < 255; ++c)
        titles.push_back(AnsiString(70, 'T') + "[" + std::to_string(c) + "]");
    TableSpec t { "Wide", titles };
    t.rows.push_back(repeated(255, "1"));
    std::vector<AnsiString> sparse(255);
    sparse.back() = "last";
    t.rows.push_back(sparse);
    std::vector<AnsiString> letters;
    for (int c = 0; c < 255; ++c)
        letters.push_back(cyrillic(6, unsigned(c)));
    t.rows.push_back(letters);
    return written({ t });
}

LimitCase jumpTableEdges()
{
    // Records of 255 fields whose variable data ends anywhere near a 256-byte step: the
    // lengths where a record would carry two unused jump entries lie among them.
    TableSpec t { "Jumps", {} };
    t.columns = 255;
    for (int n = 150; n <= 300; ++n) {
        std::vector<AnsiString> row(255);
        row[0] = AnsiString(size_t(std::min(n, 255)), 'a');
        if (n > 255)
            row[1] = AnsiString(size_t(n - 255), 'b');
        row[254] = "z";
        t.rows.push_back(row);
    }
    t.rows.push_back(repeated(255, "q"));
    return written({ t });
}

LimitCase textAndMemoBoundary()
{
    TableSpec t { "Boundary", { "At255", "At256" }, { { AnsiString(255, 'x'), AnsiString(256, 'y') } } };
    return written({ t }, { expectedOf(t, "Boundary", { "At255", "At256" }, { FieldKind::Text, FieldKind::Memo }) });
}

LimitCase memoLengths()
{
    // One row on a long-value page, and pieces chained over several pages.
    TableSpec t { "Memos", { "Text" } };
    for (size_t n : { size_t(256), size_t(2036), size_t(2037), size_t(2 * 2032), size_t(2 * 2032 + 1), size_t(100000) })
        t.rows.push_back({ AnsiString(n - 1, 'm') + "!" });
    t.rows.push_back({ cyrillic(5000, 7) });
    t.rows.push_back({ "" });
    return written({ t });
}

LimitCase wideRecords()
{
    // Eight fields of 255 bytes do not fit a page: some become memo fields.
    TableSpec t { "Wide", {}, { repeated(8, AnsiString(255, 'w')), repeated(8, "short") } };
    return written({ t });
}

LimitCase namesAtTheirLimits()
{
    TableSpec a { "a.b!c`d[e]f\"g", { "x.y", "", "A", "a", AnsiString(70, 'F') }, { { "1", "2", "3", "4", "5" } } };
    TableSpec b { "   lead", {}, { { "v" } } };
    TableSpec c { "", {}, { { "v" } } };
    TableSpec d { "MSysObjects", {}, { { "v" } } };
    TableSpec e { "Data", {}, { { "v" } } };
    TableSpec f { "DATA", {}, { { "v" } } };
    TableSpec g { AnsiString(70, 'n'), {}, { { "v" } } };
    TableSpec h { ansi(u"Имя\tс\nуправляющими"), {}, { { "v" } } };
    return written({ a, b, c, d, e, f, g, h },
        { expectedOf(a, "a_b_c_d_e_f_g", { "x_y", "2", "A", "a_2", AnsiString(64, 'F') }),
            expectedOf(b, "lead", { "1" }), expectedOf(c, "3", { "1" }), expectedOf(d, "MSysObjects_2", { "1" }),
            expectedOf(e, "Data", { "1" }), expectedOf(f, "DATA_2", { "1" }),
            expectedOf(g, AnsiString(64, 'n'), { "1" }), expectedOf(h, ansi(u"Имя_с_управляющими"), { "1" }) });
}

LimitCase mostTables()
{
    std::vector<TableSpec> tables;
    for (int i = 0; i < 255; ++i)
        tables.push_back(TableSpec { "T" + std::to_string(i), {}, { { std::to_string(i) } } });
    return written(tables);
}

LimitCase manySmallRecords()
{
    // More small records than a page may number.
    TableSpec t { "Small", {} };
    for (int r = 0; r < 2000; ++r)
        t.rows.push_back({ r % 7 == 0 ? AnsiString() : AnsiString(1, char('a' + r % 26)) });
    return written({ t });
}

LimitCase hugeMemo()
{
    // One text chained over some 500 long-value pages (mdb-reader reads such a chain in
    // quadratic time, so it stays near a megabyte).
    TableSpec t { "Huge", {}, { { cyrillic(1024 * 1024, 11) }, { "small" } } };
    LimitCase c = written({ t });
    c.beyondExportTool = true;
    return c;
}

LimitCase emptyShapes()
{
    TableSpec noRows { "NoRows", { "A", "B" }, {}, 2 };
    // A table without columns: its rows would be records without fields, so it gets none.
    TableSpec noColumns { "NoColumns", {}, { {}, {} }, 0 };
    return written({ noRows, noColumns }, { expectedOf(noRows), expectedOf(TableSpec { "NoColumns", {} }) });
}

LimitCase password20()
{
    TableSpec t { "P", {}, { { "v" } } };
    LimitCase c = written({ t });
    c.password = "12345678901234567890";
    return c;
}

LimitCase password21()
{
    LimitCase c = refused({ TableSpec { "P", {}, { { "v" } } } }, JetWriteFailure::BadPassword);
    c.password = "123456789012345678901";
    return c;
}

LimitCase randomBase(unsigned seed);

struct NamedCase {
    std::string name;
    std::function<LimitCase()> make;
};

// Named apart from their bases, which are built only by the test that runs them.
std::vector<NamedCase> limitCases()
{
    std::vector<NamedCase> cases = {
        { "Widest255Columns", widestTable },
        { "JumpTableEdges", jumpTableEdges },
        { "TextAt255MemoAt256", textAndMemoBoundary },
        { "MemoLengths", memoLengths },
        { "RecordsTooWideForText", wideRecords },
        { "NamesAtTheirLimits", namesAtTheirLimits },
        { "Tables255", mostTables },
        { "ManySmallRecords", manySmallRecords },
        { "MemoOverHundredsOfPages", hugeMemo },
        { "EmptyTables", emptyShapes },
        { "Password20Bytes", password20 },
        { "NoTables", [] { return written({}); } },
    };
    for (unsigned seed = 1; seed <= 8; ++seed)
        cases.push_back({ "Random" + std::to_string(seed), [seed] { return randomBase(seed); } });
    return cases;
}

std::vector<NamedCase> refusedCases()
{
    return {
        { "Password21Bytes", password21 },
        { "Columns256",
            [] {
                return refused(
                    { TableSpec { "Too wide", {}, { repeated(256, "v") } } }, JetWriteFailure::TooManyColumns);
            } },
        { "RecordThatFitsNoWay",
            [] {
                // 255 values of 12 bytes: a memo field would take as much of the record.
                return refused({ TableSpec { "Full", {}, { repeated(255, AnsiString(12, 'f')) } } },
                    JetWriteFailure::RecordTooLong);
            } },
        { "ValueBeyondMemo",
            [] {
                return refused(
                    { TableSpec { "Big", {}, { { AnsiString(0x1000000, 'b') } } } }, JetWriteFailure::ValueTooLong);
            } },
    };
}

// Seeded random bases: shapes and texts drawn towards the limits.
LimitCase randomBase(unsigned seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int lengths[] = { 0, 0, 1, 11, 12, 13, 64, 254, 255, 256, 2036, 2037, 5000 };
    std::vector<TableSpec> tables;
    const int tableCount = pick(1, 4);
    for (int t = 0; t < tableCount; ++t) {
        const int columns = pick(0, 3) == 0 ? pick(100, 255) : pick(1, 12);
        const int rows = pick(0, 40);
        std::vector<AnsiString> titles;
        if (pick(0, 1))
            for (int c = 0; c < columns; ++c)
                titles.push_back(pick(0, 4) == 0 ? AnsiString() : cyrillic(pick(1, 80), unsigned(c + seed)) + ".");
        TableSpec spec { pick(0, 3) == 0 ? AnsiString() : cyrillic(pick(1, 70), seed + unsigned(t)), titles };
        spec.columns = columns;
        for (int r = 0; r < rows; ++r) {
            std::vector<AnsiString> row;
            for (int c = 0; c < columns; ++c) {
                // Wide tables get short texts, or no record could fit.
                const int n = columns > 20 ? pick(0, 6) : lengths[pick(0, 12)];
                AnsiString text;
                for (int i = 0; i < n; ++i) {
                    const int kind = pick(0, 9);
                    text.push_back(kind == 0 ? '\n'
                            : kind < 5       ? char(pick(0x20, 0x7E))
                                             : cyrillic(1, unsigned(pick(0, 1 << 20)))[0]);
                }
                row.push_back(text);
            }
            spec.rows.push_back(row);
        }
        tables.push_back(spec);
    }
    return written(tables);
}

class LimitBase : public testing::TestWithParam<std::tuple<size_t, Reader>> { };

TEST_P(LimitBase, ReadBackWhole)
{
    const auto [index, reader] = GetParam();
    const LimitCase c = limitCases()[index].make();
    if (reader == Reader::MdbReader) {
        if (const QString why = mdbReaderUnavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    if (reader == Reader::MdbTools && c.beyondExportTool)
        GTEST_SKIP() << "mdb-export cuts texts beyond 199,999 bytes; libmdb and mdb-reader read this one";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("limit.mdb"));
    const auto outcome = WriteJetDatabase(makeBase(c.tables), 0, file, c.password);
    ASSERT_TRUE(outcome.ok()) << outcome.Detail.toStdString();
    EXPECT_TRUE(outcome.Detail.isEmpty());
    const ReadResult read = readWith(reader, file, c.password);
    ASSERT_TRUE(read.database) << read.error.toStdString();
    expectTables(*read.database, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitBase,
    testing::Combine(testing::Range(size_t(0), limitCases().size()),
        testing::Values(Reader::Libmdb, Reader::MdbTools, Reader::MdbReader)),
    [](const testing::TestParamInfo<LimitBase::ParamType>& info) {
        return limitCases()[std::get<0>(info.param)].name + "_" + readerName(std::get<1>(info.param));
    });

class RefusedBase : public testing::TestWithParam<size_t> { };

TEST_P(RefusedBase, RefusedWithReasonAndNoFile)
{
    const LimitCase c = refusedCases()[GetParam()].make();
    QTemporaryDir dir;
    const auto outcome = WriteJetDatabase(makeBase(c.tables), 0, dir.filePath(QStringLiteral("limit.mdb")), c.password);
    EXPECT_EQ(int(outcome.What), int(c.failure)) << outcome.Detail.toStdString();
    EXPECT_FALSE(outcome.Detail.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "a refused base leaves no file";
}

INSTANTIATE_TEST_SUITE_P(Limits, RefusedBase, testing::Range(size_t(0), refusedCases().size()),
    [](const testing::TestParamInfo<size_t>& info) { return refusedCases()[info.param].name; });

} // namespace
