// The items the clipboard and report commands walk, the text replacement of the report
// fill, and the plain-text and HTML forms of a copied range.
#include "RichItems.h"
#include "RichCompanions.h"
#include "RichFormats.h"
#include "RtfReader.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ql::richtext;

namespace {

// Reduces items to their kinds so a whole sequence is checked with one EXPECT_EQ.
std::vector<RichItemKind> kinds(const std::vector<RichItem>& items)
{
    std::vector<RichItemKind> k;
    for (const RichItem& item : items)
        k.push_back(item.kind);
    return k;
}

// Text runs split at tabs and at format changes. Each picture is its own item even when two share
// a format, and an empty paragraph still yields one empty text item.
TEST(RichItems, SplitsParagraphsIntoRunsTabsAndPictures)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // "a\tb" gives Text, Tab, Text. The bold "B" that follows with no tab is another Text item
    // because its format differs.
    c.insertText("a\tb");
    c.insertText("B", bold);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The returned format is inserted twice, giving two Picture items that point at the same
    // registered image.
    const QTextImageFormat picture = addPicture(doc, image);
    c.insertImage(picture);
    c.insertImage(picture);
    // The two block breaks leave block 1 empty and put the final tab in block 2.
    c.insertBlock();
    c.insertBlock();
    c.insertText("\t");
    const std::vector<RichItem> items = richItems(doc);
    using K = RichItemKind;
    EXPECT_EQ(
        kinds(items), (std::vector<K> { K::Text, K::Tab, K::Text, K::Text, K::Picture, K::Picture, K::Text, K::Tab }));
    EXPECT_EQ(items[0].text, "a");
    EXPECT_EQ(items[2].text, "b");
    EXPECT_EQ(items[3].text, "B");
    EXPECT_GE(items[3].charFormat.fontWeight(), QFont::Bold);
    // Each image takes one character, so the second picture sits one position after the first.
    EXPECT_EQ(items[5].position, items[4].position + 1);
    EXPECT_TRUE(items[6].text.isEmpty()); // the empty paragraph
    EXPECT_EQ(items[6].block.blockNumber(), 1);
}

// A table at the start of the document is item 0, and richItems on a single cell walks only that
// cell.
TEST(RichItems, ATableOpeningTheDocumentIsItsFirstItem)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTable* t = c.insertTable(2, 2, QTextTableFormat());
    t->cellAt(1, 1).firstCursorPosition().insertText("x\ty");
    const std::vector<RichItem> items = richItems(doc);
    ASSERT_EQ(items.size(), 2u); // the table and the paragraph Qt keeps after it
    EXPECT_EQ(items[0].kind, RichItemKind::Table);
    EXPECT_EQ(items[0].table, t);
    EXPECT_EQ(items[1].kind, RichItemKind::Text);
    EXPECT_EQ(kinds(richItems(t->cellAt(1, 1))),
        (std::vector<RichItemKind> { RichItemKind::Text, RichItemKind::Tab, RichItemKind::Text }));
    // An empty cell still gives one item, its empty paragraph.
    EXPECT_EQ(richItems(t->cellAt(0, 0)).size(), 1u);
}

// A replacement keeps the replaced run's character format and its paragraph's block format.
TEST(RichItems, ReplacingAnItemKeepsItsFormatsAndMakesParagraphsOfLines)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    c.insertText("Price: ");
    c.insertText("||Goods#C1R", red);
    c.insertText(" each", QTextCharFormat());
    const std::vector<RichItem> items = richItems(doc);
    ASSERT_EQ(items.size(), 3u);
    // "\r\n" and "\n" both break lines, so three lines become three paragraphs. Each paragraph
    // copies the centred block format and each line keeps the red run format, while " each" stays
    // after the last line in its own format.
    ASSERT_TRUE(replaceItemText(doc, items[1], "10\r\n20\n30"));
    EXPECT_EQ(doc.toPlainText(), "Price: 10\n20\n30 each");
    EXPECT_EQ(doc.blockCount(), 3);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().alignment(), Qt::AlignHCenter);
    const std::vector<RichItem> after = richItems(doc);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[1].text, "10");
    EXPECT_EQ(after[2].text, "20");
    EXPECT_EQ(after[3].text, "30");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(after[size_t(i)].charFormat.foreground().color(), QColor(Qt::red));
    // A tab item has no text to replace, so the call reports false and changes nothing.
    RichItem tab;
    tab.kind = RichItemKind::Tab;
    EXPECT_FALSE(replaceItemText(doc, tab, "x"));
}

// Copying into a merged cell keeps the target's span and properties while replacing its content.
TEST(RichItems, CopyingACellKeepsParagraphFormatsAndTheTargetsOwnCell)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTable* t = c.insertTable(2, 3, QTextTableFormat());
    // The target spans two columns. The copy must keep that span and the target's own CellProps
    // (blue, hint "Tag:3"), not take the source's.
    t->mergeCells(1, 1, 1, 2);
    QTextTableCell target = t->cellAt(1, 1);
    CellProps own;
    own.background = QColor("#0000ff");
    own.hint = "Tag:3";
    setCellProps(target, own);
    QTextCursor(target.firstCursorPosition()).insertText("old text");

    QTextCursor in = t->cellAt(0, 0).firstCursorPosition();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    in.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    in.insertText("||Goods#C1R", bold);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    in.insertBlock(right);
    in.insertText("second");

    // The source's two paragraphs, with their block and character formats, replace the target's
    // "old text".
    copyCellContent(t->cellAt(0, 0), t->cellAt(1, 1));
    const QTextTableCell copied = t->cellAt(1, 1);
    EXPECT_EQ(copied.columnSpan(), 2);
    EXPECT_EQ(cellProps(copied), own);
    const std::vector<RichItem> items = richItems(copied);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "||Goods#C1R");
    EXPECT_GE(items[0].charFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(items[0].block.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(items[1].text, "second");
    EXPECT_EQ(items[1].block.blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(richItems(t->cellAt(0, 0)).size(), 2u); // the source stays
}

// Plain text separates cells with tabs, ends each row with "\r\n", and ends every paragraph
// outside tables with "\r\n".
TEST(RichCompanions, PlainTextHasTabsBetweenCellsAndCrLfAfterEveryRow)
{
    QTextDocument doc;
    // Row 2's first cell continues the vertical merge started above, so it prints as an empty
    // field. "b\par b2" and "e\line f" each stay inside one cell.
    ASSERT_TRUE(readRtf("{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\cellx3000"
                        "\\intbl a\\cell b\\par b2\\cell c\\cell\\row"
                        "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\intbl\\cell d\\cell e\\line f\\cell\\row}",
        doc)
                    .ok());
    // Inside a cell, a paragraph break and a line break both become a bare "\n", so cell text
    // never adds a row end.
    EXPECT_EQ(toPlainText(doc), "a\tb\nb2\tc\r\n\td\te\nf\r\n");

    QTextDocument text;
    QTextCursor c(&text);
    c.insertText("first");
    c.insertBlock();
    c.insertBlock();
    // Outside tables the line separator becomes "\r\n" like a paragraph end. Every paragraph, the
    // empty and the last included, ends in "\r\n".
    c.insertText(QString::fromUtf8("третья\u2028строка"));
    EXPECT_EQ(toPlainText(text), QString::fromUtf8("first\r\n\r\nтретья\r\nстрока\r\n"));
}

// The HTML form carries merges, cell colours, alignment, borders and pictures, with pictures
// inlined.
TEST(RichCompanions, HtmlCarriesSpansColoursAndPicturesInline)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextTable* t = c.insertTable(2, 3, QTextTableFormat());
    // The first column's two rows merge; the HTML must show this as rowspan="2".
    t->mergeCells(0, 0, 2, 1);
    QTextTableCell cell = t->cellAt(0, 0);
    CellProps p;
    p.background = QColor("#ffff00");
    p.vAlign = CellVAlign::Middle;
    p.border(CellSide::Left) = { 1, QColor("#ff0000"), QTextFrameFormat::BorderStyle_Solid };
    setCellProps(cell, p);
    cell.firstCursorPosition().insertText(QString::fromUtf8("Слитая"));
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    t->cellAt(0, 1).firstCursorPosition().insertImage(addPicture(doc, image));
    const QString html = toHtml(doc);
    EXPECT_TRUE(html.contains("rowspan=\"2\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("bgcolor=\"#ffff00\""));
    EXPECT_TRUE(html.contains("vertical-align:middle"));
    EXPECT_TRUE(html.contains("border-left-color:#ff0000"));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Слитая")));
    // The picture is embedded as a base64 PNG data URL rather than by the document's own resource
    // name.
    EXPECT_TRUE(html.contains("src=\"data:image/png;base64,iVBOR"));
    EXPECT_FALSE(html.contains("ql-picture:"));
    // The document itself still names its resource.
    EXPECT_TRUE(doc.toHtml().contains("ql-picture:"));
}

} // namespace
