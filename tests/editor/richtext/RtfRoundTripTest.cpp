// Documents of every kind the clipboard and the reports carry, written as RTF and read
// back: what comes back must describe exactly as what went in, and writing it again must
// give the same bytes.
#include "RichDescribe.h"

#include "RichFormats.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

using namespace ql::richtext;

namespace {

// Builds a character format with one font family and a point size. Runs made from it name their
// family and size explicitly instead of taking them from the document default.
QTextCharFormat font(const QString& family, qreal points)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList { family });
    f.setFontPointSize(points);
    return f;
}

// Draws a white picture with a red top-left quarter and a blue bottom-right quarter, then returns
// it encoded in the named image format, so the picture bytes under test come from a real encoder.
QByteArray encodedPicture(const char* format, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    // Starting at w / 2 with width w - w / 2 also covers odd sizes. For w = 5 the red part is 2
    // pixels wide and the blue part is 3, which reaches the right edge.
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::blue);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Fills the document with runs that differ in family, size, weight, slant, underline and
// strike-out. A second paragraph holds superscript and subscript runs and one run for each further
// underline style.
void fonts(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextCharFormat f = font("Arial", 10);
    f.setFontWeight(QFont::Bold);
    c.insertText("bold Arial 10 ", f);
    f = font("Times New Roman", 14);
    f.setFontItalic(true);
    f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    c.insertText("italic underlined Times 14 ", f);
    f = font("Courier New", 9.5);
    f.setFontStrikeOut(true);
    c.insertText("struck Courier 9.5", f);
    c.insertBlock();
    f = font("Arial", 12);
    c.insertText("E=mc", f);
    // The format is changed in place, so the superscript and subscript runs keep the family and
    // size of the run before them.
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText("2", f);
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText("i", f);
    f = font("Arial", 12);
    // f is reset before the loop, so only the underline style changes from run to run. Each run's
    // text holds the style's integer value.
    for (auto style : { QTextCharFormat::DotLine, QTextCharFormat::DashUnderline, QTextCharFormat::WaveUnderline }) {
        f.setUnderlineStyle(style);
        c.insertText(QStringLiteral(" u%1").arg(int(style)), f);
    }
}

// Covers foreground and background colours that are set, combined and cleared, and an empty
// paragraph that carries only a mark format.
void colours(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextCharFormat f = font("Arial", 10);
    f.setForeground(QColor("#c00000"));
    c.insertText("red ", f);
    f.setBackground(QColor("#ffff00"));
    c.insertText("red on yellow ", f);
    // Clearing only the foreground keeps the yellow background, so the third run has shading but
    // no explicit text colour.
    f.clearForeground();
    c.insertText("on yellow", f);
    QTextCharFormat mark = font("Verdana", 8);
    mark.setForeground(QColor("#008000"));
    c.insertBlock(QTextBlockFormat(), mark); // an empty paragraph keeps its mark's font and colour
    // A further block follows, so the empty paragraph sits between text rather than at the end of
    // the document.
    c.insertBlock();
    c.insertText("after", font("Arial", 10));
}

// Gives each paragraph a different alignment, margin, indent or line-height mode.
void paragraphs(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextBlockFormat b;
    b.setAlignment(Qt::AlignHCenter);
    b.setTopMargin(12);
    b.setBottomMargin(6);
    // The document's first block already exists, so its format is set in place. insertBlock then
    // starts each later paragraph with its own format.
    c.setBlockFormat(b);
    c.insertText("centred, space before and after");
    b = QTextBlockFormat();
    b.setAlignment(Qt::AlignRight);
    b.setRightMargin(20);
    c.insertBlock(b);
    c.insertText("right, right indent");
    b = QTextBlockFormat();
    b.setAlignment(Qt::AlignJustify);
    b.setLeftMargin(40);
    // A negative first-line indent gives a hanging indent: the first line starts at 20 and the
    // lines after it start at 40.
    b.setTextIndent(-20);
    b.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(b);
    c.insertText("justified, hanging, one and a half lines");
    b = QTextBlockFormat();
    b.setLineHeight(20, QTextBlockFormat::FixedHeight);
    c.insertBlock(b);
    c.insertText("exact line height");
    // b is reused, and setLineHeight replaces both the height and its type. This paragraph
    // therefore gets only the minimum height of 30, not the fixed height.
    b.setLineHeight(30, QTextBlockFormat::MinimumHeight);
    c.insertBlock(b);
    c.insertText("at least");
}

// Three paragraphs of non-ASCII and special characters in a single font.
void unicode(QTextDocument& doc)
{
    QTextCursor c(&doc);
    const QTextCharFormat f = font("Times New Roman", 12);
    c.insertText(QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЖИК ёжик"), f);
    c.insertBlock();
    // The last character lies outside the Basic Multilingual Plane, so QString holds it as a
    // surrogate pair.
    c.insertText(QString::fromUtf8("€ № «кавычки» — “quotes” ‘single’ ∑ 中文 ελληνικά 😀"), f);
    c.insertBlock();
    // These are characters RTF writes specially: braces and a backslash, a tab, a no-break space,
    // a soft hyphen, a non-breaking hyphen and a line separator.
    c.insertText(
        QString::fromUtf8("braces {x} back\\slash tab\there nbsp\u00a0soft\u00adhy\u2011phen line\u2028break"), f);
}

// A table as the clipboard copy builds it, with every kind of merge, border and shading.
void cellTable(QTextDocument& doc)
{
    QTextCursor c(&doc);
    c.insertText("Before the table", font("Arial", 10));
    c.insertBlock();
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(3);
    tf.setCellSpacing(5);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // The grid starts as four by four. The three merges below leave eleven cells: (0,0) spans two
    // columns, (1,0) spans two rows, and (1,2) spans two rows and two columns.
    QTextTable* t = c.insertTable(4, 4, tf);
    t->mergeCells(0, 0, 1, 2); // across
    t->mergeCells(1, 0, 2, 1); // down
    t->mergeCells(1, 2, 2, 2); // both
    const QColor palette[] = { QColor("#000000"), QColor("#ff0000"), QColor("#0000ff") };
    int n = 0;
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) {
            QTextTableCell cell = t->cellAt(r, col);
            // cellAt on a covered position returns the spanning cell, and its row and column are
            // those of its top-left corner. Skipping such positions formats each merged cell once
            // and keeps n counting only real cells.
            if (cell.row() != r || cell.column() != col)
                continue;
            // Every property comes from the cell counter n. For n = 3, which is cell (1,0), that
            // gives a left border in palette entry 0, a top width of 2, a dotted right border in
            // entry 1, a double bottom border, no shading, alignment 0, and a hint built from 5
            // and 1.
            CellProps p;
            p.border(CellSide::Left) = { 1, palette[n % 3], QTextFrameFormat::BorderStyle_Solid };
            // A default QColor is invalid, so top borders carry a width and style but no colour.
            p.border(CellSide::Top) = { qreal(1 + n % 2), QColor(), QTextFrameFormat::BorderStyle_Solid };
            if (n % 2)
                p.border(CellSide::Right) = { 2, palette[(n + 1) % 3], QTextFrameFormat::BorderStyle_Dotted };
            if (n % 3 == 0)
                p.border(CellSide::Bottom) = { 3, palette[2], QTextFrameFormat::BorderStyle_Double };
            if (n % 2 == 0)
                p.background = QColor::fromHsv(n * 30, 80, 250);
            p.vAlign = CellVAlign(n % 3);
            if (n % 2)
                p.hint = QString::fromUtf8("Tag:%1 {подсказка} \\ %2").arg(n + 2).arg(r);
            setCellProps(cell, p);
            // The font size grows with n, from 8 at n = 0 to 18 at n = 10.
            QTextCharFormat f = font(n % 2 ? "Arial" : "Times New Roman", 8 + n);
            f.setForeground(palette[(n + 2) % 3]);
            // The run's background copies the cell shading when there is one and falls back to
            // white otherwise.
            f.setBackground(p.background.isValid() ? p.background : QColor("#ffffff"));
            QTextBlockFormat b;
            b.setAlignment(n % 3 == 0 ? Qt::AlignLeft : n % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight);
            b.setLeftMargin(n);
            QTextCursor in = cell.firstCursorPosition();
            in.setBlockFormat(b);
            in.insertText(QString::fromUtf8("ячейка %1,%2").arg(r).arg(col), f);
            ++n;
        }
    for (int col = 0; col < 4; ++col) { // the height of the last row, on each of its cells
        QTextTableCell cell = t->cellAt(3, col);
        QTextTableCellFormat rowHeight = cell.format().toTableCellFormat();
        // The cell's existing format is read, extended and set back, so the properties that
        // setCellProps stored are kept.
        rowHeight.setProperty(RowHeightProperty, 400);
        cell.setFormat(rowHeight);
    }
}

// Puts PNG and JPEG pictures inline with text, one of them with a display size, and a picture
// given as an image.
void pictures(QTextDocument& doc)
{
    QTextCursor c(&doc);
    c.insertText("A PNG: ", font("Arial", 10));
    c.insertImage(addPicture(doc, encodedPicture("PNG", 40, 30)));
    c.insertText(" and a JPEG shown at half size: ", font("Arial", 10));
    QTextImageFormat jpeg = addPicture(doc, encodedPicture("JPEG", 64, 48));
    // The 64 by 48 picture gets a display size of 32 by 24, so the round trip must keep the
    // display size apart from the pixel size.
    jpeg.setWidth(32);
    jpeg.setHeight(24);
    c.insertImage(jpeg);
    c.insertBlock();
    QImage drawn(5, 7, QImage::Format_ARGB32); // a picture given as an image is written as PNG
    // Alpha 128 makes the fill half transparent, which gives the encoded picture an alpha channel.
    drawn.fill(QColor(0, 128, 0, 128));
    c.insertImage(addPicture(doc, drawn));
}

// Builds a bordered outer table whose first cell has text around a merged inner table. Its second
// cell holds only a table, and both levels carry hints.
void nestedTable(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextTableFormat tf;
    tf.setBorder(1);
    QTextTable* outer = c.insertTable(1, 2, tf);
    QTextCursor in = outer->cellAt(0, 0).firstCursorPosition();
    in.insertText("text before", font("Arial", 10));
    in.insertBlock();
    QTextTable* inner = in.insertTable(2, 2, QTextTableFormat());
    inner->mergeCells(0, 0, 1, 2);
    QTextTableCell top = inner->cellAt(0, 0);
    CellProps p;
    p.background = QColor("#e0e0ff");
    p.hint = "inner hint";
    p.border(CellSide::Bottom) = { 1, QColor("#000080"), QTextFrameFormat::BorderStyle_Solid };
    setCellProps(top, p);
    top.firstCursorPosition().insertText("inner merged", font("Arial", 9));
    inner->cellAt(1, 1).firstCursorPosition().insertText(QString::fromUtf8("внутри"), font("Arial", 9));
    // One past the inner table's last position is the block after it, still inside the outer cell,
    // so "text after" follows the inner table.
    in.setPosition(inner->lastPosition() + 1);
    in.insertText("text after", font("Arial", 10));
    // The second cell holds nothing but a table.
    QTextCursor second = outer->cellAt(0, 1).firstCursorPosition();
    second.insertTable(1, 1, QTextTableFormat())->cellAt(0, 0).firstCursorPosition().insertText("only a table");
    QTextTableCell outerCell = outer->cellAt(0, 1);
    CellProps q;
    q.hint = "outer hint";
    setCellProps(outerCell, q);
}

void tableLayouts(QTextDocument& doc)
{
    QTextCursor c(&doc);
    // A table first, two tables with one paragraph between, empty paragraphs around.
    QTextTableFormat tf;
    tf.setHeaderRowCount(1);
    tf.setAlignment(Qt::AlignHCenter);
    // The column widths, 100 and 200, add up to the table's fixed width of 300.
    tf.setWidth(QTextLength(QTextLength::FixedLength, 300));
    tf.setColumnWidthConstraints(
        { QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 200) });
    QTextTable* t = c.insertTable(2, 2, tf);
    t->cellAt(0, 0).firstCursorPosition().insertText("head");
    t->cellAt(1, 1).firstCursorPosition().insertText("body");
    // One past a table's last position is the block after it, so the cursor leaves the table
    // before the next insertion.
    c.setPosition(t->lastPosition() + 1);
    QTextTable* u = c.insertTable(1, 3, QTextTableFormat());
    u->cellAt(0, 2).firstCursorPosition().insertText("second");
    c.setPosition(u->lastPosition() + 1);
    // After the second table, two block breaks leave two empty paragraphs before the text, and the
    // final insertBlock leaves an empty last paragraph.
    c.insertBlock();
    c.insertBlock();
    c.insertText("after two empty paragraphs");
    c.insertBlock();
}

// Pairs a case name with the function that fills an empty document. The name is used both for
// printing and for the generated test name.
struct DocCase {
    const char* name;
    std::function<void(QTextDocument&)> build;
};

// GoogleTest calls this to print a parameter in failure messages, so a failing case shows its name
// instead of raw object bytes.
void PrintTo(const DocCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfRoundTrip : public testing::TestWithParam<DocCase> { };

TEST_P(RtfRoundTrip, ReadsBackWhatItWrote)
{
    QTextDocument doc;
    GetParam().build(doc);
    // The document is written, then read into a fresh document. The checks below compare what came
    // back, dropped pictures, and a second write.
    const QByteArray rtf = writeRtf(doc);
    QTextDocument back;
    const RtfReadResult result = readRtf(rtf, back);
    ASSERT_TRUE(result.ok()) << result.status.Detail.toStdString();
    EXPECT_EQ(result.picturesLeftOut, 0);
    // On a mismatch the written RTF is printed, so the control words behind the difference can be
    // seen.
    EXPECT_EQ(qltest::describeRichText(back).toStdString(), qltest::describeRichText(doc).toStdString())
        << rtf.toStdString();
    // Writing the read document again must give identical bytes, so nothing the writer emits can
    // be lost or changed by the reader.
    EXPECT_EQ(writeRtf(back).toStdString(), rtf.toStdString());
}

// The last argument names each instance after its case, as in
// Documents/RtfRoundTrip.ReadsBackWhatItWrote/Fonts.
INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip,
    testing::Values(DocCase { "Fonts", fonts }, DocCase { "Colours", colours }, DocCase { "Paragraphs", paragraphs },
        DocCase { "CyrillicAndUnicode", unicode }, DocCase { "CellTable", cellTable }, DocCase { "Pictures", pictures },
        DocCase { "NestedTable", nestedTable }, DocCase { "TableLayouts", tableLayouts }),
    [](const testing::TestParamInfo<DocCase>& info) { return std::string(info.param.name); });

TEST(RtfWriter, KeepsJpegBytesAsTheyWere)
{
    QTextDocument doc;
    const QByteArray jpeg = encodedPicture("JPEG", 20, 10);
    QTextCursor(&doc).insertImage(addPicture(doc, jpeg));
    const QByteArray rtf = writeRtf(doc);
    // \jpegblip and \pngblip are the RTF picture-type words, so JPEG input must be stored as JPEG
    // and not re-encoded.
    EXPECT_TRUE(rtf.contains("\\jpegblip"));
    EXPECT_FALSE(rtf.contains("\\pngblip"));
    QTextDocument back;
    ASSERT_TRUE(readRtf(rtf, back).ok());
    QTextImageFormat image;
    // The picture sits in the first block. The loop over that block's fragments keeps the last
    // image format it finds.
    for (auto it = back.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            image = it.fragment().charFormat().toImageFormat();
    // The comparison is against the encoder's own bytes, so re-encoding on either write or read
    // would fail here.
    EXPECT_EQ(pictureBytes(back, image), jpeg);
}

TEST(RtfWriter, WritesUnicodeWithWindows1251Fallback)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QString::fromUtf8("Я€中"));
    const QByteArray rtf = writeRtf(doc);
    // Я is 0xDF and € is 0x88 in Windows-1251; 中 has no 1251 form.
    EXPECT_TRUE(rtf.contains("\\u1071\\'df\\u8364\\'88\\u20013?")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\ansicpg1251")); // the code page of fonts without a character set
}

TEST(RtfWriter, KeepsTheHintInAnIgnorableDestinationOfItsCell)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTable* t = c.insertTable(1, 2, QTextTableFormat());
    QTextTableCell cell = t->cellAt(0, 1);
    CellProps p;
    p.hint = "Tag:7";
    setCellProps(cell, p);
    const QByteArray rtf = writeRtf(doc);
    // A {\* ...} group is an ignorable destination, which RTF readers that do not know its control
    // word skip.
    const qsizetype hint = rtf.indexOf("{\\*\\qlcellhint Tag:7}");
    ASSERT_GE(hint, 0) << rtf.toStdString();
    // In the second cell: one \cell before it, the second right after it.
    EXPECT_EQ(rtf.left(hint).count("\\cell\n"), 1);
    // The searched prefix is 20 bytes long. Finding the closing brace at offset 20 means the hint
    // ends right after Tag:7, and \cell follows at once.
    EXPECT_EQ(rtf.mid(hint).indexOf("}\\cell"), QByteArray("{\\*\\qlcellhint Tag:7").size());
}

} // namespace

// A template's kept prologue, written back around the body, must read as it was read: the
// same body, the same prologue, and the same bytes when written once more.
TEST(RtfWriter, WritesAKeptPrologueBackAsItWasRead)
{
    // Each template is read, written back around its body with the kept prologue, and read again.
    // Both reads must succeed, including the truncated and binary inputs.
    const char* const templates[] = {
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman Times;}}{\\colortbl;\\red1\\green2\\blue3;}"
        "\\paperw11906{\\header\\pard Head\\par}\\pard\\cf1 body\\par}",
        // Binary data at the document's own level is no prologue: kept, it would swallow
        // the font table written after it.
        "{\\rtf\\bin4",
        "{\\rtf1\\ansi\\bin3 abc\\pard x\\par}",
        // A font name with \\u under a fallback count other than one: the name written
        // back must be read under the count it was written for.
        "{\\rtf\\uc0{\\fonttbl{\\f0\\u255 A;}}}",
        "{\\rtf1\\uc2{\\fonttbl{\\f0 \\u255 Arial;}}x}",
        "{\\rtf1\\uc0{\\fonttbl{\\f0\\fcharset204 \\u1058\\u1072\\u1081\\u1084\\u1089;}}\\pard\\f0 x\\par}",
    };
    for (const char* text : templates) {
        SCOPED_TRACE(text);
        QTextDocument doc;
        const RtfReadResult first = readRtf(QByteArray(text), doc);
        ASSERT_TRUE(first.ok()) << first.status.Detail.toStdString();
        // Passing the first read's prologue makes the writer put it around the document's body.
        const QByteArray once = writeRtf(doc, { &first.prologue });
        QTextDocument back;
        const RtfReadResult second = readRtf(once, back);
        ASSERT_TRUE(second.ok()) << second.status.Detail.toStdString();
        EXPECT_EQ(qltest::describeRichText(back).toStdString(), qltest::describeRichText(doc).toStdString())
            << once.toStdString();
        EXPECT_EQ(second.prologue.text.toStdString(), first.prologue.text.toStdString());
        // The template's fonts come back as they were read, the body's own behind them.
        ASSERT_GE(second.prologue.fonts.size(), first.prologue.fonts.size());
        // Only the first read's fonts are compared, by index. Fonts that the body adds come after
        // them and go unchecked.
        for (size_t i = 0; i < first.prologue.fonts.size(); ++i)
            EXPECT_EQ(second.prologue.fonts[i].family.toStdString(), first.prologue.fonts[i].family.toStdString());
        // Writing the second read with its own prologue must reproduce the first write exactly,
        // which shows the output is stable after one round.
        EXPECT_EQ(writeRtf(back, { &second.prologue }).toStdString(), once.toStdString());
    }
}
