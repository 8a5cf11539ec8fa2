#pragma once
// Controls that show or choose a number within a range: track bars (a slider with ticks),
// progress bars and up-down buttons. An up-down button may have an associate, a windowed control
// beside which it sits and into whose text it writes its position.
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace ql::comp {

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    enum TickStyle { tsNone, tsAuto, tsManual };
    enum TickMarks { tmBottomRight, tmTopLeft, tmBoth };

    explicit TTrackBar(QWidget* parent = nullptr);

    int tickStyle() const { return m_tickStyle; }
    void setTickStyle(int value);
    int tickMarks() const { return m_tickMarks; }
    void setTickMarks(int value);
    int frequency() const { return m_frequency; }
    void setFrequency(int value);
    // A tick mark at that position, shown while the tick style is manual.
    void setTick(int position);
    const std::vector<int>& manualTicks() const { return m_ticks; }
    // Vertical or horizontal; a change swaps the width and the height.
    void setVertical(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTicks();
    int m_tickStyle = tsAuto;
    int m_tickMarks = tmBottomRight;
    int m_frequency = 1;
    std::vector<int> m_ticks;
};

class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr);

    int step = 10;
    // Adds the step; past the maximum the bar starts again from the minimum.
    void stepIt();
    // Adds delta, within the range.
    void stepBy(int delta);
    void setPositionInRange(int value);
    void setVertical(bool value);
};

class TUpDown : public QWidget {
    Q_OBJECT
public:
    enum class Button { Next, Prev }; // up (or right), down (or left)

    explicit TUpDown(QWidget* parent = nullptr);

    int minimum = 0;
    int maximum = 100;
    int increment = 1;
    bool wrap = false;
    bool thousands = true;
    bool arrowKeys = true;
    bool alignLeft = false; // udLeft: beside the associate's left edge
    bool horizontal = false;

    int position() const { return m_position; }
    // Within the range; writes the associate's text.
    void setPosition(int value);
    QWidget* associate() const { return m_associate.data(); }
    // Sits beside the control (taking its width from it) and shows the position in its text.
    void setAssociate(QWidget* control);
    void placeBesideAssociate();
    // One step as a click of that button does: the changing events, the new position, the click.
    void click(Button button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Button buttonAt(QPoint p) const;
    void writeAssociate();
    int readAssociate() const;

    int m_position = 0;
    QPointer<QWidget> m_associate;
    QTimer m_repeat;
    Button m_pressed = Button::Next;
    bool m_down = false;
};

void declareRangeControlClasses();

} // namespace ql::comp
