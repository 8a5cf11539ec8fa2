#pragma once
// Scrolling containers. A scroll box holds controls and, while AutoScroll is set, shows scroll
// bars when they reach beyond its client area; scrolling moves the controls, so their Left and
// Top change as they do on the platform. A page scroller shows one control (its Control) and,
// where that control is longer than the scroller, arrow buttons that scroll it.
#include <QFrame>
#include <QPointer>
#include <QWidget>

class QScrollBar;
class QToolButton;

namespace ql::comp {

class TScrollBox : public QFrame {
    Q_OBJECT
public:
    explicit TScrollBox(QWidget* parent = nullptr);

    bool autoScroll = true;
    // The client rectangle: inside the frame, less the scroll bars shown.
    QRect viewRect() const;
    // Shows or hides the bars for where the controls reach, keeping what is scrolled.
    void updateScrollBars();
    QPoint scrollPosition() const { return m_offset; }
    void scrollTo(QPoint position);

protected:
    void childEvent(QChildEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    QPoint m_offset;
    bool m_updating = false;
};

class TPageScroller : public QWidget {
    Q_OBJECT
public:
    enum ButtonState { Invisible = 0, Normal = 1, Grayed = 2, Depressed = 4, Hot = 8 };

    explicit TPageScroller(QWidget* parent = nullptr);

    QWidget* control() const { return m_control.data(); }
    void setControl(QWidget* control);
    bool vertical = false;
    int buttonSize = 12;
    int margin = 0;
    int position() const { return m_position; }
    // Within what the control leaves to scroll; raises OnScroll on a change.
    void setPosition(int value);
    // The state of the top-or-left (0) or bottom-or-right (1) button.
    int buttonState(int button) const;
    // Places the control and the buttons.
    void arrange();

private:
    int maxPosition() const;
    QPointer<QWidget> m_control;
    QToolButton* m_first;
    QToolButton* m_second;
    int m_position = 0;
    bool m_arranging = false;
};

void declareScrollBoxClasses();

} // namespace ql::comp
