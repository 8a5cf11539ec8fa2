// The background colour item read back from cells and ranges: a position without a colour of
// its own reads clNone in every section, whatever the base colour is.
#include "XLRange.h"
#include "XLSheet.h"
#include "SheetTestCells.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ql;
using namespace sheettest;

namespace {

std::unique_ptr<TXLSheet> MakeColourSheet()
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    sheet->SetColCount(6);
    sheet->SetRowCount(6);
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(1);
    return sheet;
}

// How stored files hold the window colour: bits 29 and 30 of the system colour dropped.
constexpr TColor kStoredWindowColour = TColor(uint32_t(clWindow) & 0x9FFFFFFFu);

} // namespace

TEST(XLCellColour, PositionsWithoutAColourOfTheirOwnReadNone)
{
    struct Case {
        const char* name;
        QPoint cell; // sheet coordinates
        std::function<void(TXLSheet&, TXLCell&)> act;
        TColor expected;
    };
    const Case cases[] = {
        { "never coloured", { 1, 1 }, [](TXLSheet&, TXLCell&) {}, clNone },
        { "clNone written", { 1, 1 }, [](TXLSheet&, TXLCell& c) { c.SetColor(clNone); }, clNone },
        { "coloured, then clNone", { 2, 1 },
            [](TXLSheet&, TXLCell& c) {
                c.SetColor(clYellow);
                c.SetColor(clNone);
            },
            clNone },
        { "own colour", { 2, 2 }, [](TXLSheet&, TXLCell& c) { c.SetColor(clYellow); }, clYellow },
        { "black of its own", { 2, 3 }, [](TXLSheet&, TXLCell& c) { c.SetColor(clBlack); }, clBlack },
        { "black as the base colour", { 2, 4 },
            [](TXLSheet& s, TXLCell& c) {
                s.BaseClientStyle()->SetColor(clBlack);
                c.SetColor(clBlack);
            },
            clNone },
        { "the base colour written", { 3, 1 }, [](TXLSheet&, TXLCell& c) { c.SetColor(clWindow); }, clNone },
        { "the stored form of the base colour", { 3, 2 },
            [](TXLSheet&, TXLCell& c) { c.SetColor(kStoredWindowColour); }, clNone },
        { "another system colour keeps its stored form", { 3, 3 },
            [](TXLSheet&, TXLCell& c) { c.SetColor(clBtnFace); }, TColor(uint32_t(clBtnFace) & 0x9FFFFFFFu) },
        { "column title", { 1, -1 }, [](TXLSheet&, TXLCell&) {}, clNone },
        { "row title", { -1, 1 }, [](TXLSheet&, TXLCell&) {}, clNone },
        { "title corner with clNone written", { -1, -1 }, [](TXLSheet&, TXLCell& c) { c.SetColor(clNone); }, clNone },
        { "column title with a colour", { 2, -1 }, [](TXLSheet&, TXLCell& c) { c.SetColor(clRed); }, clRed },
        { "after the base colour changed", { 4, 4 },
            [](TXLSheet& s, TXLCell&) { s.BaseClientStyle()->SetColor(clAqua); }, clNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = MakeColourSheet();
        TXLCell* cell = sheet->GetCell(c.cell.x(), c.cell.y());
        ASSERT_NE(cell, nullptr);
        c.act(*sheet, *cell);
        EXPECT_EQ(cell->GetColor(), c.expected);
        // The one-pass read that the sheet transfer stores from agrees.
        std::array<int32_t, XLItemCount> items {};
        cell->GetItems(items);
        EXPECT_EQ(items[itColor], c.expected);
    }
}

TEST(XLCellColour, RangesReadTheTopLeftAndCopiesKeepNoColour)
{
    auto sheet = MakeColourSheet();
    TXLSection* client = sheet->Section(sClient);
    sheet->GetCell(2, 2)->SetColor(clYellow);
    EXPECT_EQ(TXLProRange(nullptr, client, TXLRect(1, 1, 3, 3)).GetColor(), clNone);
    EXPECT_EQ(TXLProRange(nullptr, client, TXLRect(2, 2, 4, 4)).GetColor(), clYellow);

    // A cell without a colour copied over a coloured one leaves it without a colour, which
    // paints as the base colour, not as a white of its own.
    sheet->GetCell(0, 0)->SetColor(clRed);
    sheet->GetCell(0, 0)->Assign(sheet->GetCell(4, 4));
    EXPECT_EQ(sheet->GetCell(0, 0)->GetColor(), clNone);
    sheet->BaseClientStyle()->SetColor(clAqua);
    EXPECT_EQ(client->GetLayerItem(4, 0, 0), clAqua);
}
