// F9: every formula of the shown table evaluated again, column by column.
//
// Long runs stay under the user's control: after half a second the status bar shows how far
// the run is, and Esc stops it between two formulas. While it runs the window takes no other
// input (a click could start an edit or a command in the middle of it) and cannot be closed;
// input to a window that a formula's script opened reaches it as usual.
//
// Stored formulas of a base from elsewhere run only once the user agreed (FormulaTrust.h).
#include "EditorPrompts.h"
#include "FormulaCommands.h"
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

void NewSchetMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    // Not in the middle of another recalculation; the open edit ends first.
    if (!CanEnter(w.Mode(), TWindowMode::Recalculating) || !w.FinishCellEdit())
        return;
    std::vector<FormulaCell> cells;
    bool anyStored = false;
    TXLSheet& sheet = *w.XLSheet1;
    for (int col = 0; col < sheet.ColCount(); ++col)
        for (int r = 0; r < sheet.RowCount(); ++r) {
            TXLCell* cell = sheet.FindCell(col, r);
            // A cell not filled yet shows nothing of its table, its formula neither.
            if (!cell || !cell->Filled() || cell->GetFormula().empty())
                continue;
            const bool stored = !c.Document.Trust().IsTyped(w.Table().Index(), col, r, cell->GetFormula());
            anyStored = anyStored || stored;
            cells.push_back({ col, r, stored });
        }
    if (cells.empty())
        return;
    if (anyStored && c.Document.Trust().StoredFormulas() == FormulaPermission::Ask) {
        const bool yes = Prompts().AskYesNo(&w, QCoreApplication::translate("FormulaCommands", "Пересчитать таблицу"),
            QCoreApplication::translate("FormulaCommands",
                "Формулы этой базы созданы не в этом редакторе. Они будут выполнены как сценарии PHP с "
                "правами вашей учётной записи. Выполнять формулы этой базы?"));
        c.Document.Trust().Answered(yes, c.Document.FileName());
    }
    const bool runStored = c.Document.Trust().StoredFormulas() == FormulaPermission::Run;

    const TModeScope recalculating = w.ModeScope(TWindowMode::Recalculating);
    if (!recalculating.Entered())
        return;
    const RecalcInputHold hold(&w);
    QLabel* panel = w.StatusPanels[1];
    const QString panelText = panel->text();
    bool showing = false;
    QElapsedTimer clock;
    clock.start();
    qint64 lastPump = 0;
    const int total = int(cells.size());
    for (int i = 0; i < total && !hold.Cancelled(); ++i) {
        const FormulaCell& at = cells[size_t(i)];
        if (runStored || !at.Stored)
            w.EvaluateCell(at.Col, at.Row, false, true);
        const qint64 now = clock.elapsed();
        if (now - lastPump < kPumpEveryMs)
            continue;
        lastPump = now;
        if (!showing && now >= kShowProgressAfterMs) {
            showing = true;
            w.LoadProgress->setRange(0, total);
            w.LoadProgress->show();
        }
        if (showing) {
            panel->setText(QCoreApplication::translate("FormulaCommands", "Пересчёт: %1 из %2 (Esc - остановить)")
                               .arg(i + 1)
                               .arg(total));
            w.LoadProgress->setValue(i + 1);
        }
        // Paints the progress and lets Esc in; other input is held back.
        QCoreApplication::processEvents();
    }
    if (showing) {
        w.LoadProgress->hide();
        w.LoadProgress->setRange(0, 0);
        panel->setText(panelText);
    }
}

} // namespace ql::kelmo
