// Exports read by programs that are not ours: Debian's python3-xlrd, cell by cell and format
// by format, and a spreadsheet program (gnumeric's ssconvert or LibreOffice) when one is
// installed. Each test skips, saying why, when its program is missing.
#include "XlsTestSupport.h"

#include "TestSupport.h"
#include "XLColors.h"
#include "AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;
using namespace xlstest;

namespace {

// Debian's interpreter: python3-xlrd installs for it, not for others on the path.
const QString kPython = QStringLiteral("/usr/bin/python3");

// What readBack leaves behind. book holds the JSON object the script printed. skipReason is
// non-empty only when the read could not run because the interpreter or xlrd is absent, so tests
// check it before touching book.
struct ReadBack {
    QJsonObject book;
    QString skipReason;
};

// Reads the workbook back with xlrd into r. A read that fails stops the test (check with
// ASSERT_NO_FATAL_FAILURE), so that no assertion runs on an empty book; a missing interpreter
// or xlrd leaves the reason to skip in r.
void readBack(const QString& file, ReadBack& r)
{
    // Without the interpreter nothing runs: book stays empty and the caller skips.
    if (!QFileInfo::exists(kPython)) {
        r.skipReason = QStringLiteral("no /usr/bin/python3");
        return;
    }
    QProcess p;
    // QL_XLS_READ_BACK is a macro holding the script's path; the workbook path is the script's
    // only argument.
    p.start(kPython, { QStringLiteral(QL_XLS_READ_BACK), file });
    // Waits up to two minutes; a timeout ends readBack with a fatal failure.
    ASSERT_TRUE(p.waitForFinished(120000)) << "read_back.py did not finish";
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "read_back.py crashed";
    // Exit code 3 is the script's signal that xlrd could not be loaded. Any other non-zero code is
    // a failure, reported with the script's stderr.
    if (p.exitCode() == 3) {
        r.skipReason = QStringLiteral("python3-xlrd is not installed");
        return;
    }
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Standard output must hold one JSON object. A parse error or a top-level array fails the read
    // before book is set.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isObject()) << "read_back.py wrote no workbook";
    r.book = document.object();
}

// Finds a sheet's cell by linear search over its cells array. The arguments are row then column,
// the reverse of put's (col, row): put(base, 0, 0, 1, ...) lands at cellOf(prices, 1, 0). A miss
// adds a non-fatal failure and returns an empty object, so lookups on it read as empty, 0 or false
// and fail their own expectations instead of crashing.
QJsonObject cellOf(const QJsonObject& sheet, int row, int col)
{
    for (const QJsonValue& v : sheet[QStringLiteral("cells")].toArray()) {
        const QJsonObject c = v.toObject();
        if (c[QStringLiteral("row")].toInt() == row && c[QStringLiteral("col")].toInt() == col)
            return c;
    }
    ADD_FAILURE() << "no cell at row " << row << ", column " << col;
    return {};
}

// Builds a JSON array of ints so that list fields such as lines or fill compare in one EXPECT_EQ.
QJsonArray ints(std::initializer_list<int> values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

// The base the read-back tests export: a table of formatted cells, two whose names a
// workbook takes as they are or made valid, and one with titles, a merged range, colours
// outside the default palette and a thick line.
TArrayList sampleBase()
{
    // Shapes are name, columns, rows: Prices is 3 by 3, Sheet1 and a/b:c hold one cell each, and
    // Titled is three columns by two rows.
    TArrayList base
        = makeBase({ { "Prices", 3, 3 }, { "Sheet1", 1, 1 }, { "a/b:c", 1, 1 }, { "Titled", 3, 2 } });

    TFormating boldRed = TFormating::Default();
    boldRed.Fonts.Name = "Arial";
    boldRed.Fonts.Size = 10;
    boldRed.Fonts.Style = 1;
    boldRed.Fonts.Color = clRed;
    boldRed.Color = clNone;
    // Only side 0, the left, gets a line, so the read-back lines array is {1, 0, 0, 0}.
    boldRed.BorderStyles[0] = 1;
    boldRed.BorderColors[0] = clBlue;
    // The last argument marks this cell protected; b1, left at 0, must read back unlocked.
    put(base, 0, 0, 0, "Bold red", formatted(boldRed, "", 1));

    TFormating thick = TFormating::Default();
    // The bottom side with width 3, which the workbook stores as a thick line.
    thick.BorderStyles[3] = 3;
    thick.BorderColors[3] = clGreen;
    put(base, 0, 1, 0, "Thick", formatted(thick));

    TFormating silver = TFormating::Default();
    silver.Color = clSilver;
    put(base, 0, 2, 0, "Silver", formatted(silver));

    // Text with a number format: the cell stays the string 3.50, and only its format reads back as
    // 0.00.
    put(base, 0, 0, 1, "3.50", formatted(TFormating::Default(), "0.00"));

    TFormating aligned = TFormating::Default();
    aligned.HorzAlign = 1; // right
    aligned.VertAlign = 2; // centre
    // Empty text with a format. The cell reads back as blank yet keeps its alignment: right comes
    // back as 3 and centre as 1 in xlrd's numbering.
    put(base, 0, 1, 1, "", formatted(aligned));

    TFormating fancy = TFormating::Default();
    fancy.Fonts.Name = "Times New Roman";
    fancy.Fonts.Size = 14;
    // These three bits come back as italic, single underline and struck out, with bold off.
    fancy.Fonts.Style = 2 | 4 | 8;
    fancy.Fonts.Charset = 204;
    // A red that is in no default palette entry. The exporter must add it to the workbook's own
    // palette, where the test finds it by the font's colour index.
    fancy.Fonts.Color = MakeColor(250, 0, 0);
    put(base, 0, 2, 1, ansi("Итого"), formatted(fancy));

    TFormating indented = TFormating::Default();
    // Indent 4 with a three-decimal percent format; both must come back unchanged.
    indented.Indent = 4;
    put(base, 0, 0, 2, "indent", formatted(indented, "0.000%"));

    // A newline inside the base text; xlrd reads it back as CR LF.
    put(base, 0, 1, 2, ansi("две\nстроки"));
    // One cell each for the sheet whose name the workbook keeps (Sheet1) and the one whose name it
    // changes (a/b:c).
    put(base, 1, 0, 0, "clash");
    put(base, 2, 0, 0, "renamed");

    // Titles take the sheet's first row and column. ColTitles holds the corner text plus one title
    // per column, and RowTitles one per row. So this 3 by 2 table becomes a sheet of 4 columns and
    // 3 rows.
    TTableObj& titled = base.Tables[3];
    titled.HasTitles = 1;
    titled.ColTitles = { ansi("№"), "Item", ansi("Цена"), "" };
    titled.RowTitles = { "1", "2" };
    TFormating own = TFormating::Default();
    // Fill, font and line colours, none of which are in the default palette.
    own.Color = MakeColor(12, 34, 56);
    own.Fonts.Color = MakeColor(250, 0, 0);
    own.BorderStyles[0] = 3;
    own.BorderColors[0] = MakeColor(1, 2, 3);
    auto merged = formatted(own);
    // The titles shift this range by one row and one column in the sheet, so xlrd reports rows 1
    // to 3 and columns 1 to 3, each end excluded.
    merged->MergeRect = { 0, 0, 2, 2 }; // two columns, two rows
    put(base, 3, 0, 0, "merged", std::move(merged));
    // Column 2, row 1 of the data, which becomes sheet row 2, column 3 once the titles are added.
    put(base, 3, 2, 1, "last");
    return base;
}

// The titles, merged ranges, colours, line widths and texts of two bases, table by table.
void expectSameTables(const TArrayList& want, const TArrayList& got)
{
    // A shape mismatch stops the comparison, because the cell loops below index both lists by the
    // expected counts.
    ASSERT_EQ(got.TableCount, want.TableCount);
    for (int t = 0; t < want.TableCount; ++t) {
        const TTableObj& a = want.Tables[size_t(t)];
        const TTableObj& b = got.Tables[size_t(t)];
        SCOPED_TRACE(fromAnsi(a.Name).toStdString());
        EXPECT_EQ(b.HasTitles, a.HasTitles);
        ASSERT_EQ(b.ColCount, a.ColCount);
        ASSERT_EQ(b.RowCount, a.RowCount);
        if (a.HasTitles) {
            EXPECT_EQ(b.ColTitles, a.ColTitles);
            EXPECT_EQ(b.RowTitles, a.RowTitles);
        }
        for (int r = 0; r < a.RowCount; ++r) {
            for (int c = 0; c < a.ColCount; ++c) {
                SCOPED_TRACE("column " + std::to_string(c) + ", row " + std::to_string(r));
                // Texts are compared for every cell, formatted or not.
                EXPECT_EQ(GetCellText(got.Lists[size_t(t)], c, r, b.ColCount),
                    GetCellText(want.Lists[size_t(t)], c, r, a.ColCount));
                const TGridObj* x = GetCellObj(want.Lists[size_t(t)], c, r, a.ColCount);
                const TGridObj* y = GetCellObj(got.Lists[size_t(t)], c, r, b.ColCount);
                // Formatting is checked only where the expected cell has some; extra formatting on
                // the imported side is not an error.
                if (!x || !x->Formating)
                    continue;
                ASSERT_TRUE(y && y->Formating);
                // A rectangle counts as merged only when it spans more than one column or row.
                // Left -1 means no merge, and a one-cell rectangle such as {0, 0, 1, 1} has width
                // and height 1. The sample's {0, 0, 2, 2} has width 2, so it must come back equal.
                const bool merged = x->MergeRect.Left != -1 && (x->MergeRect.Right - x->MergeRect.Left > 1
                                                                   || x->MergeRect.Bottom - x->MergeRect.Top > 1);
                if (merged) {
                    EXPECT_EQ(y->MergeRect, x->MergeRect);
                }
                EXPECT_EQ(y->Formating->Color, x->Formating->Color);
                EXPECT_EQ(y->Formating->Fonts.Color, x->Formating->Fonts.Color);
                for (size_t side = 0; side < 4; ++side) {
                    EXPECT_EQ(y->Formating->BorderStyles[side], x->Formating->BorderStyles[side]) << side;
                    // A line's colour counts only where the line exists; an unset side's colour
                    // need not survive.
                    if (x->Formating->BorderStyles[side]) {
                        EXPECT_EQ(y->Formating->BorderColors[side], x->Formating->BorderColors[side]) << side;
                    }
                }
            }
        }
    }
}

TEST(XlsReadBack, XlrdReadsTheExportCellByCellAndFormatByFormat)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xls"));
    TArrayList base = sampleBase();
    const XlsOutcome outcome = ExportXls(base, 0, file);
    // The base is cleared before the assertion, so it is freed even when the export fails and the
    // test returns.
    ClearBase(base);
    ASSERT_TRUE(outcome.ok()) << outcome.Detail.toStdString();

    ReadBack r;
    // An ASSERT inside readBack returns only from readBack; this wrapper makes the test stop there
    // too.
    ASSERT_NO_FATAL_FAILURE(readBack(file, r));
    if (!r.skipReason.isEmpty())
        GTEST_SKIP() << r.skipReason.toStdString();
    // 80 is xlrd's code for BIFF8.
    EXPECT_EQ(r.book[QStringLiteral("biff")].toInt(), 80);
    const QJsonArray sheets = r.book[QStringLiteral("sheets")].toArray();
    // A sheet per table, no other.
    ASSERT_EQ(sheets.size(), 4);
    QStringList names;
    for (const QJsonValue& s : sheets)
        names.append(s.toObject()[QStringLiteral("name")].toString());
    // Valid names stay as they are; in a/b:c the slash and the colon each become an underscore.
    EXPECT_EQ(names, (QStringList { "Prices", "Sheet1", "a_b_c", "Titled" }));

    const QJsonObject prices = sheets[0].toObject();
    EXPECT_EQ(prices[QStringLiteral("rows")].toInt(), 3);
    EXPECT_EQ(prices[QStringLiteral("cols")].toInt(), 3);

    const QJsonObject a1 = cellOf(prices, 0, 0);
    EXPECT_EQ(a1["value"].toString(), "Bold red");
    EXPECT_EQ(a1["font"]["name"].toString(), "Arial");
    // xlrd gives font heights in twentieths of a point: size 10 is 200, size 14 below is 280, and
    // the default format's 160 is 8 points.
    EXPECT_EQ(a1["font"]["height"].toInt(), 200);
    EXPECT_TRUE(a1["font"]["bold"].toBool());
    // 10, and 12 and 17 below, are the palette indexes the export gives clRed, clBlue and clGreen.
    EXPECT_EQ(a1["font"]["colour"].toInt(), 10);
    // lines holds one style per side in the base's side order; 1 is the thin line the left side
    // got.
    EXPECT_EQ(a1["lines"].toArray(), ints({ 1, 0, 0, 0 }));
    EXPECT_EQ(a1["line_colours"].toArray()[0].toInt(), 12);
    EXPECT_EQ(a1["fill"].toArray()[0].toInt(), 0); // no colour: no pattern
    EXPECT_EQ(a1["horz"].toInt(), 1);
    EXPECT_EQ(a1["vert"].toInt(), 0);
    // Locked follows the protection flag given to formatted: 1 here, 0 for b1.
    EXPECT_TRUE(a1["locked"].toBool());
    EXPECT_EQ(a1["format"].toString(), "General");

    const QJsonObject b1 = cellOf(prices, 0, 1);
    EXPECT_EQ(b1["lines"].toArray(), ints({ 0, 0, 0, 5 })); // width 3 is a thick line
    EXPECT_EQ(b1["line_colours"].toArray()[3].toInt(), 17);
    EXPECT_FALSE(b1["locked"].toBool());

    const QJsonObject c1 = cellOf(prices, 0, 2);
    EXPECT_EQ(c1["fill"].toArray(), ints({ 1, 22 })); // silver
    // The default format's font and white background.
    EXPECT_EQ(c1["font"]["name"].toString(), "Arial");
    EXPECT_EQ(c1["font"]["height"].toInt(), 160);
    // a2 has the default format: pattern 1 with colour index 9.
    EXPECT_EQ(cellOf(prices, 1, 0)["fill"].toArray(), ints({ 1, 9 }));

    const QJsonObject a2 = cellOf(prices, 1, 0);
    EXPECT_EQ(a2["value"].toString(), "3.50");
    EXPECT_EQ(a2["format"].toString(), "0.00");

    const QJsonObject b2 = cellOf(prices, 1, 1);
    // b2 had empty text, so it reads back as blank.
    EXPECT_TRUE(b2["blank"].toBool());
    EXPECT_EQ(b2["horz"].toInt(), 3);
    EXPECT_EQ(b2["vert"].toInt(), 1);

    const QJsonObject c2 = cellOf(prices, 1, 2);
    EXPECT_EQ(c2["value"].toString(), QString::fromUtf8("Итого"));
    EXPECT_EQ(c2["font"]["name"].toString(), "Times New Roman");
    EXPECT_EQ(c2["font"]["height"].toInt(), 280);
    EXPECT_FALSE(c2["font"]["bold"].toBool());
    EXPECT_TRUE(c2["font"]["italic"].toBool());
    // Underline 1 is xlrd's single underline.
    EXPECT_EQ(c2["font"]["underline"].toInt(), 1);
    EXPECT_TRUE(c2["font"]["struck_out"].toBool());
    EXPECT_EQ(c2["font"]["charset"].toInt(), 204);
    // (250, 0, 0) is in no default entry: the workbook's palette holds it.
    const QJsonObject colours = r.book["colours"].toObject();
    // Looks up the font's colour index in the palette xlrd printed, which is keyed by the index
    // written as text.
    EXPECT_EQ(colours[QString::number(c2["font"]["colour"].toInt())].toArray(), ints({ 250, 0, 0 }));

    const QJsonObject a3 = cellOf(prices, 2, 0);
    EXPECT_EQ(a3["indent"].toInt(), 4);
    EXPECT_EQ(a3["format"].toString(), "0.000%");
    // Line breaks as the base reads them.
    EXPECT_EQ(cellOf(prices, 2, 1)["value"].toString(), QString::fromUtf8("две\r\nстроки"));

    // Sheets 1 and 2 each hold only their one text.
    EXPECT_EQ(cellOf(sheets[1].toObject(), 0, 0)["value"].toString(), "clash");
    EXPECT_EQ(cellOf(sheets[2].toObject(), 0, 0)["value"].toString(), "renamed");

    // The titles in the first row and column, marked as the sheet's print titles; the merged
    // range and the table's own colours.
    const QJsonObject titled = sheets[3].toObject();
    EXPECT_EQ(titled["rows"].toInt(), 3);
    EXPECT_EQ(titled["cols"].toInt(), 4);
    EXPECT_EQ(cellOf(titled, 0, 0)["value"].toString(), QString::fromUtf8("№"));
    EXPECT_EQ(cellOf(titled, 0, 1)["value"].toString(), "Item");
    EXPECT_EQ(cellOf(titled, 0, 2)["value"].toString(), QString::fromUtf8("Цена"));
    EXPECT_EQ(cellOf(titled, 1, 0)["value"].toString(), "1");
    EXPECT_EQ(cellOf(titled, 2, 0)["value"].toString(), "2");
    EXPECT_EQ(cellOf(titled, 2, 3)["value"].toString(), "last");
    // Print_Titles must be a built-in name scoped to sheet index 3, the Titled sheet. The whole
    // names list is printed on failure.
    bool printTitles = false;
    for (const QJsonValue& n : r.book["names"].toArray())
        printTitles = printTitles
            || (n["name"].toString() == "Print_Titles" && n["scope"].toInt() == 3 && n["builtin"].toBool());
    EXPECT_TRUE(printTitles) << QJsonDocument(r.book["names"].toArray()).toJson().toStdString();
    // xlrd gives a merged range as first row, row after last, first column, column after last:
    // here rows 1 to 2 and columns 1 to 2.
    EXPECT_EQ(titled["merged"].toArray(), QJsonArray { ints({ 1, 3, 1, 3 }) });
    const QJsonObject merged = cellOf(titled, 1, 1);
    // fill is the pattern then the colour index. Both this index and the left line's must lead to
    // the table's own RGB values in the palette.
    EXPECT_EQ(colours[QString::number(merged["fill"].toArray()[1].toInt())].toArray(), ints({ 12, 34, 56 }));
    EXPECT_EQ(colours[QString::number(merged["line_colours"].toArray()[0].toInt())].toArray(), ints({ 1, 2, 3 }));
    // Width 3 on the left side reads back as 5, as it does for b1.
    EXPECT_EQ(merged["lines"].toArray()[0].toInt(), 5);
}

// Export then import gives the base back: the same tables at the same numbers, their titles,
// merged ranges, colours (the workbook's own palette where the default one lacks them), line
// widths and texts.
TEST(XlsRoundTrip, ABaseThroughAWorkbookComesBackTheSame)
{
    // The same round trip done in memory, with no file written.
    TArrayList base = sampleBase();
    std::string bytes;
    ASSERT_TRUE(ExportXlsBytes(base, bytes).ok());
    TArrayList back;
    // importBytes initialises back itself before reading.
    ASSERT_TRUE(importBytes(bytes, back).ok());
    expectSameTables(base, back);
    // Both bases are cleared so that the second part can reuse the variables.
    ClearBase(base);
    ClearBase(back);

    // Titles over no rows, and column titles alone.
    TArrayList titlesOnly = makeBase({ { "Heads", 2, 0 }, { "Columns", 2, 1 } });
    titlesOnly.Tables[0].HasTitles = 1;
    titlesOnly.Tables[0].ColTitles = { "", "A", "B" };
    titlesOnly.Tables[1].HasTitles = 1;
    titlesOnly.Tables[1].ColTitles = { "", "", "Second" };
    titlesOnly.Tables[1].RowTitles = { "" };
    put(titlesOnly, 1, 0, 0, "x");
    // bytes is overwritten here; back was cleared above, and importBytes calls InitBase on it
    // again.
    ASSERT_TRUE(ExportXlsBytes(titlesOnly, bytes).ok());
    ASSERT_TRUE(importBytes(bytes, back).ok());
    expectSameTables(titlesOnly, back);
    ClearBase(titlesOnly);
    ClearBase(back);
}

TEST(XlsReadBack, XlrdReadsSharedStringsAcrossRecords)
{
    // 3000 distinct texts, plus a 30000-character text and a 10000-character text, make the shared
    // string table far larger than one BIFF8 record's 8224 data bytes. The strings must therefore
    // continue into following records, and some are split across them.
    TArrayList base = makeBase({ { "Texts", 2, 3000 } });
    for (int r = 0; r < 3000; ++r)
        put(base, 0, 0, r, ansi("текст ") + std::to_string(r));
    put(base, 0, 1, 0, std::string(30000, 'z'));
    AnsiString wide;
    // A Cyrillic and a Latin letter alternating 5000 times: 10000 characters in all.
    for (int i = 0; i < 5000; ++i)
        wide += ansi("юa");
    put(base, 0, 1, 1, wide);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texts.xls"));
    ASSERT_TRUE(ExportXls(base, 0, file).ok());
    ClearBase(base);

    ReadBack r;
    ASSERT_NO_FATAL_FAILURE(readBack(file, r));
    if (!r.skipReason.isEmpty())
        GTEST_SKIP() << r.skipReason.toStdString();
    const QJsonObject sheet = r.book["sheets"].toArray()[0].toObject();
    EXPECT_EQ(sheet["rows"].toInt(), 3000);
    // Rows are sampled at both ends of the table and in the middle.
    for (int row : { 0, 1, 999, 2000, 2999 })
        EXPECT_EQ(cellOf(sheet, row, 0)["value"].toString(), QString::fromUtf8("текст ") + QString::number(row));
    EXPECT_EQ(cellOf(sheet, 0, 1)["value"].toString(), QString(30000, u'z'));
    // The expected text is decoded with fromAnsi, so it is the same text the base held.
    EXPECT_EQ(cellOf(sheet, 1, 1)["value"].toString(), fromAnsi(wide));
}

// LibreOffice run headless on a workbook, with a profile of its own in folder: the
// converted file, or empty when LibreOffice is not installed (a failed run fails the test).
QString libreOfficeConvert(const QString& file, const QString& folder, const QString& filter)
{
    // Looked up on PATH; if it is not installed the result is empty and the caller skips.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    QProcess p;
    // Merged channels, so that a failure message shows both output streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The profile lives inside the test's own folder. This keeps the run apart from any user
    // profile or running LibreOffice instance, and from the other tests' runs.
    p.start(soffice,
        { QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder,
            file });
    if (!p.waitForFinished(240000)) {
        ADD_FAILURE() << "LibreOffice did not finish";
        return {};
    }
    // A non-zero exit is reported, but the folder is still returned. The caller goes on, and its
    // own checks show what is missing.
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    return folder;
}

// Each sheet of a workbook as CSV text, by whichever spreadsheet program is installed.
struct Converted {
    QStringList sheets;
    QString program;
};

// Prefers ssconvert and falls back on LibreOffice. out.program stays empty when neither ran, which
// the caller reads as a skip; sheets follow the workbook's sheet order.
Converted convertToCsv(const QString& file, const QString& folder, const QStringList& sheetNames)
{
    Converted out;
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    QStringList files;
    if (!ssconvert.isEmpty()) {
        out.program = QStringLiteral("ssconvert");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // -S writes one file per sheet; %n puts the sheet's number into each name.
        p.start(ssconvert, { QStringLiteral("-S"), file, folder + QStringLiteral("/sheet_%n.csv") });
        if (!p.waitForFinished(240000)) {
            ADD_FAILURE() << "ssconvert did not finish";
            return out;
        }
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        // Sorted by name, sheet_0 to sheet_3 come back in sheet order for the four sheets here.
        files = QDir(folder).entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name);
    } else {
        // Every sheet to its own UTF-8 file (the last filter option, -1), named after the sheet.
        if (libreOfficeConvert(file, folder,
                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"))
                .isEmpty())
            return out;
        out.program = QStringLiteral("LibreOffice");
        // LibreOffice names each file after the workbook and the sheet. Matching the -<name>.csv
        // ending in sheetNames order puts the texts in sheet order, whatever order the directory
        // lists them in.
        const QStringList all = QDir(folder).entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name);
        for (const QString& name : sheetNames)
            for (const QString& f : all)
                if (f.endsWith(QStringLiteral("-%1.csv").arg(name)))
                    files.append(f);
    }
    for (const QString& f : files) {
        QFile csv(folder + u'/' + f);
        // A file that cannot be opened still adds an empty text, so the later sheets keep their
        // index.
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        out.sheets.append(QString::fromUtf8(csv.readAll()));
    }
    return out;
}

TEST(XlsReadBack, ASpreadsheetProgramOpensTheExport)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xls"));
    TArrayList base = sampleBase();
    ASSERT_TRUE(ExportXls(base, 0, file).ok());
    ClearBase(base);

    // The sheet names as the workbook holds them, after a/b:c was renamed.
    const Converted c = convertToCsv(file, dir.path(), { "Prices", "Sheet1", "a_b_c", "Titled" });
    // An empty program name means neither converter ran.
    if (c.program.isEmpty())
        GTEST_SKIP() << "no spreadsheet program (ssconvert or soffice) is installed";
    SCOPED_TRACE(c.program.toStdString());
    ASSERT_EQ(c.sheets.size(), 4);
    QString prices = c.sheets[0];
    for (const char* text : { "Bold red", "Thick", "Silver", "3.50", "Итого", "indent" })
        EXPECT_TRUE(prices.contains(QString::fromUtf8(text))) << text << " in\n" << prices.toStdString();
    // The programs differ in the line ends they write inside a quoted cell. Normalising them lets
    // one check serve both programs.
    prices.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(prices.contains(QString::fromUtf8("две\nстроки"))) << prices.toStdString();
    EXPECT_TRUE(c.sheets[1].contains(QStringLiteral("clash")));
    EXPECT_TRUE(c.sheets[2].contains(QStringLiteral("renamed")));
    EXPECT_TRUE(c.sheets[3].contains(QString::fromUtf8("Цена")));
}

// A workbook LibreOffice wrote from our export imports as the base that was exported: the
// same tables in the same places, their titles, merged ranges, colours and lines.
TEST(XlsReadBack, AWorkbookLibreOfficeWroteFromTheExportImportsAsTheBase)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xls"));
    TArrayList base = sampleBase();
    ASSERT_TRUE(ExportXls(base, 0, file).ok());
    // LibreOffice writes its output under the same file name, export.xls. It needs a folder of its
    // own, or it would overwrite the input.
    const QString out = dir.filePath(QStringLiteral("resaved"));
    ASSERT_TRUE(QDir().mkpath(out));
    // The file is rewritten in Excel 97 format by LibreOffice's own writer.
    if (libreOfficeConvert(file, out, QStringLiteral("xls:MS Excel 97")).isEmpty()) {
        ClearBase(base);
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    const QString resaved = QDir(out).filePath(QStringLiteral("export.xls"));
    ASSERT_TRUE(QFileInfo(resaved).isFile());
    // Equal bytes would mean the import reads our own writing again, which proves nothing about
    // LibreOffice's.
    ASSERT_NE(qltest::readFileBytes(resaved), qltest::readFileBytes(file)) << "LibreOffice wrote nothing of its own";
    TArrayList back;
    InitBase(back);
    // Storage mode 1, the mode makeBase gives the base it is compared with.
    const XlsOutcome imported = ImportXls(resaved, 1, back);
    ASSERT_TRUE(imported.ok()) << imported.Detail.toStdString();
    expectSameTables(base, back);
    ClearBase(base);
    ClearBase(back);
}

} // namespace
