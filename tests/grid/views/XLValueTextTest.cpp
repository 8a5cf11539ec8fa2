// Value texts are drawn from their characters' glyphs where the font would not join them, else laid
// out once for measuring and drawing (the last few layouts kept), and cells away from merged ranges
// are not clipped against them; the pixels must be those of the plain drawing. A small formatted
// pane is painted with the shortcuts off (the reference), then twice with them on, and the three
// must match.
#include "XLPaint.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace ql;

namespace {

// Every text kind the value drawing meets: one word, numbers, spaces at either end, text that
// wraps or overflows, tabs and line breaks (QPainter's own path), Cyrillic bytes, empty, signs of
// the code page, a no-break space and a soft hyphen, spaces alone, and pairs that fonts kern.
const std::vector<std::string> valueTexts = {
    "Item 12/3",
    "1234567",
    "  leading",
    "trailing   ",
    "a longer text that wraps over several words",
    "WWWWWWWWWWWWWWWWWWWW overflow",
    "tab\there",
    "two\nlines",
    "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0",
    "fi ffl AV To",
    "",
    "-0.5",
    "\xb9 5 \x97 \xab\xcd\xe0\xe1\xee\xf0\xbb \x88" "1 \x89 \x99",
    "no\xa0" "break soft\xad" "hyphen",
    "   ",
    "Yo! WAVE Tj \xc3\xe4\xe5 \xd2\xee",
    "1111 11 WAVAW To.",
};

// Columns and rows of sizes that make texts fit, wrap and overflow, and one hidden column.
std::unique_ptr<TXLSheet> MakeValueTextSheet()
{
    auto sheet = std::make_unique<TXLSheet>();
    sheet->SetColCount(12);
    sheet->SetRowCount(14);
    // Grid lines shown.
    sheet->BaseClientStyle()->SetLinesColor(0xC0C0C0);
    for (int c = 0; c < 12; ++c)
        sheet->SetSize(c, axCols, c == 7 ? 0 : 30 + (c * 23) % 90);
    for (int r = 0; r < 14; ++r)
        sheet->SetSize(r, axRows, 14 + (r * 11) % 40);
    sheet->WhileUpdating([&] {
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 12; ++c) {
                TXLCell* cell = sheet->GetCell(c, r);
                if (!cell)
                    continue; // covered by a merged range
                const int i = r * 12 + c;
                cell->SetAsString(valueTexts[size_t(i) % valueTexts.size()]);
                TFont font(cell->FontInForce());
                font.SetName(i % 4 == 3 ? "Times New Roman" : "Arial");
                font.SetSize(8 + (i % 5) * 2);
                font.SetColor(i % 3 == 1 ? 0x0000C0 : 0);
                // Bold, italic, underline and strike-out in turn and together; the lines less
                // often, as texts with them are always laid out.
                font.SetStyle(TFontStyles::FromBits(uint8_t((i / 7) % 16 & (i % 3 ? 3 : 15))));
                cell->SetFontInForce(font);
                TXLLayout layout;
                layout.HorzAlign = THorzAlign(i % 3);
                layout.VertAlign = TVertAlign((i / 3) % 3);
                layout.WrapMode = TWrapMode((i / 2) % 3);
                layout.Indent = uint16_t(i % 11 == 4 ? 3 : 0);
                cell->SetLayout(layout);
                if (i % 13 == 5)
                    cell->SetFrame(TXLFrame(1 + i % 6));
                if (i % 17 == 2)
                    cell->SetColor(0xE0F0FF);
                // Wide diagonals reach past their cell, also next to merged ranges.
                if (i % 7 == 3)
                    cell->SetLine(i % 2 ? sBias1 : sBias2, XLLine(0x008000, 1 + i % 3));
                if (i % 5 == 0)
                    cell->SetLine(sBottom, XLLine(0x808080, 1 + i % 3));
                // Whole rows of one colour and runs of one line, across a hidden column.
                if (r % 4 == 2) {
                    cell->SetColor(c % 5 == 4 ? 0xD0E0D0 : 0xF4F4F4);
                    cell->SetLine(sTop, XLLine(0x606060, 1 + c / 6));
                    cell->SetLine(sLeft, XLLine(0x606060, 1 + c / 9));
                }
                // Hint marks are drawn past the content's clip, also on merged ranges.
                if (i % 4 == 1)
                    cell->SetHint("hint");
                if (r % 5 == 1 && c % 4 == 1)
                    cell->SetRect(TXLRect(c, r, c + 2, r + 2));
            }
    });
    return sheet;
}

QImage PaintValueTextPane(TXLSheet& sheet, int scale, QImage::Format format)
{
    TXLView view(sClient);
    view.SetSection(sheet.Section(sClient));
    view.SetSizeLists(&sheet.SizeList(axCols, skClient), &sheet.SizeList(axRows, skClient));
    view.resize(700, 400);
    view.Scale = scale;
    view.UpdateExtent();
    QImage image(700, 400, format);
    image.fill(Qt::white);
    QPainter p(&image);
    view.PaintPane(p, QRect(0, 0, 700, 400));
    return image;
}

// Where two images first differ, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    return "no difference";
}

struct ValueTextCase {
    const char* name;
    int scale;
    QImage::Format format;
};

void PrintTo(const ValueTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ValueTextTest : public testing::TestWithParam<ValueTextCase> {
protected:
    void TearDown() override { XLSetPaintShortcuts(true); }
};

TEST_P(ValueTextTest, CachedLayoutsDrawWhatQPainterDraws)
{
    const ValueTextCase& c = GetParam();
    auto sheet = MakeValueTextSheet();
    XLSetPaintShortcuts(false);
    const QImage reference = PaintValueTextPane(*sheet, c.scale, c.format);
    EXPECT_EQ(XLTextLayoutsMade(), 0);
    XLSetPaintShortcuts(true);
    const QImage first = PaintValueTextPane(*sheet, c.scale, c.format);
    // Most texts take a shortcut: drawn from their characters' glyphs, or, with underlined
    // fonts, kerned pairs and the like, from a kept layout. Tabs, line breaks and texts of many
    // lines take neither.
    EXPECT_GT(XLTextsDrawnFromGlyphs(), 30);
    EXPECT_GT(XLTextLayoutsMade(), 30);
    const QImage again = PaintValueTextPane(*sheet, c.scale, c.format);
    EXPECT_TRUE(first == reference) << FirstDifference(first, reference);
    EXPECT_TRUE(again == reference) << FirstDifference(again, reference);
    // The painted pane is not blank: the comparison is about text.
    QImage blank(reference.size(), reference.format());
    blank.fill(Qt::white);
    EXPECT_FALSE(reference == blank);
}

INSTANTIATE_TEST_SUITE_P(Panes, ValueTextTest,
    testing::Values(ValueTextCase { "Argb100", 100, QImage::Format_ARGB32_Premultiplied },
        ValueTextCase { "Rgb100", 100, QImage::Format_RGB32 }, ValueTextCase { "Argb150", 150, QImage::Format_ARGB32_Premultiplied },
        ValueTextCase { "Rgb70", 70, QImage::Format_RGB32 }),
    [](const testing::TestParamInfo<ValueTextCase>& info) { return std::string(info.param.name); });

// Wrapping texts in cells of every width around their own: where Qt keeps a text on one line,
// and where it breaks it, the pane must show what QPainter draws. Italic glyphs reach past their
// advance, which Qt counts when it decides.
TEST(ValueTextWrap, BreaksWhereQPainterBreaks)
{
    const std::vector<std::string> texts = { "Item 12/3", "AV To fff", "ab cd", "\xcf\xf0\xe8\xe2\xe5\xf2 f", "Wf fj", "11 111 1" };
    auto sheet = std::make_unique<TXLSheet>();
    constexpr int firstWidth = 16;
    constexpr int widths = 60;
    sheet->SetColCount(widths);
    sheet->SetRowCount(int(texts.size()) * 2);
    for (int c = 0; c < widths; ++c)
        sheet->SetSize(c, axCols, firstWidth + c);
    sheet->WhileUpdating([&] {
        for (int r = 0; r < int(texts.size()) * 2; ++r)
            for (int c = 0; c < widths; ++c) {
                TXLCell* cell = sheet->GetCell(c, r);
                cell->SetAsString(texts[size_t(r / 2)]);
                TFont font(cell->FontInForce());
                font.SetName(r % 2 ? "Times New Roman" : "Arial");
                font.SetSize(9 + r % 3);
                font.SetStyle(TFontStyles::FromBits(uint8_t(r % 2 ? 2 : 3)));
                cell->SetFontInForce(font);
                TXLLayout layout;
                layout.HorzAlign = THorzAlign(c % 3);
                layout.VertAlign = vaCenter;
                layout.WrapMode = wmWrapWords;
                cell->SetLayout(layout);
            }
    });
    sheet->SetRowDefHeight(40);
    const auto paint = [&] {
        TXLView view(sClient);
        view.SetSection(sheet->Section(sClient));
        view.SetSizeLists(&sheet->SizeList(axCols, skClient), &sheet->SizeList(axRows, skClient));
        view.resize(3000, 500);
        view.UpdateExtent();
        QImage image(3000, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        view.PaintPane(p, QRect(0, 0, 3000, 500));
        return image;
    };
    XLSetPaintShortcuts(false);
    const QImage reference = paint();
    XLSetPaintShortcuts(true);
    const QImage drawn = paint();
    EXPECT_TRUE(drawn == reference) << FirstDifference(drawn, reference);
    // Most of the narrow-enough texts were drawn from glyphs, so the edge was decided here.
    EXPECT_GT(XLTextsDrawnFromGlyphs(), 100);
}

// A changed value or font is a new key: the pane shows the new text, not a kept layout (the
// last row is painted last, so its layouts are the ones kept).
TEST(ValueTextCache, ChangedCellsAreDrawnAnew)
{
    auto sheet = MakeValueTextSheet();
    XLSetPaintShortcuts(true);
    PaintValueTextPane(*sheet, 100, QImage::Format_RGB32);
    for (int c = 0; c < 12; ++c) {
        if (TXLCell* cell = sheet->FindCell(c, 13)) {
            cell->SetAsString("changed " + std::to_string(c));
            TFont font(cell->FontInForce());
            font.SetSize(font.GetSize() + 1);
            cell->SetFontInForce(font);
        }
    }
    const QImage cached = PaintValueTextPane(*sheet, 100, QImage::Format_RGB32);
    XLSetPaintShortcuts(false);
    const QImage reference = PaintValueTextPane(*sheet, 100, QImage::Format_RGB32);
    XLSetPaintShortcuts(true);
    EXPECT_TRUE(cached == reference) << FirstDifference(cached, reference);
}

} // namespace

// A right-aligned number keeps 2 pixels from the cell's right edge, as a left-aligned text
// does from the left one, at every scale and with a frame.
TEST(ValueTextMargin, RightAlignedTextStopsTwoPixelsBeforeTheEdge)
{
    constexpr int width = 90;
    constexpr int height = 24;
    for (const bool shortcuts : { true, false }) {
        for (const THorzAlign align : { haLeft, haRight }) {
            SCOPED_TRACE(std::string(shortcuts ? "glyphs" : "QPainter") + (align == haRight ? " right" : " left"));
            XLSetPaintShortcuts(shortcuts);
            auto sheet = std::make_unique<TXLSheet>();
            sheet->SetColCount(1);
            sheet->SetRowCount(1);
            sheet->SetSize(0, axCols, width);
            sheet->SetSize(0, axRows, height);
            TXLCell* cell = sheet->GetCell(0, 0);
            cell->SetAsString("1234567");
            TFont font(cell->FontInForce());
            font.SetName("DejaVu Sans");
            font.SetSize(10);
            cell->SetFontInForce(font);
            TXLLayout layout;
            layout.HorzAlign = align;
            layout.VertAlign = vaCenter;
            cell->SetLayout(layout);
            TXLView view(sClient);
            view.SetSection(sheet->Section(sClient));
            view.SetSizeLists(&sheet->SizeList(axCols, skClient), &sheet->SizeList(axRows, skClient));
            view.resize(width + 20, height + 10);
            view.UpdateExtent();
            QImage image(width + 20, height + 10, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            view.PaintPane(p, image.rect());
            p.end();
            int first = -1;
            int last = -1;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < height - 1; ++y)
                    if (qGray(image.pixel(x, y)) < 160) {
                        if (first < 0)
                            first = x;
                        last = x;
                    }
            ASSERT_GE(first, 0) << "the text is drawn";
            // The content ends before the grid line at width - 1; 2 pixels stay clear before it.
            if (align == haRight)
                EXPECT_LE(last, width - 1 - 3);
            else
                EXPECT_GE(first, 2);
        }
    }
    XLSetPaintShortcuts(true);
}

// The active pane's frame around the current cell, and around a range, lies on a cell's last
// pixels: a right-aligned number keeps 2 pixels clear of either, so that no digit touches the
// frame or is cut by the range's uninverted outline ("400" must not read "40O|").
TEST(ValueTextMargin, RightAlignedTextStopsTwoPixelsBeforeTheSelectionFrames)
{
    constexpr int width = 60;
    constexpr int height = 24;
    for (const char* text : { "400", "1", "8888" }) {
        for (const bool bold : { false, true }) {
            SCOPED_TRACE(std::string(text) + (bold ? " bold" : ""));
            auto sheet = std::make_unique<TXLSheet>();
            sheet->SetColCount(2);
            sheet->SetRowCount(1);
            for (int c = 0; c < 2; ++c)
                sheet->SetSize(c, axCols, width);
            sheet->SetSize(0, axRows, height);
            TXLCell* cell = sheet->GetCell(1, 0);
            cell->SetAsString(text);
            TFont font(cell->FontInForce());
            font.SetName("DejaVu Sans");
            font.SetSize(10);
            if (bold)
                font.SetStyle({ fsBold });
            cell->SetFontInForce(font);
            TXLLayout layout;
            layout.HorzAlign = haRight;
            layout.VertAlign = vaCenter;
            cell->SetLayout(layout);
            TXLView view(sClient);
            view.Active = true;
            view.SetSection(sheet->Section(sClient));
            view.SetSizeLists(&sheet->SizeList(axCols, skClient), &sheet->SizeList(axRows, skClient));
            view.resize(2 * width + 20, height + 10);
            view.UpdateExtent();
            // The text alone: no selection is shown.
            QImage image(2 * width + 20, height + 10, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            view.PaintPane(p, image.rect());
            p.end();
            int last = -1;
            for (int x = width; x < 2 * width; ++x)
                for (int y = 0; y < height - 1; ++y)
                    if (qGray(image.pixel(x, y)) < 160)
                        last = x;
            ASSERT_GE(last, 0) << "the text is drawn";
            const int middle = height / 2;
            // The current cell's frame: the first inverted pixel after the text.
            const QRegion current = view.SelectionRegion(TXLRect::Cell(1, 0), QPoint(1, 0));
            int frame = last + 1;
            while (frame < 2 * width && !current.contains(QPoint(frame, middle)))
                ++frame;
            EXPECT_GE(frame - last - 1, 2) << "clear pixels before the current cell's frame";
            // A range ending in this cell, the current cell elsewhere: inside, the selection is
            // inverted up to the outline, which is not.
            const QRegion range = view.SelectionRegion(TXLRect(0, 0, 2, 1), QPoint(0, 0));
            ASSERT_TRUE(range.contains(QPoint(last, middle)));
            int outline = last + 1;
            while (outline < 2 * width && range.contains(QPoint(outline, middle)))
                ++outline;
            EXPECT_LT(outline, 2 * width - 1) << "the range has its outline";
            EXPECT_GE(outline - last - 1, 2) << "clear pixels before the range's outline";
        }
    }
}
