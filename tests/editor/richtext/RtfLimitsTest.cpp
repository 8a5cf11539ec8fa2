// Hostile RTF: every limit of RtfLimits refuses (or, for pictures, leaves out) what goes
// beyond it, says why, and leaves the document as it was.
#include "RichItems.h"
#include "RtfParser.h"
#include "RtfReader.h"
#include "RtfTableGrid.h"
#include "TestImages.h"

#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ql::richtext;

namespace {

// Concatenates part the given number of times; zero or fewer gives an empty array.
QByteArray repeat(const QByteArray& part, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// One parameter: a name for the test, the RTF to read, the status What it must give, and the
// limits to read under ({} keeps RtfLimits' defaults).
struct LimitCase {
    const char* name;
    QByteArray rtf;
    RtfReadReason outcome;
    RtfLimits limits;
};

// Limits low enough to reach in a short text; fields left unset keep their defaults.
RtfLimits small()
{
    RtfLimits l;
    l.maxTableColumns = 10;
    l.maxTableCells = 100;
    l.maxTableNesting = 3;
    l.maxGroupDepth = 20;
    return l;
}

// Cases come in pairs where they can: one exactly at a limit that reads, and one just past it that
// is refused.
std::vector<LimitCase> limitCases()
{
    // One row of ten cells with '%' for the edge. Each case replaces it with "1", so every \cellx
    // is the same.
    const QByteArray tenCells = "\\trowd" + repeat("\\cellx%", 10) + "\\intbl" + repeat("x\\cell ", 10) + "\\row";
    // Each row has its own first edge (100 to 1100) and a shared edge at 2000. No row alone is too
    // wide, but together they exceed the ten-column limit.
    QByteArray edges = "{\\rtf1";
    for (int i = 1; i <= 11; ++i)
        edges += "\\trowd\\cellx" + QByteArray::number(i * 100) + "\\cellx2000\\intbl a\\cell b\\cell\\row";
    edges += "}";
    // Group depth counts the \rtf1 group: 20 inner braces make 21 and are refused, while 19 make
    // 20 and read. A control word of 32 letters reads and one of 33 does not; a parameter of 10
    // digits reads even past int's range, while 11 digits are refused. Ten rows of ten cells meet
    // the 100-cell limit; eleven rows, or eleven empty \row on one definition, make 110. A table
    // of width 100000000 twips (99999900 minus -100) reads, while one more twip is refused.
    // Truncated endings and stray \bin still read.
    return {
        { "GroupsTooDeep", "{\\rtf1" + repeat("{", 20) + "x" + repeat("}", 20) + "}", RtfReadReason::LimitExceeded,
            small() },
        { "GroupsJustDeepEnough", "{\\rtf1" + repeat("{", 19) + "x" + repeat("}", 19) + "}", RtfReadReason::Ok,
            small() },
        { "ControlWordTooLong", "{\\rtf1\\" + QByteArray(33, 'a') + " x}", RtfReadReason::Malformed, {} },
        { "ControlWordOfTheLimit", "{\\rtf1\\" + QByteArray(32, 'a') + " x}", RtfReadReason::Ok, {} },
        { "ParameterTooLong", "{\\rtf1\\fs12345678901 x}", RtfReadReason::Malformed, {} },
        { "ParameterOfTheLimit", "{\\rtf1\\fs9999999999\\li-2147483649 x}", RtfReadReason::Ok, {} },
        { "TooManyCellsInARow", "{\\rtf1\\trowd" + repeat("\\cellx100", 11) + "}", RtfReadReason::LimitExceeded,
            small() },
        { "TooManyCellTexts", "{\\rtf1\\intbl" + repeat("x\\cell ", 11) + "\\row}", RtfReadReason::LimitExceeded,
            small() },
        { "TenRowsOfTen", "{\\rtf1" + repeat(tenCells, 10).replace('%', "1") + "}", RtfReadReason::Ok, small() },
        { "ElevenRowsOfTen", "{\\rtf1" + repeat(tenCells, 11).replace('%', "1") + "}", RtfReadReason::LimitExceeded,
            small() },
        { "RowsThatSpreadTheGrid", edges, RtfReadReason::LimitExceeded, small() }, // 11 rows, 13 edges: 12 columns
        { "EmptyRowsMultiplyCells", "{\\rtf1\\trowd" + repeat("\\cellx1", 10) + repeat("\\row", 11) + "}",
            RtfReadReason::LimitExceeded, small() },
        { "TableOfTheWidthLimit", "{\\rtf1\\trowd\\trleft-100\\cellx99999900\\intbl a\\cell\\row}", RtfReadReason::Ok,
            {} },
        { "TableWiderThanTheLimit", "{\\rtf1\\trowd\\trleft-100\\cellx99999901\\intbl a\\cell\\row}",
            RtfReadReason::LimitExceeded, {} },
        // Edges at the ends of int: the grid's sums and widths must not overflow.
        { "EdgesAtTheEndsOfInt", "{\\rtf1\\trowd\\trleft-3333333333\\cellx3333333333\\cellx5\\intbl a\\cell b\\cell\\row}",
            RtfReadReason::LimitExceeded, {} },
        { "DefaultCellsPastTheEndOfInt", "{\\rtf1\\trowd\\trleft3333333333\\cellx5\\intbl a\\cell b\\cell c\\cell\\row}",
            RtfReadReason::Ok, {} },
        { "NestingTooDeep", "{\\rtf1\\intbl\\itap4 x\\nestcell}", RtfReadReason::LimitExceeded, small() },
        { "NestingOfTheLimit", "{\\rtf1\\intbl\\itap3 x\\nestcell\\nestrow\\pard y}", RtfReadReason::Ok, small() },
        { "BinaryPastTheEnd", "{\\rtf1{\\pict\\pngblip\\bin999999 abc", RtfReadReason::Ok, {} },
        { "BinaryOutsidePictures", "{\\rtf1 a{\\bin3 }}}b}", RtfReadReason::Ok, {} },
        { "HugeFallbackCount", "{\\rtf1\\uc2147483647\\u1055 abcdefghijklmnopqrstuvwxyz}", RtfReadReason::Ok, {} },
        { "LoneBackslashAtTheEnd", "{\\rtf1 x\\", RtfReadReason::Ok, {} },
        { "BrokenHexByte", "{\\rtf1 x\\'4", RtfReadReason::Ok, {} },
    };
}

// gtest prints a case by its name instead of dumping its bytes.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfLimit : public testing::TestWithParam<LimitCase> { };

// Each read goes into a document holding "before". A successful read must replace that text; a
// refused one must explain why and leave it untouched.
TEST_P(RtfLimit, RefusesOnlyWhatGoesBeyond)
{
    const LimitCase& c = GetParam();
    QTextDocument doc;
    doc.setPlainText("before");
    const RtfReadResult r = readRtf(c.rtf, doc, c.limits);
    EXPECT_EQ(r.status.What, c.outcome) << r.status.Detail.toStdString();
    if (r.ok()) {
        EXPECT_NE(doc.toPlainText(), "before");
    } else {
        EXPECT_FALSE(r.status.Detail.isEmpty());
        EXPECT_EQ(doc.toPlainText(), "before"); // nothing of a refused text reaches the document
    }
}

// Names each instance after its case, so a failure names the case, such as GroupsTooDeep.
INSTANTIATE_TEST_SUITE_P(Cases, RtfLimit, testing::ValuesIn(limitCases()),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// "{\rtf1 ok " is 10 bytes long, so the 40-letter control word starts at byte 10 (counted from 0).
// That is where it is refused, and the detail names that byte.
TEST(RtfLimits, ReasonSaysWhereTheTextWasRefused)
{
    QTextDocument doc;
    const QByteArray rtf = "{\\rtf1 ok \\" + QByteArray(40, 'z') + "}";
    const RtfReadResult r = readRtf(rtf, doc);
    EXPECT_EQ(r.status.What, RtfReadReason::Malformed);
    EXPECT_EQ(r.offset, 10);
    EXPECT_TRUE(r.status.Detail.contains("byte 10")) << r.status.Detail.toStdString();
}

// Three pictures: a 300x200 PNG as hex, a 2x2 PNG as hex, and the 300x200 PNG again as raw \bin
// bytes.
TEST(RtfLimits, LeavesOutPicturesOverTheLimitsAndReadsTheRest)
{
    const QByteArray big = qltest::pngBytes(300, 200, Qt::gray);
    const QByteArray tiny = qltest::pngBytes(2, 2, Qt::gray);
    const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip " + big.toHex() + "}b{\\pict\\pngblip " + tiny.toHex()
        + "}c{\\pict\\pngblip\\bin" + QByteArray::number(big.size()) + " " + big + "}d}";
    RtfLimits limits;
    // One pixel under 300x200 leaves both large pictures out. The tiny one stays, shown as an
    // object replacement character between b and c.
    limits.maxPicturePixels = 300 * 200 - 1;
    QTextDocument doc;
    RtfReadResult r = readRtf(rtf, doc, limits);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picturesLeftOut, 2);
    EXPECT_EQ(doc.toPlainText(), QString("ab") + QChar(0xFFFC) + "cd");

    limits = RtfLimits {};
    // The same document is read again and its contents are replaced. A byte limit under the tiny
    // PNG's size leaves all three pictures out, and the text around them still reads.
    limits.maxPictureBytes = tiny.size() - 1;
    r = readRtf(rtf, doc, limits);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picturesLeftOut, 3);
    EXPECT_EQ(doc.toPlainText(), "abcd");
}

// Cells that merge in ways that cannot all hold: the grid stays a grid.
TEST(RtfTableGrid, StaysConsistentWhatEverTheMergesSay)
{
    // Contradictory merges: a \clvmrg with nothing above, a vertical merge across rows with
    // different edges, horizontal and vertical marks crossing, and edges in falling order followed
    // by a row left of nothing.
    const char* const cases[] = {
        "\\trowd\\clvmrg\\cellx100\\clmrg\\cellx200\\intbl a\\cell b\\cell\\row",
        "\\trowd\\clvmgf\\cellx100\\cellx300\\intbl a\\cell b\\cell\\row"
        "\\trowd\\clvmrg\\cellx200\\cellx300\\intbl c\\cell d\\cell\\row",
        "\\trowd\\clvmgf\\clmgf\\cellx100\\clmrg\\cellx200\\intbl a\\cell b\\cell\\row"
        "\\trowd\\clvmrg\\cellx100\\clvmrg\\cellx200\\intbl c\\cell d\\cell\\row"
        "\\trowd\\clmrg\\clvmrg\\cellx50\\cellx200\\intbl e\\cell f\\cell\\row",
        "\\trowd\\cellx300\\cellx200\\cellx100\\intbl a\\cell b\\cell c\\cell\\row"
        "\\trowd\\trleft500\\clvmrg\\cellx400\\intbl d\\cell\\row",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        const QByteArray rtf = QByteArray("{\\rtf1") + body + "}";
        // The parser and layoutTables run directly so the grid itself can be checked, then readRtf
        // must also accept the same text.
        rtf::Parser parser(rtf, RtfLimits {});
        ASSERT_TRUE(parser.parse());
        rtf::TableGrids grids;
        QString why;
        ASSERT_TRUE(rtf::layoutTables(parser.document().body, RtfLimits {}, grids, why));
        ASSERT_EQ(grids.size(), 1u);
        // However the merges contradict each other, the single grid must pass isConsistent.
        EXPECT_TRUE(grids.begin()->second.isConsistent());
        QTextDocument doc;
        ASSERT_TRUE(readRtf(rtf, doc).ok());
    }
}

} // namespace
