#include "XLSheet.h"
#include "SheetConsistency.h"
#include "SheetTestCells.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace ql;

using namespace sheettest;

namespace {

// Counts what a sheet tells its grids.
class Recorder : public IXLSheetView {
public:
    // The sector, rectangle and flag are ignored, so tests can only check how many cell repaints
    // were asked for, not which cells.
    void InvalidateCells(TXLSector, const TXLRect&, bool) override { ++n["InvalidateCells"]; }
    // Besides counting, this keeps the sectors in arrival order, so a test can check which sector
    // the latest whole-sector repaint went to, such as sClient after a background change.
    void InvalidateSector(TXLSector s) override
    {
        ++n["InvalidateSector"];
        sectors.push_back(s);
    }
    void InvalidateAll() override { ++n["InvalidateAll"]; }
    void PrintLayoutChanged() override { ++n["PrintLayoutChanged"]; }
    void SizesChanged(TXLAxes, TXLSizeKind) override { ++n["SizesChanged"]; }
    // Records the list kind and item index of each single-line size change, so a test can see
    // which list and which item a SetSize call reached: title row -2 arrives as (skTitle, 1).
    void LineSizeChanged(TXLAxis, TXLSizeKind kind, int index) override
    {
        ++n["LineSizeChanged"];
        lines.push_back({ kind, index });
    }
    // Splits one notification into two counters: with a rectangle it counts as "SectorChanged",
    // with an empty optional (the whole sector) as "SectorChangedAll".
    void SectorChanged(TXLSector, const std::optional<TXLRect>& r) override
    {
        ++n[r ? "SectorChanged" : "SectorChangedAll"];
    }
    void SheetDestroyed() override { ++n["SheetDestroyed"]; }
    void StopEditing(TXLCell*) override { ++n["StopEditing"]; }
    void SelectionsChanged(bool) override { ++n["SelectionsChanged"]; }
    // Uses find rather than the map's own operator[], so reading a name that was never reported
    // gives 0 without adding an entry.
    int operator[](const std::string& k) const
    {
        auto it = n.find(k);
        return it == n.end() ? 0 : it->second;
    }
    // Clears the counters and both recorded lists, so one Recorder can measure a single step in
    // the middle of a longer test.
    void Reset()
    {
        n.clear();
        sectors.clear();
        lines.clear();
    }
    // One counter per notification name; each override bumps its own key.
    std::map<std::string, int> n;
    std::vector<TXLSector> sectors;
    std::vector<std::pair<TXLSizeKind, int>> lines;
};

// A sheet with test value classes, two title rows and two title columns unless told otherwise.
std::unique_ptr<TXLSheet> MakeSheet(int cols = 5, int rows = 4, int titleCols = 2, int titleRows = 2)
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    // Counts are set before title counts, and the sheet is checked after every setter, so a broken
    // invariant is caught at the setter that caused it.
    sheet->SetColCount(cols);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetRowCount(rows);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetTitleCols(titleCols);
    EXPECT_CONSISTENT(*sheet);
    sheet->SetTitleRows(titleRows);
    EXPECT_CONSISTENT(*sheet);
    return sheet;
}

// Colours read through a cell lose bits 29 and 30 (the line packing); compare what they show.
ql::AnsiString Text(TXLCell* cell)
{
    return cell ? cell->GetAsString() : "<none>";
}

} // namespace

TEST(XLSheet, NewSheetDefaults)
{
    // Built directly rather than through MakeSheet, so these are the constructor's own values: 5
    // by 5, one title line on each axis, column width 60, row height 15.
    TXLSheet sheet;
    EXPECT_EQ(sheet.ColDefWidth(), 60);
    EXPECT_EQ(sheet.RowDefHeight(), 15);
    EXPECT_EQ(sheet.ColCount(), 5);
    EXPECT_EQ(sheet.RowCount(), 5);
    EXPECT_EQ(sheet.TitleCols(), 1);
    EXPECT_EQ(sheet.TitleRows(), 1);
    EXPECT_EQ(sheet.ColMaxWidth(), 0);
    EXPECT_FALSE(sheet.Modified());
    EXPECT_EQ(sheet.FillState.load(), TXLFillState::Idle);
    // Fails the build where an atomic TXLFillState would need a lock, so reading FillState never
    // blocks.
    static_assert(std::atomic<TXLFillState>::is_always_lock_free);

    // The base styles' defaults, client against title.
    TXLBaseStyle* c = sheet.BaseClientStyle();
    // The client base style and the title base style differ in colour, frame, alignment, wrap mode
    // and line colour; each of the following pairs checks one of those differences.
    TXLBaseStyle* t = sheet.BaseTitleStyle();
    EXPECT_EQ(c->GetColor(), clWindow);
    EXPECT_EQ(t->GetColor(), clBtnFace);
    EXPECT_EQ(c->GetFrame(), frNone);
    EXPECT_EQ(t->GetFrame(), frFlatUp);
    EXPECT_EQ(c->GetHorzAlign(), haLeft);
    EXPECT_EQ(t->GetHorzAlign(), haCenter);
    EXPECT_EQ(c->GetVertAlign(), vaBottom);
    EXPECT_EQ(t->GetVertAlign(), vaCenter);
    EXPECT_EQ(c->GetWrapMode(), wmWrapWords);
    EXPECT_EQ(t->GetWrapMode(), wmClip);
    EXPECT_EQ(c->GetLinesColor(), clBtnFace);
    EXPECT_EQ(t->GetLinesColor(), clBlack);
    EXPECT_EQ(c->GetErrorColor(), clRed);
    // The client base style holds every property group (AllXLProps), so a lookup that falls
    // through a cell and its named style still finds a value.
    EXPECT_EQ(c->GetProps(), AllXLProps);
    EXPECT_EQ(c->GetCellClass(), &XLCellClasses::TXLCString);
    EXPECT_EQ(c->GetFormat(), "0");
    EXPECT_EQ(c->GetFont()->GetName(), "Arial");
    EXPECT_EQ(c->GetFont()->GetSize(), 8);
}

TEST(XLSheet, CoordinatesAtTheTitleAndClientEdges)
{
    // Two title lines per axis: sheet coordinates -2 and -1 are titles and 0 upward is client. A
    // title coordinate maps to local index titleCount + coord, so -2 becomes 0 and -1 becomes 1,
    // while client coordinates stay as they are.
    auto sheet = MakeSheet(5, 4, 2, 2);
    struct Case {
        int col, row;
        TXLSector sector;
        int lx, ly;
    };
    // Each row gives a sheet position, the section it falls in and its local position. For example
    // (4, -2) is column 4 of the client area in title row -2, so it lands in sCols at local (4,
    // 0).
    const Case cases[] = {
        { -2, -2, sTitle, 0, 0 },
        { -1, -1, sTitle, 1, 1 },
        { -1, -2, sTitle, 1, 0 },
        { 0, -1, sCols, 0, 1 },
        { 4, -2, sCols, 4, 0 },
        { -1, 0, sRows, 1, 0 },
        { -2, 3, sRows, 0, 3 },
        { 0, 0, sClient, 0, 0 },
        { 4, 3, sClient, 4, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        QPoint local;
        TXLSection* s = sheet->SheetToSection(c.col, c.row, local);
        EXPECT_EQ(s->Sector(), c.sector);
        EXPECT_EQ(local, QPoint(c.lx, c.ly));
        // Mapping the local point back through its section must give the original sheet position,
        // so the conversion has to be lossless in both directions.
        EXPECT_EQ(s->SectionToSheet(local), QPoint(c.col, c.row));
        // A cell made through the sheet lands in that section at that place.
        TXLCell* cell = sheet->GetCell(c.col, c.row);
        // GetCell creates the cell when none exists; the section, origin and FindCell checks that
        // follow make sure the new cell was stored where the mapping says it belongs.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetSection(), s);
        EXPECT_EQ(cell->GetOrigin(), local);
        EXPECT_EQ(sheet->FindCell(c.col, c.row), cell);
    }
    // Beyond the outer title line nothing is found or made.
    EXPECT_EQ(sheet->GetCell(-3, 0), nullptr);

    // Rectangles are left, top, right, bottom with right and bottom exclusive (a cell widened to 3
    // at column 1 later reads (1,1,4,2)). So sCols is 5 columns by 2 title rows, and sRows is 2
    // title columns by 4 rows.
    const std::pair<TXLSector, TXLRect> bounds[] = {
        { sCols, TXLRect(0, 0, 5, 2) },
        { sRows, TXLRect(0, 0, 2, 4) },
        { sTitle, TXLRect(0, 0, 2, 2) },
        { sClient, TXLRect(0, 0, 5, 4) },
    };
    for (const auto& [sector, r] : bounds)
        EXPECT_EQ(sheet->Section(sector)->GetBounds(), r) << int(sector);
    // Base styles per section.
    EXPECT_EQ(sheet->Section(sClient)->BaseStyle(), sheet->BaseClientStyle());
    // All three title sections share the single title base style; only the client area uses the
    // client base style.
    for (TXLSector s : { sCols, sRows, sTitle })
        EXPECT_EQ(sheet->Section(s)->BaseStyle(), sheet->BaseTitleStyle());
}

TEST(XLSheet, TitleSizesCountOutwardsFromTheClientArea)
{
    auto sheet = MakeSheet(5, 4, 2, 2);
    Recorder rec;
    // The Recorder is attached to `sheet` only. The loop below changes separate sheets, so it
    // records nothing until the two SetSize calls at the end.
    sheet->AddGrid(&rec);
    struct Case {
        int titleCols, index, value;
        bool stored;
        int item;
    };
    // Title sizes count outwards: index -1 is item 0 of the title list and -2 is item 1, the
    // reverse of the local cell order. With one title column, item 1 is out of range, so it is not
    // stored and reads the default 60. The same happens for client index 5 with 5 columns.
    const Case cases[] = {
        { 2, -1, 100, true, 0 },
        { 2, -2, 90, true, 1 },
        { 1, -1, 100, true, 0 },
        { 1, -2, 90, false, 1 }, // item 1 is at the title list's count
        { 2, 4, 70, true, 4 },
        { 2, 5, 70, false, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.titleCols << " " << c.index);
        auto s = MakeSheet(5, 4, c.titleCols, 2);
        s->SetSize(c.index, axCols, c.value);
        // A negative index selects the title size list and any other index the client list; the
        // same rule decides where the test looks for the stored value.
        const TXLSizeList& list = s->SizeList(axCols, c.index < 0 ? skTitle : skClient);
        EXPECT_EQ(list.GetValue(c.item), c.stored ? c.value : 60);
        EXPECT_EQ(s->GetSize(c.index, axCols), c.stored ? c.value : 60);
    }
    sheet->SetSize(-2, axRows, 40);
    // The second call sets the value the line already has, so it sends no LineSizeChanged and
    // exactly one change is recorded.
    sheet->SetSize(-2, axRows, 40);
    ASSERT_EQ(rec.lines.size(), 1u);
    EXPECT_EQ(rec.lines[0], std::make_pair(skTitle, 1));
    sheet->RemoveGrid(&rec);
}

TEST(XLSheet, CountsShrinkWithCellsAndMergedRangesBeyondTheEdge)
{
    struct Case {
        const char* name;
        TXLAxis axis;
        bool title;
        TXLSector sector;
        TXLRect cut, removed;
        int newCount;
        TXLRect cutTo;
        QPoint beyond; // local position of a cell past the new edge
    };
    // Each case merges two ranges in one section. `cut` crosses the new edge and is clipped to
    // `cutTo`; `removed` starts at or past the edge and disappears. For columns: (2,0,6,1) with 3
    // columns becomes (2,0,3,1), and (4,1,7,2) starts at 4 ≥ 3, so 2 ranges become 1.
    const Case cases[] = {
        { "columns", axCols, false, sClient, TXLRect(2, 0, 6, 1), TXLRect(4, 1, 7, 2), 3, TXLRect(2, 0, 3, 1),
            QPoint(7, 0) },
        { "rows", axRows, false, sClient, TXLRect(0, 1, 2, 5), TXLRect(1, 6, 2, 8), 3, TXLRect(0, 1, 2, 3),
            QPoint(0, 7) },
        { "column titles in the corner", axCols, true, sTitle, TXLRect(0, 0, 3, 1), TXLRect(2, 1, 3, 3), 1,
            TXLRect(0, 0, 1, 1), QPoint(1, 2) },
        { "row titles over the columns", axRows, true, sCols, TXLRect(0, 0, 1, 3), TXLRect(1, 1, 3, 3), 1,
            TXLRect(0, 0, 1, 1), QPoint(5, 2) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three title lines per axis leave room to shrink a title count from 3 to 1. For the two
        // title cases the count change reaches the corner section (title columns) or sCols (title
        // rows) rather than the client area.
        auto sheet = MakeSheet(10, 10, 3, 3);
        TXLSection* s = sheet->Section(c.sector);
        s->Merge(c.cut);
        EXPECT_CONSISTENT(*sheet);
        s->Merge(c.removed);
        EXPECT_CONSISTENT(*sheet);
        ASSERT_EQ(s->UnionCount(), 2);
        // The cell at `beyond` is created through the section with local coordinates, so it can
        // sit in a column or row that will be past the edge after the shrink.
        s->GetCell(c.beyond)->SetAsString("kept");
        Recorder rec;
        sheet->AddGrid(&rec);
        if (c.title)
            sheet->SetTitleCount(c.axis, c.newCount);
        else
            sheet->SetCount(c.axis, c.newCount);
        // A count change sends exactly one SizesChanged, however many ranges it clips or removes.
        EXPECT_EQ(rec["SizesChanged"], 1);
        ASSERT_EQ(s->UnionCount(), 1);
        EXPECT_EQ(s->Union(0)->Rect(), c.cutTo);
        // Cells past the edge are kept, not shown, and back when the count grows.
        EXPECT_EQ(Text(s->FindCell(c.beyond)), "kept");
        if (c.title)
            sheet->SetTitleCount(c.axis, 3);
        else
            sheet->SetCount(c.axis, 10);
        EXPECT_EQ(Text(s->FindCell(c.beyond)), "kept");
        sheet->RemoveGrid(&rec);
    }
}

TEST(XLSheet, CountSettersClampAndSkipEqualValues)
{
    auto sheet = MakeSheet();
    Recorder rec;
    sheet->AddGrid(&rec);
    // A negative count is clamped to 0, and that clamped change is the first SizesChanged.
    sheet->SetColCount(-5);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(sheet->ColCount(), 0);
    EXPECT_EQ(rec["SizesChanged"], 1);
    // Setting 0 again is the same value, so it is skipped and does not notify; the count stays 1.
    sheet->SetColCount(0);
    EXPECT_CONSISTENT(*sheet);
    // MakeSheet already set two title rows, so this is also skipped; only the clamp from -1 to 0
    // below adds a second notification.
    sheet->SetTitleRows(2);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(rec["SizesChanged"], 1);
    sheet->SetTitleRows(-1);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(sheet->TitleRows(), 0);
    EXPECT_EQ(rec["SizesChanged"], 2);
    sheet->RemoveGrid(&rec);
}

TEST(XLSheet, DefaultAndMaximumSizes)
{
    auto sheet = MakeSheet(10, 10, 1, 1);
    sheet->SetSize(2, axCols, 80);
    sheet->SetSize(3, axCols, 30);
    // A cap above the default lowers only the wider lines.
    sheet->SetColMaxWidth(70);
    EXPECT_EQ(sheet->GetSize(2, axCols), 70);
    EXPECT_EQ(sheet->GetSize(3, axCols), 30);
    sheet->SetSize(4, axCols, 200);
    EXPECT_EQ(sheet->GetSize(4, axCols), 70);
    // A cap below the default becomes the default and drops every individual width.
    sheet->SetColMaxWidth(40);
    EXPECT_EQ(sheet->ColDefWidth(), 40);
    EXPECT_EQ(sheet->GetSize(3, axCols), 40);
    EXPECT_TRUE(sheet->SizeList(axCols, skClient).IsEmpty());

    // OnSizing may change the value before the cap applies.
    sheet->SetColMaxWidth(0);
    sheet->OnSizing = [](QObject*, TXLAxis, int, int& v) { v *= 2; };
    sheet->SetSize(1, axRows, 20);
    EXPECT_EQ(sheet->GetSize(1, axRows), 40);
}

TEST(XLSheet, BestFitOfAnEmptyColumnIsTheDefaultWidth)
{
    auto sheet = MakeSheet(5, 5, 1, 1);
    // -1 asks for a best fit. With no cell text in column 1 the result is the default width 60.
    sheet->SetSize(1, axCols, -1);
    EXPECT_EQ(sheet->GetSize(1, axCols), 60);
    sheet->GetCell(1, 2)->SetAsString("a fairly long text that is wider than sixty pixels");
    // The base wrap mode is switched from wmWrapWords to wmClip before the second fit, and the
    // long single-line text is then expected to widen the column past 60.
    sheet->BaseClientStyle()->SetWrapMode(wmClip);
    sheet->SetSize(1, axCols, -1);
    EXPECT_GT(sheet->GetSize(1, axCols), 60);
}

TEST(XLSheet, CellsInsideMergedRanges)
{
    auto sheet = MakeSheet(6, 6, 1, 1);
    TXLSection* client = sheet->Section(sClient);
    TXLCell* origin = sheet->GetCell(1, 1);
    origin->SetAsString("master");
    sheet->GetCell(2, 1)->SetAsString("lost");
    // A width of 3 at column 1 spans columns 1 to 3, giving (1,1,4,2). The cell becomes a
    // merged-range origin and the covered cell holding "lost" is freed.
    origin->SetWidth(3);
    EXPECT_EQ(origin->GetRect(), TXLRect(1, 1, 4, 2));
    EXPECT_TRUE(origin->HasFlag(TXLPersistent::flUnionOrigin));
    // Covered cells were freed; reading them gives the top-left cell.
    EXPECT_EQ(sheet->FindCell(2, 1), origin);
    // GetCell at a covered position returns the range's origin rather than creating a cell there,
    // and the row storage at column 2 holds nothing.
    EXPECT_EQ(sheet->GetCell(3, 1), origin);
    EXPECT_EQ(client->Row(1)->Get(2), nullptr);
    // Clipped at the last column.
    origin->SetWidth(10);
    EXPECT_EQ(origin->GetRect(), TXLRect(1, 1, 6, 2));
    // Width 1 removes the range and the origin flag. The cell freed earlier is not brought back,
    // so (2,1) is empty.
    origin->SetWidth(1);
    EXPECT_EQ(client->UnionCount(), 0);
    EXPECT_FALSE(origin->HasFlag(TXLPersistent::flUnionOrigin));
    EXPECT_EQ(sheet->FindCell(2, 1), nullptr);

    // A cell created at a covered position goes to the range's top-left.
    client->Merge(TXLRect(0, 3, 2, 5));
    EXPECT_CONSISTENT(*sheet);
    // The range (0,3,2,5) was merged with no cell in it. Asking for the covered (1,4) creates the
    // cell at the top-left (0,3) and makes it the range's origin.
    TXLCell* made = sheet->GetCell(1, 4);
    EXPECT_EQ(made->GetOrigin(), QPoint(0, 3));
    EXPECT_TRUE(made->HasFlag(TXLPersistent::flUnionOrigin));
    EXPECT_EQ(client->UnionOfCell(made)->Rect(), TXLRect(0, 3, 2, 5));
    // Freeing the top-left cell leaves the range.
    client->FreeCells(TXLRect(0, 3, 1, 4));
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(client->UnionCount(), 1);
    EXPECT_EQ(client->Union(0)->Cell(), nullptr);

    // Merging 1x1 or outside the section changes nothing.
    client->Merge(TXLRect(5, 5, 6, 6));
    EXPECT_CONSISTENT(*sheet);
    client->Merge(TXLRect(7, 7, 9, 9));
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(client->UnionCount(), 1);
    EXPECT_EQ(sheet->FindCell(4, 4), nullptr);
}

TEST(XLSheet, ItemLayersAndBaseStyleDefaults)
{
    auto sheet = MakeSheet(5, 5, 1, 1);
    TXLSection* client = sheet->Section(sClient);
    Recorder rec;
    sheet->AddGrid(&rec);
    // One title line per axis, so sheet (0,0) and (1,0) are client cells at the same local
    // positions.
    TXLCell* a = sheet->GetCell(0, 0);
    TXLCell* b = sheet->GetCell(1, 0);
    a->SetColor(clYellow);
    EXPECT_EQ(a->GetColor(), clYellow);
    // Without a colour of its own a cell reads clNone and its layer holds the base colour.
    EXPECT_EQ(b->GetColor(), clNone);
    // clNone written as colour stores the base colour.
    b->SetColor(clNone);
    EXPECT_EQ(b->GetColor(), clNone);
    EXPECT_EQ(client->GetLayerItem(4, 1, 0), clWindow);

    // Setting the base colour to the value it has still notifies and sets the layer default;
    // a position with a colour of its own keeps it.
    rec.Reset();
    sheet->BaseClientStyle()->SetColor(clWindow);
    EXPECT_EQ(rec["SectorChangedAll"], 1);
    EXPECT_EQ(rec["InvalidateSector"], 1);
    // After the base colour changes to clAqua, cell a keeps its own yellow. Cell b, which only had
    // the base colour written into its layer, and the untouched position (3,3) both follow to
    // clAqua.
    sheet->BaseClientStyle()->SetColor(clAqua);
    EXPECT_EQ(a->GetColor(), clYellow);
    EXPECT_EQ(b->GetColor(), clNone);
    EXPECT_EQ(client->GetLayerItem(4, 1, 0), clAqua);
    EXPECT_EQ(client->GetLayerItem(4, 3, 3), clAqua);
    // The title sections are untouched.
    EXPECT_EQ(sheet->GetCell(0, -1)->GetColor(), clNone);
    EXPECT_EQ(sheet->Section(sCols)->GetLayerItem(4, 0, 0), clBtnFace);

    // Lines: a cell's right side is the left side of its neighbour's boundary.
    a->SetLine(sRight, XLLine(clRed, 2));
    EXPECT_EQ(b->GetLine(sLeft), XLLine(clRed, 2));
    EXPECT_EQ(rec["InvalidateCells"] > 0, true);
    sheet->RemoveGrid(&rec);
}

// Reading every item at once gives what reading each gives: for a single cell, a merged
// range (its inside lines, uneven edges) and the base style.
TEST(XLSheet, AllItemsAtOnceAsEachAlone)
{
    auto sheet = MakeSheet(6, 6, 1, 1);
    TXLCell* single = sheet->GetCell(1, 1);
    single->SetColor(clYellow);
    single->SetLine(sLeft, XLLine(clRed, 2));
    single->SetLine(sBottom, XLLine(clBlue, 1));
    single->SetFrame(TXLFrame(2));
    single->SetHorzAlign(haRight);
    single->SetStyles(TXLCellStyles { csProtect });
    TXLCell* merged = sheet->GetCell(3, 2);
    // The merged cell covers columns 3 and 4 and rows 2 to 4. The top line set on (3,5), just
    // below it, makes the range's bottom edge uneven: red under column 3 only.
    merged->SetRect(TXLRect(3, 2, 5, 5));
    merged->SetColor(clAqua);
    merged->SetLines(TXLSides { sLeft, sRight, sTop, sBottom, sVInside, sHInside }, XLLine(clGreen, 3));
    sheet->GetCell(3, 5)->SetLine(sTop, XLLine(clRed, 1));
    // Four sources: a cell with several own items, the merged cell, an untouched cell and the
    // client base style. For each, the array filled by GetItems must match GetItem at every index.
    for (TXLPersistent* set : { static_cast<TXLPersistent*>(single), static_cast<TXLPersistent*>(merged),
             static_cast<TXLPersistent*>(sheet->GetCell(0, 0)), static_cast<TXLPersistent*>(sheet->BaseClientStyle()) }) {
        std::array<int32_t, XLItemCount> items {};
        set->GetItems(items);
        for (int item = 0; item < XLItemCount; ++item)
            EXPECT_EQ(items[size_t(item)], set->GetItem(item)) << "item " << item;
    }
    std::array<int32_t, XLItemCount> items {};
    merged->GetItems(items);
    // Side constants such as sRight are used directly as item indices, and a line item holds the
    // packed line. The raw int32 is compared as unsigned against Pack().
    EXPECT_EQ(uint32_t(items[sRight]), XLLine(clGreen, 3).Pack());
    EXPECT_EQ(items[itColor], clAqua);
    single->GetItems(items);
    EXPECT_EQ(uint32_t(items[sLeft]), XLLine(clRed, 2).Pack());
    EXPECT_EQ(items[itColor], clYellow);
}

TEST(XLSheet, StyleInheritanceCellNamedStyleBaseStyle)
{
    TXLStyler styler;
    // Two title rows, so the title cell at (0,-2) lies in sCols, and its base is the title base
    // style.
    auto sheet = MakeSheet(5, 5, 1, 2);
    sheet->SetStyler(&styler);
    auto* named = new TXLStyle(&styler);
    named->SetAlias("right");
    named->SetHorzAlign(haRight);
    named->GetFont()->SetSize(14);

    TXLCell* plain = sheet->GetCell(0, 0);
    TXLCell* own = sheet->GetCell(1, 0);
    TXLCell* based = sheet->GetCell(2, 0);
    TXLCell* title = sheet->GetCell(0, -2);
    // Three-step lookup: a cell's own value, then its named style (SetBasedOn), then the section's
    // base style. own sets alignment itself; based gets haRight and font size 14 from the named
    // style.
    own->SetHorzAlign(haCenter);
    based->SetBasedOn(named);

    struct Case {
        const char* step;
        THorzAlign plain, own, based, title;
        int basedFont;
    };
    // Runs after each step. Besides the expected alignments and the based cell's font size,
    // inherited values must never turn into the cells' own layout group.
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(plain->GetHorzAlign(), c.plain);
        EXPECT_EQ(own->GetHorzAlign(), c.own);
        EXPECT_EQ(based->GetHorzAlign(), c.based);
        EXPECT_EQ(title->GetHorzAlign(), c.title);
        EXPECT_EQ(based->GetFont()->GetSize(), c.basedFont);
        EXPECT_FALSE(plain->GetProps().Contains(prLayout));
        EXPECT_FALSE(based->GetProps().Contains(prLayout));
    };
    check({ "start", haLeft, haCenter, haRight, haCenter, 14 });
    sheet->BaseClientStyle()->SetHorzAlign(haCenter);
    // Changing the client base only reaches plain; own keeps its value and based still reads the
    // named style first.
    check({ "client base changed", haCenter, haCenter, haRight, haCenter, 14 });
    sheet->BaseTitleStyle()->SetHorzAlign(haRight);
    check({ "title base changed", haCenter, haCenter, haRight, haRight, 14 });
    named->SetHorzAlign(haLeft);
    named->GetFont()->SetSize(16);
    check({ "named style changed", haCenter, haCenter, haLeft, haRight, 16 });
    sheet->BaseClientStyle()->SetHorzAlign(haRight);
    // Once the named style sets haLeft, later client base changes do not reach based, because the
    // named style answers before the base.
    check({ "base changed under a named style", haRight, haCenter, haLeft, haRight, 16 });
    based->SetBasedOn(nullptr);
    // With the style cleared, based falls back to the client base (haRight) and the base font size
    // 8, and it holds no groups of its own.
    check({ "style cleared", haRight, haCenter, haRight, haRight, 8 });
    EXPECT_EQ(based->GetProps(), TXLProps {});
}

TEST(XLSheet, ClearingTheStyleWritesTheBaseColourOverTheCell)
{
    TXLStyler styler;
    auto sheet = MakeSheet();
    sheet->SetStyler(&styler);
    auto* named = new TXLStyle(&styler);
    TXLCell* cell = sheet->GetCell(1, 1);
    cell->SetBasedOn(named);
    // While the cell is based on a named style, SetColor shows the new colour but does not add
    // prColor to the cell's own groups.
    cell->SetColor(clLime);
    EXPECT_FALSE(cell->GetProps().Contains(prColor));
    EXPECT_EQ(cell->GetColor(), clLime);
    // Clearing the style writes the base colour over the cell, so the lime colour set while styled
    // is lost and the cell reads clNone.
    cell->SetBasedOn(nullptr);
    EXPECT_EQ(cell->GetColor(), clNone);
}

TEST(XLSheet, OnFillCellIsAskedOncePerCellAndNeverForAFilledOne)
{
    auto sheet = MakeSheet(4, 4, 1, 1);
    std::map<std::pair<int, int>, int> asked;
    int modified = 0;
    sheet->OnModified = [&](QObject*) { ++modified; };
    // The handler creates the cell and marks it filled. Without SetFilled, a second FillCell for
    // the same position would call it again.
    sheet->OnFillCell = [&](QObject* sender, int col, int row) {
        auto* s = static_cast<TXLSheet*>(sender);
        ++asked[{ col, row }];
        TXLCell* cell = s->GetCell(col, row);
        cell->SetAsString("filled " + std::to_string(col));
        cell->SetFilled(true);
    };
    struct Case {
        int col, row, expected;
    };
    // NewCellsFilled decides whether GetCell creates filled cells: (3,3) is made filled and is
    // never asked; (2,2) is made unfilled and is asked once.
    sheet->NewCellsFilled = true;
    sheet->GetCell(3, 3); // made filled: never asked
    sheet->NewCellsFilled = false;
    sheet->GetCell(2, 2); // made unfilled: asked
    // (0,0) appears twice but is asked once, because the first call filled it. Title positions
    // (-1,1) and (1,-1) are asked like client ones.
    const Case cases[] = { { 0, 0, 1 }, { 0, 0, 1 }, { -1, 1, 1 }, { 2, 2, 1 }, { 3, 3, 0 }, { 1, -1, 1 } };
    for (const Case& c : cases) {
        sheet->FillCell(c.col, c.row);
        // asked[] creates a zero entry for keys it has not seen, so (3,3) reads 0. The extra
        // parentheses keep the braces' comma out of the macro arguments.
        EXPECT_EQ((asked[{ c.col, c.row }]), c.expected) << c.col << "," << c.row;
    }
    EXPECT_EQ(Text(sheet->FindCell(0, 0)), "filled 0");
    // A filled document is not a changed document.
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(sheet->Modified());
    sheet->GetCell(0, 0)->SetAsString("typed");
    EXPECT_EQ(modified, 1);
}

TEST(XLSheet, OnModifiedOncePerChangeThroughTheSheet)
{
    TXLStyler styler;
    auto sheet = MakeSheet(5, 5, 1, 2);
    sheet->SetStyler(&styler);
    auto* named = new TXLStyle(&styler);
    for (int c = 0; c < 5; ++c)
        sheet->GetCell(c, 0)->SetAsString("x");
    int modified = 0;
    sheet->OnModified = [&](QObject*) { ++modified; };
    // Cleared after the setup text, so each case counts only its own change.
    sheet->SetModified(false);

    struct Case {
        const char* name;
        std::function<void()> change;
        int expected;
    };
    // The cases run in order on one sheet and build on each other: "named style reaching a cell"
    // relies on (2,0) having been based on named by the case before. Each case expects OnModified
    // once for a real change (even one touching many cells or groups) and zero for an unchanged
    // value, an empty hint where none was, or a change made while loading.
    const Case cases[] = {
        { "value through the sheet", [&] { sheet->SetCellValue(0, 1, ql::Variant::fromString("a")); }, 1 },
        { "the same value again", [&] { sheet->SetCellValue(0, 1, ql::Variant::fromString("a")); }, 0 },
        { "layout of a cell", [&] { sheet->GetCell(1, 1)->SetHorzAlign(haRight); }, 1 },
        { "colour of a cell", [&] { sheet->GetCell(1, 1)->SetColor(clRed); }, 1 },
        { "style of a cell (many groups)", [&] { sheet->GetCell(2, 0)->SetBasedOn(named); }, 1 },
        { "named style reaching a cell", [&] { named->SetVertAlign(vaTop); }, 1 },
        { "base style reaching every cell", [&] { sheet->BaseClientStyle()->SetIndent(3); }, 1 },
        { "hint", [&] { sheet->GetCell(0, 0)->SetHint("note"); }, 1 },
        { "empty hint on a cell without one", [&] { sheet->GetCell(4, 4)->SetHint(""); }, 0 },
        { "class of a cell", [&] { sheet->SetCellClass(3, 3, &NumberClass); }, 1 },
        { "while loading",
            [&] {
                sheet->BeginLoading();
                sheet->SetCellValue(2, 2, ql::Variant::fromString("loaded"));
                sheet->EndLoading();
            },
            0 },
    };
    for (const Case& c : cases) {
        modified = 0;
        c.change();
        EXPECT_EQ(modified, c.expected) << c.name;
    }
    EXPECT_TRUE(sheet->Modified());
}

TEST(XLSheet, NotificationsToGrids)
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    Recorder a, b;
    sheet->AddGrid(&a);
    // Adding the same grid twice registers it once, so the count is 2.
    sheet->AddGrid(&a);
    sheet->AddGrid(&b);
    EXPECT_EQ(sheet->GridCount(), 2);

    sheet->SetRowCount(8);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(a["SizesChanged"], 1);
    sheet->SetRowDefHeight(20);
    EXPECT_EQ(a["SizesChanged"], 3); // title list and client list

    // Repaints wait while updating; sizes do not.
    a.Reset();
    // Update calls nest. Inside them cell and sector repaints are held back, while size and
    // whole-sector notifications still go out at once.
    sheet->BeginUpdate();
    sheet->BeginUpdate();
    sheet->GetCell(1, 1)->SetAsString("x");
    sheet->SetSize(0, axCols, 99);
    sheet->BaseClientStyle()->SetColor(clRed);
    EXPECT_EQ(a["InvalidateCells"], 0);
    EXPECT_EQ(a["InvalidateSector"], 0);
    EXPECT_EQ(a["LineSizeChanged"], 1);
    EXPECT_EQ(a["SectorChangedAll"], 1);
    sheet->EndUpdate();
    EXPECT_EQ(a["InvalidateAll"], 0);
    // Only the outermost EndUpdate sends one InvalidateAll, to every grid, in place of the
    // repaints held back.
    sheet->EndUpdate();
    EXPECT_EQ(a["InvalidateAll"], 1);
    EXPECT_EQ(b["InvalidateAll"], 1);

    // A cell asks for one repaint until it is painted.
    a.Reset();
    TXLCell* cell = sheet->GetCell(2, 2);
    // Creating the cell asks for one repaint. Further changes ask for none while the cell's
    // flRepaint flag is set; clearing it by hand lets the next change ask again.
    EXPECT_EQ(a["InvalidateCells"], 1);
    cell->SetAsString("1");
    cell->SetAsString("2");
    EXPECT_EQ(a["InvalidateCells"], 1);
    cell->ClearFlag(TXLPersistent::flRepaint);
    cell->SetAsString("3");
    EXPECT_EQ(a["InvalidateCells"], 2);

    // A cell being edited makes the grids stop editing when its layout changes or it goes.
    a.Reset();
    // While flEditing is set, both a layout change and freeing the cell make the grids stop
    // editing.
    cell->SetFlag(TXLPersistent::flEditing);
    cell->SetWrapMode(wmEllipsis);
    EXPECT_EQ(a["StopEditing"], 1);
    sheet->Section(sClient)->FreeCells(TXLRect(2, 2, 3, 3));
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(a["StopEditing"], 2);

    // Merging sends SelectionsChanged, and a new background repaints the client sector.
    sheet->Section(sClient)->Merge(TXLRect(0, 0, 2, 2));
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(a["SelectionsChanged"], 1);
    sheet->SetBackground(QImage(4, 4, QImage::Format_ARGB32));
    EXPECT_EQ(a.sectors.back(), sClient);

    sheet->RemoveGrid(&b);
    // Destroying the sheet tells only the grids still attached, so b, removed first, gets nothing.
    sheet.reset();
    EXPECT_EQ(a["SheetDestroyed"], 1);
    EXPECT_EQ(b["SheetDestroyed"], 0);
}

TEST(XLSheet, OnCellChangedFromCellsAndCsNotify)
{
    auto sheet = MakeSheet(4, 4, 1, 1);
    std::vector<std::tuple<bool, int, int>> events;
    sheet->OnCellChanged
        = [&](QObject*, TXLCell* cell, int col, int row) { events.emplace_back(cell != nullptr, col, row); };
    // With one title row, sheet (1,-1) is in the column-title section at local (1,0); the handler
    // gets the local position.
    TXLCell* cell = sheet->GetCell(1, -1);
    cell->SetAsString("a");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_tuple(true, 1, 0)); // section-local
    // With csNotify set, a change sends two events: first one with a null cell in sheet
    // coordinates, then the usual cell event in local coordinates.
    cell->SetStyles({ csNotify });
    events.clear();
    cell->SetAsString("b");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_tuple(false, 1, -1)); // the section first, in sheet coordinates
    EXPECT_EQ(events[1], std::make_tuple(true, 1, 0));
    // Changes while inheriting are reported as well.
    events.clear();
    // A font change in the title base reaches the inheriting cell and is reported for it, but the
    // font does not become the cell's own group.
    sheet->BaseTitleStyle()->GetFont()->SetSize(12);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_tuple(true, 1, 0));
    EXPECT_FALSE(cell->GetProps().Contains(prFont));
}

TEST(XLCell, HintsLiveInTheSection)
{
    auto sheet = MakeSheet();
    TXLSection* client = sheet->Section(sClient);
    TXLCell* cell = sheet->GetCell(1, 1);
    int changes = 0;
    sheet->OnCellChanged = [&](QObject*, TXLCell*, int, int) { ++changes; };
    // Hints are stored in the section, and setting one adds the prHint group to the cell.
    cell->SetHint("x");
    EXPECT_TRUE(cell->GetProps().Contains(prHint));
    EXPECT_EQ(cell->GetHint(), "x");
    EXPECT_EQ(client->GetCellHint(QPoint(1, 1)), "x");
    // An empty hint removes the group and the section's entry. Setting it empty again changes
    // nothing and sends no event, so the count stays at 2.
    cell->SetHint("");
    EXPECT_FALSE(cell->GetProps().Contains(prHint));
    EXPECT_EQ(cell->GetHint(), "");
    EXPECT_EQ(client->HintCount(), 0);
    EXPECT_EQ(changes, 2);
    cell->SetHint("");
    EXPECT_EQ(changes, 2);

    // Freeing a cell drops its hint.
    cell->SetHint("gone");
    // Freeing the cell's 1x1 rectangle also removes its hint from the section.
    client->FreeCells(TXLRect(1, 1, 2, 2));
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(client->HintCount(), 0);

    // csExtHint cells without a hint of their own ask the host.
    TXLCell* ext = sheet->GetCell(2, 2);
    ext->SetStyles({ csExtHint });
    // For a csExtHint cell without a hint, the section asks the host. The handler writes the
    // column and row digits after each other, so (2,2) gives "host 22".
    sheet->OnGetCellHint = [](QObject*, int col, int row, ql::AnsiString& text) {
        text = "host " + std::to_string(col) + std::to_string(row);
    };
    EXPECT_EQ(client->GetCellHint(QPoint(2, 2)), "host 22");
    // (3,3) has no cell with csExtHint, so the host is not consulted and the hint is empty.
    EXPECT_EQ(client->GetCellHint(QPoint(3, 3)), "");
}

TEST(XLCell, TypedAccessThroughTheVariant)
{
    auto sheet = MakeSheet();
    TXLCell* text = sheet->GetCell(0, 0);
    text->SetAsString("123");
    // For a text cell GetAsInteger gives 0 even when the text is numeric, while GetAsDouble parses
    // "123" as 123.0 and throws ConversionError on "word".
    EXPECT_EQ(text->GetAsInteger(), 0);
    EXPECT_DOUBLE_EQ(text->GetAsDouble(), 123.0);
    text->SetAsInteger(5);
    EXPECT_EQ(text->GetAsString(), "5");
    EXPECT_EQ(text->GetAsInteger(), 0);
    text->SetAsString("word");
    EXPECT_THROW(text->GetAsDouble(), ql::ConversionError);
    EXPECT_EQ(text->GetAsObject(), nullptr);

    // SetCellClass with a class other than the default creates a cell at an empty position, and
    // that cell is unfilled.
    sheet->SetCellClass(1, 0, &NumberClass);
    EXPECT_CONSISTENT(*sheet);
    TXLCell* number = sheet->FindCell(1, 0);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetCellClass(), &NumberClass);
    EXPECT_FALSE(number->Filled());
    number->SetAsDouble(5.0);
    EXPECT_EQ(number->GetAsInteger(), 0);
    EXPECT_EQ(sheet->GetCellValue(1, 0).toDouble(), 5.0);
    // No cell is made to read a value.
    EXPECT_TRUE(sheet->GetCellValue(4, 4).isEmpty());
    EXPECT_EQ(sheet->FindCell(4, 4), nullptr);
    // The default class makes no cell.
    sheet->SetCellClass(3, 3, &TextClass);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_EQ(sheet->FindCell(3, 3), nullptr);

    // Changing the class keeps layout, font and value.
    text->SetAsString("42");
    text->SetHorzAlign(haRight);
    text->GetFont()->SetSize(12);
    // Replacing the class of an existing cell keeps its value ("42" reads back as 42.0), its
    // alignment and its own font, and marks it filled.
    sheet->SetCellClass(0, 0, &NumberClass);
    EXPECT_CONSISTENT(*sheet);
    TXLCell* changed = sheet->FindCell(0, 0);
    EXPECT_EQ(changed->GetCellClass(), &NumberClass);
    EXPECT_TRUE(changed->Filled());
    EXPECT_EQ(changed->GetAsDouble(), 42.0);
    EXPECT_EQ(changed->GetHorzAlign(), haRight);
    EXPECT_EQ(changed->GetFont()->GetSize(), 12);
    EXPECT_TRUE(changed->GetProps().Contains(prFont));
    // An inherited font stays inherited.
    sheet->SetCellClass(1, 0, &TextClass);
    EXPECT_CONSISTENT(*sheet);
    EXPECT_FALSE(sheet->FindCell(1, 0)->GetProps().Contains(prFont));
}

TEST(XLCell, DisplayTextIsCachedAndShared)
{
    auto sheet = MakeSheet();
    auto* cell = static_cast<TextCell*>(sheet->GetCell(0, 0));
    cell->SetAsString("shared");
    // Reading the text value fills a cache and clears flTextStale; a new value sets the flag
    // again, and GetText then gives the new text.
    const TXLText& a = cell->GetTextValue();
    EXPECT_EQ(a.View(), "shared");
    EXPECT_FALSE(cell->HasFlag(TXLPersistent::flTextStale));
    EXPECT_EQ(cell->GetText(), "shared");
    cell->SetAsString("other");
    EXPECT_TRUE(cell->HasFlag(TXLPersistent::flTextStale));
    EXPECT_EQ(cell->GetText(), "other");
    // A cell pays for what it holds, not for what cells rarely have.
    EXPECT_LE(sizeof(TextCell), 56u);
    EXPECT_LE(sizeof(NumberCell), 56u);
}

TEST(XLCell, TextExtentCountsLineBreaks)
{
    auto sheet = MakeSheet();
    sheet->BaseClientStyle()->SetWrapMode(wmClip);
    QImage image(1, 1, QImage::Format_ARGB32);
    QPainter canvas(&image);
    canvas.setFont(sheet->BaseClientStyle()->GetFont()->ToQFont());
    const int th = QFontMetrics(canvas.font()).height();
    TXLCell* cell = sheet->GetCell(0, 0);
    // An empty cell measures 0 by 0.
    EXPECT_EQ(cell->GetTextExtent(canvas), QSize(0, 0));
    cell->SetAsString("a\r\nb");
    // Two lines measure two line heights plus a quarter of one, rounded down: with th = 14, 28 +
    // 350/100 = 31.
    EXPECT_EQ(cell->GetTextExtent(canvas).height(), 2 * th + th * 25 / 100);
    cell->SetAsString("a");
    cell->SetIndent(7);
    // Width is the advance of "a" plus 4 plus the indent 7.
    EXPECT_EQ(cell->GetTextExtent(canvas).width(), QFontMetrics(canvas.font()).horizontalAdvance("a") + 4 + 7);
}

TEST(XLStyler, AliasesAreUnique)
{
    TXLStyler styler;
    auto* a = new TXLStyle(&styler);
    auto* b = new TXLStyle(&styler);
    a->SetAlias("Head");
    // Giving a style the alias it already has is allowed; giving it another style's alias throws
    // EXLGridError and leaves the old alias in place.
    EXPECT_NO_THROW(a->SetAlias("Head"));
    b->SetAlias("Body");
    EXPECT_THROW(b->SetAlias("Head"), EXLGridError);
    EXPECT_EQ(b->GetAlias(), "Body");
    try {
        b->SetAlias("Head");
    } catch (const EXLGridError& e) {
        EXPECT_STREQ(e.what(), "Style named Head already exists!");
    }
    EXPECT_EQ(styler.FindStyle("Body"), b);
    // Lookup by alias is case-sensitive, and Index follows creation order, so the second style is
    // 1.
    EXPECT_EQ(styler.FindStyle("body"), nullptr);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(styler.StyleCount(), 2);
}

TEST(XLStyler, ModifiedAndChangeEvents)
{
    TXLStyler styler;
    int changes = 0, modified = 0;
    styler.OnChange = [&](QObject*) { ++changes; };
    styler.OnModified = [&](QObject*) { ++modified; };
    auto* s = new TXLStyle(&styler);
    s->SetAlias("a");
    s->SetColor(clRed);
    // Each of the two changes sends OnChange, but OnModified fires only when the styler turns
    // modified, so once.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(styler.Modified());
    styler.SetModified(false);
    // Clearing the flag is also a change of state and fires OnModified a second time.
    EXPECT_EQ(modified, 2);
}

TEST(XLStyler, StylesStreamRoundTrip)
{
    TXLStyler empty;
    EXPECT_FALSE(empty.HasStylesData());

    TXLStyler styler;
    auto* a = new TXLStyle(&styler);
    a->SetAlias("Head");
    a->SetColor(clYellow);
    a->SetHorzAlign(haCenter);
    a->GetFont()->SetSize(12);
    auto* b = new TXLStyle(&styler);
    b->SetAlias("Body");
    b->SetLine(sLeft, XLLine(clBlue, 2));
    ASSERT_TRUE(styler.HasStylesData());
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Writing the styles clears the styler's Modified flag, and reading them into a new styler
    // leaves that one unmodified.
    styler.WriteStyles(buffer);
    EXPECT_FALSE(styler.Modified());

    buffer.seek(0);
    TXLStyler read;
    read.ReadStyles(buffer);
    EXPECT_FALSE(read.Modified());
    ASSERT_EQ(read.StyleCount(), 2);
    TXLStyle* ra = read.Styles(0);
    EXPECT_EQ(ra->GetAlias(), "Head");
    EXPECT_EQ(ra->GetColor(), clYellow);
    EXPECT_EQ(ra->GetHorzAlign(), haCenter);
    EXPECT_EQ(ra->GetFont()->GetSize(), 12);
    EXPECT_EQ(ra->GetProps(), a->GetProps());
    EXPECT_EQ(read.Styles(1)->GetLine(sLeft), XLLine(clBlue, 2));

    // A duplicate alias in the stream fails with the alias error.
    QBuffer hand;
    hand.open(QIODevice::ReadWrite);
    // A hand-made stream: a count of 2 followed by the same style twice, so the second read
    // repeats the alias "Head".
    WriteInteger(hand, 2);
    a->WriteData(hand);
    a->WriteData(hand);
    hand.seek(0);
    TXLStyler twice;
    EXPECT_THROW(twice.ReadStyles(hand), EXLGridError);

    // A hostile count fails before anything is made.
    QBuffer hostile;
    hostile.open(QIODevice::ReadWrite);
    // A count of 1 << 30 with nothing after it must throw EXLGridError and leave the styler
    // without styles.
    WriteInteger(hostile, 1 << 30);
    hostile.seek(0);
    TXLStyler none;
    EXPECT_THROW(none.ReadStyles(hostile), EXLGridError);
    EXPECT_EQ(none.StyleCount(), 0);
}

TEST(XLStyler, FreeingAStyleClearsItFromEveryCellOfEverySheet)
{
    TXLStyler styler;
    auto one = MakeSheet();
    auto two = MakeSheet();
    one->SetStyler(&styler);
    two->SetStyler(&styler);
    // Both sheets share one styler, so deleting a style has to reach cells in each sheet,
    // including the title cell (-1,-1) of the second.
    EXPECT_EQ(styler.SheetCount(), 2);
    auto* style = new TXLStyle(&styler);
    auto* keep = new TXLStyle(&styler);
    keep->SetAlias("keep");
    TXLCell* a = one->GetCell(0, 0);
    TXLCell* b = two->GetCell(-1, -1);
    TXLCell* c = two->GetCell(1, 1);
    a->SetBasedOn(style);
    b->SetBasedOn(style);
    c->SetBasedOn(keep);
    // Deleting the style clears it and the prBasedOn group from every cell based on it. The
    // remaining style's index moves from 1 to 0.
    delete style;
    EXPECT_EQ(a->GetBasedOn(), nullptr);
    EXPECT_EQ(b->GetBasedOn(), nullptr);
    EXPECT_FALSE(a->GetProps().Contains(prBasedOn));
    EXPECT_EQ(c->GetBasedOn(), keep);
    EXPECT_EQ(keep->Index(), 0);
}

TEST(XLStyler, DisconnectedStylerIsRefused)
{
    TXLStyler mine, other;
    auto sheet = MakeSheet();
    sheet->SetStyler(&mine);
    auto* foreign = new TXLStyle(&other);
    TXLCell* cell = sheet->GetCell(0, 0);
    // A style from another styler is refused with EXLGridError and the cell keeps no style. A
    // sheet's base style is refused the same way.
    EXPECT_THROW(cell->SetBasedOn(foreign), EXLGridError);
    EXPECT_EQ(cell->GetBasedOn(), nullptr);
    EXPECT_THROW(cell->SetBasedOn(sheet->BaseClientStyle()), EXLGridError);
}

TEST(XLStyler, ChangingTheStylerKeepsStylesByAlias)
{
    TXLStyler first, second;
    auto sheet = MakeSheet();
    int stylerChanged = 0;
    sheet->OnStylerChanged = [&](QObject*) { ++stylerChanged; };
    sheet->SetStyler(&first);
    auto* head1 = new TXLStyle(&first);
    head1->SetAlias("Head");
    auto* only1 = new TXLStyle(&first);
    only1->SetAlias("OnlyFirst");
    auto* head2 = new TXLStyle(&second);
    head2->SetAlias("Head");
    head2->SetHorzAlign(haRight);

    TXLCell* a = sheet->GetCell(0, 0);
    TXLCell* b = sheet->GetCell(-1, 2);
    a->SetBasedOn(head1);
    b->SetBasedOn(only1);
    // Each SetStyler call fires OnStylerChanged, so two calls give 2. Cells are re-linked by
    // alias: "Head" moves to the second styler's "Head" and takes its right alignment, while
    // "OnlyFirst" has no match and is cleared.
    sheet->SetStyler(&second);
    EXPECT_EQ(stylerChanged, 2);
    EXPECT_EQ(first.SheetCount(), 0);
    EXPECT_EQ(second.SheetCount(), 1);
    EXPECT_EQ(a->GetBasedOn(), head2);
    EXPECT_EQ(a->GetHorzAlign(), haRight);
    EXPECT_EQ(b->GetBasedOn(), nullptr);

    // Without a new styler every style goes.
    sheet->SetStyler(nullptr);
    EXPECT_EQ(a->GetBasedOn(), nullptr);
    EXPECT_EQ(second.SheetCount(), 0);

    // A styler that goes first detaches its sheets.
    auto* temp = new TXLStyler;
    sheet->SetStyler(temp);
    auto* s = new TXLStyle(temp);
    a->SetBasedOn(s);
    // Deleting a styler still in use detaches its sheets and clears the styles of their cells.
    delete temp;
    EXPECT_EQ(sheet->Styler(), nullptr);
    EXPECT_EQ(a->GetBasedOn(), nullptr);
}

TEST(XLSheet, LoadedResolvesStyleNumbers)
{
    TXLStyler styler;
    auto* s0 = new TXLStyle(&styler);
    s0->SetAlias("zero");
    auto* s1 = new TXLStyle(&styler);
    s1->SetAlias("one");
    s1->SetVertAlign(vaTop);

    struct Case {
        bool withStyler;
        int number;
        TXLStyle* expected;
    };
    // The number is an index into the styler's styles: 1 gives s1 and 0 gives s0. 7 is out of
    // range and gives no style, as does any number when the sheet has no styler.
    const Case cases[] = { { true, 1, s1 }, { true, 0, s0 }, { true, 7, nullptr }, { false, 1, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withStyler << " " << c.number);
        auto sheet = MakeSheet();
        if (c.withStyler)
            sheet->SetStyler(&styler);
        // What the stream reader leaves: the group and a number in place of the style.
        sheet->BeginLoading();
        TXLCell* cell = sheet->GetCell(1, 1);
        cell->SetPropsDirect(TXLProps { prBasedOn });
        cell->GetSection()->SetCellStyleNumber(cell, c.number);
        EXPECT_EQ(cell->PendingStyleNumber(), c.number);
        EXPECT_EQ(cell->GetBasedOn(), nullptr);
        sheet->EndLoading();
        int modified = 0;
        sheet->OnModified = [&](QObject*) { ++modified; };
        // Loaded resolves the number without firing OnModified, drops prBasedOn when nothing
        // matched, and resets the pending number to -1.
        sheet->Loaded();
        EXPECT_EQ(modified, 0);
        EXPECT_EQ(cell->GetBasedOn(), c.expected);
        EXPECT_EQ(cell->GetProps().Contains(prBasedOn), c.expected != nullptr);
        EXPECT_EQ(cell->PendingStyleNumber(), -1);
        if (c.expected == s1) {
            EXPECT_EQ(cell->GetVertAlign(), vaTop);
        }
    }
}

TEST(XLCell, StreamPayloadKeepsHintAndStyleNumber)
{
    TXLStyler styler;
    auto* s0 = new TXLStyle(&styler);
    auto* s1 = new TXLStyle(&styler);
    s1->SetAlias("b");
    (void)s0;
    auto sheet = MakeSheet();
    sheet->SetStyler(&styler);
    TXLCell* cell = sheet->GetCell(0, 0);
    cell->SetBasedOn(s1);
    cell->SetHint("tag:5");
    TXLCell* plain = sheet->GetCell(1, 0);
    // A prBasedOn group without a style is dropped when the block is written, as the check after
    // WriteBlock shows.
    plain->SetPropsDirect(TXLProps { prBasedOn }); // no style: not written

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    cell->WriteBlock(buffer);
    plain->WriteBlock(buffer);
    EXPECT_FALSE(plain->GetProps().Contains(prBasedOn));

    auto target = MakeSheet();
    // The blocks are read while loading, so the style number stays pending. The target gets its
    // styler only afterwards, and Loaded then resolves number 1 to s1.
    target->BeginLoading();
    buffer.seek(0);
    TXLCell* read = target->GetCell(0, 0);
    EXPECT_TRUE(read->ReadBlock(buffer));
    TXLCell* readPlain = target->GetCell(1, 0);
    EXPECT_TRUE(readPlain->ReadBlock(buffer));
    target->EndLoading();
    EXPECT_EQ(read->GetHint(), "tag:5");
    EXPECT_EQ(read->PendingStyleNumber(), 1);
    EXPECT_EQ(readPlain->PendingStyleNumber(), -1);
    target->SetStyler(&styler);
    target->Loaded();
    EXPECT_EQ(read->GetBasedOn(), s1);
}

TEST(XLSection, WalksAndLayerWritesOverMergedRanges)
{
    auto sheet = MakeSheet(6, 6, 1, 1);
    TXLSection* client = sheet->Section(sClient);
    // The range covers columns 1 and 2 in rows 1 and 2; its origin is (1,1).
    client->Merge(TXLRect(1, 1, 3, 3));
    EXPECT_CONSISTENT(*sheet);
    sheet->GetCell(1, 1)->SetAsString("m");
    sheet->GetCell(4, 1)->SetAsString("x");

    // Positions covered by a merged range (other than its top-left) are skipped.
    std::vector<QPoint> positions;
    // The rectangle holds 4 by 2 = 8 positions. The range's covered (2,1), (1,2) and (2,2) are
    // skipped, leaving 5, which is also the count returned.
    const int visited = client->ForEachPosition(TXLRect(0, 1, 4, 3), [&](QPoint p) {
        positions.push_back(p);
        return true;
    });
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(positions, (std::vector<QPoint> { { 0, 1 }, { 1, 1 }, { 3, 1 }, { 0, 2 }, { 3, 2 } }));

    // Without creating, only existing cells are visited; a covered position yields the top-left
    // cell; the callback can stop the walk.
    std::vector<ql::AnsiString> texts;
    // Row 1 across all 6 columns without creating: (1,1) gives "m", covered (2,1) gives the
    // origin's "m" again, (4,1) gives "x", and positions without cells are skipped.
    client->ForEachCell(TXLRect(0, 1, 6, 2), false, [&](TXLCell* c) {
        texts.push_back(c->GetAsString());
        return true;
    });
    EXPECT_EQ(texts, (std::vector<ql::AnsiString> { "m", "m", "x" }));
    // With creation on, the callback's false stops the walk after the first position. That one
    // call still created the cell at (0,0).
    EXPECT_EQ(client->ForEachCell(TXLRect(0, 0, 6, 6), true, [](TXLCell*) { return false; }), 1);
    EXPECT_NE(client->FindCell(QPoint(0, 0)), nullptr);

    // A layer write touching a merged range grows to cover it.
    EXPECT_EQ(client->ExpandToUnions(TXLRect(2, 2, 4, 4)), TXLRect(1, 1, 4, 4));
    // The write of (2,2) grows to the whole range, so all four of the range's positions turn
    // yellow, while (3,3), outside the range, keeps the base clWindow.
    client->SetLayerItems(4, TXLRect(2, 2, 3, 3), clYellow);
    for (QPoint p : { QPoint(1, 1), QPoint(2, 1), QPoint(1, 2), QPoint(2, 2) })
        EXPECT_EQ(client->GetLayerItem(4, p.x(), p.y()), clYellow) << p.x() << "," << p.y();
    EXPECT_EQ(client->GetLayerItem(4, 3, 3), clWindow);
    // Writing the base item where no layer row exists creates none.
    client->SetLayerItems(5, TXLRect(0, 4, 6, 6), frNone);
    EXPECT_EQ(client->Layer(5).FindList(4), nullptr);

    // Lines: uniform only when every position holds the same raw value.
    client->PutLines(0, 5, 5, 0, 3, int32_t(XLLine(clRed, 1).Pack()));
    int32_t v = 0;
    EXPECT_TRUE(client->UniformItem(0, 5, 5, 0, 3, v));
    EXPECT_EQ(uint32_t(v), XLLine(clRed, 1).Pack());
    EXPECT_FALSE(client->UniformItem(0, 5, 5, 0, 4, v));
    EXPECT_TRUE(client->UniformItem(0, 5, 4, 0, 3, v)); // no boundary at all
    EXPECT_EQ(v, 0);

    // Clearing the section empties everything.
    client->Clear();
    EXPECT_EQ(client->UnionCount(), 0);
    EXPECT_EQ(client->FindCell(QPoint(4, 1)), nullptr);
    EXPECT_EQ(client->GetLayerItem(4, 1, 1), clWindow);
}

TEST(XLCell, PropertiesByName)
{
    auto sheet = MakeSheet();
    TXLCell* cell = sheet->GetCell(0, 0);
    // "AsString" is writable and "Text" readable. "Width" resizes the cell to span 2 columns,
    // while writing "Text" is refused with false.
    EXPECT_TRUE(WriteXLProperty(cell, "AsString", QString("hello")));
    EXPECT_EQ(ReadXLProperty(cell, "Text").toString(), "hello");
    EXPECT_TRUE(WriteXLProperty(cell, "Hint", QString("h")));
    EXPECT_EQ(cell->GetHint(), "h");
    EXPECT_TRUE(WriteXLProperty(cell, "Width", 2));
    EXPECT_EQ(cell->GetRect(), TXLRect(0, 0, 2, 1));
    EXPECT_FALSE(WriteXLProperty(cell, "Text", QString("read only")));
}

TEST(XLCell, DrawPlacesTheTextByTheLayout)
{
    auto sheet = MakeSheet();
    TXLCell* cell = sheet->GetCell(0, 0);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    canvas.setFont(sheet->BaseClientStyle()->GetFont()->ToQFont());
    // The height the text takes when laid out, as the painter measures it.
    const int th = canvas.boundingRect(QRect(0, 0, 100, 65536), Qt::AlignLeft, "x").height();
    TXLDrawInfo info;
    info.Canvas = &canvas;

    QRect empty(0, 0, 100, 60);
    // An empty cell draws nothing and leaves the rectangle as it was.
    cell->Draw(info, empty);
    EXPECT_EQ(empty, QRect(0, 0, 100, 60)); // nothing to draw

    cell->SetAsString("x");
    struct Case {
        TVertAlign align;
        int top;
    };
    // The rectangle from top 10 to bottom 70 is narrowed to where the text went; the vertical
    // alignment comes from info.Layout. With th = 13: vaBottom gives 70 - 13 = 57 and vaCenter
    // gives (80 - 13) / 2 = 33; the left edge moves from 20 to 22 in every case.
    for (const Case& c : { Case { vaTop, 10 }, Case { vaBottom, 70 - th }, Case { vaCenter, (70 + 10 - th) / 2 } }) {
        info.Layout.VertAlign = c.align;
        QRect r(20, 10, 100, 60);
        cell->Draw(info, r);
        EXPECT_EQ(r.left(), 22) << int(c.align);
        EXPECT_EQ(r.top(), c.top) << int(c.align);
    }
}

TEST(XLStyler, NamePaths)
{
    TXLStyler styler;
    styler.setObjectName("XLStyler1");
    auto* a = new TXLStyle(&styler);
    auto* b = new TXLStyle(&styler);
    (void)a;
    // A styler style's path is the styler's object name plus its index in Styles, and a base
    // style's path is the sheet's name plus the style's name.
    EXPECT_EQ(b->NamePath(), "XLStyler1.Styles[1]");
    TXLSheet sheet;
    sheet.setObjectName("Sheet1");
    EXPECT_EQ(sheet.BaseClientStyle()->NamePath(), "Sheet1.BaseClientStyle");
    EXPECT_EQ(sheet.BaseTitleStyle()->NamePath(), "Sheet1.BaseTitleStyle");
}

// Cells with equal fonts and formats hold one shared extra; a change to one cell gives it a value
// of its own (copy on write) and leaves the former sharers as they were, with the notifications
// a cell of its own would give.
TEST(XLCell, EqualExtrasAreSharedAndCopiedOnWrite)
{
    // The shared-value pool is counted globally, so the test reads it first and at the end expects
    // it back at this starting value.
    const size_t pooledBefore = XLPooledExtraCount();
    auto sheet = MakeSheet(4, 3);
    std::map<TXLCell*, int> changes;
    sheet->OnCellChanged = [&](QObject*, TXLCell* cell, int, int) { ++changes[cell]; };
    TFont bold;
    bold.SetName("Arial");
    bold.SetSize(10);
    bold.SetStyle(TFontStyles { fsBold });
    std::vector<TXLCell*> cells;
    size_t pooledForOne = 0;
    for (int col = 0; col < 4; ++col) {
        TXLCell* cell = sheet->GetCell(col, 0);
        // The first cell adds pool entries, recorded in pooledForOne; the three following cells
        // with equal values must reuse them.
        cell->SetFontInForce(bold);
        cell->SetFormat("0.00");
        cells.push_back(cell);
        if (col == 0)
            pooledForOne = XLPooledExtraCount();
    }
    for (TXLCell* cell : cells) {
        EXPECT_TRUE(cell->SharesExtraWith(*cells[0]));
        EXPECT_TRUE(cell->GetProps().Contains(prFont));
        EXPECT_TRUE(cell->FontInForce().Equals(bold));
    }
    // Three more cells of the same value add nothing.
    EXPECT_EQ(XLPooledExtraCount(), pooledForOne);
    // Setting what a cell already has changes nothing and says nothing.
    changes.clear();
    // Setting values the cell already has sends no events and keeps it sharing.
    cells[1]->SetFontInForce(bold);
    cells[1]->SetFormat("0.00");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(cells[1]->SharesExtraWith(*cells[0]));

    // A value change: one notification for the changed cell, none for the others.
    TFont italic(bold);
    italic.SetStyle(TFontStyles { fsItalic });
    // Changing one cell copies its shared value: only that cell gets an event, its format stays
    // "0.00", and the other three keep sharing bold.
    cells[1]->SetFontInForce(italic);
    EXPECT_EQ(changes[cells[1]], 1);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(cells[1]->FontInForce().Equals(italic));
    EXPECT_EQ(cells[1]->GetFormat(), "0.00");
    EXPECT_FALSE(cells[1]->SharesExtraWith(*cells[0]));
    for (int i : { 0, 2, 3 }) {
        EXPECT_TRUE(cells[size_t(i)]->FontInForce().Equals(bold)) << i;
        EXPECT_TRUE(cells[size_t(i)]->SharesExtraWith(*cells[0])) << i;
    }
    cells[2]->SetFormat("0.000");
    EXPECT_EQ(cells[2]->GetFormat(), "0.000");
    EXPECT_EQ(cells[0]->GetFormat(), "0.00");
    EXPECT_EQ(cells[3]->GetFormat(), "0.00");

    // The font handed out for changing in place is the cell's alone and keeps notifying.
    changes.clear();
    // GetFont hands out a font that belongs to this cell alone, so the cell stops sharing. Each
    // change through it notifies, giving two events for size and colour.
    TFont* own = cells[3]->GetFont();
    EXPECT_FALSE(cells[3]->SharesExtra());
    own->SetSize(14);
    own->SetColor(clRed);
    EXPECT_EQ(changes[cells[3]], 2);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(cells[3]->GetFont(), own);
    EXPECT_EQ(cells[3]->FontInForce().GetSize(), 14);
    EXPECT_EQ(cells[3]->GetFormat(), "0.00");
    EXPECT_TRUE(cells[0]->FontInForce().Equals(bold));
    EXPECT_EQ(cells[0]->FontInForce().GetSize(), 10);
    // A value set on it later lands in the same font.
    cells[3]->SetFontValue(bold);
    EXPECT_EQ(cells[3]->GetFont(), own);
    EXPECT_TRUE(own->Equals(bold));

    // A masked copy of parts from another cell changes only the named parts of the target.
    TFont big(bold);
    big.SetSize(20);
    big.SetName("Courier New");
    // Cell 2 gets size 20 and Courier New, so the masked copy to cell 0 that follows can be seen
    // to take the size alone and keep Arial.
    cells[2]->SetFontInForce(big);
    changes.clear();
    cells[0]->AssignGroup(cells[2], prFont, 32); // the size only
    EXPECT_EQ(changes[cells[0]], 1);
    EXPECT_EQ(cells[0]->FontInForce().GetSize(), 20);
    EXPECT_EQ(cells[0]->FontInForce().GetName(), "Arial");
    EXPECT_EQ(cells[2]->FontInForce().GetName(), "Courier New");

    // Freeing the cells frees the shared values with the last sharer.
    sheet.reset();
    EXPECT_EQ(XLPooledExtraCount(), pooledBefore);
}

// A cell that inherits its font reads the inherited one without taking it as its own, and
// a shared value keeps following nothing but the cell's own changes.
TEST(XLCell, InheritedFontIsReadWithoutBeingTaken)
{
    auto sheet = MakeSheet(2, 2);
    TXLCell* cell = sheet->GetCell(0, 0);
    // FontInForce reads the base font at size 16 without making the font the cell's own group.
    sheet->BaseClientStyle()->GetFont()->SetSize(16);
    EXPECT_EQ(cell->FontInForce().GetSize(), 16);
    EXPECT_FALSE(cell->GetProps().Contains(prFont));
    // As GetFont() and a setter: the inherited font is taken, the changed part makes it own.
    TFont larger(cell->FontInForce());
    larger.SetSize(18);
    // A value differing from the inherited font becomes the cell's own font.
    cell->SetFontInForce(larger);
    EXPECT_TRUE(cell->GetProps().Contains(prFont));
    EXPECT_EQ(cell->FontInForce().GetSize(), 18);
    EXPECT_EQ(cell->GetFont()->GetSize(), 18);
    // Setting the inherited value itself makes nothing own.
    TXLCell* other = sheet->GetCell(1, 1);
    // Setting a copy of exactly the inherited font makes nothing own, so the cell keeps following
    // the base.
    other->SetFontInForce(TFont(other->FontInForce()));
    EXPECT_FALSE(other->GetProps().Contains(prFont));
    EXPECT_EQ(other->FontInForce().GetSize(), 16);
}

// CellOfClass is SetCellClass followed by GetCell: the same cell, class and sheet, at a
// position with no cell, with a cell of the class, with one of another class, in a title
// section and inside a merged range; an empty place in a section without merged ranges (as a
// sheet being filled has) takes a shorter way to the same result.
TEST(XLSheet, CellOfClassIsSetCellClassThenGetCell)
{
    struct Case {
        const char* name;
        QPoint at;
        TXLCellClass cellClass;
        bool merged = true;
    };
    // Each case works on two identical sheets. With the merged range (2,1,4,3), position (3,1) is
    // covered and resolves to the origin (2,1). Cases with merged false use sections without
    // merged ranges.
    const Case cases[] = {
        { "no cell yet", QPoint(3, 3), &NumberClass },
        { "a cell of the class", QPoint(1, 1), &TextClass },
        { "a cell of another class", QPoint(1, 1), &NumberClass },
        { "the base style's class where no cell is", QPoint(4, 0), &TextClass },
        { "a title cell", QPoint(-1, 2), &NumberClass },
        { "inside a merged range", QPoint(3, 1), &NumberClass },
        { "no cell yet, no merged range", QPoint(3, 3), &NumberClass, false },
        { "no title cell yet", QPoint(-1, 4), &NumberClass, false },
        { "the base style's class, no merged range", QPoint(4, 0), &TextClass, false },
        { "a cell of another class, no merged range", QPoint(1, 1), &NumberClass, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TXLSheet> sheets[2];
        int modified[2] = { 0, 0 };
        for (int i = 0; i < 2; ++i) {
            auto& sheet = sheets[i];
            sheet = MakeSheet(6, 6, 1, 1);
            sheet->GetCell(1, 1)->SetAsString("12");
            sheet->GetCell(-1, 2)->SetAsString("title");
            if (c.merged)
                sheet->Section(sClient)->Merge(TXLRect(2, 1, 4, 3));
            sheet->SetModified(false);
            // i is captured by value so each sheet's handler counts into its own slot.
            sheet->OnModified = [&modified, i](QObject*) { ++modified[i]; };
        }
        // Sheet 0 takes two steps and sheet 1 one call. The cells must agree in class, text,
        // rectangle and filled state, both sheets in Modified state and event counts, and the
        // written sheet streams byte for byte.
        sheets[0]->SetCellClass(c.at.x(), c.at.y(), c.cellClass);
        TXLCell* stepByStep = sheets[0]->GetCell(c.at.x(), c.at.y());
        TXLCell* atOnce = sheets[1]->CellOfClass(c.at.x(), c.at.y(), c.cellClass);
        ASSERT_NE(atOnce, nullptr);
        EXPECT_EQ(atOnce, sheets[1]->FindCell(c.at.x(), c.at.y()));
        EXPECT_EQ(atOnce->GetCellClass(), stepByStep->GetCellClass());
        EXPECT_EQ(atOnce->GetAsString(), stepByStep->GetAsString());
        EXPECT_EQ(atOnce->GetRect(), stepByStep->GetRect());
        EXPECT_EQ(atOnce->Filled(), stepByStep->Filled());
        EXPECT_EQ(sheets[0]->Modified(), sheets[1]->Modified());
        EXPECT_EQ(modified[0], modified[1]);
        EXPECT_CONSISTENT(*sheets[1]);
        QByteArray streams[2];
        for (int i = 0; i < 2; ++i) {
            QBuffer buffer(&streams[i]);
            buffer.open(QIODevice::WriteOnly);
            sheets[i]->WriteData(buffer);
        }
        EXPECT_EQ(streams[0], streams[1]);
    }
}

// A section without styles of cells finds a cell's group at the cell or its base style at
// once; a section where another cell has a style walks the based-on chain. Both answer alike
// for every group of a plain cell and of one with groups of its own, in both kinds of section.
TEST(XLSheet, GroupSourceWithoutStylesIsTheChainsAnswer)
{
    TXLStyler styler;
    auto* named = new TXLStyle(&styler);
    named->SetAlias("styled");
    named->SetColor(clAqua);
    std::unique_ptr<TXLSheet> sheets[2];
    for (int i = 0; i < 2; ++i) {
        sheets[i] = MakeSheet(5, 5, 1, 1);
        // Only sheet 1 bases cells on the named style, at (4,4) in the client area and (-1,4) in
        // the row titles, so only its sections report cell styles.
        if (i == 1) {
            sheets[i]->SetStyler(&styler);
            sheets[i]->GetCell(4, 4)->SetBasedOn(named);
            sheets[i]->GetCell(-1, 4)->SetBasedOn(named);
        }
        TXLCell* own = sheets[i]->GetCell(1, 1);
        own->SetHorzAlign(haCenter);
        own->SetColor(clYellow);
        TFont font(own->FontInForce());
        font.SetSize(14);
        own->SetFontInForce(font);
        TXLCell* title = sheets[i]->GetCell(-1, 1);
        title->SetHorzAlign(haRight);
        // Creates a plain cell with no groups of its own in both sheets.
        sheets[i]->GetCell(2, 2);
    }
    ASSERT_FALSE(sheets[0]->Section(sClient)->HasCellStyles());
    ASSERT_TRUE(sheets[1]->Section(sClient)->HasCellStyles());
    ASSERT_TRUE(sheets[1]->Section(sRows)->HasCellStyles());
    const QPoint places[] = { QPoint(1, 1), QPoint(2, 2), QPoint(-1, 1) };
    for (const QPoint at : places) {
        // For every group from prBasedOn to prHint, role gives 1 when the cell answers for itself,
        // 2 when the section's base style does, and 0 otherwise. Both sheets must give the same
        // role, and none of these cells may get a group from elsewhere.
        for (int g = prBasedOn; g <= prHint; ++g) {
            SCOPED_TRACE(testing::Message() << "cell " << at.x() << "," << at.y() << " group " << g);
            const auto role = [&](TXLSheet& sheet) {
                TXLCell* cell = sheet.FindCell(at.x(), at.y());
                QPoint local;
                TXLPersistent* source = cell->GetGroupSource(TXLProp(g));
                if (source == cell)
                    return 1;
                return source == sheet.SheetToSection(at.x(), at.y(), local)->BaseStyle() ? 2 : 0;
            };
            EXPECT_EQ(role(*sheets[0]), role(*sheets[1]));
            EXPECT_NE(role(*sheets[0]), 0);
        }
        // The values read match as well as the sources: font in force and horizontal alignment
        // agree between the two sheets.
        EXPECT_TRUE(sheets[0]->FindCell(at.x(), at.y())->FontInForce().Equals(
            sheets[1]->FindCell(at.x(), at.y())->FontInForce()));
        EXPECT_EQ(sheets[0]->FindCell(at.x(), at.y())->GetHorzAlign(),
            sheets[1]->FindCell(at.x(), at.y())->GetHorzAlign());
    }
    EXPECT_EQ(sheets[0]->FindCell(1, 1)->FontInForce().GetSize(), 14);
}
