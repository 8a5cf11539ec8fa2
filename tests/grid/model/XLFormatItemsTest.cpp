// A whole format written in one pass (SetFormatItems) leaves the sheet as the item setters
// called one by one leave it: the same items, font and groups, the same stream, and the grids
// told of the same rectangles.
#include "XLRange.h"
#include "XLSheet.h"
#include "SheetConsistency.h"
#include "SheetTestCells.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

using namespace ql;
using namespace sheettest;

namespace {

// What the grids are told, each distinct notification once.
class NoticeSet : public IXLSheetView {
public:
    using Notice = std::tuple<int, int, int, int, int, int, int>; // kind, sector, rect, border
    void InvalidateCells(TXLSector s, const TXLRect& r, bool border) override { Note(0, s, r, border); }
    void InvalidateSector(TXLSector s) override { Note(1, s, {}, false); }
    void InvalidateAll() override { Note(2, sClient, {}, false); }
    void PrintLayoutChanged() override { }
    void SizesChanged(TXLAxes, TXLSizeKind) override { }
    void LineSizeChanged(TXLAxis, TXLSizeKind, int) override { }
    void SectorChanged(TXLSector s, const std::optional<TXLRect>& r) override
    {
        Note(r ? 3 : 4, s, r.value_or(TXLRect()), false);
    }
    void SheetDestroyed() override { }
    void StopEditing(TXLCell*) override { Note(5, sClient, {}, false); }
    void SelectionsChanged(bool) override { }

    std::set<Notice> notices;

private:
    void Note(int kind, TXLSector s, const TXLRect& r, bool border)
    {
        notices.emplace(kind, int(s), r.Left, r.Top, r.Right, r.Bottom, border ? 1 : 0);
    }
};

// One step of the item-by-item way: an item through SetItem (the layout through SetLayout, as
// a format is applied), or the font.
struct Step {
    int item; // -1: the font
    int32_t value = 0;
};

constexpr int kFont = -1;

int32_t Line(TColor color, uint8_t width)
{
    return int32_t(XLLine(color, width).Pack());
}

int32_t Layout(THorzAlign h, TVertAlign v, uint16_t indent, TWrapMode wrap)
{
    TXLLayout l;
    l.HorzAlign = h;
    l.VertAlign = v;
    l.Indent = indent;
    l.WrapMode = wrap;
    return int32_t(l.Pack());
}

struct FormatCase {
    const char* name;
    QPoint at; // sheet coordinates
    QSize merged; // the cell's merged range; 1 x 1 for a single cell
    bool range; // through a range over the rectangle instead of its cell
    std::vector<Step> steps;
    bool noMergedRange = false; // the sheet without its merged range: one cell takes a path of its own
};

std::unique_ptr<TXLSheet> MakeFormatSheet(bool mergedRange = true)
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    sheet->SetColCount(8);
    sheet->SetRowCount(8);
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(1);
    // Neighbours with lines and colours of their own, and a merged range beside the cells.
    sheet->GetCell(4, 2)->SetLine(sLeft, XLLine(clBlue, 2));
    sheet->GetCell(3, 3)->SetLine(sTop, XLLine(clGreen, 1));
    sheet->GetCell(2, 2)->SetColor(clAqua);
    sheet->GetCell(2, 2)->SetAsString("text");
    if (mergedRange)
        sheet->Section(sClient)->Merge(TXLRect(5, 5, 7, 7));
    sheet->SetModified(false);
    return sheet;
}

TFont CaseFont()
{
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(12);
    font.SetColor(clRed);
    font.SetStyle(TFontStyles { fsBold, fsItalic });
    return font;
}

struct Prepared {
    std::unique_ptr<TXLSheet> sheet;
    std::unique_ptr<TXLProRange> range;
    TXLPersistent* target = nullptr;
    NoticeSet grid;
    int modified = 0;
    int cellChanged = 0;
};

// The case's sheet and its target, watched from here on.
void Prepare(const FormatCase& c, Prepared& o)
{
    o.sheet = MakeFormatSheet(!c.noMergedRange);
    TXLCell* cell = o.sheet->GetCell(c.at.x(), c.at.y());
    if (c.merged != QSize(1, 1))
        cell->SetRect(TXLRect(0, 0, c.merged.width(), c.merged.height()));
    o.target = cell;
    if (c.range) {
        QPoint local;
        TXLSection* s = o.sheet->SheetToSection(c.at.x(), c.at.y(), local);
        o.range = std::make_unique<TXLProRange>(nullptr, s,
            TXLRect(local.x(), local.y(), local.x() + c.merged.width(), local.y() + c.merged.height()));
        o.target = o.range.get();
    }
    o.sheet->AddGrid(&o.grid);
    o.sheet->OnModified = [&o](QObject*) { ++o.modified; };
    o.sheet->OnCellChanged = [&o](QObject*, TXLCell*, int, int) { ++o.cellChanged; };
}

} // namespace

TEST(XLFormatItems, OnePassLeavesWhatTheItemSettersLeave)
{
    const std::vector<Step> fill = { { itStyles, TXLCellStyles { csProtect }.ToBits() }, { itColor, 0xF4F4F4 },
        { kFont }, { itFrame, frFlatDown }, { sLeft, Line(0x808080, 1) }, { sTop, Line(0x808080, 1) },
        { sRight, Line(0x808080, 1) }, { sBottom, Line(0x808080, 1) },
        { itLayout, Layout(haRight, vaTop, 3, wmEllipsis) } };
    const FormatCase cases[] = {
        { "a format as the fill gives it", QPoint(3, 2), QSize(1, 1), false, fill },
        { "lines taken away, no colour, the layout in force", QPoint(3, 2), QSize(1, 1), false,
            { { itColor, clNone }, { sLeft, 0 }, { sRight, 0 }, { sTop, Line(clBlack, 0) },
                { itLayout, Layout(haLeft, vaBottom, 0, wmWrapWords) } } },
        { "a merged cell with lines inside and both bias items", QPoint(1, 1), QSize(3, 2), false,
            { { sLeft, Line(clRed, 3) }, { sRight, Line(clRed, 1) }, { sTop, Line(clRed, 2) },
                { sBottom, Line(clRed, 2) }, { sHInside, Line(clBlue, 1) }, { sVInside, Line(clBlue, 1) },
                { sBias1, Line(clGreen, 1) }, { sBias2, Line(clGreen, 2) }, { itColor, clYellow }, { kFont } } },
        { "a title cell", QPoint(-1, 3), QSize(1, 1), false, fill },
        { "the font alone", QPoint(3, 2), QSize(1, 1), false, { { kFont } } },
        { "the layout alone, unchanged", QPoint(6, 1), QSize(1, 1), false,
            { { itLayout, Layout(haLeft, vaBottom, 0, wmWrapWords) } } },
        { "at the edge of the sheet", QPoint(7, 7), QSize(1, 1), false, fill },
        { "a range of four cells", QPoint(2, 2), QSize(2, 2), true, fill },
        // Without merged ranges: neighbours whose shared lines differ, lines taken away where
        // lists exist and where none do, base items on rows without lists.
        { "a lone cell between neighbours with lines", QPoint(3, 2), QSize(1, 1), false, fill, true },
        { "a lone cell, lines taken away", QPoint(3, 2), QSize(1, 1), false,
            { { itColor, clNone }, { sLeft, 0 }, { sRight, 0 }, { sTop, 0 }, { sBottom, 0 },
                { itLayout, Layout(haLeft, vaBottom, 0, wmWrapWords) } },
            true },
        { "a lone cell, base items on an empty row", QPoint(6, 6), QSize(1, 1), false,
            { { itColor, clNone }, { itFrame, frNone }, { itStyles, 0 }, { sBottom, 0 }, { sRight, 0 },
                { sHInside, Line(clBlue, 1) }, { sVInside, Line(clBlue, 1) } },
            true },
        { "a lone title cell", QPoint(-1, 3), QSize(1, 1), false, fill, true },
        { "a lone cell at the edge", QPoint(7, 7), QSize(1, 1), false, fill, true },
        { "a lone cell through a range", QPoint(4, 3), QSize(1, 1), true, fill, true },
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TFont font = CaseFont();

        Prepared each;
        Prepare(c, each);
        for (const Step& step : c.steps) {
            if (step.item == kFont)
                each.target->SetFontInForce(font);
            else if (step.item == itLayout)
                each.target->SetLayout(TXLLayout::Unpack(uint32_t(step.value)));
            else
                each.target->SetItem(step.item, step.value);
        }

        Prepared once;
        Prepare(c, once);
        TXLFormatItems format;
        for (const Step& step : c.steps) {
            if (step.item == kFont)
                format.Font = &font;
            else
                format.Set(step.item, step.value);
        }
        once.target->SetFormatItems(format);

        EXPECT_CONSISTENT(*once.sheet);
        std::array<int32_t, XLItemCount> a {};
        std::array<int32_t, XLItemCount> b {};
        each.target->GetItems(a);
        once.target->GetItems(b);
        EXPECT_EQ(a, b);
        EXPECT_TRUE(each.target->FontInForce().Equals(once.target->FontInForce()));
        EXPECT_EQ(each.target->GetProps(), once.target->GetProps());
        // Every cell, layer and merged range, as a file keeps them.
        EXPECT_EQ(SheetBytes(*each.sheet), SheetBytes(*once.sheet));
        // The grids repaint the same places; each place is asked for once.
        EXPECT_EQ(each.grid.notices, once.grid.notices);
        // The groups notify as they did; the sheet counts one change.
        EXPECT_EQ(each.cellChanged, once.cellChanged);
        EXPECT_EQ(once.modified, each.modified > 0 ? 1 : 0);
        EXPECT_EQ(each.sheet->Modified(), once.sheet->Modified());
        each.sheet->RemoveGrid(&each.grid);
        once.sheet->RemoveGrid(&once.grid);
    }
}

// What the fill writes reads back through the setters' getters.
TEST(XLFormatItems, CellReadsTheFormatWritten)
{
    auto sheet = MakeFormatSheet();
    TXLCell* cell = sheet->GetCell(3, 2);
    const TFont font = CaseFont();
    TXLFormatItems format;
    format.Set(itColor, clYellow);
    format.Set(sRight, Line(clRed, 2));
    format.Set(itLayout, Layout(haCenter, vaCenter, 2, wmClip));
    format.Font = &font;
    cell->SetFormatItems(format);
    EXPECT_EQ(cell->GetColor(), clYellow);
    EXPECT_EQ(cell->GetLine(sRight), XLLine(clRed, 2));
    EXPECT_EQ(sheet->GetCell(4, 2)->GetLine(sLeft), XLLine(clRed, 2));
    // Items outside the mask keep what they had.
    EXPECT_EQ(cell->GetLine(sTop), XLLine(clNone, 0));
    EXPECT_EQ(cell->GetHorzAlign(), haCenter);
    EXPECT_EQ(cell->GetIndent(), 2);
    EXPECT_TRUE(cell->FontInForce().Equals(font));
    EXPECT_TRUE(cell->GetProps().Contains(prFont));
    EXPECT_TRUE(cell->GetProps().Contains(prLayout));
    EXPECT_CONSISTENT(*sheet);
}
