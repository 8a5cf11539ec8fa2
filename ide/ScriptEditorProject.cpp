// The script editor's project commands: new, open and save project, the project panel, and
// handing the project to the external compiler.
#include "CompilerLaunch.h"
#include "ScriptEditorPrompts.h"
#include "ScriptEditorWindow.h"
#include "ScriptMemo.h"
#include "ScriptProject.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTreeWidget>

namespace ql::ide {
namespace {

QString projectFilter()
{
    // This is the file dialog filter for project files; saving adds the vxr suffix when none is
    // typed.
    return QStringLiteral("Project Nerit (*.vxr)");
}

} // namespace

// Resets everything tied to the current project and script. The memo is marked unmodified after
// clearing, so the empty text does not count as unsaved work. CheckBox1 is left as it is, and the
// window title and status bar are refreshed last.
void TFormEditorRunAndCompile::clearProject()
{
    m_projectFileName.clear();
    m_scriptFileName.clear();
    ListView1->clear();
    MemoEditorCompileAndRun1->clear();
    MemoEditorCompileAndRun1->setModified(false);
    m_encoding = {};
    Edit1->clear();
    Edit2->clear();
    Image1->clear();
    MemoEditorCompileAndRun1StatusChange();
}

void TFormEditorRunAndCompile::NewPrjMenuClick()
{
    // Goes on only when ConfirmDiscardScript returns true.
    if (!ConfirmDiscardScript())
        return;
    // The console check box keeps its state.
    clearProject();
}

void TFormEditorRunAndCompile::OpenPrjMenuClick()
{
    if (!ConfirmDiscardScript())
        return;
    const QString file = EditorPrompts().OpenFileName(this, projectFilter());
    if (file.isEmpty())
        return;
    // The old project is cleared before the new name is set, so a failed read leaves an empty
    // project under the new file name.
    clearProject();
    m_projectFileName = file;
    OpenProject();
}

bool TFormEditorRunAndCompile::OpenProject()
{
    ScriptProject project;
    const ProjectFileOutcome read = ReadProjectFile(m_projectFileName, project);
    // The list is filled even when the read fails, so any scripts read before the failure are
    // still listed, each with its file name in column 0 and its full path in column 1.
    ListView1->clear();
    for (const QString& path : project.Scripts)
        new QTreeWidgetItem(ListView1, { QFileInfo(path).fileName(), path });
    if (!read.ok()) {
        EditorPrompts().ShowMessage(this, tr("Открыть проект"), ProjectFileMessage(read, m_projectFileName));
        return false;
    }
    Edit1->setText(project.Title);
    Edit2->setText(project.IconFile);
    CheckBox1->setChecked(project.Console);
    LoadProjectIcon();
    // A project without scripts still counts as opened; no script is loaded.
    if (project.Scripts.isEmpty())
        return true;
    // The first script is the project's entry point.
    m_scriptFileName = project.Scripts.front();
    if (LoadScriptFile())
        return true;
    // If the entry script does not load, only the script name is dropped; the title, icon and list
    // read from the project stay.
    m_scriptFileName.clear();
    return false;
}

void TFormEditorRunAndCompile::SavePrjMenuClick()
{
    // Only the first save asks for a file; later saves reuse m_projectFileName. Cancelling the
    // dialog changes nothing.
    if (m_projectFileName.isEmpty()) {
        const QString file = EditorPrompts().SaveFileName(this, projectFilter(), QStringLiteral("vxr"));
        if (file.isEmpty())
            return;
        m_projectFileName = file;
    }
    SaveProject();
}

bool TFormEditorRunAndCompile::SaveProject()
{
    ScriptProject project;
    project.Scripts = ProjectScripts();
    project.Title = Edit1->text();
    project.IconFile = Edit2->text();
    project.Console = CheckBox1->isChecked();
    const ProjectFileOutcome written = WriteProjectFile(m_projectFileName, project);
    // An empty list writes nothing, and says nothing.
    if (written.What == ProjectFileReason::EmptyProject)
        return false;
    if (!written.ok()) {
        EditorPrompts().ShowMessage(this, tr("Сохранить проект"), ProjectFileMessage(written, m_projectFileName));
        return false;
    }
    return true;
}

void TFormEditorRunAndCompile::LoadProjectIcon()
{
    // A picture that cannot be loaded leaves the field as it is and the picture empty.
    const QPixmap picture(Edit2->text());
    // The picture is scaled to fit Image1, keeping its proportions: a 256×128 icon in the 48×48
    // label becomes 48×24.
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormEditorRunAndCompile::ParamCompileMenuClick()
{
    // The panel's visibility follows the checkable action.
    Panel1->setVisible(Action(QStringLiteral("ParamCompileMenu"))->isChecked());
}

void TFormEditorRunAndCompile::OkButton2Click()
{
    // Unchecking the action as well as hiding the panel keeps the two in step for the next toggle.
    Action(QStringLiteral("ParamCompileMenu"))->setChecked(false);
    Panel1->hide();
}

void TFormEditorRunAndCompile::IconButton1Click()
{
    const QString file = EditorPrompts().OpenFileName(this, QStringLiteral("Icons (*.ico)"));
    if (file.isEmpty())
        return;
    // The field is set before the picture is loaded because LoadProjectIcon reads its path from
    // Edit2.
    Edit2->setText(file);
    LoadProjectIcon();
}

void TFormEditorRunAndCompile::CompileToolEditorCompileAndRunClick()
{
    const QString compiler = CompilerPath();
    // The compiler must exist as a regular file before anything is started.
    if (!QFileInfo(compiler).isFile()) {
        EditorPrompts().ShowMessage(this, tr("Запрещено."), MissingCompilerText());
        return;
    }
    // Nothing is saved first and nothing is waited for: the compiler reads the files as they are.
    if (!EditorPrompts().StartProgram(compiler, { CompilerArgument(m_projectFileName, m_scriptFileName) }))
        EditorPrompts().ShowMessage(
            this, tr("Компилировать исполняемый файл"), tr("Не удалось запустить компилятор %1.").arg(compiler));
}

} // namespace ql::ide
