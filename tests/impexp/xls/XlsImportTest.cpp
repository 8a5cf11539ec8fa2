// Importing the fixtures that make_fixtures.py wrote with python3-xlwt (BIFF8) and by hand
// (Excel 5 byte strings): tables, sizes, values and every format the import carries.
#include "XlsTestSupport.h"

#include "TestSupport.h"
#include "XLColors.h"
#include "AnsiText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace ql;
using namespace xlstest;

namespace {

constexpr uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8;
constexpr uint8_t kHaLeft = 0, kHaRight = 1, kHaCenter = 2;
constexpr uint8_t kVaTop = 0, kVaBottom = 1, kVaCenter = 2;

class FormatsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_base = new TArrayList(importFixture(QStringLiteral("formats.xls"))); }
    static void TearDownTestSuite()
    {
        ClearBase(*s_base);
        delete s_base;
    }
    static const TArrayList& base() { return *s_base; }
    static const TFormating& format(int col, int row)
    {
        const TGridObj* obj = objAt(*s_base, 0, col, row);
        EXPECT_NE(obj, nullptr);
        EXPECT_NE(obj->Formating, nullptr);
        return *obj->Formating;
    }
    static TArrayList* s_base;
};
TArrayList* FormatsFixture::s_base = nullptr;

TEST_F(FormatsFixture, ThreeSheetsBecomeThreeTablesOfTheirUsedSize)
{
    ASSERT_EQ(base().TableCount, 3);
    EXPECT_EQ(base().WithFormatting, 1);
    EXPECT_EQ(base().ReadOnlyLock, 0);
    EXPECT_EQ(base().StorageMode, TStorageMode::Ordinary);
    EXPECT_EQ(base().Tables[0].Name, "Formats");
    EXPECT_EQ(base().Tables[1].Name, ansi("Второй"));
    EXPECT_EQ(base().Tables[2].Name, "Empty");

    const TTableObj& first = base().Tables[0];
    EXPECT_EQ(first.ColCount, 5);
    EXPECT_EQ(first.RowCount, 5);
    EXPECT_EQ(first.CellCount, 25);
    EXPECT_EQ(first.HasTitles, 0);
    EXPECT_EQ(base().Lists[0]->size(), 25u);
    // Widths in 1/256 character divided by 42; a column without its own width counts 2500.
    EXPECT_EQ(first.ColWidths, (std::vector<int32_t> { 5000 / 42, 2500 / 42, 3000 / 42, 59, 59 }));
    EXPECT_EQ(first.RowHeights, std::vector<int32_t>(5, 18));

    // An empty sheet is one empty cell.
    const TTableObj& empty = base().Tables[2];
    EXPECT_EQ(empty.ColCount, 1);
    EXPECT_EQ(empty.RowCount, 1);
    ASSERT_EQ(base().Lists[2]->size(), 1u);
    EXPECT_TRUE(entryAt(base(), 2, 0, 0).Text.empty());
    EXPECT_EQ(entryAt(base(), 2, 0, 0).Object, nullptr);
}

TEST_F(FormatsFixture, BoldRedArialWithThinLeftBorder)
{
    EXPECT_EQ(entryAt(base(), 0, 0, 0).Text, "Bold red");
    const TFormating& f = format(0, 0);
    EXPECT_EQ(f.Fonts.Name, "Arial");
    EXPECT_EQ(f.Fonts.Size, 10);
    EXPECT_EQ(f.Fonts.Style, kBold);
    EXPECT_EQ(f.Fonts.Color, clRed);
    EXPECT_EQ(f.Fonts.Charset, 1);
    EXPECT_EQ(f.BorderStyles[kLeft], 1);
    EXPECT_EQ(f.BorderColors[kLeft], clBlue);
    EXPECT_EQ(f.BorderStyles[kTop], 0);
    EXPECT_EQ(f.BorderStyles[kRight], 0);
    EXPECT_EQ(f.BorderStyles[kBottom], 0);
    // No pattern is no colour; sides beyond the outer four stay empty.
    EXPECT_EQ(f.Color, clNone);
    for (int side = 4; side < kBorderSides; ++side)
        EXPECT_EQ(f.BorderStyles[size_t(side)], 0);

    const TGridObj* obj = objAt(base(), 0, 0, 0);
    EXPECT_EQ(obj->CellKind, TCellKind::Memo);
    EXPECT_EQ(obj->Protected, 0);
    EXPECT_TRUE(obj->Formula.empty());
    EXPECT_EQ(obj->SharedFormat, -1);
    EXPECT_EQ(obj->MergeRect, (TMergeRect { -1, -1, -1, -1 }));
}

TEST_F(FormatsFixture, LineStylesMapToWidths)
{
    struct Case {
        int col, side, width;
    };
    // B1 double bottom, C1 thick top, D1 medium right and dashed left.
    for (const Case& c : { Case { 1, kBottom, 3 }, Case { 2, kTop, 3 }, Case { 3, kRight, 2 }, Case { 3, kLeft, 1 } }) {
        SCOPED_TRACE(testing::Message() << "column " << c.col << " side " << c.side);
        EXPECT_EQ(format(c.col, 0).BorderStyles[size_t(c.side)], c.width);
    }
    EXPECT_EQ(format(1, 0).BorderColors[kBottom], clBlue);
}

TEST_F(FormatsFixture, FillComesOnlyFromSolidPatterns)
{
    EXPECT_EQ(format(0, 1).Color, clSilver);
    EXPECT_EQ(format(1, 1).Color, clNone); // a 50% grey pattern of red
    EXPECT_EQ(format(4, 4).Color, clYellow); // on a cell without text
    EXPECT_TRUE(entryAt(base(), 0, 4, 4).Text.empty());
}

TEST_F(FormatsFixture, ValuesAsTextAndNumberFormats)
{
    struct Case {
        int col, row;
        const char* text;
        const char* numberFormat;
    };
    for (const Case& c : {
             Case { 2, 1, "3.5", "0.00" },
             Case { 3, 1, "1234567", "#,##0" },
             Case { 4, 1, "-1.25E-7", "" },
             Case { 3, 4, "True", "" },
             Case { 0, 0, "Bold red", "" },
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(entryAt(base(), 0, c.col, c.row).Text, c.text);
        EXPECT_EQ(objAt(base(), 0, c.col, c.row)->Format, c.numberFormat);
    }
    EXPECT_EQ(entryAt(base(), 0, 1, 4).Text, ansi("Привет, мир"));
    // Line breaks are kept as LF; the base's readers show CR LF.
    EXPECT_EQ(entryAt(base(), 0, 2, 4).Text, "line1\nline2");
    EXPECT_EQ(GetCellText(base().Lists[0], 2, 4, 5), "line1\r\nline2");
}

TEST_F(FormatsFixture, AlignmentsAndIndent)
{
    EXPECT_EQ(format(2, 2).HorzAlign, kHaCenter);
    EXPECT_EQ(format(2, 2).VertAlign, kVaCenter);
    EXPECT_EQ(format(3, 2).HorzAlign, kHaRight);
    EXPECT_EQ(format(3, 2).VertAlign, kVaBottom);
    EXPECT_EQ(format(4, 2).HorzAlign, kHaLeft);
    EXPECT_EQ(format(4, 2).VertAlign, kVaTop);
    EXPECT_EQ(format(4, 2).Indent, 2);
    // General alignment reads as left.
    EXPECT_EQ(format(0, 0).HorzAlign, kHaLeft);
}

TEST_F(FormatsFixture, FontStylesSizeAndCharset)
{
    const TFormating& f = format(0, 4);
    EXPECT_EQ(f.Fonts.Name, "Times New Roman");
    EXPECT_EQ(f.Fonts.Size, 14);
    EXPECT_EQ(f.Fonts.Style, kItalic | kUnderline | kStrikeOut);
    EXPECT_EQ(f.Fonts.Charset, 204);
    // The automatic font colour is black.
    EXPECT_EQ(f.Fonts.Color, clBlack);
}

TEST_F(FormatsFixture, MergedAreaKeepsItsSizeOnItsTopLeftCell)
{
    // A3:B4 in the workbook: columns 0..1, rows 2..3 inclusive.
    const TGridObj* topLeft = objAt(base(), 0, 0, 2);
    ASSERT_NE(topLeft, nullptr);
    EXPECT_EQ(topLeft->MergeRect, (TMergeRect { 0, 2, 2, 4 }));
    EXPECT_EQ(topLeft->MergeRect.Right - topLeft->MergeRect.Left, 2);
    EXPECT_EQ(topLeft->MergeRect.Bottom - topLeft->MergeRect.Top, 2);
    for (auto [col, row] : { std::pair { 1, 2 }, std::pair { 0, 3 }, std::pair { 1, 3 } })
        EXPECT_EQ(objAt(base(), 0, col, row)->MergeRect, (TMergeRect { -1, -1, -1, -1 }));
}

TEST_F(FormatsFixture, PositionsWithoutCellsAreEmptyEntries)
{
    // E1 and row 4 right of the merge hold no cell in the workbook.
    for (auto [col, row] : { std::pair { 4, 0 }, std::pair { 2, 3 }, std::pair { 4, 3 } }) {
        EXPECT_TRUE(entryAt(base(), 0, col, row).Text.empty());
        EXPECT_EQ(entryAt(base(), 0, col, row).Object, nullptr);
    }
}

TEST(XlsImport, MergedAreaAtTheOriginKeepsItsSize)
{
    TArrayList base = importFixture(QStringLiteral("formats.xls"));
    // A1:B2 of the second sheet: two columns and two rows.
    const TGridObj* topLeft = objAt(base, 1, 0, 0);
    ASSERT_NE(topLeft, nullptr);
    EXPECT_EQ(entryAt(base, 1, 0, 0).Text, "A1:B2");
    EXPECT_EQ(topLeft->MergeRect, (TMergeRect { 0, 0, 2, 2 }));
    EXPECT_EQ(objAt(base, 1, 1, 1)->MergeRect, (TMergeRect { -1, -1, -1, -1 }));
    ClearBase(base);
}

TEST(XlsImport, StorageModeByItsNumber)
{
    const std::string file = qltest::readFileBytes(fixture(QStringLiteral("formats.xls")));
    ASSERT_FALSE(file.empty());
    const struct {
        int number;
        std::optional<TStorageMode> mode;
    } cases[] = {
        { 1, TStorageMode::Ordinary },
        { 2, TStorageMode::FixedLength },
        { 3, TStorageMode::SharedFormats },
        { 0, std::nullopt },
        { 4, std::nullopt },
        { -1, std::nullopt },
        // Cut to a byte it would be 1: a number is never narrowed into a mode.
        { 257, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TArrayList base;
        const XlsOutcome outcome = importBytes(file, base, c.number);
        if (c.mode) {
            ASSERT_TRUE(outcome.ok()) << outcome.Detail.toStdString();
            EXPECT_EQ(base.StorageMode, *c.mode);
        } else {
            EXPECT_FALSE(outcome.ok());
            EXPECT_EQ(outcome.Detail.toStdString(), "Unknown storage mode " + std::to_string(c.number) + ".");
            EXPECT_EQ(base.TableCount, 0);
        }
        ClearBase(base);
    }
}

TEST(XlsImport, StorageModeThreeSharesEqualFormatsThroughTheBaseFile)
{
    TArrayList base = importFixture(QStringLiteral("formats.xls"), 3);
    ASSERT_EQ(base.TableCount, 3);
    EXPECT_EQ(base.StorageMode, TStorageMode::SharedFormats);
    const TCellListPtr& list = base.Lists[1];
    ASSERT_EQ(base.Tables[1].ColCount, 2);
    ASSERT_EQ(base.Tables[1].RowCount, 4);
    // Entries 0..3 are the merged A1:B2 in the plain format; x (4), y (6) and w (7) share the
    // bold red font; z (5) has a fill of its own. Equal formats find their owner column by
    // column, so B1 shares A1's.
    const int expected[] = { -1, 0, 0, 0, -1, -1, 4, 4 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(SharedFormatOf(list, i), expected[i]) << "entry " << i;
    for (int i : { 6, 7 }) {
        const TGridObj* shared = GetCellObjAt(list, i);
        ASSERT_NE(shared->Formating, nullptr);
        EXPECT_TRUE(SameFormat(*shared->Formating, *GetCellObjAt(list, 4)->Formating));
        // The owner is one that the base's own comparison finds equal.
        const int found = FindEqualFormat(list, *shared->Formating, i);
        ASSERT_GE(found, 0);
        EXPECT_TRUE(SameFormat(*GetCellObjAt(list, found)->Formating, *shared->Formating));
    }
    EXPECT_FALSE(SameFormat(*GetCellObjAt(list, 5)->Formating, *GetCellObjAt(list, 4)->Formating));

    // Written and read back, the shared cells still store only a reference.
    std::string bytes;
    ASSERT_TRUE(WriteBaseBytes(base, bytes));
    TArrayList loaded;
    InitBase(loaded);
    ASSERT_TRUE(ReadBaseBytes(bytes, loaded));
    EXPECT_EQ(SharedFormatOf(loaded.Lists[1], 6), 4);
    EXPECT_EQ(SharedFormatOf(loaded.Lists[1], 7), 4);
    EXPECT_EQ(GetCellObjAt(loaded.Lists[1], 7)->Formating->Fonts.Color, clRed);
    EXPECT_EQ(GetCellObj(loaded.Lists[0], 0, 2, 5)->MergeRect, (TMergeRect { 0, 2, 2, 4 }));
    ClearBase(base);
    ClearBase(loaded);
}

TEST(XlsImport, StorageModeTwoGetsLengthsThatCutNothing)
{
    TArrayList base = importFixture(QStringLiteral("formats.xls"), 2);
    EXPECT_EQ(base.StorageMode, TStorageMode::FixedLength);
    EXPECT_GE(base.FontNameLength, int32_t(std::string("Times New Roman").size()));
    EXPECT_GE(base.FormatLength, 30);
    EXPECT_GT(base.FormulaLength, 0);
    ASSERT_EQ(base.Tables[0].FieldLengths.size(), 5u);

    std::string bytes;
    ASSERT_TRUE(WriteBaseBytes(base, bytes));
    TArrayList loaded;
    InitBase(loaded);
    ASSERT_TRUE(ReadBaseBytes(bytes, loaded));
    EXPECT_EQ(GetCellObjAt(loaded.Lists[0], 0 + 4 * 5)->Formating->Fonts.Name, "Times New Roman");
    EXPECT_EQ(GetCellObjAt(loaded.Lists[0], 3 + 1 * 5)->Format, "#,##0");
    EXPECT_EQ(loaded.Lists[0]->at(1 + 4 * 5).Text, ansi("Привет, мир"));
    ClearBase(base);
    ClearBase(loaded);
}

TEST(XlsImport, LongTextsGetWideEnoughFieldsInStorageModeTwo)
{
    const std::string text(700, 'a');
    Records globals;
    globals.add(0x00FC, le32(1) + le32(1) + biff8String(text));
    Records sheet;
    sheet.add(0x00FD, le16(0) + le16(1) + le16(15) + le32(0));
    TArrayList base;
    ASSERT_TRUE(importBytes(workbookFile(biff8Workbook(globals, { { "S", sheet } })), base, 2).ok());
    EXPECT_EQ(base.Tables[0].FieldLengths, (std::vector<int32_t> { 200, 700 }));
    ClearBase(base);
}

TEST(XlsImport, WorkbookPaletteWinsOverTheDefault)
{
    TArrayList base = importFixture(QStringLiteral("palette.xls"));
    const TFormating& f = *objAt(base, 0, 0, 0)->Formating;
    // Index 10 (red by default) and 33 (a default magenta) are the workbook's own colours.
    EXPECT_EQ(f.Fonts.Color, MakeColor(0x12, 0x34, 0x56));
    EXPECT_EQ(f.Color, MakeColor(251, 228, 228));
    ClearBase(base);
}

TEST(XlsImport, ExcelFiveByteStringsAndFormats)
{
    TArrayList base = importFixture(QStringLiteral("biff5.xls"));
    ASSERT_EQ(base.TableCount, 1);
    EXPECT_EQ(base.Tables[0].Name, ansi("Лист1"));
    EXPECT_EQ(base.Tables[0].ColCount, 3);
    EXPECT_EQ(base.Tables[0].RowCount, 3);

    struct Case {
        int col, row;
        const char* utf8;
    };
    for (const Case& c : { Case { 0, 0, "Привет" }, Case { 1, 0, "2.5" }, Case { 2, 0, "12345" },
             Case { 0, 1, "Итого" }, Case { 1, 1, "#DIV/0!" }, Case { 1, 2, "" }, Case { 2, 2, "" } }) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(entryAt(base, 0, c.col, c.row).Text, ansi(c.utf8));
    }

    const TFormating& f = *objAt(base, 0, 0, 0)->Formating;
    EXPECT_EQ(f.Fonts.Name, "Courier New");
    EXPECT_EQ(f.Fonts.Size, 12);
    EXPECT_EQ(f.Fonts.Style, kBold);
    EXPECT_EQ(f.Fonts.Color, clBlue);
    EXPECT_EQ(f.Fonts.Charset, 204);
    EXPECT_EQ(objAt(base, 0, 0, 0)->Format, "0.000");
    EXPECT_EQ(f.BorderStyles[kLeft], 1);
    EXPECT_EQ(f.BorderColors[kLeft], clRed);
    EXPECT_EQ(f.BorderStyles[kTop], 3); // double
    EXPECT_EQ(f.BorderStyles[kRight], 3); // thick
    EXPECT_EQ(f.BorderStyles[kBottom], 2); // medium
    EXPECT_EQ(f.Color, clSilver);
    EXPECT_EQ(f.HorzAlign, kHaRight);
    EXPECT_EQ(f.VertAlign, kVaCenter);
    // The empty cells of the MULBLANK record carry the same format.
    EXPECT_TRUE(SameFormat(*objAt(base, 0, 2, 2)->Formating, f));
    // A3 holds no cell.
    EXPECT_EQ(entryAt(base, 0, 0, 2).Object, nullptr);
    ClearBase(base);
}

TEST(XlsImport, MergedAreaBeyondTheLastCellWidensTheTable)
{
    Records globals;
    Records sheet;
    sheet.u16(0x0201, { 0, 0, 15 });
    // B2:D6 merged, but only A1 holds a cell.
    sheet.add(0x00E5, le16(1) + le16(1) + le16(5) + le16(1) + le16(3));
    TArrayList base;
    ASSERT_TRUE(importBytes(workbookFile(biff8Workbook(globals, { { "S", sheet } })), base).ok());
    EXPECT_EQ(base.Tables[0].ColCount, 4);
    EXPECT_EQ(base.Tables[0].RowCount, 6);
    // The merged area's top-left position gets an object to carry it.
    const TGridObj* topLeft = objAt(base, 0, 1, 1);
    ASSERT_NE(topLeft, nullptr);
    EXPECT_EQ(topLeft->MergeRect, (TMergeRect { 1, 1, 4, 6 }));
    ClearBase(base);
}

TEST(XlsImport, TextAcrossContinueRecordsChangingWidth)
{
    // A shared string of 10 characters: 4 narrow in the SST record, then 6 wide in CONTINUE.
    std::string sst = le32(1) + le32(1) + le16(10) + '\0' + "abcd";
    std::string more = std::string(1, '\x01');
    for (char16_t c : u"ЖЗИЙКЛ")
        if (c)
            more += le16(c);
    Records globals;
    globals.add(0x00FC, sst).add(0x003C, more);
    Records sheet;
    sheet.add(0x00FD, le16(0) + le16(0) + le16(15) + le32(0));
    TArrayList base;
    const XlsOutcome outcome = importBytes(workbookFile(biff8Workbook(globals, { { "S", sheet } })), base);
    ASSERT_TRUE(outcome.ok()) << outcome.Detail.toStdString();
    EXPECT_EQ(entryAt(base, 0, 0, 0).Text, ansi("abcdЖЗИЙКЛ"));
    ClearBase(base);
}

} // namespace

namespace {

// A cell format of font 0 with the number format of the given index.
std::string xfOfFormat(uint16_t format)
{
    return le16(0) + le16(format) + le16(1) + std::string(1, '\x20') + std::string(3, '\0') + le32(0) + le32(0)
        + le16(0x20C0);
}

std::string numberCell(uint16_t row, uint16_t col, uint16_t xf, double value)
{
    return le16(row) + le16(col) + le16(xf) + leDouble(value);
}

} // namespace

// A number that a date or time format shows arrives by the imports' one value rule, in either
// date system of a workbook; the number format stays with the cell. Other numbers, and numbers
// that are no day, stay numbers.
TEST(XlsImport, DatesByTheOneValueRule)
{
    Records globals;
    globals.add(0x041E, le16(164) + biff8String("dd.mm.yyyy hh:mm"));
    globals.add(0x041E, le16(165) + biff8String("0.00\"d\""));
    globals.add(0x041E, le16(166) + biff8String("[h]:mm"));
    globals.add(0x041E, le16(167) + biff8String("[Red]0.00"));
    // Cell formats 16.. : built-in m/d/yy, the four above, built-in m/d/yy h:mm, general.
    for (const uint16_t format : { 14, 164, 165, 166, 167, 22, 0 })
        globals.add(0x00E0, xfOfFormat(format));
    struct Case {
        const char* name;
        uint16_t xf;
        double value;
        const char* text;
    };
    const Case cases1900[] = {
        { "the first of March 1900", 16, 61, "01.03.1900" },
        { "the day 1900 never had", 16, 60, "29.02.1900" },
        { "the day before it", 16, 59, "28.02.1900" },
        { "the first day", 16, 1, "01.01.1900" },
        { "a date and a time", 17, 45000.5, "15.03.2023 12:00:00" },
        { "a time a hair off the second", 21, 45000.25000000001, "15.03.2023 06:00:00" },
        // A value below one day is a time of day, not a day of 1899.
        { "a time alone", 19, 0.75, "18:00:00" },
        { "a time alone in a date and time format", 17, 13.75 / 24, "13:45:00" },
        { "a quoted d is no day", 18, 3.5, "3.5" },
        { "a colour is no date", 20, 3.5, "3.5" },
        { "the general format", 22, 61, "61" },
        { "before the first day", 16, -1, "-1" },
        { "after the last year", 16, 3000000, "3000000" },
    };
    Records sheet;
    for (size_t i = 0; i < std::size(cases1900); ++i)
        sheet.add(0x0203, numberCell(uint16_t(i), 0, cases1900[i].xf, cases1900[i].value));
    TArrayList base;
    ASSERT_TRUE(importBytes(workbookFile(biff8Workbook(globals, { { "Dates", sheet } })), base).ok());
    for (size_t i = 0; i < std::size(cases1900); ++i) {
        SCOPED_TRACE(cases1900[i].name);
        EXPECT_EQ(entryAt(base, 0, 0, int(i)).Text, cases1900[i].text);
    }
    // Date formats are kept in the letters the editor shows dates with (its minute is "n").
    EXPECT_EQ(objAt(base, 0, 0, 0)->Format, "m/d/yy");
    EXPECT_EQ(objAt(base, 0, 0, 4)->Format, "dd.mm.yyyy hh:nn");
    EXPECT_EQ(objAt(base, 0, 0, 6)->Format, "h:nn");
    EXPECT_EQ(objAt(base, 0, 0, 8)->Format, "0.00\"d\"");
    ClearBase(base);

    // The 1904 date system counts from its first day.
    Records globals1904 = globals;
    globals1904.u16(0x0022, { 1 });
    Records days;
    days.add(0x0203, numberCell(0, 0, 16, 0));
    days.add(0x0203, numberCell(1, 0, 17, 1.5));
    days.add(0x0203, numberCell(2, 0, 17, 13.75 / 24));
    ASSERT_TRUE(importBytes(workbookFile(biff8Workbook(globals1904, { { "Days", days } })), base).ok());
    EXPECT_EQ(entryAt(base, 0, 0, 0).Text, "01.01.1904");
    EXPECT_EQ(entryAt(base, 0, 0, 1).Text, "02.01.1904 12:00:00");
    // The same shown time gives the same text in either system.
    EXPECT_EQ(entryAt(base, 0, 0, 2).Text, "13:45:00");
    ClearBase(base);
}

// Numbers are rounded once to 15 significant digits, from their exact value; a text keeps its
// line breaks, a lone CR as one (a CR LF is one break, as the base keeps it: LF).
TEST(XlsImport, NumbersRoundOnceAndEveryLineBreakStays)
{
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        { -279447.09637509949971, "-279447.096375099" }, // was -279447.0963751: rounded at 18 digits, then at 15
        { 0.1, "0.1" },
        { 1e20, "1E20" },
        { 123456789012345678.0, "1.23456789012346E17" },
        { 2.0 / 3.0, "0.666666666666667" },
        { -0.5, "-0.5" },
    };
    const char* texts[][2] = {
        { "cr\ronly", "cr\nonly" },
        { "crlf\r\nline", "crlf\nline" },
        { "lf\nline", "lf\nline" },
        { "ends\r", "ends\n" },
        { "\r\r\n", "\n\n" },
    };
    Records globals;
    std::string sst = le32(uint32_t(std::size(texts))) + le32(uint32_t(std::size(texts)));
    for (const auto& t : texts)
        sst += biff8String(t[0]);
    globals.add(0x00FC, sst);
    Records sheet;
    for (size_t i = 0; i < std::size(numbers); ++i)
        sheet.add(0x0203, numberCell(uint16_t(i), 0, 15, numbers[i].value));
    for (size_t i = 0; i < std::size(texts); ++i)
        sheet.add(0x00FD, le16(uint16_t(i)) + le16(1) + le16(15) + le32(uint32_t(i)));
    TArrayList base;
    const XlsOutcome outcome = importBytes(workbookFile(biff8Workbook(globals, { { "S", sheet } })), base);
    ASSERT_TRUE(outcome.ok()) << outcome.Detail.toStdString();
    for (size_t i = 0; i < std::size(numbers); ++i) {
        SCOPED_TRACE(numbers[i].text);
        EXPECT_EQ(entryAt(base, 0, 0, int(i)).Text, numbers[i].text);
    }
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entryAt(base, 0, 1, int(i)).Text, texts[i][1]);
    }
    ClearBase(base);
}

// A sheet's print titles that are exactly its first row (and first column) are the table's
// titles, in whichever form the name's formula gives them; any other print titles leave the
// cells as data.
TEST(XlsImport, PrintTitlesOfTheFirstRowAndColumnAreTheTitles)
{
    const auto area = [](uint16_t firstRow, uint16_t lastRow, uint16_t firstCol, uint16_t lastCol) {
        return std::string(1, '\x3B') + le16(0) + le16(firstRow) + le16(lastRow) + le16(firstCol) + le16(lastCol);
    };
    const auto printTitles = [](uint16_t sheet, const std::string& formula) {
        return le16(0x0020) + std::string(1, '\0') + std::string(1, '\1') + le16(uint32_t(formula.size())) + le16(0)
            + le16(sheet) + le32(0) + std::string(1, '\0') + std::string(1, '\x07') + formula;
    };
    const std::string rows = area(0, 0, 0, 0xFF);
    const std::string cols = area(0, 0xFFFF, 0, 0);
    const std::string both = std::string(1, '\x29') + le16(23) + cols + rows + std::string(1, '\x10');
    Records globals;
    globals.add(0x0018, printTitles(2, rows));
    globals.add(0x0018, printTitles(3, both + std::string(1, '\x15'))); // in brackets, as LibreOffice writes
    globals.add(0x0018, printTitles(4, area(0, 1, 0, 0xFF))); // two rows: not the titles
    globals.add(0x0018, printTitles(5, std::string(1, '\x17') + "??")); // a formula of another kind
    Records sheet;
    for (uint16_t r = 0; r < 3; ++r)
        for (uint16_t c = 0; c < 3; ++c)
            sheet.add(0x0204, le16(r) + le16(c) + le16(15) + biff8String(std::string(1, char('a' + c)) + char('0' + r)));
    TArrayList base;
    ASSERT_TRUE(importBytes(
        workbookFile(biff8Workbook(
            globals, { { "Plain", sheet }, { "Row", sheet }, { "Both", sheet }, { "Two", sheet }, { "Odd", sheet } })),
        base)
                    .ok());
    ASSERT_EQ(base.TableCount, 5);
    for (const int t : { 0, 3, 4 }) {
        SCOPED_TRACE(t);
        EXPECT_EQ(base.Tables[size_t(t)].HasTitles, 0);
        EXPECT_EQ(base.Tables[size_t(t)].RowCount, 3);
        EXPECT_EQ(entryAt(base, t, 0, 0).Text, "a0");
    }
    const TTableObj& row = base.Tables[1];
    EXPECT_EQ(row.HasTitles, 1);
    EXPECT_EQ(row.ColCount, 3);
    EXPECT_EQ(row.RowCount, 2);
    EXPECT_EQ(row.ColTitles, (std::vector<AnsiString> { "", "a0", "b0", "c0" }));
    EXPECT_EQ(row.RowTitles, (std::vector<AnsiString> { "", "" }));
    EXPECT_EQ(entryAt(base, 1, 0, 0).Text, "a1");
    const TTableObj& both2 = base.Tables[2];
    EXPECT_EQ(both2.HasTitles, 1);
    EXPECT_EQ(both2.ColCount, 2);
    EXPECT_EQ(both2.RowCount, 2);
    EXPECT_EQ(both2.ColTitles, (std::vector<AnsiString> { "a0", "b0", "c0" }));
    EXPECT_EQ(both2.RowTitles, (std::vector<AnsiString> { "a1", "a2" }));
    EXPECT_EQ(entryAt(base, 2, 0, 0).Text, "b1");
    EXPECT_EQ(entryAt(base, 2, 1, 1).Text, "c2");
    ClearBase(base);
}
