#pragma once
// The chart's view: a drag with the left button zooms into the dragged rectangle or moves
// the chart, as the chosen mouse mode says; a click with the right button shows the whole
// chart again.
#include <QChartView>

namespace ql::charts {

class TChartView : public QChartView {
    Q_OBJECT
public:
    enum class MouseMode { Zoom, Move };

    explicit TChartView(QChart* chart, QWidget* parent = nullptr);

    MouseMode Mode() const { return m_mode; }
    void SetMouseMode(MouseMode mode);

signals:
    // The right button was clicked: the owner lays the chart out anew, unzoomed and unmoved.
    void WholeChartRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MouseMode m_mode = MouseMode::Zoom;
    bool m_moving = false;
    QPointF m_lastPos;
};

} // namespace ql::charts
