/*
 * A flat button drawn by hand, whose look follows a state (up, down, exclusive, disabled) plus a
 * hot flag while the cursor is over it. Mouse press, move and release drive the state, and a
 * release inside clicks. With a nonzero GroupIndex a click toggles Down, and NotifyGroup then
 * tells sibling buttons of the same group so that a sibling that is down is raised. Click raises
 * OnClick and, when m_tagins is set, stores a tag and closes the window. The caption's mnemonic is
 * grabbed as a shortcut that clicks as well.
 */
#include "SpeedButtons.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QThread>

namespace ql {

TSpeedButtons::TSpeedButtons(QWidget* parent)
    : QWidget(parent)
    , m_color(clBtnFace)
{
    setMouseTracking(true);
    // The hot look is kept by hand through mouse tracking and enter and leave events.
    setAttribute(Qt::WA_Hover, false);
    resize(DefaultWidth, DefaultHeight);
    m_state = isEnabled() ? bsUp : bsDisabled;
}

// ---- Properties ----

void TSpeedButtons::SetAllowAllUp(bool value)
{
    if (value == m_allowAllUp)
        return;
    m_allowAllUp = value;
    NotifyGroup();
}

void TSpeedButtons::SetGroupIndex(int value)
{
    if (value == m_groupIndex)
        return;
    m_groupIndex = value;
    NotifyGroup();
}

void TSpeedButtons::SetDown(bool value)
{
    if (value == m_down)
        return;
    m_down = value;
    // A disabled button keeps bsDisabled; the new Down shows when changeEvent handles re-enabling.
    if (isEnabled())
        m_state = value ? bsDown : bsUp;
    update();
    // Down is set before the group is told, so a sibling that is down gets raised when this one
    // goes down.
    NotifyGroup();
}

void TSpeedButtons::SetCaption(const QString& value)
{
    if (value == m_caption)
        return;
    m_caption = value;
    UpdateShortcut();
    update();
}

void TSpeedButtons::SetImgIndex(int value)
{
    if (value == m_imgIndex)
        return;
    m_imgIndex = value;
    update();
}

void TSpeedButtons::SetDrawTxt(bool value)
{
    if (value == m_drawTxt)
        return;
    m_drawTxt = value;
    update();
}

void TSpeedButtons::SetDefault(bool value)
{
    if (value == m_default)
        return;
    m_default = value;
    update();
}

void TSpeedButtons::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    update();
}

void TSpeedButtons::SetMargin(int value)
{
    // -1 is the lowest margin accepted; smaller values are ignored.
    if (value < -1 || value == m_margin)
        return;
    m_margin = value;
    update();
}

void TSpeedButtons::SetSpacing(int value)
{
    if (value == m_spacing)
        return;
    m_spacing = value;
    update();
}

void TSpeedButtons::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    update();
}

void TSpeedButtons::SetImages(TXLImageList* value)
{
    if (value == m_images)
        return;
    m_images = value;
    update();
}

void TSpeedButtons::SetState(TButtonState state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

// ---- Painting ----

void TSpeedButtons::paintEvent(QPaintEvent*)
{
    if (!isEnabled()) {
        // The state is brought in line with the enabled flag before drawing. A disabled button
        // ends any press; a re-enabled one becomes exclusive if it is down in a group, otherwise
        // up.
        m_state = bsDisabled;
        m_pressing = false;
    } else if (m_state == bsDisabled) {
        m_state = m_down && m_groupIndex != 0 ? bsExclusive : bsUp;
    }

    QPainter painter(this);
    QRect area = rect();
    // A pressed button draws its face shifted 2 pixels right and down.
    if (m_state == bsDown)
        area.translate(2, 2);

    // Down, exclusive and hovered buttons get HotColor; otherwise a transparent button paints no
    // background.
    const bool lit = m_state == bsDown || m_state == bsExclusive || (m_hot && m_state != bsDisabled);
    const TColor background = lit ? HotColor : m_color;
    if (lit || !m_transparent)
        painter.fillRect(area, ToQColor(background));
    area.adjust(1, 1, -1, -1);
    // An exclusive button not under the cursor shows a dithered face over its inner area.
    if (m_state == bsExclusive && !m_hot) {
        painter.fillRect(area, ToQColor(clBtnFace));
        painter.fillRect(area, QBrush(ToQColor(clBtnHighlight), Qt::Dense4Pattern));
    }

    const QFontMetrics metrics(font());
    const bool hasImage = m_images && m_imgIndex >= 0;
    if (hasImage && (m_hot || !m_drawTxt)) {
        if (m_drawTxt) {
            // With a caption, the image shows only while hot. It is placed 5 pixels past the
            // caption's width, measured without the '&' marks since those are not drawn.
            const int captionWidth = metrics.horizontalAdvance(QString(m_caption).remove(QLatin1Char('&')));
            m_images->Draw(
                painter, QPoint(area.left() + captionWidth + 5, area.top() + 2), m_imgIndex, isEnabled(), 0.5);
        } else {
            m_images->Draw(painter, QPoint(area.left() + 2, area.top() + 1), m_imgIndex, isEnabled());
        }
    }
    if (m_drawTxt) {
        painter.setFont(font());
        painter.setPen(ToQColor(isEnabled() ? clBtnText : clGrayText));
        // With images the text is left-aligned, leaving room for the image after it.
        const int align = (m_images ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        painter.drawText(area, align | Qt::TextSingleLine | Qt::TextShowMnemonic, m_caption);
    }
    if (m_hot || m_default) {
        QRect frame = rect().adjusted(1, 1, -2, -2);
        if (m_state == bsDown)
            frame.translate(2, 2);
        painter.setPen(ToQColor(clActiveCaption));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
}

// ---- Mouse ----

bool TSpeedButtons::Inside(QPoint p) const
{
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
}

void TSpeedButtons::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A button already down keeps its look; the release decides what happens.
    if (!m_down)
        SetState(bsDown);
    m_pressing = true;
}

void TSpeedButtons::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressing) {
        // While pressing, a down button stays exclusive wherever the cursor is. Otherwise it shows
        // down inside and up outside, so sliding off before release takes the pressed look away.
        const TButtonState state = m_down ? bsExclusive : Inside(event->position().toPoint()) ? bsDown : bsUp;
        SetState(state);
    } else if (!m_hot) {
        UpdateHot();
    }
}

void TSpeedButtons::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressing || event->button() != Qt::LeftButton)
        return;
    m_pressing = false;
    const bool inside = Inside(event->position().toPoint());
    // Buttons in group 0 never latch: they always go back up.
    if (m_groupIndex == 0) {
        m_state = bsUp;
        m_hot = false;
        if (inside)
            update();
    } else if (inside) {
        // In a group, a click inside toggles Down, and SetDown also tells the siblings.
        SetDown(!m_down);
        if (m_down)
            update();
    } else {
        if (m_down)
            m_state = bsExclusive;
        update();
    }
    if (inside) {
        // A handler in Click may delete the button; then nothing of it may be touched.
        QPointer<TSpeedButtons> alive(this);
        Click();
        if (!alive)
            return;
    }
    // MouseLeave was blocked while pressing, so the hot look is checked again now.
    UpdateHot();
}

void TSpeedButtons::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click presses the button as the first one did.
    mousePressEvent(event);
    // OnDblClick is raised only when the button is down after the press.
    if (event->button() == Qt::LeftButton && m_down && OnDblClick)
        OnDblClick(this);
}

void TSpeedButtons::enterEvent(QEnterEvent*)
{
    MouseEnter();
}

void TSpeedButtons::leaveEvent(QEvent*)
{
    MouseLeave();
}

void TSpeedButtons::UpdateHot()
{
    if (!isEnabled())
        return;
    // Checks the widget actually under the cursor instead of relying on enter and leave events
    // having arrived.
    if (QApplication::widgetAt(QCursor::pos()) == this)
        MouseEnter();
    else
        MouseLeave();
}

void TSpeedButtons::MouseEnter()
{
    const QWidget* grabber = QWidget::mouseGrabber();
    // No hot look while another widget holds the mouse grab.
    if (m_hot || !isEnabled() || (grabber && grabber != this))
        return;
    m_hot = true;
    update();
}

void TSpeedButtons::MouseLeave()
{
    // While a press lasts the hot look stays; the release checks it again through UpdateHot.
    if (!m_hot || !isEnabled() || m_pressing)
        return;
    m_hot = false;
    update();
}

// ---- Group, click, accelerator ----

void TSpeedButtons::NotifyGroup()
{
    QWidget* parent = parentWidget();
    if (m_groupIndex == 0 || !parent)
        return;
    // Only direct children of the same parent form a group; ButtonPressed skips the sender itself.
    const QList<TSpeedButtons*> buttons = parent->findChildren<TSpeedButtons*>(Qt::FindDirectChildrenOnly);
    for (TSpeedButtons* button : buttons)
        button->ButtonPressed(m_groupIndex, this);
}

void TSpeedButtons::ButtonPressed(int groupIndex, TSpeedButtons* sender)
{
    if (sender == this || groupIndex != m_groupIndex)
        return;
    if (sender->m_down && m_down) {
        m_down = false;
        m_state = isEnabled() ? bsUp : bsDisabled;
        update();
    }
    // Every sibling in the group takes the sender's AllowAllUp, so the group shares one setting.
    m_allowAllUp = sender->m_allowAllUp;
}

void TSpeedButtons::Click()
{
    QPointer<TSpeedButtons> alive(this);
    // A handler may close or free the window; the button then has nothing left to do.
    QPointer<QWidget> window = this->window();
    if (OnClick)
        OnClick(this);
    if (!alive)
        return;
    // Lets the pressed look be seen before a window closes.
    QThread::msleep(50);
    // Only with m_tagins set does a click store 10 in m_tag and close the top-level window; a
    // button that is itself the window is not closed.
    if (!m_tagins)
        return;
    m_tag = 10;
    if (window && window != this)
        window->close();
}

void TSpeedButtons::UpdateShortcut()
{
    // The old mnemonic is released first, so a changed caption leaves at most one shortcut; a
    // caption without one grabs none.
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (!key.isEmpty())
        m_shortcutId = grabShortcut(key);
}

bool TSpeedButtons::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        const QWidget* parent = parentWidget();
        // Only this button's own shortcut clicks, and only while the button is enabled and it and
        // its parent are visible; the event is consumed either way.
        if (shortcut->shortcutId() == m_shortcutId && isEnabled() && isVisible() && parent && parent->isVisible())
            Click();
        return true;
    }
    return QWidget::event(event);
}

void TSpeedButtons::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            m_hot = false;
            m_pressing = false;
            m_state = bsDisabled;
        } else {
            // On re-enabling, a down group button returns to exclusive, and the hot look is
            // recomputed since the cursor may already be over it.
            m_state = m_down && m_groupIndex != 0 ? bsExclusive : bsUp;
            UpdateHot();
        }
        update();
    } else if (event->type() == QEvent::FontChange) {
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace ql
