// Commands run with no window: the file, undo, table and application commands over a bare sheet, its shown
// table, a recording view and the document session (FakeEditorView.h), their questions answered
// by the sandbox's scripted prompts.
#include "ApplicationCommands.h"
#include "EditorSandbox.h"
#include "FakeEditorView.h"
#include "FileCommands.h"
#include "TableCommands.h"
#include "UndoCommands.h"

#include "AnsiText.h"
#include "XLCell.h"

#include <QFileInfo>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Reads a cell the way the commands see it: FillCell on the shown table comes first, then the
// sheet's cell is read. putText takes the same two steps before a write, so both helpers reach a
// cell by one path.
AnsiString cellText(WindowlessCommands& w, int col, int row)
{
    w.table.FillCell(col, row);
    return w.sheet.GetCell(col, row)->GetAsString();
}

void putText(WindowlessCommands& w, int col, int row, const AnsiString& text)
{
    w.table.FillCell(col, row);
    w.sheet.GetCell(col, row)->SetAsString(text);
}

// True as soon as any slot of EditorWindows is set. Each test ends with it to show that the
// commands ran without creating an editor window.
bool anyWindow()
{
    for (const auto& slot : EditorWindows)
        if (slot)
            return true;
    return false;
}

} // namespace

// The first session saves under a new name. Afterwards the document has that file name, is no
// longer modified, and the view has remembered the file. A second, changed session then opens the
// file and finds the saved cell.
TEST_F(EditorSandbox, SaveAsAndOpenRunWithNoWindow)
{
    WindowlessCommands w;
    putText(w, 1, 2, "kept");
    w.table.MarkChanged();
    w.document.SetModified(true);
    const QString file = path(QStringLiteral("saved.mb"));
    // Scripted answer for the next save dialog: this file, with the WithFormatting filter.
    prompts.saveNames.emplace_back(file, SaveFilter::WithFormatting);
    w.Run([](TCommandContext& c) { EXPECT_TRUE(SaveDocumentAs(c)); });
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(w.document.FileName(), file);
    EXPECT_FALSE(w.document.IsModified());
    EXPECT_EQ(w.view.remembered, QStringList { file });

    // Another document, changed: Open asks about the changes first, then shows the chosen file.
    WindowlessCommands other;
    other.document.SetModified(true);
    // Answering No to the one save question drops the second session's changes unsaved. The open
    // dialog then returns the file saved above.
    prompts.saveAnswers = { SaveAnswer::No };
    prompts.openNames = { file };
    other.Run(OpenDocument);
    EXPECT_EQ(prompts.askSaveCount, 1);
    EXPECT_EQ(other.document.FileName(), file);
    // The saved document holds a single table, so the view shows one tab, and the start page is
    // hidden.
    EXPECT_EQ(other.view.tabs, QStringList { QStringLiteral("Таблица 1") });
    EXPECT_EQ(cellText(other, 1, 2), "kept");
    EXPECT_FALSE(other.view.startPageVisible);
    EXPECT_EQ(other.view.remembered, QStringList { file });
    EXPECT_FALSE(anyWindow());
}

// Both save commands return false before any dialog is counted. The view's watchCalls list also
// stays empty.
TEST_F(EditorSandbox, SaveIsRefusedByAReadOnlyViewWithNoDialog)
{
    WindowlessCommands w;
    w.view.readOnly = true;
    w.Run([](TCommandContext& c) { EXPECT_FALSE(SaveDocument(c)); });
    w.Run([](TCommandContext& c) { EXPECT_FALSE(SaveDocumentAs(c)); });
    EXPECT_EQ(prompts.saveDialogs, 0);
    EXPECT_TRUE(w.view.watchCalls.empty());
}

// The document is locked with the password "secret". The first ToggleEditLock gets the scripted
// wrong password, so the view stays read-only. The second gets the right one and clears read-only.
// Each run asks exactly once, which makes two prompts in all.
TEST_F(EditorSandbox, OnlyTheEditPasswordMakesAReadOnlyViewEditable)
{
    WindowlessCommands w;
    w.document.Lock("secret", true);
    w.view.readOnly = true;
    prompts.passwords = { QStringLiteral("wrong") };
    w.Run(ToggleEditLock);
    EXPECT_TRUE(w.view.readOnly);
    prompts.passwords = { QStringLiteral("secret") };
    w.Run(ToggleEditLock);
    EXPECT_FALSE(w.view.readOnly);
    EXPECT_EQ(prompts.passwordPrompts, 2);
}

// The text "longer than three" has 17 characters against a field length of 3, so switching to
// fixed length raises one cut question. Cancelling it leaves the storage mode Ordinary in both the
// base and the view. The document stays unmodified and the text is not cut.
TEST_F(EditorSandbox, ACancelledFixedLengthSwitchKeepsTheMethodBefore)
{
    WindowlessCommands w;
    w.defaultFieldLength = 3;
    putText(w, 0, 0, "longer than three");
    prompts.cutAnswers = { CutAnswer::Cancel };
    w.Run(UseFixedLengthStorage);
    EXPECT_EQ(prompts.cutQuestions.size(), 1);
    EXPECT_EQ(w.document.Base().StorageMode, TStorageMode::Ordinary);
    EXPECT_EQ(w.view.storageShown, TStorageMode::Ordinary);
    EXPECT_FALSE(w.document.IsModified());
    EXPECT_EQ(cellText(w, 0, 0), "longer than three");
}

TEST_F(EditorSandbox, UndoAndRedoTakeTheShownTablesStepsWithNoWindow)
{
    WindowlessCommands w;
    putText(w, 2, 3, "before");
    // Records cell (2, 3) while it still says "before". That recorded step is what Undo puts back.
    w.table.RecordCells(TXLRect::Cell(2, 3));
    putText(w, 2, 3, "after");

    w.view.readOnly = true;
    w.Run(Undo);
    EXPECT_EQ(cellText(w, 2, 3), "after") << "a read-only view takes nothing back";

    w.view.readOnly = false;
    w.Run(Undo);
    EXPECT_EQ(cellText(w, 2, 3), "before");
    // After the one recorded step is undone, the undo index drops below zero: nothing is left to
    // undo.
    EXPECT_LT(w.table.Undo().Undo.Index, 0);
    w.Run(Redo);
    EXPECT_EQ(cellText(w, 2, 3), "after");
    EXPECT_TRUE(w.document.IsModified());
    EXPECT_FALSE(anyWindow());
}

// The session starts with one table. Adding one leaves the current tab at 0. Moving the shown
// table right also moves its stored cell list: slot 1 is filled and slot 0 becomes null.
// ShowPreviousTable at index 0 switches nowhere, so switchedTo records only 0 and then 1.
TEST_F(EditorSandbox, TablesAreAddedRenamedMovedAndDeletedWithNoWindow)
{
    WindowlessCommands w;
    w.view.readOnly = true;
    w.Run(AddTable);
    EXPECT_EQ(w.document.TableCount(), 1) << "a read-only view adds no table";

    w.view.readOnly = false;
    w.Run(AddTable);
    EXPECT_EQ(w.document.TableCount(), 2);
    EXPECT_EQ(w.view.tabs, (QStringList { QStringLiteral("Таблица 1"), QStringLiteral("Таблица 2") }));
    EXPECT_EQ(w.view.currentTab, 0);
    EXPECT_TRUE(w.document.IsModified());

    prompts.texts = { QStringLiteral("Цены") };
    w.Run(RenameTable);
    EXPECT_EQ(w.view.tabs.value(0), QStringLiteral("Цены"));
    EXPECT_EQ(fromAnsi(w.document.Base().Tables[0].Name), QStringLiteral("Цены"));

    // The shown table is stored under its caption and moves with it; the sheet still shows it.
    putText(w, 1, 1, "moved");
    w.table.MarkChanged();
    w.Run(MoveTableRight);
    EXPECT_EQ(w.view.tabs, (QStringList { QStringLiteral("Таблица 2"), QStringLiteral("Цены") }));
    EXPECT_EQ(w.view.currentTab, 1);
    EXPECT_EQ(w.table.Index(), 1);
    ASSERT_NE(w.document.Base().Lists[1], nullptr);
    EXPECT_EQ(fromAnsi(w.document.Base().Tables[1].Name), QStringLiteral("Цены"));
    EXPECT_EQ(w.document.Base().Lists[0], nullptr);
    w.Run(MoveTableRight);
    EXPECT_EQ(w.table.Index(), 1) << "the last table has no right neighbour";

    w.Run(ShowPreviousTable);
    w.Run(ShowPreviousTable);
    w.Run(ShowNextTable);
    EXPECT_EQ(w.view.switchedTo, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(cellText(w, 1, 1), "moved");

    prompts.yesNo = { true };
    // With two tables the scripted yes deletes the shown one, which is "Цены" at index 1. The view
    // then switches to the remaining tab at 0.
    w.Run(DeleteTable);
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(w.view.tabs, QStringList { QStringLiteral("Таблица 2") });
    EXPECT_EQ(w.view.switchedTo.back(), 0);
    EXPECT_EQ(w.document.TableCount(), 1);
    w.Run(DeleteTable);
    EXPECT_EQ(prompts.questions.size(), 1) << "the last table is not offered for deletion";
    EXPECT_FALSE(anyWindow());
}

// The sheet starts with 10 rows and 5 columns. Inserting at current row 1 shifts the text from row
// 2 to row 3, redisplays table 0 and leaves the current cell where it was.
TEST_F(EditorSandbox, RowsAreInsertedAndDeletedInTheStoredTableWithNoWindow)
{
    WindowlessCommands w;
    putText(w, 0, 2, "third");
    w.table.MarkChanged();
    w.view.currentCell = QPoint(0, 1);
    w.Run(InsertRow);
    EXPECT_EQ(w.sheet.RowCount(), 11);
    EXPECT_EQ(cellText(w, 0, 3), "third");
    EXPECT_EQ(w.view.tablesShown.back(), 0);
    EXPECT_EQ(w.view.currentCell, QPoint(0, 1));
    EXPECT_TRUE(w.document.IsModified());

    // Cell (4, 10) is the last column and last row of the 11 × 5 sheet. After one row and one
    // column are deleted, the current cell is pulled back to (3, 9).
    w.view.currentCell = QPoint(4, 10);
    w.Run(DeleteRow);
    w.Run(DeleteColumn);
    EXPECT_EQ(w.sheet.RowCount(), 10);
    EXPECT_EQ(w.sheet.ColCount(), 4);
    EXPECT_EQ(w.view.currentCell, QPoint(3, 9)) << "the current cell stays inside the smaller table";
    EXPECT_EQ(cellText(w, 0, 3), "third");
}

TEST_F(EditorSandbox, TheApplicationCommandsAskTheViewForTheWindowsDialogs)
{
    WindowlessCommands w;
    // Each application command only asks the view to act. The first two open a script editor with
    // the matching start, and EditFunctionLibrary shows the function library once. None of them
    // marks the document modified.
    w.Run(NewApplication);
    w.Run(OpenApplication);
    w.Run(EditFunctionLibrary);
    EXPECT_EQ(w.view.scriptEditors,
        (std::vector<TScriptEditorStart> { TScriptEditorStart::NewApplication, TScriptEditorStart::OpenApplication }));
    EXPECT_EQ(w.view.functionLibraryShown, 1);
    EXPECT_FALSE(w.document.IsModified());
    EXPECT_FALSE(anyWindow());
}
