#pragma once
// The data-length dialog: the fixed byte widths with which storage mode 2 lays a base out.
#include "CrtLang.h"
#include "EditorPrompts.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ql::kelmo {

class TFormLenPoleEditBase : public QDialog, public TLanguageForm {
    Q_OBJECT
public:
    explicit TFormLenPoleEditBase(QWidget* parent = nullptr);

    void retranslateUi() override;

    // Field order: default field, font name, format, formula, hint, linked cell.
    void SetValues(const DataLengthTexts& values);
    DataLengthTexts Values() const;

    QGroupBox* GroupBox1;
    std::array<QLabel*, 6> Labels {};
    std::array<QLineEdit*, 6> Edits {};
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

} // namespace ql::kelmo
