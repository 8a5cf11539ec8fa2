// The grid's edit modes over its in-place editing host, and what starts an edit from a pane.
#include "XLEdit.h"
#include "Log.h"
#include "XLGrids.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace ql {

TXLEditMode TXLCustomGrid::GetEditMode() const
{
    if (!m_edit || !m_edit->IsEditing())
        return TXLEditMode::None;
    return m_edit->Entering() ? TXLEditMode::Entering : TXLEditMode::Editing;
}

void TXLCustomGrid::SetEditMode(TXLEditMode mode)
{
    if (!m_edit)
        return;
    const bool entering = m_edit->Entering();
    m_edit->SetEntering(mode == TXLEditMode::Entering);
    // An edit that cannot be stored stays open in the mode it had.
    if (!m_edit->SetEditing(mode != TXLEditMode::None))
        m_edit->SetEntering(entering);
}

void TXLCustomGrid::EndEditing()
{
    if (!m_edit)
        return;
    TXLEdit::AbandonScope abandon(m_edit);
    SetEditMode(TXLEditMode::None);
}

bool TXLCustomGrid::IsEditable(const TXLView* pane, QPoint p) const
{
    const TXLSection* section = pane->Section();
    if (!section || !m_sheet || m_sheet->ReadOnly || m_options.Contains(oReadOnly))
        return false;
    if (!section->GetBounds().Contains(p.x(), p.y()))
        return false;
    const auto styles
        = TXLCellStyles::FromBits(uint8_t(section->GetLayerItem(TXLSection::LayerOfItem(itStyles), p.x(), p.y())));
    if (styles.Contains(csReadOnly))
        return false;
    return XLManager().GetEditorCount(section->GetCellClass(p)) > 0;
}

void TXLCustomGrid::PrepareEditor(TXLView* pane, QPoint p)
{
    if (!m_edit)
        return;
    if (IsEditable(pane, p)) {
        TXLCell* cell = nullptr;
        try {
            cell = pane->Section()->GetCell(p);
        } catch (...) {
            // A class that cannot make its cell: nothing to edit.
            LogCaught(logGrid(), "Making the cell to edit");
        }
        if (cell) {
            m_edit->Attach(pane, cell);
            return;
        }
    }
    if (m_edit->Pane() == pane)
        m_edit->SetEditing(false);
}

bool TXLCustomGrid::PaneChar(TXLView* pane, QKeyEvent* ke)
{
    const QString text = ke->text();
    const int key = ke->key();
    const bool control = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Delete
        || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!text.isEmpty() && !control && m_sheet && pane->Section()) {
        const char16_t ch = text.at(0).unicode();
        // Backspace and printable characters open the editor, which takes the character.
        if (ch == 8 || (ch >= 32 && ch != 127)) {
            if (m_typingHeld)
                return true;
            PrepareEditor(pane, pane->CurrentCell());
            if (m_edit->IsEditing() && m_edit->Pane() == pane) {
                m_edit->ForwardInput(ke);
                return true;
            }
        }
    }
    return PaneKeyPress(pane, ke);
}

bool TXLCustomGrid::PaneInputMethod(TXLView* pane, QInputMethodEvent* ie)
{
    if (m_edit->IsEditing() && m_edit->Pane() == pane) {
        m_edit->PassMessage(ie);
    } else if (m_typingHeld) {
        // As a typed character after a click in a title strip: into no cell.
    } else if (!ie->preeditString().isEmpty() || !ie->commitString().isEmpty()) {
        // A composition starting on the cell opens its editor in mode 1.
        if (m_sheet && pane->Section())
            PrepareEditor(pane, pane->CurrentCell());
        if (m_edit->IsEditing() && m_edit->Pane() == pane)
            m_edit->ForwardInput(ie);
    }
    ie->accept();
    return true;
}

} // namespace ql
