// Cell links and tags: the links dialog's rules and what it writes row by row, opening the
// linked cell in this base and in another one (new window, password prompt, no free window),
// and the tag and hint commands with their refusals.
#include "EditorSandbox.h"
#include "LinkTagCommands.h"
#include "UndoCommands.h"
#include "WindowCellHost.h"

#include "CellLinkRules.h"
#include "ComunicForm.h"

#include "CellRef.h"
#include "LinkedBaseCache.h"
#include "LinkedCells.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <climits>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Tables of 4 x 6 cells without titles; cell (c, r) of table t holds "t<t>:<c>,<r>".
void writeLinkBase(const QString& file, int tables, const AnsiString& password = {})
{
    // The whole base is built in memory and written once by SaveBase; tables share their index
    // between Tables and Lists.
    TArrayList base;
    base.TableCount = tables;
    base.WithFormatting = 1;
    base.Password = password;
    for (int t = 0; t < tables; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = "T" + std::to_string(t);
        table.ColCount = 4;
        table.RowCount = 6;
        // 24 is the 4 x 6 cells, and the loop below writes every one of them.
        table.CellCount = 24;
        // Cell index i maps to column i % 4 and row i / 4, so i = 9 in table 1 is column 1, row 2
        // and reads "t1:1,2".
        for (int i = 0; i < 24; ++i)
            PutCell(base.Lists[size_t(t)], i,
                "t" + std::to_string(t) + ":" + std::to_string(i % 4) + "," + std::to_string(i / 4), true, true,
                nullptr);
    }
    // A failing ASSERT here returns only from this helper, so the calling test goes on with
    // whatever file exists.
    ASSERT_TRUE(SaveBase(file, base, false));
}

TXLCell& cellAt(TFormEditBase1& w, int col, int row)
{
    // FillCell runs before GetCell, and the result is dereferenced without a null check, so every
    // caller relies on the cell existing after FillCell.
    w.XLSheet1->FillCell(col, row);
    return *w.XLSheet1->GetCell(col, row);
}

void selectCells(TFormEditBase1& w, QPoint current, const TXLRect& rect)
{
    // The rectangle is set after the current cell, so the selection ends as the given rectangle
    // even where moving the current cell changes it.
    w.StringGridTable->SetCurCell(current);
    w.StringGridTable->GetSelection()->SetRect(rect);
}

TXLRect selectedRect(TFormEditBase1& w)
{
    TXLSelection* selection = w.StringGridTable->GetSelection();
    // With no selection object an empty rectangle comes back, so comparisons fail instead of
    // dereferencing null.
    return selection ? selection->GetRect() : TXLRect();
}

// What a run of the links dialog typed, and what it showed when it opened.
struct DialogAnswer {
    // Reference is typed into Edit1 and Password into Edit2 by the runner in SetUp.
    QString Reference;
    QString Password;
    TLinkActions Actions;
    // Advance goes to SetIncIndex and decides how each further selected row changes the reference.
    TLinkAdvance Advance = TLinkAdvance::ByCell;
    // Ok is what the runner returns; false stands for Cancel.
    bool Ok = true;
};

struct DialogSeen {
    // Captured before the runner overwrites the fields, so it shows what the dialog opened with.
    QString Reference;
    QString Password;
    TLinkActions Actions;
};

class LinkTagCommands : public EditorSandbox {
protected:
    void SetUp() override
    {
        // The sandbox prompts are built first so the text prompt can be wrapped rather than
        // replaced.
        EditorSandbox::SetUp();
        // The text prompts as the sandbox answers them, and what each one started with.
        EditorPrompts p = prompts.make();
        auto answer = p.AskText;
        // Each text prompt records its starting value, then answers as the sandbox would; tests
        // read the starts from textStarts.
        p.AskText = [this, answer](QWidget* owner, const QString& caption, const QString& prompt, QString& value) {
            textStarts << value;
            return answer(owner, caption, prompt, value);
        };
        SetEditorPrompts(p);
        // Running the links dialog is replaced: what it shows is recorded, then the front queued
        // answer is typed in and its Ok returned.
        SetComunicFormRunner([this](TComunicForm& form) {
            seen.push_back({ form.Edit1->text(), form.Edit2->text(), form.Actions() });
            // An empty queue means the test did not expect this dialog; it fails and answers as
            // Cancel.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected links dialog";
                return false;
            }
            // The answer is copied before pop_front removes it from the queue.
            const DialogAnswer a = answers.front();
            answers.pop_front();
            form.Edit1->setText(a.Reference);
            form.Edit2->setText(a.Password);
            form.SetActions(a.Actions);
            form.SetIncIndex(a.Advance);
            return a.Ok;
        });
    }

    void TearDown() override
    {
        // The runner captures this fixture, so it is cleared before the fixture goes away and no
        // later test can call it.
        SetComunicFormRunner({});
        EditorSandbox::TearDown();
    }

    TFormEditBase1* openMain(const QString& file)
    {
        // The window is shown and events settled so grid geometry and focus are real before tests
        // click or type.
        TFormEditBase1* w = startMain(file);
        w->show();
        settle();
        return w;
    }

    // One answer is consumed per dialog run, front first.
    std::deque<DialogAnswer> answers;
    // One entry per dialog run, cancelled runs included.
    std::vector<DialogSeen> seen;
    // The starting value of each text prompt, in the order they were asked.
    QStringList textStarts;
};

// ---- Rules without a window ----

TEST(CellLinkRules, KindFollowsTheBoxesLaterRulesWinning)
{
    struct Case {
        bool Open, Assign, Increase, Decrease;
        int Kind;
    };
    // Single boxes give open 1, increase 2, decrease 3 and assign 6; open with increase is 4 and
    // open with decrease 5; assign with any other box gives that other box's kind.
    const Case cases[] = {
        { false, false, false, false, 0 },
        { false, true, false, false, 6 },
        { true, false, false, false, 1 },
        { false, false, true, false, 2 },
        { false, false, false, true, 3 },
        { true, false, true, false, 4 },
        { true, false, false, true, 5 },
        { true, true, false, false, 1 }, // assign is overridden by every other box
        { false, true, true, false, 2 },
        { true, true, true, false, 4 },
        { true, true, false, true, 5 },
    };
    for (const Case& c : cases) {
        // The four flags print as digits, for example "1010" for open and increase.
        SCOPED_TRACE(testing::Message() << c.Open << c.Assign << c.Increase << c.Decrease);
        EXPECT_EQ(StoredLinkKind(LinkKindFromActions({ c.Open, c.Assign, c.Increase, c.Decrease })), c.Kind);
        // Rows with Assign are left out of the round trip from stored kind to boxes and back.
        if (!c.Assign) {
            // The boxes a stored kind shows give that kind back.
            const TLinkActions shown = ActionsFromLinkKind(LinkKindFromStored(c.Kind));
            EXPECT_EQ(StoredLinkKind(LinkKindFromActions(shown)), c.Kind);
        }
    }
    // Every stored number, those beyond the kinds included: no box for an unknown kind.
    for (int kind = -1; kind <= 256; ++kind) {
        const TLinkActions shown = ActionsFromLinkKind(LinkKindFromStored(kind));
        EXPECT_EQ(OpensLinkedCell(LinkKindFromStored(kind)), kind == 1 || kind == 4 || kind == 5) << kind;
        EXPECT_EQ(shown.Open, kind == 1 || kind == 4 || kind == 5) << kind;
        EXPECT_EQ(shown.Increase, kind == 2 || kind == 4) << kind;
        EXPECT_EQ(shown.Decrease, kind == 3 || kind == 5) << kind;
    }
}

TEST(CellLinkRules, TagsAreStoredInCanonicalFormAndOnlyAboveOne)
{
    // Digits with an optional plus and surrounding blanks, valued 2 through 2147483647, become
    // "Tag:" and the number without leading zeros; 1, 0, negatives, empty, decimals, trailing
    // letters and anything above INT_MAX give no tag.
    const std::pair<const char*, std::optional<AnsiString>> cases[] = {
        { "7", "Tag:7" },
        { "007", "Tag:7" },
        { "+7", "Tag:7" },
        { " 12 ", "Tag:12" },
        { "2", "Tag:2" },
        { "2147483647", "Tag:2147483647" },
        { "1", std::nullopt },
        { "0", std::nullopt },
        { "-7", std::nullopt },
        { "", std::nullopt },
        { "+", std::nullopt },
        { "7.0", std::nullopt },
        { "7a", std::nullopt },
        { "2147483648", std::nullopt },
        { "99999999999999999999", std::nullopt },
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(TagHintFromTyped(QString::fromLatin1(typed)), expected) << typed;
    // The prefix test ignores letter case and what follows the colon, but the colon must come
    // straight after the three letters.
    EXPECT_TRUE(HintIsTag("Tag:7"));
    EXPECT_TRUE(HintIsTag("TAG:x"));
    EXPECT_FALSE(HintIsTag("Tag"));
    EXPECT_FALSE(HintIsTag("Tags: many"));
}

TEST(CellLinkRules, ReferencesAdvanceByCellByTableAndByTag)
{
    struct Case {
        const char* Name;
        TCellReference From;
        TLinkAdvance Advance;
        TCellReference To;
    };
    // ByCell adds one row, and a tag reference with both parts negative moves both down by one, -3
    // to -4; a row at INT_MAX stays instead of overflowing; ByTable adds one to the table number,
    // an empty or non-numeric table counting as 0.
    const Case cases[] = {
        { "next row", { "", "", 2, 5 }, TLinkAdvance::ByCell, { "", "", 2, 6 } },
        { "next tag", { "", "", -3, -3 }, TLinkAdvance::ByCell, { "", "", -4, -4 } },
        { "title column walks its rows", { "", "", -1, 5 }, TLinkAdvance::ByCell, { "", "", -1, 6 } },
        { "last row stays", { "", "", 0, INT_MAX }, TLinkAdvance::ByCell, { "", "", 0, INT_MAX } },
        { "next table", { "b.mb", "1", 2, 5 }, TLinkAdvance::ByTable, { "b.mb", "2", 2, 5 } },
        { "no table counts as 0", { "", "", 2, 5 }, TLinkAdvance::ByTable, { "", "1", 2, 5 } },
        { "a named table counts as 0", { "", "Sales", 2, 5 }, TLinkAdvance::ByTable, { "", "1", 2, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCellReference ref = c.From;
        AdvanceReference(ref, c.Advance);
        EXPECT_EQ(ref.Base, c.To.Base);
        EXPECT_EQ(ref.Table, c.To.Table);
        EXPECT_EQ(ref.Col, c.To.Col);
        EXPECT_EQ(ref.Row, c.To.Row);
    }
    // Blanks alone and a bare "C2R5" without '#' parse to nothing.
    EXPECT_FALSE(ParseReferenceText("   "));
    EXPECT_FALSE(ParseReferenceText("C2R5"));
    // Surrounding blanks are trimmed; "~~" introduces the base and "||" the table.
    const std::optional<TCellReference> full = ParseReferenceText(" ~~b.mb||2#C3R4 ");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Base, "b.mb");
    EXPECT_EQ(full->Table, "2");
    // The reference is cut at the first "::", so "#C1R2::x::y" gives "#C1R2"; text without "::" is
    // returned as it is.
    EXPECT_EQ(LinkReferencePart("#C1R2::x::y"), "#C1R2");
    EXPECT_EQ(LinkReferencePart("#C1R2"), "#C1R2");
}

// ---- The dialog ----

TEST_F(LinkTagCommands, DialogChangeBoxesExcludeEachOtherAndGiveTheKind)
{
    // The dialog is built directly, so the runner from SetUp plays no part in this test.
    TComunicForm form(nullptr);
    EXPECT_EQ(form.IncIndex(), TLinkAdvance::ByCell);
    EXPECT_EQ(form.Edit2->echoMode(), QLineEdit::Password);
    struct Step {
        QCheckBox* Box;
        int Kind; // after the click
    };
    // Clicks are cumulative: assign 6, adding open 1, adding increase 4, decrease replacing
    // increase 5, increase back 4, open off leaves assign and increase 2.
    const Step steps[] = {
        { form.CheckBox4, 6 }, // assign
        { form.CheckBox1, 1 }, // and open
        { form.CheckBox2, 4 }, // and increase
        { form.CheckBox3, 5 }, // decrease takes increase's place
        { form.CheckBox2, 4 }, // and back
        { form.CheckBox1, 2 }, // open off
    };
    for (const Step& s : steps) {
        s.Box->click();
        SCOPED_TRACE(s.Box->objectName().toStdString());
        // Increase and decrease are never checked together after any click.
        EXPECT_FALSE(form.CheckBox2->isChecked() && form.CheckBox3->isChecked());
        EXPECT_EQ(StoredLinkKind(LinkKindFromActions(form.Actions())), s.Kind);
    }
    // OK without a reference keeps the dialog open and says why.
    form.Edit1->setText(QStringLiteral("nothing"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].second, NoReferenceMessage());
    form.Edit1->setText(QStringLiteral("#C2R5"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// ---- Linking ----

TEST_F(LinkTagCommands, SelectedRowsAreLinkedInTheCurrentColumnAdvancingPerRow)
{
    writeLinkBase(path("a.mb"), 2);
    TFormEditBase1* w = openMain(path("a.mb"));
    // The scrambled password must be non-empty and differ from "pw", so the expected links below
    // prove the stored form follows "::" and the plain text is not kept.
    const AnsiString scrambled = ScrambleLinkPassword("pw");
    ASSERT_FALSE(scrambled.empty());
    ASSERT_NE(scrambled, "pw");

    struct Case {
        const char* Name;
        DialogAnswer Answer;
        std::array<AnsiString, 3> Links;
        int Kind;
    };
    // Three rows linked per case: by cell rows 5 to 7, by table tables 1 to 3, by tag -3 to -5; an
    // empty password leaves nothing after "::".
    const Case cases[] = {
        { "by cell", { "#C2R5", "pw", { true, false, false, false }, TLinkAdvance::ByCell },
            { "#C2R5::" + scrambled, "#C2R6::" + scrambled, "#C2R7::" + scrambled }, 1 },
        { "by table", { "||1#C2R5", "", { false, false, true, false }, TLinkAdvance::ByTable },
            { "||1#C2R5::", "||2#C2R5::", "||3#C2R5::" }, 2 },
        { "by tag", { "#C-3R-3", "", { true, false, false, true }, TLinkAdvance::ByCell },
            { "#C-3R-3::", "#C-4R-4::", "#C-5R-5::" }, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rows 1 to 3 of columns 0 and 1 selected; the current cell in column 1.
        selectCells(*w, QPoint(1, 1), TXLRect(0, 1, 2, 4));
        answers.push_back(c.Answer);
        // The flag is cleared first, so the check at the end shows the link command itself marks
        // the document modified.
        w->Document().SetModified(false);
        w->Action(QStringLiteral("relationshipMenu"))->trigger();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cellAt(*w, 1, 1 + i).GetRelationShipDb(), c.Links[size_t(i)]) << i;
            EXPECT_EQ(cellAt(*w, 1, 1 + i).GetRelationShipD(), c.Kind);
            // The kinds here have no assign box, so no formula is written.
            EXPECT_TRUE(cellAt(*w, 1, 1 + i).GetFormula().empty());
            EXPECT_TRUE(cellAt(*w, 0, 1 + i).GetRelationShipDb().empty()) << "only the current column";
        }
        EXPECT_TRUE(cellAt(*w, 1, 0).GetRelationShipDb().empty());
        EXPECT_TRUE(cellAt(*w, 1, 4).GetRelationShipDb().empty());
        EXPECT_TRUE(w->Document().IsModified());
    }

    // Reopening shows the reference without its password; Cancel changes nothing.
    w->StringGridTable->SetCurCell(QPoint(1, 2));
    // Ok is false: Cancel, which must leave row 2 as the tag case left it.
    answers.push_back({ "#C0R0", "", {}, TLinkAdvance::ByCell, false });
    w->Action(QStringLiteral("relationshipMenu"))->trigger();
    // Three linking cases plus this cancelled run.
    ASSERT_EQ(seen.size(), 4u);
    // The dialog shows the part before "::" and an empty password field.
    EXPECT_EQ(seen.back().Reference, QStringLiteral("#C-4R-4"));
    EXPECT_TRUE(seen.back().Password.isEmpty());
    EXPECT_TRUE(seen.back().Actions.Open && seen.back().Actions.Decrease && !seen.back().Actions.Increase);
    EXPECT_FALSE(seen.back().Actions.Assign);
    EXPECT_EQ(cellAt(*w, 1, 2).GetRelationShipDb(), "#C-4R-4::");

    // Undo puts the cells back as the link before left them.
    RunCommand(Undo, *w);
    EXPECT_EQ(cellAt(*w, 1, 3).GetRelationShipDb(), "||3#C2R5::");
    EXPECT_EQ(cellAt(*w, 1, 3).GetRelationShipD(), 2);

    // The links are part of the document: saved and read back.
    ASSERT_TRUE(w->Session().Write());
    TArrayList saved;
    ASSERT_TRUE(LoadBase(path("a.mb"), saved, AnsiString()));
    // Cell (1, 2) of table 0 read from the saved file holds the by-table link of row 2.
    TGridObj* obj = GetCellObj(saved.Lists[0], 1, 2, saved.Tables[0].ColCount);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->RelationShipDb.str(), "||2#C2R5::");
    EXPECT_EQ(obj->RelationShipD, 2);
}

TEST_F(LinkTagCommands, AssignSetsFormulaAndTextThroughThePasswordAndTheBasesFolder)
{
    writeLinkBase(path("a.mb"), 1);
    // The linked base lives in a subfolder and has the password "pw" and two tables.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeLinkBase(path("sub/other.mb"), 2, "pw");
    TFormEditBase1* w = openMain(path("a.mb"));
    // Another window's base elsewhere: the link still resolves from a.mb's folder.
    QTemporaryDir elsewhere;
    // BaseFolder points elsewhere, so the link can only resolve from a.mb's own folder, and
    // BaseFolder must come out unchanged.
    BaseFolder = elsewhere.path() + QLatin1Char('/');

    // Known texts in column 0, so the assigned cells can be checked against them.
    cellAt(*w, 0, 0).SetAsString("first");
    cellAt(*w, 0, 1).SetAsString("second");
    selectCells(*w, QPoint(2, 0), TXLRect(2, 0, 3, 2));
    // Open, assign and increase give kind 4; assign writes "=" plus the reference as formula and
    // shows the referenced value, row by row.
    answers.push_back({ "#C0R0", "", { true, true, true, false }, TLinkAdvance::ByCell });
    RunCommand(relationshipMenuClick, *w);
    EXPECT_EQ(cellAt(*w, 2, 0).GetRelationShipD(), 4);
    EXPECT_EQ(cellAt(*w, 2, 0).GetFormula(), "=#C0R0");
    EXPECT_EQ(cellAt(*w, 2, 0).GetAsString(), "first");
    EXPECT_EQ(cellAt(*w, 2, 1).GetFormula(), "=#C0R1");
    EXPECT_EQ(cellAt(*w, 2, 1).GetAsString(), "second");

    // Assign alone gives kind 6; the password opens the enciphered base, and is not kept.
    selectCells(*w, QPoint(3, 0), TXLRect(3, 0, 4, 2));
    // Assign alone into table 1, cell (1, 2) of the locked base, whose text from writeLinkBase is
    // "t1:1,2".
    answers.push_back({ "~~sub/other.mb||1#C1R2", "pw", { false, true, false, false }, TLinkAdvance::ByCell });
    RunCommand(relationshipMenuClick, *w);
    EXPECT_EQ(cellAt(*w, 3, 0).GetRelationShipD(), 6);
    EXPECT_EQ(cellAt(*w, 3, 0).GetFormula(), "=~~sub/other.mb||1#C1R2");
    EXPECT_EQ(cellAt(*w, 3, 0).GetAsString(), "t1:1,2");
    EXPECT_EQ(cellAt(*w, 3, 1).GetAsString(), "t1:1,3");
    // The password is used to read the base and is not left in PasswordContext afterwards.
    EXPECT_TRUE(PasswordContext().empty());
    EXPECT_EQ(BaseFolder, elsewhere.path() + QLatin1Char('/'));

    // A wrong password reads nothing, the cell says why, and the dialog shows the assignment on
    // reopening.
    selectCells(*w, QPoint(3, 0), TXLRect(3, 0, 4, 1));
    answers.push_back({ "~~sub/other.mb||1#C1R2", "no", { false, true, false, false }, TLinkAdvance::ByCell });
    RunCommand(relationshipMenuClick, *w);
    EXPECT_EQ(fromAnsi(cellAt(*w, 3, 0).GetAsString()),
        QStringLiteral("Ошибка: для ссылки «~~sub/other.mb||1#C1R2» нужен пароль другой базы."));
    // A cancelled run only to see what the dialog shows on reopening: the assign box and the full
    // reference.
    answers.push_back({ "", "", {}, TLinkAdvance::ByCell, false });
    RunCommand(relationshipMenuClick, *w);
    EXPECT_TRUE(seen.back().Actions.Assign);
    EXPECT_EQ(seen.back().Reference, QStringLiteral("~~sub/other.mb||1#C1R2"));

    // Formulas and linked edits of the window find other bases from the same folder.
    writeLinkBase(path("sub/plain.mb"), 1);
    // The host gives reads and writes the window's folder; with a null host the same relative path
    // is not found.
    TWindowCellHost host(*w);
    EXPECT_EQ(WriteLinkedValue(&host, "sub/plain.mb", "0", 2, 3, "written").What, LinkedWriteReason::Written);
    EXPECT_EQ(ReadLinkedValue(&host, "sub/plain.mb", "0", 2, 3).text, "written");
    EXPECT_EQ(ReadLinkedValue(nullptr, "sub/plain.mb", "0", 2, 3).status, LinkedReadStatus::NotFound)
        << "no folder to find it in";
    EXPECT_EQ(BaseFolder, elsewhere.path() + QLatin1Char('/'));

    // OK with no reference says so and changes nothing.
    answers.push_back({ "C1R2", "", { true, false, false, false }, TLinkAdvance::ByCell });
    RunCommand(relationshipMenuClick, *w);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().second, NoReferenceMessage());
    EXPECT_EQ(cellAt(*w, 3, 0).GetRelationShipD(), 6);
}

// ---- Opening linked cells ----

TEST_F(LinkTagCommands, OpeningALinkInThisBaseSwitchesTablesAndSelectsTheCell)
{
    writeLinkBase(path("a.mb"), 2);
    TFormEditBase1* w = openMain(path("a.mb"));
    // Starting on table 1 makes a link into table 0 switch tables.
    w->TabSet->setCurrentIndex(1);
    ASSERT_EQ(w->Table().Index(), 1);
    cellAt(*w, 0, 0).SetRelationShipDb("||0#C2R3::");
    cellAt(*w, 0, 0).SetRelationShipD(1);
    cellAt(*w, 1, 0).SetRelationShipDb("||0#C2R3::");
    // Kind 2 only changes values, so a double click on this cell opens nothing.
    cellAt(*w, 1, 0).SetRelationShipD(2); // changes only: no opening

    w->XLSheet1->OnCellDblClick(w->XLSheet1, 1, 0);
    settle();
    EXPECT_EQ(w->Table().Index(), 1);

    // Marked modified so the check below shows opening a link leaves the flag set.
    w->Document().SetModified(true); // unsaved changes stay marked
    // A double click of the mouse on cell (0, 0), which begins an edit first.
    QTest::mouseDClick(w->StringGridTable->Pane(sClient), Qt::LeftButton, Qt::NoModifier, QPoint(8, 6));
    settle();
    EXPECT_EQ(w->Table().Index(), 0);
    EXPECT_EQ(w->TabSet->currentIndex(), 0);
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(2, 3));
    EXPECT_EQ(selectedRect(*w), TXLRect::Cell(2, 3));
    EXPECT_TRUE(w->Document().IsModified());
    EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::None);

    // Tags: a stored one by table, one set since only in the sheet, and one nobody has.
    TXLCell& tagged = cellAt(*w, 3, 4);
    tagged.SetHint("tag:7");
    // Leaving table 0 stores its tagged cell, so the search below finds tag 7 in stored data,
    // while tag 9 exists only in table 1's sheet.
    w->TabSet->setCurrentIndex(1); // stores table 0 with the tag
    cellAt(*w, 3, 5).SetHint("Tag:9");
    // Four links: tag 7 in table 0, tag 9 in this table, tag 8 that no cell has, and table 9 that
    // does not exist.
    cellAt(*w, 0, 1).SetRelationShipDb("||0#C-7R-7::");
    cellAt(*w, 0, 1).SetRelationShipD(4);
    cellAt(*w, 0, 2).SetRelationShipDb("#C-9R-9::");
    cellAt(*w, 0, 2).SetRelationShipD(5);
    cellAt(*w, 0, 3).SetRelationShipDb("#C-8R-8::");
    cellAt(*w, 0, 3).SetRelationShipD(1);
    cellAt(*w, 0, 4).SetRelationShipDb("||9#C1R1::"); // no table 9
    cellAt(*w, 0, 4).SetRelationShipD(1);

    // Cleared so the final check shows opening links does not mark the document.
    w->Document().SetModified(false);
    w->StringGridTable->SetCurCell(QPoint(0, 2));
    // Tag 9 is found in the current sheet at (3, 5), without changing tables.
    w->Action(QStringLiteral("OpenSvyazMenu"))->trigger();
    settle();
    EXPECT_EQ(w->Table().Index(), 1);
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(3, 5));

    // The tag nobody has and the missing table leave table and current cell as they were, and show
    // no message.
    for (const QPoint from : { QPoint(0, 3), QPoint(0, 4) }) {
        w->StringGridTable->SetCurCell(from);
        RunCommand(OpenSvyazMenuClick, *w);
        settle();
        EXPECT_EQ(w->Table().Index(), 1);
        EXPECT_EQ(w->StringGridTable->GetCurCell(), from) << "nothing to open";
    }

    // Tag 7 switches to table 0 and selects (3, 4).
    w->StringGridTable->SetCurCell(QPoint(0, 1));
    RunCommand(OpenSvyazMenuClick, *w);
    settle();
    EXPECT_EQ(w->Table().Index(), 0);
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(3, 4));
    EXPECT_FALSE(w->Document().IsModified());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LinkTagCommands, ALinkIntoAnEncipheredBaseOpensANewWindowAfterThePassword)
{
    writeLinkBase(path("a.mb"), 1);
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeLinkBase(path("sub/locked.mb"), 3, "pw");
    TFormEditBase1* w = openMain(path("a.mb"));
    // Kind 5 opens, so this double click goes for table 2, cell (1, 4) of the locked base.
    cellAt(*w, 0, 0).SetRelationShipDb("~~sub/locked.mb||2#C1R4::");
    cellAt(*w, 0, 0).SetRelationShipD(5);
    w->Document().SetModified(false);
    QTemporaryDir elsewhere;
    BaseFolder = elsewhere.path() + QLatin1Char('/');

    // Cancelled: the window made for the link goes again.
    prompts.passwords = { std::nullopt };
    w->XLSheet1->OnCellDblClick(w->XLSheet1, 0, 0);
    settle();
    EXPECT_EQ(prompts.passwordPrompts, 1);
    EXPECT_TRUE(EditorWindows[1].isNull());
    EXPECT_EQ(CurrentEditor(), w);

    // The right password this time, and the new window takes slot 1.
    prompts.passwords = { QStringLiteral("pw") };
    w->XLSheet1->OnCellDblClick(w->XLSheet1, 0, 0);
    settle();
    EXPECT_EQ(prompts.passwordPrompts, 2);
    TFormEditBase1* other = EditorWindows[1];
    ASSERT_NE(other, nullptr);
    // Compared as canonical paths, so the relative form the link used does not matter.
    EXPECT_EQ(QFileInfo(other->Document().FileName()).canonicalFilePath(),
        QFileInfo(path("sub/locked.mb")).canonicalFilePath());
    EXPECT_TRUE(other->Panel3->isHidden()) << "the start page gives way to the base";
    // Table 2 and cell (1, 4) as the link named, with the text "t2:1,4".
    EXPECT_EQ(other->Table().Index(), 2);
    EXPECT_EQ(other->StringGridTable->GetCurCell(), QPoint(1, 4));
    EXPECT_EQ(selectedRect(*other), TXLRect::Cell(1, 4));
    EXPECT_EQ(cellAt(*other, 1, 4).GetAsString(), "t2:1,4");
    EXPECT_FALSE(other->Document().IsModified());
    // No blank at the title's end, where the platform's own blank and the program's name follow.
    EXPECT_EQ(other->windowTitle(), QString::fromUtf8("Редактор баз данных - locked.mb"));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Редактор баз данных - a.mb - [Главное окно]"));
    // The window that followed the link keeps its own file and stays unmodified.
    EXPECT_EQ(w->Document().FileName(), path("a.mb"));
    EXPECT_FALSE(w->Document().IsModified());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LinkTagCommands, WithoutAFreeWindowSlotTheLinkedBaseReplacesNoDocument)
{
    writeLinkBase(path("a.mb"), 1);
    writeLinkBase(path("b.mb"), 1);
    TFormEditBase1* w = openMain(path("a.mb"));
    // Kind 1 opens, into b.mb beside a.mb.
    cellAt(*w, 0, 0).SetRelationShipDb("~~b.mb#C1R1::");
    cellAt(*w, 0, 0).SetRelationShipD(1);
    // Every further slot taken (by the main window itself, which is enough to fill them).
    for (int slot = 1; slot < kWindowSlots; ++slot)
        EditorWindows[size_t(slot)] = w;
    RunCommand(OpenSvyazMenuClick, *w);
    settle();
    // The slots are cleared straight after the command, before any ASSERT below can return early,
    // so the sandbox never finds the main window in them.
    for (int slot = 1; slot < kWindowSlots; ++slot)
        EditorWindows[size_t(slot)] = nullptr;
    // One message naming the base, and the current window keeps its file and current cell.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].second.contains(QStringLiteral("b.mb")))
        << prompts.messages[0].second.toStdString();
    EXPECT_EQ(w->Document().FileName(), path("a.mb"));
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(0, 0));
    EXPECT_EQ(CurrentEditor(), w);
}

// ---- Tags and hints ----

TEST_F(LinkTagCommands, TheCommandsAreWorkingMenuItems)
{
    TFormEditBase1* w = startMain();
    // Each of the five commands must exist as an action and be enabled.
    for (const char* name : { "relationshipMenu", "NewTagMenu", "DelTagMenu", "HintMenu", "OpenSvyazMenu" }) {
        SCOPED_TRACE(name);
        QAction* item = w->Action(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(w->Action(QStringLiteral("HintMenu"))->shortcut(), QKeySequence(QStringLiteral("F6")));
}

TEST_F(LinkTagCommands, TagsAreRefusedOrStoredCanonicallyAndHintsSpareNoTagButTheCurrentCells)
{
    writeLinkBase(path("a.mb"), 1);
    TFormEditBase1* w = openMain(path("a.mb"));
    const TXLRect block(0, 0, 2, 2);
    // Hints are read column by column: (0,0), (0,1), (1,0), (1,1).
    const auto hintsOf = [&] {
        std::vector<AnsiString> hints;
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r)
                hints.push_back(cellAt(*w, c, r).GetHint());
        return hints;
    };
    using Hints = std::vector<AnsiString>;

    selectCells(*w, QPoint(0, 0), block);
    // "1" is refused with a titled message, and Hints(4) is four empty hints.
    prompts.texts = { QStringLiteral("1") };
    w->Action(QStringLiteral("NewTagMenu"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].first, QString::fromUtf8("Тэг элемента"));
    EXPECT_EQ(prompts.messages[0].second, QString::fromUtf8("Тэг должен иметь числовое значение больше 1."));
    EXPECT_EQ(hintsOf(), Hints(4));

    // The tag goes to all four selected cells.
    prompts.texts = { QStringLiteral("7") };
    RunCommand(NewTagMenuClick, *w);
    EXPECT_EQ(hintsOf(), Hints(4, "Tag:7"));
    // The prompt starts from the current cell's tag, "7", and "007" is stored as the same "Tag:7".
    prompts.texts = { QStringLiteral("007") };
    RunCommand(NewTagMenuClick, *w);
    EXPECT_EQ(textStarts.back(), QStringLiteral("7")) << "the prompt starts from the tag's number";
    EXPECT_EQ(hintsOf(), Hints(4, "Tag:7"));

    // The hint command refuses a tagged current cell...
    w->Action(QStringLiteral("HintMenu"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].first, QString::fromUtf8("Подсказка"));
    // ...but not a selection whose current cell is untagged.
    cellAt(*w, 1, 1).SetHint("");
    selectCells(*w, QPoint(1, 1), block);
    prompts.texts = { QStringLiteral("note") };
    RunCommand(HintMenuClick, *w);
    EXPECT_EQ(hintsOf(), Hints(4, "note"));
    EXPECT_EQ(textStarts.back(), QString());

    // A plain hint gives the tag prompt no start; Cancel keeps everything.
    prompts.texts = { std::nullopt };
    RunCommand(NewTagMenuClick, *w);
    EXPECT_EQ(textStarts.back(), QString());
    EXPECT_EQ(hintsOf(), Hints(4, "note"));

    // Removing takes any hint of the selection, and undo brings them back.
    selectCells(*w, QPoint(0, 0), TXLRect(0, 0, 2, 1));
    w->Action(QStringLiteral("DelTagMenu"))->trigger();
    EXPECT_EQ(hintsOf(), (Hints { "", "note", "", "note" }));
    RunCommand(Undo, *w);
    EXPECT_EQ(hintsOf(), Hints(4, "note"));

    // The tag reference finds what the command wrote.
    prompts.texts = { QStringLiteral("+12") };
    selectCells(*w, QPoint(3, 5), TXLRect::Cell(3, 5));
    RunCommand(NewTagMenuClick, *w);
    cellAt(*w, 0, 3).SetRelationShipDb("#C-12R-12::");
    cellAt(*w, 0, 3).SetRelationShipD(1);
    TCommandContext context = w->Context();
    XLSheet1CellDblClick(context, 0, 3);
    settle();
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(3, 5));

    // A read-only document asks nothing and changes nothing.
    w->ShowReadOnlyState(true);
    RunCommand(NewTagMenuClick, *w);
    RunCommand(HintMenuClick, *w);
    RunCommand(DelTagMenuClick, *w);
    RunCommand(relationshipMenuClick, *w);
    EXPECT_EQ(cellAt(*w, 3, 5).GetHint(), "Tag:12");
    EXPECT_EQ(prompts.messages.size(), 2u);
}

} // namespace
