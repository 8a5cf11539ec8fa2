// What the screen shows after a cell changes: the parts the grid repaints must be everything that
// changed. Each case compares the window's pixels after the incremental repaint with a full
// repaint of the same state; a pixel that differs is one the change left stale.
#include "GridTestFixture.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace ql;
using namespace ql::sheettest;

namespace {

class GridRepaintTest : public GridFixture {
protected:
    // What the window shows now: the backing store, painted only where the grid asked.
    QImage Screen() const
    {
        QApplication::processEvents();
        return grid->screen()->grabWindow(grid->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The same state painted from scratch.
    QImage FullRepaint() const { return grid->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The pixels that differ, as a count and the rectangle around them.
struct Difference {
    int count = 0;
    QRect bounds;
};

Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    if (a.size() != b.size()) {
        d.count = -1;
        return d;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                ++d.count;
                d.bounds |= QRect(x, y, 1, 1);
            }
    return d;
}

struct RepaintCase {
    const char* name;
    std::function<void(TXLSheet&)> before;
    std::function<void(TXLSheet&)> change;
};

void Text(TXLSheet& s, int col, int row, const char* text, THorzAlign align = haLeft)
{
    TXLCell* cell = s.GetCell(col, row);
    cell->SetHorzAlign(align);
    cell->SetAsString(text);
}

const TXLSides AllSides { sLeft, sTop, sRight, sBottom };

// Cell (2, 3) lies at x 100..149, y 60..79 of the client pane, its grid lines at x 99 and 149,
// y 59 and 79; the merged range (1, 5)-(3, 6) at x 50..199, y 100..139.
const RepaintCase Cases[] = {
    { "colour given", nullptr, [](TXLSheet& s) { s.GetCell(2, 3)->SetColor(clYellow); } },
    { "colour taken back", [](TXLSheet& s) { s.GetCell(2, 3)->SetColor(clYellow); },
        [](TXLSheet& s) { s.GetCell(2, 3)->SetColor(clWindow); } },
    { "right-aligned value", [](TXLSheet& s) { Text(s, 2, 3, "88888888", haRight); },
        [](TXLSheet& s) { s.GetCell(2, 3)->SetAsString("11111111"); } },
    { "left-aligned value", [](TXLSheet& s) { Text(s, 2, 3, "WWWWWWWWW"); },
        [](TXLSheet& s) { s.GetCell(2, 3)->SetAsString("i"); } },
    { "centred value emptied", [](TXLSheet& s) { Text(s, 2, 3, "WWWWWWWWW", haCenter); },
        [](TXLSheet& s) { s.GetCell(2, 3)->SetAsString(""); } },
    { "border of 3 pixels", nullptr, [](TXLSheet& s) { s.GetCell(2, 3)->SetLines(AllSides, XLLine(clBlue, 3)); } },
    { "border of 3 pixels taken back", [](TXLSheet& s) { s.GetCell(2, 3)->SetLines(AllSides, XLLine(clBlue, 3)); },
        [](TXLSheet& s) { s.GetCell(2, 3)->SetLines(AllSides, TXLLine()); } },
    { "right border of 2 pixels", nullptr, [](TXLSheet& s) { s.GetCell(2, 3)->SetLine(sRight, XLLine(clRed, 2)); } },
    { "frame", nullptr, [](TXLSheet& s) { s.GetCell(2, 3)->SetFrame(frDeepUp); } },
    { "merged range coloured",
        [](TXLSheet& s) {
            Text(s, 1, 5, "merged", haCenter);
            s.Section(sClient)->Merge(TXLRect(1, 5, 4, 7));
        },
        [](TXLSheet& s) { s.GetCell(1, 5)->SetColor(clAqua); } },
    { "merged range value",
        [](TXLSheet& s) {
            Text(s, 1, 5, "merged", haCenter);
            s.Section(sClient)->Merge(TXLRect(1, 5, 4, 7));
        },
        [](TXLSheet& s) { s.GetCell(1, 5)->SetAsString("a much longer text"); } },
    { "merged range bordered", [](TXLSheet& s) { s.Section(sClient)->Merge(TXLRect(1, 5, 4, 7)); },
        [](TXLSheet& s) { s.GetCell(1, 5)->SetLines(AllSides, XLLine(clBlack, 3)); } },
    { "title cell value", [](TXLSheet& s) { Text(s, 2, -1, "88888888", haRight); },
        [](TXLSheet& s) { s.GetCell(2, -1)->SetAsString("1"); } },
};

TEST_F(GridRepaintTest, IncrementalRepaintMatchesAFullRepaint)
{
    for (const RepaintCase& c : Cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case, shown in full before the change.
        TearDown();
        GridFixture::SetUp();
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        if (c.before)
            c.before(*sheet);
        grid->update();
        for (TXLView* pane : { grid->Pane(sCols), grid->Pane(sRows), grid->Pane(sTitle), Client() })
            pane->update();
        QApplication::processEvents();
        const QImage shown = Screen();
        ASSERT_EQ(Compare(shown, FullRepaint()).count, 0) << "the state before the change is not shown in full";

        c.change(*sheet);
        const QImage incremental = Screen();
        const QImage full = FullRepaint();
        EXPECT_GT(Compare(shown, full).count, 0) << "the change shows nothing";
        const Difference stale = Compare(incremental, full);
        EXPECT_EQ(stale.count, 0) << stale.bounds.x() << "," << stale.bounds.y() << " " << stale.bounds.width() << "x"
                                  << stale.bounds.height();
    }
}

} // namespace
