/*
 * Builds the modal links dialog and maps its widgets to and from TLinkAdvance and TLinkActions.
 * The widgets are a reference field, a masked password field, two radio buttons for how the index
 * advances and four action check boxes. The two change boxes are wired so that checking one clears
 * the other. OK is routed through the overridden accept(), which keeps the dialog open until the
 * reference text parses. RunComunicForm shows the dialog modally unless a runner installed through
 * SetComunicFormRunner answers instead; both read one function-local static.
 */
#include "ComunicForm.h"

#include "EditorPrompts.h"
#include "ObjectNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ql::kelmo {
namespace {

// Created empty on first call; an empty std::function tests false, so RunComunicForm then falls
// back to exec().
std::function<bool(TComunicForm&)>& comunicFormRunner()
{
    static std::function<bool(TComunicForm&)> runner;
    return runner;
}

QCheckBox* comunicActionBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TComunicForm::TComunicForm(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QLatin1String(names::LinkDialog));
    setWindowTitle(tr("Связь ячеек"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Связать начиная с ячейки:"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);

    layout->addWidget(new QLabel(tr("Пароль доступа:"), this));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    layout->addWidget(Edit2);
    auto* note
        = new QLabel(tr("Данный пароль нигде не отображается, даже при открытии\nданного диалогового окна."), this);
    note->setWordWrap(false);
    layout->addWidget(note);

    auto* advance = new QGroupBox(tr("Увеличивать индекс"), this);
    advance->setObjectName(QStringLiteral("IncIndex"));
    auto* advanceLayout = new QGridLayout(advance);
    m_byTable = new QRadioButton(tr("по таблице"), advance);
    m_byCell = new QRadioButton(tr("по ячейке"), advance);
    m_byTable->setObjectName(QStringLiteral("IncIndexByTable"));
    m_byCell->setObjectName(QStringLiteral("IncIndexByCell"));
    advanceLayout->addWidget(m_byTable, 0, 0);
    advanceLayout->addWidget(m_byCell, 0, 1);
    // Both radio buttons share the group box as parent, so Qt makes them auto-exclusive: the
    // dialog starts on "по ячейке", and checking one button in SetIncIndex unchecks the other.
    m_byCell->setChecked(true);
    layout->addWidget(advance);

    auto* action = new QGroupBox(tr("Действие"), this);
    auto* actionLayout = new QVBoxLayout(action);
    CheckBox1 = comunicActionBox(action, "CheckBox1", tr("Открыть"));
    CheckBox4 = comunicActionBox(action, "CheckBox4", tr("Присвоить значение"));
    CheckBox2 = comunicActionBox(action, "CheckBox2", tr("Увеличить связанную"));
    CheckBox3 = comunicActionBox(action, "CheckBox3", tr("Уменьшить связанную"));
    for (QCheckBox* box : { CheckBox1, CheckBox4, CheckBox2, CheckBox3 })
        actionLayout->addWidget(box);
    layout->addWidget(action);
    // Unchecking the partner from inside a handler fires the partner's toggled signal too, but its
    // handler only acts on a checked box, so the chain stops after one step.
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A fixed border: the dialog keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Any state other than "по таблице" checked reads as ByCell.
TLinkAdvance TComunicForm::IncIndex() const
{
    return m_byTable->isChecked() ? TLinkAdvance::ByTable : TLinkAdvance::ByCell;
}

void TComunicForm::SetIncIndex(TLinkAdvance advance)
{
    (advance == TLinkAdvance::ByTable ? m_byTable : m_byCell)->setChecked(true);
}

TLinkActions TComunicForm::Actions() const
{
    TLinkActions a;
    a.Open = CheckBox1->isChecked();
    a.Assign = CheckBox4->isChecked();
    a.Increase = CheckBox2->isChecked();
    a.Decrease = CheckBox3->isChecked();
    return a;
}

// Order matters when both changes are set: with Increase and Decrease both true, CheckBox2 is
// checked first, then checking CheckBox3 clears it, so Actions() afterwards reports Decrease only.
void TComunicForm::SetActions(const TLinkActions& a)
{
    CheckBox1->setChecked(a.Open);
    CheckBox4->setChecked(a.Assign);
    CheckBox2->setChecked(a.Increase);
    CheckBox3->setChecked(a.Decrease);
}

void TComunicForm::CheckBox2Click()
{
    if (CheckBox2->isChecked())
        CheckBox3->setChecked(false);
}

void TComunicForm::CheckBox3Click()
{
    if (CheckBox3->isChecked())
        CheckBox2->setChecked(false);
}

// The OK button is connected to &QDialog::accept, and a pointer to a virtual member dispatches
// virtually, so clicks land here. The text goes through toAnsi before ParseReferenceText; a failed
// parse shows NoReferenceMessage through the installed prompts and puts focus back on Edit1
// without closing.
void TComunicForm::accept()
{
    if (!ParseReferenceText(toAnsi(Edit1->text()))) {
        Prompts().ShowMessage(this, windowTitle(), NoReferenceMessage());
        Edit1->setFocus();
        return;
    }
    QDialog::accept();
}

// An installed runner replaces exec() entirely and its answer is returned as is.
bool RunComunicForm(TComunicForm& form)
{
    if (comunicFormRunner())
        return comunicFormRunner()(form);
    return form.exec() == QDialog::Accepted;
}

void SetComunicFormRunner(std::function<bool(TComunicForm&)> runner)
{
    comunicFormRunner() = std::move(runner);
}

// Translated in the dialog's context, so it shares a translation context with the dialog's own
// texts.
QString NoReferenceMessage()
{
    return TComunicForm::tr("Укажите ячейку, с которой начинается связь, например #C2R5 или ||1#C0R0.");
}

} // namespace ql::kelmo
