#pragma once
// The hyperlink dialog "Вставка гиперссылки": the address (URLEdit, which "&Обзор..." fills with
// a chosen file) and the text shown as the cell's hint (TextEdit).
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ql::kelmo {

class TFormHyperlinkPaste : public QDialog {
    Q_OBJECT
public:
    explicit TFormHyperlinkPaste(QWidget* parent = nullptr);

    // "&Обзор...": the file chosen in an open dialog becomes the address; Cancel keeps it.
    void Button3Click();

    QLineEdit* URLEdit = nullptr;
    QLineEdit* TextEdit = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button1 = nullptr; // "&Ok"
    QPushButton* Button2 = nullptr; // "Отмена"
};

} // namespace ql::kelmo
