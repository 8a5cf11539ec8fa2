/*
 * Paints a colour bar over a standard tool button and turns use of its menu arrow, by mouse or by
 * Alt+Down, into the OnDropDown callback instead of a popup. The empty menu set in the constructor
 * is what the arrow rectangle is measured against. SetColor repaints only when the colour actually
 * changes.
 */
#include "ColorToolButton.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace ql {

TColorToolButton::TColorToolButton(QWidget* parent)
    : QToolButton(parent)
    , m_arrowMenu(new QMenu(this))
{
    setMenu(m_arrowMenu);
    setPopupMode(QToolButton::MenuButtonPopup);
}

void TColorToolButton::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    update();
}

QRect TColorToolButton::ColorBar() const
{
    return QRect(QPoint(5, height() - 5), QPoint(width() - 6, height() - 3));
}

QRect TColorToolButton::ArrowRect() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

void TColorToolButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(ColorBar(), ToQColor(m_color));
}

void TColorToolButton::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TColorToolButton::mousePressEvent(QMouseEvent* event)
{
    // A left press on the arrow part is consumed here and not passed to the base class, so the
    // hidden menu never opens. Presses on the main part go on as normal button clicks.
    if (event->button() == Qt::LeftButton && ArrowRect().contains(event->position().toPoint())) {
        event->accept();
        DropDown();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void TColorToolButton::keyPressEvent(QKeyEvent* event)
{
    // The keyboard's way to the drop-down arrow.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        DropDown();
        return;
    }
    QToolButton::keyPressEvent(event);
}

} // namespace ql
