/*
 * Builds the data-length dialog as a six-row grid of label and line edit inside a group box, above
 * an OK/Cancel row, and moves the six texts in and out by index.
 */
#include "LenPoleDialog.h"

#include "DialogButtons.h"
#include "ObjectNames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql::kelmo {

TFormLenPoleEditBase::TFormLenPoleEditBase(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(names::DataLengthDialog));
    GroupBox1 = new QGroupBox(this);
    auto* grid = new QGridLayout(GroupBox1);
    for (int i = 0; i < 6; ++i) {
        Labels[size_t(i)] = new QLabel(GroupBox1);
        Edits[size_t(i)] = new QLineEdit(GroupBox1);
        // Object names run Edit1 to Edit6 for rows 0 to 5.
        Edits[size_t(i)]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        Labels[size_t(i)]->setBuddy(Edits[size_t(i)]);
        grid->addWidget(Labels[size_t(i)], i, 0);
        grid->addWidget(Edits[size_t(i)], i, 1);
    }
    QHBoxLayout* buttons = MakeOkCancelRow(this, OkButton, CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    retranslateUi();
}

void TFormLenPoleEditBase::retranslateUi()
{
    setWindowTitle(tr("Длина данных"));
    GroupBox1->setTitle(tr("Длина..."));
    // Row order follows DataLengthTexts: default field, font name, format, formula, hint, link.
    const QString labels[6] = { tr("Поля по умолчанию:"), tr("Имени шрифта:"), tr("Формата данных:"),
        tr("Строки формулы:"), tr("Строки подсказки:"), tr("Имени связанной ячейки:") };
    for (int i = 0; i < 6; ++i)
        Labels[size_t(i)]->setText(labels[i]);
    OkButton->setText(tr("&Ok"));
    CancelButton->setText(tr("Отмена"));
}

void TFormLenPoleEditBase::SetValues(const DataLengthTexts& values)
{
    // Edit i gets values[i] and Values() reads them back in the same order, so a round trip with
    // no typing returns the same array.
    for (size_t i = 0; i < values.size(); ++i)
        Edits[i]->setText(values[i]);
}

DataLengthTexts TFormLenPoleEditBase::Values() const
{
    DataLengthTexts values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = Edits[i]->text();
    return values;
}

} // namespace ql::kelmo
