// The user function library in the editor: application buttons and Data menu items built from
// the library file in every window, their runs through the real engine, and the library dialog.
#include "EditorSandbox.h"
#include "EngineHostEnvironment.h"

#include "Compile.h"
#include "FunctionLibrary.h"
#include "FunctionLibraryEntries.h"
#include "FunctionLibraryFile.h"
#include "ObjectLookup.h"
#include "ScriptEditorPrompts.h"
#include "ScriptEditorWindow.h"
#include "ScriptForm.h"
#include "ScriptMemo.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace ql;
using namespace ql::kelmo;

namespace {

// The library of the checks: entry 0 with two names and a flag, entry 1 without a flag (it
// serves formulas only), entry 2 with one name whose script writes a formula into a cell.
TArrayList checksLibrary()
{
    TArrayList library;
    // Each entry is a name list split on ';', a script and the flag; the first test shows
    // "Report;Print" captioned "Report" on its button, with both names in its drop-down, and
    // $namefunc . ':' . $paramcount giving "Print:0" when "Print" runs.
    AddLibraryEntry(library, { "Report;Print", "setgridcell(0, 0, $namefunc . ':' . $paramcount);", true });
    // Each parameter has its double quotes trimmed before the two are added, so =sum(#C0R0;#C1R0)
    // over the texts 5 and 7 gives 12 in the first test.
    AddLibraryEntry(library, { "sum", "echo trim($param1, '\"') + trim($param2, '\"');", false });
    AddLibraryEntry(library, { "Solo", "setgridcell(1, 0, '=1+2');", true });
    return library;
}

// The library file is written before startMain, so the window builds its buttons and Data menu
// items from it when it starts. The helpers below look those commands up the way the tests compare
// them, in toolbar and menu order.
class AppButtons : public EngineSandbox {
protected:
    // The failed-save test puts a folder named Func.mb in dir.path() to block this file, so both
    // names point at the same place.
    QString libraryFile() const { return path(QStringLiteral("Func.mb")); }

    void writeLibrary(TArrayList library) { ASSERT_TRUE(SaveBase(libraryFile(), library, false)); }

    // Only actions whose object name starts with "AppButton" are kept, so any other action on the
    // second toolbar is left out of the counts and captions.
    static QList<QAction*> appButtons(TFormEditBase1& w)
    {
        QList<QAction*> buttons;
        for (QAction* a : w.ToolBarEditBase2->actions())
            if (a->objectName().startsWith(QStringLiteral("AppButton")))
                buttons << a;
        return buttons;
    }
    // Every action of FormulaMenu is returned, so the tests' counts of 2 and 0 take the menu to
    // hold the library items alone.
    static QList<QAction*> formulaItems(TFormEditBase1& w) { return w.Menu(QStringLiteral("FormulaMenu"))->actions(); }
    static QStringList captions(const QList<QAction*>& items)
    {
        QStringList texts;
        for (QAction* a : items)
            texts << a->text();
        return texts;
    }
    // FindCell creates nothing, so a cell that was never written reads as an empty string, the
    // same as a blank one.
    static std::string text(TFormEditBase1& w, int col, int row)
    {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        return cell ? cell->GetAsString() : std::string();
    }
    // A missing or unreadable file gives an empty array, so the byte comparisons still run instead
    // of failing here.
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(AppButtons, FlaggedEntriesBecomeButtonsAndDataMenuItemsThatRunTheirScripts)
{
    writeLibrary(checksLibrary());
    TFormEditBase1* w = startMain();
    w->Table().FillAll();

    const QList<QAction*> buttons = appButtons(*w);
    // Only the flagged entries 0 and 2 become buttons; the unflagged "sum" gets none.
    ASSERT_EQ(captions(buttons), QStringList({ QStringLiteral("Report"), QStringLiteral("Solo") }));
    ASSERT_NE(buttons[0]->menu(), nullptr);
    EXPECT_EQ(
        captions(buttons[0]->menu()->actions()), QStringList({ QStringLiteral("Report"), QStringLiteral("Print") }));
    // A single name gives a plain button with no drop-down.
    EXPECT_EQ(buttons[1]->menu(), nullptr);
    auto* tool = qobject_cast<QToolButton*>(w->ToolBarEditBase2->widgetForAction(buttons[0]));
    ASSERT_NE(tool, nullptr);
    // InstantPopup makes a press open the drop-down, which fits the later check that triggering
    // the button itself writes nothing.
    EXPECT_EQ(tool->popupMode(), QToolButton::InstantPopup);

    const QList<QAction*> items = formulaItems(*w);
    ASSERT_EQ(captions(items), QStringList({ QStringLiteral("Report"), QStringLiteral("Solo") }));
    ASSERT_NE(items[0]->menu(), nullptr);
    EXPECT_EQ(
        captions(items[0]->menu()->actions()), QStringList({ QStringLiteral("Report"), QStringLiteral("Print") }));
    EXPECT_TRUE(items[0]->isEnabled());
    // The "Tag" property is the entry's position in the whole library, not among the buttons: Solo
    // is 2 even though the unflagged entry 1 sits before it.
    for (QAction* a : buttons + items)
        EXPECT_EQ(a->property("Tag").toInt(), a == buttons[1] || a == items[1] ? 2 : 0);

    // The button with a drop-down runs nothing itself.
    buttons[0]->trigger();
    EXPECT_EQ(text(*w, 0, 0), "");
    // "Print" of the drop-down: the script sees its own name and no parameters.
    buttons[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(text(*w, 0, 0), "Print:0");
    items[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(text(*w, 0, 0), "Report:0");
    // After the runs the window's change record is empty and not recording, so a run leaves
    // nothing behind in it.
    EXPECT_TRUE(w->Changes().Entries().isEmpty());
    EXPECT_FALSE(w->Changes().IsRecording());

    // A formula the script wrote is evaluated after the run.
    items[1]->trigger();
    EXPECT_EQ(text(*w, 1, 0), "3");
    EXPECT_EQ(w->XLSheet1->FindCell(1, 0)->GetFormula(), "=1+2");

    // The unflagged entry has no command but serves formulas.
    w->XLSheet1->GetCell(0, 0)->SetAsString("5");
    w->XLSheet1->GetCell(1, 0)->SetAsString("7");
    // #C0R0 and #C1R0 address column then row, so they name the 5 and the 7 written just above.
    w->XLSheet1->GetCell(2, 2)->SetAsString("=sum(#C0R0;#C1R0)");
    ASSERT_TRUE(w->EvaluateCell(2, 2, false, false));
    EXPECT_EQ(text(*w, 2, 2), "12");
}

TEST_F(AppButtons, EveryWindowsCommandsAreRebuiltOnceWithoutDuplicates)
{
    writeLibrary(checksLibrary());
    TFormEditBase1* main = startMain();
    auto* second = new TFormEditBase1(1);
    for (TFormEditBase1* w : { main, second }) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Two buttons and two items in each window show that each window loads the library once
        // and that nothing is added twice.
        EXPECT_EQ(appButtons(*w).size(), 2);
        EXPECT_EQ(formulaItems(*w).size(), 2);
    }
    // A library without flagged entries takes every window's commands away.
    TArrayList plain;
    AddLibraryEntry(plain, { "sum", "echo 1;", false });
    writeLibrary(std::move(plain));
    // The static reload rebuilds the commands of both windows in one call.
    TFormEditBase1::LoadFunctionLibrary();
    for (TFormEditBase1* w : { main, second }) {
        EXPECT_TRUE(appButtons(*w).isEmpty());
        EXPECT_TRUE(formulaItems(*w).isEmpty());
        // FAppCommands is cleared as well, not only the widgets.
        EXPECT_TRUE(w->FAppCommands.empty());
    }
    // Without a library file the library is empty and the commands stay as they were.
    writeLibrary(checksLibrary());
    // This reload gives both windows their two buttons back before the file is removed, so the
    // count checked below comes from it and not from the start.
    TFormEditBase1::LoadFunctionLibrary();
    ASSERT_TRUE(QFile::remove(libraryFile()));
    TFormEditBase1::LoadFunctionLibrary();
    // With the file gone the library holds no entries, while the second window keeps the buttons
    // it already had.
    EXPECT_EQ(LibraryEntryCount(FunctionLibrary()), 0);
    EXPECT_EQ(appButtons(*second).size(), 2);
}

TEST_F(AppButtons, AddAndOkWritesTheLibraryAndRebuildsTheCommands)
{
    TFormEditBase1* w = startMain();
    ASSERT_FALSE(QFile::exists(libraryFile()));
    {
        // The dialog lives in its own block, so it is destroyed before the file is read back.
        TScriptForm form(w);
        EXPECT_EQ(form.ListBox1->count(), 0);
        form.Edit1->setText(QStringLiteral("Hello"));
        form.Memo1->setPlainText(QStringLiteral("setgridcell(0, 1, 'hi');\nsetgridcell(0, 2, $namefunc);"));
        form.AddBtnCheckBox->setChecked(true);
        // Adding clears the name, the script and the checkbox, ready for the next entry, as the
        // checks below show.
        form.AddButtonClick();
        EXPECT_EQ(form.ListBox1->count(), 1);
        EXPECT_TRUE(form.Edit1->text().isEmpty());
        EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
        EXPECT_FALSE(form.AddBtnCheckBox->isChecked());
        form.OkButtonClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    TArrayList onDisk;
    ASSERT_TRUE(LoadBase(libraryFile(), onDisk, AnsiString()));
    // A saved library has three tables and storage mode 0; CheckLibraryConsistency gives an empty
    // string when nothing is wrong.
    EXPECT_EQ(onDisk.TableCount, 3);
    EXPECT_EQ(onDisk.StorageMode, TStorageMode(0));
    EXPECT_EQ(CheckLibraryConsistency(onDisk), "");
    EXPECT_EQ(LibraryEntryAt(onDisk, 0).Name, "Hello");
    // The memo's "\n" line break is stored as "\r\n".
    EXPECT_EQ(LibraryEntryAt(onDisk, 0).Script, "setgridcell(0, 1, 'hi');\r\nsetgridcell(0, 2, $namefunc);");
    EXPECT_TRUE(LibraryEntryAt(onDisk, 0).InMenu);
    EXPECT_FALSE(QFile::exists(IndexFileName(libraryFile())));

    // The reloaded library gave the window its command.
    ASSERT_EQ(captions(appButtons(*w)), QStringList({ QStringLiteral("Hello") }));
    w->Table().FillAll();
    appButtons(*w)[0]->trigger();
    EXPECT_EQ(text(*w, 0, 1), "hi");
    // $namefunc is the button's name, "Hello", written into row 2.
    EXPECT_EQ(text(*w, 0, 2), "Hello");
}

TEST_F(AppButtons, CancelAfterAnAddLeavesTheFileButFormulasSeeTheEntry)
{
    writeLibrary(checksLibrary());
    TFormEditBase1* w = startMain();
    const QByteArray before = bytesOf(libraryFile());
    {
        TScriptForm form(w);
        EXPECT_EQ(form.ListBox1->count(), 3);
        form.Edit1->setText(QStringLiteral("twice"));
        form.Memo1->setPlainText(QStringLiteral("echo 2 * trim($param1, '\"');"));
        // Adding puts "twice" into the library in memory at once; Cancel then writes nothing, as
        // the unchanged bytes below show.
        form.AddButtonClick();
        form.CancelButtonClick();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(bytesOf(libraryFile()), before);
    w->Table().FillAll();
    w->XLSheet1->GetCell(3, 3)->SetAsString("=twice(21)");
    ASSERT_TRUE(w->EvaluateCell(3, 3, false, false));
    // "twice" trims the quotes from its parameter and doubles it: 2 * 21 = 42.
    EXPECT_EQ(text(*w, 3, 3), "42");
    // Until the library is read again.
    TFormEditBase1::LoadFunctionLibrary();
    EXPECT_FALSE(FindLibraryEntry(FunctionLibrary(), "twice").has_value());
}

TEST_F(AppButtons, TheListMapsRowsToEntriesPastANamelessEntry)
{
    TArrayList library;
    AddLibraryEntry(library, { "first", "echo 1;", false });
    AddLibraryEntry(library, { "", "echo 'nameless';", false });
    AddLibraryEntry(library, { "third", "echo 3;", true });
    writeLibrary(std::move(library));
    TFormEditBase1* w = startMain();
    TScriptForm form(w);
    // The nameless entry gets no row, so the two rows stand for entries 0 and 2.
    ASSERT_EQ(form.ListBox1->count(), 2);
    EXPECT_EQ(form.RowEntries(), (std::vector<int> { 0, 2 }));

    form.ListBox1->setCurrentRow(1);
    // Choosing row 1 loads entry 2's name, script and flag into the fields.
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("third"));
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("echo 3;"));
    EXPECT_TRUE(form.AddBtnCheckBox->isChecked());
    form.Edit1->setText(QStringLiteral("renamed"));
    form.ReNameButtonClick();
    EXPECT_EQ(form.ListBox1->item(1)->text(), QStringLiteral("renamed"));
    const TArrayList& lib = FunctionLibrary();
    // Renaming row 1 reaches entry 2 through RowEntries and leaves the nameless entry 1 untouched.
    EXPECT_EQ(LibraryEntryAt(lib, 1).Name, "");
    EXPECT_EQ(LibraryEntryAt(lib, 1).Script, "echo 'nameless';");
    EXPECT_EQ(LibraryEntryAt(lib, 2).Name, "renamed");

    // An entry added after that is the row's entry too.
    form.Edit1->setText(QStringLiteral("fourth"));
    form.AddButtonClick();
    // The entry added after that is appended as entry 3 and gets row 2.
    EXPECT_EQ(form.RowEntries(), (std::vector<int> { 0, 2, 3 }));
    // Without a selection "Изменить" changes nothing.
    form.ListBox1->setCurrentRow(-1);
    // With row -1 there is no entry to rename, so "nowhere" never reaches the library.
    form.Edit1->setText(QStringLiteral("nowhere"));
    form.ReNameButtonClick();
    EXPECT_FALSE(LibraryHasName(lib, "nowhere"));
}

TEST_F(AppButtons, SyncAddsOnlyNamesTheLibraryLacks)
{
    TArrayList library;
    AddLibraryEntry(library, { "sum", "echo 'own';", false });
    writeLibrary(std::move(library));
    TArrayList other;
    // "SUM" counts as the "sum" the library already has, so it is not added and the library's own
    // script stays; only "avg" comes in.
    AddLibraryEntry(other, { "SUM", "echo 'theirs';", true });
    AddLibraryEntry(other, { "avg", "echo 'avg';", true });
    ASSERT_TRUE(SaveBase(path(QStringLiteral("other.mb")), other, false));

    TFormEditBase1* w = startMain();
    TScriptForm form(w);
    // The prompts' openNames queue gives the file name the open dialog would have asked for.
    prompts.openNames.push_back(path(QStringLiteral("other.mb")));
    form.SinhButtonClick();
    ASSERT_EQ(form.ListBox1->count(), 2);
    EXPECT_EQ(form.ListBox1->item(1)->text(), QStringLiteral("avg"));
    EXPECT_EQ(LibraryEntryAt(FunctionLibrary(), 0).Script, "echo 'own';");

    // A second time nothing is added; a file that is no base is reported.
    prompts.openNames.push_back(path(QStringLiteral("other.mb")));
    form.SinhButtonClick();
    EXPECT_EQ(form.ListBox1->count(), 2);
    QFile junk(path(QStringLiteral("junk.mb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no base");
    junk.close();
    prompts.openNames.push_back(path(QStringLiteral("junk.mb")));
    form.SinhButtonClick();
    // A file that is not a base gives a single message and leaves the list as it was.
    EXPECT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(form.ListBox1->count(), 2);
}

// A library that no longer reads whole is loaded as far as it goes and reported once, naming
// the file and the copy kept beside it before anything can write over it.
TEST_F(AppButtons, ADamagedLibraryIsReportedOnceWithItsCopy)
{
    writeLibrary(checksLibrary());
    const QByteArray whole = bytesOf(libraryFile());
    // The last 12 bytes are cut, so the file no longer reads whole.
    const QByteArray cut = whole.left(whole.size() - 12);
    {
        QFile file(libraryFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(cut), cut.size());
    }
    const QString kept = DamagedLibraryCopyName(libraryFile());
    startMain();
    ASSERT_EQ(prompts.messages.size(), 1U);
    const QString said = prompts.messages[0].second;
    // Both paths appear with native separators, as the message shows them.
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(libraryFile()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << said.toStdString();
    // The copy holds the damaged bytes exactly as they were found.
    EXPECT_EQ(bytesOf(kept), cut);
    // Every window loads the library; the damage is told once.
    auto* second = new TFormEditBase1(1);
    // The second window loads the library again but adds no second message.
    EXPECT_EQ(prompts.messages.size(), 1U);
    delete second;
}

TEST_F(AppButtons, AFailedSaveSaysSoAndKeepsTheDialogAndItsEntries)
{
    TFormEditBase1* w = startMain();
    // A folder where the library file should go: it cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Func.mb")));
    TScriptForm form(w);
    form.Edit1->setText(QStringLiteral("kept"));
    form.AddButtonClick();
    // The save fails because a folder stands where the file should be; the dialog is not accepted
    // and the entry stays in the library in memory.
    form.OkButtonClick();
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_TRUE(prompts.messages[0].second.contains(QStringLiteral("не сохранена")));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(LibraryHasName(FunctionLibrary(), "kept"));
}

TEST_F(AppButtons, TheMenuCommandShowsTheDialogModally)
{
    writeLibrary(checksLibrary());
    TFormEditBase1* w = startMain();
    QAction* command = w->Action(QStringLiteral("CreateFormulaMenu"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    QStringList listed;
    // The command opens the dialog modally, so this zero-delay timer fires inside the dialog's
    // loop, lists its rows and cancels it; with no modal TScriptForm it does nothing and listed
    // stays empty.
    QTimer::singleShot(0, [&listed] {
        auto* form = qobject_cast<TScriptForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        for (int i = 0; i < form->ListBox1->count(); ++i)
            listed << form->ListBox1->item(i)->text();
        form->CancelButtonClick();
    });
    command->trigger();
    // The dialog lists whole name lists, including the unflagged "sum".
    EXPECT_EQ(listed, QStringList({ QStringLiteral("Report;Print"), QStringLiteral("sum"), QStringLiteral("Solo") }));
}

// The script editor opened from the window: formulas its scripts wrote into the grid are
// evaluated once it closes.
TEST_F(AppButtons, TheScriptEditorsCellChangesAreEvaluatedWhenItCloses)
{
    TFormEditBase1* w = startMain();
    w->Table().FillAll();
    // The fake prompts keep the editor from waiting on a user: save questions are discarded, no
    // file name is given and messages are dropped.
    ide::ScriptEditorPrompts fake = ide::ScriptEditorPrompts::Dialogs();
    fake.AskSave = [](QWidget*, const QString&) { return ide::SaveChoice::Discard; };
    fake.OpenFileName = [](QWidget*, const QString&) { return QString(); };
    fake.ShowMessage = [](QWidget*, const QString&, const QString&) {};
    ide::SetScriptEditorPrompts(fake);
    bool ran = false;
    // ran is checked right after the trigger, so the trigger returns only after an event loop has
    // run this timer and the editor has closed.
    QTimer::singleShot(0, [&ran] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<ide::TFormEditorRunAndCompile*>(top);
            if (!editor || !editor->isVisible())
                continue;
            editor->MemoEditorCompileAndRun1->setText(QStringLiteral("<? setgridcell(2, 2, '=2+3'); ?>"));
            editor->RunToolEditorCompileAndRunClick();
            ran = true;
            editor->close();
        }
    });
    w->Action(QStringLiteral("CreateExeMenu"))->trigger();
    // The real prompts are restored before any ASSERT can end the test.
    ide::SetScriptEditorPrompts(ide::ScriptEditorPrompts::Dialogs());
    ASSERT_TRUE(ran);
    // The formula written in the editor is evaluated once it closes, giving 5.
    EXPECT_EQ(text(*w, 2, 2), "5");
    EXPECT_EQ(w->XLSheet1->FindCell(2, 2)->GetFormula(), "=2+3");
    EXPECT_TRUE(w->Changes().Entries().isEmpty());
    EXPECT_FALSE(w->Changes().IsRecording());
}

} // namespace
