// The grid's current cell and its keys: moving, wrapping, Enter's direction, Shift extending
// the selection over merged ranges.
#include "XLEdit.h"
#include "Log.h"
#include "XLGrids.h"
#include "XLViewHooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cstdint>

namespace ql {

// ---- Current cell ----

QPoint TXLCustomGrid::SheetPoint(const TXLView* pane, QPoint local) const
{
    return pane->LocalToSheet(local);
}

QPoint TXLCustomGrid::GetCurCell() const
{
    return SheetPoint(ActivePane(), ActivePane()->CurrentCell());
}

TXLSelection* TXLCustomGrid::GetSelection() const
{
    return m_sheet ? ActivePane()->Selection() : nullptr;
}

bool TXLCustomGrid::SetActive(TXLSector sector)
{
    if (sector == m_activeSector)
        return true;
    // The edit ends first; one that cannot be stored keeps the old pane active.
    if (!m_edit->SetEditing(false))
        return false;
    for (TXLView* pane : m_panes) {
        pane->ClearSelection();
        pane->Active = pane->Sector() == sector;
        pane->Invalidate();
    }
    m_activeSector = sector;
    m_typingHeld = false;
    // The mark of the new active pane: its current cell.
    if (TXLView* pane = ActivePane(); pane->Section())
        pane->Select(TXLRect::Cell(pane->CurrentCell()), pane->CurrentCell(), pane);
    if (hasFocus() || IsAncestorWindow(this, QApplication::focusWidget()))
        ActivePane()->setFocus();
    m_edit->SetPane(ActivePane());
    return true;
}

void TXLCustomGrid::SetCurCell(QPoint p)
{
    if (!m_sheet)
        return;
    QPoint local;
    TXLSection* section = m_sheet->SheetToSection(p.x(), p.y(), local);
    // A position beyond the counts would leave a current cell that no key can leave cleanly.
    if (!section || !section->GetBounds().Contains(local.x(), local.y()))
        return;
    if (!SetActive(section->Sector()))
        return;
    m_typingHeld = false;
    SetCurrent(ActivePane(), local, true, true);
}

bool TXLCustomGrid::SetCurrent(TXLView* pane, QPoint p, bool selectCell, bool scroll)
{
    if (!pane->Section() || p == pane->CurrentCell())
        return true;
    // The edit of the old cell is stored; one that cannot be stored keeps the current cell.
    if (!m_edit->Attach(pane, nullptr))
        return false;
    // The client and the title panes move each other's current cells: an edit open in the
    // active pane ends before a pane that is not active moves.
    if (!pane->Active && m_edit->IsEditing() && m_edit->Pane() != pane && !m_edit->Attach(m_edit->Pane(), nullptr))
        return false;
    const QPoint old = pane->CurrentCell();
    pane->SetCurrentCell(p);
    if (pane->Sector() == sClient) {
        m_panes[sCols]->SetCurrentCell(QPoint(p.x(), m_panes[sCols]->CurrentCell().y()));
        m_panes[sRows]->SetCurrentCell(QPoint(m_panes[sRows]->CurrentCell().x(), p.y()));
    }
    pane->SetCursor(p);
    const TXLRect r = !selectCell && m_options.Contains(oRangeSelect) ? pane->SelectionRect() : TXLRect::Cell(p);
    pane->Select(r, old, pane);
    if (pane == m_edit->Pane())
        m_edit->SetEditing(m_options.Contains(oPermEdit));
    if (scroll)
        pane->ScrollIntoView(pane->Section()->ExpandToUnions(TXLRect::Cell(p)));
    if (OnCurChanged)
        OnCurChanged(this);
    return true;
}

bool TXLCustomGrid::IsSelectable(const TXLView* pane, QPoint p) const
{
    const TXLSection* section = pane->Section();
    if (!section || !pane->ColSizes() || !pane->RowSizes())
        return false;
    if (!section->GetBounds().Contains(p.x(), p.y()))
        return false;
    if (pane->ColSizes()->GetValue(p.x()) < 1 || pane->RowSizes()->GetValue(p.y()) < 1)
        return false;
    if (section->UnionAt(p, false))
        return false;
    const auto styles
        = TXLCellStyles::FromBits(uint8_t(section->GetLayerItem(TXLSection::LayerOfItem(itStyles), p.x(), p.y())));
    return !styles.Contains(csHidden) && !styles.Contains(csProtect);
}

bool TXLCustomGrid::NextCell(TXLView* pane, QPoint& p, TXLDirection direction, bool inSelection) const
{
    const TXLSection* section = pane->Section();
    if (!section || direction < dLeft)
        return false;
    const TXLRect bounds = section->GetBounds();
    const TXLRect sel = pane->SelectionRect();
    bool single = sel.IsEmpty() || (sel.Width() == 1 && sel.Height() == 1);
    if (!single) {
        const TXLUnion* u = section->UnionAt(QPoint(sel.Left, sel.Top), true);
        single = u && u->Rect() == sel;
    }
    const bool useSelection = inSelection && !single;
    const TXLRect area = useSelection ? sel.Intersected(bounds) : bounds;
    const bool wrap = useSelection || m_options.Contains(oWrapKeys);
    if (area.IsEmpty())
        return false;
    int x = std::clamp(p.x(), area.Left, area.Right - 1);
    int y = std::clamp(p.y(), area.Top, area.Bottom - 1);
    // One full round of the area at most: with wrapping on and nothing selectable the walk
    // would never end.
    const int64_t limit = int64_t(area.Width()) * area.Height() + 1;
    for (int64_t step = 0; step < limit; ++step) {
        if (const TXLUnion* u = section->UnionAt(QPoint(x, y), true)) {
            const TXLRect ur = u->Rect().Intersected(area);
            if (!ur.IsEmpty()) {
                if (direction == dRight)
                    x = ur.Right - 1;
                else if (direction == dDown)
                    y = ur.Bottom - 1;
                else if (direction == dLeft)
                    x = ur.Left;
                else
                    y = ur.Top;
            }
        }
        switch (direction) {
        case dRight:
            if (x + 1 < area.Right)
                ++x;
            else if (!wrap)
                return false;
            else {
                x = area.Left;
                y = y + 1 < area.Bottom ? y + 1 : area.Top;
            }
            break;
        case dDown:
            if (y + 1 < area.Bottom)
                ++y;
            else if (!wrap)
                return false;
            else {
                y = area.Top;
                x = x + 1 < area.Right ? x + 1 : area.Left;
            }
            break;
        case dLeft:
            if (x - 1 >= area.Left)
                --x;
            else if (!wrap)
                return false;
            else {
                x = area.Right - 1;
                y = y - 1 >= area.Top ? y - 1 : area.Bottom - 1;
            }
            break;
        default:
            if (y - 1 >= area.Top)
                --y;
            else if (!wrap)
                return false;
            else {
                y = area.Bottom - 1;
                x = x - 1 >= area.Left ? x - 1 : area.Right - 1;
            }
            break;
        }
        QPoint origin = section->CellOrigin(QPoint(x, y));
        origin.setX(std::clamp(origin.x(), 0, std::max(0, bounds.Right - 1)));
        origin.setY(std::clamp(origin.y(), 0, std::max(0, bounds.Bottom - 1)));
        if (IsSelectable(pane, origin)) {
            // The cursor stops on the range's top-left, the only selectable part of it.
            const bool moved = origin != p;
            p = origin;
            return moved;
        }
    }
    return false;
}

bool TXLCustomGrid::MoveCursor(TXLDirection direction, bool reverse)
{
    if (!m_sheet)
        return false;
    if (direction == dAuto)
        direction = EnterDir;
    if (direction == dAuto)
        direction = m_lastDir;
    if (reverse) {
        switch (direction) {
        case dLeft:
            direction = dRight;
            break;
        case dRight:
            direction = dLeft;
            break;
        case dUp:
            direction = dDown;
            break;
        case dDown:
            direction = dUp;
            break;
        default:
            break;
        }
    }
    TXLView* pane = ActivePane();
    const TXLRect sel = pane->SelectionRect();
    const TXLUnion* u = pane->Section()->UnionAt(QPoint(sel.Left, sel.Top), true);
    const bool single = sel.IsEmpty() || (sel.Width() == 1 && sel.Height() == 1) || (u && u->Rect() == sel);
    QPoint p = pane->Cursor();
    if (!NextCell(pane, p, direction, true)) {
        // Nowhere to go: the edit is stored as an explicit stop, unless the editor stays open.
        if (!m_options.Contains(oPermEdit) && m_edit->IsEditing())
            m_edit->Attach(nullptr, nullptr);
        return false;
    }
    if (!SetCurrent(pane, p, single, true))
        return false;
    pane->SetCursor(p);
    return true;
}

// ---- Keys ----

bool TXLCustomGrid::PaneKeyDown(TXLView* pane, int key, Qt::KeyboardModifiers modifiers)
{
    const bool navigation = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home
        || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
        || key == Qt::Key_Down;
    if (navigation)
        m_typingHeld = false;
    // Insert, and F2 without modifiers, start editing in mode 2.
    const bool rangeShift = (modifiers & Qt::ShiftModifier) && m_options.Contains(oRangeSelect);
    if (((key == Qt::Key_Insert && !rangeShift && !(modifiers & Qt::AltModifier))
            || (key == Qt::Key_F2 && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))))
        && m_sheet && pane->Section()) {
        SetEditMode(TXLEditMode::Editing);
        return true;
    }
    if (!navigation || !m_sheet || !pane->Section())
        return false;
    if (rangeShift) {
        // A pane that is not active moves the active pane's current cell with its selection.
        if ((!m_options.Contains(oPermEdit) || !pane->Active) && !m_edit->SetEditing(false))
            return true;
        ExtendSelection(pane, key);
        return true;
    }
    if (modifiers & Qt::AltModifier)
        return true;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const TXLRect bounds = pane->Section()->GetBounds();
    const TXLSizeList* rows = pane->RowSizes();
    QPoint cursor = pane->Cursor();
    TXLDirection dir = dNone;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    switch (key) {
    case Qt::Key_PageUp:
        dir = dDown;
        if (ctrl) {
            pane->ScrollRequest(Qt::Vertical, srTop);
            cursor.setY(0);
        } else {
            int pos = rows->Offset(std::max(0, cursor.y())) - pane->ClientSize().height();
            pane->ScrollRequest(Qt::Vertical, srPageBack);
            if (pos < 0)
                cursor.setY(0);
            else
                cursor.setY(rows->IndexAt(pos));
        }
        break;
    case Qt::Key_PageDown:
        dir = dUp;
        if (ctrl) {
            pane->ScrollRequest(Qt::Vertical, srBottom);
            cursor.setY(bounds.Bottom);
        } else {
            int pos = rows->Offset(std::max(0, cursor.y())) + pane->ClientSize().height();
            pane->ScrollRequest(Qt::Vertical, srPageForward);
            cursor.setY(rows->IndexAt(pos));
        }
        break;
    case Qt::Key_End:
        dir = dLeft;
        cursor.setX(bounds.Right);
        if (ctrl) {
            cursor.setY(bounds.Bottom);
            const QSize s = pane->ClientSize();
            pane->ScrollTo(
                std::max(0, pane->Extent().width() - s.width()), std::max(0, pane->Extent().height() - s.height()));
        }
        break;
    case Qt::Key_Home:
        dir = dRight;
        cursor.setX(0);
        if (ctrl) {
            cursor.setY(0);
            pane->ScrollTo(0, 0);
        }
        break;
    default: {
        const bool horz = key == Qt::Key_Left || key == Qt::Key_Right;
        const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
        dir = key == Qt::Key_Left ? dLeft : key == Qt::Key_Right ? dRight : key == Qt::Key_Up ? dUp : dDown;
        if (ctrl)
            pane->ScrollRequest(horz ? Qt::Horizontal : Qt::Vertical, back ? srLineBack : srLineForward);
        break;
    }
    }
    m_lastDir = dir;
    cursor.setX(std::clamp(cursor.x(), 0, std::max(0, bounds.Right - 1)));
    cursor.setY(std::clamp(cursor.y(), 0, std::max(0, bounds.Bottom - 1)));
    if (arrow || !IsSelectable(pane, cursor))
        NextCell(pane, cursor, dir, false);
    pane->SetCursor(cursor);
    if (!SetCurrent(pane, cursor, true, true))
        pane->SetCursor(pane->CurrentCell());
    return true;
}

void TXLCustomGrid::ExtendSelection(TXLView* pane, int key)
{
    TXLSection* section = pane->Section();
    const TXLRect bounds = section->GetBounds();
    if (bounds.IsEmpty())
        return;
    const TXLRect fixed = section->ExpandToUnions(TXLRect::Cell(pane->CurrentCell()));
    const TXLRect old = pane->SelectionRect().IsEmpty() ? fixed : pane->SelectionRect();
    int mx = old.Left < fixed.Left && old.Right == fixed.Right ? old.Left : old.Right - 1;
    int my = old.Top < fixed.Top && old.Bottom == fixed.Bottom ? old.Top : old.Bottom - 1;
    auto selectionTo = [&](int x, int y) { return section->ExpandToUnions(fixed.United(TXLRect::Cell(QPoint(x, y)))); };
    TXLRect next = old;
    switch (key) {
    case Qt::Key_PageUp:
        my = std::max(0, my - 20);
        break;
    case Qt::Key_PageDown:
        my = std::min(bounds.Bottom - 1, my + 20);
        break;
    case Qt::Key_Home:
        mx = 0;
        break;
    case Qt::Key_End:
        mx = bounds.Right - 1;
        break;
    default: {
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        m_lastDir = dx < 0 ? dLeft : dx > 0 ? dRight : dy < 0 ? dUp : dDown;
        // Over merged ranges one step may change nothing: go on until the selection grows or
        // shrinks, or the edge is reached.
        do {
            const int nx = std::clamp(mx + dx, 0, bounds.Right - 1);
            const int ny = std::clamp(my + dy, 0, bounds.Bottom - 1);
            if (nx == mx && ny == my)
                break;
            mx = nx;
            my = ny;
            next = selectionTo(mx, my);
        } while (next == old);
        break;
    }
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End)
        next = selectionTo(mx, my);
    if (next == old)
        return;
    pane->Select(next, pane->CurrentCell(), pane);
    pane->ScrollIntoView(section->ExpandToUnions(TXLRect::Cell(QPoint(mx, my))));
}

bool TXLCustomGrid::PaneKeyEvent(TXLView* pane, QKeyEvent* ke)
{
    int key = ke->key();
    if (pane->OnKeyDown) {
        pane->OnKeyDown(pane, key, ke->modifiers());
        if (key == 0)
            return true;
    }
    if (PaneKeyDown(pane, key, ke->modifiers()))
        return true;
    if (key == ke->key())
        return PaneChar(pane, ke);
    // A key the hook put in place of the typed one types nothing of the old key's character.
    QKeyEvent changed(QEvent::KeyPress, key, ke->modifiers(), QString(), ke->isAutoRepeat(), ke->count());
    return PaneChar(pane, &changed);
}

bool TXLCustomGrid::PaneKeyPress(TXLView* pane, QKeyEvent* ke)
{
    // Enter stores the edit and moves on; without an edit it is the pane's only on an editable
    // cell, so that elsewhere a dialog's default button takes it. Escape abandons the edit.
    // Ctrl+Enter is a line break for a multi-line editor, not the end of the edit.
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & Qt::ControlModifier)) {
        if (m_edit->IsEditing())
            MoveCursor(dAuto, ke->modifiers() & Qt::ShiftModifier);
        else if (IsEditable(pane, pane->CurrentCell()))
            m_edit->Cancel();
        else
            return false;
        return true;
    }
    if (ke->key() == Qt::Key_Escape) {
        m_edit->Cancel();
        return true;
    }
    const QString text = ke->text();
    if (text.isEmpty() || !m_sheet || !pane->Section())
        return false;
    char16_t ch = text.at(0).unicode();
    if (ch != 8 && ch < 32)
        return false;
    TXLCell* cell = nullptr;
    try {
        cell = pane->Section()->GetCell(pane->CurrentCell());
    } catch (...) {
        // A class that cannot make its cell: the key is the pane's, and must not leave the
        // event handler as an exception.
        LogCaught(logGrid(), "Making the cell a key goes to");
    }
    if (!cell)
        return false;
    cell->KeyPress(ch);
    // A cell that used the character clears it.
    return ch == 0;
}

} // namespace ql
