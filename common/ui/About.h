#pragma once
// The about box that every program shows, and the one-line input dialog that the
// editor uses wherever it asks for a password or a single value.
#include "CrtLang.h"

#include <QChar>
#include <QDialog>
#include <QString>

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

namespace ql {

// The language of the about box's rights line: 0 Cyrillic spelling, anything else
// Latin. The programs set it from their language at start.
inline std::uint8_t AboutLanguage = 0;

// The product's web site, shown and opened by the about box.
QString ProductSiteAddress();

// The program's application title ("Quillane: Редактор баз данных"), which the about box names.
// It is not Qt's application display name: the platform writes that after the caption of every
// window of the process, the windows and message boxes that scripts make among them, which
// show the caption their script gave and nothing more. Each program window names the program
// in its own caption.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The rights line in Latin (latin true) or Cyrillic spelling.
QString RightsLine(bool latin);

class TAboutBox : public QDialog, public TLanguageForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void retranslateUi() override;

    QGroupBox* GroupBox1;
    QLabel* Image1;
    QLabel* ProductName;
    QLabel* Copyright;
    QLabel* Label1;
    QPushButton* OkButton;

public slots:
    void FormShow();
    void Label1Click();
    void Label1MouseEnter();
    void Label1MouseLeave();
    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Asks for one line of text in a modal dialog with the given caption, prompt and button
// texts. passwordChar, unless null, stands for every character typed. On OK value
// becomes the text and the result is true; otherwise value stays as it was.
bool InputQueryEx(const QString& caption, const QString& prompt, const QString& okCaption, const QString& cancelCaption,
    QString& value, QChar passwordChar = QChar());

} // namespace ql
