#pragma once
// A 400x300 grid over a small sheet: columns of 50 pixels, rows of 20, one title column of 30
// and one title row of 18, so that the client pane starts at (30, 18) of the grid.
#include "SheetTestCells.h"
#include "XLGrids.h"

#include <gtest/gtest.h>

#include <memory>

namespace ql::sheettest {

class GridFixture : public testing::Test {
protected:
    void SetUp() override
    {
        sheet = std::make_unique<TXLSheet>();
        UseTestClasses(*sheet);
        sheet->SetColDefWidth(50);
        sheet->SetRowDefHeight(20);
        sheet->SetColCount(6);
        sheet->SetRowCount(40);
        sheet->SetTitleCols(1);
        sheet->SetTitleRows(1);
        sheet->SetSize(-1, axCols, 30);
        sheet->SetSize(-1, axRows, 18);
        grid = std::make_unique<TXLGrid>();
        grid->resize(400, 300);
        grid->SetSheet(sheet.get());
    }
    void TearDown() override
    {
        grid.reset();
        sheet.reset();
    }
    TXLView* Client() const { return grid->Pane(sClient); }

    std::unique_ptr<TXLSheet> sheet;
    std::unique_ptr<TXLGrid> grid;
};

} // namespace ql::sheettest
