#pragma once
// The script editor window: scripts written, kept in projects, run in the script host and
// handed to the external compiler. The main window of Nerit; the database editor opens it
// modally for its application commands.
//
// Tag: 0 main window of Nerit (sets the application title; the command line opens a file),
//      1 new application from the database editor (starts empty),
//      2 open application (the open dialog at first show; closes when nothing was chosen).
//
// No edited script is lost: New, Open, opening from the project list, project changes, closing
// and the language restart ask Save / Discard / Cancel while the memo is modified; before each
// run the text goes into a recovery file (ScriptRecovery.h), which the next start offers back
// when the run ended the program.
//
// The output pane under the script shows the run from its start: what the script writes and the
// host's warnings in the order they come (whenever the script lets events through), then the
// error that ended it; the caret goes to the error's line in the script.
#include "CrtLang.h"
#include "ScriptText.h"

#include <QMainWindow>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace ql::ide {

class TScriptMemo;

// The language number of the script editor (0 Russian, 1 English).
extern int EditorLanguage;

class TFormEditorRunAndCompile : public QMainWindow, public TLanguageForm {
    Q_OBJECT
public:
    explicit TFormEditorRunAndCompile(int tag = 0, QWidget* parent = nullptr);
    ~TFormEditorRunAndCompile() override;

    void retranslateUi() override;

    int Tag() const { return m_tag; }
    const QString& ScriptFileName() const { return m_scriptFileName; }
    const QString& ProjectFileName() const { return m_projectFileName; }
    ScriptEncoding Encoding() const { return m_encoding.Encoding; }

    // A file from the command line: a project (".vxr") opens with its first script, any other
    // file as a script. False, with the reason shown, when it could not be loaded.
    bool OpenCommandLineFile(const QString& fileName);

    // Inside the database editor the language restart must first ask about that program's own
    // modified documents; false stops the restart.
    std::function<bool()> BeforeLanguageRestart;

    // The project list's paths, in order.
    QStringList ProjectScripts() const;

    // Components, by the names they are known by.
    TScriptMemo* MemoEditorCompileAndRun1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr; // project title
    QLineEdit* Edit2 = nullptr; // icon file
    QLabel* Image1 = nullptr;
    QPushButton* IconButton1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // console program
    QPushButton* OkButton2 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    // What the last run wrote, its warnings and its error.
    QPlainTextEdit* OutputPane = nullptr;
    // The tool bar: file, project and run buttons in one row.
    QToolBar* ToolBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // The window's commands, by name ("NewMenu", "RunMenu", "ReportErrorsMenu", ...).
    QAction* Action(const QString& name) const;

signals:
    // The window has closed (after its questions were answered).
    void Closed();

public slots:
    // Script file commands.
    void NewToolButton1Click();
    void OpenToolEditorCompileAndRunClick();
    bool SaveToolEditorCompileAndRunClick();
    bool SaveAsToolEditorCompileAndRunClick();
    void ListView1DblClick();
    // Project commands.
    void NewPrjMenuClick();
    void OpenPrjMenuClick();
    void SavePrjMenuClick();
    void ParamCompileMenuClick();
    void IconButton1Click();
    void OkButton2Click();
    // Run and compile.
    void RunToolEditorCompileAndRunClick();
    void StopToolEditorCompileAndRunClick();
    void CompileToolEditorCompileAndRunClick();
    // Editing.
    void PasteBookMarkMenuClick();
    void GotoMarkMenuClick();
    void MemoEditorCompileAndRun1StatusChange();
    // Help, language, exit.
    void HelpMenuClick();
    void HelpFucMenuClick();
    void AboutMenuClick();
    void RusLangMenuClick(QAction* item);
    void ExitMenuClick();

public:
    // Script and project steps that the commands share.
    bool LoadScriptFile();
    bool OpenProject();
    bool SaveProject();
    void LoadProjectIcon();
    // True when the memo may be replaced: unmodified, saved or discarded by the user.
    bool ConfirmDiscardScript();
    // Offers the texts that runs which ended the program left behind, one after the other,
    // until one is taken into the memo.
    void OfferRecoveredScripts();
    void ReadEditorIni();
    void WriteEditorIni();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildProjectList();
    void buildProjectPanel();
    void buildStatusBar();
    QAction* addCommand(QMenu* menu, const QString& name, const char* slotName, const QString& shortcut = {});
    void FormShow();
    void addToProjectList(const QString& path);
    // The name error texts give the memo's script by: its file, or "-" for a new one.
    std::string sourceName() const;
    // The output pane during a run: what the script writes and the host's reasons wait here until
    // the script lets events through, then go to the pane in the order they came.
    enum class OutputKind { Output, Warning, Error };
    void queueOutput(std::string_view text, OutputKind kind);
    void flushOutput();
    void appendOutput(const std::string& text, OutputKind kind);
    void showRunResult(const std::string& error);
    void clearProject();
    QString settingsFile() const;

    int m_tag = 0;
    bool m_mainWindow = false; // Nerit's own window: closing it ends the program
    bool m_shown = false;
    bool m_closing = false;
    QString m_scriptFileName;
    QString m_projectFileName;
    ScriptFileText m_encoding; // the open script's encoding (the text lives in the memo)
    std::vector<std::pair<OutputKind, std::string>> m_pendingOutput;
    bool m_flushScheduled = false;
    bool m_outputLineOpen = false; // the pane's last line has no line end yet
    OutputKind m_lastOutputKind = OutputKind::Output;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_projectMenu = nullptr;
    QMenu* m_langMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
};

} // namespace ql::ide
