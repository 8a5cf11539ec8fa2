/*
 * Shows one spell-check question as a modal dialog and turns the button pressed into a
 * TSpellReply. It also holds the process-wide TSpellPrompts that the check calls: the real dialogs
 * by default, replaceable with SetSpellPrompts. Each answer button records its answer and accepts,
 * while Close rejects and leaves the answer at Close. Reply() reads the replacement and context
 * fields after exec. FillSuggestions keeps the replacement field in step with the suggestion list.
 */
#include "SpellWordDialog.h"

#include "ObjectNames.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace ql::kelmo {
namespace {

TSpellPrompts& currentSpellPrompts()
{
    // Built from the real dialogs on the first call of SpellPrompts or SetSpellPrompts.
    static TSpellPrompts prompts = TSpellPrompts::Dialogs();
    return prompts;
}

} // namespace

TfrmRVSpellWord::TfrmRVSpellWord(const TSpellQuestion& question, QWidget* parent)
    : QDialog(parent)
    , m_question(question)
{
    setObjectName(QLatin1String(names::SpellWordDialog));
    setWindowTitle(tr("Правописание"));

    ContextEdit = new QPlainTextEdit(this);
    ContextEdit->setObjectName(QStringLiteral("ContextEdit"));
    ContextEdit->setPlainText(question.Context);
    // The word stands out in its context.
    QTextCursor word(ContextEdit->document());
    // The mark covers WordStart up to WordStart plus the word's length. With context "a speling
    // error", WordStart 2 and Word "speling", characters 2 through 8 are marked.
    word.setPosition(question.WordStart);
    word.setPosition(question.WordStart + int(question.Word.size()), QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection mark;
    mark.cursor = word;
    mark.format.setForeground(Qt::red);
    mark.format.setFontWeight(QFont::Bold);
    // An extra selection only colours the text without changing it, so Reply's comparison with the
    // original context is unaffected.
    ContextEdit->setExtraSelections({ mark });
    ContextEdit->setMinimumHeight(70);

    ReplacementEdit = new QLineEdit(this);
    ReplacementEdit->setObjectName(QStringLiteral("ReplacementEdit"));
    SuggestionList = new QListWidget(this);
    SuggestionList->setObjectName(QStringLiteral("SuggestionList"));
    // Whenever the current suggestion changes, including through setCurrentRow in FillSuggestions,
    // its text overwrites the replacement field.
    connect(SuggestionList, &QListWidget::currentTextChanged, ReplacementEdit, &QLineEdit::setText);
    FillSuggestions(question.Suggestions);
    // A double-click makes that item current first, so the replacement already holds its text when
    // Change is answered.
    connect(SuggestionList, &QListWidget::itemDoubleClicked, this, [this] { Finish(TSpellAnswer::Change); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Нет в словаре:"), this), 0, 0);
    grid->addWidget(ContextEdit, 1, 0);
    grid->addWidget(new QLabel(tr("Заменить на:"), this), 2, 0);
    grid->addWidget(ReplacementEdit, 3, 0);
    grid->addWidget(new QLabel(tr("Варианты:"), this), 4, 0);
    grid->addWidget(SuggestionList, 5, 0);

    auto* buttons = new QVBoxLayout;
    const auto addButton = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // Answers and captions are paired by index; both arrays must keep the same five entries in the
    // same order.
    const std::pair<const char*, TSpellAnswer> answers[] = {
        { "IgnoreButton", TSpellAnswer::Ignore },
        { "IgnoreAllButton", TSpellAnswer::IgnoreAll },
        { "AddButton", TSpellAnswer::Add },
        { "ChangeButton", TSpellAnswer::Change },
        { "ChangeAllButton", TSpellAnswer::ChangeAll },
    };
    const QString captions[] = { tr("Пропустить"), tr("&Игнорир. всё"), tr("&Добавить"), tr("&Заменить"),
        tr("З&аменить всё") };
    for (size_t i = 0; i < std::size(answers); ++i) {
        QPushButton* b = addButton(answers[i].first, captions[i]);
        const TSpellAnswer answer = answers[i].second;
        // Each button captures its own answer by value.
        connect(b, &QPushButton::clicked, this, [this, answer] { Finish(answer); });
    }
    QPushButton* suggest = addButton("SuggestButton", tr("&Предложить"));
    connect(suggest, &QPushButton::clicked, this, [this] {
        // Without a Suggest function the button does nothing; otherwise the list is refilled for
        // the replacement as typed.
        if (m_question.Suggest)
            FillSuggestions(m_question.Suggest(ReplacementEdit->text()));
    });
    buttons->addStretch();
    QPushButton* close = addButton("CloseButton", tr("Закрыть"));
    // Close rejects without recording an answer, so Reply reports Close.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The button column sits beside all six rows of the left column.
    grid->addLayout(buttons, 0, 1, 6, 1);
    resize(460, 320);
}

void TfrmRVSpellWord::FillSuggestions(const QStringList& suggestions)
{
    // The typed text is saved before the list changes, because current-item changes write into the
    // field.
    const QString typed = ReplacementEdit->text();
    SuggestionList->clear();
    SuggestionList->addItems(suggestions);
    // With suggestions, the first one is selected and copied into the field. Without any, the
    // field keeps the typed text, or shows the questioned word when nothing was typed.
    if (!suggestions.isEmpty())
        SuggestionList->setCurrentRow(0);
    else
        ReplacementEdit->setText(typed.isEmpty() ? m_question.Word : typed);
}

void TfrmRVSpellWord::Finish(TSpellAnswer answer)
{
    // The answer is stored before accept so that Reply after exec sees it.
    m_answer = answer;
    accept();
}

TSpellReply TfrmRVSpellWord::Reply() const
{
    TSpellReply reply;
    reply.Answer = m_answer;
    reply.Replacement = ReplacementEdit->text();
    reply.Context = ContextEdit->toPlainText();
    // Counts as edited only when the text differs; typing it back to the original counts as
    // unedited.
    reply.ContextEdited = reply.Context != m_question.Context;
    return reply;
}

TSpellPrompts TSpellPrompts::Dialogs()
{
    TSpellPrompts p;
    p.AskWord = [](QWidget* parent, const TSpellQuestion& question) {
        TfrmRVSpellWord dialog(question, parent);
        // The exec result is not used; the reply carries the answer instead.
        dialog.exec();
        return dialog.Reply();
    };
    p.ChooseAspellLibrary = [](QWidget* parent, const QString& current) {
        // Opens in the folder of the current library path and lists aspell-*.dll files first, with
        // any DLL as the second filter.
        return QFileDialog::getOpenFileName(parent, QString(), QFileInfo(current).path(),
            QStringLiteral("aspell-*.dll (aspell-*.dll);;DLL (*.dll)"));
    };
    return p;
}

const TSpellPrompts& SpellPrompts()
{
    return currentSpellPrompts();
}

void SetSpellPrompts(TSpellPrompts prompts)
{
    // The new prompts are moved over the same static object that SpellPrompts() returns.
    currentSpellPrompts() = std::move(prompts);
}

} // namespace ql::kelmo
