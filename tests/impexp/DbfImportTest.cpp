// DBF import: tables made here with shapelib (and memo files byte by byte), read into a base.
#include "DbfFixture.h"
#include "TestSupport.h"
#include "Conversions.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;
using namespace ql::impexp;
using namespace dbftest;

namespace {

// Keeps the outcome together with the base it filled. cell reads a column and row of table 0,
// using that table's ColCount as the row width.
struct Imported {
    impexp::ConversionOutcome outcome = impexp::ConversionOutcome::done();
    std::unique_ptr<TArrayList> base = std::make_unique<TArrayList>();
    std::string cell(int col, int row) const { return GetCellText(base->Lists[0], col, row, base->Tables[0].ColCount); }
};

Imported import(const QString& path)
{
    Imported r;
    // The base is initialised before each import, so the imported table is table 0.
    InitBase(*r.base);
    r.outcome = ImportDbf(path, *r.base);
    return r;
}

class DbfImport : public testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

TEST_F(DbfImport, OneFieldWithADeletedRecord)
{
    // NAME
    // ----
    // Anna
    // Boris   (deleted)
    // Clara
    ASSERT_TRUE(writeDbf(
        path("people.dbf"), { { "NAME", 'C', 10 } }, { { { "Anna" } }, { { "Boris" }, true }, { { "Clara" } } }));
    const Imported r = import(path("people.dbf"));
    ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
    const TArrayList& b = *r.base;
    EXPECT_EQ(b.TableCount, 1);
    EXPECT_EQ(b.StorageMode, TStorageMode::Ordinary);
    EXPECT_EQ(b.WithFormatting, 0);
    const TTableObj& t = b.Tables[0];
    // The table is named after the file, without ".dbf".
    EXPECT_EQ(t.Name, "people");
    EXPECT_EQ(t.ColCount, 1);
    // The deleted record is left out: 3 records are stored but only 2 rows come in, and the rows
    // close up, so Clara is row 1.
    EXPECT_EQ(t.RowCount, 2);
    EXPECT_EQ(t.CellCount, 2);
    // Field names become the column titles after the corner entry; there is one empty row title
    // per row.
    EXPECT_EQ(t.HasTitles, 1);
    EXPECT_EQ(t.ColTitles, (std::vector<AnsiString> { "", "NAME" }));
    EXPECT_EQ(t.RowTitles, (std::vector<AnsiString> { "", "" }));
    EXPECT_EQ(r.cell(0, 0), "Anna");
    EXPECT_EQ(r.cell(0, 1), "Clara");
}

TEST_F(DbfImport, ValuesFollowTheExchangeRule)
{
    // One table holds all the cases, one record each, so row i of the import is case i.
    const std::vector<FieldSpec> fields = { { "TEXT", 'C', 8 }, { "AMOUNT", 'N', 10, 2 }, { "RATE", 'F', 12, 4 },
        { "PAID", 'L', 1 }, { "DAY", 'D', 8 } };
    struct Case {
        const char* name;
        RecordSpec stored;
        std::vector<std::string> texts;
    };
    // Traced: "     12.50" is trimmed and loses its trailing zero to give "12.5". "   -012,50"
    // takes the comma as the point and drops the leading zero. "-1.5E+3" is expanded to "-1500",
    // and "-0.00" becomes "0". Logical T and Y give "True", n gives "False", and blank or "?" give
    // empty. Dates YYYYMMDD become DD.MM.YYYY; "00000000" and blanks give empty, while month 13
    // keeps the stored digits. Text keeps its leading blanks, and the asterisks stay as stored.
    const Case cases[] = {
        { "plain", { { "  left", "     12.50", "      0.2500", "T", "20240229" } },
            { "  left", "12.5", "0.25", "True", "29.02.2024" } },
        { "signs and commas", { { "a b", "   -012,50", "     -1.5E+3", "n", "18991230" } },
            { "a b", "-12.5", "-1500", "False", "30.12.1899" } },
        { "empty values", { { "", "", "", " ", "        " } }, { "", "", "", "", "" } },
        { "unset and odd", { { "x", "     -0.00", "**********", "?", "20241399" } },
            { "x", "0", "**********", "", "20241399" } },
        { "yes and lower true", { { "y", "7", "1", "Y", "00000000" } }, { "y", "7", "1", "True", "" } },
    };
    std::vector<RecordSpec> records;
    for (const Case& c : cases)
        records.push_back(c.stored);
    ASSERT_TRUE(writeDbf(path("values.dbf"), fields, records));
    const Imported r = import(path("values.dbf"));
    ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
    ASSERT_EQ(r.base->Tables[0].RowCount, int(std::size(cases)));
    for (size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(cases[row].name);
        for (size_t col = 0; col < fields.size(); ++col)
            EXPECT_EQ(r.cell(int(col), int(row)), cases[row].texts[col]) << fields[col].name;
    }
}

TEST_F(DbfImport, MemoTextsComeFromTheDbtFile)
{
    const std::string longMemo = std::string(700, 'm') + "\r\nend"; // spans two dBase III blocks
    const std::vector<std::string> memos = { "short note", longMemo };
    struct Case {
        const char* name;
        uint8_t version; // of the DBF file
        bool dBaseIV;
    };
    // After writing, the first byte is set to 0x83 or 0x8B so the import reads the ".dbt" in the
    // matching memo layout.
    for (const Case c : { Case { "dBase III", 0x83, false }, Case { "dBase IV", 0x8B, true } }) {
        SCOPED_TRACE(c.name);
        std::vector<int> blocks;
        const std::string dbt = c.dBaseIV ? dbase4Memo(memos, 64, blocks) : dbase3Memo(memos, blocks);
        // A reference is the block number right-aligned in the 10-byte memo field; block 2, for
        // example, is nine blanks and then "2".
        const auto ref = [&](int i) {
            std::string n = std::to_string(blocks[size_t(i)]);
            return std::string(10 - n.size(), ' ') + n;
        };
        const QString dbf = path(c.dBaseIV ? "memo4.dbf" : "memo3.dbf");
        ASSERT_TRUE(writeDbf(dbf, { { "ID", 'N', 3 }, { "NOTE", 'M', 10 } },
            { { { "1", ref(0) } }, { { "2", "" } }, { { "3", ref(1) } } }));
        std::string bytes = qltest::readFileBytes(dbf);
        bytes[0] = char(c.version);
        ASSERT_TRUE(qltest::writeFileBytes(dbf, bytes));
        // The memo file takes the DBF's name with ".dbt" in place of ".dbf".
        ASSERT_TRUE(qltest::writeFileBytes(dbf.chopped(4) + ".dbt", dbt));

        const Imported r = import(dbf);
        ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
        EXPECT_EQ(r.cell(1, 0), "short note");
        EXPECT_EQ(r.cell(1, 1), "");
        EXPECT_EQ(r.cell(1, 2), std::string(700, 'm') + "\r\nend"); // kept as LF, shown with CR LF
        // Cell index 5 is row 2, column 1 of a two-column table (2 × 2 + 1).
        EXPECT_EQ((*r.base->Lists[0])[5].Text, std::string(700, 'm') + "\nend");
    }
}

TEST_F(DbfImport, MemoProblemsAreRefusedWithTheirReason)
{
    std::vector<int> blocks;
    // This memo file holds one memo at block 1 and is 1024 bytes, two blocks in all.
    const std::string dbt = dbase3Memo({ "only" }, blocks);
    struct Case {
        const char* name;
        std::string reference;
        bool withDbt;
        const char* reasonPart;
    };
    // With no memo file the reason names the extension; block 99 lies past the two blocks; "abc"
    // is no number and is quoted back.
    const Case cases[] = {
        { "no memo file", "         1", false, ".dbt" },
        { "block beyond the file", "        99", true, "99" },
        { "not a block number", "       abc", true, "abc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so a ".dbt" left by one case cannot serve the case that
        // has none.
        QTemporaryDir dir;
        const QString dbf = dir.filePath("m.dbf");
        ASSERT_TRUE(writeDbf(dbf, { { "NOTE", 'M', 10 } }, { { { c.reference } } }));
        if (c.withDbt) {
            ASSERT_TRUE(qltest::writeFileBytes(dir.filePath("m.dbt"), dbt));
        }
        const Imported r = import(dbf);
        EXPECT_FALSE(r.outcome.ok());
        EXPECT_TRUE(r.outcome.Detail.contains(QLatin1String(c.reasonPart))) << r.outcome.Detail.toStdString();
    }
}

// A dBase III memo runs to its end mark: a memo the file ends inside has lost its end, and
// was imported cut (2,093 letters to 700) with the answer "done".
TEST_F(DbfImport, ADbase3MemoTheFileEndsInsideIsDamage)
{
    std::vector<int> blocks;
    const std::string memo(2093, 'w');
    // "first" fills block 1, so the long memo starts at block 2, at byte 1024.
    const std::string dbt = dbase3Memo({ "first", memo }, blocks);
    const std::string ref = std::to_string(blocks[1]);
    ASSERT_TRUE(
        writeDbf(path("cut.dbf"), { { "NOTE", 'M', 10 } }, { { { std::string(10 - ref.size(), ' ') + ref } } }));
    struct Case {
        const char* name;
        size_t length; // of the memo file
        bool whole;
    };
    const size_t memoStart = size_t(blocks[1]) * 512;
    // Keeping memoStart + 2093 + 1 bytes keeps the first 0x1A, which is enough of an end mark.
    // memoStart + 2093 stops just before it, so the memo has no end at all.
    const Case cases[] = {
        { "whole", dbt.size(), true },
        { "cut after its end mark", memoStart + memo.size() + 1, true },
        { "cut inside, after 700 letters", memoStart + 700, false },
        { "cut right before its end mark", memoStart + memo.size(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(qltest::writeFileBytes(path("cut.dbt"), dbt.substr(0, c.length)));
        const Imported r = import(path("cut.dbf"));
        if (c.whole) {
            ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
            EXPECT_EQ(r.cell(0, 0), memo);
            continue;
        }
        EXPECT_FALSE(r.outcome.ok());
        // A damaged memo stops the whole import: no table is added.
        EXPECT_EQ(r.base->TableCount, 0);
        EXPECT_TRUE(r.outcome.Detail.contains(QStringLiteral("повреждён"))) << r.outcome.Detail.toStdString();
        // The reason names the memo's block, 2.
        EXPECT_TRUE(r.outcome.Detail.contains(QString::number(blocks[1]))) << r.outcome.Detail.toStdString();
    }
}

TEST_F(DbfImport, TextsReachTheBaseInWindows1251)
{
    const std::string hello1251 = cp1251("Привет");
    const std::string name1251 = cp1251("ИМЯ");
    QStringEncoder to866("IBM866");
    const QByteArray hello866 = to866.encode(QString::fromUtf8("Привет"));
    const QByteArray name866 = to866.encode(QString::fromUtf8("ИМЯ"));
    struct Case {
        const char* name;
        std::string codePage;
        std::string fieldName;
        std::string stored;
    };
    // "LDID/201" is the language driver 0xC9 that the export test names as 1251. With "LDID/101",
    // names and values are stored in IBM866. "UTF-8" and "CP1251" go into a ".cpg" file, and the
    // UTF-8 case uses the source's literals as they stand. With no code page named, the bytes are
    // read as 1251. In every case the base must receive 1251.
    const Case cases[] = {
        { "language driver 1251", "LDID/201", name1251, hello1251 },
        { "no code page named", "", name1251, hello1251 },
        { "language driver 866", "LDID/101", name866.toStdString(), hello866.toStdString() },
        { "cpg file UTF-8", "UTF-8", "ИМЯ", "Привет" },
        { "cpg file 1251", "CP1251", name1251, hello1251 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString dbf = dir.filePath("cp.dbf");
        ASSERT_TRUE(writeDbf(dbf, { { c.fieldName, 'C', 20 } }, { { { c.stored } } }, c.codePage));
        const Imported r = import(dbf);
        ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
        EXPECT_EQ(r.base->Tables[0].ColTitles[1], name1251);
        EXPECT_EQ(r.cell(0, 0), hello1251);
    }
}

TEST_F(DbfImport, FileNamesShapelibWouldNotFind)
{
    // shapelib looks for "<name>.dbf" or "<name>.DBF" only.
    for (const char* name : { "Mixed.Dbf", "no_extension", "data.dat", "Таблица.dbf" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeDbf(path("made.dbf"), { { "F", 'C', 4 } }, { { { "abc" } } }));
        // Clears the target name first, because QFile::rename does not overwrite an existing file.
        QFile::remove(path(name));
        ASSERT_TRUE(QFile::rename(path("made.dbf"), path(name)));
        const Imported r = import(path(name));
        ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
        EXPECT_EQ(r.cell(0, 0), "abc");
    }
}

TEST_F(DbfImport, UnreadableSourcesAreRefused)
{
    ASSERT_TRUE(qltest::writeFileBytes(path("text.dbf"), "just some text, not a table"));
    // 40 records of 51 bytes each (the flag plus width 50); cutting 200 bytes removes nearly four
    // records' worth, so the header's count no longer fits the file.
    ASSERT_TRUE(writeDbf(path("cut.dbf"), { { "F", 'C', 50 } }, std::vector<RecordSpec>(40, RecordSpec { { "x" } })));
    std::string cut = qltest::readFileBytes(path("cut.dbf"));
    cut.resize(cut.size() - 200);
    ASSERT_TRUE(qltest::writeFileBytes(path("cut.dbf"), cut));
    for (const char* name : { "missing.dbf", "text.dbf", "cut.dbf" }) {
        SCOPED_TRACE(name);
        const Imported r = import(path(name));
        EXPECT_FALSE(r.outcome.ok());
        // Each refusal must carry a reason.
        EXPECT_FALSE(r.outcome.Detail.isEmpty());
    }
}

// A header whose record count the file's size cannot hold is damaged, said with its numbers,
// before anything is reserved on its word.
TEST_F(DbfImport, ARecordCountTheFileCannotHoldIsDamage)
{
    ASSERT_TRUE(writeDbf(path("three.dbf"), { { "F", 'C', 5 } }, std::vector<RecordSpec>(3, RecordSpec { { "abc" } })));
    const std::string three = qltest::readFileBytes(path("three.dbf"));
    // Overwrites the 32-bit little-endian count at bytes 4–7 of a copy of the sound three-record
    // file.
    const auto claiming = [&](uint32_t records) {
        std::string bytes = three;
        for (int i = 0; i < 4; ++i)
            bytes[size_t(4 + i)] = char((records >> (8 * i)) & 0xFF);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* claimed;
    };
    const Case cases[] = {
        { "one record more", claiming(4), "4" },
        { "the largest count", claiming(0x7FFFFFFF), "2147483647" },
        { "75 million records in 71 bytes", qltest::readFileBytes(QStringLiteral(QL_FAULT_SAMPLES "/dbf_claims_75M_records.dbf")),
            "75000000" },
    };
    bool faultsMissing = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty read is taken to mean the samples folder is missing. That case is skipped, and
        // the test is reported as skipped only after the other checks have run.
        if (c.bytes.empty()) {
            faultsMissing = true;
            continue;
        }
        ASSERT_TRUE(qltest::writeFileBytes(path("claim.dbf"), c.bytes));
        const Imported r = import(path("claim.dbf"));
        ASSERT_FALSE(r.outcome.ok());
        const QString reason = r.outcome.Detail;
        EXPECT_TRUE(reason.contains(QStringLiteral("повреждена"))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QLatin1String(c.claimed))) << reason.toStdString();
        // Besides the claimed count, the reason must give the file's real size.
        EXPECT_TRUE(reason.contains(QString::number(c.bytes.size()))) << reason.toStdString();
        EXPECT_EQ(r.base->TableCount, 0);
    }
    // The file as written holds its three records.
    ASSERT_TRUE(qltest::writeFileBytes(path("claim.dbf"), claiming(3)));
    const Imported sound = import(path("claim.dbf"));
    ASSERT_TRUE(sound.outcome.ok()) << sound.outcome.Detail.toStdString();
    EXPECT_EQ(sound.base->Tables[0].RowCount, 3);
    if (faultsMissing)
        GTEST_SKIP() << "the faults folder was not found at \"" QL_FAULT_SAMPLES "\" (set QL_FAULT_SAMPLES)";
}

// A header whose length does not end at the terminator of the field descriptions, or whose
// record length is not the fields' widths with the deletion flag, shifted every value, or
// lost the last field and made a row of header bytes, with the answer "done".
TEST_F(DbfImport, AHeaderThatMissesItsRecordsIsDamage)
{
    //  NAME C20 | SUM N8.2 | DAY D8 | OK L1   (a dBase III table, header 161 bytes, records 38)
    const std::vector<FieldSpec> fields
        = { { "NAME", 'C', 20 }, { "SUM", 'N', 8, 2 }, { "DAY", 'D', 8 }, { "OK", 'L', 1 } };
    const std::vector<RecordSpec> records = { { { "first", "12.50", "20240229", "T" } },
        { { "second", "-3.00", "19991231", "F" } }, { { "third", "0.25", "20000101", "T" } } };
    ASSERT_TRUE(writeDbf(path("four.dbf"), fields, records));
    std::string sound = qltest::readFileBytes(path("four.dbf"));
    // Version 0x03 marks a dBase III table with no memo, matching the layout traced below.
    sound[0] = char(0x03);
    const DbfFile layout = readDbf(path("four.dbf"));
    // The 32-byte fixed header, four 32-byte descriptors and the 0x0D terminator make 161; each
    // record is the flag byte plus widths 20, 8, 8 and 1, which makes 38.
    ASSERT_EQ(layout.headerLength, 32 + 4 * 32 + 1);
    ASSERT_EQ(layout.recordLength, 1 + 20 + 8 + 8 + 1);
    // Returns a copy with a 16-bit little-endian value at the given offset: 8 is the header length
    // and 10 the record length.
    const auto with16 = [&](size_t at, int value) {
        std::string bytes = sound;
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char((value >> 8) & 0xFF);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<const char*> figures;
    };
    const int h = layout.headerLength;
    const int l = layout.recordLength;
    // The figures are the header's claim and the true value: 161 + 1 gives "162" beside "161", and
    // 38 + 1 gives "39" beside "38". For 161 − 32 only the claim, 129, is required.
    const Case cases[] = {
        { "header length + 1", with16(8, h + 1), { "162", "161" } },
        { "header length - 1", with16(8, h - 1), { "160", "161" } },
        { "header length + 32", with16(8, h + 32), { "193", "161" } },
        { "header length - 32", with16(8, h - 32), { "129" } },
        { "record length + 1", with16(10, l + 1), { "39", "38" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes enough after the records that the file could hold them at the header's word.
        ASSERT_TRUE(qltest::writeFileBytes(path("lie.dbf"), c.bytes + std::string(64, ' ')));
        const Imported r = import(path("lie.dbf"));
        EXPECT_FALSE(r.outcome.ok());
        EXPECT_EQ(r.base->TableCount, 0);
        const QString reason = r.outcome.Detail;
        EXPECT_TRUE(reason.contains(QStringLiteral("поврежд"))) << reason.toStdString();
        for (const char* figure : c.figures)
            EXPECT_TRUE(reason.contains(QLatin1String(figure))) << figure << " in " << reason.toStdString();
    }
    // The unpatched bytes must import with all three rows and typed values, so the checks above
    // catch only the lies.
    ASSERT_TRUE(qltest::writeFileBytes(path("lie.dbf"), sound));
    const Imported r = import(path("lie.dbf"));
    ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
    ASSERT_EQ(r.base->Tables[0].RowCount, 3);
    EXPECT_EQ(r.cell(0, 2), "third");
    // Column 3 is OK, where the stored "T" becomes "True".
    EXPECT_EQ(r.cell(3, 2), "True");
}

// A header that counts fewer records than the file holds: the counted ones are read, and the
// notes say how many the file holds.
TEST_F(DbfImport, RecordsBeyondTheHeadersCountAreSaid)
{
    ASSERT_TRUE(writeDbf(
        path("five.dbf"), { { "N", 'C', 4 } }, { { { "1" } }, { { "2" } }, { { "3" } }, { { "4" } }, { { "5" } } }));
    std::string bytes = qltest::readFileBytes(path("five.dbf"));
    struct Case {
        const char* name;
        int counted;
        bool endMark; // the 0x1A some writers put after the last record
        const char* note;
    };
    const Case cases[] = {
        { "counts 2 of 5", 2, false, "В файле 5 записей, а заголовок насчитывает 2" },
        { "counts 4 of 5, with an end mark", 4, true, "В файле 5 записей, а заголовок насчитывает 4" },
        { "counts all 5, with an end mark", 5, true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string b = bytes;
        // Only the low byte of the count is set; the counts here are below 256, and the sound
        // file's count has zeros above that byte.
        b[4] = char(c.counted);
        // The test does not rely on whether shapelib ended the file with 0x1A; the mark is added
        // or removed to suit the case.
        if (c.endMark && b.back() != '\x1A')
            b += '\x1A';
        if (!c.endMark && b.back() == '\x1A')
            b.pop_back();
        ASSERT_TRUE(qltest::writeFileBytes(path("count.dbf"), b));
        const Imported r = import(path("count.dbf"));
        ASSERT_TRUE(r.outcome.ok()) << r.outcome.Detail.toStdString();
        // Only the counted records become rows.
        EXPECT_EQ(r.base->Tables[0].RowCount, c.counted);
        // The extra records are reported in Detail while the outcome is still ok; when the count
        // and the file agree, Detail stays empty.
        if (c.note)
            EXPECT_TRUE(r.outcome.Detail.contains(QString::fromUtf8(c.note))) << r.outcome.Detail.toStdString();
        else
            EXPECT_TRUE(r.outcome.Detail.isEmpty()) << r.outcome.Detail.toStdString();
    }
}

} // namespace
