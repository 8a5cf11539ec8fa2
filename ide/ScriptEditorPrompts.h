#pragma once
// Everything the script editor asks of the user or of the desktop, in one set of calls, so that
// tests answer in place of the user. Dialogs() gives the real ones; tests install their own with
// SetScriptEditorPrompts().
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace ql::ide {

enum class SaveChoice { Save, Discard, Cancel };

struct ScriptEditorPrompts {
    // "Save / Discard / Cancel" about the modified script named (empty: a new script).
    std::function<SaveChoice(QWidget* owner, const QString& scriptName)> AskSave;
    // A message box with one OK button.
    std::function<void(QWidget* owner, const QString& caption, const QString& text)> ShowMessage;
    // A Yes/No question; true for Yes.
    std::function<bool(QWidget* owner, const QString& caption, const QString& text)> AskYesNo;
    // File dialogs: the filter ("PHP program (*.php)"), the default suffix for saving. Empty when
    // cancelled. The save dialog asks before an existing file is replaced.
    std::function<QString(QWidget* owner, const QString& filter)> OpenFileName;
    std::function<QString(QWidget* owner, const QString& filter, const QString& suffix)> SaveFileName;
    // Opens a file with the desktop's default viewer; false when that failed.
    std::function<bool(const QString& fileName)> OpenWithDesktop;
    // Starts a program with its arguments, directly (no shell); false when it did not start.
    std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;
    // Ends the process's message loop with exit code 0 (the language restart).
    std::function<void()> Quit;

    static ScriptEditorPrompts Dialogs();
};

// The Save / Discard / Cancel question of Dialogs().AskSave, built and not shown: its buttons
// Save, Discard and Cancel have the accept, destructive and reject roles.
std::unique_ptr<QMessageBox> MakeSaveQuestion(QWidget* owner, const QString& scriptName);

const ScriptEditorPrompts& EditorPrompts();
void SetScriptEditorPrompts(ScriptEditorPrompts prompts);

} // namespace ql::ide
