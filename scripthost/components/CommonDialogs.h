#pragma once
// The platform's other common dialogs over Qt's: font, colour, print, and the modeless find and
// replace dialogs, whose Execute returns at once and whose buttons raise OnFind and OnReplace
// later, while the script waits for messages. The modal ones run in a loop that an ending script
// can leave (ModalLoops.h) and copy back what the user chose only when the user accepts.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace ql::comp {

class TFontObject;
class TStringList;

class TFontDialog : public QObject {
    Q_OBJECT
public:
    explicit TFontDialog(QObject* parent = nullptr);
    ~TFontDialog() override;

    TFontObject& font();
    int device = 0; // TFontDialogDevice
    int minFontSize = 0, maxFontSize = 0;
    int options; // TFontDialogOptions bits

    // True when the user chose a font; the font then holds it.
    bool Execute(QWidget* owner = nullptr);

private:
    TFontObject* m_font;
};

class TColorDialog : public QObject {
    Q_OBJECT
public:
    explicit TColorDialog(QObject* parent = nullptr);
    ~TColorDialog() override;

    int32_t color = 0; // TColor, clBlack
    int options = 0; // TColorDialogOptions bits
    // "ColorA=BBGGRR" to "ColorP=...": the sixteen custom colours, in and out.
    TStringList& customColors();

    bool Execute(QWidget* owner = nullptr);

private:
    TStringList* m_customColors;
};

class TPrintDialog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool collate = false;
    int copies = 0, fromPage = 0, minPage = 0, maxPage = 0, toPage = 0;
    int options = 0; // TPrintDialogOptions bits
    int printRange = 0; // TPrintRange
    bool printToFile = false;

    bool Execute(QWidget* owner = nullptr);
};

// TFindOptions members by bit.
enum FindOption {
    frDown,
    frFindNext,
    frHideMatchCase,
    frHideWholeWord,
    frHideUpDown,
    frMatchCase,
    frDisableMatchCase,
    frDisableUpDown,
    frDisableWholeWord,
    frReplace,
    frReplaceAll,
    frWholeWord,
    frShowHelp
};

// The find dialog: a window of its own that stays open beside the script's windows. Its Find
// Next button takes the text and the options and raises OnFind; closing it raises OnClose.
class TFindDialog : public QObject {
    Q_OBJECT
public:
    explicit TFindDialog(QObject* parent = nullptr);
    ~TFindDialog() override;

    QString findText;
    int options = 1 << frDown;
    // -1: where the window system puts it.
    int left = -1, top = -1;

    // Shows the window (again) and returns at once; true when it is shown.
    bool Execute(QWidget* owner = nullptr);
    void CloseDialog();
    // The window while it is open, else nullptr.
    QDialog* window() const { return m_window; }

protected:
    virtual bool replacing() const { return false; }
    QString m_replaceText;

private:
    void build(QWidget* owner);
    void takeInput(int set, int cleared);
    QPointer<QDialog> m_window;
};

// The replace dialog adds the replacement text and its Replace and Replace All buttons, which
// raise OnReplace with frReplace or frReplaceAll among the options.
class TReplaceDialog : public TFindDialog {
    Q_OBJECT
public:
    using TFindDialog::TFindDialog;
    QString replaceText() const { return m_replaceText; }
    void setReplaceText(const QString& text) { m_replaceText = text; }

protected:
    bool replacing() const override { return true; }
};

// Declares TFontDialog, TColorDialog, TPrintDialog, TFindDialog, TReplaceDialog.
void declareCommonDialogClasses();

} // namespace ql::comp
