/*
 * Builds the bar's six controls in one left-packed row and routes every way of starting a search
 * (the button, Enter in either text, Enter on the check box) to the single OnSearch callback.
 * ShowMode relays the same controls per mode: in find mode the replacement label and text are
 * hidden and the search text takes the wide width; in replace mode both texts share the narrow
 * one.
 */
#include "SearchBar.h"

#include "ObjectNames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ql::kelmo {
namespace {
// The search text's width alone, and beside the replacement text.
constexpr int kFindEditWidth = 485;
// Used by the replacement text always and by the search text in replace mode, so the two texts are
// the same width there.
constexpr int kReplaceEditWidth = 226;
} // namespace

TSearchBar::TSearchBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(names::SearchBar));
    LabelEditBase1 = new QLabel(this);
    LabelEditBase1->setObjectName(QStringLiteral("LabelEditBase1"));
    EditEditBase2 = new QLineEdit(this);
    EditEditBase2->setObjectName(QStringLiteral("EditEditBase2"));
    LabelEditBase2 = new QLabel(tr("На:"), this);
    LabelEditBase2->setObjectName(QStringLiteral("LabelEditBase2"));
    EditEditBase3 = new QLineEdit(this);
    EditEditBase3->setObjectName(QStringLiteral("EditEditBase3"));
    // Set once: only the search text's width changes with the mode.
    EditEditBase3->setFixedWidth(kReplaceEditWidth);
    CheckBoxEditBase1 = new QCheckBox(tr("&Во всех таблицах"), this);
    CheckBoxEditBase1->setObjectName(QStringLiteral("CheckBoxEditBase1"));
    FindButton1 = new QPushButton(this);
    FindButton1->setObjectName(QStringLiteral("FindButton1"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    // The order added is the left-to-right order on the bar.
    for (QWidget* w : std::initializer_list<QWidget*> {
             LabelEditBase1, EditEditBase2, LabelEditBase2, EditEditBase3, CheckBoxEditBase1, FindButton1 })
        row->addWidget(w);
    // The stretch takes the spare width, so the controls stay packed at the left edge.
    row->addStretch(1);

    connect(FindButton1, &QPushButton::clicked, this, [this] { runSearch(); });
    connect(EditEditBase2, &QLineEdit::returnPressed, this, [this] { runSearch(); });
    connect(EditEditBase3, &QLineEdit::returnPressed, this, [this] { runSearch(); });
    // A check box has no returnPressed signal; the filter below catches Enter on it instead.
    CheckBoxEditBase1->installEventFilter(this);
    hide();
}

void TSearchBar::ShowMode(TSearchMode mode)
{
    // Stored before the Hidden case returns, so Mode() reports Hidden too.
    m_mode = mode;
    if (mode == TSearchMode::Hidden) {
        hide();
        return;
    }
    const bool replace = mode == TSearchMode::Replace;
    LabelEditBase1->setText(replace ? tr("Заменить:") : tr("Искать:"));
    EditEditBase2->setFixedWidth(replace ? kReplaceEditWidth : kFindEditWidth);
    LabelEditBase2->setVisible(replace);
    EditEditBase3->setVisible(replace);
    FindButton1->setText(replace ? tr("Заменить") : tr("Найти"));
    show();
    EditEditBase2->selectAll();
    EditEditBase2->setFocus();
}

bool TSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CheckBoxEditBase1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runSearch();
            // Consumed, so the key goes no further once the search has run.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSearchBar::runSearch()
{
    // With no command set, every trigger does nothing.
    if (OnSearch)
        OnSearch();
}

} // namespace ql::kelmo
