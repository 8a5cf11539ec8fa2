#pragma once
// The links dialog "Связь ячеек": the reference of the first linked cell, the access password
// of the linked base (never shown again), how the reference advances from row to row, and the
// actions of the link. "Увеличить связанную" and "Уменьшить связанную" exclude each other.
#include "CellLinkRules.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ql::kelmo {

class TComunicForm : public QDialog {
    Q_OBJECT
public:
    explicit TComunicForm(QWidget* owner);

    QLineEdit* Edit1 = nullptr; // the reference
    QLineEdit* Edit2 = nullptr; // the password, shown as "*"
    QCheckBox* CheckBox1 = nullptr; // "Открыть"
    QCheckBox* CheckBox2 = nullptr; // "Увеличить связанную"
    QCheckBox* CheckBox3 = nullptr; // "Уменьшить связанную"
    QCheckBox* CheckBox4 = nullptr; // "Присвоить значение"

    // The "Увеличивать индекс" group: 0 "по таблице", 1 "по ячейке".
    TLinkAdvance IncIndex() const;
    void SetIncIndex(TLinkAdvance advance);

    TLinkActions Actions() const;
    void SetActions(const TLinkActions& actions);

    // Checking one of the two change boxes unchecks the other.
    void CheckBox2Click();
    void CheckBox3Click();

    // OK stays in the dialog, with a message, while Edit1 holds no reference.
    void accept() override;

private:
    QRadioButton* m_byTable = nullptr;
    QRadioButton* m_byCell = nullptr;
};

// Shows the dialog modally; true for OK. Tests answer in its place with SetComunicFormRunner.
bool RunComunicForm(TComunicForm& form);
// An empty runner puts the modal dialog back.
void SetComunicFormRunner(std::function<bool(TComunicForm&)> runner);

// The message for a reference text that names no cell.
QString NoReferenceMessage();

} // namespace ql::kelmo
