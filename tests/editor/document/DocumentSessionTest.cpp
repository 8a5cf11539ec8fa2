// The document session without a window: loading and showing a file, saving under its name and
// another, asking before changes are dropped, the storage method; what it shows and asks goes
// to a recording view and a scripted asker (FakeDocumentView.h).
#include "DocumentSession.h"

#include "EditorDocument.h"
#include "EditorOptions.h"
#include "FakeDocumentView.h"
#include "ShownTable.h"
#include "StoredTables.h"

#include "AnsiText.h"
#include "TableFunc.h"
#include "XLSheet.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ql;
using namespace ql::kelmo;


// Fixture that wires one session to a real document, shown table and sheet, and to a view and
// asker that record what they are given. Members are initialised in declaration order, so `table`,
// `view` and `session` must stay below the members they take, or they would bind to objects not
// yet built.
class DocumentSessionTest : public ::testing::Test {
protected:
    // `BaseFolder` is global and `Load` and `Save` change it (see the check after loading), so its
    // value is kept here and restored in `TearDown` to keep the tests apart. The sheet starts at 3
    // x 2 with table 0 shown and formatting on.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folderBefore = BaseFolder;
        InitBase(document.Base());
        document.Base().WithFormatting = 1;
        table.Show(0, false);
        sheet.SetColCount(3);
        sheet.SetRowCount(2);
    }
    void TearDown() override { BaseFolder = folderBefore; }

    // Every file a test makes lies in the temporary folder, which `QTemporaryDir` removes when the
    // fixture is destroyed.
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // A file of two stored tables, "a" (3 x 2) and "b" (2 x 4), written without a session.
    QString twoTableFile()
    {
        // The base is built apart from the session, so the file on disk does not depend on the
        // document under test.
        TArrayList base;
        InitBase(base);
        base.WithFormatting = 1;
        // `TableCount` is set before `StoreTable` fills slots 0 and 1.
        base.TableCount = 2;
        StoreTable(base, 0, 3, 2, "a");
        StoreTable(base, 1, 2, 4, "b");
        const QString file = path(QStringLiteral("two.mb"));
        // `EXPECT_TRUE`, not `ASSERT_TRUE`: googletest's `ASSERT_*` returns from the function and
        // can only be used where the function returns void.
        EXPECT_TRUE(bool(SaveBaseFile(file, base, false)));
        return file;
    }

    QTemporaryDir dir;
    QString folderBefore;
    TEditorOptions options;
    // The session reads `defaultFieldLength` and `mode` when it is called, not when it is built:
    // tests change both after construction and the session sees the new values.
    int defaultFieldLength = 200;
    TWindowMode mode = TWindowMode::Ready;
    TEditorDocument document;
    TXLSheet sheet;
    TShownTable table { document, sheet };
    FakeDocumentView view { table };
    FakeAsker asker;
    TDocumentSession session { document, table, options, defaultFieldLength, mode, view, asker };
};

TEST_F(DocumentSessionTest, LoadShowsTheDocumentAndWatchesItsFile)
{
    const QString file = twoTableFile();
    ASSERT_TRUE(session.Load(file));
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(view.tabs, QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(view.currentTab, 0);
    ASSERT_FALSE(view.tablesShown.empty());
    EXPECT_EQ(view.tablesShown.back(), 0);
    EXPECT_EQ(sheet.ColCount(), 3);
    // Cells are filled on demand. Column 2, row 1 of table "a" must come back with the text stored
    // for that cell, which proves the sheet now shows table "a".
    table.FillCell(2, 1);
    EXPECT_EQ(sheet.GetCell(2, 1)->GetAsString(), "ar1c2");
    EXPECT_EQ(view.sheetReleases, 1);
    EXPECT_GE(view.fileNameShown, 1);
    EXPECT_EQ(view.currentCell, QPoint(0, 0));
    EXPECT_EQ(view.headerEditingLeft, 1);
    EXPECT_FALSE(view.readOnly);
    EXPECT_FALSE(document.IsModified());
    // The global folder becomes the loaded file's folder, with a trailing slash.
    EXPECT_EQ(BaseFolder, dir.path() + QLatin1Char('/'));
    // Off while the file is read, on again for the file shown now.
    EXPECT_EQ(view.watchCalls, std::vector<bool>({ false, true }));
    EXPECT_EQ(mode, TWindowMode::Ready);
    EXPECT_TRUE(asker.messages.empty());
}

TEST_F(DocumentSessionTest, AFailedLoadKeepsTheDocumentAndSaysWhy)
{
    const QString file = twoTableFile();
    ASSERT_TRUE(session.Load(file));
    // Cleared so that only the calls made by the failed load are counted.
    view.watchCalls.clear();
    // The previous document stays intact: same name, both tables, one message. Watching goes off
    // for the attempt and back on for the file still shown.
    EXPECT_FALSE(session.Load(path(QStringLiteral("missing.mb"))));
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(document.Base().TableCount, 2);
    ASSERT_EQ(asker.messages.size(), 1u);
    EXPECT_EQ(asker.messages[0].first, QStringLiteral("Не удалось загрузить данные."));
    EXPECT_EQ(view.watchCalls, std::vector<bool>({ false, true }));
}

TEST_F(DocumentSessionTest, NoLoadWhileTheWindowRecalculates)
{
    // While the window recalculates, `Load` reads nothing, leaves file watching untouched and does
    // not reset the mode to Ready.
    mode = TWindowMode::Recalculating;
    EXPECT_FALSE(session.Load(twoTableFile()));
    EXPECT_TRUE(document.FileName().isEmpty());
    EXPECT_TRUE(view.watchCalls.empty());
    EXPECT_EQ(mode, TWindowMode::Recalculating);
}

// The tables written are the document's: a tab set that shows fewer (or none yet) does not
// decide how many are stored.
TEST_F(DocumentSessionTest, SavesTheDocumentsTablesNotTheTabs)
{
    ASSERT_TRUE(session.Load(twoTableFile()));
    // The tab list is cut to one caption before saving. The reread below still finds two tables.
    view.tabs = QStringList { QStringLiteral("a") };
    ASSERT_TRUE(session.SaveAs(path(QStringLiteral("copy.mb")), true));

    // A second, separate session reads the copy, so the table count comes from the file and not
    // from the document held in memory.
    TEditorDocument reread;
    TXLSheet sheet2;
    TShownTable table2(reread, sheet2);
    FakeDocumentView view2(table2);
    TDocumentSession session2(reread, table2, options, defaultFieldLength, mode, view2, asker);
    ASSERT_TRUE(session2.Load(path(QStringLiteral("copy.mb"))));
    EXPECT_EQ(reread.Base().TableCount, 2);
    EXPECT_EQ(view2.tabs, QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
}

TEST_F(DocumentSessionTest, SavingAnUnnamedDocumentAsksForItsName)
{
    // Text is typed into the sheet and the table is marked changed, so the save must copy the
    // sheet back into stored table 0 first. The last two checks confirm it.
    table.FillCell(0, 0);
    sheet.GetCell(0, 0)->SetAsString("typed");
    table.MarkChanged();
    document.SetModified(true);
    const QString file = path(QStringLiteral("named.mb"));
    // The queued name and filter answer the save dialog. `WithoutFormatting` is why
    // `WithFormatting` ends at 0.
    asker.saveNames.emplace_back(file, SaveFilter::WithoutFormatting);
    // Taken before `Save`, which moves `BaseFolder` to the new file's folder.
    const QString lastFolder = BaseFolder;
    ASSERT_TRUE(session.Save());
    // An unnamed document's dialog starts in the folder used last.
    EXPECT_EQ(asker.dialogFolders, QStringList { lastFolder });
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(document.Base().WithFormatting, 0);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(view.remembered, QStringList { file });
    EXPECT_GE(view.fileNameShown, 1);
    EXPECT_EQ(view.watchCalls, std::vector<bool>({ false, true }));
    EXPECT_EQ(mode, TWindowMode::Ready);
    // The sheet went into the table under its tab's caption.
    EXPECT_EQ(document.Base().Tables[0].Name, toAnsi(QStringLiteral("Таблица 1")));
    EXPECT_EQ(GetCellText(document.Base().Lists[0], 0, 0, document.Base().Tables[0].ColCount), "typed");
}

// `SaveAs` into a folder that does not exist: the old name is kept, and so is formatting 1 even
// though false was asked. There is one message and nothing is remembered. The last watch call
// switches watching back on for the kept file.
TEST_F(DocumentSessionTest, ASaveAsThatFailsKeepsTheNameAndWatchesTheFileItKept)
{
    const QString file = twoTableFile();
    ASSERT_TRUE(session.Load(file));
    view.watchCalls.clear();
    EXPECT_FALSE(session.SaveAs(path(QStringLiteral("no/such/folder/x.mb")), false));
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(document.Base().WithFormatting, 1);
    ASSERT_EQ(asker.messages.size(), 1u);
    EXPECT_EQ(asker.messages[0].first, QStringLiteral("Не удалось сохранить данные."));
    EXPECT_TRUE(view.remembered.isEmpty());
    ASSERT_FALSE(view.watchCalls.empty());
    EXPECT_TRUE(view.watchCalls.back());
}

// A read-only view, or an open edit that will not end, stops `Save` and `SaveAs` before any dialog
// opens or watching changes. Because nothing happens, the shared fixture is still clean for the
// second case.
TEST_F(DocumentSessionTest, SaveIsRefusedWhileReadOnlyOrWhenTheEditStaysOpen)
{
    struct Case {
        const char* name;
        bool readOnly;
        bool editEnds;
    };
    for (const Case& c : { Case { "read-only", true, true }, Case { "edit refused", false, false } }) {
        SCOPED_TRACE(c.name);
        view.readOnly = c.readOnly;
        view.editEnds = c.editEnds;
        EXPECT_FALSE(session.Save());
        EXPECT_FALSE(session.SaveAs());
        EXPECT_EQ(asker.dialogFolders.size(), 0);
        EXPECT_TRUE(view.watchCalls.empty());
    }
}

// Each row gives the answer to the question (if one is asked), whether the document has a name,
// and the save dialog's reply. For example, "yes, unnamed, dialog cancelled" answers Yes, but the
// dialog returns an empty name, so the result is Cancel and no file is written. When linked cells
// changed, the save happens without asking and the result is Yes.
TEST_F(DocumentSessionTest, AskToSaveAnswersWhatHappened)
{
    struct Case {
        const char* name;
        std::optional<SaveAnswer> answer; // none: not asked
        bool named;
        bool linkedChanged;
        std::optional<QString> dialogName; // the save dialog's answer, when it opens
        SaveAnswer expected;
        bool written;
    };
    const Case cases[] = {
        { "no", SaveAnswer::No, true, false, std::nullopt, SaveAnswer::No, false },
        { "cancel", SaveAnswer::Cancel, true, false, std::nullopt, SaveAnswer::Cancel, false },
        { "yes, named", SaveAnswer::Yes, true, false, std::nullopt, SaveAnswer::Yes, true },
        { "yes, unnamed, dialog cancelled", SaveAnswer::Yes, false, false, QString(), SaveAnswer::Cancel, false },
        { "yes, unnamed, named now", SaveAnswer::Yes, false, false, QStringLiteral("new.mb"), SaveAnswer::Yes, true },
        { "a link changed another base: saved unasked", std::nullopt, true, true, std::nullopt, SaveAnswer::Yes, true },
    };
    // Each case gets its own file `askN.mb`, so a file written by an earlier case cannot satisfy a
    // later existence check.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("ask%1.mb").arg(n++));
        document.SetFileName(c.named ? file : QString());
        document.SetLinkedCellsChanged(c.linkedChanged);
        document.SetModified(true);
        asker.saveQuestions = 0;
        if (c.answer)
            asker.saveAnswers.push_back(*c.answer);
        if (c.dialogName)
            asker.saveNames.emplace_back(c.dialogName->isEmpty() ? QString() : file, SaveFilter::WithFormatting);
        EXPECT_EQ(session.AskToSave(), c.expected);
        EXPECT_EQ(asker.saveQuestions, c.answer ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(file), c.written);
        EXPECT_EQ(document.IsModified(), !c.written);
        // Both queues must be drained: every scripted answer is used exactly once and none carries
        // over to the next case.
        EXPECT_TRUE(asker.saveAnswers.empty());
        EXPECT_TRUE(asker.saveNames.empty());
    }
}

// With header creation on, choosing `FixedLength` copies the setting's length (37) into the base
// and shows the mode. It also adds a title row (1 to 2) whose cell at (-1, -1) holds the label,
// and marks the table changed. Going back to `Ordinary` removes that row again (2 to 1).
TEST_F(DocumentSessionTest, TheFixedLengthMethodTakesTheSettingsLengthAndItsRow)
{
    options.CreateHeader = true;
    sheet.SetTitleRows(1);
    sheet.SetTitleCols(1);
    defaultFieldLength = 37;
    session.ChooseStorageMode(TStorageMode::FixedLength);
    EXPECT_EQ(document.Base().StorageMode, TStorageMode::FixedLength);
    EXPECT_EQ(document.Base().DefaultFieldLength, 37);
    EXPECT_EQ(view.storageShown, TStorageMode::FixedLength);
    EXPECT_EQ(sheet.TitleRows(), 2);
    EXPECT_EQ(sheet.GetCell(-1, -1)->GetAsString(), toAnsi(QStringLiteral("Длина поля")));
    EXPECT_TRUE(table.IsChanged());

    session.ChooseStorageMode(TStorageMode::Ordinary);
    EXPECT_EQ(view.storageShown, TStorageMode::Ordinary);
    EXPECT_EQ(sheet.TitleRows(), 1);
}

// The question before a fixed-length save counts the stored tables of the document; cancelled,
// nothing is written.
TEST_F(DocumentSessionTest, AFixedLengthSaveAsksAboutEveryTableAndCancelWritesNothing)
{
    const QString file = twoTableFile();
    ASSERT_TRUE(session.Load(file));
    document.Base().StorageMode = TStorageMode::FixedLength;
    document.Base().DefaultFieldLength = 2;
    // With no per-table lengths, the default length of 2 applies to every field of both tables.
    for (TTableObj& t : document.Base().Tables)
        t.FieldLengths.clear();
    // The file size is taken before the write and compared after it, to show that a cancelled
    // question leaves the file untouched.
    const qint64 sizeBefore = QFileInfo(file).size();
    asker.cutAnswers.push_back(CutAnswer::Cancel);
    EXPECT_FALSE(session.Write());
    ASSERT_EQ(asker.cutQuestions.size(), 1);
    EXPECT_TRUE(asker.cutQuestions[0].contains(QStringLiteral("в таблице «a»")));
    // Table "b" is 2 columns by 4 rows, so the 8 named for it equals all of its cells.
    EXPECT_TRUE(asker.cutQuestions[0].contains(QStringLiteral("8 в таблице «b»")));
    EXPECT_EQ(QFileInfo(file).size(), sizeBefore);
    // The mode is back to Ready even though the write was cancelled.
    EXPECT_EQ(mode, TWindowMode::Ready);
}
