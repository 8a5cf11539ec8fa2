#pragma once
// Everything the editor asks of the user or of the desktop goes through one set of calls, so
// that tests answer in place of the user: the Yes/No/Cancel question before changes are
// dropped, messages, the password prompt, the file and folder dialogs, the data-length
// dialog, opening a help file and starting the program again. Dialogs() gives the real ones;
// a test installs its own with SetEditorPrompts().
#include "DocumentView.h"

#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace ql::kelmo {

// The six values of the data-length dialog, as decimal texts: default field length, font
// name, format, formula, hint and link lengths.
using DataLengthTexts = std::array<QString, 6>;

struct EditorPrompts {
    // "Файл был изменён..." with Yes, No and Cancel, owned by the window.
    std::function<SaveAnswer(QWidget* owner)> AskSave;
    // Another program changed the file of a window with unsaved changes: true reads the file
    // again and drops the changes.
    std::function<bool(QWidget* owner, const QString& fileName)> AskReload;
    // A message box with one OK button; a null owner gives a box without owner window.
    std::function<void(QWidget* owner, const QString& caption, const QString& text)> ShowMessage;
    // The password prompt ("Ввод пароля") with the given prompt text; value holds the text to
    // start with and, on OK, the typed text. Typed characters are shown as "*".
    std::function<bool(QWidget* owner, const QString& prompt, QString& value)> AskPassword;
    // The open dialog of bases, starting in folder; empty when cancelled.
    std::function<QString(QWidget* owner, const QString& folder)> OpenBaseName;
    // The save dialog of bases with its two filters; filter says which one was chosen.
    // Empty when cancelled. It asks before an existing file is replaced.
    std::function<QString(QWidget* owner, const QString& folder, SaveFilter& filter)> SaveBaseName;
    // The folder chooser; empty when cancelled.
    std::function<QString(QWidget* owner, const QString& title, const QString& start)> ChooseFolder;
    // The data-length dialog; false when cancelled.
    std::function<bool(QWidget* owner, DataLengthTexts& values)> EditDataLengths;
    // Texts longer than their fields: text says how many cells of which tables.
    std::function<CutAnswer(QWidget* owner, const QString& text)> AskCutTexts;
    // A one-line text prompt with "&Ok" and "&Отмена"; value holds the text to start with and,
    // on OK, the typed text.
    std::function<bool(QWidget* owner, const QString& caption, const QString& prompt, QString& value)> AskText;
    // A question with Yes and No, owned by the window; true for Yes.
    std::function<bool(QWidget* owner, const QString& caption, const QString& text)> AskYesNo;
    // The copy-table dialog: name starts as the shown table's name; on OK name and the
    // columns to clear hold what was typed.
    std::function<bool(QWidget* owner, QString& name, QString& columns)> AskTableCopy;
    // Opens a file with the desktop's default viewer; false when that failed.
    std::function<bool(const QString& fileName)> OpenWithDesktop;
    // Starts the program again without arguments; false when it could not be started.
    std::function<bool(const QString& program)> StartProgram;
    // Ends the message loop (the main window closed, Exit, the language restart).
    std::function<void()> Quit;

    static EditorPrompts Dialogs();
};

// The prompts the editor uses; Dialogs() until a test installs others.
const EditorPrompts& Prompts();
void SetEditorPrompts(EditorPrompts prompts);

// The document session's questions (DocumentView.h) asked through the prompts above, their
// dialogs owned by `owner` (none: null).
class TPromptsAsker final : public IDocumentAsker {
public:
    explicit TPromptsAsker(QWidget* owner) : m_owner(owner) { }
    SaveAnswer AskSave() override;
    bool AskPassword(const QString& prompt, QString& typed) override;
    CutAnswer AskCutTexts(const QString& text) override;
    void ShowMessage(const QString& caption, const QString& text) override;
    QString OpenFileName(const QString& folder) override;
    QString SaveFileName(const QString& folder, SaveFilter& filter) override;

private:
    QWidget* m_owner;
};

} // namespace ql::kelmo
