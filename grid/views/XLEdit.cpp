#include "XLEdit.h"
#include "Log.h"

#include "XLDrawShim.h"
#include "XLEditors.h"
#include "XLGrids.h"
#include "XLPaint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QToolTip>
#include <exception>
#include <optional>

namespace ql {

bool XLEditorMessage(QWidget* editor, int message, void* wparam, void* lparam)
{
    (void)lparam;
    IXLEditor* e = editor ? XLEditorOf(editor) : nullptr;
    if (!e)
        return false;
    switch (message) {
    case XLM_ATTACH:
        e->EditorAttach(*static_cast<QWidget**>(wparam));
        return true;
    case XLM_LOAD:
        e->EditorLoad(static_cast<TXLCell*>(wparam));
        return true;
    case XLM_STORE:
        e->EditorStore(static_cast<TXLCell*>(wparam));
        return true;
    case XLM_LAYOUT:
        e->EditorLayout(*static_cast<const TXLLayout*>(wparam));
        return true;
    default:
        return false;
    }
}

namespace {

// Qt keeps the copy constructor to itself.
void SendInputMethod(QWidget* target, const QInputMethodEvent& event)
{
    QInputMethodEvent copy(event.preeditString(), event.attributes());
    copy.setCommitString(event.commitString(), event.replacementStart(), event.replacementLength());
    QCoreApplication::sendEvent(target, &copy);
}

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

TXLCustomGrid* GridOwner(QWidget* owner)
{
    auto* grid = qobject_cast<TXLCustomGrid*>(owner);
    if (!grid)
        RaiseGridError("XLEdit is designed for XLGrid only!");
    return grid;
}

// One line of what went wrong, for a status bar or a tooltip.
QString OneLine(const char* what)
{
    QString text = what ? ql::fromAnsi(what).simplified() : QString();
    return text.isEmpty() ? QStringLiteral("The value cannot be stored in this cell.") : text;
}

} // namespace

TXLEdit::AbandonScope::AbandonScope(TXLEdit* edit)
    : m_edit(edit)
    , m_old(edit ? edit->m_abandon : false)
{
    if (m_edit)
        m_edit->m_abandon = true;
}

TXLEdit::AbandonScope::~AbandonScope()
{
    if (m_edit)
        m_edit->m_abandon = m_old;
}

TXLEdit::TXLEdit(QWidget* owner)
    : QFrame(owner)
    , m_grid(GridOwner(owner))
{
    // The editor controls bind their constructors to the descriptors once, before any edit.
    static const bool bound = (BindXLEditors(), true);
    (void)bound;
    // A one-pixel edge that lies on the cell's grid lines (see paintEvent); the cell's own colour
    // and font are set per edit.
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(1, 1, 1, 1);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

TXLEdit::~TXLEdit()
{
    m_destroying = true;
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    if (m_cell) {
        m_cell->ClearFlag(TXLPersistent::flEditing);
        m_cell = nullptr;
    }
}

void TXLEdit::RaiseModeChanged(QObject* sender)
{
    if (m_grid->OnEditModeChanged)
        m_grid->OnEditModeChanged(sender);
}

void TXLEdit::ReportStoreError(const QString& message)
{
    if (m_grid->OnEditError) {
        m_grid->OnEditError(m_grid, message);
        return;
    }
    // Without a handler the message shows over the cell; never a modal box in the middle of
    // the user's typing.
    if (m_destroying || m_grid->m_destroying || !m_pane || !m_grid->isVisible())
        return;
    // No area to leave: a keyboard user's mouse may be anywhere.
    QToolTip::showText(m_pane->mapToGlobal(geometry().bottomLeft()), message, m_pane, QRect(), 10000);
}

void TXLEdit::RestoreMenu()
{
    if (!m_menuSaved)
        return;
    m_menuSaved = false;
    m_grid->setContextMenuPolicy(m_savedMenu);
}

bool TXLEdit::Attach(TXLView* pane, TXLCell* cell)
{
    if (pane && pane != m_pane)
        return true;
    if (!cell) {
        const bool was = IsEditing();
        if (m_control && !m_destroying && !SetCell(nullptr, true))
            return false;
        RestoreMenu();
        if (IsEditing() != was)
            RaiseModeChanged(m_grid);
        if (!pane)
            RaiseModeChanged(nullptr);
        return true;
    }

    bool was = IsEditing();
    // Another cell's edit is stored before this one starts, so that no typing gets lost.
    if (was && m_cell != cell && !SetCell(nullptr, true))
        return false;
    if (!m_menuSaved) {
        m_savedMenu = m_grid->contextMenuPolicy();
        m_menuSaved = true;
        m_grid->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    // The formula is edited, not its result.
    const ql::AnsiString& formula = cell->GetFormula();
    std::optional<ql::AnsiString> valueBeforeFormula;
    bool formulaShown = false;
    if (!formula.empty() && formula[0] == '=') {
        // Only a change that the new value itself causes is told here; the store of another
        // cell's edit above is no end of editing.
        const bool before = IsEditing();
        if (cell != m_formulaCell)
            valueBeforeFormula = cell->GetAsString();
        try {
            cell->SetAsString(ql::AnsiString(formula));
            formulaShown = valueBeforeFormula.has_value();
        } catch (...) {
            // A class that refuses the text keeps its value; the edit shows that.
            LogCaught(logGrid(), "Putting a cell's formula in for editing");
        }
        if (IsEditing() != before) {
            RaiseModeChanged(m_grid);
            was = IsEditing();
        }
    }
    SetEditorClass(XLManager().GetEditorClass(cell->GetCellClass(), cell->GetEditor()));
    if (formulaShown) {
        m_formulaCell = cell;
        m_valueBeforeFormula = *valueBeforeFormula;
    }
    if (m_control) {
        if (m_grid->Options().Contains(oPermEdit))
            m_entering = true;
        SetCell(cell, true);
    }
    if (!IsEditing())
        RestoreMenu();
    if (IsEditing() != was)
        RaiseModeChanged(m_grid);
    return true;
}

void TXLEdit::Cancel()
{
    TXLCell* formulaCell = m_cell && m_cell == m_formulaCell ? m_cell : nullptr;
    SetCell(nullptr, false);
    if (formulaCell) {
        try {
            formulaCell->SetAsString(m_valueBeforeFormula);
        } catch (...) {
            // It held that value a moment ago; a class that now refuses it keeps the formula.
        }
    }
    if (!IsEditing())
        RestoreMenu();
}

bool TXLEdit::SetCell(TXLCell* cell, bool store)
{
    if (cell == m_cell)
        return true;
    if (TXLCell* old = m_cell) {
        old->ClearFlag(TXLPersistent::flEditing);
        if (store && m_control) {
            QString error;
            bool failed = false;
            try {
                XLEditorMessage(m_control, XLM_STORE, old);
            } catch (const std::exception& e) {
                failed = true;
                error = OneLine(e.what());
            } catch (...) {
                failed = true;
                error = OneLine(nullptr);
            }
            if (failed && !m_abandon && m_cell == old && m_control) {
                // The text stays in the editor until it can be stored or the user abandons it.
                old->SetFlag(TXLPersistent::flEditing);
                ReportStoreError(error);
                if (QWidget* input = m_input ? m_input.data() : m_control.data(); input && isVisible())
                    input->setFocus();
                return false;
            }
            if (failed)
                ReportStoreError(error);
        }
        // The cell shows its value again.
        old->Invalidate();
    }
    m_cell = cell;
    if (m_cell != m_formulaCell)
        m_formulaCell = nullptr;
    if (m_cell) {
        try {
            m_cell->Invalidate();
            UpdateBounds();
            if (!m_cell->HasFlag(TXLPersistent::flSuppress)) {
                UpdateLayout();
                XLEditorMessage(m_control, XLM_LOAD, m_cell);
            }
            ShowEditor();
            m_cell->SetFlag(TXLPersistent::flEditing);
        } catch (...) {
            LogCaught(logGrid(), "Starting to edit a cell");
            m_cell = nullptr;
            m_formulaCell = nullptr;
        }
    }
    if (!m_cell) {
        hide();
        if (!m_destroying && !m_grid->m_destroying && m_grid->isVisible() && m_grid->isEnabled()
            && m_grid->focusPolicy() != Qt::NoFocus)
            m_grid->setFocus();
    }
    return true;
}

void TXLEdit::ControlDestroyed(QObject* control)
{
    (void)control;
    m_control = nullptr;
    m_input = nullptr;
    m_editorClass = nullptr;
    m_formulaCell = nullptr;
    if (m_cell) {
        m_cell->ClearFlag(TXLPersistent::flEditing);
        m_cell->Invalidate();
        m_cell = nullptr;
    }
    if (!m_destroying)
        hide();
}

void TXLEdit::ControlFreed(QObject* control)
{
    // The widget may be half gone already: the cell alone tells whether a cell was edited.
    const bool was = m_cell != nullptr;
    ControlDestroyed(control);
    if (m_destroying || m_grid->m_destroying)
        return;
    // The edit has ended, unstored: the grid gets its menu back, the keys a place to go, and
    // whoever follows the mode learns of the end.
    RestoreMenu();
    QWidget* focus = QApplication::focusWidget();
    if ((!focus || focus == this || isAncestorOf(focus)) && m_grid->isVisible() && m_grid->isEnabled()
        && m_grid->focusPolicy() != Qt::NoFocus)
        m_grid->setFocus();
    if (was)
        RaiseModeChanged(m_grid);
}

void TXLEdit::SetEditorClass(TXLEditorClass editorClass)
{
    if (m_control && m_editorClass == editorClass)
        return;
    if (QWidget* old = m_control) {
        // Freed later: the old control may be in the middle of its own key event.
        disconnect(old, nullptr, this, nullptr);
        if (m_input)
            m_input->removeEventFilter(this);
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
        ControlDestroyed(old);
    }
    if (!editorClass || !editorClass->Create)
        return;
    QWidget* control = nullptr;
    try {
        control = editorClass->Create(this);
        if (!control)
            return;
        if (control->parentWidget() != this)
            control->setParent(this);
        m_control = control;
        m_editorClass = editorClass;
        m_input = control;
        connect(control, &QObject::destroyed, this, &TXLEdit::ControlFreed);
        QWidget* input = control;
        XLEditorMessage(control, XLM_ATTACH, &input);
        m_input = input ? input : control;
    } catch (...) {
        LogCaught(logGrid(), "Making a cell's editor");
        if (control) {
            disconnect(control, nullptr, this, nullptr);
            delete control;
        }
        m_control = nullptr;
        m_input = nullptr;
        m_editorClass = nullptr;
        return;
    }
    m_input->installEventFilter(this);
    if (m_input != m_control)
        m_control->installEventFilter(this);
    m_control->show();
}

void TXLEdit::UpdateBounds()
{
    if (!IsEditing() || !m_pane || !m_pane->Section())
        return;
    const TXLRect cells = m_pane->Section()->ExpandToUnions(m_cell->GetRect());
    TXLRect d = m_pane->CellsToDevice(cells, 0);
    const TXLRect inset = XLFrameInset(m_cell->GetFrame());
    d = TXLRect(d.Left + inset.Left, d.Top + inset.Top, d.Right - inset.Right, d.Bottom - inset.Bottom);
    // Grown by the edge, which then lies on the grid lines around the cell: the text sits where
    // the cell shows it and no pixel of a neighbouring cell is covered.
    setGeometry(d.Left - 1, d.Top - 1, std::max(0, d.Width()) + 2, std::max(0, d.Height()) + 2);
}

void TXLEdit::UpdateLayout()
{
    if (!IsEditing() || !m_pane || !m_pane->Section())
        return;
    TXLSection* section = m_pane->Section();
    TColor color = m_cell->GetColor();
    if (color == clNone)
        color = section->BaseStyle()->GetColor();
    TXLPersistent* source = m_cell->GetGroupSource(prFont);
    if (!source)
        source = section->BaseStyle();
    TFont font(*source->GetFont());
    const int scale = m_grid->Scale();
    if (scale != 100)
        font.SetSize(font.GetSize() * scale / 100);
    QPalette pal = palette();
    const QColor back = XLPaintColor(color);
    const QColor text = XLPaintColor(font.GetColor());
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::Base, back);
        pal.setColor(group, QPalette::Button, back);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::ButtonText, text);
    }
    setPalette(pal);
    m_edge = qGray(back.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
    setFont(font.GetName().empty() ? QFont() : font.ToQFont());
    const TXLLayout layout = m_cell->GetLayout();
    XLEditorMessage(m_control, XLM_LAYOUT, const_cast<TXLLayout*>(&layout));
    m_vertAlign = layout.VertAlign;
    AlignEditor();
}

void TXLEdit::AlignEditor()
{
    if (!m_control || m_aligning)
        return;
    m_aligning = true;
    const QRect area = contentsRect();
    const int h = m_control->height();
    int top = area.top();
    if (m_vertAlign == vaBottom)
        top = area.top() + area.height() - h;
    else if (m_vertAlign == vaCenter)
        top = (area.top() + area.top() + area.height() - h) / 2;
    m_control->setGeometry(area.left(), top, area.width(), h);
    m_aligning = false;
}

void TXLEdit::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    AlignEditor();
}

void TXLEdit::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // Drawn in a colour of its own, not the palette's shades: a sunken edge's light side
    // vanishes on a white cell.
    QPainter p(this);
    p.setPen(m_edge);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TXLEdit::ShowEditor()
{
    QWidget* input = m_input ? m_input.data() : m_control.data();
    if (input)
        input->setInputMethodHints(m_grid->inputMethodHints());
    show();
    raise();
    if (input)
        input->setFocus(Qt::OtherFocusReason);
}

void TXLEdit::ForwardInput(QEvent* event)
{
    SetEntering(true);
    if (!m_control || !m_cell)
        return;
    ShowEditor();
    QWidget* input = m_input ? m_input.data() : m_control.data();
    // The typed character replaces the whole text.
    if (input->metaObject()->indexOfMethod("selectAll()") >= 0)
        QMetaObject::invokeMethod(input, "selectAll", Qt::DirectConnection);
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        QKeyEvent copy(QEvent::KeyPress, ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
        QCoreApplication::sendEvent(input, &copy);
    } else if (event->type() == QEvent::InputMethod) {
        SendInputMethod(input, *static_cast<QInputMethodEvent*>(event));
    }
    if (IsEditing())
        ShowEditor();
}

void TXLEdit::PassMessage(QInputMethodEvent* event)
{
    if (!IsEditing())
        return;
    SendInputMethod(m_input ? m_input.data() : m_control.data(), *event);
}

bool TXLEdit::SetPane(TXLView* pane)
{
    if (pane == m_pane)
        return true;
    if (!SetEditing(false))
        return false;
    m_grid->SelectionsChanged(true);
    m_pane = pane;
    setParent(pane);
    hide();
    return true;
}

bool TXLEdit::SetEditing(bool on)
{
    if (on == IsEditing() || !m_pane)
        return true;
    if (on) {
        m_grid->PrepareEditor(m_pane, m_pane->CurrentCell());
        return true;
    }
    return Attach(nullptr, nullptr);
}

void TXLEdit::SetEntering(bool value)
{
    if (value == m_entering)
        return;
    m_entering = value;
    if (IsEditing())
        RaiseModeChanged(m_grid);
}

bool TXLEdit::InputKey(QKeyEvent* ke)
{
    const int key = ke->key();
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    TXLView* pane = m_pane;
    if (!pane || m_passing)
        return false;
    // Entering: the cursor keys leave the cell as they would in the pane.
    if (IsNavigationKey(key) && m_entering && mods != Qt::AltModifier) {
        // Through the pane's key hook, as a key of the pane.
        int paneKey = key;
        if (pane->OnKeyDown)
            pane->OnKeyDown(pane, paneKey, mods);
        if (paneKey != 0)
            m_grid->PaneKeyDown(pane, paneKey, mods);
        return true;
    }
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        SetEntering(!m_entering);
        return true;
    }
    // Ctrl+Enter types a line break (a memo's new line): the editor gets a plain Enter.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (mods & Qt::ControlModifier)) {
        QKeyEvent plain(QEvent::KeyPress, key, mods & ~Qt::ControlModifier, QStringLiteral("\r"));
        m_passing = true;
        QCoreApplication::sendEvent(m_input ? m_input.data() : m_control.data(), &plain);
        m_passing = false;
        return true;
    }
    // Every character goes to the pane first: Enter stores and moves, Esc abandons.
    const bool enterOrEsc = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    if (enterOrEsc || !ke->text().isEmpty()) {
        if (m_grid->PaneKeyPress(pane, ke))
            return true;
    }
    return false;
}

bool TXLEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The editor changed its own height (a memo fitting its text): place it again.
    if (watched == m_control && event->type() == QEvent::Resize)
        AlignEditor();
    if (watched == m_input && m_input) {
        if (event->type() == QEvent::KeyPress)
            return InputKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride) {
            // Keys the host handles are never taken by a shortcut of a menu.
            auto* ke = static_cast<QKeyEvent*>(event);
            const int key = ke->key();
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
                || (key == Qt::Key_F2 && mods == Qt::NoModifier) || (IsNavigationKey(key) && m_entering))
                ke->accept();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TXLEdit::keyPressEvent(QKeyEvent* event)
{
    // What the editor leaves alone stops here: in the pane it would move the current cell.
    event->accept();
}

// A press the editor ignores (a combo box's frame, the host's own border) would reach the pane
// and start a mouse action there, while its release stays with the editor that took it: the
// grid would be left dragging with no button down.
void TXLEdit::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TXLEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TXLEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TXLEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace ql
