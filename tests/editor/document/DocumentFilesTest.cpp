// A window's document files: opening with passwords and the edit lock, saving under the two
// filters, the index option, the read-only view, failed opens and saves, and the storage
// method with its data lengths. Every base is written by our own writer into the test's folder.
#include "EditorSandbox.h"
#include "WindowCommands.h"
#include "FileCommands.h"

#include "ColorToolButton.h"
#include "SystemKeys.h"
#include "TableFunc.h"
#include "TestSupport.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <map>
#include <set>
#include <unistd.h>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Describes one base for writeBase to produce; the defaults give a single table named "T0" in the
// shared-formats storage mode, with no password and no edit lock.
struct BaseSpec {
    // Number of tables writeBase fills; each gets the same 3 x 2 layout and a name made of
    // NamePrefix and its index, so two tables with prefix "P" become "P0" and "P1".
    int Tables = 1;
    // Stored as the base's single password; together with EditLock it is the edit password rather
    // than an access one, as the fixture and lock tests read it back.
    AnsiString Password;
    bool EditLock = false;
    // With FixedLength, writeBase also sets the data lengths and the per-column field lengths that
    // this mode carries.
    TStorageMode Mode = TStorageMode::SharedFormats;
    AnsiString NamePrefix = "T";
};

// Tables of 3 x 2 cells with titles; cell i of table t holds "t<t>c<i>".
void writeBase(const QString& file, const BaseSpec& spec)
{
    TArrayList base;
    base.TableCount = spec.Tables;
    base.WithFormatting = 1;
    base.StorageMode = spec.Mode;
    base.Password = spec.Password;
    // Stored as 0 or 1, the same values the fixture test later compares ReadOnlyLock against.
    base.ReadOnlyLock = spec.EditLock ? 1 : 0;
    // Only the fixed-length mode gets explicit data lengths; the mode-2 test expects the
    // DefaultFieldLength of 20 set here to survive an open and a save.
    if (spec.Mode == TStorageMode::FixedLength) {
        base.DefaultFieldLength = 20;
        base.FontNameLength = 32;
        base.FormatLength = 16;
        base.FormulaLength = 64;
        base.HintLength = 64;
        base.LinkLength = 64;
    }
    // Every table gets identical titles and cells apart from the table number, so tables are told
    // apart by the prefix in their name and the digit after "t" in each cell.
    for (int t = 0; t < spec.Tables; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = spec.NamePrefix + std::to_string(t);
        table.ColCount = 3;
        table.RowCount = 2;
        // ColCount times RowCount; the index i below runs over the same six cells row by row, so i
        // = 5 is column 2 of row 1 and holds "t<t>c5".
        table.CellCount = 6;
        table.HasTitles = 1;
        // The leading empty entry belongs to the corner before the column titles, so A, B and C
        // title columns 0 to 2; the mode-2 test reads "A" as the title of column 0 and finds it at
        // ColTitles index 1.
        table.ColTitles = { "", "A", "B", "C" };
        table.RowTitles = { "1", "2" };
        if (spec.Mode == TStorageMode::FixedLength)
            table.FieldLengths = { 5, 7, 9 };
        // The cells get no TGridObj, so they are of the plain kind, the same way the trailing-text
        // test leaves its Plain column without an object.
        for (int i = 0; i < 6; ++i)
            PutCell(base.Lists[size_t(t)], i, "t" + std::to_string(t) + "c" + std::to_string(i), true, true, nullptr);
    }
    // A fatal assertion inside a void helper returns only from the helper, so a failed write is
    // reported here while the calling test goes on.
    ASSERT_TRUE(SaveBase(file, base, false));
}

// Returns an empty array when the file cannot be opened, so before-and-after comparisons treat an
// unreadable file as one with no bytes.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the tab captions in order, for comparison with the table names written into the base.
QStringList tabTexts(const TFormEditBase1& w)
{
    QStringList texts;
    for (int i = 0; i < w.TabSet->count(); ++i)
        texts << w.TabSet->tabText(i);
    return texts;
}

// Calls FillCell before looking the cell up; a null result from FindCell reads as empty text.
// Negative coordinates reach the title rows and column, as the storage-mode tests do with -1 and
// -2.
AnsiString cellText(TFormEditBase1& w, int col, int row)
{
    w.XLSheet1->FillCell(col, row);
    TXLCell* cell = w.XLSheet1->FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString();
}

// Writes through the sheet cell the way a typed edit arrives; the tests then expect the document
// to count as modified.
void typeInto(TFormEditBase1& w, int col, int row, const AnsiString& text)
{
    w.XLSheet1->FillCell(col, row);
    w.XLSheet1->GetCell(col, row)->SetAsString(text);
}

// Looks the action up by object name; ASSERT_NE stops only this helper, so a missing item is
// reported with its name and nothing is triggered.
void click(TFormEditBase1& w, const char* item)
{
    QAction* action = w.Action(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// Compared with the title of each shown message and with the start of its body in the open and
// save failure tests.
const QString kLoadFailed = QString::fromUtf8("Не удалось загрузить данные.");
const QString kSaveFailed = QString::fromUtf8("Не удалось сохранить данные.");

} // namespace

// One row per fixture: what opening asks and shows, unlocking, and what Save writes.
TEST_F(EditorSandbox, FixturesOpenShowTheirStateAndSaveAsTheyCame)
{
    // One fixture per row: Spec is what is written, Passwords are queued answers to the access
    // prompt, ReadOnly is the state the window must open in.
    struct Case {
        const char* Name;
        BaseSpec Spec;
        std::vector<QString> Passwords; // answers to the prompt
        bool ReadOnly;
        // Reading the saved file: without a password, with this one (empty: not tried).
        bool OpensWithoutPassword;
        AnsiString OpensWith;
    };
    // Three specs beside the default: an access password, the edit lock with its own password, and
    // the fixed-length mode.
    BaseSpec pw;
    pw.Password = "pw";
    BaseSpec lock;
    lock.Password = "ed";
    lock.EditLock = true;
    BaseSpec fixed;
    fixed.Mode = TStorageMode::FixedLength;
    // The edit-lock row opens with no prompt yet its saved file is enciphered and reads back only
    // with systemKeyPhrase(), not with "ed"; the plain and mode-2 rows need no key at all.
    const std::vector<Case> cases = {
        { "plain", {}, {}, false, true, "" },
        { "password", pw, { QStringLiteral("pw") }, false, false, "pw" },
        { "editlock", lock, {}, true, false, systemKeyPhrase() },
        { "mode2", fixed, {}, false, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row writes its own file, named after the row, in the test's folder.
        const QString file = path(QString::fromLatin1(c.Name) + QStringLiteral(".mb"));
        writeBase(file, c.Spec);
        // The prompt counter is reset for each row before its answers are queued, so a row with no
        // answers expects zero prompts.
        prompts.passwordPrompts = 0;
        for (const QString& p : c.Passwords)
            prompts.passwords.emplace_back(p);

        // From the command line, as the main window opens its file.
        TFormEditBase1* w = startMain(file);
        // Each queued answer must be taken by exactly one prompt: one for the password row, none
        // for the others, and no message for any.
        EXPECT_EQ(prompts.passwordPrompts, int(c.Passwords.size()));
        EXPECT_TRUE(prompts.messages.empty());
        ASSERT_EQ(w->Document().FileName(), file);
        EXPECT_EQ(tabTexts(*w), QStringList { QStringLiteral("T0") });
        // Column 2 of row 1 is cell index 5, so this shows the first table's cells were read.
        EXPECT_EQ(cellText(*w, 2, 1), "t0c5");
        EXPECT_EQ(w->IsReadOnly(), c.ReadOnly);
        // The read-only state shows in several places: the tool action's Tag and caption, the Save
        // item, the Edit menu, the grid's oReadOnly option and the Bold button; each is checked
        // against c.ReadOnly.
        EXPECT_EQ(w->Action(QStringLiteral("ReadOnlyDocTool"))->property("Tag").toInt(), c.ReadOnly ? 1 : 0);
        EXPECT_EQ(w->Action(QStringLiteral("SaveDocMenu"))->isEnabled(), !c.ReadOnly);
        EXPECT_EQ(w->Menu(QStringLiteral("EditMenu"))->menuAction()->isEnabled(), !c.ReadOnly);
        EXPECT_EQ(w->StringGridTable->Options().Contains(oReadOnly), c.ReadOnly);
        EXPECT_EQ(w->ToolButton(QStringLiteral("BBold"))->isEnabled(), !c.ReadOnly);
        EXPECT_EQ(w->Action(QStringLiteral("ReadOnlyDocTool"))->text(),
            c.ReadOnly ? QString::fromUtf8("Разрешить редактирование") : QString::fromUtf8("Доступ только для чтения"));
        // Opening, a read-only open included, leaves the document unmodified.
        EXPECT_FALSE(w->Document().IsModified());

        if (c.ReadOnly) {
            // Save does nothing while read-only; a wrong edit password changes nothing, silently.
            const QByteArray before = bytesOf(file);
            click(*w, "SaveDocMenu");
            // SaveDocument is also called directly so its false result is checked, not only the
            // absence of a write.
            TCommandContext ctx = w->Context();
            EXPECT_FALSE(SaveDocument(ctx));
            EXPECT_EQ(bytesOf(file), before);
            // The lock action asks for the edit password; a wrong answer keeps every read-only
            // mark and shows no message.
            prompts.passwords = { QStringLiteral("wrong") };
            click(*w, "ReadOnlyDocTool");
            EXPECT_TRUE(w->IsReadOnly());
            EXPECT_TRUE(prompts.messages.empty());
            // The right one unlocks the window: Tag back to 0, Save and Bold enabled, and the menu
            // item's caption back to the read-only wording.
            prompts.passwords = { QStringLiteral("ed") };
            click(*w, "ReadOnlyDocTool");
            EXPECT_FALSE(w->IsReadOnly());
            EXPECT_EQ(w->Action(QStringLiteral("ReadOnlyDocTool"))->property("Tag").toInt(), 0);
            EXPECT_TRUE(w->Action(QStringLiteral("SaveDocMenu"))->isEnabled());
            EXPECT_TRUE(w->ToolButton(QStringLiteral("BBold"))->isEnabled());
            EXPECT_EQ(w->Action(QStringLiteral("ReadOnlyMenu"))->text(), QString::fromUtf8("Доступ только для чтения"));
        }

        // Short enough for the fixed length of the first column in mode 2.
        typeInto(*w, 0, 0, "chg");
        // The edit marks the document; a successful save clears the mark and shows no message.
        EXPECT_TRUE(w->Document().IsModified());
        click(*w, "SaveDocMenu");
        EXPECT_FALSE(w->Document().IsModified());
        EXPECT_TRUE(prompts.messages.empty());

        // Only the password and edit-lock rows must leave an enciphered file; the plain and mode-2
        // rows stay plain.
        EXPECT_EQ(IsEncryptedBase(file), !c.OpensWithoutPassword);
        TArrayList plain;
        // A load without a password must fail for exactly the enciphered rows.
        EXPECT_EQ(LoadBase(file, plain, AnsiString()), c.OpensWithoutPassword);
        TArrayList saved;
        // The row's key must then open it; for the plain rows that key is an empty string.
        ASSERT_TRUE(LoadBase(file, saved, c.OpensWith));
        // GetCellText takes the column count, 3, as its last argument to find column 0 of row 0
        // and column 2 of row 1.
        EXPECT_EQ(GetCellText(saved.Lists[0], 0, 0, 3), "chg");
        EXPECT_EQ(GetCellText(saved.Lists[0], 2, 1, 3), "t0c5");
        // The formatting flag written by writeBase survives a plain Save.
        EXPECT_EQ(saved.WithFormatting, 1);
        // The edit lock stays for the next save, with its password.
        EXPECT_EQ(saved.ReadOnlyLock, c.Spec.EditLock ? 1 : 0);
        // Only the edit lock's password is expected in the loaded base; for the access-password
        // row the field reads back empty although the file opened with "pw".
        EXPECT_EQ(saved.Password, c.Spec.EditLock ? "ed" : "");
        // The storage mode written is the one the file came with, fixed length included.
        EXPECT_EQ(saved.StorageMode, c.Spec.Mode);
        EXPECT_TRUE(QFile::exists(IndexFileName(file))) << "the index option is on by design";
        // Each row deletes its window before the next row opens its own file.
        delete w;
    }
}

// Texts that scripts, imports and pastes leave in a base. A cell shown and saved without an edit
// keeps every byte, a line break at its end included, and a reference reads it whole.
TEST_F(EditorSandbox, CellsNobodyEditedAreSavedByteForByte)
{
    // One row per text: line breaks at the end, doubled, alone or leading, a blank inner line,
    // trailing spaces and a tab, a leading space, an ordinary word and an empty cell.
    const std::vector<AnsiString> texts = { "abc\n", "abc\n\n", "\n", "\n\n", "\nabc", "a\n\nb", "abc  ", "abc\t",
        " abc", "plain", "" };
    // One column per kind of text cell: the plain kind (memo), the memo and mask kinds, the
    // pick list's single-line text; column 4 takes the edit.
    const std::vector<TCellKind> kinds = { TCellKind::Plain, TCellKind::Memo, TCellKind::Masked, TCellKind::PickList };
    // Here cols is 5 and rows is 11, so cell (c, r) sits at index c + r * 5; column 2 of row 3 is
    // index 17.
    const int cols = int(kinds.size()) + 1;
    const int rows = int(texts.size());
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    TTableObj& table = base.Tables[0];
    table.Name = "T";
    table.ColCount = cols;
    table.RowCount = rows;
    table.CellCount = cols * rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            std::unique_ptr<TGridObj> obj;
            // Plain cells get no object; the other kinds get a TGridObj that carries their kind.
            if (c < int(kinds.size()) && kinds[size_t(c)] != TCellKind::Plain) {
                obj = std::make_unique<TGridObj>();
                obj->CellKind = kinds[size_t(c)];
            }
            // The last column stays empty; only the first four carry the sample texts.
            PutCell(base.Lists[0], c + r * cols, c < int(kinds.size()) ? texts[size_t(r)] : AnsiString(), true, true,
                std::move(obj));
        }
    const QString file = path(QStringLiteral("trailing.mb"));
    ASSERT_TRUE(SaveBase(file, base, false));

    TFormEditBase1* w = startMain(file);
    ASSERT_EQ(w->Document().FileName(), file);
    // FillAll builds every cell of the shown table before the texts are compared.
    w->Table().FillAll();
    for (int c = 0; c < int(kinds.size()); ++c)
        for (int r = 0; r < rows; ++r) {
            SCOPED_TRACE("column " + std::to_string(c) + ", row " + std::to_string(r));
            // As every reader of the table gives it: each LF as CR LF.
            EXPECT_EQ(cellText(*w, c, r), GetCellText(base.Lists[0], c, r, cols));
        }
    // The edit goes to column 4 of row 0, so Save has a change to write while the sample cells
    // stay untouched.
    typeInto(*w, cols - 1, 0, "zz");
    click(*w, "SaveDocMenu");
    EXPECT_TRUE(prompts.messages.empty());

    TArrayList saved;
    ASSERT_TRUE(LoadBase(file, saved, AnsiString()));
    // GetCellTextAt takes a flat index; cols - 1 is column 4 of row 0.
    EXPECT_EQ(GetCellTextAt(saved.Lists[0], cols - 1), "zz");
    for (int c = 0; c < int(kinds.size()); ++c)
        for (int r = 0; r < rows; ++r) {
            SCOPED_TRACE("column " + std::to_string(c) + ", row " + std::to_string(r));
            const int i = c + r * cols;
            // Compared as hex of the raw Text bytes, so a dropped or added CR, LF, space or tab
            // shows as a visible difference in the failure output.
            EXPECT_EQ(QByteArray::fromStdString(std::string((*saved.Lists[0])[size_t(i)].Text)).toHex().toStdString(),
                QByteArray::fromStdString(std::string((*base.Lists[0])[size_t(i)].Text)).toHex().toStdString());
        }
    // The window is deleted here; the sandbox's other state is left to the fixture.
    delete w;
}

TEST_F(EditorSandbox, FiveWrongPasswordsAbandonTheOpenAndKeepThePreviousDocument)
{
    // Two tables with prefix "P", so the tabs P0 and P1 tell this document apart from the locked
    // one.
    const QString previous = path(QStringLiteral("previous.mb"));
    BaseSpec two;
    two.Tables = 2;
    two.NamePrefix = "P";
    writeBase(previous, two);
    const QString locked = path(QStringLiteral("locked.mb"));
    BaseSpec pw;
    pw.Password = "pw";
    writeBase(locked, pw);
    // Raw bytes kept to show that neither the failed open nor the later Save touches the locked
    // file.
    const QByteArray lockedBytes = bytesOf(locked);

    // Started without a file; the documents are opened through the dialog answers queued in
    // openNames.
    TFormEditBase1* w = startMain();
    prompts.openNames = { previous };
    click(*w, "OpenDocMenu");
    ASSERT_EQ(w->Document().FileName(), previous);
    // RecentFiles returns five entries with empty unused slots; after one open only the first is
    // filled.
    ASSERT_EQ(RecentFiles(), (QStringList { previous, "", "", "", "" }));

    prompts.openNames = { locked };
    // Six answers are queued but five prompts are expected; the sixth answer left in the queue
    // shows the open gives up after five wrong passwords.
    for (const char* typed : { "w1", "w2", "w3", "w4", "w5", "sixth" })
        prompts.passwords.emplace_back(QString::fromLatin1(typed));
    click(*w, "OpenDocMenu");
    EXPECT_EQ(prompts.passwordPrompts, 5);
    EXPECT_EQ(prompts.passwords.size(), 1u) << "no sixth prompt";
    // Each prompt after the first starts with what was typed before.
    EXPECT_EQ(prompts.passwordStartTexts, (QStringList { "", "w1", "w2", "w3", "w4" }));
    EXPECT_TRUE(prompts.messages.empty());
    // After giving up, the window keeps the earlier file name, both tabs and the cell contents.
    EXPECT_EQ(w->Document().FileName(), previous);
    EXPECT_EQ(tabTexts(*w), (QStringList { "P0", "P1" }));
    EXPECT_EQ(cellText(*w, 0, 0), "t0c0");
    EXPECT_EQ(RecentFiles(), (QStringList { previous, "", "", "", "" })) << "the failed file is not recorded";

    // Save writes the document shown to its own file, never over the one that failed.
    typeInto(*w, 1, 0, "kept");
    // Column 1 of row 0 in a three-column table is read back from previous.mb below.
    click(*w, "SaveDocMenu");
    EXPECT_EQ(bytesOf(locked), lockedBytes);
    TArrayList saved;
    ASSERT_TRUE(LoadBase(previous, saved, AnsiString()));
    EXPECT_EQ(GetCellText(saved.Lists[0], 1, 0, 3), "kept");

    // Cancel at the second prompt ends the open the same way.
    prompts.passwords = { QStringLiteral("w1"), std::nullopt };
    prompts.passwordPrompts = 0;
    prompts.openNames = { locked };
    click(*w, "OpenDocMenu");
    EXPECT_EQ(prompts.passwordPrompts, 2);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(w->Document().FileName(), previous);
}

TEST_F(EditorSandbox, WrongThenRightPasswordOpensAndSaveEnciphersWithItAgain)
{
    const QString file = path(QStringLiteral("pw.mb"));
    BaseSpec pw;
    pw.Password = "pw";
    writeBase(file, pw);
    TFormEditBase1* w = startMain();
    prompts.openNames = { file };
    // A wrong answer first, then the right one; both are used, so two prompts.
    prompts.passwords = { QStringLiteral("nope"), QStringLiteral("pw") };
    click(*w, "OpenDocMenu");
    EXPECT_EQ(prompts.passwordPrompts, 2);
    // The prompt names the file, and after a wrong password says so before asking again.
    const QString ask = QString::fromUtf8("Введите пароль для доступа к базе данных:");
    // The first prompt names the file and says it is protected; the second reports a wrong
    // password or a damaged file; both end with the same request line.
    EXPECT_EQ(prompts.passwordPromptTexts,
        (QStringList { QString::fromUtf8("База данных «pw.mb» защищена паролем.\n") + ask,
            QString::fromUtf8("Пароль не подходит к базе данных «pw.mb», или файл повреждён и не является базой.\n")
                + ask }));
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(w->Document().FileName(), file);
    // The document keeps the password it was opened with, and the next save uses it.
    EXPECT_EQ(w->Document().Base().Password, "pw");
    EXPECT_FALSE(w->IsReadOnly());
    // A successful open puts the file first in the recent list.
    EXPECT_EQ(RecentFiles().value(0), file);

    typeInto(*w, 0, 1, "new");
    click(*w, "SaveDocMenu");
    TArrayList none;
    // After the save, a load without a password fails and one with "pw" succeeds, so the file was
    // enciphered again.
    EXPECT_FALSE(LoadBase(file, none, AnsiString()));
    TArrayList saved;
    ASSERT_TRUE(LoadBase(file, saved, "pw"));
    EXPECT_EQ(GetCellText(saved.Lists[0], 0, 1, 3), "new");
}

TEST_F(EditorSandbox, DamagedOrMissingFileSaysWhyWithoutAPrompt)
{
    const QString good = path(QStringLiteral("good.mb"));
    writeBase(good, {});
    // A plain base cut short, and a file too short to be any base (enciphered or not).
    const QByteArray whole = bytesOf(good);
    const QString damaged = path(QStringLiteral("damaged.mb"));
    const QString tiny = path(QStringLiteral("tiny.mb"));
    // A file of another kind named ".mb" is no base, not one that wants a password.
    const QString text = path(QStringLiteral("notes.mb"));
    // "Shopping list\n" is 14 bytes, repeated 20 times for 280 bytes of plain text.
    const QByteArray notes = QByteArray("Shopping list\n").repeated(20);
    // Each file is written and closed as f leaves scope at the end of the loop body.
    for (const auto& [file, bytes] : { std::pair { damaged, whole.left(whole.size() / 2) },
             std::pair { tiny, whole.left(5) }, std::pair { text, notes } }) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The good file is opened first so each failed open can be shown to leave it in place.
    TFormEditBase1* w = startMain();
    prompts.openNames = { good };
    click(*w, "OpenDocMenu");
    ASSERT_EQ(w->Document().FileName(), good);

    struct Case {
        QString File;
        const char* Says;
    };
    // The three bad files expect the damaged wording, the missing one the not-found wording; none
    // may bring up a password prompt.
    for (const Case& c : { Case { damaged, "повреждён" }, Case { tiny, "повреждён" }, Case { text, "повреждён" },
             Case { path(QStringLiteral("missing.mb")), "не найден" } }) {
        SCOPED_TRACE(c.File.toStdString());
        prompts.messages.clear();
        prompts.openNames = { c.File };
        click(*w, "OpenDocMenu");
        // passwordPrompts is never reset in this test, so zero means no prompt at all since
        // startMain.
        EXPECT_EQ(prompts.passwordPrompts, 0);
        // messages is cleared per case, so exactly one message per failed open: its title is the
        // load-failure text, its body starts with it and holds the reason and the native path.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].first, kLoadFailed);
        EXPECT_TRUE(prompts.messages[0].second.startsWith(kLoadFailed));
        EXPECT_TRUE(prompts.messages[0].second.contains(QString::fromUtf8(c.Says)));
        EXPECT_TRUE(prompts.messages[0].second.contains(QDir::toNativeSeparators(c.File)));
        EXPECT_EQ(w->Document().FileName(), good);
        EXPECT_EQ(cellText(*w, 0, 0), "t0c0");
    }
    // None of the failed files enters the recent list.
    EXPECT_EQ(RecentFiles(), (QStringList { good, "", "", "", "" }));
}

TEST_F(EditorSandbox, AFiveTableWindowOpensATwoTableBaseAndANewTableIsEmpty)
{
    const QString five = path(QStringLiteral("five.mb"));
    BaseSpec spec5;
    spec5.Tables = 5;
    writeBase(five, spec5);
    const QString two = path(QStringLiteral("two.mb"));
    BaseSpec spec2;
    spec2.Tables = 2;
    spec2.NamePrefix = "S";
    writeBase(two, spec2);

    // Five tables from the command line, then the fourth tab selected, to see the index reset on
    // the next open.
    TFormEditBase1* w = startMain(five);
    ASSERT_EQ(w->TabSet->count(), 5);
    w->TabSet->setCurrentIndex(3);
    ASSERT_EQ(w->Table().Index(), 3);

    prompts.openNames = { two };
    // The two-table base replaces all five tabs and the selection returns to table 0.
    click(*w, "OpenDocMenu");
    EXPECT_EQ(tabTexts(*w), (QStringList { "S0", "S1" }));
    EXPECT_EQ(w->Table().Index(), 0);

    // The new third tab sits where T2 was in the five-table base; every cell of its first 3 x 2
    // block must read empty, so nothing carries over from that table.
    click(*w, "NewTablePopup");
    ASSERT_EQ(w->TabSet->count(), 3);
    w->TabSet->setCurrentIndex(2);
    ASSERT_EQ(w->Table().Index(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cellText(*w, c, r), "") << c << "," << r;

    // Save writes to two.mb, now the document's file.
    click(*w, "SaveDocMenu");
    TArrayList saved;
    ASSERT_TRUE(LoadBase(two, saved, AnsiString()));
    // Three tables come back: the two loaded, with "t1c0" still in the second, and the new one
    // with every cell empty.
    EXPECT_EQ(saved.TableCount, 3);
    EXPECT_EQ(GetCellText(saved.Lists[1], 0, 0, 3), "t1c0");
    for (int i = 0; i < saved.Tables[2].CellCount; ++i)
        EXPECT_EQ(GetCellTextAt(saved.Lists[2], i), "") << i;
}

TEST_F(EditorSandbox, FailedSaveSaysWhyKeepsTheModifiedMarkAndClosingAsksAgain)
{
    TFormEditBase1* main = startMain();
    // NewDocMenuClick with the main window's context opens a second window, found as
    // EditorWindows[1].
    TCommandContext newWindow = main->Context();
    NewDocMenuClick(newWindow);
    TFormEditBase1* w = EditorWindows[1];
    ASSERT_NE(w, nullptr);
    typeInto(*w, 0, 0, "unsaved");
    ASSERT_TRUE(w->Document().IsModified());

    // A folder that is not there: the same failure for every user, root included.
    const QString nowhere = path(QStringLiteral("no-such-folder/doc.mb"));
    // Each saveNames entry answers one Save As dialog with a file name and a filter.
    prompts.saveNames = { { nowhere, SaveFilter::WithFormatting } };
    click(*w, "SaveAsMenu");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].first, kSaveFailed);
    EXPECT_TRUE(prompts.messages[0].second.contains(QDir::toNativeSeparators(nowhere)));
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_TRUE(w->Document().FileName().isEmpty()) << "the name of a file that was not written is not kept";
    // Nothing is added to the recent list either.
    EXPECT_TRUE(RecentFiles().value(0).isEmpty());

    // Closing asks; Yes tries again, fails again, and the window stays with its changes.
    prompts.saveAnswers = { SaveAnswer::Yes };
    prompts.saveNames = { { nowhere, SaveFilter::WithFormatting } };
    // close() returns false because the window stays open; one question was asked and the second
    // failed save added the second message.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompts.askSaveCount, 1);
    EXPECT_EQ(prompts.messages.size(), 2u);
    // settle() runs before the window slot is checked, as in the No case below where the slot then
    // reads null.
    settle();
    ASSERT_EQ(EditorWindows[1], w);
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_EQ(cellText(*w, 0, 0), "unsaved");

    // Asked again on the next close.
    prompts.saveAnswers = { SaveAnswer::No };
    // No closes without saving, the question count reaching two; after settle the slot is empty.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(prompts.askSaveCount, 2);
    settle();
    EXPECT_EQ(EditorWindows[1], nullptr);
}

TEST_F(EditorSandbox, SaveOverAnExistingFileThatFailsKeepsTheOldFile)
{
    // The document sits in its own folder so that folder's permissions can be narrowed without
    // touching the test's folder.
    const QString folder = path(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/doc.mb");
    writeBase(file, {});
    const QByteArray before = bytesOf(file);
    TFormEditBase1* w = startMain(file);
    // Read and execute only: the file is still readable, but no file can be created or renamed in
    // the folder.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    typeInto(*w, 0, 0, "lost?");
    {
        // Root too is refused the read-only folder.
        const qltest::ObeyFilePermissions obey;
        // The save runs only inside this scope, after ok() confirms it took hold.
        ASSERT_TRUE(obey.ok());
        click(*w, "SaveDocMenu");
    }
    // Write permission is restored before the assertions, so a failing one still leaves the folder
    // writable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].first, kSaveFailed);
    EXPECT_TRUE(w->Document().IsModified());
    // One save-failure message, the old bytes intact and the document still modified.
    EXPECT_EQ(bytesOf(file), before);
}

TEST_F(EditorSandbox, YesThenACancelledSaveDialogIsACancel)
{
    TFormEditBase1* main = startMain();
    TCommandContext newWindow = main->Context();
    NewDocMenuClick(newWindow);
    TFormEditBase1* w = EditorWindows[1];
    typeInto(*w, 1, 1, "x");
    // Yes to the save question, then an empty name from the save dialog, which is the cancelled
    // dialog.
    prompts.saveAnswers = { SaveAnswer::Yes };
    prompts.saveNames = { { QString(), SaveFilter::WithFormatting } };
    // The window stays open with its edit and no message is shown.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompts.saveDialogs, 1);
    settle();
    ASSERT_EQ(EditorWindows[1], w);
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_TRUE(prompts.messages.empty());

    // Open after Yes and a cancelled dialog shows no open dialog either.
    prompts.saveAnswers = { SaveAnswer::Yes };
    prompts.saveNames = { { QString(), SaveFilter::WithFormatting } };
    click(*w, "OpenDocMenu");
    // The second Yes reaches the save dialog again, bringing the count to two, and the document
    // stays modified.
    EXPECT_EQ(prompts.saveDialogs, 2);
    EXPECT_TRUE(prompts.openNames.empty());
    EXPECT_TRUE(w->Document().IsModified());
}

TEST_F(EditorSandbox, SaveAsFiltersDecideFormattingAndTheIndexOptionRemovesAStaleIndex)
{
    TFormEditBase1* w = startMain();
    typeInto(*w, 0, 0, "a");
    const QString plain = path(QStringLiteral("plain.mb"));
    // The first Save As picks the filter without formatting.
    prompts.saveNames = { { plain, SaveFilter::WithoutFormatting } };
    click(*w, "SaveAsMenu");
    ASSERT_EQ(w->Document().FileName(), plain);
    // The title carries the bare file name, not its full path.
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Редактор баз данных - plain.mb - [Главное окно]"));
    EXPECT_EQ(RecentFiles().value(0), plain);
    TArrayList saved;
    ASSERT_TRUE(LoadBase(plain, saved, AnsiString()));
    // The filter decides WithFormatting in the saved file: 0 here, 1 after the second Save As.
    EXPECT_EQ(saved.WithFormatting, 0);
    EXPECT_EQ(GetCellText(saved.Lists[0], 0, 0, saved.Tables[0].ColCount), "a");
    // With the option on by default the index file is written beside the base.
    ASSERT_TRUE(QFile::exists(IndexFileName(plain)));

    // Without the option the next save removes the index left by the earlier one.
    w->Action(QStringLiteral("CreateidxMenu"))->setChecked(false);
    typeInto(*w, 0, 0, "b");
    click(*w, "SaveDocMenu");
    EXPECT_FALSE(QFile::exists(IndexFileName(plain)));
    TArrayList again;
    ASSERT_TRUE(LoadBase(plain, again, AnsiString()));
    EXPECT_EQ(GetCellText(again.Lists[0], 0, 0, again.Tables[0].ColCount), "b");

    const QString formatted = path(QStringLiteral("formatted.mb"));
    prompts.saveNames = { { formatted, SaveFilter::WithFormatting } };
    click(*w, "SaveAsMenu");
    TArrayList withFormats;
    ASSERT_TRUE(LoadBase(formatted, withFormats, AnsiString()));
    EXPECT_EQ(withFormats.WithFormatting, 1);

    // A cancelled dialog changes nothing.
    prompts.saveNames = { { QString(), SaveFilter::WithoutFormatting } };
    TCommandContext ctx = w->Context();
    // SaveDocumentAs returns false for a cancelled dialog; the name and the formatting flag stay
    // from the last successful Save As.
    EXPECT_FALSE(SaveDocumentAs(ctx));
    EXPECT_EQ(w->Document().FileName(), formatted);
    EXPECT_EQ(w->Document().Base().WithFormatting, 1);
}

TEST_F(EditorSandbox, LocksSetInAnEditableWindowTakeEffectWithTheNextSave)
{
    const QString file = path(QStringLiteral("doc.mb"));
    writeBase(file, {});
    TFormEditBase1* w = startMain(file);

    // A new password is typed twice, unseen; two that differ change nothing and say so.
    prompts.passwords = { QStringLiteral("pw2"), QStringLiteral("pw3") };
    click(*w, "BlockDocTool");
    // Both answers are used, two prompts, one mismatch message with this exact text; password and
    // modified mark stay.
    EXPECT_EQ(prompts.passwordPrompts, 2);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].second, QString::fromUtf8("Пароли не совпадают. Пароль не изменён."));
    EXPECT_TRUE(w->Document().Base().Password.empty());
    EXPECT_FALSE(w->Document().IsModified());
    prompts.messages.clear();

    // The access password: enciphered with it, and an empty one makes the file plain again.
    prompts.passwords = { QStringLiteral("pw2"), QStringLiteral("pw2") };
    // Matching answers set the access password and mark the document; mid(2) skips the two prompts
    // of the failed attempt.
    click(*w, "BlockDocTool");
    EXPECT_EQ(prompts.passwordPromptTexts.mid(2),
        (QStringList { QString::fromUtf8("Введите пароль для доступа к базе данных:"),
            QString::fromUtf8("Повторите пароль:") }));
    EXPECT_TRUE(w->Document().IsModified());
    click(*w, "SaveDocMenu");
    TArrayList a;
    // The save applies it: a plain load fails and a load with "pw2" succeeds.
    EXPECT_FALSE(LoadBase(file, a, AnsiString()));
    EXPECT_TRUE(LoadBase(file, a, "pw2"));
    // A single empty answer clears the access password; the next save leaves the file
    // unenciphered.
    prompts.passwords = { QString() };
    click(*w, "BlockMenu");
    click(*w, "SaveDocMenu");
    EXPECT_FALSE(IsEncryptedBase(file));

    // A character the base cannot store is refused, and the password stays as it was.
    prompts.passwords = { QString::fromUtf8("ключ✓") };
    click(*w, "BlockDocTool");
    // One message and no change; the single queued answer was enough, so the refusal comes after
    // one prompt.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(w->Document().Base().Password.empty());

    // The edit lock: the window that sets it stays editable (its user knows the password); the
    // saved file opens read-only, without a prompt.
    prompts.passwords = { QStringLiteral("ed"), QStringLiteral("ed") };
    // ReadOnlyMenu sets the edit lock from the password typed twice.
    click(*w, "ReadOnlyMenu");
    EXPECT_FALSE(w->IsReadOnly());
    EXPECT_TRUE(w->Menu(QStringLiteral("EditMenu"))->menuAction()->isEnabled());
    EXPECT_FALSE(w->StringGridTable->Options().Contains(oReadOnly));
    EXPECT_TRUE(w->Document().IsModified());
    click(*w, "SaveDocMenu");
    TArrayList locked;
    // The saved file loads with systemKeyPhrase() and holds the lock flag and "ed".
    ASSERT_TRUE(LoadBase(file, locked, systemKeyPhrase()));
    EXPECT_EQ(locked.ReadOnlyLock, 1);
    EXPECT_EQ(locked.Password, "ed");

    TCommandContext newWindow = w->Context();
    NewDocMenuClick(newWindow);
    TFormEditBase1* other = EditorWindows[1];
    prompts.openNames = { file };
    click(*other, "OpenDocMenu");
    // Eight prompts so far: two mismatched, two matching, one empty, one refused, two for the
    // lock; opening the locked file in another window adds none.
    EXPECT_EQ(prompts.passwordPrompts, 8) << "no prompt for the edit lock";
    EXPECT_TRUE(other->IsReadOnly());
    // The access lock is refused while read-only.
    TCommandContext ctx = other->Context();
    // Called directly with the read-only window's context; the count staying at eight shows it
    // asked nothing.
    SetAccessPassword(ctx);
    EXPECT_EQ(prompts.passwordPrompts, 8);

    // A file without the lock opened into the same window: editable again, as its items show.
    const QString unlocked = path(QStringLiteral("unlocked.mb"));
    writeBase(unlocked, {});
    prompts.openNames = { unlocked };
    click(*other, "OpenDocMenu");
    // Opening a file without the lock into the same window clears every read-only mark.
    ASSERT_EQ(other->Document().FileName(), unlocked);
    EXPECT_FALSE(other->IsReadOnly());
    EXPECT_EQ(other->Action(QStringLiteral("ReadOnlyDocTool"))->property("Tag").toInt(), 0);
    EXPECT_EQ(other->Action(QStringLiteral("ReadOnlyDocTool"))->text(), QString::fromUtf8("Доступ только для чтения"));
    EXPECT_TRUE(other->Action(QStringLiteral("SaveDocMenu"))->isEnabled());
    EXPECT_FALSE(other->StringGridTable->Options().Contains(oReadOnly));
}

// The base holds one password, so an edit lock and an access password take each other's place:
// the one set second asks first, and No leaves the base as it was, without a password prompt.
TEST_F(EditorSandbox, ALockThatReplacesTheOtherAsksFirst)
{
    // The exact questions asked before one lock replaces the other; the tests compare them whole.
    const QString toEdit = QString::fromUtf8("У базы данных есть пароль доступа. Пароль редактирования заменит его: "
                                             "база будет открываться без пароля, только для чтения. Продолжить?");
    const QString toAccess = QString::fromUtf8("База данных защищена паролем редактирования. Пароль доступа заменит "
                                               "его: база будет открываться для изменения всем, кто знает пароль "
                                               "доступа. Продолжить?");
    BaseSpec access;
    access.Password = "k1";
    BaseSpec lock;
    lock.Password = "ed";
    lock.EditLock = true;
    // Each row opens a file with one lock, unlocks the window if needed, then sets the other lock.
    const struct {
        const char* Name;
        BaseSpec Spec;
        std::vector<QString> OpenWith; // the access password, and the edit password that unlocks
        const char* Item; // the lock set second
        QString Question;
        AnsiString NewPassword;
        bool EditLockAfterYes;
    } cases[] = {
        { "access, then the edit lock", access, { QStringLiteral("k1") }, "ReadOnlyMenu", toEdit, "ed2", true },
        { "edit lock, then access", lock, { QStringLiteral("ed") }, "BlockMenu", toAccess, "k2", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = path(QStringLiteral("locks.mb"));
        writeBase(file, c.Spec);
        // OpenWith answers the access prompt in the first row and the unlocking prompt in the
        // second, since the edit-lock file opens without a prompt.
        prompts.passwords.assign(c.OpenWith.begin(), c.OpenWith.end());
        TFormEditBase1* w = startMain(file);
        // The edit-lock file opens read-only; the lock action with "ed" makes it editable before
        // the other lock is set.
        if (w->IsReadOnly())
            click(*w, "ReadOnlyDocTool");
        ASSERT_FALSE(w->IsReadOnly());
        // Every queued answer must be used by now, so the prompt count taken next is a clean
        // baseline.
        ASSERT_TRUE(prompts.passwords.empty());
        const int promptsBefore = prompts.passwordPrompts;
        prompts.questions.clear();

        // No: one question, no password prompt, base and lock flag unchanged, not modified.
        prompts.yesNo = { false };
        click(*w, c.Item);
        EXPECT_EQ(prompts.questions, QStringList { c.Question });
        EXPECT_EQ(prompts.passwordPrompts, promptsBefore);
        EXPECT_EQ(w->Document().Base().Password, c.Spec.Password);
        EXPECT_EQ(w->Document().Base().ReadOnlyLock, c.Spec.EditLock ? 1 : 0);
        EXPECT_FALSE(w->Document().IsModified());

        // Yes: a second question, then the new password typed twice replaces the old one and the
        // lock flag follows the item clicked.
        prompts.yesNo = { true };
        const QString typed = QString::fromStdString(std::string(c.NewPassword));
        prompts.passwords = { typed, typed };
        click(*w, c.Item);
        EXPECT_EQ(prompts.questions, (QStringList { c.Question, c.Question }));
        EXPECT_EQ(w->Document().Base().Password, c.NewPassword);
        EXPECT_EQ(w->Document().Base().ReadOnlyLock, c.EditLockAfterYes ? 1 : 0);
        // The same lock again replaces nothing else and asks nothing.
        prompts.passwords = { typed, typed };
        click(*w, c.Item);
        EXPECT_EQ(prompts.questions.size(), 2);
        EXPECT_TRUE(prompts.messages.empty());
        // The next row rewrites the same file name.
        delete w;
    }
}

// The edit lock's prompts say that they ask for the edit password, in both languages: when it is
// set (typed twice) and when it makes a read-only window editable. The access password's prompt
// stays as it was. A wrong edit password changes nothing and shows nothing.
TEST_F(EditorSandbox, EditLockPromptsNameTheEditPassword)
{
    const QString file = path(QStringLiteral("doc.mb"));
    writeBase(file, {});
    // The English catalogue is loaded from beside the executable and installed only for the
    // English row.
    QTranslator english;
    ASSERT_TRUE(english.load(QCoreApplication::applicationDirPath() + QStringLiteral("/KelmoDocument.Eng.qm")));
    const struct {
        const char* name;
        bool english;
        QStringList setting; // the prompts of a new edit lock
        QString unlocking; // the prompt in the read-only window
        QString access; // the prompt of a new access password, which asks nothing more when empty
    } cases[] = {
        { "Russian", false,
            { QString::fromUtf8("Пароль редактирования: сохранённая база будет открываться только для чтения, пока его "
                                "не введут.\nВведите пароль для доступа к базе данных:"),
                QString::fromUtf8("Повторите пароль редактирования:") },
            QString::fromUtf8("Пароль редактирования: база данных открыта только для чтения, он разрешит её "
                              "изменять.\nВведите пароль для доступа к базе данных:"),
            QString::fromUtf8("Введите пароль для доступа к базе данных:") },
        { "English", true,
            { QStringLiteral("Edit password: the saved database will open read-only until this password is given.\n"
                             "Enter the password of the database:"),
                QStringLiteral("Enter the edit password again:") },
            QStringLiteral("Edit password: the database is open read-only; this password allows changing it.\n"
                           "Enter the password of the database:"),
            QStringLiteral("Enter the password of the database:") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.english)
            QCoreApplication::installTranslator(&english);
        // The guard removes the translator at the end of each row, also when a fatal assertion
        // returns from the test.
        const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
        TFormEditBase1* w = startMain(file);

        prompts.passwordPromptTexts.clear();
        prompts.passwords = { QString() };
        // A single empty answer to the access prompt records its text and sets nothing.
        click(*w, "BlockDocTool");
        EXPECT_EQ(prompts.passwordPromptTexts, QStringList { c.access });

        prompts.passwordPromptTexts.clear();
        prompts.passwords = { QStringLiteral("ed"), QStringLiteral("ed") };
        // A new edit lock gives two prompts, the second being the repeat.
        click(*w, "ReadOnlyMenu");
        EXPECT_EQ(prompts.passwordPromptTexts, c.setting);
        click(*w, "SaveDocMenu");
        // Session().Load reopens the saved file in the same window, which is then read-only.
        ASSERT_TRUE(w->Session().Load(file));
        ASSERT_TRUE(w->IsReadOnly());

        prompts.passwordPromptTexts.clear();
        // Wrong then right: the wrong one changes nothing and shows no message; both unlocking
        // prompts carry the same text.
        prompts.passwords = { QStringLiteral("wrong"), QStringLiteral("ed") };
        click(*w, "ReadOnlyDocTool");
        EXPECT_TRUE(w->IsReadOnly());
        EXPECT_TRUE(prompts.messages.empty());
        click(*w, "ReadOnlyDocTool");
        EXPECT_FALSE(w->IsReadOnly());
        EXPECT_EQ(prompts.passwordPromptTexts, (QStringList { c.unlocking, c.unlocking }));

        // The next case starts from a file without the lock.
        delete w;
        settle();
        // The file is rewritten without the lock for the next row.
        writeBase(file, {});
    }
}

TEST_F(EditorSandbox, ReadOnlyModeDisablesExactlyItsListAndHidesTheApplicationButtons)
{
    TFormEditBase1* w = startMain();
    w->show();
    // The exact actions read-only mode disables, besides the five menus below.
    const std::vector<const char*> items = { "NomerVertSagolMenu", "NomerHorizSagolMenu", "UnFixColTool",
        "BlockDocTool", "SaveButton", "CutButton", "CopyButton", "PasteButton", "ReplaceTool", "SaveDocMenu",
        "SaveAsMenu", "BlockMenu" };
    const std::vector<const char*> menus = { "EditMenu", "InsertMenu", "ServiceMenu", "FormatMainMenu", "DataMenu" };
    // Enabled state of every named action before the switch, to prove the rest keep it.
    std::map<QString, bool> before;
    QList<QAction*> all = w->findChildren<QAction*>();
    for (QAction* a : all)
        if (!a->objectName().isEmpty())
            before[a->objectName()] = a->isEnabled();
    // This bar is visible while editable and hidden in read-only mode.
    ASSERT_TRUE(w->ToolBarEditBase2->isVisible());

    // The formatting and border bars' controls: a read-only window refuses their commands, so
    // they show disabled; the font boxes and the colour buttons with them.
    const std::vector<QWidget*> barControls = { w->ToolButton(QStringLiteral("BBold")),
        w->ToolButton(QStringLiteral("BAllBorders")), w->ToolButton(QStringLiteral("BLeftBorder")), w->FontSelector,
        w->SizeSelector, w->BTextColor, w->BBorderColor };
    for (QWidget* control : barControls) {
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }

    w->SetReadOnlyMode(true);
    EXPECT_FALSE(w->ToolBarEditBase2->isVisible());
    for (QWidget* control : barControls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    std::set<QString> expected;
    for (const char* name : items)
        expected.insert(QString::fromLatin1(name));
    // Menus are checked through their menu actions, whose names join the expected set.
    for (const char* name : menus) {
        EXPECT_FALSE(w->Menu(QString::fromLatin1(name))->menuAction()->isEnabled()) << name;
        expected.insert(w->Menu(QString::fromLatin1(name))->menuAction()->objectName());
    }
    // Everything else keeps its state.
    for (QAction* a : all) {
        if (a->objectName().isEmpty())
            continue;
        SCOPED_TRACE(a->objectName().toStdString());
        if (expected.count(a->objectName()))
            EXPECT_FALSE(a->isEnabled());
        else
            EXPECT_EQ(a->isEnabled(), before[a->objectName()]);
    }

    // Leaving read-only restores the bar, every control and every action to its earlier state.
    w->SetReadOnlyMode(false);
    EXPECT_TRUE(w->ToolBarEditBase2->isVisible());
    for (QWidget* control : barControls)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    for (QAction* a : all) {
        if (a->objectName().isEmpty())
            continue;
        EXPECT_EQ(a->isEnabled(), before[a->objectName()]) << a->objectName().toStdString();
    }
}

// A disabled button has to look it: every picture of the formatting and border bars, as a
// read-only window draws it over the bar, is faint and clearly lighter than the enabled one.
TEST_F(EditorSandbox, ReadOnlyFormattingAndBorderButtonsLookDisabled)
{
    TFormEditBase1* w = startMain();
    w->show();
    w->SetReadOnlyMode(true);
    // The darkest point of a picture laid over the bar's background, as a grey level.
    const auto darkest = [](const QPixmap& pm, const QColor& background) {
        const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                const double a = qAlpha(px) / 255.0;
                const double grey = a * qGray(px) + (1 - a) * qGray(background.rgb());
                least = std::min(least, int(grey));
            }
        return least;
    };
    int seen = 0;
    for (QToolBar* bar : { w->FormattingBar, w->StandardBar })
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            // Skips buttons without an icon or a name, and Qt's own internal ones whose names
            // start with "qt_".
            if (button->icon().isNull() || button->objectName().isEmpty() || button->objectName().startsWith(u"qt_"))
                continue;
            SCOPED_TRACE(button->objectName().toStdString());
            ++seen;
            EXPECT_FALSE(button->isEnabled());
            // The background is the bar's disabled window colour, as the read-only window draws
            // it.
            const QColor background = bar->palette().color(QPalette::Disabled, QPalette::Window);
            const QSize size = button->iconSize();
            const int enabled = darkest(button->icon().pixmap(size, QIcon::Normal), background);
            const int disabled = darkest(button->icon().pixmap(size, QIcon::Disabled), background);
            // The disabled picture's darkest point must be at least 160 and at least 40 levels
            // above the normal one; an enabled darkest of 130 needs 170 or more.
            EXPECT_GE(disabled, 160);
            EXPECT_GE(disabled - enabled, 40);
        }
    // Bold to underline, six alignments, the borders.
    EXPECT_GE(seen, 20);
    // After leaving read-only, each named button with a default action follows that action's
    // enabled state.
    w->SetReadOnlyMode(false);
    for (QToolBar* bar : { w->FormattingBar, w->StandardBar })
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (!button->objectName().isEmpty() && button->defaultAction()) {
                EXPECT_EQ(button->isEnabled(), button->defaultAction()->isEnabled())
                    << button->objectName().toStdString();
            }
        }
}

TEST_F(EditorSandbox, StorageMethodItemsSetTheTitleRowsAndTheLengthRow)
{
    TFormEditBase1* w = startMain();
    // The header option is on by default, which gives two title rows in mode 2.
    ASSERT_TRUE(w->Action(QStringLiteral("CreateHeadMenu"))->isChecked());
    // Switching to mode 2 takes its default field length from DefLenPole, so 24 is expected in the
    // base.
    DefLenPole = 24;
    click(*w, "StandartFormatMenu2");
    EXPECT_EQ(w->Document().Base().StorageMode, TStorageMode::FixedLength);
    EXPECT_TRUE(w->Action(QStringLiteral("StandartFormatMenu2"))->isChecked());
    EXPECT_FALSE(w->Action(QStringLiteral("StandartFormatMenu3"))->isChecked());
    EXPECT_EQ(w->XLSheet1->TitleRows(), 2);
    EXPECT_EQ(w->Document().Base().DefaultFieldLength, 24);
    // Cell (-1, -1) is the title column's cell in the length row.
    EXPECT_EQ(cellText(*w, -1, -1), toAnsi(QString::fromUtf8("Длина поля")));
    // The title column, narrow for row numbers, is widened so the name shows whole.
    const int nameWidth = QFontMetrics(w->StringGridTable->font()).horizontalAdvance(QString::fromUtf8("Длина поля"));
    EXPECT_GT(w->XLSheet1->GetSize(-1, axCols), nameWidth);

    // Ordinary mode keeps a single title row.
    click(*w, "StandartFormatMenu1");
    EXPECT_EQ(w->XLSheet1->TitleRows(), 1);
    EXPECT_EQ(w->Document().Base().StorageMode, TStorageMode::Ordinary);

    // Without the header option: one title row (the lengths) in mode 2, none otherwise.
    click(*w, "CreateHeadMenu");
    ASSERT_FALSE(w->Action(QStringLiteral("CreateHeadMenu"))->isChecked());
    EXPECT_EQ(w->XLSheet1->TitleRows(), 0);
    // Without the header option there are no title columns either.
    EXPECT_EQ(w->XLSheet1->TitleCols(), 0);
    click(*w, "StandartFormatMenu2");
    EXPECT_EQ(w->XLSheet1->TitleRows(), 1);
    click(*w, "StandartFormatMenu3");
    EXPECT_EQ(w->XLSheet1->TitleRows(), 0);
}

TEST_F(EditorSandbox, AModeTwoBaseShowsItsLengthsAndSavesAnEditedOne)
{
    const QString file = path(QStringLiteral("fixed.mb"));
    BaseSpec fixed;
    fixed.Mode = TStorageMode::FixedLength;
    writeBase(file, fixed);
    TFormEditBase1* w = startMain(file);
    EXPECT_TRUE(w->Action(QStringLiteral("StandartFormatMenu2"))->isChecked());
    // Two title rows: row -2 holds the column titles and row -1 the lengths 5, 7, 9.
    EXPECT_EQ(w->XLSheet1->TitleRows(), 2);
    EXPECT_EQ(cellText(*w, -1, -1), toAnsi(QString::fromUtf8("Длина поля")));
    EXPECT_EQ(cellText(*w, 0, -2), "A");
    EXPECT_EQ(cellText(*w, 0, -1), "5");
    EXPECT_EQ(cellText(*w, 2, -1), "9");
    EXPECT_GT(w->XLSheet1->GetSize(-1, axCols),
        QFontMetrics(w->StringGridTable->font()).horizontalAdvance(QString::fromUtf8("Длина поля")));
    EXPECT_EQ(w->Document().Base().DefaultFieldLength, 20) << "the file's default length is kept";
    EXPECT_FALSE(w->Document().IsModified());

    // Typing into the length row changes column 1's length; the save gives 5, 11, 9 while the
    // title "A" and the default 20 stay.
    typeInto(*w, 1, -1, "11");
    click(*w, "SaveDocMenu");
    TArrayList saved;
    ASSERT_TRUE(LoadBase(file, saved, AnsiString()));
    EXPECT_EQ(saved.Tables[0].FieldLengths, (std::vector<int32_t> { 5, 11, 9 }));
    EXPECT_EQ(saved.Tables[0].ColTitles.at(1), "A");
    EXPECT_EQ(saved.DefaultFieldLength, 20);
}

TEST_F(EditorSandbox, DataLengthDialogTakesNumbersAndKeepsTheRest)
{
    TFormEditBase1* w = startMain();
    // Taken by reference, so the dialog's effects on the base are read directly.
    TArrayList& d = w->Document().Base();
    d.DefaultFieldLength = 10;
    d.FontNameLength = 20;
    d.FormatLength = 30;
    d.FormulaLength = 40;
    d.HintLength = 50;
    d.LinkLength = 60;
    // One text per length in order; numbers are taken, "11", " 33 " as 33 and "55", while "abc",
    // the empty text and "-" leave 20, 40 and 60.
    prompts.dataLengths = DataLengthTexts { "11", "abc", " 33 ", "", "55", "-" };
    click(*w, "LenPoleMenu");
    EXPECT_EQ(d.DefaultFieldLength, 11);
    EXPECT_EQ(d.FontNameLength, 20);
    EXPECT_EQ(d.FormatLength, 33);
    EXPECT_EQ(d.FormulaLength, 40);
    EXPECT_EQ(d.HintLength, 55);
    EXPECT_EQ(d.LinkLength, 60);
    // Although some fields were refused, the accepted ones mark the document modified.
    EXPECT_TRUE(w->Document().IsModified());
}
