// The merged ranges' index: every look-up answers what a walk over the section's list of ranges
// answers (the walks below are the look-ups as they were before the index), in every order of
// adding and removing, with overlapping ranges, tall ones and many.
#include "XLSheet.h"
#include "SheetConsistency.h"
#include "SheetTestCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace ql;
using namespace sheettest;

namespace {

std::unique_ptr<TXLSheet> MakeIndexSheet(int cols, int rows)
{
    auto sheet = std::make_unique<TXLSheet>();
    UseTestClasses(*sheet);
    sheet->SetColCount(cols);
    sheet->SetRowCount(rows);
    sheet->SetTitleCols(1);
    sheet->SetTitleRows(1);
    return sheet;
}

// The look-ups as walks over the list: from the end for a position and a cell, from the start
// for a rectangle.
TXLUnion* WalkUnionAt(const TXLSection& s, QPoint p, bool includeOrigin)
{
    for (int i = s.UnionCount() - 1; i >= 0; --i) {
        const TXLRect& r = s.Union(i)->Rect();
        if (r.Contains(p.x(), p.y()) && (includeOrigin || r.Left != p.x() || r.Top != p.y()))
            return s.Union(i);
    }
    return nullptr;
}

TXLUnion* WalkUnionOfCell(const TXLSection& s, const TXLCell* cell)
{
    for (int i = s.UnionCount() - 1; i >= 0; --i)
        if (s.Union(i)->Cell() == cell)
            return s.Union(i);
    return nullptr;
}

TXLUnion* WalkFindUnion(const TXLSection& s, const TXLRect& r, const TXLUnion* except)
{
    for (int i = 0; i < s.UnionCount(); ++i)
        if (s.Union(i) != except && s.Union(i)->Rect().Intersects(r))
            return s.Union(i);
    return nullptr;
}

std::vector<TXLUnion*> WalkUnionsIn(const TXLSection& s, const TXLRect& r)
{
    std::vector<TXLUnion*> found;
    for (int i = 0; i < s.UnionCount(); ++i)
        if (s.Union(i)->Rect().Intersects(r))
            found.push_back(s.Union(i));
    return found;
}

TXLRect WalkExpand(const TXLSection& s, TXLRect r)
{
    for (bool grown = true; grown;) {
        grown = false;
        for (int i = 0; i < s.UnionCount(); ++i) {
            const TXLRect& u = s.Union(i)->Rect();
            if (u.Intersects(r) && !(r.United(u) == r)) {
                r = r.United(u);
                grown = true;
            }
        }
    }
    return r;
}

std::vector<TXLRect> Rects(const TXLSection& s)
{
    std::vector<TXLRect> all;
    for (int i = 0; i < s.UnionCount(); ++i)
        all.push_back(s.Union(i)->Rect());
    return all;
}

// Every look-up at every position of the section and a little beyond, and over rectangles of
// a few shapes at each, against the walks.
::testing::AssertionResult LookUpsAsWalks(const TXLSection& s)
{
    const TXLRect b = s.GetBounds();
    const auto fail = [](const std::string& what, int x, int y) {
        return ::testing::AssertionFailure() << what << " at " << x << "," << y;
    };
    for (int y = -1; y <= b.Bottom; ++y)
        for (int x = -1; x <= b.Right; ++x) {
            const QPoint p(x, y);
            for (bool origin : { false, true })
                if (s.UnionAt(p, origin) != WalkUnionAt(s, p, origin))
                    return fail(origin ? "UnionAt with the origin" : "UnionAt", x, y);
            for (const TXLRect& r : { TXLRect::Cell(x, y), TXLRect(x, y, x + 3, y + 2), TXLRect(x, y, x + 1, y + 40),
                     TXLRect(x, y, x, y + 5) }) {
                if (s.FindUnion(r, nullptr) != WalkFindUnion(s, r, nullptr))
                    return fail("FindUnion", x, y);
                TXLUnion* first = WalkFindUnion(s, r, nullptr);
                if (s.FindUnion(r, first) != WalkFindUnion(s, r, first))
                    return fail("FindUnion with an exception", x, y);
                if (s.UnionsIn(r) != WalkUnionsIn(s, r))
                    return fail("UnionsIn", x, y);
                if (!(s.ExpandToUnions(r) == WalkExpand(s, r)))
                    return fail("ExpandToUnions", x, y);
            }
        }
    for (int i = 0; i < s.UnionCount(); ++i) {
        const TXLUnion* u = s.Union(i);
        if (!s.HasUnion(u->Rect()))
            return ::testing::AssertionFailure() << "HasUnion misses range " << i;
        if (u->Cell() && s.UnionOfCell(u->Cell()) != WalkUnionOfCell(s, u->Cell()))
            return ::testing::AssertionFailure() << "UnionOfCell of range " << i;
    }
    for (const TXLCell* cell : s.AllCells())
        if (s.UnionOfCell(cell) != WalkUnionOfCell(s, cell))
            return ::testing::AssertionFailure() << "UnionOfCell of a cell";
    if (s.UnionOfCell(nullptr) != WalkUnionOfCell(s, nullptr))
        return ::testing::AssertionFailure() << "UnionOfCell of none";
    return ::testing::AssertionSuccess();
}

} // namespace

// Ranges that overlap (as stored rectangles that were never applied, a stream's) are found in
// the list's order: a position takes the range added last, a rectangle the one added first.
TEST(XLUnionIndex, OverlapsAreFoundInTheOrderOfTheList)
{
    auto sheet = MakeIndexSheet(10, 60);
    TXLSection* s = sheet->Section(sClient);
    s->Merge(TXLRect(0, 0, 2, 2));
    s->Merge(TXLRect(4, 4, 6, 6));
    s->Merge(TXLRect(7, 0, 9, 50)); // taller than the index lists by row
    TXLUnion* first = s->Union(0);
    TXLUnion* second = s->Union(1);
    TXLUnion* tall = s->Union(2);
    // Enough ranges besides for the look-ups to go through the index.
    for (int y = 52; y < 60; ++y)
        for (int x = 0; x < 6; x += 2)
            s->Merge(TXLRect(x, y, x + 2, y + 1));
    ASSERT_EQ(s->UnionCount(), 27);
    struct Case {
        const char* name;
        TXLRect secondAt;
        QPoint probe;
        TXLUnion* at;
        TXLRect area;
        TXLUnion* found;
    };
    const Case cases[] = {
        { "apart", TXLRect(4, 4, 6, 6), QPoint(1, 1), first, TXLRect(0, 0, 7, 7), first },
        { "second over the first", TXLRect(1, 1, 3, 3), QPoint(1, 1), second, TXLRect(1, 1, 2, 2), first },
        // The tall range came after the second: a position takes it, a rectangle the second.
        { "second under the tall one", TXLRect(6, 10, 8, 12), QPoint(7, 11), tall, TXLRect(7, 11, 8, 12), second },
        { "second under the first's origin", TXLRect(0, 0, 1, 3), QPoint(0, 0), second, TXLRect(0, 2, 1, 3), second },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        second->SetRectDirect(c.secondAt);
        EXPECT_EQ(s->UnionAt(c.probe, true), c.at);
        EXPECT_EQ(s->FindUnion(c.area, nullptr), c.found);
        EXPECT_TRUE(LookUpsAsWalks(*s));
    }
    second->SetRectDirect(TXLRect(4, 4, 6, 6));
    EXPECT_CONSISTENT(*sheet);
}

// Adding, removing, cutting and reading ranges back, step by step from a seed: the list keeps
// the order ranges came in, every look-up answers what the walk answers, and the index lists
// exactly the section's ranges.
TEST(XLUnionIndex, LookUpsAnswerAsTheWalkAfterEveryChange)
{
    for (unsigned seed : { 1u, 7u, 2024u }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        auto sheet = MakeIndexSheet(12, 80);
        TXLSection* s = sheet->Section(sClient);
        for (int step = 0; step < 60; ++step) {
            std::vector<uint64_t> before;
            for (int i = 0; i < s->UnionCount(); ++i)
                before.push_back(s->Union(i)->Order());
            const int x = pick(12);
            const int y = pick(80);
            // Mostly short ranges, some taller than the index lists by row.
            const TXLRect r(x, y, x + 1 + pick(3), y + (pick(6) == 0 ? 33 + pick(20) : 1 + pick(3)));
            std::string what;
            switch (pick(7)) {
            case 0:
            case 1:
                what = "merge";
                s->Merge(r);
                break;
            case 2:
                what = "unmerge";
                s->Unmerge(r);
                break;
            case 3: {
                what = "a cell's rectangle";
                TXLCell* cell = sheet->GetCell(x, y);
                cell->SetAsString("cell");
                cell->SetRect(TXLRect(0, 0, 1 + pick(3), 1 + pick(3)));
                break;
            }
            case 4:
                what = "cells freed";
                s->FreeCells(r);
                break;
            case 5:
                what = "items over a range";
                sheet->GetCell(x, y)->SetColor(clYellow);
                break;
            default:
                what = "the rows cut";
                sheet->SetRowCount(40 + pick(40));
                sheet->SetRowCount(80);
                break;
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            ASSERT_TRUE(Consistent(*sheet));
            ASSERT_TRUE(LookUpsAsWalks(*s));
            // Ranges that stay keep their order, changed or not; new ones come last.
            for (int i = 0; i < s->UnionCount(); ++i) {
                const uint64_t order = s->Union(i)->Order();
                if (i > 0) {
                    EXPECT_LT(s->Union(i - 1)->Order(), order);
                }
                if (!before.empty() && order <= before.back()) {
                    EXPECT_TRUE(std::binary_search(before.begin(), before.end(), order));
                }
            }
        }
        EXPECT_GT(s->UnionCount(), 3);
        // Read back into a fresh sheet: the same ranges in the same order, indexed.
        auto copy = MakeIndexSheet(12, 80);
        ReadSheetBytes(*copy, SheetBytes(*sheet));
        EXPECT_EQ(Rects(*copy->Section(sClient)), Rects(*s));
        EXPECT_CONSISTENT(*copy);
        EXPECT_TRUE(LookUpsAsWalks(*copy->Section(sClient)));
        // Emptied: nothing left to find.
        s->Clear();
        EXPECT_EQ(s->UnionAt(QPoint(1, 1), true), nullptr);
        EXPECT_CONSISTENT(*sheet);
    }
}

// Thousands of ranges, as a stream of a large sheet brings them: each found where it lies,
// each cell's range found, and removing every other one leaves the rest in order.
TEST(XLUnionIndex, ManyRanges)
{
    constexpr int rows = 6000;
    auto sheet = MakeIndexSheet(4, rows);
    TXLSection* s = sheet->Section(sClient);
    for (int y = 0; y + 1 < rows; y += 2) {
        sheet->GetCell(0, y)->SetAsString("row " + std::to_string(y));
        s->Merge(TXLRect(0, y, 2, y + 2));
        s->Merge(TXLRect(2, y, 4, y + 1));
    }
    ASSERT_EQ(s->UnionCount(), rows);
    EXPECT_CONSISTENT(*sheet);
    for (int y = 0; y + 1 < rows; y += 2) {
        TXLUnion* u = s->UnionAt(QPoint(1, y + 1), false);
        ASSERT_NE(u, nullptr) << y;
        EXPECT_EQ(u->Rect(), TXLRect(0, y, 2, y + 2));
        EXPECT_EQ(u, s->Union(y));
        EXPECT_EQ(s->UnionOfCell(sheet->FindCell(0, y)), u);
        EXPECT_EQ(s->FindUnion(TXLRect(3, y, 4, y + 2), nullptr), s->Union(y + 1));
        EXPECT_EQ(s->UnionAt(QPoint(3, y + 1), true), nullptr);
    }
    EXPECT_EQ(s->ExpandToUnions(TXLRect(1, 101, 3, 102)), TXLRect(0, 100, 4, 102));
    for (int y = 0; y + 1 < rows; y += 4)
        s->Unmerge(TXLRect(0, y, 1, y + 1));
    ASSERT_EQ(s->UnionCount(), rows * 3 / 4);
    EXPECT_EQ(s->Union(0)->Rect(), TXLRect(2, 0, 4, 1));
    EXPECT_EQ(s->Union(1)->Rect(), TXLRect(0, 2, 2, 4));
    EXPECT_EQ(s->Union(2)->Rect(), TXLRect(2, 2, 4, 3));
    EXPECT_EQ(s->UnionAt(QPoint(1, 1), true), nullptr);
    EXPECT_EQ(s->UnionAt(QPoint(1, 3), true), s->Union(1));
    EXPECT_CONSISTENT(*sheet);
    auto copy = MakeIndexSheet(4, rows);
    ReadSheetBytes(*copy, SheetBytes(*sheet));
    EXPECT_EQ(Rects(*copy->Section(sClient)), Rects(*s));
    EXPECT_CONSISTENT(*copy);
}
