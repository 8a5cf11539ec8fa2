// The script editor's script commands: new, open, save, save as, the project list's entries,
// running the script in the host with its output shown, and the texts that runs which ended
// the program left behind.
#include "ScriptEditorPrompts.h"
#include "ScriptEditorWindow.h"
#include "ScriptMemo.h"
#include "ScriptProject.h"
#include "ScriptRecovery.h"

#include "AnsiText.h"
#include "Compile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

namespace ql::ide {
namespace {

// The same filter serves both the open and the save dialogs.
QString phpFilter()
{
    return QStringLiteral("PHP program (*.php)");
}

// The line an error text names for that source ("... in SOURCE on line N"); 0 when it names
// another source or none.
int errorLine(const std::string& error, const std::string& source)
{
    static const std::string onLine = " on line ";
    const size_t at = error.rfind(onLine);
    if (at == std::string::npos)
        return 0;
    const std::string in = " in " + source;
    // Checking at < in.size() first stops at - in.size() from wrapping around when the match sits
    // too near the start.
    if (at < in.size() || error.compare(at - in.size(), in.size(), in) != 0)
        return 0;
    size_t end = at + onLine.size();
    int line = 0;
    // Reading stops at the first non-digit; the cap is checked before each multiply, so the result
    // stays below 10^9 and fits an int. With no digits the result is 0.
    while (end < error.size() && error[end] >= '0' && error[end] <= '9' && line < 100000000)
        line = line * 10 + (error[end++] - '0');
    return line;
}

} // namespace

// True means the caller may replace the text. Choosing Save returns the save's own result, so a
// cancelled Save As or a failed write keeps the current text.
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
    // Reached only for a value outside the three choices; it then keeps the text.
    return false;
}

QStringList TFormEditorRunAndCompile::ProjectScripts() const
{
    QStringList paths;
    // Column 1 holds the full path and column 0 only the file name.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        paths << ListView1->topLevelItem(i)->text(1);
    return paths;
}

void TFormEditorRunAndCompile::addToProjectList(const QString& path)
{
    QTreeWidgetItem* found = nullptr;
    // Paths already in the list are selected again, not added twice.
    for (int i = 0; i < ListView1->topLevelItemCount() && !found; ++i)
        if (ListView1->topLevelItem(i)->text(1) == path)
            found = ListView1->topLevelItem(i);
    if (!found)
        found = new QTreeWidgetItem(ListView1, { QFileInfo(path).fileName(), path });
    ListView1->setCurrentItem(found);
}

// Reads the file named by m_scriptFileName, which callers set beforehand and restore when this
// fails. m_encoding keeps the file's encoding and byte-order mark, without the text, for later
// saves.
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
    // The new script is none of the list's.
    ListView1->setCurrentItem(nullptr);
    ListView1->clearSelection();
    MemoEditorCompileAndRun1StatusChange();
}

void TFormEditorRunAndCompile::OpenToolEditorCompileAndRunClick()
{
    if (!ConfirmDiscardScript())
        return;
    const QString file = EditorPrompts().OpenFileName(this, phpFilter());
    if (file.isEmpty())
        return;
    // Restoring the old name keeps the editor naming the text it still shows when the new file
    // cannot be read.
    const QString previous = m_scriptFileName;
    m_scriptFileName = file;
    if (!LoadScriptFile())
        m_scriptFileName = previous;
}

bool TFormEditorRunAndCompile::SaveToolEditorCompileAndRunClick()
{
    // With no name, Save As asks for one and then calls back into this method.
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
            // The switch to UTF-8 happens only with consent; declining cancels the whole save and
            // returns false.
            encoding = ScriptEncoding::Utf8;
        }
    }
    QSaveFile out(m_scriptFileName);
    const QByteArray bytes = EncodeScriptText(text, encoding, m_encoding.ByteOrderMark);
    // QSaveFile replaces the file only on commit, so a failed open, a short write or a failed
    // commit leaves the file on disk as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        EditorPrompts().ShowMessage(this, tr("Сохранить"),
            tr("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(m_scriptFileName), out.errorString()));
        return false;
    }
    // The new encoding is stored only after a successful write, so a failed save keeps the old
    // one.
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
    // A cancelled or failed save restores the previous name, so the editor does not claim a file
    // that was never written.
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
    // Double-clicking the script that is already open does nothing, so no discard question is
    // asked.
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
    // A project opens through OpenProject; otherwise a script whose load fails leaves the editor
    // with no file name.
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

std::string TFormEditorRunAndCompile::sourceName() const
{
    // Unnamed text runs as "-". This string is also what errorLine looks for in an error, so both
    // must be built the same way.
    return m_scriptFileName.isEmpty() ? std::string("-") : toAnsi(QDir::toNativeSeparators(m_scriptFileName));
}

void TFormEditorRunAndCompile::RunToolEditorCompileAndRunClick()
{
    TFormCompileAndRun* host = FormCompileAndRun;
    if (!host)
        return;
    const bool reportErrors = Action(QStringLiteral("ReportErrorsMenu"))->isChecked();
    const QString text = MemoEditorCompileAndRun1->text();
    const EngineText engine = ToEngineText(text);
    // The call is still made so that the host answers with its refusal; returning before the pane
    // is cleared keeps the running script's output.
    if (host->runActive()) {
        // Refused by the host (one run at a time); the running script's text and output stay.
        host->RunScript(engine.Bytes, reportErrors, CheckBox1->isChecked());
        return;
    }
    // An unnamed script leaves IncludeDir as the last run set it.
    if (!m_scriptFileName.isEmpty())
        host->IncludeDir
            = toAnsi(QDir::toNativeSeparators(QFileInfo(m_scriptFileName).absolutePath() + QLatin1Char('/')));
    if (engine.Lost)
        EditorPrompts().ShowMessage(this, tr("Запустить"), UnrepresentableMessage(engine.Lost));

    // A run may end the program (a native function that faults): the text it may cost is kept
    // first, unless the file on disk already holds it.
    QString recovery;
    // The recovery file is written only when the disk copy differs or does not exist; if the run
    // ends the program it stays behind for OfferRecoveredScripts, otherwise it is removed once the
    // run returns.
    if (MemoEditorCompileAndRun1->isModified() || m_scriptFileName.isEmpty())
        recovery = WriteRecoveryFile(m_scriptFileName, text);

    // The pane shows this run from its start, what it writes and the host's reasons in the order
    // they come, whenever the script lets events through (processmessages, its windows' events).
    OutputPane->clear();
    m_outputLineOpen = false;
    m_pendingOutput.clear();
    ScriptRunOptions options;
    options.sourceName = sourceName();
    options.arguments = std::vector<std::string> { options.sourceName };
    options.onOutput = [this](std::string_view piece) { queueOutput(piece, OutputKind::Output); };
    options.onWarning = [this](const std::string& warning) { queueOutput(warning, OutputKind::Warning); };
    QAction* run = Action(QStringLiteral("RunMenu"));
    // Events may be processed during the run, so the Run action is disabled to keep the user from
    // starting it again.
    run->setEnabled(false);
    const ScriptRunResult result = host->RunScriptFile(engine.Bytes, reportErrors, CheckBox1->isChecked(), options);
    run->setEnabled(true);
    RemoveRecoveryFile(recovery);
    showRunResult(result.error);
}

void TFormEditorRunAndCompile::queueOutput(std::string_view text, OutputKind kind)
{
    if (text.empty())
        return;
    // Consecutive output pieces are joined into one entry, while each warning keeps an entry of
    // its own.
    if (!m_pendingOutput.empty() && kind == OutputKind::Output && m_pendingOutput.back().first == OutputKind::Output)
        m_pendingOutput.back().second.append(text);
    else
        m_pendingOutput.emplace_back(kind, std::string(text));
    if (!m_flushScheduled) {
        m_flushScheduled = true;
        // Only one zero-delay flush is pending at a time; the flag is cleared before flushing so
        // that pieces queued during the flush schedule another one.
        QTimer::singleShot(0, this, [this] {
            m_flushScheduled = false;
            flushOutput();
        });
    }
}

void TFormEditorRunAndCompile::flushOutput()
{
    std::vector<std::pair<OutputKind, std::string>> pending;
    // The list is swapped out before appending, so pieces queued meanwhile go into a fresh list
    // and are not lost.
    pending.swap(m_pendingOutput);
    for (const auto& [kind, text] : pending)
        appendOutput(text, kind);
    if (!pending.empty()) {
        OutputPane->moveCursor(QTextCursor::End);
        OutputPane->ensureCursorVisible();
    }
}

void TFormEditorRunAndCompile::appendOutput(const std::string& text, OutputKind kind)
{
    if (text.empty())
        return;
    QTextCharFormat format;
    if (kind == OutputKind::Warning)
        format.setForeground(QColor(0x80, 0x50, 0x00));
    else if (kind == OutputKind::Error)
        format.setForeground(QColor(0xB0, 0x00, 0x00));
    QTextCursor cursor(OutputPane->document());
    cursor.movePosition(QTextCursor::End);
    // Output goes on where the output before it stopped; a reason starts a line of its own.
    if (m_outputLineOpen && (kind != OutputKind::Output || m_lastOutputKind != OutputKind::Output))
        cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
    cursor.insertText(fromAnsi(text), format);
    // back() is safe here because empty text returned above.
    m_outputLineOpen = text.back() != '\n';
    m_lastOutputKind = kind;
}

void TFormEditorRunAndCompile::showRunResult(const std::string& error)
{
    // Pending output is flushed first so the error comes after everything the script wrote; an
    // empty error appends nothing.
    flushOutput();
    appendOutput(error, OutputKind::Error);
    OutputPane->moveCursor(QTextCursor::End);
    OutputPane->ensureCursorVisible();

    // The caret goes to the line the error names in this script.
    if (const int line = errorLine(error, sourceName()); line > 0 && line <= MemoEditorCompileAndRun1->lines()) {
        MemoEditorCompileAndRun1->setCursorPosition(line - 1, 0);
        MemoEditorCompileAndRun1->ensureLineVisible(line - 1);
    }
}

void TFormEditorRunAndCompile::OfferRecoveredScripts()
{
    // Each leftover file is offered in turn: a declined one is deleted and the next is offered,
    // while an accepted one is loaded and ends the loop, leaving the rest for the next start.
    for (const RecoveredScript& r : LeftRecoveryFiles()) {
        const QString name
            = r.ScriptFileName.isEmpty() ? tr("новый скрипт") : QDir::toNativeSeparators(r.ScriptFileName);
        const bool take = EditorPrompts().AskYesNo(this, tr("Восстановление"),
            tr("Программа завершилась во время запуска скрипта. Текст редактора (%1) был сохранён. Восстановить его?")
                .arg(name));
        if (take && !ConfirmDiscardScript())
            return; // kept for the next start
        // The file is deleted before its text is loaded into the editor.
        RemoveRecoveryFile(r.File);
        if (!take)
            continue;
        m_scriptFileName = r.ScriptFileName;
        // The encoding is reset and then taken from the file on disk when it can still be read;
        // otherwise the default is used.
        m_encoding = {};
        if (!m_scriptFileName.isEmpty()) {
            addToProjectList(m_scriptFileName);
            // Saved again in the encoding the file has, where it still exists.
            ScriptFileText file;
            QString why;
            if (ReadScriptFile(m_scriptFileName, file, why)) {
                m_encoding = file;
                m_encoding.Text.clear();
            }
        }
        MemoEditorCompileAndRun1->setText(r.Text);
        // Marked as modified, so the restored text counts as unsaved and is protected by
        // ConfirmDiscardScript.
        MemoEditorCompileAndRun1->setModified(true);
        MemoEditorCompileAndRun1StatusChange();
        return;
    }
}

void TFormEditorRunAndCompile::StopToolEditorCompileAndRunClick()
{
}

} // namespace ql::ide
