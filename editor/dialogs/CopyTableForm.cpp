/*
 * Lays out the copy-table dialog as one column: name field, field-number field, an italic note and
 * an OK/Cancel row; retranslateUi fills every visible text.
 */
#include "CopyTableForm.h"

#include "DialogButtons.h"
#include "ObjectNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql::kelmo {

TCopyTableForm::TCopyTableForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(names::CopyTableDialog));
    Label1 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setBuddy(Edit2);
    Label3 = new QLabel(this);
    QFont note = Label3->font();
    note.setItalic(true);
    Label3->setFont(note);
    // The two buttons exist only after this call, so retranslateUi, which sets their captions, has
    // to come later.
    QHBoxLayout* buttons = MakeOkCancelRow(this, OkButton, CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(Label2);
    layout->addWidget(Edit2);
    layout->addWidget(Label3);
    layout->addLayout(buttons);
    // Called last because it writes to every label and button created above.
    retranslateUi();
}

void TCopyTableForm::retranslateUi()
{
    setWindowTitle(tr("Создание копии таблицы"));
    Label1->setText(tr("Название:"));
    Label2->setText(tr("Очистить/обнулить поля:"));
    Label3->setText(tr("Номера полей вводятся через точку с запятой"));
    OkButton->setText(tr("&Ok"));
    CancelButton->setText(tr("&Отмена"));
}

} // namespace ql::kelmo
