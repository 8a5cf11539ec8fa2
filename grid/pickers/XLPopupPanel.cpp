/*
 * Shows a hidden panel's controls in a drop-down window under a control. Popup moves the panel's
 * direct children into a new TPopup sized and coloured like the panel, and closing hands them
 * back. Every close, whether asked for, from deactivation or from the window hiding, goes through
 * RequestClose, which posts one close event. CloseNow then returns the controls, clears the
 * panel's pointer, raises OnClose and deletes the popup later. Opening again first forces the
 * previous close to run at once.
 */
#include "XLPopupPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include <qdrawutil.h>

namespace ql {

namespace {

const QEvent::Type CloseEventType = QEvent::Type(QEvent::User + TPopup::CloseMessage);

} // namespace

QPoint XLPopupOrigin(const QRect& control, int popupWidth, int alignment)
{
    const int top = control.top() + control.height();
    switch (alignment) {
    case TXLPopupPanel::paRight:
        // Right alignment lines up the right edges, and centring splits the overhang. A control at
        // left 100, width 60, with a 120-wide popup gives 40 for right and 100 - 30 = 70 for
        // centre.
        return QPoint(control.left() + control.width() - popupWidth, top);
    case TXLPopupPanel::paCenter:
        return QPoint(control.left() - (popupWidth - control.width()) / 2, top);
    default:
        return QPoint(control.left(), top);
    }
}

// ---- TXLPopupPanel ----

TXLPopupPanel::TXLPopupPanel(QWidget* parent)
    : QWidget(parent)
{
    hide();
}

TXLPopupPanel::~TXLPopupPanel()
{
    // The drop-down holds this panel's controls: they go with it.
    delete m_popup.data();
}

void TXLPopupPanel::Popup(QWidget* control, int alignment)
{
    if (m_popup) {
        // The open one closes at once, so the controls are back before they move again.
        TPopup* old = m_popup;
        old->RequestClose();
        // Dispatches the just-posted close event now, so CloseNow returns the controls to the
        // panel before the new popup takes them.
        QCoreApplication::sendPostedEvents(old, CloseEventType);
    }
    m_control = control;
    auto* popup = new TPopup(this, control);
    m_popup = popup;
    // OnClose is copied, so a later change to the panel's OnClose reaches only later popups.
    popup->OnClose = OnClose;
    // Without a control the anchor is an empty rectangle at the origin.
    const QRect anchor = control ? QRect(control->mapToGlobal(QPoint(0, 0)), control->size()) : QRect();
    popup->move(XLPopupOrigin(anchor, popup->width(), alignment));
    popup->show();
    popup->activateWindow();
    popup->setFocus(Qt::PopupFocusReason);
}

void TXLPopupPanel::ClosePopup()
{
    if (m_popup)
        m_popup->RequestClose();
}

// ---- TPopup ----

TPopup::TPopup(TXLPopupPanel* panel, QWidget* control)
    : QWidget(panel->parentWidget(), Qt::Popup | Qt::FramelessWindowHint)
    , m_panel(panel)
    , m_control(control)
{
    // Deletion comes from CloseNow's deleteLater, not from closing the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(panel->size());
    setPalette(panel->palette());
    setFont(panel->font());
    TakeControls();
}

TPopup::~TPopup() = default;

void TPopup::TakeControls()
{
    const QList<QWidget*> children = m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QWidget* child = children[i];
        const QRect geometry = child->geometry();
        // setParent leaves a widget hidden, so each child's visibility and geometry are taken
        // first and restored after the move.
        const bool hidden = child->isHidden();
        child->setParent(this);
        child->setGeometry(geometry);
        child->setVisible(!hidden);
    }
}

void TPopup::ReturnControls()
{
    // If the panel is gone, the controls stay here and are deleted with the popup.
    if (!m_panel)
        return;
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QWidget* child = children[i];
        const QRect geometry = child->geometry();
        const bool hidden = child->isHidden();
        child->setParent(m_panel);
        child->setGeometry(geometry);
        child->setVisible(!hidden);
    }
}

void TPopup::RequestClose()
{
    // Duplicate requests and requests after the close are dropped, so at most one close event is
    // ever posted.
    if (m_closePosted || m_closed)
        return;
    m_closePosted = true;
    QCoreApplication::postEvent(this, new QEvent(CloseEventType));
}

void TPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    qDrawWinPanel(&painter, rect(), palette(), false);
}

void TPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden by the platform (a click elsewhere, Esc): the same close as any other.
    RequestClose();
}

bool TPopup::event(QEvent* event)
{
    if (event->type() == CloseEventType) {
        CloseNow();
        return true;
    }
    if (event->type() == QEvent::WindowDeactivate)
        RequestClose();
    return QWidget::event(event);
}

void TPopup::CloseNow()
{
    if (m_closed)
        return;
    // Set before hide, whose hideEvent calls RequestClose, which then does nothing.
    m_closed = true;
    hide();
    ReturnControls();
    QPointer<TXLPopupPanel> panel = m_panel;
    if (panel && panel->m_popup == this)
        panel->m_popup = nullptr;
    if (panel && OnClose)
        OnClose(panel);
    // deleteLater rather than delete, because this runs inside the popup's own event handler.
    deleteLater();
}

} // namespace ql
