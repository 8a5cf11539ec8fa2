// The spell check of the shown table (F7) and the choice of its engine.
//
// The check walks the cells column by column and each cell word by word, reading the cell's
// text again after every word (a correction changes it). A word the engine does not know is
// selected in the cell's in-place editor and put to the user; a correction is typed over exactly
// that word in the editor, and ending the edit stores it through the grid's edit-mode handler,
// so it gets its undo step and moves linked cells as a typed edit does. The check goes on after
// the corrected word. Cells whose editor is no text editor (pictures, check boxes, lists,
// dates), protected cells and cells showing a formula's result are passed over. An engine
// without a dictionary checks nothing and says so.
//
// The engine is one per process (SpellCheck.h). Hunspell keeps the ignored, added and
// change-all words for its life; with Aspell the change-all words last one check and Aspell
// keeps ignored and added words itself.
#include "SpellCheck.h"
#include "SpellCommands.h"
#include "ObjectNames.h"
#include "SpellWordDialog.h"

#include "EditorPrompts.h"
#include "EditorSettings.h"
#include "FormEditBase.h"

#include "AspellEngine.h"
#include "HunspellEngine.h"
#include "SpellWords.h"
#include "WordDecision.h"

#include "AnsiText.h"
#include "Folders.h"
#include "XLEdit.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <optional>

namespace ql::kelmo {
namespace {

struct SpellState {
    std::unique_ptr<spell::TSpellEngine> engine;
    // The change-all words of the running Aspell check.
    spell::TSpellLists aspellRun;
    std::optional<QStringList> hunspellFolders;
    QString aspellHome;
};

SpellState& spellState()
{
    static SpellState state;
    return state;
}

spell::THunspellEngine* activeHunspell()
{
    return dynamic_cast<spell::THunspellEngine*>(spellState().engine.get());
}

spell::TAspellEngine* activeAspell()
{
    return dynamic_cast<spell::TAspellEngine*>(spellState().engine.get());
}

// The in-place editor's text control, or null when the editor is none or no text editor.
QWidget* textControl(TXLGrid* grid)
{
    TXLEdit* host = grid->EditHost();
    QWidget* control = host && host->IsEditing() ? host->EditorControl() : nullptr;
    if (qobject_cast<QTextEdit*>(control) || qobject_cast<QLineEdit*>(control))
        return control;
    return nullptr;
}

void selectInControl(QWidget* control, int start, int length)
{
    if (auto* memo = qobject_cast<QTextEdit*>(control)) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setSelection(start, length);
    }
}

void selectAllInControl(QWidget* control)
{
    if (auto* memo = qobject_cast<QTextEdit*>(control))
        memo->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
}

// Typed over the selection, as the user's typing would be.
void typeOverSelection(QWidget* control, const QString& text)
{
    if (auto* memo = qobject_cast<QTextEdit*>(control))
        memo->textCursor().insertText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->insert(text);
}

// The cell's text as the dialog shows it (line feeds for line breaks), and back.
QString contextOf(const AnsiString& text)
{
    QString context = fromAnsi(text);
    context.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    context.replace(u'\r', u'\n');
    return context;
}

AnsiString cellTextOf(QString context)
{
    context.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toAnsi(context);
}

// Where the replacement typed over span ends once the editor has stored the text: a text
// editor stores its line breaks as CR LF, which moves what follows a lone CR or LF.
int endOfReplacement(QWidget* control, const AnsiString& text, spell::TWordSpan span, const AnsiString& replacement)
{
    const std::string_view before = std::string_view(text).substr(0, size_t(span.Start));
    const int start = qobject_cast<QTextEdit*>(control) ? spell::StoredBreaksLength(before) : span.Start;
    return start + int(replacement.size());
}

// Makes (col, row) current, opens its in-place editor and selects exactly the word at position
// (0-based) of the cell's text; false when the editor is no text editor.
bool SelectWordInCell(TFormEditBase1& w, int col, int row, int position, int length)
{
    const QPoint cell(col, row);
    if (w.StringGridTable->GetCurCell() != cell)
        w.StringGridTable->SetCurCell(cell);
    if (w.StringGridTable->GetCurCell() != cell)
        return false;
    // Opened at once: the editor loads the cell's text synchronously.
    if (w.StringGridTable->GetEditMode() != TXLEditMode::Editing)
        w.StringGridTable->SetEditMode(TXLEditMode::Editing);
    QWidget* control = textControl(w.StringGridTable);
    if (!control)
        return false;
    // The editor clears its selection in a call it posted to itself on loading; that call is
    // delivered now, so it cannot undo the selection below later.
    QCoreApplication::sendPostedEvents(control, QEvent::MetaCall);
    TXLCell* shown = w.XLSheet1->FindCell(col, row);
    const AnsiString text = shown ? shown->GetAsString() : AnsiString();
    selectInControl(control, spell::EditorPosition(text, position), length);
    return true;
}

// One word of the cell at (col, row) whose text is text: where the check goes on, or none when
// the user closed the dialog.
std::optional<int> spellCheckWord(TFormEditBase1& w, int col, int row, const AnsiString& text, spell::TWordSpan span)
{
    spell::TSpellEngine& engine = *ActiveSpellEngine();
    spell::THunspellEngine* hunspell = activeHunspell();
    spell::TSpellLists& lists = hunspell ? hunspell->Lists() : spellState().aspellRun;
    const AnsiString word = text.substr(size_t(span.Start), size_t(span.Length));
    const int after = span.Start + span.Length + 1;

    const spell::TWordDecision decision = spell::DecideWord(engine, lists, hunspell != nullptr, word);
    if (decision.Verdict == spell::TWordVerdict::Correct)
        return after;
    if (!SelectWordInCell(w, col, row, span.Start, span.Length))
        return after;
    if (decision.Verdict == spell::TWordVerdict::ChangeAll) {
        QWidget* control = textControl(w.StringGridTable);
        typeOverSelection(control, fromAnsi(decision.Replacement));
        return endOfReplacement(control, text, span, decision.Replacement);
    }

    TSpellQuestion question;
    question.Word = fromAnsi(word);
    question.Context = contextOf(text);
    question.WordStart = spell::EditorPosition(text, span.Start);
    question.Suggestions = engine.Suggest(question.Word);
    question.Suggest = [&engine](const QString& other) { return engine.Suggest(other); };
    const TSpellReply reply = SpellPrompts().AskWord(&w, question);
    // Closing also drops an edit of the context.
    if (reply.Answer == TSpellAnswer::Close)
        return std::nullopt;

    // The dialog ran an event loop: the editor may have closed or lost its selection.
    if (!SelectWordInCell(w, col, row, span.Start, span.Length))
        return after;
    QWidget* control = textControl(w.StringGridTable);
    std::optional<int> resume;
    if (reply.ContextEdited) {
        // The user rewrote the text: it replaces the cell's whole text.
        selectAllInControl(control);
        typeOverSelection(control, reply.Context);
        resume = spell::ResumeAfterChange(text, cellTextOf(reply.Context), span.Start);
    }
    const AnsiString replacement = toAnsi(reply.Replacement);
    switch (reply.Answer) {
    case TSpellAnswer::Add:
        if (hunspell)
            lists.Add(word);
        engine.AddWord(question.Word);
        break;
    case TSpellAnswer::IgnoreAll:
        if (hunspell)
            lists.IgnoreAll(word);
        engine.IgnoreWord(question.Word);
        break;
    case TSpellAnswer::ChangeAll:
        lists.ChangeAll(word, replacement);
        [[fallthrough]];
    case TSpellAnswer::Change:
        if (resume)
            return resume;
        typeOverSelection(control, reply.Replacement);
        return endOfReplacement(control, text, span, replacement);
    case TSpellAnswer::Ignore:
    case TSpellAnswer::Close:
        break;
    }
    return resume ? *resume : after;
}

// The words of one cell; false when the user closed the word dialog.
bool SpellCheckCell(TFormEditBase1& w, int col, int row)
{
    int p = 0;
    for (;;) {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        if (!cell)
            return true;
        // The cell shows what its formula gave; its text is no one's writing.
        const AnsiString& formula = cell->GetFormula();
        if (!formula.empty() && formula[0] == '=')
            return true;
        const AnsiString text = cell->GetAsString();
        const std::optional<spell::TWordSpan> word = spell::NextWord(text, p);
        if (!word)
            return true;
        const std::string_view checked = std::string_view(text).substr(size_t(word->Start), size_t(word->Length));
        std::optional<int> next = spell::IsCheckableWord(checked) ? spellCheckWord(w, col, row, text, *word)
                                                                   : std::optional<int>(word->Start + word->Length + 1);
        if (w.StringGridTable->GetEditMode() != TXLEditMode::None)
            w.StringGridTable->SetEditMode(TXLEditMode::None);
        if (!next)
            return false;
        p = *next;
    }
}

} // namespace

spell::TSpellEngine* ActiveSpellEngine()
{
    return spellState().engine.get();
}

void ResetSpellEngine()
{
    spellState().engine.reset();
    spellState().aspellRun.Clear();
}

QStringList HunspellFolders()
{
    if (spellState().hunspellFolders)
        return *spellState().hunspellFolders;
    return spell::DefaultHunspellFolders(programFolder());
}

void SetHunspellFoldersOverride(const QStringList& folders)
{
    if (folders.isEmpty())
        spellState().hunspellFolders.reset();
    else
        spellState().hunspellFolders = folders;
}

void SetAspellHomeOverride(const QString& folder)
{
    spellState().aspellHome = folder;
}

// ---- Engines ----

void HunSpell1Click(TCommandContext& c)
{
    SpellState& state = spellState();
    if (!activeHunspell())
        state.engine = std::make_unique<spell::THunspellEngine>();
    // Dictionaries added to the folders count from now on; an unchanged set stays loaded.
    spell::THunspellEngine& engine = *activeHunspell();
    const QStringList folders = HunspellFolders();
    const std::vector<spell::THunDictionary> found = spell::CollectHunDictionaries(folders);
    const auto sameNames = [](const spell::THunDictionary& a, const spell::THunDictionary& b) {
        return a.DicFile == b.DicFile && a.AffFile == b.AffFile;
    };
    if (!std::equal(found.begin(), found.end(), engine.Dictionaries().begin(), engine.Dictionaries().end(), sameNames)) {
        engine.ClearDictionaries();
        engine.CollectDictionaries(folders);
    }
    if (QAction* languages = c.Window().Action(QStringLiteral("LangASpell2")))
        languages->setEnabled(false);
    c.Window().Action(QStringLiteral("HunSpell1"))->setChecked(true);
    c.Window().Action(QStringLiteral("ASpell1"))->setChecked(false);
}

void ASpell1Click(TCommandContext& c)
{
    SpellState& state = spellState();
    if (!activeAspell())
        state.engine = std::make_unique<spell::TAspellEngine>(state.aspellHome);
    spell::TAspellEngine& engine = *activeAspell();
    TFormEditBase1& w = c.Window();
    w.Action(QStringLiteral("ASpell1"))->setChecked(true);
    w.Action(QStringLiteral("HunSpell1"))->setChecked(false);
    w.Action(QStringLiteral("LangASpell2"))->setEnabled(true);

    QMenu* languages = w.Menu(QStringLiteral("LangASpell2"));
    if (languages->actions().isEmpty()) {
        for (int i = 0; i < engine.Languages().size(); ++i) {
            auto* item = new QAction(engine.Languages()[i], languages);
            item->setObjectName(QLatin1String(names::AspellLanguagePrefix) + QString::number(i));
            item->setCheckable(true);
            item->setProperty("Tag", i);
            QObject::connect(item, &QAction::triggered, &w, [&w, item] { w.LangASpellItemClick(item); });
            languages->addAction(item);
        }
    }
    // The items show the engine's language (the first for a new engine).
    for (QAction* item : languages->actions())
        item->setChecked(item->property("Tag").toInt() == engine.Language());
}

void TFormEditBase1::LangASpellItemClick(QAction* item)
{
    if (QMenu* languages = Menu(QStringLiteral("LangASpell2"))) {
        for (QAction* other : languages->actions())
            other->setChecked(other == item);
    }
    if (spell::TAspellEngine* engine = activeAspell())
        engine->SelectLanguage(item->property("Tag").toInt());
}

QAction* TFormEditBase1::AspellLanguageItem(int tag) const
{
    QMenu* languages = Menu(QStringLiteral("LangASpell2"));
    if (!languages)
        return nullptr;
    for (QAction* item : languages->actions()) {
        if (item->property("Tag").toInt() == tag)
            return item;
    }
    return nullptr;
}

void BiblASpellMenuClick(TCommandContext& c)
{
    const QString chosen = SpellPrompts().ChooseAspellLibrary(&c.Window(), AspellLibraryFile());
    if (!chosen.isEmpty())
        SetAspellLibraryFile(chosen);
}

// ---- The check ----

void OrfoMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly() || !ActiveSpellEngine())
        return;
    // Without a dictionary every word would be put to the user.
    if (!ActiveSpellEngine()->HasDictionary()) {
        Prompts().ShowMessage(&w, QCoreApplication::translate("SpellCommands", "Орфография"),
            QCoreApplication::translate("SpellCommands", "Словари для проверки орфографии не найдены."));
        return;
    }
    if (activeAspell())
        spellState().aspellRun.Clear();
    w.Table().FillAll();
    if (w.StringGridTable->GetEditMode() != TXLEditMode::None)
        w.StringGridTable->SetEditMode(TXLEditMode::None);
    const int cols = w.XLSheet1->ColCount();
    const int rows = w.XLSheet1->RowCount();
    for (int col = 0; col < cols; ++col) {
        for (int row = 0; row < rows; ++row) {
            if (!SpellCheckCell(w, col, row))
                return;
        }
    }
}

} // namespace ql::kelmo
