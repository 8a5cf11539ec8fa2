// Undo and redo lists on a real sheet: texts, formats, groups, merged ranges, pictures, and a
// seeded run of random edits, undos and redos checked against a plain history.
#include "UndoLists.h"

#include "SheetTransfer.h"
#include "TestImages.h"
#include "XLPictures.h"
#include "XLSheet.h"

#include <gtest/gtest.h>

#include <random>

using namespace ql;

namespace {

// Each test starts from a 4 by 4 sheet whose cell (c, r) holds the text "c<c>r<r>", so the text
// alone shows whether a cell is back at its start.
class UndoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.StorageMode = TStorageMode::SharedFormats;
        base.WithFormatting = 0; // snapshots carry formats whatever the base says
        ResetSheet(sheet);
        sheet.SetColCount(4);
        sheet.SetRowCount(4);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                TXLCell* cell = sheet.GetCell(c, r);
                cell->SetAsString("c" + std::to_string(c) + "r" + std::to_string(r));
                cell->SetFilled(true);
            }
        // The sheet starts unmodified so that EmptyListsChangeNothingAndTellNobody can check that
        // an undo or redo with nothing to do leaves that flag alone.
        sheet.SetModified(false);
        // OnUndoChanged is a hook outside the fixture. Counting its calls lets tests check when
        // the lists report a change, and TearDown clears it so that no later call reaches a
        // destroyed fixture.
        OnUndoChanged = [this] { ++changes; };
    }
    void TearDown() override { OnUndoChanged = nullptr; }

    AnsiString Text(int c, int r) { return sheet.GetCell(c, r)->GetAsString(); }
    void SetText(int c, int r, const char* text) { sheet.GetCell(c, r)->SetAsString(text); }
    // Right and bottom are exclusive, and the tests expect the count of cells recorded back. For
    // example, (1, 1, 2, 2) is the one cell (1, 1) and gives 1, and (2, 0, 3, 3) is column 2, rows
    // 0 to 2, and gives 3.
    int Record(int left, int top, int right, int bottom)
    {
        return RecordUndoCells(base, sheet, 0, left, top, right, bottom, lists);
    }
    void Undo() { UndoCells(base, sheet, lists); }
    void Redo() { RedoCells(base, sheet, lists); }
    // Each check returns an empty string when it finds nothing wrong, so a failure prints what the
    // check found.
    void ExpectConsistent()
    {
        EXPECT_EQ(CheckUndoList(lists.Undo), "");
        EXPECT_EQ(CheckUndoList(lists.Redo), "");
        EXPECT_EQ(sheet.CheckConsistency(), "");
    }
    // Maps the sheet position to a section and a point inside it, then asks whether a merged range
    // covers that point. A position with no section counts as not merged.
    bool Merged(int c, int r)
    {
        QPoint local;
        TXLSection* s = sheet.SheetToSection(c, r, local);
        return s && s->UnionAt(local, false);
    }

    TArrayList base;
    TXLSheet sheet;
    TUndoLists lists;
    int changes = 0;
};

// The colour is set before recording, so undo must bring back the format as well as the text. One
// recorded cell is one entry, at index 0.
TEST_F(UndoFixture, OneCellTextAndFormatGoBackAndForth)
{
    sheet.GetCell(1, 1)->SetColor(0x0000FF);
    EXPECT_EQ(Record(1, 1, 2, 2), 1);
    EXPECT_EQ(lists.Undo.Index, 0);
    SetText(1, 1, "new");
    sheet.GetCell(1, 1)->SetColor(0x00FF00);

    // Undo moves the entry from the undo list to the redo list: Undo.Index goes from 0 to -1 and
    // Redo.Index from -1 to 0.
    Undo();
    EXPECT_EQ(Text(1, 1), "c1r1");
    EXPECT_EQ(sheet.GetCell(1, 1)->GetColor(), 0x0000FF);
    EXPECT_EQ(lists.Undo.Index, -1);
    EXPECT_EQ(lists.Redo.Index, 0);
    ExpectConsistent();

    Redo();
    EXPECT_EQ(Text(1, 1), "new");
    EXPECT_EQ(sheet.GetCell(1, 1)->GetColor(), 0x00FF00);
    EXPECT_EQ(lists.Undo.Index, 0);
    EXPECT_EQ(lists.Redo.Index, -1);

    Undo();
    EXPECT_EQ(Text(1, 1), "c1r1");
    EXPECT_EQ(sheet.GetCell(1, 1)->GetColor(), 0x0000FF);
    // The neighbours were never touched.
    EXPECT_EQ(Text(0, 1), "c0r1");
    EXPECT_EQ(Text(2, 1), "c2r1");
    ExpectConsistent();
}

// Undo puts back the text the cell had, a line break at its end included.
TEST_F(UndoFixture, ATextEndingInALineBreakComesBackWhole)
{
    // Each text ends in, or holds, CR LF pairs, and "\r\n" alone is a text that is nothing but a
    // line break.
    for (const AnsiString text : { "abc\r\n", "abc\r\n\r\n", "\r\n", "a\r\nb" }) {
        SCOPED_TRACE(text);
        SetWholeText(*sheet.GetCell(1, 1), text);
        // This checks that the setter kept the text exactly, so that a mismatch after Undo points
        // at the undo lists rather than at the setter.
        ASSERT_EQ(Text(1, 1), text);
        Record(1, 1, 2, 2);
        SetText(1, 1, "new");
        Undo();
        EXPECT_EQ(Text(1, 1), text);
        Redo();
        EXPECT_EQ(Text(1, 1), "new");
    }
}

TEST_F(UndoFixture, AGroupOfThreeIsOneUndoAndOneRedo)
{
    // Three cells give three step entries, at indexes 0 to 2, and then a group marker, at index 3,
    // whose text names the index it stands at.
    EXPECT_EQ(Record(2, 0, 3, 3), 3);
    // Three steps and the marker.
    ASSERT_EQ(lists.Undo.Index, 3);
    EXPECT_TRUE(lists.Undo.Entries[3].IsGroup());
    EXPECT_EQ(lists.Undo.Entries[3].Text, "index 3");
    for (int r = 0; r < 3; ++r)
        SetText(2, r, "x");

    // One undo of the marker takes back all four entries at once, so Undo.Index drops from 3
    // straight to -1.
    Undo();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Text(2, r), "c2r" + std::to_string(r));
    EXPECT_EQ(lists.Undo.Index, -1);
    Redo();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Text(2, r), "x");
    EXPECT_EQ(lists.Undo.Index, 3);
    EXPECT_EQ(lists.Redo.Index, -1);
    Undo();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Text(2, r), "c2r" + std::to_string(r));
    ExpectConsistent();
}

TEST_F(UndoFixture, ANewChangeAfterAnUndoEmptiesRedo)
{
    Record(0, 0, 1, 1);
    SetText(0, 0, "first");
    Undo();
    ASSERT_EQ(lists.Redo.Index, 0);
    // Recording a new change after an undo discards every entry waiting to be redone.
    Record(3, 3, 4, 4);
    SetText(3, 3, "second");
    EXPECT_EQ(lists.Redo.Index, -1);
    EXPECT_TRUE(lists.Redo.Entries.empty());
    const int before = changes;
    // With the redo list empty, Redo changes no cell and must not call OnUndoChanged.
    Redo();
    EXPECT_EQ(Text(0, 0), "c0r0");
    EXPECT_EQ(Text(3, 3), "second");
    EXPECT_EQ(changes, before) << "nothing to redo is no change of the lists";
}

TEST_F(UndoFixture, EmptyListsChangeNothingAndTellNobody)
{
    Undo();
    Redo();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Text(0, 0), "c0r0");
    EXPECT_FALSE(sheet.Modified());
}

TEST_F(UndoFixture, AnOldTextThatLooksLikeAMarkerIsOnlyText)
{
    Record(0, 0, 1, 1);
    SetText(0, 0, "changed");
    // The cell's old text, "index 2", has the same form as a group marker's text. If undo read
    // that text as a marker, it would also take back the earlier step on (0, 0).
    SetText(1, 0, "index 2");
    Record(1, 0, 2, 1);
    SetText(1, 0, "later");

    Undo();
    EXPECT_EQ(Text(1, 0), "index 2");
    EXPECT_EQ(Text(0, 0), "changed") << "one step only, not a group of two";
    Redo();
    EXPECT_EQ(Text(1, 0), "later");
    // After the redo, the first undo takes back (1, 0) again and the second takes back the change
    // to (0, 0).
    Undo();
    Undo();
    EXPECT_EQ(Text(0, 0), "c0r0");
    EXPECT_EQ(Text(1, 0), "index 2");
    ExpectConsistent();
}

TEST_F(UndoFixture, MergingAndSplittingAreUndoneWithTheCoveredCells)
{
    // Merge: the covered cells come back with their texts.
    Record(0, 0, 2, 2);
    // Giving (0, 0) the rectangle (0, 0, 2, 2) merges the four recorded cells. Undo must then
    // restore the three covered cells with their own texts.
    sheet.GetCell(0, 0)->SetRect(TXLRect(0, 0, 2, 2));
    ASSERT_TRUE(Merged(1, 1));
    Undo();
    EXPECT_FALSE(Merged(1, 1));
    EXPECT_EQ(sheet.Section(sClient)->UnionCount(), 0);
    EXPECT_EQ(Text(0, 0), "c0r0");
    EXPECT_EQ(Text(1, 1), "c1r1");
    EXPECT_EQ(Text(1, 0), "c1r0");
    ExpectConsistent();
    Redo();
    EXPECT_TRUE(Merged(1, 1));
    EXPECT_EQ(sheet.GetCell(0, 0)->GetSheetRect(), TXLRect(0, 0, 2, 2));
    EXPECT_EQ(Text(0, 0), "c0r0");
    ExpectConsistent();

    // Split: the range comes back with its rectangle.
    Record(0, 0, 2, 2);
    // Shrinking the rectangle to the single cell splits the range. Undo brings the merged
    // rectangle back even though (1, 1) was written after the split.
    sheet.GetCell(0, 0)->SetRect(TXLRect::Cell(0, 0));
    ASSERT_FALSE(Merged(1, 1));
    SetText(1, 1, "after split");
    Undo();
    EXPECT_TRUE(Merged(1, 1));
    EXPECT_EQ(sheet.GetCell(0, 0)->GetSheetRect(), TXLRect(0, 0, 2, 2));
    ExpectConsistent();
}

TEST_F(UndoFixture, APictureIsRestoredWithItsBytes)
{
    const QByteArray png = qltest::pngBytes(3, 2, Qt::red);
    auto obj = std::make_unique<TGridObj>();
    obj->CellKind = TCellKind::Picture;
    // The picture bytes go in as grid-object data built by PictureData from the graphic class name
    // and the PNG bytes, and are then placed at (2, 2).
    obj->MergeRect = { -1, -1, -1, -1 };
    const std::string data = PictureData("TPNGObject", std::string_view(png.constData(), size_t(png.size())));
    obj->SetData(data.data(), int32_t(data.size()));
    ApplyGridObjToSheet(base, 0, obj.get(), sheet, 2, 2);
    ASSERT_NE(dynamic_cast<TXLCPicture*>(sheet.GetCell(2, 2)), nullptr);

    Record(2, 2, 3, 3);
    // Changing the kind to Memo replaces the picture cell with a text cell, so undo has to
    // recreate the cell's class as well as its content.
    ApplyCellKind(sheet, 2, 2, TCellKind::Memo);
    SetText(2, 2, "text now");
    ASSERT_EQ(dynamic_cast<TXLCPicture*>(sheet.GetCell(2, 2)), nullptr);

    Undo();
    auto* picture = dynamic_cast<TXLCPicture*>(sheet.GetCell(2, 2));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Picture().Data(), png);
    EXPECT_EQ(picture->Picture().GraphicClassName(), "TPNGObject");
    Redo();
    EXPECT_EQ(dynamic_cast<TXLCPicture*>(sheet.GetCell(2, 2)), nullptr);
    EXPECT_EQ(Text(2, 2), "text now");
}

TEST_F(UndoFixture, ANumberComesBackThroughItsText)
{
    // The cell is made an Integer cell before recording, so undo must restore both the value 42
    // and the Integer kind, which is checked through the cell and editor class names.
    ApplyCellKind(sheet, 3, 0, TCellKind::Integer);
    sheet.GetCell(3, 0)->SetAsInteger(42);
    Record(3, 0, 4, 1);
    sheet.GetCell(3, 0)->SetAsInteger(7);
    Undo();
    EXPECT_EQ(sheet.GetCell(3, 0)->GetAsInteger(), 42);
    EXPECT_EQ(CellKindCode(sheet.GetCell(3, 0)->GetCellClass()->Name,
                  sheet.GetCell(3, 0)->GetEditorClass() ? sheet.GetCell(3, 0)->GetEditorClass()->Name : ""),
        TCellKind::Integer);
}

TEST_F(UndoFixture, ACellOutsideTheShrunkSheetIsPassedOver)
{
    // Two cells give entries 0 and 1 and a marker at 2. The record at (0, 0) adds entry 3, so
    // Undo.Index is 3 before the sheet shrinks.
    Record(0, 3, 2, 4); // two cells in the last row
    SetText(0, 3, "a");
    SetText(1, 3, "b");
    Record(0, 0, 1, 1);
    SetText(0, 0, "top");
    // Removing row 3 leaves the first record pointing outside the sheet.
    sheet.SetRowCount(3);
    Undo();
    EXPECT_EQ(Text(0, 0), "c0r0");
    Undo(); // the group lies outside the sheet now: no cell is touched, the lists stay sound
    EXPECT_EQ(lists.Undo.Index, -1);
    EXPECT_EQ(sheet.RowCount(), 3);
    Redo();
    Redo();
    EXPECT_EQ(Text(0, 0), "top");
    // After both redos, all four entries are back, so Undo.Index is 3 again.
    EXPECT_EQ(lists.Undo.Index, 3);
    ExpectConsistent();
}

TEST_F(UndoFixture, ClearingEmptiesBothListsAndTells)
{
    // Recording and then undoing leaves an entry in the redo list. The record at (3, 3) then adds
    // one to the undo list, so there is something for ClearUndoLists to empty.
    Record(0, 0, 2, 1);
    Undo();
    Record(3, 3, 4, 4);
    const int before = changes;
    ClearUndoLists(lists);
    // Clearing reports exactly one change, whatever the lists held.
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(lists.Undo.Index, -1);
    EXPECT_EQ(lists.Redo.Index, -1);
    EXPECT_TRUE(lists.Undo.Entries.empty());
}

// Random actions (one to three cells of a column), undos and redos against a plain history
// of the whole sheet's texts.
TEST_F(UndoFixture, RandomEditsUndosAndRedosFollowAPlainHistory)
{
    using Texts = std::vector<AnsiString>;
    // Collects all 16 texts column by column: (0, 0), (0, 1) and onward to (3, 3).
    const auto texts = [this] {
        Texts t;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                t.push_back(Text(c, r));
        return t;
    };
    // done is the plain undo stack. Its back is the expected sheet, and it always keeps the
    // starting state at its front. undone is the plain redo stack.
    std::vector<Texts> done { texts() };
    std::vector<Texts> undone;
    // A fixed seed gives the same 400 steps on every run, so a failure can be repeated.
    std::mt19937 random(29);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        // Values 0 and 1 are edits, 2 is an undo and 3 is a redo, so about half the steps are
        // edits.
        const int op = int(random() % 4);
        if (op <= 1) {
            const int c = int(random() % 4);
            const int top = int(random() % 4);
            // bottom is exclusive and capped at 4. For example, top 1 with a draw of 1 gives
            // bottom 3, which is rows 1 and 2. Top 3 with a draw of 2 gives min(4, 6) = 4, which
            // is row 3 only.
            const int bottom = std::min(4, top + 1 + int(random() % 3));
            Record(c, top, c + 1, bottom);
            for (int r = top; r < bottom; ++r)
                SetText(c, r, ("v" + std::to_string(i)).c_str());
            done.push_back(texts());
            undone.clear();
        } else if (op == 2) {
            Undo();
            // An undo with nothing recorded changes nothing, so the plain history moves only when
            // it has more than the starting state.
            if (done.size() > 1) {
                undone.push_back(done.back());
                done.pop_back();
            }
        } else {
            Redo();
            if (!undone.empty()) {
                done.push_back(undone.back());
                undone.pop_back();
            }
        }
        ASSERT_EQ(texts(), done.back());
        ASSERT_EQ(CheckUndoList(lists.Undo), "");
        ASSERT_EQ(CheckUndoList(lists.Redo), "");
        // Each list's Index must be non-negative exactly when the plain history has a step to undo
        // or redo.
        ASSERT_EQ(lists.Redo.Index >= 0, !undone.empty());
        ASSERT_EQ(lists.Undo.Index >= 0, done.size() > 1);
    }
}

} // namespace
