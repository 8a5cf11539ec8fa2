// Files LibreOffice made (tests/data/editor/richtext/make_fixtures.sh): a report
// template from Writer, and a 2 x 3 range copied from Calc, as Calc's own clipboard RTF
// and as Writer writes it after pasting.
#include "RichDescribe.h"
#include "TestSupport.h"

#include "RichCompanions.h"
#include "RichFormats.h"
#include "RichItems.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ql::richtext;

namespace {

// Reads a file from the test data's editor/richtext directory. An empty read fails the test but
// still returns, leaving it to the callers' own asserts to stop.
QByteArray fixture(const char* name)
{
    const std::string bytes = qltest::readFileBytes(qltest::dataPath(QStringLiteral("editor/richtext/") + name));
    EXPECT_FALSE(bytes.empty()) << name;
    return QByteArray::fromStdString(bytes);
}

// Only top-level items are searched; a table nested in a cell is not found. Returns nullptr when
// there is no table.
QTextTable* firstTable(const QTextDocument& doc)
{
    for (const RichItem& item : richItems(doc))
        if (item.kind == RichItemKind::Table)
            return item.table;
    return nullptr;
}

// Border widths in the fixtures are in twips and CellBorder holds pixels, at 15 twips to the
// pixel: 10 twips gives 2/3 px and 30 twips gives 2 px.
CellBorder solid(qreal twips, const char* color)
{
    return { twips / 15, QColor(color), QTextFrameFormat::BorderStyle_Solid };
}

// The template's items must match its visible layout, and its page setup must be kept as a
// prologue outside the body.
TEST(RtfFixture, WriterTemplateReadsWithOnePlaceholderItemAndItsTable)
{
    QTextDocument doc;
    const RtfReadResult r = readRtf(fixture("writer_template.rtf"), doc);
    ASSERT_TRUE(r.ok()) << r.status.Detail.toStdString();
    const std::vector<RichItem> items = richItems(doc);
    // Title (one run), "Позиция: " and the placeholder Writer wrote in two runs with
    // different language and revision marks, the table, the closing line.
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[0].text, QString::fromUtf8("Прайс-лист ||Товары#C0R0"));
    EXPECT_EQ(items[0].block.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(items[0].charFormat.fontPointSize(), 16);
    EXPECT_GE(items[0].charFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(items[1].text, QString::fromUtf8("Позиция: "));
    EXPECT_EQ(items[2].text, QString::fromUtf8("||Товары#C3R"));
    EXPECT_EQ(items[2].charFormat.foreground().color(), QColor("#1f3864"));
    EXPECT_EQ(items[2].charFormat.fontFamilies().toStringList().value(0), "Liberation Serif");
    EXPECT_EQ(items[3].kind, RichItemKind::Table);
    EXPECT_EQ(items[4].text, QString::fromUtf8("Итого"));

    QTextTable* t = items[3].table;
    ASSERT_EQ(t->rows(), 2);
    ASSERT_EQ(t->columns(), 2);
    // Column widths are stored in pixels. Converted back to twips, they must add up to the
    // 9639-twip text width.
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(pixelsToTwips(widths[0].rawValue()), 3615); // 6 cm and 10 cm of 16 cm
    EXPECT_EQ(pixelsToTwips(widths[1].rawValue()), 9639 - 3615);
    // Header cells have the shaded background, middle alignment and four thin black borders. Body
    // cells have only a left border and a thicker coloured bottom one.
    for (int c = 0; c < 2; ++c) {
        const CellProps head = cellProps(t->cellAt(0, c));
        EXPECT_EQ(head.background, QColor("#d9e2f3"));
        EXPECT_EQ(head.vAlign, CellVAlign::Middle);
        for (const CellBorder& b : head.borders)
            EXPECT_EQ(b, solid(10, "#000000"));
        const CellProps body = cellProps(t->cellAt(1, c));
        EXPECT_FALSE(body.background.isValid());
        EXPECT_EQ(body.border(CellSide::Left), solid(10, "#000000"));
        EXPECT_EQ(body.border(CellSide::Bottom), solid(30, "#c00000"));
        EXPECT_FALSE(body.border(CellSide::Top).visible());
        EXPECT_FALSE(body.border(CellSide::Right).visible());
    }
    EXPECT_EQ(richItems(t->cellAt(1, 1)).at(0).text, QString::fromUtf8("||Товары#C1R"));

    // The text width is the paper width minus the left and right margins, all in twips.
    EXPECT_EQ(r.prologue.textWidth, 11906 - 1417 - 850);
    // The header and footer groups stay in the prologue text, but the font table does not; the
    // written file gets a font table rebuilt from the template's entries plus any new ones.
    EXPECT_TRUE(r.prologue.text.contains("{\\header"));
    EXPECT_TRUE(r.prologue.text.contains("{\\footer"));
    EXPECT_FALSE(r.prologue.text.contains("{\\fonttbl"));
    EXPECT_FALSE(doc.toPlainText().contains(QString::fromUtf8("Отчёт магазина"))); // the header stays out of the body
}

TEST(RtfFixture, FilledTemplateKeepsItsPrologueHeaderAndFooter)
{
    const QByteArray source = fixture("writer_template.rtf");
    QTextDocument doc;
    const RtfReadResult r = readRtf(source, doc);
    ASSERT_TRUE(r.ok());
    std::vector<RichItem> items = richItems(doc);
    // items[2] is the placeholder run; its two-line replacement becomes two paragraphs.
    ASSERT_TRUE(replaceItemText(doc, items[2], QString::fromUtf8("Чай\r\nКофе")));
    // The inserted run uses a font and a colour the template lacks, so writing must add exactly
    // one font entry and one colour entry.
    QTextCursor(&doc).insertText("Arial line\n", [] {
        QTextCharFormat f;
        f.setFontFamilies(QStringList { "Arial Narrow" });
        f.setForeground(QColor("#123456"));
        return f;
    }());
    // The read prologue goes back to the writer, so the template's head is written before the
    // body.
    const QByteArray filled = writeRtf(doc, { &r.prologue });

    // Everything of the template up to its body is there as it was, the font and colour
    // tables with the template's entries first and the new font and colour after them.
    const qsizetype fontTable = source.indexOf("{\\fonttbl");
    const qsizetype colorTable = source.indexOf("{\\colortbl");
    const qsizetype colorEnd = source.indexOf('}', colorTable) + 1;
    const qsizetype body = source.indexOf("\\pgndec\\pard") + 7;
    // Everything before the font table is copied byte for byte.
    EXPECT_TRUE(filled.startsWith(source.left(fontTable)));
    // The template's fonts keep their indexes and declarations; the new font comes last as f7,
    // declared with only \fnil.
    EXPECT_TRUE(filled.contains(
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}"
        "{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif;}{\\f4\\fnil\\fprq0\\fcharset0 Liberation Serif;}"
        "{\\f5\\fswiss\\fprq2\\fcharset0 Liberation Sans;}{\\f6\\fnil\\fprq2\\fcharset0 DejaVu Sans;}"
        "{\\f7\\fnil Arial Narrow;}}"))
        << filled.left(600).toStdString();
    // The template's colour table, without its closing brace, is followed by the new colour and
    // then the brace.
    EXPECT_TRUE(filled.contains(source.mid(colorTable, colorEnd - colorTable - 1) + "\\red18\\green52\\blue86;}"));
    // Everything between the colour table and the body comes through unchanged.
    EXPECT_TRUE(filled.contains(source.mid(colorEnd, body - colorEnd))) << filled.toStdString();

    QTextDocument back;
    const RtfReadResult again = readRtf(filled, back);
    ASSERT_TRUE(again.ok());
    // The new line comes first, the replacement gives two paragraphs, and the table's rows print
    // as tab-separated lines.
    EXPECT_EQ(toPlainText(back),
        QString::fromUtf8("Arial line\r\nПрайс-лист ||Товары#C0R0\r\nПозиция: Чай\r\nКофе\r\n"
                          "Наименование\tЦена\r\n||Товары#C0R\t||Товары#C1R\r\nИтого\r\n"));
    // A second read recovers the same prologue text, so a read-write-read round trip does not
    // drift.
    EXPECT_EQ(again.prologue.text, r.prologue.text);
    // The two documents describe alike, so the round trip lost nothing that describeRichText
    // compares.
    EXPECT_EQ(qltest::describeRichText(back).toStdString(), qltest::describeRichText(doc).toStdString());
}

// The fixture holds a 2 x 3 range that was pasted into a word processor and saved as RTF.
TEST(RtfFixture, CalcRangePastedIntoWriterKeepsMergeAndColours)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("calc_range_in_writer.rtf"), doc).ok());
    QTextTable* t = firstTable(doc);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows(), 3);
    ASSERT_EQ(t->columns(), 2);
    const QTextTableCell merged = t->cellAt(0, 0);
    // The merge over two rows becomes row span 2, and the covered position reports row 0 as its
    // start.
    EXPECT_EQ(merged.rowSpan(), 2);
    EXPECT_EQ(t->cellAt(1, 0).row(), 0);
    const CellProps m = cellProps(merged);
    EXPECT_EQ(m.background, QColor("#ffff00"));
    EXPECT_EQ(m.vAlign, CellVAlign::Middle);
    // solid(1, ...) is a 1-twip border, that is 1/15 px.
    for (const CellBorder& b : m.borders)
        EXPECT_EQ(b, solid(1, "#000000"));
    const RichItem text = richItems(merged).at(0);
    EXPECT_EQ(text.text, QString::fromUtf8("Слитая"));
    EXPECT_EQ(text.charFormat.foreground().color(), QColor("#ff0000"));
    EXPECT_GE(text.charFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(text.block.blockFormat().alignment(), Qt::AlignHCenter);
    // Both right-hand cells outside the merge share the light blue background and a blue bottom
    // border with no top border.
    for (int row : { 0, 2 }) {
        const CellProps p = cellProps(t->cellAt(row, 1));
        EXPECT_EQ(p.background, QColor("#99ccff"));
        EXPECT_EQ(p.border(CellSide::Bottom), solid(1, "#0000ff"));
        EXPECT_FALSE(p.border(CellSide::Top).visible());
    }
    EXPECT_TRUE(richItems(t->cellAt(1, 1)).at(0).charFormat.fontItalic());
    // The merged cell's covered position prints as an empty field at the start of the second row.
    EXPECT_EQ(toPlainText(doc), QString::fromUtf8("Слитая\tЖёлтый\r\n\t42\r\nниз\tCyan\r\n"));
}

// The fixture holds the same range as the source spreadsheet put it on the clipboard.
TEST(RtfFixture, CalcClipboardRtfReadsItsCellsAndFormats)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("calc_range_clipboard.rtf"), doc).ok());
    QTextTable* t = firstTable(doc);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows(), 3);
    ASSERT_EQ(t->columns(), 2);
    // Calc marks the merge over two rows as \clmgf with nothing to merge across: no merge.
    EXPECT_EQ(t->cellAt(0, 0).rowSpan(), 1);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 1);
    EXPECT_EQ(cellProps(t->cellAt(0, 0)).vAlign, CellVAlign::Middle);
    EXPECT_EQ(cellProps(t->cellAt(2, 1)).vAlign, CellVAlign::Bottom);
    const RichItem merged = richItems(t->cellAt(0, 0)).at(0);
    EXPECT_GE(merged.charFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(merged.block.blockFormat().alignment(), Qt::AlignHCenter);
    const RichItem number = richItems(t->cellAt(1, 1)).at(0);
    EXPECT_TRUE(number.charFormat.fontItalic());
    EXPECT_EQ(number.block.blockFormat().alignment(), Qt::AlignRight);
    // The row height is kept on the cell format as its twips value.
    EXPECT_EQ(t->cellAt(0, 0).format().intProperty(RowHeightProperty), 340);
    // Both fixtures give the same plain text, so the two forms of the range read to the same
    // cells.
    EXPECT_EQ(toPlainText(doc), QString::fromUtf8("Слитая\tЖёлтый\r\n\t42\r\nниз\tCyan\r\n"));
}

} // namespace
