// Damaged and hostile workbooks: every one is refused with a reason (or read within its
// bounds), never crashes, loops or allocates beyond what the file holds, and leaves the base
// empty when refused.
#include "XlsTestSupport.h"

#include "TestSupport.h"
#include "XlsContainer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;
using namespace xlstest;

namespace {

// Imports bytes that must be refused; the reason must contain `about` (when given), be
// translated in full, and the base must be left empty.
void expectRefused(const std::string& file, const char* about = nullptr)
{
    TArrayList base;
    const XlsOutcome outcome = importBytes(file, base);
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.Detail.isEmpty());
    EXPECT_TRUE(inEnglish(outcome.Detail.toStdString())) << outcome.Detail.toStdString();
    if (about) {
        EXPECT_NE(outcome.Detail.toStdString().find(about), std::string::npos) << outcome.Detail.toStdString();
    }
    EXPECT_EQ(base.TableCount, 0);
    for (const TCellListPtr& list : base.Lists)
        EXPECT_EQ(list, nullptr);
}

void put32(std::string& bytes, size_t at, uint32_t v)
{
    bytes.replace(at, 4, le32(v));
}

// biff5.xls is laid out by hand (see make_fixtures.py): the header, the allocation table in
// sector 0 (file offset 512), the directory in sector 1, the workbook stream from sector 2.
std::string biff5Fixture()
{
    return qltest::readFileBytes(fixture(QStringLiteral("biff5.xls")));
}
constexpr size_t kFatOffset = 512;
constexpr size_t kStreamOffset = 512 + 2 * 512;

TEST(XlsDamage, NotAWorkbook)
{
    expectRefused("", "not an Excel workbook");
    expectRefused(std::string(4096, 'x'), "not an Excel workbook");
    // A compound file whose workbook stream holds no records.
    expectRefused(xls::writeWorkbookFile(std::string(5000, '\0')), "version 5");

    TArrayList base;
    InitBase(base);
    const XlsOutcome missing = ImportXls(QStringLiteral("/nonexistent/folder/book.xls"), 1, base);
    EXPECT_EQ(missing.What, XlsReason::ReadFailed);
    EXPECT_NE(missing.Detail.toStdString().find("book.xls"), std::string::npos) << missing.Detail.toStdString();
}

TEST(XlsDamage, ReasonsAreRussianTextsWithEnglishEntries)
{
    // A compound file whose sector size is neither 512 nor 4096: the damage and its detail are
    // two texts, each translated.
    std::string badSectors(512, '\0');
    badSectors.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    badSectors.replace(30, 2, le16(7));
    const struct {
        std::string file;
        const char* english;
        const char* russian;
    } cases[] = {
        { std::string(4096, 'x'), "The file is not an Excel workbook.", "Файл не является книгой Excel." },
        { badSectors, "The workbook's container is damaged: unknown sector size.",
            "Контейнер книги Excel повреждён: неизвестный размер сектора." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        TArrayList base;
        EXPECT_EQ(importBytes(c.file, base).Detail.toStdString(), c.english);
        const WithoutEnglishPack russian;
        EXPECT_EQ(importBytes(c.file, base).Detail.toStdString(), c.russian);
    }
}

TEST(XlsDamage, TruncatedAtEveryPlaceIsRefusedOrReadWithinBounds)
{
    for (const char* name : { "formats.xls", "biff5.xls", "palette.xls" }) {
        const std::string whole = qltest::readFileBytes(fixture(QString::fromLatin1(name)));
        ASSERT_FALSE(whole.empty()) << name;
        int refused = 0;
        for (size_t size = 0; size < whole.size(); size += 37) {
            TArrayList base;
            const XlsOutcome outcome = importBytes(whole.substr(0, size), base);
            if (outcome.ok()) {
                ClearBase(base);
                continue;
            }
            ++refused;
            EXPECT_FALSE(outcome.Detail.isEmpty()) << name << " cut at " << size;
            EXPECT_TRUE(inEnglish(outcome.Detail.toStdString()))
                << name << " cut at " << size << ": " << outcome.Detail.toStdString();
            EXPECT_EQ(base.TableCount, 0);
        }
        // Cutting away the last sector always loses part of the stream or directory.
        expectRefused(whole.substr(0, whole.size() - 512));
        EXPECT_GT(refused, 0) << name;
    }
}

TEST(XlsDamage, StreamSectorsThatLoopAreRefused)
{
    std::string file = biff5Fixture();
    // The stream's chain goes 2 -> 3 -> ...; make sector 3 lead back to 2.
    put32(file, kFatOffset + 4 * 3, 2);
    expectRefused(file, "loop");
}

TEST(XlsDamage, DirectoryThatLoopsIsRefused)
{
    std::string file = biff5Fixture();
    put32(file, kFatOffset + 4 * 1, 1); // the directory sector leads to itself
    expectRefused(file, "directory");
}

TEST(XlsDamage, AllocationTableLargerThanTheFileIsRefused)
{
    std::string file = biff5Fixture();
    put32(file, 44, 0x00FFFFFF); // number of allocation table sectors
    expectRefused(file, "allocation table");
    file = biff5Fixture();
    put32(file, 76, 5000); // the first allocation table sector lies far beyond the end
    expectRefused(file, "allocation table");
}

TEST(XlsDamage, StreamSizeBeyondItsSectorsIsRefused)
{
    std::string file = biff5Fixture();
    // The Book entry (the second directory entry) claims more bytes than its chain holds.
    put32(file, 512 + 512 + 128 + 120, 9 * 512);
    expectRefused(file);
}

TEST(XlsDamage, RecordsRunningPastTheStreamAreRefused)
{
    std::string file = biff5Fixture();
    // The second record (CODEPAGE) claims 60000 bytes.
    file.replace(kStreamOffset + 12 + 2, 2, le16(60000));
    expectRefused(file, "damaged");
}

TEST(XlsDamage, SheetPositionsThatPointWrongAreRefused)
{
    Records globals;
    Records sheet;
    sheet.u16(0x0201, { 0, 0, 15 });
    const std::string good = biff8Workbook(globals, { { "A", sheet }, { "B", sheet } });
    TArrayList base;
    ASSERT_TRUE(importBytes(workbookFile(good), base).ok());
    ClearBase(base);

    // Find the BOUNDSHEET records and point them: back at the globals, into a record,
    // both at one place, past the end.
    const size_t first = good.find(std::string("\x85\x00", 2));
    const size_t second = good.find(std::string("\x85\x00", 2), first + 1);
    ASSERT_NE(second, std::string::npos);
    struct Case {
        const char* name;
        uint32_t a, b;
        const char* about;
    };
    const uint32_t sheetA = uint32_t(uint8_t(good[first + 4])) | (uint32_t(uint8_t(good[first + 5])) << 8);
    for (const Case& c : {
             Case { "at the globals", 0, sheetA + 100, "does not begin" },
             Case { "inside a record", sheetA + 2, sheetA + 40, "does not begin" },
             Case { "one place", sheetA, sheetA, "same place" },
             Case { "past the end", sheetA, 0x7FFFFFFF, "does not begin" },
         }) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        put32(bad, first + 4, c.a);
        put32(bad, second + 4, c.b);
        expectRefused(workbookFile(bad), c.about);
    }
}

TEST(XlsDamage, SheetWithoutItsEndIsRefused)
{
    Records globals;
    Records sheet;
    sheet.u16(0x0201, { 0, 0, 15 });
    std::string stream = biff8Workbook(globals, { { "A", sheet } });
    stream.resize(stream.size() - 4); // drop the sheet's EOF
    expectRefused(workbookFile(stream), "end record");
}

TEST(XlsDamage, StringCountsAndLengthsBeyondTheRecordAreRefused)
{
    Records sheet;
    sheet.add(0x00FD, le16(0) + le16(0) + le16(15) + le32(0));
    // A shared-string table that claims four billion strings holds one: read within bounds.
    {
        Records globals;
        globals.add(0x00FC, le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + biff8String("one"));
        TArrayList base;
        const XlsOutcome outcome = importBytes(workbookFile(biff8Workbook(globals, { { "S", sheet } })), base);
        ASSERT_TRUE(outcome.ok()) << outcome.Detail.toStdString();
        EXPECT_EQ(entryAt(base, 0, 0, 0).Text, "one");
        ClearBase(base);
    }
    // A string longer than its record and every CONTINUE after it.
    {
        Records globals;
        globals.add(0x00FC, le32(1) + le32(1) + le16(5000) + '\0' + "short").add(0x003C, std::string("\0more", 5));
        expectRefused(workbookFile(biff8Workbook(globals, { { "S", sheet } })), "string");
    }
    // Formatting runs and a phonetic block that claim more bytes than there are.
    {
        Records globals;
        globals.add(0x00FC, le32(1) + le32(1) + le16(1) + '\x0C' + le16(0xFFFF) + le32(0xFFFFFFF0) + "x");
        expectRefused(workbookFile(biff8Workbook(globals, { { "S", sheet } })), "damaged");
    }
    // A cell naming a string the table does not have.
    {
        Records globals;
        globals.add(0x00FC, le32(1) + le32(1) + biff8String("one"));
        Records bad;
        bad.add(0x00FD, le16(0) + le16(0) + le16(15) + le32(7));
        expectRefused(workbookFile(biff8Workbook(globals, { { "S", bad } })), "text 8 of 1");
    }
    // A merged-area list longer than its record.
    {
        Records bad;
        bad.add(0x00E5, le16(1000) + le16(0) + le16(1) + le16(0) + le16(1));
        expectRefused(workbookFile(biff8Workbook(Records(), { { "S", bad } })), "merged");
    }
    // Rows of cells whose record does not hold whole entries.
    {
        Records bad;
        bad.add(0x00BD, le16(0) + le16(0) + le16(15) + le32(2) + le16(15) + le16(1));
        expectRefused(workbookFile(biff8Workbook(Records(), { { "S", bad } })), "damaged");
    }
}

TEST(XlsDamage, LimitsAreNeverCrossedSilently)
{
    // A cell beyond column 256.
    {
        Records sheet;
        sheet.u16(0x0201, { 0, 300, 15 });
        expectRefused(workbookFile(biff8Workbook(Records(), { { "Wide", sheet } })), "column 256");
    }
    // More worksheets than a base holds.
    {
        Records sheet;
        std::vector<std::pair<std::string, Records>> sheets;
        for (int i = 0; i < 256; ++i)
            sheets.emplace_back("S" + std::to_string(i), sheet);
        expectRefused(workbookFile(biff8Workbook(Records(), sheets)), "256 worksheets");
    }
    // A sheet whose used area is larger than the import allows.
    {
        Records sheet;
        sheet.u16(0x0201, { 5000, 200, 15 });
        const std::string file = workbookFile(biff8Workbook(Records(), { { "Far", sheet } }));
        TArrayList base;
        InitBase(base);
        XlsImportLimits limits;
        limits.maxCells = 100000;
        const XlsOutcome outcome = ImportXlsBytes(file, 1, base, limits);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.Detail.toStdString().find("too large"), std::string::npos) << outcome.Detail.toStdString();
        // Within the default bound it is read: 201 columns by 5,001 rows.
        ASSERT_TRUE(importBytes(file, base).ok());
        EXPECT_EQ(base.Tables[0].ColCount, 201);
        EXPECT_EQ(base.Tables[0].RowCount, 5001);
        ClearBase(base);
    }
    // More cell records than the bound, however small each one is.
    {
        Records sheet;
        for (int i = 0; i < 20; ++i)
            sheet.u16(0x0201, { 0, 0, 15 });
        TArrayList base;
        InitBase(base);
        XlsImportLimits limits;
        limits.maxCells = 10;
        const XlsOutcome outcome
            = ImportXlsBytes(workbookFile(biff8Workbook(Records(), { { "S", sheet } })), 1, base, limits);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.Detail.toStdString().find("too many cells"), std::string::npos)
            << outcome.Detail.toStdString();
    }
    // A file larger than the bound is not even opened as a workbook.
    {
        TArrayList base;
        InitBase(base);
        XlsImportLimits limits;
        limits.maxFileBytes = 100;
        EXPECT_FALSE(ImportXls(fixture(QStringLiteral("formats.xls")), 1, base, limits).ok());
    }
}

TEST(XlsDamage, PasswordProtectedAndUnknownKindsAreRefused)
{
    Records globals;
    globals.add(0x002F, le16(1) + std::string(52, '\0'));
    expectRefused(workbookFile(biff8Workbook(globals, { { "S", Records() } })), "password");

    // A workbook with only a chart sheet has nothing to import.
    std::string stream = biff8Workbook(Records(), { { "Chart", Records() } });
    const size_t bound = stream.find(std::string("\x85\x00", 2));
    stream[bound + 4 + 5] = 2; // sheet type: chart
    expectRefused(workbookFile(stream), "no worksheets");

    TArrayList base;
    EXPECT_FALSE(importBytes(qltest::readFileBytes(fixture(QStringLiteral("formats.xls"))), base, 4).ok());
}

TEST(XlsDamage, ContinueRecordsWithNothingInThemEndWithinBounds)
{
    // A string split over many empty CONTINUE records and then cut: refused, no loop.
    Records globals;
    globals.add(0x00FC, le32(1) + le32(1) + le16(3) + '\0' + "a");
    for (int i = 0; i < 1000; ++i)
        globals.add(0x003C, "");
    Records sheet;
    sheet.add(0x00FD, le16(0) + le16(0) + le16(15) + le32(0));
    expectRefused(workbookFile(biff8Workbook(globals, { { "S", sheet } })), "string");
}

} // namespace
