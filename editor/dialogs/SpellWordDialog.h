#pragma once
// The word dialog of the spell check ("Правописание") and the questions the check asks the
// user, behind one seam that tests replace.
//
// The dialog shows the questionable word in its context (the cell's whole text, editable), the
// engine's suggestions and the replacement, with seven buttons: "Пропустить" (Ignore),
// "&Игнорир. всё", "&Добавить", "&Заменить", "З&аменить всё", "&Предложить" (suggestions for
// the replacement as typed; the dialog stays) and "Закрыть".
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace ql::kelmo {

enum class TSpellAnswer { Ignore, IgnoreAll, Add, Change, ChangeAll, Close };

struct TSpellQuestion {
    QString Word;
    // The cell's text with line breaks as line feeds, and where the word starts in it.
    QString Context;
    int WordStart = 0;
    QStringList Suggestions;
    // Suggestions for another word (the "&Предложить" button).
    std::function<QStringList(const QString&)> Suggest;
};

struct TSpellReply {
    TSpellAnswer Answer = TSpellAnswer::Close;
    QString Replacement;
    // The user rewrote the context; Context is the new text (line feeds).
    bool ContextEdited = false;
    QString Context;
};

class TfrmRVSpellWord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRVSpellWord(const TSpellQuestion& question, QWidget* parent = nullptr);

    // What the user chose; Close until a button ended the dialog.
    TSpellReply Reply() const;

    QPlainTextEdit* ContextEdit = nullptr;
    QLineEdit* ReplacementEdit = nullptr;
    QListWidget* SuggestionList = nullptr;

private:
    void Finish(TSpellAnswer answer);
    void FillSuggestions(const QStringList& suggestions);

    TSpellQuestion m_question;
    TSpellAnswer m_answer = TSpellAnswer::Close;
};

// What the spell check asks the user.
struct TSpellPrompts {
    std::function<TSpellReply(QWidget* parent, const TSpellQuestion&)> AskWord;
    // The Aspell library file ("Библиотека ASpell"); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& current)> ChooseAspellLibrary;
    // The dialogs themselves.
    static TSpellPrompts Dialogs();
};

const TSpellPrompts& SpellPrompts();
void SetSpellPrompts(TSpellPrompts prompts);

} // namespace ql::kelmo
