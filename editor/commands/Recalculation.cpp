// F9: every formula of the shown table evaluated again, column by column.
//
// Long runs stay under the user's control: after half a second the status bar shows how far
// the run is, and Esc stops it between two formulas. While it runs the window takes no other
// input (a click could start an edit or a command in the middle of it) and cannot be closed;
// input to a window that a formula's script opened reaches it as usual.
//
// Stored formulas of a base from elsewhere run only once the user agreed (FormulaTrust.h).
#include "EditorPrompts.h"
#include "FormEditBase.h"

#include "Compile.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include <vector>

namespace ql::kelmo {
namespace {

constexpr qint64 kShowProgressAfterMs = 500;
constexpr qint64 kPumpEveryMs = 50;

// Holds back the user's input for the length of a recalculation and notes an Esc.
class RecalcInputHold : public QObject {
public:
    explicit RecalcInputHold(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~RecalcInputHold() override { qApp->removeEventFilter(this); }
    bool Cancelled() const { return m_cancelled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A script's own window gets its input while the script runs.
        if (FormCompileAndRun && FormCompileAndRun->runActive())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape)
                m_cancelled = true;
            return true;
        }
        case QEvent::Close:
            if (watched == m_window) {
                event->ignore();
                return true;
            }
            return false;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
    bool m_cancelled = false;
};

struct FormulaCell {
    int Col;
    int Row;
    bool Stored; // came with the document, not typed since it was opened
};

} // namespace

void TFormEditBase1::NewSchetMenuClick()
{
    // Not in the middle of another recalculation; the open edit ends first.
    if (!CanEnter(m_mode, TWindowMode::Recalculating) || !FinishCellEdit())
        return;
    std::vector<FormulaCell> cells;
    bool anyStored = false;
    for (int c = 0; c < XLSheet1->ColCount(); ++c)
        for (int r = 0; r < XLSheet1->RowCount(); ++r) {
            TXLCell* cell = XLSheet1->FindCell(c, r);
            // A cell not filled yet shows nothing of its table, its formula neither.
            if (!cell || !cell->Filled() || cell->GetFormula().empty())
                continue;
            const bool stored = !Document().Trust().IsTyped(Table().Index(), c, r, cell->GetFormula());
            anyStored = anyStored || stored;
            cells.push_back({ c, r, stored });
        }
    if (cells.empty())
        return;
    if (anyStored && Document().Trust().StoredFormulas() == FormulaPermission::Ask) {
        const bool yes = Prompts().AskYesNo(this, tr("Пересчитать таблицу"),
            tr("Формулы этой базы созданы не в этом редакторе. Они будут выполнены как сценарии PHP с "
               "правами вашей учётной записи. Выполнять формулы этой базы?"));
        Document().Trust().Answered(yes, Document().FileName());
    }
    const bool runStored = Document().Trust().StoredFormulas() == FormulaPermission::Run;

    const TModeScope recalculating = ModeScope(TWindowMode::Recalculating);
    if (!recalculating.Entered())
        return;
    const RecalcInputHold hold(this);
    QLabel* panel = StatusPanels[1];
    const QString panelText = panel->text();
    bool showing = false;
    QElapsedTimer clock;
    clock.start();
    qint64 lastPump = 0;
    const int total = int(cells.size());
    for (int i = 0; i < total && !hold.Cancelled(); ++i) {
        const FormulaCell& at = cells[size_t(i)];
        if (runStored || !at.Stored)
            EvaluateCell(at.Col, at.Row, false, true);
        const qint64 now = clock.elapsed();
        if (now - lastPump < kPumpEveryMs)
            continue;
        lastPump = now;
        if (!showing && now >= kShowProgressAfterMs) {
            showing = true;
            LoadProgress->setRange(0, total);
            LoadProgress->show();
        }
        if (showing) {
            panel->setText(tr("Пересчёт: %1 из %2 (Esc - остановить)").arg(i + 1).arg(total));
            LoadProgress->setValue(i + 1);
        }
        // Paints the progress and lets Esc in; other input is held back.
        QCoreApplication::processEvents();
    }
    if (showing) {
        LoadProgress->hide();
        LoadProgress->setRange(0, 0);
        panel->setText(panelText);
    }
}

} // namespace ql::kelmo
