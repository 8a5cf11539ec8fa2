/*
 * Shows a colour swatch in a sunken frame, with a down-arrow tool button at its right edge. A left
 * press on the frame raises OnPopup with the panel as sender, a click on the button raises it with
 * the button as sender, and losing focus raises OnExit.
 */
#include "XLColorPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace ql {

namespace {

constexpr int ButtonWidth = 16;

} // namespace

TXLColorPanel::TXLColorPanel(QWidget* parent)
    : QFrame(parent)
    , m_button(new QToolButton(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    m_button->setObjectName(QStringLiteral("Button"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (OnPopup)
            OnPopup(m_button);
    });
}

void TXLColorPanel::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    update();
}

QSize TXLColorPanel::sizeHint() const
{
    return QSize(64, 22);
}

void TXLColorPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect inner = contentsRect();
    // After each resize the button takes the right 16 pixels of the contents at full height.
    m_button->setGeometry(inner.right() - ButtonWidth + 1, inner.top(), ButtonWidth, inner.height());
}

void TXLColorPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The swatch leaves 3 pixels on each side plus the button's width on the right. Its black
    // outline is drawn inside it, one pixel in from the right and bottom edges.
    QRect swatch = contentsRect().adjusted(3, 3, -ButtonWidth - 3, -3);
    if (swatch.isEmpty())
        return;
    painter.fillRect(swatch, ToQColor(m_color));
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void TXLColorPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnPopup)
        OnPopup(this);
}

void TXLColorPanel::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
}

} // namespace ql
