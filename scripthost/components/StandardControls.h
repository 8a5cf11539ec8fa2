#pragma once
// The standard controls over their Qt widgets: labels, edits, memos, buttons, check and radio
// buttons, list and combo boxes, group boxes. The property tables are written against the Qt
// classes, so that a widget of the program's own windows reads like the control it resembles;
// the classes below add what the platform's controls do beyond Qt (events, captions with
// accelerators, the modal result of a button).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ql::comp {

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& text);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool value);
    bool autoSizing() const { return m_autoSize; }
    void setAutoSizing(bool value);
    // Fits the label to its text (keeping the width while it wraps words).
    void fitText();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateShownText();
    QString m_caption;
    bool m_showAccelChar = true;
    bool m_autoSize = true;
};

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent = nullptr);
    int charCase = 0; // TEditCharCase
};

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent = nullptr);
};

class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent = nullptr);
};

class TCheckBox : public QCheckBox {
public:
    explicit TCheckBox(QWidget* parent = nullptr);
};

class TRadioButton : public QRadioButton {
public:
    explicit TRadioButton(QWidget* parent = nullptr);
};

class TListBox : public QListWidget {
public:
    explicit TListBox(QWidget* parent = nullptr);
};

class TComboBox : public QComboBox {
public:
    explicit TComboBox(QWidget* parent = nullptr);
    // The list drops down after OnDropDown and closes up before OnCloseUp.
    void showPopup() override;
    void hidePopup() override;
};

class TGroupBox : public QGroupBox {
public:
    explicit TGroupBox(QWidget* parent = nullptr);
};

// The modal result a button hands to its form when it is clicked; 0 for none.
int buttonModalResult(const QObject* button);

void declareStandardControlClasses();

} // namespace ql::comp
