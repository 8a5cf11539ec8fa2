// The view of the sheet: the scale box, the mouse wheel's jumps of the current row and the
// option that lets new cells count as filled.
#include "EditorPrompts.h"
#include "ViewCommands.h"
#include "OutputCommands.h"
#include "FormEditBase.h"

#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QToolBar>
#include <QComboBox>
#include <QLineEdit>
#include <QWheelEvent>

namespace ql::kelmo {
namespace {

// One wheel notch in eighths of a degree.
constexpr int kWheelNotch = 120;
// Rows the wheel moves the current row by, and the nearness to either end that jumps there.
constexpr int kWheelStep = 5;
constexpr int kWheelJumpRows = 10;
// Where a wheel up near the top lands.
constexpr int kWheelTopRow = 1;

// Wheel events over the panes reach the window before the grid scrolls by them; the grid
// still gets them (the event is not taken).
class GridWheelWatch : public QObject {
public:
    explicit GridWheelWatch(TFormEditBase1& window)
        : QObject(&window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // Fine-grained wheels and touch pads send parts of a notch; whole notches count.
            int& rest = m_window.FWheelRest;
            if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0))
                rest = 0;
            rest += delta;
            while (rest >= kWheelNotch) {
                rest -= kWheelNotch;
                m_window.StringGridTableMouseWheelUp();
            }
            while (rest <= -kWheelNotch) {
                rest += kWheelNotch;
                m_window.StringGridTableMouseWheelDown();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFormEditBase1& m_window;
};

} // namespace

void TFormEditBase1::SetUpViewCommands()
{
    // The view state follows the check marks of its items, whoever sets them.
    const auto follow = [this](TCommandId id, bool TViewState::*mode) {
        QAction* item = m_commands.CommandAction(id);
        m_view.*mode = item->isChecked();
        connect(item, &QAction::toggled, this, [this, mode](bool on) { m_view.*mode = on; });
    };
    follow(TCommandId::ToggleHeaderEditing, &TViewState::HeaderEditing);
    follow(TCommandId::TogglePrintPreview, &TViewState::PrintPreview);
    auto* watch = new GridWheelWatch(*this);
    for (TXLSector sector : { sCols, sRows, sTitle, sClient })
        if (TXLView* pane = StringGridTable->Pane(sector))
            pane->installEventFilter(watch);
    StringGridTable->OnScaleChanged = [this](QObject*) { StringGridTableScaleChanged(); };
    ScaleSelector->setEnabled(true);
    ScaleSelector->setInsertPolicy(QComboBox::NoInsert);
    connect(ScaleSelector, &QComboBox::activated, this, [this](int) { ScaleSelectorClick(); });
    // Enter, and leaving the box with a changed text.
    connect(ScaleSelector->lineEdit(), &QLineEdit::editingFinished, this, [this] { ScaleSelectorClick(); });
}

void TFormEditBase1::ScaleSelectorClick()
{
    const QString typed = ScaleSelector->currentText();
    bool number = false;
    const int scale = QString(typed).remove(QLatin1Char('%')).trimmed().toInt(&number);
    if (!number) {
        ScaleSelector->setCurrentText(QStringLiteral("%1%").arg(StringGridTable->Scale()));
        Prompts().ShowMessage(this, tr("Масштаб"),
            tr("«%1» — не целое число. Введите масштаб в процентах, например 100%.").arg(typed));
        return;
    }
    StringGridTable->SetScale(scale);
    ScaleSelector->setCurrentText(QStringLiteral("%1%").arg(StringGridTable->Scale()));
    StringGridTable->setFocus();
}

void TFormEditBase1::StringGridTableScaleChanged()
{
    ScaleSelector->setCurrentText(QStringLiteral("%1%").arg(StringGridTable->Scale()));
    if (m_view.PrintPreview) {
        // Laid out again at the new scale.
        TCommandContext c = Context();
        PreviewPrintMenuClick(c);
    }
}

void TFormEditBase1::StringGridTableMouseWheelUp()
{
    const int row = StringGridTable->GetCurRow();
    // Near the top the row jumps to the top; a row already above it is not moved down.
    if (row <= kWheelJumpRows) {
        if (row > kWheelTopRow)
            StringGridTable->SetCurRow(kWheelTopRow);
        return;
    }
    StringGridTable->SetCurRow(row - kWheelStep);
}

void TFormEditBase1::StringGridTableMouseWheelDown()
{
    const int row = StringGridTable->GetCurRow();
    const int last = XLSheet1->RowCount() - 1;
    if (last - row < kWheelJumpRows)
        StringGridTable->SetCurRow(std::max(last, row));
    else
        StringGridTable->SetCurRow(row + kWheelStep);
    ExtendRowsNearEnd();
}

void ScaleMenuClick(TCommandContext& c)
{
    c.Window().ScaleSelector->setFocus();
    c.Window().ScaleSelector->lineEdit()->selectAll();
}

void AutoNewCellMenuClick(TCommandContext& c)
{
    c.Window().XLSheet1->NewCellsFilled = c.Options.NewCellsFilled;
}

namespace {

// A tool bar shown or hidden as its item's check mark says.
void ShowBar(TCommandContext& c, QToolBar* bar, TCommandId id)
{
    bar->setVisible(c.Checked(id));
}

} // namespace

void ShowFileBar(TCommandContext& c)
{
    ShowBar(c, c.Window().ToolBarEditBase3, TCommandId::ShowFileBar);
}

void ShowExtrasBar(TCommandContext& c)
{
    ShowBar(c, c.Window().ToolBarEditBase1, TCommandId::ShowExtrasBar);
}

void ShowBorderBar(TCommandContext& c)
{
    ShowBar(c, c.Window().StandardBar, TCommandId::ShowBorderBar);
}

void ShowFormatBar(TCommandContext& c)
{
    ShowBar(c, c.Window().FormattingBar, TCommandId::ShowFormatBar);
}

} // namespace ql::kelmo
