// The border colour a copy and the border colour button take from a cell.
#include "EditorSandbox.h"

#include "XLCell.h"
#include "XLSheet.h"

using namespace ql;
using namespace ql::kelmo;

TEST_F(EditorSandbox, BorderColourIsTheFirstColouredSideInLeftTopRightBottomOrder)
{
    TFormEditBase1* w = startMain();
    struct Case {
        const char* name;
        std::vector<std::pair<TXLSide, TXLLine>> lines;
        TColor expected;
    };
    // As the names show, a colour is laid out as 0xBBGGRR, so 0x0000FF is red.
    const TColor red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
    const std::vector<Case> cases = {
        {"no lines", {}, clNone},
        {"bottom only", {{sBottom, XLLine(green, 1)}}, green},
        {"top before right and bottom", {{sBottom, XLLine(green, 2)}, {sTop, XLLine(red, 1)}, {sRight, XLLine(blue, 1)}}, red},
        {"left wins", {{sRight, XLLine(blue, 1)}, {sLeft, XLLine(red, 3)}}, red},
        {"uncoloured line passed over", {{sLeft, XLLine(clNone, 1)}, {sRight, XLLine(blue, 1)}}, blue},
        {"diagonals and insides ignored", {{sBias1, XLLine(red, 1)}, {sHInside, XLLine(blue, 1)}}, clNone},
    };
    // Each case uses its own cell on row 1, so lines set by one case do not carry over to the
    // next.
    int col = 1;
    for (const Case& c : cases) {
        w->XLSheet1->FillCell(col, 1);
        TXLCell* cell = w->XLSheet1->GetCell(col, 1);
        // Lines are set in a different order from the one the result follows, and with other
        // widths, so only the side decides: in the third case top wins over a bottom set before
        // it.
        for (const auto& [side, line] : c.lines)
            cell->SetLine(side, line);
        EXPECT_EQ(w->ColorsBorder(col, 1), c.expected) << c.name;
        ++col;
    }
}
