#include "XLRange.h"
#include "SheetConsistency.h"
#include "SheetTestCells.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace ql;

using namespace sheettest;

namespace {

// Counts what a sheet tells its grids.
class CountingView : public IXLSheetView {
public:
    void InvalidateCells(TXLSector, const TXLRect& r, bool) override
    {
        ++n["InvalidateCells"];
        rects.push_back(r);
    }
    void InvalidateSector(TXLSector) override { ++n["InvalidateSector"]; }
    void InvalidateAll() override { ++n["InvalidateAll"]; }
    void PrintLayoutChanged() override { ++n["PrintLayoutChanged"]; }
    void SizesChanged(TXLAxes, TXLSizeKind) override { ++n["SizesChanged"]; }
    void LineSizeChanged(TXLAxis, TXLSizeKind, int) override { ++n["LineSizeChanged"]; }
    void SectorChanged(TXLSector, const std::optional<TXLRect>&) override { ++n["SectorChanged"]; }
    void SheetDestroyed() override { ++n["SheetDestroyed"]; }
    void StopEditing(TXLCell*) override { ++n["StopEditing"]; }
    void SelectionsChanged(bool) override { ++n["SelectionsChanged"]; }

    int Total() const
    {
        int t = 0;
        for (const auto& [k, v] : n)
            t += v;
        return t;
    }
    void Reset()
    {
        n.clear();
        rects.clear();
    }
    std::map<std::string, int> n;
    std::vector<TXLRect> rects;
};

// A pane without a window: it selects what it is told and counts OnSelChanged.
class FakePane : public IXLSelectionPane {
public:
    TXLSection* PaneSection() const override { return section; }
    TXLRect PaneSelection() const override { return rect; }
    void PaneSelect(const TXLRect& r) override { rect = r; }
    void PaneSelChanged() override { ++selChanged; }
    QObject* PaneGrid() const override { return grid; }

    TXLSection* section = nullptr;
    TXLRect rect;
    int selChanged = 0;
    QObject* grid = nullptr;
};

std::unique_ptr<TXLSheet> MakeRangeSheet(int cols = 8, int rows = 8, int titleCols = 1, int titleRows = 1)
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    sheet->SetColCount(cols);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetRowCount(rows);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetTitleCols(titleCols);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetTitleRows(titleRows);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetModified(false);
    return sheet;
}

std::vector<TXLRect> Unions(const TXLSection* s)
{
    std::vector<TXLRect> all;
    for (int i = 0; i < s->UnionCount(); ++i)
        all.push_back(s->Union(i)->Rect());
    return all;
}

int CellCount(const TXLSection* s)
{
    return int(s->AllCells().size());
}

const int32_t RedLine = int32_t(XLLine(clRed, 2).Pack());

} // namespace

// ---- Rectangle routines ----

TEST(XLRangeRoutines, PointsRectanglesAndSectorAreas)
{
    EXPECT_EQ(MakePoint(3, -2), QPoint(3, -2));

    EXPECT_EQ(CellsRect(QPoint(1, 2), QPoint(3, 5)), TXLRect(1, 2, 4, 6));
    EXPECT_EQ(CellsRect(QPoint(3, 5), QPoint(1, 2)), TXLRect(1, 2, 4, 6));
    EXPECT_EQ(CellsRect(QPoint(3, 0), QPoint(1, 2)), TXLRect(1, 0, 4, 3));
    EXPECT_EQ(CellsRect(QPoint(-1, -1), QPoint(-1, -1)), TXLRect(-1, -1, 0, 0));

    const TXLRect r(1, 1, 3, 4);
    struct Pt {
        int x, y;
        bool in;
    };
    for (const Pt& p : { Pt { 1, 1, true }, Pt { 3, 4, true }, Pt { 3, 1, true }, Pt { 2, 2, true }, Pt { 0, 1, false },
             Pt { 4, 4, false }, Pt { 3, 5, false }, Pt { 1, 0, false } })
        EXPECT_EQ(PtInRectIncl(p.x, p.y, r), p.in) << p.x << "," << p.y;

    // A sheet's extent around the corner: two title columns and one title row, 5 x 4 client.
    const TXLRect sheet(-2, -1, 5, 4);
    EXPECT_EQ(SectorArea(sCols, sheet), TXLRect(0, -1, 5, 0));
    EXPECT_EQ(SectorArea(sRows, sheet), TXLRect(-2, 0, 0, 4));
    EXPECT_EQ(SectorArea(sTitle, sheet), TXLRect(-2, -1, 0, 0));
    EXPECT_EQ(SectorArea(sClient, sheet), TXLRect(0, 0, 5, 4));
    // Without titles the title areas collapse instead of turning inside out.
    const TXLRect noTitles(0, 0, 5, 4);
    EXPECT_EQ(SectorArea(sCols, noTitles), TXLRect(0, 0, 5, 0));
    EXPECT_TRUE(SectorArea(sTitle, noTitles).IsEmpty());
    // An extent that does not reach the client area.
    EXPECT_EQ(SectorArea(sClient, TXLRect(-2, -1, -1, -1)), TXLRect(-1, -1, -1, -1));
}

TEST(XLRangeRoutines, XorRectsCoverExactlyOneOfTheTwo)
{
    struct Case {
        const char* name;
        TXLRect a, b;
    };
    const Case cases[] = {
        { "corners overlap", TXLRect(0, 0, 2, 2), TXLRect(1, 1, 3, 3) },
        { "other corners", TXLRect(1, 0, 3, 2), TXLRect(0, 1, 2, 3) },
        { "one inside the other", TXLRect(0, 0, 5, 5), TXLRect(1, 2, 3, 4) },
        { "cross", TXLRect(0, 2, 6, 3), TXLRect(2, 0, 3, 6) },
        { "sharing the left edge", TXLRect(0, 0, 2, 4), TXLRect(0, 1, 4, 3) },
        { "pokes out below", TXLRect(0, 0, 3, 3), TXLRect(1, 1, 2, 5) },
        { "equal", TXLRect(1, 1, 3, 3), TXLRect(1, 1, 3, 3) },
        { "selection grows by a row", TXLRect(2, 2, 4, 3), TXLRect(2, 2, 4, 4) },
        { "apart", TXLRect(0, 0, 1, 1), TXLRect(3, 3, 5, 4) },
        { "touching", TXLRect(0, 0, 2, 2), TXLRect(2, 0, 4, 2) },
        { "one empty", TXLRect(0, 0, 2, 2), TXLRect() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parts = XorRects(c.a, c.b);
        for (int y = -1; y < 8; ++y) {
            for (int x = -1; x < 8; ++x) {
                int covered = 0;
                for (const TXLRect& p : parts)
                    covered += p.Contains(x, y) ? 1 : 0;
                const bool want = c.a.Contains(x, y) != c.b.Contains(x, y);
                ASSERT_EQ(covered, want ? 1 : 0) << "cell " << x << "," << y;
            }
        }
        if (!c.a.Intersects(c.b)) {
            EXPECT_EQ(parts[0], c.a);
            EXPECT_EQ(parts[1], c.b);
            EXPECT_TRUE(parts[2].IsEmpty() && parts[3].IsEmpty());
        }
    }
}

// ---- Reading and writing items over a range ----

TEST(XLProRange, ItemsReadFromTheTopLeftAndUniformSides)
{
    auto sheet = MakeRangeSheet();
    TXLSection* client = sheet->Section(sClient);
    TXLProRange range(nullptr, client, TXLRect(1, 1, 4, 3));

    // A black background stores 0, which reads back as black, not as no colour of its own.
    range.SetColor(clBlack);
    EXPECT_EQ(range.GetColor(), clBlack);
    EXPECT_EQ(sheet->GetCell(3, 2)->GetColor(), clBlack);
    range.SetColor(clYellow);
    EXPECT_EQ(range.GetColor(), clYellow);
    EXPECT_EQ(sheet->GetCell(3, 2)->GetColor(), clYellow);
    EXPECT_EQ(CellCount(client), 1) << "item writes create no cells";

    // Left lines that differ per row: the side is not shown; setting it through Sides draws a
    // black line of width 1 on every row.
    client->PutLines(0, 1, 1, 1, 1, RedLine);
    EXPECT_FALSE(range.GetSides().Contains(sLeft));
    range.SetSides(range.GetSides() + TXLSides { sLeft });
    for (int row = 1; row < 3; ++row)
        EXPECT_EQ(sheet->GetCell(1, row)->GetLine(sLeft), XLLine(clBlack, 1)) << row;
    EXPECT_TRUE(range.GetSides().Contains(sLeft));
    // Inside lines: every inner boundary of the rectangle, and nothing outside it.
    range.SetLine(sVInside, XLLine(clRed, 2));
    EXPECT_EQ(sheet->GetCell(2, 1)->GetLine(sLeft), XLLine(clRed, 2));
    EXPECT_EQ(sheet->GetCell(3, 2)->GetLine(sLeft), XLLine(clRed, 2));
    EXPECT_EQ(sheet->GetCell(3, 2)->GetLine(sRight), TXLLine());
    EXPECT_EQ(sheet->GetCell(2, 0)->GetLine(sLeft), TXLLine());
    EXPECT_TRUE(range.GetSides().Contains(sVInside));
    // A one-column range has no inside boundary: uniform and empty.
    TXLProRange column(nullptr, client, TXLRect(5, 0, 6, 3));
    bool uniform = false;
    EXPECT_EQ(column.GetItem(sVInside, uniform), 0);
    EXPECT_TRUE(uniform);
    EXPECT_TRUE(sheet->Modified());
}

TEST(XLProRange, PropertiesReachEveryCellOfTheRangeAndOnlyThose)
{
    struct Case {
        const char* name;
        std::function<void(TXLProRange&)> set;
        std::function<bool(TXLCell*)> has;
    };
    const Case cases[] = {
        { "font size", [](TXLProRange& r) { r.GetFont()->SetSize(14); },
            [](TXLCell* c) { return c->GetFont()->GetSize() == 14; } },
        { "font style", [](TXLProRange& r) { r.GetFont()->SetStyle({ fsBold }); },
            [](TXLCell* c) { return c->GetFont()->GetStyle() == TFontStyles { fsBold }; } },
        { "format", [](TXLProRange& r) { r.SetFormat("0.00"); }, [](TXLCell* c) { return c->GetFormat() == "0.00"; } },
        { "cell class", [](TXLProRange& r) { r.SetCellClass(&NumberClass); },
            [](TXLCell* c) { return c->GetCellClass() == &NumberClass; } },
        { "alignment", [](TXLProRange& r) { r.SetHorzAlign(haRight); },
            [](TXLCell* c) { return c->GetHorzAlign() == haRight; } },
        { "frame", [](TXLProRange& r) { r.SetFrame(frDeepDown); },
            [](TXLCell* c) { return c->GetFrame() == frDeepDown; } },
        { "colour", [](TXLProRange& r) { r.SetColor(clAqua); }, [](TXLCell* c) { return c->GetColor() == clAqua; } },
        { "cell styles", [](TXLProRange& r) { r.SetStyles({ csProtect }); },
            [](TXLCell* c) { return c->GetStyles() == TXLCellStyles { csProtect }; } },
    };
    const TXLRect inside(1, 2, 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = MakeRangeSheet(6, 6);
        TXLProRange range(nullptr, sheet->Section(sClient), inside);
        c.set(range);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                TXLCell* cell = sheet->GetCell(x, y);
                EXPECT_EQ(c.has(cell), inside.Contains(x, y)) << x << "," << y;
            }
        }
        EXPECT_TRUE(sheet->Modified());
    }
}

TEST(XLProRange, FontChangesCopyOnlyWhatDiffersFromTheFontCopy)
{
    auto sheet = MakeRangeSheet();
    TXLSection* client = sheet->Section(sClient);
    TXLCell* named = sheet->GetCell(0, 0);
    named->GetFont()->SetName("Courier New");
    named->GetFont()->SetColor(clRed);
    TXLCell* bold = sheet->GetCell(1, 1);
    bold->GetFont()->SetStyle({ fsBold, fsItalic });

    // Loaded quietly, as a selection takes the properties of its cell: nothing is written.
    TXLProRange range(nullptr, client, TXLRect(0, 0, 3, 2));
    range.SetFlag(TXLPersistent::flSuppress);
    range.Assign(named);
    range.ClearFlag(TXLPersistent::flSuppress);
    EXPECT_EQ(CellCount(client), 2);
    EXPECT_EQ(bold->GetFont()->GetName(), "Arial");
    EXPECT_TRUE(range.GetFont()->Equals(range.FontCopy()));
    range.GetFont()->SetSize(12);
    // A cell object at every position, only the size changed in each.
    EXPECT_EQ(CellCount(client), 6);
    EXPECT_EQ(named->GetFont()->GetName(), "Courier New");
    EXPECT_EQ(named->GetFont()->GetColor(), clRed);
    EXPECT_EQ(bold->GetFont()->GetStyle(), (TFontStyles { fsBold, fsItalic }));
    EXPECT_EQ(bold->GetFont()->GetName(), "Arial");
    for (TXLCell* cell : client->AllCells())
        EXPECT_EQ(cell->GetFont()->GetSize(), 12);
    EXPECT_TRUE(range.GetFont()->Equals(range.FontCopy()));

    // Underline alone now: bold and italic of the cell stay.
    range.GetFont()->SetStyle(range.GetFont()->GetStyle() + TFontStyles { fsUnderline });
    EXPECT_EQ(bold->GetFont()->GetStyle(), (TFontStyles { fsBold, fsItalic, fsUnderline }));
    // Setting an equal font on a write-always range copies the whole font.
    TFont whole(*range.GetFont());
    range.SetFont(&whole);
    EXPECT_TRUE(bold->GetFont()->Equals(whole));
    EXPECT_TRUE(named->GetFont()->Equals(whole));
}

TEST(XLProRange, ValueStyleAndClassConcernTheTopLeftCell)
{
    auto sheet = MakeRangeSheet();
    TXLSection* client = sheet->Section(sClient);
    TXLProRange range(nullptr, client, TXLRect(2, 2, 4, 4));
    // Reading creates nothing.
    EXPECT_TRUE(range.GetValue().isEmpty());
    EXPECT_EQ(range.GetCellClass(), &TextClass);
    EXPECT_EQ(range.GetBasedOn(), nullptr);
    EXPECT_EQ(CellCount(client), 0);

    range.SetAsString("top");
    EXPECT_EQ(CellCount(client), 1);
    EXPECT_EQ(sheet->FindCell(2, 2)->GetAsString(), "top");
    EXPECT_EQ(range.GetAsString(), "top");

    TXLStyler styler;
    sheet->SetStyler(&styler);
    auto* style = new TXLStyle(&styler);
    range.SetBasedOn(style);
    EXPECT_EQ(sheet->FindCell(2, 2)->GetBasedOn(), style);
    EXPECT_EQ(range.GetBasedOn(), style);
    EXPECT_EQ(CellCount(client), 1) << "only the top-left cell takes the style";

    // The class goes to every position; the top-left value survives the class change.
    range.SetCellClass(&NumberClass);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(CellCount(client), 4);
    for (TXLCell* cell : client->AllCells())
        EXPECT_EQ(cell->GetCellClass(), &NumberClass);
    EXPECT_EQ(range.GetCellClass(), &NumberClass);
    sheet->SetStyler(nullptr);
}

TEST(XLProRange, AnEmptyRangeDoesNothing)
{
    auto sheet = MakeRangeSheet();
    TXLSection* client = sheet->Section(sClient);
    CountingView view;
    sheet->AddGrid(&view);
    for (const TXLRect& r : { TXLRect(), TXLRect(3, 3, 3, 5), TXLRect(4, 4, 2, 6) }) {
        SCOPED_TRACE(testing::Message() << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom);
        TXLProRange range(nullptr, client, r);
        range.GetFont()->SetSize(20);
        range.SetColor(clRed);
        range.SetHorzAlign(haCenter);
        range.SetFormat("x");
        range.SetCellClass(&NumberClass);
        EXPECT_CONSISTENT(*sheet);
        range.SetAsString("v");
        range.SetLines(TXLSides { sLeft, sTop, sRight, sBottom, sHInside, sVInside }, XLLine(clRed, 1));
        range.ClearHints();
        EXPECT_FALSE(range.Merge());
        EXPECT_CONSISTENT(*sheet);
        EXPECT_TRUE(range.GetValue().isEmpty());
        EXPECT_EQ(view.Total(), 0);
        EXPECT_EQ(CellCount(client), 0);
        EXPECT_EQ(client->UnionCount(), 0);
        EXPECT_FALSE(sheet->Modified());
    }
    // No section at all.
    TXLProRange loose(nullptr);
    loose.SetColor(clRed);
    loose.GetFont()->SetSize(20);
    EXPECT_FALSE(loose.Merge());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_FALSE(loose.IsSingle());
    EXPECT_EQ(view.Total(), 0);
    sheet->RemoveGrid(&view);
}

TEST(XLProRange, HundredThousandCellsTouchedOnceWithOneRepaint)
{
    auto sheet = MakeRangeSheet(1000, 100, 1, 1);
    TXLSection* client = sheet->Section(sClient);
    // Some cells exist already, one of them the top-left cell of a merged range.
    sheet->GetCell(10, 10)->SetAsString("a");
    client->Merge(TXLRect(20, 20, 23, 23));
    EXPECT_CONSISTENT(*sheet);
    sheet->GetCell(20, 20)->SetAsString("m");
    CountingView view;
    sheet->AddGrid(&view);
    std::map<TXLCell*, int> touched;
    sheet->OnCellChanged = [&](QObject*, TXLCell* cell, int, int) { ++touched[cell]; };

    TXLProRange range(nullptr, client, TXLRect(0, 0, 1000, 100));
    range.GetFont()->SetSize(11);
    EXPECT_EQ(view.n["InvalidateCells"], 1);
    EXPECT_EQ(view.Total(), 1);
    EXPECT_EQ(view.rects.at(0), TXLRect(0, 0, 1000, 100));
    // Every position has a cell, except the eight covered by the merged range.
    EXPECT_EQ(CellCount(client), 100000 - 8);
    EXPECT_EQ(touched.size(), size_t(100000 - 8));
    for (const auto& [cell, times] : touched)
        ASSERT_EQ(times, 1) << cell->Column() << "," << cell->GetRow()->Index();
    EXPECT_EQ(sheet->FindCell(21, 21)->GetFont()->GetSize(), 11);

    // Items go to the layers in one write, whatever the size of the range: the same
    // notifications as for a range of four cells, and no cell is touched.
    const auto notifications = [&](const TXLRect& r, const std::function<void(TXLProRange&)>& set) {
        TXLProRange probe(nullptr, client, r);
        view.Reset();
        touched.clear();
        set(probe);
        EXPECT_TRUE(touched.empty());
        return view.n;
    };
    const std::function<void(TXLProRange&)> writes[] = {
        [](TXLProRange& r) { r.SetColor(clYellow); },
        [](TXLProRange& r) { r.SetHorzAlign(haCenter); },
        [](TXLProRange& r) { r.SetLine(sBottom, XLLine(clRed, 1)); },
    };
    for (const auto& set : writes) {
        // Both hold the merged range, which is applied again after the write.
        const auto small = notifications(TXLRect(19, 19, 24, 24), set);
        const auto big = notifications(TXLRect(0, 0, 1000, 100), set);
        EXPECT_EQ(small, big);
        EXPECT_LE(view.Total(), 6);
    }
    EXPECT_EQ(sheet->FindCell(999, 99)->GetColor(), clYellow);

    // Clearing the cells: one repaint, not one per freed cell.
    view.Reset();
    EXPECT_TRUE(range.ClearCells());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(view.n["InvalidateCells"], 1);
    EXPECT_EQ(CellCount(client), 0);
    sheet->OnCellChanged = nullptr;
    sheet->RemoveGrid(&view);
}

TEST(XLProRange, ClearingCellsAndHints)
{
    auto sheet = MakeRangeSheet();
    TXLSection* client = sheet->Section(sClient);
    sheet->GetCell(1, 1)->SetHint("one");
    sheet->GetCell(2, 1)->SetAsString("text");
    sheet->GetCell(2, 1)->SetHint("two");
    sheet->GetCell(5, 5)->SetHint("outside");
    TXLProRange range(nullptr, client, TXLRect(0, 0, 4, 4));
    range.ClearHints();
    EXPECT_EQ(sheet->FindCell(1, 1)->GetHint(), "");
    EXPECT_FALSE(sheet->FindCell(2, 1)->GetProps().Contains(prHint));
    EXPECT_EQ(sheet->FindCell(2, 1)->GetAsString(), "text");
    EXPECT_EQ(sheet->FindCell(5, 5)->GetHint(), "outside");
    EXPECT_EQ(CellCount(client), 3) << "clearing hints creates no cells";

    // Clearing cells frees the objects; items and merged ranges stay.
    range.SetColor(clYellow);
    client->Merge(TXLRect(2, 2, 4, 4));
    EXPECT_CONSISTENT(*sheet);
    EXPECT_TRUE(range.ClearCells());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(sheet->FindCell(2, 1), nullptr);
    EXPECT_EQ(sheet->FindCell(1, 1), nullptr);
    EXPECT_NE(sheet->FindCell(5, 5), nullptr);
    EXPECT_EQ(client->GetLayerItem(4, 1, 1), clYellow);
    EXPECT_EQ(Unions(client), std::vector<TXLRect> { TXLRect(2, 2, 4, 4) });
}

// ---- Merged ranges ----

TEST(XLProRange, MergeCases)
{
    struct Case {
        const char* name;
        TXLSector sector;
        std::vector<TXLRect> before; // merged ranges already there
        TXLRect range;
        bool result;
        std::vector<TXLRect> after;
    };
    const Case cases[] = {
        { "one cell", sClient, {}, TXLRect(2, 2, 3, 3), false, {} },
        { "exactly one merged range", sClient, { TXLRect(1, 1, 3, 3) }, TXLRect(1, 1, 3, 3), false,
            { TXLRect(1, 1, 3, 3) } },
        { "plain rectangle", sClient, {}, TXLRect(1, 1, 3, 2), true, { TXLRect(1, 1, 3, 2) } },
        { "overlapping range is replaced", sClient, { TXLRect(0, 0, 2, 2) }, TXLRect(1, 1, 4, 3), true,
            { TXLRect(1, 1, 4, 3) } },
        { "ranges inside are absorbed", sClient, { TXLRect(1, 1, 2, 3), TXLRect(3, 3, 5, 4), TXLRect(6, 6, 8, 8) },
            TXLRect(0, 0, 5, 5), true, { TXLRect(6, 6, 8, 8), TXLRect(0, 0, 5, 5) } },
        { "inside a larger range", sClient, { TXLRect(0, 0, 4, 4) }, TXLRect(1, 1, 3, 3), true,
            { TXLRect(1, 1, 3, 3) } },
        { "clipped at the section's last column", sClient, {}, TXLRect(6, 0, 12, 1), true, { TXLRect(6, 0, 8, 1) } },
        // Two title rows: the column titles cannot reach into the client rows.
        { "title rows end at the client edge", sCols, {}, TXLRect(1, 0, 3, 5), true, { TXLRect(1, 0, 3, 2) } },
        { "title columns end at the client edge", sRows, {}, TXLRect(0, 3, 4, 4), true, { TXLRect(0, 3, 2, 4) } },
        { "corner", sTitle, {}, TXLRect(0, 0, 2, 2), true, { TXLRect(0, 0, 2, 2) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = MakeRangeSheet(8, 8, 2, 2);
        TXLSection* s = sheet->Section(c.sector);
        for (const TXLRect& r : c.before) {
            s->Merge(r);
            EXPECT_CONSISTENT(*sheet);
        }
        ASSERT_EQ(Unions(s), c.before);
        TXLProRange range(nullptr, s, c.range);
        EXPECT_EQ(range.Merge(), c.result);
        EXPECT_CONSISTENT(*sheet);
        EXPECT_EQ(Unions(s), c.after);
        // Other sections are never touched.
        for (TXLSector other : { sCols, sRows, sTitle, sClient }) {
            if (other != c.sector) {
                EXPECT_EQ(sheet->Section(other)->UnionCount(), 0);
            }
        }
    }
}

TEST(XLSection, ConsistencyCheckFindsBrokenMergedRanges)
{
    auto sheet = MakeRangeSheet(8, 8);
    TXLSection* s = sheet->Section(sClient);
    s->Merge(TXLRect(0, 0, 2, 2));
    s->Merge(TXLRect(4, 4, 6, 6));
    sheet->GetCell(0, 0)->SetAsString("origin");
    EXPECT_CONSISTENT(*sheet);
    // Stored rectangles that were never applied: an overlap, then one beyond the section.
    s->Union(1)->SetRectDirect(TXLRect(1, 1, 5, 5));
    EXPECT_NE(sheet->CheckConsistency().find("overlap"), std::string::npos) << sheet->CheckConsistency();
    s->Union(1)->SetRectDirect(TXLRect(6, 6, 9, 7));
    EXPECT_NE(sheet->CheckConsistency().find("outside"), std::string::npos) << sheet->CheckConsistency();
    s->Union(1)->SetRectDirect(TXLRect(4, 4, 6, 6));
    EXPECT_CONSISTENT(*sheet);
}

TEST(XLProRange, MergingFreesCoveredCellsAndNormalisesLines)
{
    auto sheet = MakeRangeSheet(8, 8);
    TXLSection* client = sheet->Section(sClient);
    sheet->GetCell(0, 0)->SetAsString("master");
    sheet->GetCell(1, 0)->SetAsString("lost");
    sheet->GetCell(3, 0)->SetAsString("beside");
    // A top line over part of the width, a uniform bottom line, a colour at the top-left only.
    client->PutLines(1, 0, 0, 0, 0, RedLine);
    client->PutLines(1, 1, 1, 0, 2, RedLine);
    client->PutLines(0, 1, 1, 0, 0, RedLine);
    TXLProRange colour(nullptr, client, TXLRect(0, 0, 1, 1));
    colour.SetColor(clYellow);

    CountingView view;
    sheet->AddGrid(&view);
    TXLProRange range(nullptr, client, TXLRect(0, 0, 3, 1));
    ASSERT_TRUE(range.Merge());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(view.n["SelectionsChanged"], 1);
    sheet->RemoveGrid(&view);

    // The merged range's positions read its master cell.
    TXLCell* master = sheet->FindCell(0, 0);
    EXPECT_EQ(sheet->FindCell(1, 0), master);
    EXPECT_EQ(sheet->GetCell(2, 0), master);
    EXPECT_EQ(master->GetRect(), TXLRect(0, 0, 3, 1));
    EXPECT_TRUE(range.IsSingle());
    EXPECT_EQ(range.GetAsString(), "master");
    TXLProRange covered(nullptr, client, TXLRect(2, 0, 3, 1));
    EXPECT_EQ(covered.GetAsString(), "master");
    EXPECT_EQ(sheet->FindCell(3, 0)->GetAsString(), "beside");
    // Lines: the partial top is cleared over the whole range, the uniform bottom stays, the
    // inside line is gone; every position takes the top-left colour.
    EXPECT_EQ(range.GetLine(sTop), TXLLine());
    EXPECT_EQ(range.GetLine(sBottom), XLLine(clRed, 2));
    bool uniform = false;
    int32_t inside = 1;
    EXPECT_TRUE(client->UniformItem(0, 1, 2, 0, 0, inside));
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(range.GetItem(sVInside, uniform), 0);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(client->GetLayerItem(4, x, 0), clYellow) << x;
    EXPECT_TRUE(sheet->Modified());

    // Split: the text of the covered cell is gone for good.
    range.Unmerge();
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(client->UnionCount(), 0);
    EXPECT_FALSE(master->HasFlag(TXLPersistent::flUnionOrigin));
    EXPECT_EQ(sheet->FindCell(1, 0), nullptr);
    EXPECT_EQ(master->GetAsString(), "master");
    EXPECT_FALSE(range.IsSingle());
}

TEST(XLProRange, MergeRowsSplitAndHasUnions)
{
    auto sheet = MakeRangeSheet(8, 8);
    TXLSection* client = sheet->Section(sClient);
    TXLProRange range(nullptr, client, TXLRect(1, 1, 4, 3));
    EXPECT_FALSE(range.HasUnions());
    EXPECT_TRUE(range.MergeRows());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(Unions(client), (std::vector<TXLRect> { TXLRect(1, 1, 4, 2), TXLRect(1, 2, 4, 3) }));
    EXPECT_TRUE(range.HasUnions());
    EXPECT_FALSE(range.IsSingle());

    // A range touching one of them sees it; splitting removes only what intersects.
    TXLProRange corner(nullptr, client, TXLRect(3, 2, 5, 4));
    EXPECT_TRUE(corner.HasUnions());
    corner.Unmerge();
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(Unions(client), (std::vector<TXLRect> { TXLRect(1, 1, 4, 2) }));
    // Merging the whole rectangle replaces the row ranges.
    EXPECT_TRUE(range.Merge());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(Unions(client), (std::vector<TXLRect> { TXLRect(1, 1, 4, 3) }));
    // A one-column range merges each row to one cell: nothing.
    TXLProRange column(nullptr, client, TXLRect(6, 0, 7, 3));
    EXPECT_TRUE(column.MergeRows());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(client->UnionCount(), 1);
}

TEST(XLProRange, CountShrinkCutsMergedRanges)
{
    auto sheet = MakeRangeSheet(10, 10);
    TXLSection* client = sheet->Section(sClient);
    TXLProRange through(nullptr, client, TXLRect(2, 1, 6, 3));
    TXLProRange beyond(nullptr, client, TXLRect(4, 5, 7, 6));
    ASSERT_TRUE(through.Merge());
    EXPECT_CONSISTENT(*sheet);
    ASSERT_TRUE(beyond.Merge());
    EXPECT_CONSISTENT(*sheet);
    sheet->GetCell(2, 1)->SetAsString("kept");
    sheet->SetColCount(3);
    EXPECT_CONSISTENT(*sheet);
    // The range through the new edge ends there (one column, two rows); the one beyond it goes.
    EXPECT_EQ(Unions(client), (std::vector<TXLRect> { TXLRect(2, 1, 3, 3) }));
    EXPECT_EQ(sheet->FindCell(2, 2)->GetAsString(), "kept");
    // Cut down to a single cell, a range stays.
    sheet->SetRowCount(2);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(Unions(client), (std::vector<TXLRect> { TXLRect(2, 1, 3, 2) }));
    EXPECT_TRUE(TXLProRange(nullptr, client, TXLRect(2, 1, 3, 2)).IsSingle());
    // Growing again does not bring the lost parts back.
    sheet->SetColCount(10);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetRowCount(10);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(Unions(client), (std::vector<TXLRect> { TXLRect(2, 1, 3, 2) }));
}

TEST(XLProRange, PropertiesOverMergedRanges)
{
    auto sheet = MakeRangeSheet(8, 8);
    TXLSection* client = sheet->Section(sClient);
    client->Merge(TXLRect(2, 2, 5, 5));
    EXPECT_CONSISTENT(*sheet);
    sheet->GetCell(2, 2)->SetAsString("m");
    std::map<TXLCell*, int> touched;
    sheet->OnCellChanged = [&](QObject*, TXLCell* cell, int, int) { ++touched[cell]; };
    CountingView view;
    sheet->AddGrid(&view);

    // A range over part of the merged range, not its top-left: the master cell is reached once
    // and the repaint covers the whole merged range.
    TXLProRange part(nullptr, client, TXLRect(3, 3, 6, 6));
    part.GetFont()->SetSize(16);
    TXLCell* master = sheet->FindCell(2, 2);
    EXPECT_EQ(touched[master], 1);
    EXPECT_EQ(master->GetFont()->GetSize(), 16);
    EXPECT_EQ(view.rects.at(0), TXLRect(2, 2, 6, 6));
    EXPECT_EQ(sheet->FindCell(5, 5)->GetFont()->GetSize(), 16);
    EXPECT_EQ(sheet->FindCell(1, 1), nullptr);
    // The class goes to the master only once as well, and its text survives.
    part.SetCellClass(&TextClass);
    EXPECT_CONSISTENT(*sheet);
    part.SetFormat("@");
    EXPECT_EQ(master->GetFormat(), "@");
    EXPECT_EQ(master->GetAsString(), "m");
    // Items written over part of a merged range cover all of it.
    part.SetColor(clLime);
    EXPECT_EQ(client->GetLayerItem(4, 2, 2), clLime);
    EXPECT_EQ(master->GetColor(), clLime);
    sheet->OnCellChanged = nullptr;
    sheet->RemoveGrid(&view);
}

// ---- Names and assignment ----

TEST(XLProRange, NamePathsInSheetCoordinates)
{
    auto sheet = MakeRangeSheet(8, 8, 2, 2);
    struct Case {
        TXLSector sector;
        TXLRect local;
        const char* path;
    };
    const Case cases[] = {
        { sClient, TXLRect(0, 0, 3, 2), "Cells [0, 0 : 2, 1]" },
        { sClient, TXLRect(2, 3, 3, 4), "Cell [2, 3]" },
        { sCols, TXLRect(1, 0, 2, 2), "Cells [1, -2 : 1, -1]" },
        { sRows, TXLRect(1, 4, 2, 5), "Cell [-1, 4]" },
        { sTitle, TXLRect(0, 0, 1, 1), "Cell [-2, -2]" },
    };
    for (const Case& c : cases) {
        TXLProRange range(nullptr, sheet->Section(c.sector), c.local);
        EXPECT_EQ(range.NamePath(), c.path);
    }
    // Exactly one merged range names itself as one cell, also through its cell.
    TXLProRange merged(nullptr, sheet->Section(sClient), TXLRect(4, 4, 6, 7));
    merged.Merge();
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(merged.NamePath(), "Cell [4, 4]");
    EXPECT_EQ(sheet->GetCell(5, 6)->NamePath(), "Cell [4, 4]");
    EXPECT_EQ(sheet->GetCell(4, 4)->GetSheetRect(), TXLRect(4, 4, 6, 7));
    EXPECT_EQ(ReadXLProperty(&merged, "Rb").toInt(), 6);
    EXPECT_EQ(ReadXLProperty(&merged, "Width").toInt(), 2);
    EXPECT_FALSE(WriteXLProperty(&merged, "Lb", 1));
}

TEST(XLProRange, AssignTakesTheRectangleFirst)
{
    auto sheet = MakeRangeSheet(8, 8);
    TXLSection* client = sheet->Section(sClient);
    TXLProRange source(nullptr, client, TXLRect(1, 1, 3, 2));
    source.GetFont()->SetName("Courier New");
    TXLProRange target(nullptr, client, TXLRect(5, 5, 6, 6));
    target.Assign(&source);
    EXPECT_EQ(target.GetRect(), TXLRect(1, 1, 3, 2));
    EXPECT_EQ(target.GetFont()->GetName(), "Courier New");
    EXPECT_TRUE(target.GetFont()->Equals(target.FontCopy()));

    // A cell assigned from a range takes its size: it becomes a merged range.
    TXLCell* cell = sheet->GetCell(4, 6);
    cell->Assign(&source);
    EXPECT_EQ(cell->GetRect(), TXLRect(4, 6, 6, 7));
    EXPECT_EQ(cell->GetFont()->GetName(), "Courier New");

    // A selection given a range selects its rectangle, then its properties reach those cells.
    FakePane pane;
    pane.section = client;
    TXLSelection selection(&pane);
    TXLProRange wanted(nullptr, client, TXLRect(0, 6, 2, 8));
    wanted.SetFlag(TXLPersistent::flSuppress);
    wanted.GetFont()->SetSize(17);
    wanted.ClearFlag(TXLPersistent::flSuppress);
    selection.Assign(&wanted);
    EXPECT_EQ(pane.rect, TXLRect(0, 6, 2, 8));
    EXPECT_EQ(sheet->FindCell(1, 7)->GetFont()->GetSize(), 17);
    EXPECT_EQ(sheet->FindCell(2, 7), nullptr);
    EXPECT_GT(pane.selChanged, 0);
}

// ---- The selection ----

TEST(XLSelection, WorksAgainstItsPane)
{
    auto sheet = MakeRangeSheet(8, 8, 1, 2);
    FakePane pane;
    QObject grid;
    pane.grid = &grid;
    TXLSelection selection(&pane);
    EXPECT_EQ(selection.View(), &pane);
    EXPECT_EQ(selection.Grid(), &grid);

    // Without a sheet the pane has no section and nothing happens.
    selection.SetColor(clRed);
    selection.GetFont()->SetSize(20);
    EXPECT_FALSE(selection.Merge());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(pane.selChanged, 0);

    pane.section = sheet->Section(sClient);
    selection.SetRect(TXLRect(1, 1, 3, 3));
    EXPECT_EQ(pane.rect, TXLRect(1, 1, 3, 3));
    selection.SetWidth(4);
    EXPECT_EQ(pane.rect, TXLRect(1, 1, 5, 3));
    selection.SetHeight(1);
    EXPECT_EQ(pane.rect, TXLRect(1, 1, 5, 2));
    EXPECT_EQ(selection.GetSector(), sClient);
    EXPECT_EQ(selection.GetSheet(), sheet.get());

    // Every change through the selection reports one OnSelChanged.
    pane.selChanged = 0;
    selection.SetColor(clYellow);
    EXPECT_EQ(pane.selChanged, 0) << "item writes do not come through Changed";
    selection.SetHorzAlign(haCenter);
    EXPECT_EQ(pane.selChanged, 1);
    selection.GetFont()->SetSize(13);
    EXPECT_EQ(pane.selChanged, 2);
    EXPECT_EQ(sheet->FindCell(4, 1)->GetFont()->GetSize(), 13);
    EXPECT_EQ(sheet->FindCell(1, 1)->GetColor(), clYellow);
    selection.ClearHints();
    EXPECT_EQ(pane.selChanged, 3);
    EXPECT_TRUE(selection.Merge());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(pane.selChanged, 4);
    EXPECT_FALSE(selection.Merge());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(pane.selChanged, 4);
    EXPECT_TRUE(selection.ClearCells());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(pane.selChanged, 5);
    selection.Unmerge();
    EXPECT_CONSISTENT(*sheet);
    EXPECT_TRUE(selection.MergeRows());
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(pane.selChanged, 6);
}

TEST(XLSelection, LoadsItsCellQuietlyAndThenWritesOnlyWhatChanges)
{
    auto sheet = MakeRangeSheet(8, 8, 1, 2);
    FakePane pane;
    pane.section = sheet->Section(sClient);
    TXLSelection selection(&pane);
    TXLCell* origin = sheet->GetCell(2, 2);
    origin->GetFont()->SetName("Courier New");
    origin->SetFormat("0.0");
    sheet->GetCell(3, 2)->GetFont()->SetColor(clRed);
    CountingView view;
    sheet->AddGrid(&view);

    // What the pane does after selecting: the selection shows its top-left cell, and loading
    // it writes nothing and reports nothing.
    pane.rect = TXLRect(2, 2, 4, 3);
    selection.LoadFromOrigin();
    EXPECT_EQ(selection.GetFont()->GetName(), "Courier New");
    EXPECT_EQ(selection.GetFormat(), "0.0");
    EXPECT_EQ(view.Total(), 0);
    EXPECT_EQ(pane.selChanged, 0);
    EXPECT_EQ(sheet->FindCell(3, 2)->GetFont()->GetName(), "Arial");
    EXPECT_FALSE(selection.HasFlag(TXLPersistent::flSuppress));

    // Now only the size goes to the cells.
    selection.GetFont()->SetSize(15);
    EXPECT_EQ(sheet->FindCell(3, 2)->GetFont()->GetName(), "Arial");
    EXPECT_EQ(sheet->FindCell(3, 2)->GetFont()->GetColor(), clRed);
    EXPECT_EQ(sheet->FindCell(3, 2)->GetFont()->GetSize(), 15);
    EXPECT_EQ(origin->GetFont()->GetSize(), 15);

    // A position without a cell shows the section's base style.
    pane.rect = TXLRect(6, 6, 7, 7);
    selection.LoadFromOrigin();
    EXPECT_EQ(selection.GetFont()->GetName(), "Arial");
    EXPECT_EQ(selection.GetFormat(), sheet->BaseClientStyle()->GetFormat());
    EXPECT_EQ(sheet->FindCell(6, 6), nullptr);
    sheet->RemoveGrid(&view);
}

TEST(XLSelection, InTitleBands)
{
    // Two title rows and one title column: a selection in the column titles and one in the
    // row titles, in their sections' own coordinates.
    auto sheet = MakeRangeSheet(6, 6, 1, 2);
    struct Case {
        TXLSector sector;
        TXLRect local;
        TXLRect sheetRect;
        const char* path;
    };
    const Case cases[] = {
        { sCols, TXLRect(1, 0, 4, 2), TXLRect(1, -2, 4, 0), "Cells [1, -2 : 3, -1]" },
        { sRows, TXLRect(0, 2, 1, 6), TXLRect(-1, 2, 0, 6), "Cells [-1, 2 : -1, 5]" },
        { sTitle, TXLRect(0, 1, 1, 2), TXLRect(-1, -1, 0, 0), "Cell [-1, -1]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FakePane pane;
        pane.section = sheet->Section(c.sector);
        TXLSelection selection(&pane);
        selection.SetRect(c.local);
        EXPECT_EQ(selection.GetSector(), c.sector);
        EXPECT_EQ(selection.GetSheetRect(), c.sheetRect);
        EXPECT_EQ(selection.NamePath(), c.path);
        // Writes stay in the band's own section.
        selection.SetColor(clYellow);
        selection.GetFont()->SetSize(18);
        for (int y = c.sheetRect.Top; y < c.sheetRect.Bottom; ++y) {
            for (int x = c.sheetRect.Left; x < c.sheetRect.Right; ++x) {
                EXPECT_EQ(sheet->FindCell(x, y)->GetFont()->GetSize(), 18) << x << "," << y;
                EXPECT_EQ(sheet->FindCell(x, y)->GetColor(), clYellow) << x << "," << y;
            }
        }
        EXPECT_EQ(CellCount(sheet->Section(sClient)), 0);
        EXPECT_EQ(pane.selChanged, 1);
    }
}
