// F7 in an editor window with the installed dictionaries; the word dialog is answered from a
// script. Tests that need a dictionary skip, saying which, when it is missing.
#include "EditorSandbox.h"
#include "SpellCheck.h"
#include "SpellWordDialog.h"

#include "AspellEngine.h"
#include "XLEdit.h"
#include "XLGrids.h"
#include "XLManager.h"
#include "XLSheet.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <deque>

using namespace ql;
using namespace ql::kelmo;

namespace {

// The system folder from which the English dictionary is linked into the test's own dictionary
// folder.
const QString kSystemHunspell = QStringLiteral("/usr/share/hunspell");

// What the dialog was asked, and what the editor showed selected at that moment.
struct AskedWord {
    // word is the word asked about and context is the text shown around it. selected is the
    // editor's selection taken inside the prompt, and suggestions are the engine's offers.
    QString word;
    QString context;
    QString selected;
    QStringList suggestions;
};

class SpellWindow : public EditorSandbox {
protected:
    // The spell engine is reset at both ends of each test. Every override set here is cleared
    // again in TearDown, and the real dialogs are put back.
    void SetUp() override
    {
        EditorSandbox::SetUp();
        ResetSpellEngine();
        // English only, from the program's own "HunDict" folder: the distribution's dictionary
        // linked there.
        const QString hunDict = path(QStringLiteral("HunDict"));
        QDir().mkpath(hunDict);
        // hasEnglish records whether the system dictionary exists, and REQUIRE_ENGLISH skips on
        // it. The .dic and .aff files are linked only when it does, so the folder may stay empty.
        hasEnglish = QFile::exists(kSystemHunspell + QStringLiteral("/en_US.dic"));
        if (hasEnglish) {
            QFile::link(kSystemHunspell + QStringLiteral("/en_US.dic"), hunDict + QStringLiteral("/en_US.dic"));
            QFile::link(kSystemHunspell + QStringLiteral("/en_US.aff"), hunDict + QStringLiteral("/en_US.aff"));
        }
        SetHunspellFoldersOverride({ hunDict });
        SetAspellHomeOverride(path(QStringLiteral("aspell-home")));
        QDir().mkpath(path(QStringLiteral("aspell-home")));

        TSpellPrompts p;
        // Each question is recorded and answered with the next scripted reply. If the script has
        // run out, a failure is added and a default-constructed reply is returned.
        p.AskWord = [this](QWidget*, const TSpellQuestion& q) {
            // The real dialog runs an event loop: the selection must outlast it.
            QCoreApplication::processEvents();
            AskedWord asked { q.Word, q.Context, selectedInEditor(), q.Suggestions };
            this->asked.push_back(asked);
            if (replies.empty()) {
                ADD_FAILURE() << "unexpected word " << q.Word.toStdString();
                return TSpellReply {};
            }
            TSpellReply r = replies.front();
            replies.pop_front();
            return r;
        };
        // Returns the path a test stored in chosenLibrary, as if picked in a file dialog.
        p.ChooseAspellLibrary = [this](QWidget*, const QString&) { return chosenLibrary; };
        SetSpellPrompts(p);
    }

    void TearDown() override
    {
        SetSpellPrompts(TSpellPrompts::Dialogs());
        ResetSpellEngine();
        SetHunspellFoldersOverride({});
        SetAspellHomeOverride({});
        SetAspellLibraryFile({});
        EditorSandbox::TearDown();
    }

    // Looks for a multi-line editor first, then a single-line one. If neither is open, a marker
    // text is returned, so that a selection check fails with a readable value.
    QString selectedInEditor() const
    {
        TXLEdit* host = window->StringGridTable->EditHost();
        QWidget* control = host ? host->EditorControl() : nullptr;
        if (auto* memo = qobject_cast<QTextEdit*>(control))
            return memo->textCursor().selectedText();
        if (auto* line = qobject_cast<QLineEdit*>(control))
            return line->selectedText();
        return QStringLiteral("<no text editor>");
    }

    // The window is kept in the fixture because the helpers below read its sheet and editor.
    TFormEditBase1* start()
    {
        window = startMain();
        return window;
    }

    // Text is converted with toAnsi before it is stored; text() converts back with fromAnsi.
    void put(int col, int row, const QString& text)
    {
        window->XLSheet1->FillCell(col, row);
        window->XLSheet1->GetCell(col, row)->SetAsString(toAnsi(text));
    }

    // A missing cell reads as an empty string here, unlike TextAt in the size tests.
    QString text(int col, int row) const
    {
        TXLCell* cell = window->XLSheet1->FindCell(col, row);
        return cell ? fromAnsi(cell->GetAsString()) : QString();
    }

    static TSpellReply reply(TSpellAnswer answer, const QString& replacement = {})
    {
        TSpellReply r;
        r.Answer = answer;
        r.Replacement = replacement;
        return r;
    }

    QStringList askedWords() const
    {
        QStringList words;
        for (const AskedWord& a : asked)
            words << a.word;
        return words;
    }

    // The item must be enabled, or the assertion ends the helper without running a check. Every
    // scripted reply must be used up by the end of the run.
    void runCheck()
    {
        QAction* item = window->Action(QStringLiteral("OrfoMenu"));
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(replies.empty()) << "answers left over";
    }

    // hasEnglish is set in SetUp. replies is consumed from the front by the prompt, and asked
    // grows by one entry per question across every run in a test.
    bool hasEnglish = false;
    TFormEditBase1* window = nullptr;
    std::deque<TSpellReply> replies;
    std::vector<AskedWord> asked;
    QString chosenLibrary;
};

// GTEST_SKIP returns from the test body, so the macro is used as the first statement of a test.
#define REQUIRE_ENGLISH()                                                                                          \
    if (!hasEnglish)                                                                                               \
    GTEST_SKIP() << "hunspell-en-us is not installed (scripts/install-deps.sh installs it)"

TEST_F(SpellWindow, ChangeReplacesExactlyTheWordAndIsOneUndoStep)
{
    REQUIRE_ENGLISH();
    start();
    put(0, 0, QStringLiteral("Hello, wrld!"));
    put(0, 1, QStringLiteral(" wrld"));
    // One reply per cell: each cell holds one misspelt word.
    replies = { reply(TSpellAnswer::Change, QStringLiteral("world")), reply(TSpellAnswer::Change, QStringLiteral("world")) };
    runCheck();

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].word, QStringLiteral("wrld"));
    EXPECT_EQ(asked[0].selected, QStringLiteral("wrld")); // [7, 11) in the editor
    EXPECT_EQ(asked[0].context, QStringLiteral("Hello, wrld!"));
    EXPECT_TRUE(asked[0].suggestions.contains(QStringLiteral("world")));
    EXPECT_EQ(asked[1].selected, QStringLiteral("wrld"));
    EXPECT_EQ(text(0, 0), QStringLiteral("Hello, world!"));
    EXPECT_EQ(text(0, 1), QStringLiteral(" world"));
    // After the check no cell editor is left open, and the document counts as modified.
    EXPECT_EQ(window->StringGridTable->GetEditMode(), TXLEditMode::None);
    EXPECT_TRUE(window->Document().IsModified());
    // The status bar shows the corrected cell as it now is.
    EXPECT_EQ(window->StringGridTable->GetCurCell(), QPoint(0, 1));
    EXPECT_EQ(window->StatusPanels[2]->text(), QStringLiteral(" world"));

    // Each correction is its own undo step. The first undo restores only the second cell, and the
    // next undo restores the first.
    window->Action(QStringLiteral("UndoMenu"))->trigger();
    EXPECT_EQ(text(0, 1), QStringLiteral(" wrld"));
    EXPECT_EQ(text(0, 0), QStringLiteral("Hello, world!"));
    window->Action(QStringLiteral("UndoMenu"))->trigger();
    EXPECT_EQ(text(0, 0), QStringLiteral("Hello, wrld!"));
}

TEST_F(SpellWindow, WalksColumnByColumnAndSkipsWhatIsNoWord)
{
    REQUIRE_ENGLISH();
    start();
    // The cells are filled out of order. The asked order, column 0 from row 0 down and then column
    // 1, shows that the walk goes by columns.
    put(1, 0, QStringLiteral("thrd"));
    put(0, 1, QStringLiteral("secnd"));
    put(0, 0, QStringLiteral("abc123 e-mal frst"));
    put(0, 2, QStringLiteral("line\r\nbrk fourh"));
    // Five Ignores, one per expected question. Ignore leaves every text as it was.
    replies = { reply(TSpellAnswer::Ignore), reply(TSpellAnswer::Ignore), reply(TSpellAnswer::Ignore),
        reply(TSpellAnswer::Ignore), reply(TSpellAnswer::Ignore) };
    runCheck();
    // "abc123" and "line\r\nbrk" are no words to check; "e" is right.
    EXPECT_EQ(askedWords(),
        QStringList({ QStringLiteral("mal"), QStringLiteral("frst"), QStringLiteral("secnd"), QStringLiteral("fourh"),
            QStringLiteral("thrd") }));
    // The word after a line break pair is selected where the editor shows it.
    EXPECT_EQ(asked[3].selected, QStringLiteral("fourh"));
    EXPECT_EQ(text(0, 0), QStringLiteral("abc123 e-mal frst"));
}

TEST_F(SpellWindow, IgnoreAllAndChangeAllReachLaterCells)
{
    REQUIRE_ENGLISH();
    start();
    put(0, 0, QStringLiteral("wrld teh"));
    put(0, 1, QStringLiteral("Wrld and teh"));
    put(1, 0, QStringLiteral("teh wrld"));
    // IgnoreAll covers "wrld" and ChangeAll covers "teh", so the capitalised "Wrld" and the later
    // cells are not asked. The second "teh" in each cell is changed.
    replies = { reply(TSpellAnswer::IgnoreAll), reply(TSpellAnswer::ChangeAll, QStringLiteral("the")) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("wrld"), QStringLiteral("teh") }));
    EXPECT_EQ(text(0, 0), QStringLiteral("wrld the"));
    EXPECT_EQ(text(0, 1), QStringLiteral("Wrld and the"));
    EXPECT_EQ(text(1, 0), QStringLiteral("the wrld"));

    // Hunspell keeps both lists for its life: a second run asks nothing.
    put(2, 0, QStringLiteral("teh wrld"));
    runCheck();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(text(2, 0), QStringLiteral("the wrld"));
}

TEST_F(SpellWindow, CloseStopsTheCheckAndKeepsEarlierCorrections)
{
    REQUIRE_ENGLISH();
    start();
    put(0, 0, QStringLiteral("wrld"));
    put(0, 1, QStringLiteral("secnd thrd"));
    put(0, 2, QStringLiteral("neverasked"));
    // Close comes on the second question. The third cell is never reached, the first correction
    // stays, and the editor is closed.
    replies = { reply(TSpellAnswer::Change, QStringLiteral("world")), reply(TSpellAnswer::Close) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("wrld"), QStringLiteral("secnd") }));
    EXPECT_EQ(text(0, 0), QStringLiteral("world"));
    EXPECT_EQ(text(0, 1), QStringLiteral("secnd thrd"));
    EXPECT_EQ(window->StringGridTable->GetEditMode(), TXLEditMode::None);
}

TEST_F(SpellWindow, ScanningGoesOnAfterTheCorrection)
{
    REQUIRE_ENGLISH();
    start();
    // A longer and a shorter replacement, and one of two words.
    put(0, 0, QStringLiteral("alot of wrk and smal things"));
    replies = { reply(TSpellAnswer::Change, QStringLiteral("a lot")), reply(TSpellAnswer::Change, QStringLiteral("work")),
        reply(TSpellAnswer::Change, QStringLiteral("small")) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("alot"), QStringLiteral("wrk"), QStringLiteral("smal") }));
    EXPECT_EQ(text(0, 0), QStringLiteral("a lot of work and small things"));

    // Bare line breaks become CR LF when the editor stores the text: the check still goes on
    // right after the corrected word.
    asked.clear();
    // The bare CR and LF each become CR LF, adding one character apiece. The check must still
    // resume right after "work" and go on to "xa".
    put(1, 0, QStringLiteral("one\rtwo\n wrk xa"));
    replies = { reply(TSpellAnswer::Change, QStringLiteral("work")), reply(TSpellAnswer::Ignore) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("wrk"), QStringLiteral("xa") }));
    EXPECT_EQ(text(1, 0), QStringLiteral("one\r\ntwo\r\n work xa"));
}

TEST_F(SpellWindow, AnEditedContextReplacesTheWholeText)
{
    REQUIRE_ENGLISH();
    start();
    // The dialog shows the context with LF in place of CR LF. An edited context comes back with LF
    // and is stored with CR LF again. "wrng" is never asked, because the rewritten stretch already
    // fixes it.
    put(0, 0, QStringLiteral("Ths is wrng\r\ntext"));
    TSpellReply edited = reply(TSpellAnswer::Change, QStringLiteral("This"));
    edited.ContextEdited = true;
    edited.Context = QStringLiteral("This is wrong\ntext");
    replies = { edited };
    runCheck();
    EXPECT_EQ(asked[0].context, QStringLiteral("Ths is wrng\ntext"));
    // Nothing left to ask: the check went on after the rewritten stretch.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(text(0, 0), QStringLiteral("This is wrong\r\ntext"));
}

TEST_F(SpellWindow, PassesOverPicturesFormulasAndProtectedCells)
{
    REQUIRE_ENGLISH();
    start();
    // Each cell below is one kind the check passes over: a picture, a text cell with a pick-list
    // editor, a formula, and a read-only cell. Only "lst" in (0, 3), an ordinary text cell, is
    // asked.
    window->XLSheet1->FillCell(0, 0);
    window->XLSheet1->SetCellClass(0, 0, &XLCellClasses::TXLCPicture);
    // A text cell edited with a pick list: no text editor to type into.
    put(1, 0, QStringLiteral("pck"));
    window->XLSheet1->SetCellClass(1, 0, &XLCellClasses::TXLCString);
    window->XLSheet1->GetCell(1, 0)->SetAsString("pck");
    window->XLSheet1->GetCell(1, 0)->SetEditor(0);
    ASSERT_EQ(window->XLSheet1->GetCell(1, 0)->GetEditorClass(), &XLEditorClasses::TXLPickEdit);
    put(0, 1, QStringLiteral("wrld"));
    window->XLSheet1->GetCell(0, 1)->SetFormula("=\"wrld\"");
    put(0, 2, QStringLiteral("prtected"));
    TXLCell* locked = window->XLSheet1->GetCell(0, 2);
    TXLCellStyles styles = locked->GetStyles();
    styles.Include(csReadOnly);
    locked->SetStyles(styles);
    put(0, 3, QStringLiteral("lst"));
    replies = { reply(TSpellAnswer::Ignore) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("lst") }));
    EXPECT_EQ(text(1, 0), QStringLiteral("pck"));
}

TEST_F(SpellWindow, EngineItemsAndTheAspellLanguages)
{
    // Hunspell is the engine in a new window, and the Aspell language submenu is disabled while it
    // is chosen.
    TFormEditBase1* w = start();
    QAction* hun = w->Action(QStringLiteral("HunSpell1"));
    QAction* asp = w->Action(QStringLiteral("ASpell1"));
    QAction* languages = w->Action(QStringLiteral("LangASpell2"));
    EXPECT_TRUE(hun->isChecked());
    EXPECT_FALSE(languages->isEnabled());
    ASSERT_NE(ActiveSpellEngine(), nullptr);
    EXPECT_EQ(ActiveSpellEngine()->Kind(), spell::TSpellEngineKind::Hunspell);

    asp->trigger();
    EXPECT_TRUE(asp->isChecked());
    EXPECT_FALSE(hun->isChecked());
    EXPECT_TRUE(languages->isEnabled());
    EXPECT_EQ(ActiveSpellEngine()->Kind(), spell::TSpellEngineKind::Aspell);
    auto* engine = dynamic_cast<spell::TAspellEngine*>(ActiveSpellEngine());
    ASSERT_NE(engine, nullptr);
    // The submenu lists one item per language the Aspell engine reports. The rest of the test
    // needs at least two, so it skips otherwise.
    const QList<QAction*> items = w->Menu(QStringLiteral("LangASpell2"))->actions();
    ASSERT_EQ(items.size(), engine->Languages().size());
    if (items.size() < 2)
        GTEST_SKIP() << "fewer than two Aspell languages are installed (aspell-en, aspell-ru)";
    EXPECT_TRUE(items[0]->isChecked());
    items[1]->trigger();
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(engine->Language(), 1);
    // Switching again keeps the filled submenu.
    hun->trigger();
    EXPECT_FALSE(languages->isEnabled());
    asp->trigger();
    EXPECT_EQ(w->Menu(QStringLiteral("LangASpell2"))->actions().size(), items.size());
}

TEST_F(SpellWindow, TheEngineAndItsLanguageAreStoredAndRead)
{
    TFormEditBase1* w = start();
    // The library path goes only into settings here and is never loaded by the test. The library
    // item takes it from the fixture's ChooseAspellLibrary answer.
    chosenLibrary = QStringLiteral("C:/Aspell/aspell-15.dll");
    w->Action(QStringLiteral("BiblASpellMenu"))->trigger();
    EXPECT_EQ(AspellLibraryFile(), chosenLibrary);
    w->Action(QStringLiteral("ASpell1"))->trigger();
    const QList<QAction*> items = w->Menu(QStringLiteral("LangASpell2"))->actions();
    if (items.size() >= 2)
        items.last()->trigger();
    // The stored Dictionary value is 1 because Aspell was chosen. LangASpell holds the index of
    // the last language item.
    w->WriteSettings();
    EXPECT_EQ(ini().readString(QStringLiteral("Orthography"), QStringLiteral("DirASpell")), chosenLibrary);
    EXPECT_EQ(ini().readInteger(QStringLiteral("Orthography"), QStringLiteral("Dictionary"), -1), 1);
    const int stored = ini().readInteger(QStringLiteral("Orthography"), QStringLiteral("LangASpell"), -1);
    if (!items.isEmpty()) {
        EXPECT_EQ(stored, items.size() - 1);
    }

    // A new process reads it back.
    delete w;
    // The fixture pointer is cleared so helpers do not touch the deleted window. The window table,
    // engine and library path are then reset, so the new window must read everything back from the
    // settings.
    window = nullptr;
    settle();
    ResetWindowTable();
    ResetSpellEngine();
    SetAspellLibraryFile({});
    TFormEditBase1* again = start();
    EXPECT_EQ(AspellLibraryFile(), chosenLibrary);
    EXPECT_TRUE(again->Action(QStringLiteral("ASpell1"))->isChecked());
    auto* engine = dynamic_cast<spell::TAspellEngine*>(ActiveSpellEngine());
    ASSERT_NE(engine, nullptr);
    if (!items.isEmpty()) {
        EXPECT_EQ(engine->Language(), items.size() - 1);
        EXPECT_TRUE(again->AspellLanguageItem(int(items.size() - 1))->isChecked());
    }
}

TEST_F(SpellWindow, AspellAddSurvivesARestart)
{
    {
        // The probe engine lives only in this block and is gone before the window starts.
        spell::TAspellEngine probe;
        if (!probe.Languages().contains(QStringLiteral("en")))
            GTEST_SKIP() << "aspell-en is not installed (scripts/install-deps.sh installs it)";
    }
    TFormEditBase1* w = start();
    w->Action(QStringLiteral("ASpell1"))->trigger();
    auto* engine = dynamic_cast<spell::TAspellEngine*>(ActiveSpellEngine());
    // The position of "en" in the engine's language list is also the index of its menu item.
    const int en = int(engine->Languages().indexOf(QStringLiteral("en")));
    w->AspellLanguageItem(en)->trigger();
    put(0, 0, QStringLiteral("Hello quillanex"));
    replies = { reply(TSpellAnswer::Add) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("quillanex") }));

    // A new engine (as after a restart) knows the word from the personal word list.
    ResetSpellEngine();
    w->Action(QStringLiteral("ASpell1"))->trigger();
    w->AspellLanguageItem(en)->trigger();
    runCheck();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SpellWindow, AspellChangeAllLastsOneCheckIgnoreAllTheSession)
{
    {
        spell::TAspellEngine probe;
        if (!probe.Languages().contains(QStringLiteral("en")))
            GTEST_SKIP() << "aspell-en is not installed (scripts/install-deps.sh installs it)";
    }
    TFormEditBase1* w = start();
    w->Action(QStringLiteral("ASpell1"))->trigger();
    auto* engine = dynamic_cast<spell::TAspellEngine*>(ActiveSpellEngine());
    w->AspellLanguageItem(int(engine->Languages().indexOf(QStringLiteral("en"))))->trigger();
    put(0, 0, QStringLiteral("teh zorbly"));
    put(0, 1, QStringLiteral("zorbly teh"));
    // "teh" is changed everywhere in this check, and "zorbly" is ignored for the session.
    replies = { reply(TSpellAnswer::ChangeAll, QStringLiteral("the")), reply(TSpellAnswer::IgnoreAll) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("teh"), QStringLiteral("zorbly") }));
    EXPECT_EQ(text(0, 1), QStringLiteral("zorbly the"));

    // A new check forgets the change-all words; Aspell still ignores "zorbly".
    put(1, 0, QStringLiteral("teh zorbly"));
    replies = { reply(TSpellAnswer::Ignore) };
    runCheck();
    EXPECT_EQ(askedWords(), QStringList({ QStringLiteral("teh"), QStringLiteral("zorbly"), QStringLiteral("teh") }));
    EXPECT_EQ(text(1, 0), QStringLiteral("teh zorbly"));
}

TEST_F(SpellWindow, WithoutADictionaryTheCheckSaysSoAndAsksNothing)
{
    // The override points at a folder that is not created, so no dictionary is found. The menu
    // item stays enabled, and the check puts up one message.
    SetHunspellFoldersOverride({ path(QStringLiteral("NoDictionaries")) });
    start();
    put(0, 0, QStringLiteral("Hello wrld"));
    runCheck();
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].second, QString::fromUtf8("Словари для проверки орфографии не найдены."));
}

TEST_F(SpellWindow, TheWordDialogAnswersWithItsButtons)
{
    // A question built by hand, with its word starting at index 7 of the context. The Suggest
    // callback appends "s" to whatever it is given.
    TSpellQuestion q;
    q.Word = QStringLiteral("wrld");
    q.Context = QStringLiteral("Hello, wrld!");
    q.WordStart = 7;
    q.Suggestions = { QStringLiteral("world"), QStringLiteral("wild") };
    q.Suggest = [](const QString& w) { return QStringList { w + QStringLiteral("s") }; };
    const struct {
        const char* button;
        TSpellAnswer answer;
    } cases[] = {
        { "IgnoreButton", TSpellAnswer::Ignore },
        { "IgnoreAllButton", TSpellAnswer::IgnoreAll },
        { "AddButton", TSpellAnswer::Add },
        { "ChangeButton", TSpellAnswer::Change },
        { "ChangeAllButton", TSpellAnswer::ChangeAll },
        { "CloseButton", TSpellAnswer::Close },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh dialog for each button, with seven buttons. The replacement starts as the first
        // suggestion and is returned unchanged by every button.
        TfrmRVSpellWord dialog(q);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Правописание"));
        EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 7);
        EXPECT_EQ(dialog.ReplacementEdit->text(), QStringLiteral("world"));
        // The click is queued so that it runs once exec has started its event loop; the click ends
        // the dialog and exec returns.
        QTimer::singleShot(0, &dialog, [&dialog, &c] { dialog.findChild<QPushButton*>(QLatin1String(c.button))->click(); });
        dialog.exec();
        const TSpellReply r = dialog.Reply();
        EXPECT_EQ(r.Answer, c.answer);
        EXPECT_EQ(r.Replacement, QStringLiteral("world"));
        EXPECT_FALSE(r.ContextEdited);
    }

    TfrmRVSpellWord dialog(q);
    // Picking suggestion row 1 copies it into the replacement. The Suggest button then asks the
    // callback about the edited text, "word", which fills the list with the single "words" and
    // puts it into the replacement.
    dialog.SuggestionList->setCurrentRow(1);
    EXPECT_EQ(dialog.ReplacementEdit->text(), QStringLiteral("wild"));
    dialog.ReplacementEdit->setText(QStringLiteral("word"));
    dialog.findChild<QPushButton*>(QStringLiteral("SuggestButton"))->click();
    EXPECT_EQ(dialog.SuggestionList->count(), 1);
    EXPECT_EQ(dialog.ReplacementEdit->text(), QStringLiteral("words"));
    EXPECT_FALSE(dialog.isVisible());
    // Changing the context text is what marks the reply as an edited context, and the new text is
    // returned.
    dialog.ContextEdit->setPlainText(QStringLiteral("Hello, world!"));
    const TSpellReply r = dialog.Reply();
    EXPECT_TRUE(r.ContextEdited);
    EXPECT_EQ(r.Context, QStringLiteral("Hello, world!"));
}

} // namespace
