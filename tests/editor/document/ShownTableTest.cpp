// The shown table on a bare sheet, without a window: its shape shown and its cells filled on
// demand, by range and in the background; the sheet stored back in the same shape and in
// another; the undo lists and the changed flag; and the sheet unhooked when it goes.
#include "ShownTable.h"

#include "BackgroundFiller.h"
#include "EditorDocument.h"
#include "StoredTables.h"

#include "TableFunc.h"
#include "XLSheet.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ql;
using namespace ql::kelmo;


class ShownTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TArrayList& base = document.Base();
        base.TableCount = 3;
        base.WithFormatting = 1;
        StoreTable(base, 0, 3, 2, "a");
        StoreTable(base, 1, 2, 4, "b");
        // Slot 2 was never stored.
        table->OnUndoChanged = [this] { ++undoChanges; };
        table->Show(0, false);
        document.SetModified(false);
    }

    AnsiString shown(int col, int row) { return sheet.GetCell(col, row)->GetAsString(); }
    bool filled(int col, int row) const
    {
        const TXLCell* cell = sheet.FindCell(col, row);
        return cell && cell->Filled();
    }
    AnsiString stored(int slot, int col, int row)
    {
        const TArrayList& base = document.Base();
        return GetCellText(base.Lists[size_t(slot)], col, row, base.Tables[size_t(slot)].ColCount);
    }

    TEditorDocument document;
    TXLSheet sheet;
    std::unique_ptr<TShownTable> table = std::make_unique<TShownTable>(document, sheet);
    int undoChanges = 0;
};

TEST_F(ShownTableTest, ShowsTheShapeAndFillsCellsOnlyWhenAsked)
{
    EXPECT_EQ(table->Index(), 0);
    EXPECT_EQ(sheet.ColCount(), 3);
    EXPECT_EQ(sheet.RowCount(), 2);
    EXPECT_FALSE(filled(0, 0));

    // Through the sheet's own hook, as the grid's paint asks.
    sheet.FillCell(2, 1);
    EXPECT_TRUE(filled(2, 1));
    EXPECT_EQ(shown(2, 1), "ar1c2");
    EXPECT_FALSE(filled(1, 1));

    // A range is columns left..right-1, rows top..bottom-1.
    table->FillRange(TXLRect(0, 0, 2, 1));
    EXPECT_TRUE(filled(0, 0));
    EXPECT_TRUE(filled(1, 0));
    EXPECT_FALSE(filled(2, 0));
    EXPECT_FALSE(filled(0, 1));
    EXPECT_EQ(shown(1, 0), "ar0c1");

    // Positions beyond the stored shape become empty cells.
    sheet.SetColCount(4);
    table->FillCell(3, 0);
    EXPECT_TRUE(filled(3, 0));
    EXPECT_EQ(shown(3, 0), "");

    // Filling is no change of the user's.
    EXPECT_FALSE(table->IsChanged());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(undoChanges, 0);

    // Another table: nothing of the first stays, its cells come from the other list.
    table->Show(1, false);
    EXPECT_EQ(table->Index(), 1);
    EXPECT_EQ(sheet.ColCount(), 2);
    EXPECT_EQ(sheet.RowCount(), 4);
    EXPECT_FALSE(filled(0, 0));
    table->FillAll();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(shown(c, r), StoredText("b", c, r)) << c << "," << r;
}

TEST_F(ShownTableTest, FillsInTheBackgroundAndStopsWhenTold)
{
    table->StartBackgroundFill();
    EXPECT_TRUE(table->FillStartTimer().isActive());
    EXPECT_EQ(table->FillStartTimer().objectName(), QStringLiteral("Timer2"));
    // The grid's first paint fills a cell on demand, which ends the stop request the start
    // leaves for a filler still running.
    sheet.FillCell(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return filled(2, 1); }, 5000));
    EXPECT_EQ(shown(2, 1), "ar1c2");

    // Marked unfilled again, then stopped before the filler starts: nothing more is filled.
    table->StartBackgroundFill();
    EXPECT_FALSE(filled(2, 1));
    table->StopFilling();
    EXPECT_FALSE(table->FillStartTimer().isActive());
    EXPECT_FALSE(table->Filler().Running());
    QTest::qWait(3 * TBackgroundFiller::SliceMs + 100);
    EXPECT_FALSE(filled(2, 1));
}

TEST_F(ShownTableTest, StoresTheSheetBackInTheSameShapeAndInAnother)
{
    // Same shape: only (0, 0) was filled and changed; cells never shown keep their entries.
    table->FillCell(0, 0);
    sheet.GetCell(0, 0)->SetAsString("new");
    table->MarkChanged();
    table->Store("A", true);
    EXPECT_FALSE(table->IsChanged());
    EXPECT_EQ(stored(0, 0, 0), "new");
    EXPECT_EQ(stored(0, 2, 1), "ar1c2");
    EXPECT_EQ(document.Base().Tables[0].HasTitles, 1);
    EXPECT_EQ(document.Base().Tables[0].Name, "A");

    // Another shape: the entries move with it, so every cell is filled before the store; a
    // cell never shown keeps its text at its new position.
    table->Show(0, false);
    table->FillCell(0, 0);
    sheet.SetColCount(4);
    table->MarkChanged();
    table->Store("A", false);
    const TTableObj& t = document.Base().Tables[0];
    EXPECT_EQ(t.ColCount, 4);
    EXPECT_EQ(t.RowCount, 2);
    EXPECT_EQ(t.HasTitles, 0);
    EXPECT_EQ(stored(0, 0, 0), "new");
    EXPECT_EQ(stored(0, 2, 1), "ar1c2");
    EXPECT_EQ(stored(0, 3, 1), "");

    // A table never stored gets its entries.
    table->Show(2, false);
    EXPECT_TRUE(table->NeedsStore());
    table->Store("C", false);
    EXPECT_TRUE(document.Base().Lists[2]);
    EXPECT_FALSE(table->NeedsStore());
}

TEST_F(ShownTableTest, NeedsAStoreAfterAChangeForANewTableOrFixedLengths)
{
    struct Case {
        const char* name;
        int slot;
        bool changed;
        TStorageMode mode;
        bool needs;
    };
    const Case cases[] = {
        { "stored, unchanged", 0, false, TStorageMode::Ordinary, false },
        { "stored, changed", 0, true, TStorageMode::Ordinary, true },
        { "never stored", 2, false, TStorageMode::Ordinary, true },
        { "fixed lengths cut texts as they are stored", 0, false, TStorageMode::FixedLength, true },
    };
    for (const Case& c : cases) {
        document.Base().StorageMode = c.mode;
        table->Show(c.slot, false);
        table->SetChanged(c.changed);
        EXPECT_EQ(table->NeedsStore(), c.needs) << c.name;
    }
}

TEST_F(ShownTableTest, RecordsUndoStepsOfTheShownTableAndMarksTheChange)
{
    table->Show(1, false);
    table->FillAll();
    document.SetModified(false);
    table->RecordCells(TXLRect(0, 0, 2, 1));
    EXPECT_EQ(undoChanges, 1);
    ASSERT_GE(table->Undo().Undo.Index, 0);
    EXPECT_TRUE(table->IsChanged());
    EXPECT_TRUE(document.IsModified());

    // The step belongs to table 1: undone, its cells come back into the sheet.
    sheet.GetCell(1, 0)->SetAsString("changed");
    UndoCells(document.Base(), sheet, table->Undo());
    EXPECT_EQ(shown(1, 0), "br0c1");

    // Emptied lists mark nothing.
    table->SetChanged(false);
    document.SetModified(false);
    table->ClearUndo();
    EXPECT_EQ(table->Undo().Undo.Index, -1);
    EXPECT_EQ(table->Undo().Redo.Index, -1);
    EXPECT_FALSE(table->IsChanged());
    EXPECT_FALSE(document.IsModified());

    // Cells recorded into lists of a command's own leave the table's lists as they are.
    const int before = undoChanges;
    TUndoLists pending;
    table->RecordCells(TXLRect(0, 0, 1, 1), pending);
    EXPECT_EQ(undoChanges, before + 1);
    EXPECT_GE(pending.Undo.Index, 0);
    EXPECT_EQ(table->Undo().Undo.Index, -1);
    EXPECT_FALSE(table->IsChanged());
}

TEST_F(ShownTableTest, ShowingLastsWhileAScopeLivesAndTheSheetIsUnhookedAtTheEnd)
{
    EXPECT_FALSE(table->IsShowing());
    {
        const TShownTable::TShowing outer(*table);
        {
            const TShownTable::TShowing inner(*table);
            EXPECT_TRUE(table->IsShowing());
        }
        EXPECT_TRUE(table->IsShowing());
    }
    EXPECT_FALSE(table->IsShowing());

    table->StartBackgroundFill();
    table.reset();
    EXPECT_FALSE(sheet.OnFillCell);
    EXPECT_EQ(sheet.FillState, TXLFillState::Stop);
    // A cell asked for now stays as it is instead of reaching the table that is gone.
    sheet.FillCell(0, 0);
    EXPECT_FALSE(filled(0, 0));
}
