#pragma once
// The copy dialog of a table: the copy's name and the columns whose cells the copy starts
// with cleared to 0.
#include "CrtLang.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ql::kelmo {

class TCopyTableForm : public QDialog, public TLanguageForm {
    Q_OBJECT
public:
    explicit TCopyTableForm(QWidget* parent = nullptr);

    void retranslateUi() override;

    QLabel* Label1;
    QLineEdit* Edit1; // name
    QLabel* Label2;
    QLineEdit* Edit2; // columns, separated by ";"
    QLabel* Label3;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

} // namespace ql::kelmo
