// The grid's mouse: hit testing, clicks, the actions a left press starts (selecting by
// dragging, sizing lines by their borders), automatic scrolling, the wheel and zoom, hints, drag
// and drop.
#include "XLEdit.h"
#include "XLGrids.h"
#include "XLViewHooks.h"

#include <QApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <climits>

namespace ql {

// ---- Mouse ----

TXLHitArea TXLCustomGrid::HitTest(const TXLView* pane, QPoint point, QPoint& cell) const
{
    const TXLSection* section = pane->Section();
    if (!section || !pane->ColSizes() || !pane->RowSizes())
        return TXLHitArea::Nothing;
    const int x = point.x() + pane->Offset().x();
    const int y = point.y() + pane->Offset().y();
    if (x < 0 || y < 0 || x >= pane->Extent().width() || y >= pane->Extent().height())
        return TXLHitArea::Nothing;
    // The line whose border a content position is near, or -2 for none.
    auto border = [](const TXLSizeList* list, int pos) {
        int start = pos;
        const int index = list->IndexAt(start);
        if (pos - start <= 1)
            return index - 1;
        if (start + list->GetValue(index) - pos <= 4)
            return index;
        return -2;
    };
    int px = x;
    int py = y;
    const int col = pane->ColSizes()->IndexAt(px);
    const int row = pane->RowSizes()->IndexAt(py);
    int colBorder = border(pane->ColSizes(), x);
    int rowBorder = border(pane->RowSizes(), y);
    // Title columns decide for both axes: with them lines are sized in the title panes only;
    // without them in the first row (column) of every pane, the client pane included.
    const bool titles = section->Sheet()->TitleCols() > 0;
    if (titles ? pane->Sector() == sClient : row != 0)
        colBorder = -2;
    if (titles ? pane->Sector() == sClient : col != 0)
        rowBorder = -2;
    if (colBorder != -2)
        if (const TXLUnion* u = section->UnionAt(QPoint(colBorder + 1, row), false);
            u && u->Rect().Left < colBorder + 1)
            colBorder = -2;
    if (rowBorder != -2)
        if (const TXLUnion* u = section->UnionAt(QPoint(col, rowBorder + 1), false); u && u->Rect().Top < rowBorder + 1)
            rowBorder = -2;
    if (colBorder >= 0) {
        cell = QPoint(colBorder, row);
        return TXLHitArea::ColBorder;
    }
    if (rowBorder >= 0) {
        cell = QPoint(col, rowBorder);
        return TXLHitArea::RowBorder;
    }
    if (colBorder == -2 && rowBorder == -2) {
        cell = section->CellOrigin(QPoint(col, row));
        return TXLHitArea::Cell;
    }
    return TXLHitArea::Nothing;
}

void TXLCustomGrid::CellClick(TXLView* pane, QPoint p)
{
    if (!pane->Section())
        return;
    if (TXLCell* cell = pane->Section()->FindCell(p))
        cell->Click();
    // The host addresses cells by sheet position: title lines are negative.
    const QPoint s = SheetPoint(pane, p);
    if (OnCellClick)
        OnCellClick(this, s.x(), s.y());
    if (m_sheet && m_sheet->OnCellClick)
        m_sheet->OnCellClick(m_sheet, s.x(), s.y());
}

void TXLCustomGrid::CellDblClick(TXLView* pane, QPoint p)
{
    if (!pane->Section())
        return;
    if (TXLCell* cell = pane->Section()->GetCell(p))
        cell->DblClick();
    const QPoint s = SheetPoint(pane, p);
    if (OnCellDblClick)
        OnCellDblClick(this, s.x(), s.y());
    if (m_sheet && m_sheet->OnCellDblClick)
        m_sheet->OnCellDblClick(m_sheet, s.x(), s.y());
}

bool TXLCustomGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* pane = qobject_cast<TXLView*>(watched);
    if (!pane || pane->parentWidget() != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Escape first ends a mouse action under way.
        if (ke->key() == Qt::Key_Escape && m_mouseState != TXLMouseState::Idle)
            MouseAction(m_dragPane ? m_dragPane : pane, TXLMousePhase::Cancel, TXLShiftState(), QPoint(0, 0));
        if (PaneKeyEvent(pane, ke)) {
            ke->accept();
            return true;
        }
        break;
    }
    case QEvent::InputMethod:
        if (PaneInputMethod(pane, static_cast<QInputMethodEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        if (PaneMouseEvent(pane, event))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TXLCustomGrid::RaiseMouse(const TXLMouseEvent& handler, TXLView* pane, QMouseEvent* me)
{
    if (handler)
        handler(pane, me->button(), me->modifiers(), me->position().toPoint() + pane->pos());
}

// ---- Mouse actions ----

TXLShiftState XLShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool dbl)
{
    TXLShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.Include(ssShift);
    if (modifiers & Qt::AltModifier)
        s.Include(ssAlt);
    if (modifiers & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    if (dbl)
        s.Include(ssDouble);
    return s;
}

bool TXLCustomGrid::PaneMouseEvent(TXLView* pane, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        PanePress(pane, me);
        return me->button() == Qt::LeftButton || me->button() == Qt::RightButton;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        m_hitPane = pane;
        m_hitPoint = p;
        if (MouseHeld()) {
            MouseAction(pane, TXLMousePhase::Move, XLShiftState(me->modifiers(), me->buttons()), p);
        } else {
            ChooseMouseAction(pane, p);
            PaneHint(pane, p);
        }
        RaiseMouse(OnMouseMove, pane, me);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        m_hitPane = pane;
        m_hitPoint = p;
        if (me->button() == Qt::LeftButton && MouseHeld())
            MouseAction(pane, TXLMousePhase::Release, XLShiftState(me->modifiers(), me->buttons()), p);
        RaiseMouse(OnMouseUp, pane, me);
        if (me->button() == Qt::LeftButton && m_pressPane == pane && pane->rect().contains(p) && OnClick)
            OnClick(pane);
        m_pressPane = nullptr;
        return false;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        if (!DoMouseWheel(XLShiftState(we->modifiers(), we->buttons()), we->angleDelta().y(),
                we->position().toPoint() + pane->pos()))
            return false;
        we->accept();
        return true;
    }
    case QEvent::ContextMenu: {
        // The menu belongs to the cells: outside the content there is none.
        auto* ce = static_cast<QContextMenuEvent*>(event);
        bool inside = false;
        pane->PointToCell(ce->pos(), &inside);
        if (ce->reason() != QContextMenuEvent::Mouse || (inside && pane->Section()))
            return false;
        ce->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* de = static_cast<QDragMoveEvent*>(event);
        bool accept = bool(OnDragOver);
        if (OnDragOver)
            OnDragOver(this, de->source(), de->mimeData(), de->position().toPoint() + pane->pos(),
                event->type() == QEvent::DragEnter ? dsDragEnter : dsDragMove, accept);
        if (accept)
            de->acceptProposedAction();
        else
            de->ignore();
        return true;
    }
    case QEvent::DragLeave:
        if (OnDragOver) {
            bool accept = false;
            OnDragOver(this, nullptr, nullptr, pane->mapFromGlobal(QCursor::pos()) + pane->pos(), dsDragLeave, accept);
        }
        return true;
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(event);
        if (!OnDragDrop) {
            de->ignore();
            return true;
        }
        OnDragDrop(this, de->source(), de->mimeData(), de->position().toPoint() + pane->pos());
        de->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void TXLCustomGrid::PanePress(TXLView* pane, QMouseEvent* me)
{
    const QPoint p = me->position().toPoint();
    const bool dbl = me->type() == QEvent::MouseButtonDblClick;
    m_hitPane = pane;
    m_hitPoint = p;
    // The grid takes the focus, unless the active pane or its editor has it already.
    if (!IsAncestorWindow(ActivePane(), QApplication::focusWidget()) && focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    if (me->button() == Qt::LeftButton) {
        m_typingHeld = pane != ActivePane();
        // A press while an action is still under way: its release went elsewhere (a popup took
        // the mouse). It ends as cancelled, so the new press is not lost.
        if (m_mouseState != TXLMouseState::Idle)
            MouseAction(m_dragPane ? m_dragPane : pane, TXLMousePhase::Cancel, TXLShiftState(), QPoint(0, 0));
        // The cursor is asked for before every press, so the action is chosen for this point.
        ChooseMouseAction(pane, p);
        MouseAction(pane, TXLMousePhase::Press, XLShiftState(me->modifiers(), me->buttons(), dbl), p);
    } else if (me->button() == Qt::RightButton && m_sheet && pane->Section()) {
        // Inside the selection the context menu acts on it; outside, on the cell clicked.
        bool inside = false;
        const QPoint cell = pane->PointToCell(p, &inside);
        if (inside && !pane->SelectionRect().Contains(cell.x(), cell.y()))
            SetCurrent(pane, cell, true, false);
    }
    RaiseMouse(OnMouseDown, pane, me);
    if (dbl && OnDblClick)
        OnDblClick(pane);
    m_pressPane = me->button() == Qt::LeftButton ? pane : nullptr;
}

void TXLCustomGrid::ChooseMouseAction(TXLView* pane, QPoint point)
{
    switch (PrepareMouseAction(pane, point)) {
    case TXLCursor::HSplit:
        pane->setCursor(Qt::SplitHCursor);
        break;
    case TXLCursor::VSplit:
        pane->setCursor(Qt::SplitVCursor);
        break;
    default:
        pane->unsetCursor();
        break;
    }
}

void TXLCustomGrid::PaneHint(TXLView* pane, QPoint point)
{
    if (!pane->ShowHint())
        return;
    QString hint;
    bool inside = false;
    const QPoint cell = pane->PointToCell(point, &inside);
    if (inside && pane->Section())
        hint = ql::fromAnsi(pane->Section()->GetCellHint(cell));
    if (hint == pane->toolTip())
        return;
    // A tooltip still showing the old cell's text goes.
    if (QToolTip::isVisible())
        QToolTip::hideText();
    pane->setToolTip(hint);
}

TXLCursor TXLCustomGrid::PrepareMouseAction(TXLView* pane, QPoint point)
{
    m_dragAction = daNone;
    if (!m_sheet || m_sheet->ReadOnly || !pane->Section())
        return TXLCursor::Default;
    QPoint cell;
    switch (HitTest(pane, point, cell)) {
    case TXLHitArea::Cell:
        if (IsSelectable(pane, pane->PointToCell(point))
            && (m_options.Contains(oRangeSelect) || pane->Sector() == sClient))
            m_dragAction = daSelect;
        return TXLCursor::Default;
    case TXLHitArea::ColBorder:
        if (!m_options.Contains(oColSizing))
            return TXLCursor::Default;
        m_dragAction = daSize;
        m_drag.Axis = axCols;
        m_drag.LineIndex = cell.x();
        m_drag.ClientLine = pane->Sector() == sCols || pane->Sector() == sClient;
        return TXLCursor::HSplit;
    case TXLHitArea::RowBorder:
        if (!m_options.Contains(oRowSizing))
            return TXLCursor::Default;
        m_dragAction = daSize;
        m_drag.Axis = axRows;
        m_drag.LineIndex = cell.y();
        m_drag.ClientLine = pane->Sector() == sRows || pane->Sector() == sClient;
        return TXLCursor::VSplit;
    default:
        return TXLCursor::Default;
    }
}

void TXLCustomGrid::MouseAction(TXLView* pane, TXLMousePhase phase, TXLShiftState shift, QPoint point)
{
    if (m_dragAction == daNone || phase < TXLMousePhase::Press || phase > TXLMousePhase::Cancel)
        return;
    m_drag.Moved = m_mouseState == TXLMouseState::Dragging;
    m_drag.Cancelled = phase == TXLMousePhase::Cancel;
    if (phase >= TXLMousePhase::Release) {
        SetAutoScroll(nullptr);
        if (phase == TXLMousePhase::Release && !m_drag.Moved)
            phase = TXLMousePhase::Cancel;
    }
    if (phase == TXLMousePhase::Press)
        m_dragPane = pane;
    m_mouseState = TXLMouseState(int(phase));
    try {
        if (m_dragAction == daSelect)
            SelectDrag(pane, point, shift);
        else
            SizeDrag(pane, point, shift);
    } catch (...) {
        // A failing handler (OnSizing, a cell's click) must not leave the grid dragging.
        if (m_dragAction == daSize)
            RestoreSizing();
        SetAutoScroll(nullptr);
        m_mouseState = TXLMouseState::Idle;
        m_dragPane = nullptr;
        throw;
    }
    if (m_mouseState == TXLMouseState::Released || m_mouseState == TXLMouseState::Ended) {
        m_mouseState = TXLMouseState::Idle;
        m_dragPane = nullptr;
        if (m_alignPending)
            AlignPanes();
    } else if (m_mouseState == TXLMouseState::Dragging) {
        SetAutoScroll(pane);
    }
}

void TXLCustomGrid::SelectDrag(TXLView* pane, QPoint point, TXLShiftState shift)
{
    TXLSection* section = pane->Section();
    // Esc only ends the drag: the selection stays as dragged so far, and nothing is clicked.
    if (!section || m_drag.Cancelled)
        return;
    TXLMouseState& state = m_mouseState;
    const bool dbl = shift.Contains(ssDouble);
    QPoint cell = pane->PointToCell(point);
    // A pane that is not active moves the active pane's current cell with its selection: an edit
    // open there ends first, also for a press that only extends the selection.
    if (state == TXLMouseState::Pressed && !pane->Active && m_edit->IsEditing() && !m_edit->Attach(m_edit->Pane(), nullptr)) {
        state = TXLMouseState::Ended;
        return;
    }
    if (state == TXLMouseState::Pressed && !shift.Contains(ssShift)) {
        // An edit that cannot be stored keeps the current cell; the press ends there.
        if (!SetCurrent(pane, cell, true, false)) {
            state = TXLMouseState::Ended;
            return;
        }
        if (dbl && pane == ActivePane())
            SetEditMode(section->FindCell(pane->CurrentCell()) ? TXLEditMode::Editing : TXLEditMode::Entering);
    }
    if (!m_options.Contains(oRangeSelect)) {
        if (IsSelectable(pane, cell)) {
            if (!SetCurrent(pane, cell, true, false)) {
                state = TXLMouseState::Ended;
                return;
            }
        } else {
            cell = pane->CurrentCell();
        }
    }
    const QPoint current = pane->CurrentCell();
    pane->Select(TXLRect::Cell(current).United(TXLRect::Cell(cell)), current, pane);
    if (state == TXLMouseState::Released)
        pane->ScrollIntoView(section->ExpandToUnions(TXLRect::Cell(cell)));
    if (state == TXLMouseState::Pressed && dbl)
        CellDblClick(pane, cell);
    else if (state == TXLMouseState::Released || state == TXLMouseState::Ended)
        CellClick(pane, cell);
}

int TXLCustomGrid::CheckedSize(int sheetIndex, int size) const
{
    if (m_sheet->OnSizing)
        m_sheet->OnSizing(m_sheet, m_drag.Axis, sheetIndex, size);
    const int cap = m_sheet->GetMaxSize(m_drag.Axis);
    if (cap > 0 && size > cap)
        size = cap;
    return size;
}

void TXLCustomGrid::SizeDrag(TXLView* pane, QPoint point, TXLShiftState shift)
{
    TXLDragRecord& d = m_drag;
    TXLMouseState& state = m_mouseState;
    if (!m_sheet) {
        // The sheet went away under the drag: nothing is left to size.
        m_panes[sClient]->EndSizeFeedback();
        state = TXLMouseState::Ended;
        return;
    }
    const bool cols = d.Axis == axCols;
    const TXLSizeKind kind = d.ClientLine ? skClient : skTitle;
    TXLSizeList& list = m_scaled[d.Axis * 2 + kind];
    const int titles = m_sheet ? (cols ? m_sheet->TitleCols() : m_sheet->TitleRows()) : 0;
    const int sheetIndex = d.ClientLine ? d.LineIndex : d.LineIndex - titles;
    // The two panes that show the line.
    TXLView* strip = m_panes[d.ClientLine ? (cols ? sCols : sRows) : (cols ? sRows : sCols)];
    TXLView* other = m_panes[d.ClientLine ? sClient : sTitle];

    if (state == TXLMouseState::Pressed) {
        // A press on a line boundary ends editing, the edit stored.
        SetEditMode(TXLEditMode::None);
        if (GetEditMode() != TXLEditMode::None) {
            // The cell refused the typed value and the editor stays open with it: no sizing.
            state = TXLMouseState::Ended;
            return;
        }
        d.LineStart = list.Offset(d.LineIndex);
        d.InitialSize = d.LastSize = d.NewSize = list.GetValue(d.LineIndex);
        d.DeadZone = pane->Sector() == sClient;
        if (shift.Contains(ssDouble)) {
            state = TXLMouseState::Ended;
            if (cols) {
                if (OnColDblClick)
                    OnColDblClick(this, sheetIndex, 0);
            } else if (OnRowDblClick) {
                OnRowDblClick(this, 0, sheetIndex);
            }
            return;
        }
    }
    if (state == TXLMouseState::Dragging) {
        // Within the grid along the axis (both ends included) the line follows the mouse;
        // outside it the line goes back to where it started.
        const int pos = cols ? point.x() : point.y();
        const int low = cols ? -pane->x() : -pane->y();
        const int high = low + (cols ? width() : height());
        if (pos >= low && pos <= high) {
            const int offset = cols ? pane->Offset().x() : pane->Offset().y();
            int size = std::max(5, UnscaleValue(offset + pos - d.LineStart));
            if (m_sheet)
                size = CheckedSize(sheetIndex, size);
            // OnSizing attached another sheet, which ended the drag: nothing is left to size.
            if (state != TXLMouseState::Dragging)
                return;
            d.NewSize = ScaleValue(size);
        } else {
            d.NewSize = d.InitialSize;
        }
        // From the client pane the line moves only once the mouse took it 5 pixels away; from
        // then on the drag is an ordinary one and its release stores the size.
        if (d.DeadZone) {
            if (std::abs(d.NewSize - d.LastSize) < 5)
                return;
            d.DeadZone = false;
        } else if (d.NewSize == d.LastSize) {
            return;
        }
    }
    // A release that never left the dead zone sizes nothing.
    if (state == TXLMouseState::Released && d.DeadZone)
        state = TXLMouseState::Ended;

    if (d.ClientLine && (state == TXLMouseState::Released || state == TXLMouseState::Ended)) {
        m_panes[sClient]->EndSizeFeedback();
        if (state == TXLMouseState::Released)
            m_panes[sClient]->LineSizeChanged(d.Axis, d.LineStart, d.LastSize, d.InitialSize);
    }
    if (state == TXLMouseState::Released && m_sheet) {
        TXLSizeList& stored = m_sheet->SizeList(d.Axis, kind);
        const int item = d.ClientLine ? d.LineIndex : stored.Count() - 1 - d.LineIndex;
        if (item >= 0 && item < stored.Count()) {
            // Checked while dragging: stored as it is, without a second OnSizing.
            stored.SetValue(item, UnscaleValue(d.NewSize));
            m_ownLineSize = true;
            try {
                m_sheet->NotifyLineSizeChanged(d.Axis, kind, item);
            } catch (...) {
                m_ownLineSize = false;
                throw;
            }
            m_ownLineSize = false;
        }
        AlignPanes();
        PrintLayoutChanged();
    }
    if (state == TXLMouseState::Ended)
        d.NewSize = d.InitialSize;
    list.SetValue(d.LineIndex, d.NewSize);
    if (state == TXLMouseState::Pressed || state == TXLMouseState::Dragging || state == TXLMouseState::Ended) {
        strip->SizeFeedback(d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.NewSize);
        if (!(state == TXLMouseState::Ended && d.ClientLine))
            other->SizeFeedback(d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.NewSize);
    }
    // Alt at the release sizes every line of the pane's selection alike.
    if (state == TXLMouseState::Released && m_sheet && shift.Contains(ssAlt) && pane != ActivePane() && pane->Section()) {
        const TXLRect sel = pane->Section()->ClipToBounds(pane->SelectionRect());
        if (!sel.IsEmpty()) {
            const int value = UnscaleValue(d.NewSize);
            UpdatingPanes([&] {
                for (int i = cols ? sel.Left : sel.Top; i < (cols ? sel.Right : sel.Bottom); ++i)
                    m_sheet->SetSize(d.ClientLine ? i : i - titles, d.Axis, value);
            });
        }
    }
    if ((state == TXLMouseState::Released || state == TXLMouseState::Ended) && m_options.Contains(oPermEdit))
        SetEditMode(TXLEditMode::Entering);
    d.LastSize = d.NewSize;
}

void TXLCustomGrid::RestoreSizing()
{
    TXLDragRecord& d = m_drag;
    TXLSizeList& list = m_scaled[d.Axis * 2 + (d.ClientLine ? skClient : skTitle)];
    const bool cols = d.Axis == axCols;
    if (d.ClientLine)
        m_panes[sClient]->EndSizeFeedback();
    list.SetValue(d.LineIndex, d.InitialSize);
    if (d.LastSize != d.InitialSize) {
        m_panes[d.ClientLine ? (cols ? sCols : sRows) : (cols ? sRows : sCols)]->SizeFeedback(
            d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.InitialSize);
        if (!d.ClientLine)
            m_panes[sTitle]->SizeFeedback(d.Axis, d.LineIndex, d.LineStart, d.LastSize, d.InitialSize);
    }
    d.NewSize = d.LastSize = d.InitialSize;
}

void TXLCustomGrid::SetAutoScroll(TXLView* pane)
{
    // Every move of a drag hands the pane over again: restarting the timer each time would
    // keep it from ever firing while the mouse moves outside the pane.
    if (pane && pane == m_autoScrollPane && m_autoScrollTimer.isActive())
        return;
    m_autoScrollPane = pane;
    if (pane)
        m_autoScrollTimer.start(40, this);
    else
        m_autoScrollTimer.stop();
}

void TXLCustomGrid::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_autoScrollTimer.timerId())
        AutoScrollTick();
    else
        QWidget::timerEvent(event);
}

void TXLCustomGrid::AutoScrollTick()
{
    TXLView* pane = m_autoScrollPane;
    if (!pane || m_mouseState != TXLMouseState::Dragging || m_dragAction == daSize)
        return;
    const QPoint p
        = !m_hitPane || m_hitPane == pane ? m_hitPoint : pane->mapFrom(this, m_hitPane->mapTo(this, m_hitPoint));
    TXLView* client = m_panes[sClient];
    const QSize s = pane->ClientSize();
    if (pane->Sector() == sClient || pane->Sector() == sCols) {
        if (p.x() < 0)
            client->ScrollRequest(Qt::Horizontal, srLineBack);
        else if (p.x() > s.width())
            client->ScrollRequest(Qt::Horizontal, srLineForward);
    }
    if (pane->Sector() == sClient || pane->Sector() == sRows) {
        if (p.y() < 0)
            client->ScrollRequest(Qt::Vertical, srLineBack);
        else if (p.y() > s.height())
            client->ScrollRequest(Qt::Vertical, srLineForward);
    }
    // The selection follows the mouse without waiting for the paint queue.
    for (TXLView* v : m_panes)
        v->repaint();
    QMouseEvent move(
        QEvent::MouseMove, QPointF(p), QPointF(pane->mapToGlobal(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane, &move);
}

bool TXLCustomGrid::DoMouseWheel(TXLShiftState shift, int delta, QPoint)
{
    if (!m_sheet)
        return false;
    // Over a line boundary, or while a line is sized, the wheel does nothing at all.
    if (m_dragAction == daSize)
        return true;
    // No notch at all (a touchpad's start or end of a gesture): nothing to scroll or zoom by.
    if (delta == 0)
        return false;
    if (shift == TXLShiftState { ssCtrl }) {
        int scale = m_scale;
        if (delta > 0)
            scale += scale >= 100 ? 25 : 15;
        else
            scale -= scale > 100 ? 25 : 15;
        SetScale(std::clamp(scale, MinScale, WheelMaxScale));
        return true;
    }
    // Lines per notch from the sheet's row height; a height of 0 gives nothing to divide by.
    const int rowHeight = m_sheet->RowDefHeight();
    if (rowHeight <= 0)
        return true;
    const int n = (delta / 2) / rowHeight;
    const int lines = (delta > 0 ? n : -n) + 1;
    TXLView* client = m_panes[sClient];
    for (int i = 0; i < lines; ++i) {
        const QPoint before = client->Offset();
        client->ScrollRequest(Qt::Vertical, delta > 0 ? srLineBack : srLineForward);
        if (client->Offset() == before)
            break;
    }
    return true;
}

} // namespace ql
