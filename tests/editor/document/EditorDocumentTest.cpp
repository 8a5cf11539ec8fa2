// The editor's document without a window: reading a file as the editor opens one (plain, under
// the edit lock, enciphered, with the password prompt's answers), saving and saving under
// another name, the modified mark, the locks, and formula trust across a save.
#include "EditorDocument.h"
#include "DocumentFile.h"

#include "AnsiText.h"
#include "Folders.h"
#include "TableFunc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

using namespace ql;
using namespace ql::kelmo;

namespace {

// One table of 2 x 1 cells: "a", and "b" (with a formula).
void fillSmallBase(TArrayList& base, bool withFormula)
{
    // Only slot 0 is filled, as 2 columns by 1 row, which makes `CellCount` 2.
    base.TableCount = 1;
    base.WithFormatting = 1;
    TTableObj& table = base.Tables[0];
    table.Name = "T";
    table.ColCount = 2;
    table.RowCount = 1;
    table.CellCount = 2;
    PutCell(base.Lists[0], 0, "a", true, true, nullptr);
    // `obj` stays null without a formula. With one, ownership moves into cell "b".
    std::unique_ptr<TGridObj> obj;
    if (withFormula) {
        obj = std::make_unique<TGridObj>();
        obj->Formula = "=1+2";
    }
    PutCell(base.Lists[0], 1, "b", true, true, std::move(obj));
}

// Returned on the heap because `Replace` takes the base as a `unique_ptr`.
std::unique_ptr<TArrayList> smallBase(bool withFormula = false)
{
    auto base = std::make_unique<TArrayList>();
    fillSmallBase(*base, withFormula);
    return base;
}

// A file-work runner that runs the work at once on the calling thread and counts nothing.
const TFileWork directly = [](const std::function<void()>& work) { work(); };

class EditorDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trust list is written into the settings file, which lies in the test's folder.
        setProgramFolderOverride(dir.path());
        // Together with the folder override, this sends the settings, and with them the trust
        // list, into the temporary folder. `TearDown` clears both overrides.
        SetProgramNameOverride(QStringLiteral("Kelmo"));
    }
    void TearDown() override
    {
        SetProgramNameOverride({});
        setProgramFolderOverride({});
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    QString writeBase(
        const QString& name, const AnsiString& password = {}, bool editLock = false, bool withFormula = false)
    {
        // Written straight through `SaveBase`, without any document. The password sets the access
        // lock, or the edit lock when `editLock` is true.
        std::unique_ptr<TArrayList> base = smallBase(withFormula);
        base->Password = password;
        base->ReadOnlyLock = editLock ? 1 : 0;
        const QString file = path(name);
        EXPECT_TRUE(SaveBase(file, *base, false));
        return file;
    }

    // Reads as the window does, answering the prompt from `answers` (nullopt: cancel).
    TDocumentRead read(const QString& file, std::deque<std::optional<QString>> answers = {})
    {
        // `LinkLength` 77 exists only in this base. A read base that reports 77 took it from here.
        TArrayList lengths;
        lengths.LinkLength = 77;
        return ReadDocumentFile(
            file, lengths,
            [&](int attempt, QString& typed) {
                // Each prompt records its attempt number, then takes the next scripted answer. An
                // empty queue fails the test and counts as cancel, and nullopt returns false as
                // cancel.
                attempts.push_back(attempt);
                if (answers.empty()) {
                    ADD_FAILURE() << "unexpected password prompt";
                    return false;
                }
                const std::optional<QString> answer = answers.front();
                answers.pop_front();
                if (!answer)
                    return false;
                typed = *answer;
                return true;
            },
            [&](const std::function<void()>& work) {
                // Counts every pass of the read through the window's runner.
                ++runs;
                work();
            });
    }

    QTemporaryDir dir;
    std::vector<int> attempts;
    int runs = 0;
};

TEST_F(EditorDocumentTest, ReadsPlainLockedAndEncipheredFilesAndEndsAtThePrompt)
{
    const QString plain = writeBase(QStringLiteral("plain.mb"));
    const QString locked = writeBase(QStringLiteral("locked.mb"), "ed", true);
    const QString secret = writeBase(QStringLiteral("secret.mb"), "pw");
    const QString damaged = path(QStringLiteral("damaged.mb"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no base at all, only some text that is long enough to be looked at");
    }
    const std::optional<QString> cancel;
    const QString wrong = QStringLiteral("wrong");
    struct Case {
        const char* name;
        QString file;
        std::deque<std::optional<QString>> answers;
        bool read;
        AnsiString password; // of the base read
        BaseFileReason outcome;
        std::vector<int> attempts;
        int runs; // reads through the window's runner
        bool cancelled;
        bool endedAtPrompt;
    };
    // `runs` is 1 for the first pass plus 1 for each answer typed. For example, "wrong then right"
    // shows attempts 0 and 1 and 3 runs. Five wrong answers stop the prompting with
    // `WrongPassword` after 6 runs, not cancelled but ended at the prompt. An empty answer still
    // counts as a try. A cancel after a wrong answer keeps the last outcome, `WrongPassword`.
    const std::vector<Case> cases = {
        { "plain", plain, {}, true, "", BaseFileReason::Done, {}, 1, false, false },
        { "edit lock: no prompt, the edit password kept", locked, {}, true, "ed", BaseFileReason::Done, {}, 1, false,
            false },
        { "enciphered, right password", secret, { QStringLiteral("pw") }, true, "pw", BaseFileReason::Done, { 0 }, 2,
            false, false },
        { "enciphered, wrong then right", secret, { wrong, QStringLiteral("pw") }, true, "pw", BaseFileReason::Done,
            { 0, 1 }, 3, false, false },
        { "five wrong passwords", secret, { wrong, wrong, wrong, wrong, wrong }, false, "",
            BaseFileReason::WrongPassword, { 0, 1, 2, 3, 4 }, 6, false, true },
        { "an empty answer asks again", secret, { QString(), QStringLiteral("pw") }, true, "pw", BaseFileReason::Done,
            { 0, 1 }, 3, false, false },
        { "prompt cancelled", secret, { cancel }, false, "", BaseFileReason::PasswordNeeded, { 0 }, 1, true, true },
        { "cancelled after a wrong one", secret, { wrong, cancel }, false, "", BaseFileReason::WrongPassword, { 0, 1 },
            2, true, true },
        { "damaged: said, no prompt", damaged, {}, false, "", BaseFileReason::Damaged, {}, 1, false, false },
        { "missing: said, no prompt", path(QStringLiteral("none.mb")), {}, false, "", BaseFileReason::NotFound, {}, 1,
            false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attempts.clear();
        runs = 0;
        const TDocumentRead r = read(c.file, c.answers);
        EXPECT_EQ(r.Base != nullptr, c.read);
        EXPECT_EQ(r.Outcome.What, c.outcome);
        EXPECT_EQ(attempts, c.attempts);
        // `Tries` must equal the number of prompts shown.
        EXPECT_EQ(r.Tries, int(c.attempts.size()));
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(r.Cancelled, c.cancelled);
        EXPECT_EQ(r.EndedAtPrompt(), c.endedAtPrompt);
        // Only a base that was read has a password and cells to check.
        if (!r.Base)
            continue;
        EXPECT_EQ(r.Base->Password, c.password);
        // Column 1, row 0 of a 2-column table is cell "b".
        EXPECT_EQ(GetCellText(r.Base->Lists[0], 1, 0, 2), "b");
        // A base of this storage mode does not carry the link length: it comes from the window's.
        EXPECT_EQ(r.Base->LinkLength, 77);
    }
}

TEST_F(EditorDocumentTest, ReplaceTakesTheBaseAndNameAndClearsTheMarks)
{
    std::vector<bool> shown;
    // The callback gets each change of the modified mark. `SetModified(true)` after
    // `SetModified()` is no change, so only `true` and then Replace's `false` arrive.
    TEditorDocument doc([&](bool modified) { shown.push_back(modified); });
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.FileName().isEmpty());
    EXPECT_TRUE(doc.Folder().isEmpty());
    doc.SetModified();
    doc.SetModified(true); // no change: not shown again
    doc.SetLinkedCellsChanged();

    std::unique_ptr<TArrayList> base = smallBase();
    const TArrayList* incoming = base.get();
    doc.Replace(std::move(base), path(QStringLiteral("x.mb")));
    // The same object is held afterwards, not a copy of it.
    EXPECT_EQ(&doc.Base(), incoming);
    EXPECT_EQ(doc.FileName(), path(QStringLiteral("x.mb")));
    // The folder is derived from the file name and ends with a slash.
    EXPECT_EQ(doc.Folder(), dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.LinkedCellsChanged());
    EXPECT_EQ(shown, (std::vector<bool> { true, false }));
}

TEST_F(EditorDocumentTest, SaveClearsTheMarkOnlyWhenTheFileWasWritten)
{
    TEditorDocument doc;
    doc.Replace(smallBase(), path(QStringLiteral("doc.mb")));
    // The cell is edited straight in the base's list. Reloading the saved file with `LoadBase`
    // shows the edit was written.
    doc.Base().Lists[0]->at(0).Text = "changed";
    doc.SetModified();
    int runs = 0;
    const TFileWork counted = [&](const std::function<void()>& work) {
        ++runs;
        work();
    };
    ASSERT_TRUE(doc.Save(false, counted));
    // `Save` passes its work through the given runner exactly once.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(doc.IsModified());
    TArrayList saved;
    ASSERT_TRUE(LoadBase(doc.FileName(), saved, AnsiString()));
    EXPECT_EQ(GetCellText(saved.Lists[0], 0, 0, 2), "changed");

    // A folder that is not there: nothing written, the changes still unsaved.
    doc.SetFileName(path(QStringLiteral("missing/doc.mb")));
    doc.SetModified();
    const BaseFileOutcome failed = doc.Save(false, directly);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(QFile::exists(doc.FileName()));
}

TEST_F(EditorDocumentTest, SaveAsKeepsTheNewNameOnlyWhenTheSaveSucceeds)
{
    const QString first = path(QStringLiteral("first.mb"));
    struct Case {
        const char* name;
        QString file;
        bool withFormatting;
        bool saved;
    };
    const std::vector<Case> cases = {
        { "written, without formatting", path(QStringLiteral("second.mb")), false, true },
        { "written, with formatting", path(QStringLiteral("third.mb")), true, true },
        { "not written", path(QStringLiteral("missing/second.mb")), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorDocument doc;
        doc.Replace(smallBase(), first);
        // Formatting starts opposite to the one requested, so both the switch during the save and
        // the restore after a failure can be seen. For example, "not written" asks for false: 0 is
        // seen during the save, and the value is back to 1 afterwards.
        doc.Base().WithFormatting = c.withFormatting ? 0 : 1;
        doc.SetModified();
        QString nameDuringSave;
        int formattingDuringSave = -1;
        // The callback runs while the new name and formatting are in place. Its result decides
        // whether they stay.
        const bool saved = doc.SaveAs(c.file, c.withFormatting, [&] {
            nameDuringSave = doc.FileName();
            formattingDuringSave = doc.Base().WithFormatting;
            return bool(doc.Save(false, directly));
        });
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(nameDuringSave, c.file);
        EXPECT_EQ(formattingDuringSave, c.withFormatting ? 1 : 0);
        EXPECT_EQ(doc.FileName(), c.saved ? c.file : first);
        EXPECT_EQ(doc.Base().WithFormatting, (c.saved == c.withFormatting) ? 1 : 0);
        EXPECT_EQ(doc.IsModified(), !c.saved);
        EXPECT_EQ(QFile::exists(c.file), c.saved);
    }
}

TEST_F(EditorDocumentTest, LocksTakeEffectWithTheNextSave)
{
    struct Case {
        const char* name;
        bool editLock;
        std::deque<std::optional<QString>> answers; // when the saved file is read again
    };
    const std::vector<Case> cases = {
        { "edit lock: opens without a prompt, read-only", true, {} },
        { "access password: opens only with it", false, { QStringLiteral("пароль") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorDocument doc;
        doc.Replace(smallBase(), path(QStringLiteral("lock.mb")));
        const AnsiString password = toAnsi(QStringLiteral("пароль"));
        // `Lock` marks the document modified but writes nothing. The lock reaches the file only
        // with the next `Save`.
        doc.Lock(password, c.editLock);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.IsEditPassword(QStringLiteral("пароль")));
        // The edit password is compared case-sensitively, and an empty one never matches.
        EXPECT_FALSE(doc.IsEditPassword(QStringLiteral("Пароль")));
        EXPECT_FALSE(doc.IsEditPassword(QString()));
        ASSERT_TRUE(doc.Save(false, directly));

        attempts.clear();
        const TDocumentRead r = read(doc.FileName(), c.answers);
        ASSERT_NE(r.Base, nullptr);
        // An edit lock opens with no prompt (0 tries) and read-only. An access password needs one
        // prompt (1 try). The password is stored either way.
        EXPECT_EQ(r.Tries, int(c.answers.size()));
        EXPECT_EQ(r.Base->ReadOnlyLock, c.editLock ? 1 : 0);
        EXPECT_EQ(r.Base->Password, password);
    }
}

// A save lists the content as trusted only when the document was: what the user made here, not
// a base from elsewhere still waiting for the answer about its formulas.
TEST_F(EditorDocumentTest, ASaveTrustsOnlyWhatWasTrusted)
{
    struct Case {
        const char* name;
        bool fromElsewhere;
        std::optional<bool> answer;
        FormulaPermission afterReading;
    };
    const std::vector<Case> cases = {
        { "made here", false, std::nullopt, FormulaPermission::Run },
        { "from elsewhere, unanswered", true, std::nullopt, FormulaPermission::Ask },
        { "from elsewhere, refused", true, false, FormulaPermission::Ask },
        { "from elsewhere, trusted", true, true, FormulaPermission::Run },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prefix `++` numbers the cases from 1. The foreign and saved files share that number, so
        // a trust entry from one case cannot apply to another.
        const QString saved = path(QStringLiteral("saved%1.mb").arg(++n));
        TEditorDocument doc;
        if (c.fromElsewhere) {
            const QString foreign = writeBase(QStringLiteral("foreign%1.mb").arg(n), {}, false, true);
            TDocumentRead r = read(foreign);
            ASSERT_NE(r.Base, nullptr);
            doc.Replace(std::move(r.Base), foreign);
            // A base read from another file waits for an answer about its formulas.
            EXPECT_EQ(doc.Trust().StoredFormulas(), FormulaPermission::Ask);
            if (c.answer)
                doc.Trust().Answered(*c.answer, foreign);
        } else {
            // A document's own base, never read from a file, is filled in place and counts as
            // trusted.
            fillSmallBase(doc.Base(), true);
        }
        ASSERT_TRUE(doc.SaveAs(saved, true, [&] { return bool(doc.Save(false, directly)); }));

        // A fresh document reads the saved file, so its trust comes from what the save listed, not
        // from the first document.
        TEditorDocument again;
        TDocumentRead r = read(saved);
        ASSERT_NE(r.Base, nullptr);
        again.Replace(std::move(r.Base), saved);
        EXPECT_EQ(again.Trust().StoredFormulas(), c.afterReading);
    }
}

} // namespace
