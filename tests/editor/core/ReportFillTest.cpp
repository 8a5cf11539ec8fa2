// Report templates filled from stored tables: the placeholder, the text fill (one line per data
// row inside the item's paragraph), the table fill (a template row repeated per data row) and
// the report's file name. Templates are read and written by our own RTF reader and writer.
#include "ReportFill.h"
#include "ReportName.h"
#include "ReportPlaceholder.h"

#include "RichItems.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "TableFunc.h"

#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ql;
using namespace ql::kelmo;

namespace {

// U+2028 is the character QTextDocument uses for a line break inside a paragraph. The text fill
// joins its lines with it.
const QChar kBreak(0x2028);

QString fromUtf(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A base of tables given as rows of cell texts (UTF-8), named by their captions.
struct ReportTestBase {
    // The base holds the tables; ClearBase in the destructor frees their cell lists.
    TArrayList Base;
    // Captions in the order tables were added, matching the Tables index. They are handed to
    // ReportData as TableNames.
    std::vector<AnsiString> Names;

    // Cells are stored at the flat index r * ColCount + c. ColCount is taken from the first row,
    // so every row must have that width.
    void add(const char* name, const std::vector<std::vector<const char*>>& rows)
    {
        const int t = Base.TableCount++;
        TTableObj& table = Base.Tables[size_t(t)];
        table.Name = toAnsi(fromUtf(name));
        table.RowCount = int(rows.size());
        table.ColCount = rows.empty() ? 0 : int(rows[0].size());
        for (int r = 0; r < table.RowCount; ++r)
            for (int c = 0; c < table.ColCount; ++c)
                PutCell(Base.Lists[size_t(t)], r * table.ColCount + c, toAnsi(fromUtf(rows[size_t(r)][size_t(c)])),
                    false, true, nullptr);
        table.CellCount = table.RowCount * table.ColCount;
        Names.push_back(table.Name);
    }

    // The ReportData points at Base, so this object must outlive any filler that uses it.
    // TitleText answers (col, row) with "title col,row", the value a placeholder with both
    // coordinates negative receives.
    ReportData data() const
    {
        ReportData d;
        d.Base = &Base;
        d.TableNames = Names;
        d.TitleText = [](int col, int row) { return QStringLiteral("title %1,%2").arg(col).arg(row); };
        return d;
    }

    ~ReportTestBase() { ClearBase(Base); }
};

// Goods: column 3 holds prices in rows 1 to 4, nothing in row 5; row 0 is a header row.
void addGoods(ReportTestBase& b)
{
    b.add("Товары",
        {
            { "имя", "кол", "ед", "цена" },
            { "хлеб", "2", "шт", "30" },
            { "молоко", "1", "л", "80" },
            { "сыр", "3", "кг", "900" },
            { "чай", "", "уп", "150" },
            { "", "", "", "" },
        });
}

// An RTF template of the given body (RTF paragraphs and tables, UTF-8 here) with a Cyrillic
// font; the text is stored in Windows-1251 bytes, as word processors write it.
QByteArray rtfTemplate(const char* body)
{
    // Cell texts are converted to Windows-1251 and wrapped in a header that declares code page
    // 1251 and a font with character set 204.
    const AnsiString bytes = toAnsi(fromUtf(body));
    return QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\f0\\fs20 ")
        + QByteArray(bytes.data(), qsizetype(bytes.size())) + "}";
}

void readInto(QTextDocument& doc, const QByteArray& rtf)
{
    // The assertion returns only from this helper, so a failed read leaves the test running on an
    // empty document.
    const richtext::RtfReadResult r = richtext::readRtf(rtf, doc);
    ASSERT_TRUE(r.ok()) << r.status.Detail.toStdString();
}

// Our reader's view of the text after a write: what a report file holds.
QTextDocument* roundTrip(const QTextDocument& doc, QTextDocument& out)
{
    // Writes the document to RTF and reads that RTF back into out, so the checks see what a saved
    // report holds.
    readInto(out, richtext::writeRtf(doc));
    return &out;
}

// Selects each cell from its first to its last cursor position. Cells are joined with '|', one
// string per row, for example "Имя|Цена".
QStringList cellTexts(QTextTable& table)
{
    QStringList texts;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table.columns(); ++c) {
            QTextCursor cur = table.cellAt(r, c).firstCursorPosition();
            cur.setPosition(table.cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            row << cur.selectedText();
        }
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

QTextTable* firstTable(QTextDocument& doc)
{
    for (const richtext::RichItem& item : richtext::richItems(doc))
        if (item.table)
            return item.table;
    return nullptr;
}

// A placeholder is "||", the table text up to '#', a column number, 'R' and an optional row. The
// letters may be lower case, and a letter other than C before the column is accepted, as in
// "#X1R2". Start points at the "||" and End just past the row digits. Only the first placeholder
// in the text is parsed. A missing R, a non-digit, a space, an overflowing number or a single bar
// means no placeholder.
TEST(ReportPlaceholder, IsParsedFromItsParts)
{
    struct Case {
        const char* Text;
        bool Found;
        const char* Table = "";
        int Column = 0;
        std::optional<int> Row = std::nullopt;
        const char* Rest = ""; // the text after the placeholder
    };
    const std::vector<Case> cases = {
        { "Цена: ||Товары#C3R", true, "Товары", 3, std::nullopt, "" },
        { "||2#C0R0", true, "2", 0, 0, "" },
        { "||T#C12R5 руб.", true, "T", 12, 5, " руб." },
        { "x ||T#c-1r-1 y", true, "T", -1, -1, " y" },
        { "||T#C3R руб", true, "T", 3, std::nullopt, " руб" },
        { "||T#C3R-", true, "T", 3, std::nullopt, "-" },
        { "a || b #X1R2", true, " b ", 1, 2, "" },
        { "||A#C1R1 ||B#C2R2", true, "A", 1, 1, " ||B#C2R2" },
        { "no placeholder", false },
        { "||T", false },
        { "||T#C", false },
        { "||T#Cx3R1", false },
        { "||T#C3", false },
        { "||T#C3 R1", false },
        { "||T#C99999999999R1", false },
        { "|T#C1R1", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = fromUtf(c.Text);
        const std::optional<ReportPlaceholder> p = FindReportPlaceholder(text);
        ASSERT_EQ(p.has_value(), c.Found);
        if (!p)
            continue;
        EXPECT_EQ(p->Table, fromUtf(c.Table));
        EXPECT_EQ(p->Column, c.Column);
        EXPECT_EQ(p->Row, c.Row);
        EXPECT_EQ(text.mid(p->End), fromUtf(c.Rest));
        EXPECT_EQ(text.mid(p->Start, 2), QStringLiteral("||"));
    }
}

TEST(ReportTextFill, ALeftOutRowGivesOneLinePerValueInsideTheParagraph)
{
    ReportTestBase b;
    addGoods(b);
    const ReportData data = b.data();
    QTextDocument doc;
    // The row after R is left out, so the fill runs over data rows from row 1.
    readInto(doc, rtfTemplate("\\b Цена: ||Товары#C3R\\b0\\par Конец\\par"));
    ReportFiller filler(doc, data);
    filler.FillDocument();

    // Row 0 is not used; row 5 is empty and ends the lines.
    const QString expected
        = QStringList { fromUtf("Цена: 30"), fromUtf("Цена: 80"), fromUtf("Цена: 900"), fromUtf("Цена: 150") }.join(
            kBreak);
    // FirstLine is the first filled line, the one for row 1.
    EXPECT_EQ(filler.FirstLine(), fromUtf("Цена: 30"));
    QTextDocument report;
    roundTrip(doc, report);
    // The lines stay in one paragraph.
    EXPECT_EQ(report.firstBlock().text(), expected);
    EXPECT_EQ(report.firstBlock().next().text(), fromUtf("Конец"));
    EXPECT_TRUE(report.firstBlock().begin().fragment().charFormat().fontWeight() >= QFont::Bold)
        << "the item keeps its character format";
    // The U+2028 breaks are written out as RTF line breaks, which keeps the four lines inside one
    // paragraph.
    EXPECT_TRUE(richtext::writeRtf(doc).contains("\\line")) << "written as line breaks, not paragraphs";
}

// Table numbers count from 0, so "||2" is the third table, and captions match without regard to
// case. An unknown or out-of-range table leaves the placeholder text as it is. A column outside
// the table gives an empty value, one negative coordinate gives an empty value, and two give the
// title cell.
TEST(ReportTextFill, TablesAreFoundByNumberOrCaptionWithinRange)
{
    ReportTestBase b;
    addGoods(b);
    b.add("Второй", { { "b00", "b01" }, { "b10", "b11" } });
    b.add("Третий", { { "первая\r\nячейка", "c01" } });
    const ReportData data = b.data();
    struct Case {
        const char* Template;
        const char* Result;
    };
    const std::vector<Case> cases = {
        { "||2#C0R0", "первая\xe2\x80\xa8ячейка" }, // the third table; its line break stays in the paragraph
        { "<||товары#C0R2>", "<молоко>" }, // captions without regard to case
        { "||1#C1R1!", "b11!" }, { "||3#C0R0", "||3#C0R0" }, // no fourth table: the placeholder stays
        { "||-1#C0R0", "||-1#C0R0" }, { "||Нет#C0R0", "||Нет#C0R0" },
        { "||1#C5R1", "||1#C5R1" }, // outside the table's columns: an empty value, no line
        { "||1#C0R-1", "" }, // one coordinate negative: an empty value
        { "||1#C-1R-1.", "title -1,-1." }, // both negative: the shown sheet's title cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Template);
        QTextDocument doc;
        // Plain text is enough here, since these templates carry no formatting.
        doc.setPlainText(fromUtf(c.Template));
        ReportFiller filler(doc, data);
        filler.FillDocument();
        EXPECT_EQ(doc.firstBlock().text(), fromUtf(c.Result));
    }
}

// Row -1 fills the bold placeholder with nothing. The placeholder after it must still be filled,
// so each paragraph ends with "b1" and keeps no "||".
TEST(ReportTextFill, AnItemFilledWithNothingDoesNotHideTheNextOne)
{
    ReportTestBase b;
    b.add("T", { { "a0", "a1" }, { "b0", "b1" } });
    const ReportData data = b.data();
    // The bold placeholder becomes empty text; its neighbours join when their formats agree.
    for (const char* body : { "x {\\b ||0#C0R-1}||0#C1R1\\par", "{\\i x }{\\b ||0#C0R-1}||0#C1R1\\par",
             "{\\b ||0#C0R-1}{\\i ||0#C1R1}\\par" }) {
        SCOPED_TRACE(body);
        QTextDocument doc;
        readInto(doc, rtfTemplate(body));
        ReportFiller filler(doc, data);
        filler.FillDocument();
        EXPECT_TRUE(doc.firstBlock().text().endsWith(QStringLiteral("b1"))) << doc.firstBlock().text().toStdString();
        EXPECT_FALSE(doc.firstBlock().text().contains(QStringLiteral("||")));
    }
}

TEST(ReportTextFill, TheFirstLineOfTheWholeReportNamesIt)
{
    ReportTestBase b;
    addGoods(b);
    const ReportData data = b.data();
    QTextDocument doc;
    readInto(
        doc, rtfTemplate("Отчёт без данных ||Нет#C0R1\\par ||Товары#C0R1 и ||Товары#C0R2\\par ||Товары#C0R3\\par"));
    ReportFiller filler(doc, data);
    filler.FillDocument();
    // The first paragraph names an unknown table, and its placeholder stays, so it gives no first
    // line. In the second paragraph only "||Товары#C0R1" becomes "хлеб"; the second placeholder in
    // it is left unfilled.
    EXPECT_EQ(filler.FirstLine(), fromUtf("хлеб и ||Товары#C0R2")) << "only the first placeholder of an item is used";
    EXPECT_EQ(doc.findBlockByNumber(2).text(), fromUtf("сыр"));
}

// The template row with an open row is copied once for each data row from row 1 and stops at row
// 3, where column 0 is empty even though column 1 still says "3". The "Итого" row names row 4
// explicitly and is filled in place with "4".
TEST(ReportTableFill, ATemplateRowIsRepeatedPerDataRowUntilTheFirstColumnRunsOut)
{
    ReportTestBase b;
    // Column 0 is empty from row 3 on, column 1 is not.
    b.add("Склад", { { "имя", "цена" }, { "a", "1" }, { "b", "2" }, { "", "3" }, { "d", "4" } });
    const ReportData data = b.data();
    QTextDocument doc;
    readInto(doc,
        rtfTemplate("До\\par"
                    "\\trowd\\cellx2000\\cellx4000\\intbl Имя\\cell\\intbl Цена\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\intbl\\b ||Склад#C0R\\b0\\cell\\intbl ||Склад#C1R\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\intbl Итого\\cell\\intbl ||Склад#C1R4\\cell\\row"
                    "\\pard После\\par"));
    ReportFiller filler(doc, data);
    filler.FillDocument();
    QTextDocument report;
    roundTrip(doc, report);
    QTextTable* table = firstTable(report);
    ASSERT_NE(table, nullptr);
    // Row 4 of "Итого" is a single explicit row above 1: filled in place.
    EXPECT_EQ(
        cellTexts(*table), (QStringList { fromUtf("Имя|Цена"), fromUtf("a|1"), fromUtf("b|2"), fromUtf("Итого|4") }));
    // Table row 2 is the second copy of the template row, holding "b", and it keeps the template's
    // bold.
    EXPECT_GE(table->cellAt(2, 0).begin().currentBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold)
        << "copied rows keep the template's character format";
    EXPECT_TRUE(report.toPlainText().contains(fromUtf("После")));
    EXPECT_TRUE(filler.FirstLine().isEmpty()) << "a table fill names no report";
}

// Inside a table, placeholders naming row 0 or row 1, or an unknown table, are all left as
// written.
TEST(ReportTableFill, CellsNamingRowZeroOrOneAreLeftAsTheyStand)
{
    ReportTestBase b;
    b.add("T", { { "h0", "h1" }, { "a", "1" }, { "b", "2" } });
    const ReportData data = b.data();
    QTextDocument doc;
    readInto(doc,
        rtfTemplate("\\trowd\\cellx2000\\cellx4000\\intbl ||T#C0R0\\cell\\intbl ||T#C1R1\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\intbl ||Нет#C0R\\cell\\intbl x\\cell\\row\\pard\\par"));
    ReportFiller filler(doc, data);
    filler.FillDocument();
    QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cellTexts(*table), (QStringList { fromUtf("||T#C0R0|||T#C1R1"), fromUtf("||Нет#C0R|x") }));
}

TEST(ReportTableFill, AnExplicitLastRowAddsNoEmptyRowBelow)
{
    ReportTestBase b;
    b.add("T", { { "h" }, { "a" }, { "b" }, { "c" } });
    const ReportData data = b.data();
    QTextDocument doc;
    // A single explicit row fills the cell with "b" and adds no rows.
    readInto(doc, rtfTemplate("\\trowd\\cellx2000\\intbl ||T#C0R2\\cell\\row\\pard\\par"));
    ReportFiller filler(doc, data);
    filler.FillDocument();
    QTextTable* table = firstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cellTexts(*table), QStringList { fromUtf("b") });
}

// The path is the folder, the cleaned name and ".rtf". Slashes, backslashes, control characters,
// U+2028 and tabs each become '_', and leading spaces are dropped. Names made only of dots are
// refused as DotName, blank names as Empty, and a refused name gives an empty path.
TEST(ReportName, StaysOneFileOfTheDocumentFolder)
{
    const QString folder = QStringLiteral("/data/docs");
    struct Case {
        QString Name;
        QString File; // empty: refused
        ReportNameProblem Problem;
    };
    // 300 copies of U+0416 take two UTF-8 bytes each, 600 bytes in all, which is over the limit.
    const QString longName = QString(300, QChar(0x0416));
    const std::vector<Case> cases = {
        { fromUtf("Цена: 30"), fromUtf("Цена: 30.rtf"), ReportNameProblem::None },
        { QStringLiteral("../x"), QStringLiteral(".._x.rtf"), ReportNameProblem::None },
        { QStringLiteral("a/b\\c"), QStringLiteral("a_b_c.rtf"), ReportNameProblem::None },
        { QStringLiteral("  line1") + kBreak + QStringLiteral("line2\t"), QStringLiteral("line1_line2_.rtf"),
            ReportNameProblem::None },
        { QString(QChar(0)) + QStringLiteral("x\r\n"), QStringLiteral("_x__.rtf"), ReportNameProblem::None },
        { QStringLiteral("."), {}, ReportNameProblem::DotName },
        { QStringLiteral(" .. "), {}, ReportNameProblem::DotName },
        { QStringLiteral("   "), {}, ReportNameProblem::Empty },
        { {}, {}, ReportNameProblem::Empty },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        const ReportTarget t = ReportFilePath(folder, c.Name);
        EXPECT_EQ(t.Problem, c.Problem);
        EXPECT_EQ(t.Path, c.File.isEmpty() ? QString() : folder + QLatin1Char('/') + c.File);
    }
    // Cut to the file system's limit at a whole character, also before a surrogate pair.
    const QString cut = SafeReportName(longName);
    EXPECT_LE(cut.toUtf8().size(), kReportNameBytes);
    // Because each character takes two bytes, a cut at a whole character stays at most one byte
    // under the limit.
    EXPECT_GT(cut.toUtf8().size(), kReportNameBytes - 2);
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    // Each emoji is 4 UTF-8 bytes and a surrogate pair, so 125 + 160 = 285 bytes. The cut must
    // keep whole pairs and never end on a lone high surrogate.
    const QString pairs = SafeReportName(QString(125, QLatin1Char('a')) + emoji.repeated(40));
    EXPECT_LE(pairs.toUtf8().size(), kReportNameBytes);
    EXPECT_FALSE(pairs.back().isHighSurrogate());
    EXPECT_TRUE(pairs.endsWith(emoji));
}

} // namespace
