// The fixed tables of the conversion: colours to palette indexes, line styles and widths,
// alignments, and sheet names made valid.
#include "SheetNames.h"
#include "XlsMappings.h"
#include "XlsPalette.h"

#include "XLColors.h"

#include <gtest/gtest.h>
#include <set>

using namespace ql;

using namespace ql::xls;

namespace {

// The conversion's own colour constants are the grid's.
static_assert(kNoColor == clNone);
static_assert(kBlack == clBlack);

TEST(XlsPalette, NamedColoursTakeTheirFixedIndex)
{
    struct Case {
        const char* name;
        TColor color;
        int index;
    };
    for (const Case& c : {
             Case { "black", clBlack, 8 },
             Case { "maroon", clMaroon, 16 },
             Case { "red", clRed, 10 },
             Case { "green", clGreen, 17 },
             Case { "olive", clOlive, 19 },
             Case { "lime", clLime, 11 },
             Case { "yellow", clYellow, 13 },
             Case { "navy", clNavy, 18 },
             Case { "purple", clPurple, 36 },
             Case { "teal", clTeal, 21 },
             Case { "gray", clGray, 23 },
             Case { "silver", clSilver, 22 },
             Case { "blue", clBlue, 12 },
             Case { "fuchsia", clFuchsia, 33 },
             Case { "aqua", clAqua, 15 },
             Case { "none", clNone, 64 },
             Case { "window (a system colour)", clWindow, 64 },
             Case { "button face (a system colour)", clBtnFace, 64 },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colorToXlsIndex(c.color), c.index);
        // A named colour comes back unchanged through the default palette.
        if (c.index != kAutomaticIndex) {
            EXPECT_EQ(Palette().colorOf(c.index, clNone), c.color);
        }
    }
}

TEST(XlsPalette, OtherColoursTakeTheNearestEntry)
{
    struct Case {
        const char* name;
        TColor color;
        int index;
    };
    for (const Case& c : {
             Case { "almost white", MakeColor(250, 250, 250), 9 },
             Case { "dark red", MakeColor(200, 0, 0), 10 },
             Case { "periwinkle exactly", MakeColor(0x99, 0x99, 0xFF), 24 },
             Case { "orange exactly", MakeColor(0xFF, 0x99, 0x00), 52 },
             Case { "dark grey", MakeColor(0x30, 0x30, 0x30), 63 },
             // Ties go to the lowest index: 16 and 37 are both maroon.
             Case { "maroon plus one", MakeColor(0x81, 0, 0), 16 },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colorToXlsIndex(c.color), c.index);
    }
}

// A workbook's own palette: colours the default one lacks take entries no colour of the
// workbook needs, from the last one down; named and default colours keep theirs.
TEST(XlsPalette, AWorkbookGetsEntriesForItsOwnColours)
{
    const TColor own = MakeColor(12, 34, 56);
    const TColor other = MakeColor(200, 100, 1);
    const TColor darkGrey = MakeColor(0x33, 0x33, 0x33); // entry 63 of the default palette
    const WorkbookPalette book({ own, clRed, clNone, clWindow, darkGrey, other, own });
    EXPECT_FALSE(book.isDefault());
    EXPECT_EQ(book.indexOf(clRed), 10);
    EXPECT_EQ(book.indexOf(darkGrey), 63);
    EXPECT_EQ(book.indexOf(clNone), kAutomaticIndex);
    EXPECT_EQ(book.indexOf(clWindow), kAutomaticIndex);
    EXPECT_EQ(book.indexOf(own), 62);
    EXPECT_EQ(book.indexOf(other), 61);
    EXPECT_EQ(toColor(book.entries()[size_t(62 - kFirstPaletteIndex)]), own);
    EXPECT_EQ(toColor(book.entries()[size_t(61 - kFirstPaletteIndex)]), other);
    EXPECT_EQ(book.approximated(), 0);
    // Read back through a palette that the workbook sets entry by entry.
    Palette read;
    for (int i = 0; i < kPaletteSize; ++i)
        read.set(kFirstPaletteIndex + i, book.entries()[size_t(i)]);
    for (const TColor c : { own, other, clRed, darkGrey })
        EXPECT_EQ(read.colorOf(book.indexOf(c), clNone), c);

    // Only default colours: the default palette.
    EXPECT_TRUE(WorkbookPalette({ clRed, clSilver, clNone }).isDefault());

    // More colours than entries: every entry is used, the rest take the nearest one.
    std::vector<TColor> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(MakeColor(1 + i, 2 * i, 7));
    const WorkbookPalette full(many);
    EXPECT_EQ(full.approximated(), 60 - kPaletteSize);
    std::set<int> indexes;
    for (const TColor c : many)
        indexes.insert(full.indexOf(c));
    EXPECT_EQ(indexes.size(), size_t(kPaletteSize));
}

TEST(XlsPalette, IndexesOutsideThePaletteAreAutomatic)
{
    Palette p;
    EXPECT_EQ(p.colorOf(2, clNone), clRed); // the EGA colours 0..7
    EXPECT_EQ(p.colorOf(64, clNone), clNone);
    EXPECT_EQ(p.colorOf(0x7FFF, clBlack), clBlack);
    p.set(10, { 1, 2, 3 });
    p.set(64, { 9, 9, 9 }); // ignored
    EXPECT_EQ(p.colorOf(10, clNone), MakeColor(1, 2, 3));
    EXPECT_EQ(p.colorOf(2, clNone), clRed);
    EXPECT_EQ(p.colorOf(64, clNone), clNone);
}

TEST(XlsMappings, LineStylesAndWidths)
{
    // Import: none 0, medium 2, thick and double 3, every other style 1.
    const int widths[] = { 0, 1, 2, 1, 1, 3, 3, 1, 1, 1, 1, 1, 1, 1 };
    for (int style = 0; style < 14; ++style)
        EXPECT_EQ(borderWidthOfStyle(style), widths[style]) << "style " << style;
    // Export: 0 none, 1 thin, 2 medium, 3 thick: the widest line stays the widest.
    EXPECT_EQ(styleOfBorderWidth(0), 0);
    EXPECT_EQ(styleOfBorderWidth(1), 1);
    EXPECT_EQ(styleOfBorderWidth(2), 2);
    EXPECT_EQ(styleOfBorderWidth(3), 5);
    EXPECT_EQ(styleOfBorderWidth(200), 5);
}

TEST(XlsMappings, Alignments)
{
    // Horizontal import: centre and centre across selection are centre, right is right.
    const uint8_t horz[] = { 0, 0, 2, 1, 0, 0, 2, 0 };
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(horzAlignOfXls(code), horz[code]) << "code " << code;
    EXPECT_EQ(xlsOfHorzAlign(0), 1); // left
    EXPECT_EQ(xlsOfHorzAlign(1), 3); // right
    EXPECT_EQ(xlsOfHorzAlign(2), 2); // centre
    EXPECT_EQ(xlsOfHorzAlign(9), 1);

    const uint8_t vert[] = { 0, 2, 1, 0, 0 };
    for (int code = 0; code < 5; ++code)
        EXPECT_EQ(vertAlignOfXls(code), vert[code]) << "code " << code;
    EXPECT_EQ(xlsOfVertAlign(0), 0); // top
    EXPECT_EQ(xlsOfVertAlign(1), 2); // bottom
    EXPECT_EQ(xlsOfVertAlign(2), 1); // centre
    EXPECT_EQ(xlsOfVertAlign(9), 0);
}

TEST(SheetNames, MadeValid)
{
    struct Case {
        QString wanted;
        QString valid;
    };
    for (const Case& c : {
             Case { "Sales", "Sales" },
             Case { "a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h" },
             Case { "'quoted'", "quoted" },
             Case { "''", "Sheet" },
             Case { "", "Sheet" },
             Case { QString(40, u'x'), QString(31, u'x') },
             Case { QString(30, u'x') + "'y", QString(30, u'x') },
             Case { "tab\there", "tab_here" },
             Case { QString::fromUtf8("Лист"), QString::fromUtf8("Лист") },
         }) {
        SCOPED_TRACE(c.wanted.toStdString());
        EXPECT_EQ(validSheetName(c.wanted), c.valid);
    }
}

TEST(SheetNames, MadeUniqueWithoutRegardToCase)
{
    const QStringList names = uniqueSheetNames({ "Sheet1", "sheet1", "SHEET1", "History", "Data", QString(31, u'z'),
        QString(31, u'z'), QString::fromUtf8("Лист"), QString::fromUtf8("ЛИСТ") });
    EXPECT_EQ(names,
        (QStringList { "Sheet1", "sheet1 (2)", "SHEET1 (3)", "History (2)", "Data", QString(31, u'z'),
            QString(27, u'z') + " (2)", QString::fromUtf8("Лист"), QString::fromUtf8("ЛИСТ (2)") }));
    for (const QString& n : names)
        EXPECT_LE(n.size(), 31);
}

} // namespace

namespace {

// Workbooks' date formats in the editor's date letters, and back.
TEST(XlsDateFormats, WorkbookDateFormatsInTheEditorsLetters)
{
    const struct {
        const char* workbook;
        const char* editor;
    } cases[] = {
        { "dd.mm.yyyy", "dd.mm.yyyy" },
        { "DD.MM.YYYY", "DD.MM.YYYY" },
        { "d-mmm-yy", "d-mmm-yy" },
        { "yyyy-mm-dd", "yyyy-mm-dd" },
        { "m/d/yy", "m/d/yy" },
        { "dd/mm/yyyy hh:mm", "dd/mm/yyyy hh:nn" }, // a minute after an hour
        { "mm:ss", "nn:ss" }, // a minute before a second
        { "[h]:mm:ss", "h:nn:ss" }, // an elapsed time is a time of day
        { "[mm]:ss", "nn:ss" },
        { "mm:ss.0", "nn:ss.zzz" },
        { "h:mm AM/PM", "h:nn AM/PM" },
        { "[$-419]dd.mm.yyyy", "dd.mm.yyyy" },
        { "[Red]dd.mm.yyyy;@", "dd.mm.yyyy" },
        { "yyyy\\-mm\\-dd", "yyyy-mm-dd" },
        { "dd mmmm yyyy \"г.\"", "dd mmmm yyyy\" г.\"" }, // text with a letter quoted
        { "d\\ \\d\\a\\y", "d\" day\"" }, // so are escaped letters
        { "dd_)mm*-yyyy", "dd mmyyyy" },
        { "e", "yyyy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workbook);
        EXPECT_EQ(dateFormatOfXls(c.workbook), c.editor);
    }
}

TEST(XlsDateFormats, TheEditorsDateLettersInTheWorkbooks)
{
    const struct {
        const char* editor;
        const char* workbook;
    } cases[] = {
        { "DD.MM.YYYY h:nn", "DD.MM.YYYY h:mm" },
        { "h:nn:ss", "h:mm:ss" },
        { "nn:ss.zzz", "mm:ss.000" },
        { "dd.mm.yyyy", "dd.mm.yyyy" },
        { "dd \"Jan\" n", "dd \"Jan\" m" },
        // Formats of numbers, and texts that are no date, stay as they are.
        { "0.00", "0.00" },
        { "#,##0", "#,##0" },
        { "Done", "Done" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        EXPECT_EQ(xlsOfDateFormat(c.editor), c.workbook);
    }
}

} // namespace
