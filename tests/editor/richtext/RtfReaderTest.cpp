// RTF as other programs write it: code pages, Unicode with its fallbacks, the runs a
// word processor splits text into, destinations to skip, and the table syntaxes.
#include "RtfReader.h"
#include "RichCompanions.h"
#include "RichFormats.h"
#include "RichItems.h"
#include "TestImages.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ql::richtext;

namespace {

// The paragraphs' characters as they are (Qt's toPlainText would turn line
// separators and no-break spaces into plain ones), one line per paragraph.
QString readText(const QByteArray& rtf)
{
    // Each call reads into a fresh document. Blocks are joined with "\n", so an empty paragraph
    // shows as an empty line.
    QTextDocument doc;
    const RtfReadResult r = readRtf(rtf, doc);
    EXPECT_TRUE(r.ok()) << r.status.Detail.toStdString();
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines.join(QLatin1Char('\n'));
}

// text is the expected result as UTF-8 bytes, compared with toStdString of the read text.
struct TextCase {
    const char* name;
    const char* rtf;
    const char* text; // UTF-8
};

// gtest prints a case by its name.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfReaderText : public testing::TestWithParam<TextCase> { };

// Comparing raw paragraph characters lets no-break spaces, soft hyphens and line separators show
// as themselves.
TEST_P(RtfReaderText, Decodes)
{
    EXPECT_EQ(readText(GetParam().rtf).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderText,
    testing::Values(
        TextCase { "AnsiCodePage1251",
            "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}}\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", "Привет" },
        TextCase { "RawBytesInTheCodePage", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8\xe2\xe5\xf2}", "Привет" },
        TextCase { "FontCharSetOverCodePage",
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}{\\f1\\fnil\\fcharset0 Arial;}}"
            "\\f0 \\'e0 {\\f1 \\'e0}}",
            "а à" },
        TextCase {
            "CentralEuropeanCharSet", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'b9\\'e6}", "ąć" },
        TextCase { "GreekCharSet", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset161 Arial;}}\\f0 \\'e1\\'e2}", "αβ" },
        TextCase { "ShiftJisPairs", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2 \\'83A}", "あい ア" },
        TextCase { "UnknownCodePageAs1252", "{\\rtf1\\ansi\\ansicpg99999 \\'e9}", "é" },
        TextCase { "UnicodeWithFallbackSkipped", "{\\rtf1\\uc1\\u1055\\'cf\\u1088?}", "Пр" },
        TextCase { "NoFallbackWithUc0", "{\\rtf1\\uc0\\u1055\\u1088 x}", "Прx" },
        TextCase { "TwoFallbackBytes", "{\\rtf1\\uc2\\u1055\\'cf\\'cfA}", "ПA" },
        TextCase { "FallbackCountIsPerGroup", "{\\rtf1\\uc2{\\uc1\\u1055?}\\u1088??}", "Пр" },
        TextCase { "GroupEndEndsTheFallback", "{\\rtf1{\\u1055}?}", "П?" },
        TextCase { "NegativeCodesAndSurrogates", "{\\rtf1\\u-10179?\\u-8704?\\u-3913?}", "😀\xef\x82\xb7" },
        TextCase { "ControlCharactersDropped", "{\\rtf1 a\\u1?\\'01\\u13?b\\u9?c\\u8233?d\\u65532?e}",
            "ab\tc\xe2\x80\xa8"
            "de" },
        TextCase { "SpecialCharacters",
            "{\\rtf1 a\\emdash b\\endash c\\bullet\\ldblquote q\\rdblquote\\~\\-\\_\\{\\}\\\\}",
            "a—b–c•“q”\xc2\xa0\xc2\xad\xe2\x80\x91{}\\" },
        TextCase { "TabsAndLines", "{\\rtf1 a\\tab b\tc\\line d\\par e}",
            "a\tb\tc\xe2\x80\xa8"
            "d\ne" },
        TextCase { "LineEndsInTheSourceMeanNothing", "{\\rtf1 ab\r\ncd\\\r\nef}", "abcd\nef" },
        TextCase {
            "FieldResultKept", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}", "link" },
        TextCase { "DestinationsSkipped",
            "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header H}{\\footer F}"
            "{\\*\\unknown secret}body{\\footnote note}{\\*\\bkmkstart b}{\\*\\qlcellhint hint} end}",
            "body end" },
        TextCase { "UnknownPlainGroupsKeepTheirText", "{\\rtf1{\\unknownword kept}}", "kept" },
        TextCase { "TheDocumentsOwnGroupIsNoDestination", "{\\rtf1\\stylesheet\\*\\par a\\*\\'62\\*\\unknown c}",
            "\na"
            "bc" },
        TextCase { "IgnorableGroupsWithoutADestinationSkipped",
            "{\\rtf1{\\*^text}{\\*\\b bold}a{\\*{\\b x}y}{\\*\\'41}{\\*\\~z}b}", "ab" },
        TextCase { "LastParagraphMarkAddsNoParagraph", "{\\rtf1 one\\par two\\par}", "one\ntwo" },
        TextCase { "HeaderBlanksAreNoText", "{\\rtf1\\ansi  {\\fonttbl{\\f0 Arial;}}  \\f0 x}", "x" },
        TextCase { "RtfWithoutVersion", "{\\rtf\\ansi x}", "x" },
        TextCase { "MissingClosingBraces", "{\\rtf1{\\b bold", "bold" },
        TextCase { "TextAfterTheDocumentIgnored", "{\\rtf1 in}} out {", "in" }),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Empty input, plain text, another control word after "{\rtf" and RTF with text before it are all
// NotRtf, and the document keeps its text through all four.
TEST(RtfReader, RefusesWhatIsNoRtf)
{
    QTextDocument doc;
    doc.setPlainText("kept");
    for (const char* text : { "", "plain text", "{\\rtfx}", "<html>{\\rtf1}</html>" }) {
        const RtfReadResult r = readRtf(QByteArray(text), doc);
        EXPECT_EQ(r.status.What, RtfReadReason::NotRtf) << text;
        EXPECT_FALSE(r.status.Detail.isEmpty());
    }
    EXPECT_EQ(doc.toPlainText(), "kept");
}

// Runs that differ only in \lang, \langfe, revision ids, \noproof and the bidi font switches join
// into one item, so a placeholder split across them reads whole. The bold run stays apart.
TEST(RtfReader, JoinsRunsThatDifferOnlyInRevisionAndLanguageMarks)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs20"
                        "{\\lang1049\\langfe1049\\insrsid11\\charrsid3 ||Tov}"
                        "{\\rtlch\\af0 \\ltrch\\lang1033\\insrsid22\\noproof ary#C2R}"
                        "{\\f0\\fs20\\lang1049\\insrsid33 5} next"
                        "{\\b bold}\\par}",
        doc)
                    .ok());
    const std::vector<RichItem> items = richItems(doc);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "||Tovary#C2R5 next");
    EXPECT_EQ(items[1].text, "bold");
}

// The font set after \dbch (f1) is not taken; the run keeps f0.
TEST(RtfReader, TakesTheFontAfterLowAnsiNotTheEastAsianOne)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 MS Mincho;}}\\loch\\f0\\hich\\f0\\dbch\\f1 x}", doc).ok());
    const QTextCharFormat f = richItems(doc).at(0).charFormat;
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Arial");
}

// \deff1 makes f1 the default. \f7, which the table lacks, and the nameless \f2 both leave f1 in
// force, so the \' byte decodes in f1's charset and all three letters join one run.
TEST(RtfReader, TakesAFontTheTableDoesNotNameForTheDefaultFont)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(
        "{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Times;}{\\f2;}}\\f1 a{\\f7 \\'e1}{\\f2 c}}", doc)
                    .ok());
    const std::vector<RichItem> items = richItems(doc);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, QString::fromUtf8("aбc"));
    EXPECT_EQ(items[0].charFormat.fontFamilies().toStringList().value(0), "Times");
}

// \fs counts half-points, so \fs18 is 9 pt. \cf and \highlight index the colour table, whose first
// entry is empty: 1 is red and 2 is blue. \plain resets everything, so b has size 12, normal
// weight and no foreground, and f1 without \fcharset reports -1.
TEST(RtfReader, ReadsCharacterFormats)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1 Times;}}{\\colortbl;\\red255\\green0\\blue0;"
                        "\\red0\\green0\\blue255;}\\f0\\fs18\\b\\i\\ul\\strike\\cf1\\highlight2 a\\plain\\f1\\super b}",
        doc)
                    .ok());
    const std::vector<RichItem> items = richItems(doc);
    ASSERT_EQ(items.size(), 2u);
    const QTextCharFormat a = items[0].charFormat;
    EXPECT_EQ(a.fontFamilies().toStringList().value(0), "Arial");
    EXPECT_EQ(fontCharSet(a), 204);
    EXPECT_EQ(a.fontPointSize(), 9);
    EXPECT_GE(a.fontWeight(), QFont::Bold);
    EXPECT_TRUE(a.fontItalic());
    EXPECT_EQ(a.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(a.fontStrikeOut());
    EXPECT_EQ(a.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(a.background().color(), QColor(0, 0, 255));
    const QTextCharFormat b = items[1].charFormat;
    EXPECT_EQ(b.fontFamilies().toStringList().value(0), "Times");
    EXPECT_EQ(fontCharSet(b), -1);
    EXPECT_EQ(b.fontPointSize(), 12);
    EXPECT_EQ(b.fontWeight(), QFont::Normal);
    EXPECT_FALSE(b.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(b.verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

// Inside \shppict the PNG is taken and the \nonshppict alternative is skipped. The bare metafile
// is counted as left out, and a PNG given as raw \bin bytes reads too.
TEST(RtfReader, ReadsPngAndJpegAndLeavesOtherPicturesOut)
{
    const QByteArray png = qltest::pngBytes(4, 3, Qt::darkCyan);
    const QByteArray rtf = "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal120\\pichgoal90 "
        + png.toHex()
        + "}}{\\nonshppict{\\pict\\wmetafile8 0100090000}}b{\\pict\\wmetafile8 010009000003}"
          "c{\\pict\\pngblip\\bin"
        + QByteArray::number(png.size()) + " " + png + "}d}";
    QTextDocument doc;
    const RtfReadResult r = readRtf(rtf, doc);
    ASSERT_TRUE(r.ok()) << r.status.Detail.toStdString();
    EXPECT_EQ(r.picturesLeftOut, 1); // the metafile outside \nonshppict
    std::vector<RichItemKind> kinds;
    std::vector<QTextImageFormat> images;
    for (const RichItem& item : richItems(doc)) {
        kinds.push_back(item.kind);
        if (item.kind == RichItemKind::Picture)
            images.push_back(item.charFormat.toImageFormat());
    }
    EXPECT_EQ(kinds,
        (std::vector<RichItemKind> { RichItemKind::Text, RichItemKind::Picture, RichItemKind::Text,
            RichItemKind::Picture, RichItemKind::Text }));
    // \picwgoal120 and \pichgoal90 at 15 twips to the pixel give 8x6 px shown. The stored bytes
    // are the PNG unchanged.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width(), 8); // 120 twips
    EXPECT_EQ(images[0].height(), 6);
    EXPECT_EQ(pictureBytes(doc, images[0]), png);
    EXPECT_EQ(pictureImage(doc, images[1]).size(), QSize(4, 3));
}

// Only top-level items are searched; returns nullptr when there is no table.
QTextTable* onlyTable(const QTextDocument& doc)
{
    for (const RichItem& item : richItems(doc))
        if (item.kind == RichItemKind::Table)
            return item.table;
    return nullptr;
}

TEST(RtfReader, LaysOutRowsWithDifferentEdgesOnOneGrid)
{
    // The second row's middle edge is not in the first: its first cell spans two grid
    // columns, the first row's last cell two as well.
    QTextDocument doc;
    // Edges 1000/3000 and 2000/3000 combine into edges 0, 1000, 2000 and 3000: three grid columns.
    ASSERT_TRUE(readRtf("{\\rtf1\\trowd\\cellx1000\\cellx3000\\intbl a\\cell b\\cell\\row"
                        "\\trowd\\cellx2000\\cellx3000\\intbl c\\cell d\\cell\\row\\pard}",
        doc)
                    .ok());
    QTextTable* t = onlyTable(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 3);
    EXPECT_EQ(t->cellAt(0, 1).columnSpan(), 2);
    EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 2);
    // Covered grid positions print as empty fields, so each row still has three.
    EXPECT_EQ(toPlainText(doc), "a\tb\t\r\nc\t\td\r\n");
}

// Row 1's first cell starts both a horizontal and a vertical merge; the next cell joins it and its
// text "lost" is dropped. Row 2 continues both merges under them.
TEST(RtfReader, ReadsExplicitMerges)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1"
                        "\\trowd\\clmgf\\clvmgf\\cellx1000\\clmrg\\clvmgf\\cellx2000\\cellx3000"
                        "\\intbl big\\cell lost\\cell x\\cell\\row"
                        "\\trowd\\clvmrg\\clmgf\\cellx1000\\clvmrg\\clmrg\\cellx2000\\clvmrg\\cellx3000"
                        "\\intbl\\cell\\cell y\\cell\\row}",
        doc)
                    .ok());
    QTextTable* t = onlyTable(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    // A \clvmrg under a cell that did not start a merge is a cell of its own.
    EXPECT_EQ(t->cellAt(1, 2).rowSpan(), 1);
    // The merged cell fills the first two fields of both rows, so only x and y show beside it.
    EXPECT_EQ(toPlainText(doc), "big\t\tx\r\n\t\ty\r\n");
}

TEST(RtfReader, KeepsTheSpanOfACellThatOpensWithAnEmptyNestedTable)
{
    // The nested "table" has a row of no cells: nothing of it is inserted, and the cell's
    // paragraph must not take the place of the cell's own format.
    QTextDocument doc;
    // \itap2 opens a nested table whose only row has no \cellx, and \itap1 returns to the outer
    // table. The outer first cell must keep its \clmgf span over the second edge.
    ASSERT_TRUE(readRtf("{\\rtf1\\trowd\\clmgf\\clcbpat1\\cellx100\\clmrg\\cellx200\\cellx300"
                        "\\intbl\\itap2{\\*\\nesttableprops\\trowd\\nestrow}\\itap1 a\\cell\\cell b\\cell\\row}",
        doc)
                    .ok());
    QTextTable* t = onlyTable(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(t->cellAt(0, 1).column(), 0);
    EXPECT_EQ(toPlainText(doc), "a\t\tb\r\n");
}

// \itap2 paragraphs end in \nestcell, and each nested row ends with \nestrow inside
// \*\nesttableprops. \nonesttables holds text for readers without nesting, and the braced
// \trowd...\row after the outer cells defines the outer row.
TEST(RtfReader, ReadsWordStyleNestedTables)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1"
                        "\\trowd\\cellx3000\\cellx6000"
                        "\\pard\\intbl before\\par"
                        "\\pard\\intbl\\itap2 i1\\nestcell i2\\nestcell"
                        "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
                        "\\pard\\intbl\\itap2 i3\\nestcell i4\\nestcell"
                        "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
                        "\\pard\\intbl\\itap1 after\\cell"
                        "\\pard\\intbl right\\cell"
                        "{\\trowd\\cellx3000\\cellx6000\\row}"
                        "\\pard outside\\par}",
        doc)
                    .ok());
    QTextTable* outer = onlyTable(doc);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->rows(), 1);
    EXPECT_EQ(outer->columns(), 2);
    const std::vector<RichItem> cell = richItems(outer->cellAt(0, 0));
    ASSERT_EQ(cell.size(), 3u);
    EXPECT_EQ(cell[0].text, "before");
    ASSERT_EQ(cell[1].kind, RichItemKind::Table);
    EXPECT_EQ(cell[1].table->rows(), 2);
    EXPECT_EQ(cell[1].table->columns(), 2);
    EXPECT_EQ(cell[2].text, "after");
    // A nested table's cells show as space-separated words and its rows as lines inside the outer
    // cell.
    EXPECT_EQ(toPlainText(doc), "before\ni1 i2\ni3 i4\nafter\tright\r\noutside\r\n");
}

TEST(RtfReader, ReadsCellProperties)
{
    QTextDocument doc;
    ASSERT_TRUE(
        readRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue255;}"
                "\\trowd\\trrh-400\\clvertalc\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrdot\\brdrw15"
                "\\clbrdrb\\brdrnone\\clbrdrr\\brdrdb\\brdrw45\\brdrcf2\\clcbpat2\\cellx2000"
                "\\clvertalb\\clcbpat3\\clcfpat1\\clshdng5000\\cellx4000"
                "\\intbl a{\\*\\qlcellhint Tag:4 \\u1103?}\\cell b\\cell\\row}",
            doc)
            .ok());
    QTextTable* t = onlyTable(doc);
    ASSERT_NE(t, nullptr);
    const CellProps a = cellProps(t->cellAt(0, 0));
    EXPECT_EQ(a.vAlign, CellVAlign::Middle);
    EXPECT_EQ(a.border(CellSide::Top), (CellBorder { 2, QColor(255, 0, 0), QTextFrameFormat::BorderStyle_Solid }));
    EXPECT_EQ(a.border(CellSide::Left), (CellBorder { 1, QColor(), QTextFrameFormat::BorderStyle_Dotted }));
    EXPECT_FALSE(a.border(CellSide::Bottom).visible());
    EXPECT_EQ(a.border(CellSide::Right), (CellBorder { 3, QColor(0, 0, 255), QTextFrameFormat::BorderStyle_Double }));
    EXPECT_EQ(a.background, QColor(0, 0, 255));
    EXPECT_EQ(a.hint, QString::fromUtf8("Tag:4 я"));
    EXPECT_EQ(t->cellAt(0, 0).format().intProperty(RowHeightProperty), -400);
    const CellProps b = cellProps(t->cellAt(0, 1));
    EXPECT_EQ(b.vAlign, CellVAlign::Bottom);
    EXPECT_EQ(b.background, QColor(255, 128, 128)); // white shaded half with red
    EXPECT_TRUE(b.hint.isEmpty());
}

// "tail" after the last \cell up to \row becomes the next cell. The second row reuses the
// three-cell definition and is padded with empty cells.
TEST(RtfReader, TakesTextAfterTheLastCellAsACellAndPadsShortRows)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell tail\\row"
                        "\\intbl b\\cell\\row}",
        doc)
                    .ok());
    EXPECT_EQ(toPlainText(doc), "a\ttail\t\r\nb\t\t\r\n");
}

// The prologue text is the header up to the body with the font and colour tables cut out, and
// tablesAt is its offset where they stood. Fonts keep index, family, kind word and charset (-1
// without \fcharset). Colours keep the empty first entry as an invalid colour. The text width is
// paperw minus margl and margr.
TEST(RtfReader, KeepsTheTemplatePrologueAndItsTables)
{
    const QByteArray rtf
        = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
          "{\\f1\\fswiss Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
          "\\paperw11906\\margl1000\\margr906\\sectd{\\header\\pard\\f1 Head\\par}{\\footer\\pard Foot\\par}"
          "\\pard\\plain body\\par}";
    QTextDocument doc;
    const RtfReadResult r = readRtf(rtf, doc);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(doc.toPlainText(), "body");
    const RtfPrologue& p = r.prologue;
    EXPECT_EQ(p.text.toStdString(),
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\stylesheet{\\s0 Normal;}}"
        "\\paperw11906\\margl1000\\margr906\\sectd{\\header\\pard\\f1 Head\\par}{\\footer\\pard Foot\\par}");
    EXPECT_EQ(p.tablesAt, QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0").size());
    ASSERT_EQ(p.fonts.size(), 2u);
    EXPECT_EQ(p.fonts[0].index, 0);
    EXPECT_EQ(p.fonts[0].family, "Times New Roman");
    EXPECT_EQ(p.fonts[0].kind, "froman");
    EXPECT_EQ(p.fonts[0].charSet, 204);
    EXPECT_EQ(p.fonts[1].family, "Arial");
    EXPECT_EQ(p.fonts[1].kind, "fswiss");
    EXPECT_EQ(p.fonts[1].charSet, -1);
    ASSERT_EQ(p.colors.size(), 2u);
    EXPECT_FALSE(p.colors[0].isValid());
    EXPECT_EQ(p.colors[1], QColor(1, 2, 3));
    EXPECT_EQ(p.textWidth, 11906 - 1000 - 906);
}

// \trowd, \cellx and \nesttableprops inside the font table and inside a cell hint must not define
// rows. Only the body's single 2000-twip cell makes a table, and the hint's \clvmgf starts no
// merge.
TEST(RtfReader, TableWordsOutsideTheBodyReachNoTable)
{
    QTextDocument doc;
    ASSERT_TRUE(
        readRtf("{\\rtf1{\\fonttbl{\\f0\\trowd\\cellx1000{\\*\\nesttableprops\\trowd\\cellx500\\nestrow} Arial;}}"
                "{\\*\\qlcellhint{\\*\\nesttableprops\\nestrow}\\trowd\\clvmgf\\cellx9}"
                "\\trowd\\cellx2000\\intbl a\\cell\\row}",
            doc)
            .ok());
    const std::vector<RichItem> items = richItems(doc);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].kind, RichItemKind::Table);
    EXPECT_EQ(items[0].table->rows(), 1);
    EXPECT_EQ(items[0].table->columns(), 1);
    EXPECT_EQ(pixelsToTwips(items[0].table->format().columnWidthConstraints().value(0).rawValue()), 2000);
    EXPECT_EQ(items[0].table->cellAt(0, 0).rowSpan(), 1);
}

// Of two colour tables the later one wins, for the prologue and for \cf1 in the body alike. The
// entries of both font tables are kept, and both kinds of table are cut out of the prologue text.
TEST(RtfReader, TakesTheLastOfTwoColourTables)
{
    QTextDocument doc;
    const RtfReadResult r = readRtf("{\\rtf1{\\colortbl;\\red1\\green1\\blue1;}\\deff0{\\fonttbl{\\f0 A;}}"
                                    "{\\colortbl;\\red2\\green2\\blue2;}{\\fonttbl{\\f1 B;}}\\pard\\cf1 x}",
        doc);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.prologue.text, "{\\rtf1\\deff0");
    ASSERT_EQ(r.prologue.colors.size(), 2u);
    EXPECT_EQ(r.prologue.colors[1], QColor(2, 2, 2));
    EXPECT_EQ(r.prologue.fonts.size(), 2u);
    EXPECT_EQ(richItems(doc).at(0).charFormat.foreground().color(), QColor(2, 2, 2));
}

// A group that never closes ends the prologue before it: \paperw9000 stays and the open stylesheet
// is left out.
TEST(RtfReader, EndsThePrologueBeforeAGroupLeftOpen)
{
    QTextDocument doc;
    const RtfReadResult r
        = readRtf("{\\rtf1\\ansi{\\colortbl;\\red1\\green2\\blue3;}\\paperw9000{\\stylesheet{\\s0 x;}", doc);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.prologue.text, "{\\rtf1\\ansi\\paperw9000");
}

TEST(RtfReader, ReadsEachFontAsTheTableLastDefinesIt)
{
    struct Case {
        const char* fonts;
        const char* family;
        int charSet;
    } const cases[] = {
        { "{\\f0\\fnil Times;{\\pgdsc1 junk;}}", "Times", -1 }, // a group inside a font's group names none
        { "{\\f0 Arial;}{\\f0\\fcharset238 Times;}", "Times", 238 }, // the last definition
        { "{\\f0 Arial;}{\\f0\\froman}", "", -1 }, // even without a name
        { "{\\f0\\froman}\\f0\\fcharset204 Arial;", "Arial", 204 }, // without a group
        { "{\\f0 A\\'3bB;}", "A;B", -1 }, // a ';' given as a byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fonts);
        QTextDocument doc;
        // Each case's entries are wrapped in \fonttbl with a body after it. All of them define
        // only f0, so exactly one font comes back.
        const RtfReadResult r = readRtf(QByteArray("{\\rtf1{\\fonttbl") + c.fonts + "}\\pard x}", doc);
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.prologue.fonts.size(), 1u);
        EXPECT_EQ(r.prologue.fonts[0].family, QString::fromLatin1(c.family));
        EXPECT_EQ(r.prologue.fonts[0].charSet, c.charSet);
    }
}

} // namespace
