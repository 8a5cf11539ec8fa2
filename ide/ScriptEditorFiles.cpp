// The script editor's script commands: new, open, save, save as, the project list's entries,
// and running the script in the host.
#include "ScriptEditorPrompts.h"
#include "ScriptEditorWindow.h"
#include "ScriptMemo.h"
#include "ScriptProject.h"

#include "AnsiText.h"
#include "Compile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTreeWidget>

namespace ql::ide {
namespace {

QString phpFilter()
{
    return QStringLiteral("PHP program (*.php)");
}

} // namespace

bool TFormEditorRunAndCompile::ConfirmDiscardScript()
{
    if (!MemoEditorCompileAndRun1->isModified())
        return true;
    switch (EditorPrompts().AskSave(this, m_scriptFileName)) {
    case SaveChoice::Save:
        return SaveToolEditorCompileAndRunClick();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        return false;
    }
    return false;
}

QStringList TFormEditorRunAndCompile::ProjectScripts() const
{
    QStringList paths;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        paths << ListView1->topLevelItem(i)->text(1);
    return paths;
}

void TFormEditorRunAndCompile::addToProjectList(const QString& path)
{
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < ListView1->topLevelItemCount() && !found; ++i)
        if (ListView1->topLevelItem(i)->text(1) == path)
            found = ListView1->topLevelItem(i);
    if (!found)
        found = new QTreeWidgetItem(ListView1, { QFileInfo(path).fileName(), path });
    ListView1->setCurrentItem(found);
}

bool TFormEditorRunAndCompile::LoadScriptFile()
{
    ScriptFileText file;
    QString why;
    if (!ReadScriptFile(m_scriptFileName, file, why)) {
        EditorPrompts().ShowMessage(this, tr("Открыть"), why);
        return false;
    }
    addToProjectList(m_scriptFileName);
    MemoEditorCompileAndRun1->setText(file.Text);
    MemoEditorCompileAndRun1->setModified(false);
    m_encoding = file;
    m_encoding.Text.clear();
    if (isVisible())
        MemoEditorCompileAndRun1->setFocus();
    MemoEditorCompileAndRun1StatusChange();
    return true;
}

void TFormEditorRunAndCompile::NewToolButton1Click()
{
    if (!ConfirmDiscardScript())
        return;
    MemoEditorCompileAndRun1->clear();
    MemoEditorCompileAndRun1->setModified(false);
    m_scriptFileName.clear();
    m_encoding = {};
    MemoEditorCompileAndRun1StatusChange();
}

void TFormEditorRunAndCompile::OpenToolEditorCompileAndRunClick()
{
    if (!ConfirmDiscardScript())
        return;
    const QString file = EditorPrompts().OpenFileName(this, phpFilter());
    if (file.isEmpty())
        return;
    const QString previous = m_scriptFileName;
    m_scriptFileName = file;
    if (!LoadScriptFile())
        m_scriptFileName = previous;
}

bool TFormEditorRunAndCompile::SaveToolEditorCompileAndRunClick()
{
    if (m_scriptFileName.isEmpty())
        return SaveAsToolEditorCompileAndRunClick();
    const QString text = MemoEditorCompileAndRun1->text();
    ScriptEncoding encoding = m_encoding.Encoding;
    if (encoding == ScriptEncoding::Windows1251) {
        if (const UnrepresentableChars lost = FindUnrepresentable(text)) {
            // Saving in the code page would turn these into '?' for good.
            if (!EditorPrompts().AskYesNo(this, tr("Сохранить"),
                    tr("В тексте есть символы, которых нет в кодировке Windows-1251 (первый: «%1», строка %2, "
                       "позиция %3). Сохранить файл в кодировке UTF-8, чтобы они не пропали?")
                        .arg(lost.FirstChar)
                        .arg(lost.FirstLine)
                        .arg(lost.FirstColumn)))
                return false;
            encoding = ScriptEncoding::Utf8;
        }
    }
    QSaveFile out(m_scriptFileName);
    const QByteArray bytes = EncodeScriptText(text, encoding, m_encoding.ByteOrderMark);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        EditorPrompts().ShowMessage(this, tr("Сохранить"),
            tr("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(m_scriptFileName), out.errorString()));
        return false;
    }
    m_encoding.Encoding = encoding;
    MemoEditorCompileAndRun1->setModified(false);
    addToProjectList(m_scriptFileName);
    MemoEditorCompileAndRun1StatusChange();
    return true;
}

bool TFormEditorRunAndCompile::SaveAsToolEditorCompileAndRunClick()
{
    const QString file = EditorPrompts().SaveFileName(this, phpFilter(), QStringLiteral("php"));
    if (file.isEmpty())
        return false;
    const QString previous = m_scriptFileName;
    m_scriptFileName = file;
    if (!SaveToolEditorCompileAndRunClick()) {
        m_scriptFileName = previous;
        return false;
    }
    return true;
}

void TFormEditorRunAndCompile::ListView1DblClick()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item || item->text(1) == m_scriptFileName)
        return;
    if (!ConfirmDiscardScript())
        return;
    const QString previous = m_scriptFileName;
    m_scriptFileName = item->text(1);
    if (!LoadScriptFile())
        m_scriptFileName = previous;
}

bool TFormEditorRunAndCompile::OpenCommandLineFile(const QString& fileName)
{
    if (IsProjectFileName(fileName)) {
        m_projectFileName = fileName;
        return OpenProject();
    }
    m_scriptFileName = fileName;
    if (LoadScriptFile())
        return true;
    m_scriptFileName.clear();
    return false;
}

void TFormEditorRunAndCompile::RunToolEditorCompileAndRunClick()
{
    TFormCompileAndRun* host = FormCompileAndRun;
    if (!host)
        return;
    if (!m_scriptFileName.isEmpty())
        host->IncludeDir
            = toAnsi(QDir::toNativeSeparators(QFileInfo(m_scriptFileName).absolutePath() + QLatin1Char('/')));
    const EngineText engine = ToEngineText(MemoEditorCompileAndRun1->text());
    if (engine.Lost)
        EditorPrompts().ShowMessage(this, tr("Запустить"), UnrepresentableMessage(engine.Lost));
    host->RunScript(engine.Bytes, Action(QStringLiteral("ReportErrorsMenu"))->isChecked(), CheckBox1->isChecked());
}

void TFormEditorRunAndCompile::StopToolEditorCompileAndRunClick()
{
}

} // namespace ql::ide
