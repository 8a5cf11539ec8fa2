// Formulas of the window's sheet: evaluating one cell, the queue of cells that scripts changed,
// and the settings the evaluation follows.
//
// A formula runs on the main thread, from the window's own handlers only (end of an edit, F9,
// the queue after a run), never from a timer; each run is limited to the seconds of the option
// FormulaTimeLimit (EditorOptions.h) of wall-clock time, so one formula cannot hold the editor.
#include "FormEditBase.h"
#include "Log.h"
#include "WindowCellHost.h"

#include "CellFormula.h"
#include "CellLinkRules.h"
#include "LinkedBaseCache.h"
#include "NumericChange.h"

#include "Compile.h"
#include "ObjectLookup.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabBar>

#include <map>

namespace ql::kelmo {
namespace {

// How often one pass over the queue evaluates the same cell: a formula whose output is again a
// formula that gives a formula... ends there instead of holding the editor.
constexpr int kQueueEvaluationsPerCell = 64;

// How long the status bar says why a linked cell was not changed.
constexpr int kLinkMessageMs = 15000;

std::string RunFormulaScript(const FormulaScript& composed, unsigned timeLimit)
{
    if (composed.refused)
        return FormulaRefusalText(*composed.refused);
    // Without a host no script runs: the cell shows nothing, as with an inactive engine.
    if (!FormCompileAndRun)
        return {};
    const ScopedRunTimeLimit limit(*FormCompileAndRun, timeLimit);
    return FormCompileAndRun->RunFormula(composed.script, composed.variables);
}

// Counts a formula evaluation of the window for its lifetime.
class FormulaRun {
public:
    explicit FormulaRun(int& runs)
        : m_runs(runs)
    {
        ++m_runs;
    }
    ~FormulaRun() { --m_runs; }
    FormulaRun(const FormulaRun&) = delete;
    FormulaRun& operator=(const FormulaRun&) = delete;

private:
    int& m_runs;
};

bool BeginsWithEquals(const AnsiString& text)
{
    return !text.empty() && text[0] == '=';
}

} // namespace

// ---- The window as host of the linked-cell code ----

TXLSheet& TWindowCellHost::ShownSheet()
{
    return *m_window.XLSheet1;
}

int TWindowCellHost::ShownTableIndex() const
{
    return m_window.Table().Index();
}

int TWindowCellHost::FindTabIndex(std::string_view table) const
{
    std::vector<AnsiString> tabs;
    tabs.reserve(size_t(m_window.TabSet->count()));
    for (int i = 0; i < m_window.TabSet->count(); ++i)
        tabs.push_back(toAnsi(m_window.TabSet->tabText(i)));
    return FindListIndex(tabs, table);
}

TArrayList& TWindowCellHost::Document()
{
    return m_window.Document().Base();
}

void TWindowCellHost::MarkModified()
{
    m_window.Document().SetModified(true);
}

QString TWindowCellHost::LinkFolder() const
{
    // The window's own base, whichever base another window opened last; a document without a
    // file has no folder to find names in.
    if (m_window.Document().FileName().isEmpty())
        return {};
    return QFileInfo(m_window.Document().FileName()).absolutePath();
}

bool TWindowCellHost::MayWriteOtherBase(const QString& fileName)
{
    return m_ownLink || m_window.MayWriteLinkedBase(fileName);
}

// ---- Set-up ----

void TFormEditBase1::SetUpFormulas()
{
    // A base read by an earlier window may have changed on disk since.
    ClearLinkedBaseCache();
    Document().Trust().Opened({}, Document().Base());
    XLSheet1->OnCellChanged
        = [this](QObject*, TXLCell* cell, int col, int row) { XLSheet1CellChanged(cell, col, row); };
    StringGridTable->OnEditModeChanged = [this](QObject* sender) { StringGridTableEditModeChanged(sender); };
}

void TFormEditBase1::ExposeGridToScripts()
{
    m_changes.StartRecording();
    ExposeGridOnly();
}

void TFormEditBase1::ExposeGridOnly()
{
    if (!FormCompileAndRun)
        return;
    FormCompileAndRun->ExposedComponents.Count = 0;
    if (IsReadOnly())
        return;
    ExposeComponent(StringGridTable);
    ExposeComponent(TabSet);
}

// ---- Links into other bases ----

bool TFormEditBase1::MayWriteLinkedBase(const QString& fileName)
{
    // The window's own file is no other base.
    if (!Document().FileName().isEmpty() && FormulaTrustKey(fileName) == FormulaTrustKey(Document().FileName()))
        return true;
    switch (Document().Trust().StoredFormulas()) {
    case FormulaPermission::Run:
        return true;
    case FormulaPermission::Skip:
        return false;
    case FormulaPermission::Ask:
        break;
    }
    const bool yes = Prompts().AskYesNo(this, tr("Связанная ячейка"),
        tr("Ячейка этой базы связана с ячейкой другой базы и изменит файл «%1».\n\nЭта база создана не в этом "
           "редакторе: её связи могут изменять другие ваши файлы, а её формулы выполняются как сценарии PHP с "
           "правами вашей учётной записи. Доверять этой базе?")
            .arg(QDir::toNativeSeparators(fileName)));
    Document().Trust().Answered(yes, Document().FileName());
    return yes;
}

void TFormEditBase1::TellLinkNotWritten(const NumericChangeResult& change, const AnsiString& linkText)
{
    if (!change.outcome || change.outcome->ok())
        return;
    const QString link = fromAnsi(LinkReferencePart(linkText));
    QString text;
    switch (change.outcome->What) {
    case LinkedWriteReason::NotFound:
        text = tr("Связанная ячейка %1 не найдена: ничего не изменено.").arg(link);
        break;
    case LinkedWriteReason::NeedsPassword:
        text = tr("Связанная ячейка %1 не изменена: её база защищена паролем, которого нет в связи.").arg(link);
        break;
    case LinkedWriteReason::Refused:
        text = tr("Связанная ячейка %1 не изменена: этой базе не разрешено изменять другие базы.").arg(link);
        break;
    case LinkedWriteReason::Failed:
    case LinkedWriteReason::Written:
        text = tr("Связанная ячейка %1 не изменена: её базу не удалось записать.").arg(link);
        break;
    }
    StatusBar->showMessage(text, kLinkMessageMs);
}

// ---- One cell ----

bool TFormEditBase1::EvaluateCell(int col, int row, bool keepFormula, bool useStoredFormula)
{
    TXLCell* cell = XLSheet1->FindCell(col, row);
    const AnsiString text = cell ? cell->GetAsString() : AnsiString();
    if (!cell || (!BeginsWithEquals(text) && !useStoredFormula)) {
        if (StringGridTable->GetEditMode() != TXLEditMode::None || keepFormula)
            return true;
        if (cell)
            cell->SetFormula(AnsiString());
        return false;
    }
    // The table's own content first; a text that a script or the user put into a cell not yet
    // filled is kept in hand and applied over it.
    if (!cell->Filled() && XLSheet1->OnFillCell) {
        XLSheet1->OnFillCell(XLSheet1, col, row);
        cell = XLSheet1->FindCell(col, row);
        if (!cell)
            return true;
    }
    if (!useStoredFormula) {
        cell->SetFormula(text);
        cell->SetAsString(AnsiString());
        Document().Trust().Typed(Table().Index(), col, row, text);
    }
    const AnsiString formula = cell->GetFormula();
    if (formula.empty())
        return true;

    // What the run changes, its own result included, is data: nothing of it is queued.
    const FormulaRun running(m_formulaRuns);
    ExposeGridOnly();
    TWindowCellHost host(*this);
    // The cell's own link password serves the references of its formula.
    const FormulaScript composed = ComposeCellScript(&host, formula, cell->GetRelationShipDb(), col, row);
    const std::string output = RunFormulaScript(composed, m_options.FormulaTimeLimit);
    // The script may have replaced or removed the cell through the exposed grid.
    if (TXLCell* target = XLSheet1->FindCell(col, row))
        target->SetAsString(output);
    return true;
}

// ---- The change queue ----

void TFormEditBase1::XLSheet1CellChanged(TXLCell* cell, int col, int row)
{
    // Filling from the table is no change; a change made while the queue appends is not queued
    // again (TQueueState::Appending).
    if (XLSheet1->Loading())
        return;
    if (m_formulaRuns > 0) {
        // A formula's result and what its script writes stay text, whatever they begin with.
        Table().MarkChanged();
        Document().SetModified(true);
        return;
    }
    if (m_changes.State() != TQueueState::Recording)
        return;
    // A cell tells its position inside its section; the queue holds sheet coordinates.
    if (cell) {
        const TXLRect at = cell->GetSheetRect();
        col = at.Left;
        row = at.Top;
    }
    m_changes.Append(col, row, [this] {
        Table().MarkChanged();
        Document().SetModified(true);
    });
}

void TFormEditBase1::ProcessChangedCells()
{
    std::map<std::pair<int, int>, int> evaluations;
    // The count is read again on every turn: cells queued meanwhile are processed too.
    const QStringList& queue = m_changes.Entries();
    for (qsizetype i = 0; i < queue.size(); i += 2) {
        try {
            bool colOk = false;
            bool rowOk = false;
            const int col = queue.value(i).toInt(&colOk);
            const int row = queue.value(i + 1).toInt(&rowOk);
            if (!colOk || !rowOk)
                continue;
            if (++evaluations[{ col, row }] > kQueueEvaluationsPerCell)
                continue;
            EvaluateCell(col, row, true, false);
        } catch (...) {
            // One cell's failure does not stop the others.
            LogCaught(logKelmo(), "Evaluating a cell a script changed");
        }
    }
    m_changes.Finish();
}

} // namespace ql::kelmo
