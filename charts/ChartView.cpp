/*
 * Adds a move mode to QChartView's rubber-band zoom and turns a right-button release into a
 * request to redraw the whole chart. The mode decides whether a left press goes to QChartView or
 * starts a drag that scrolls the chart.
 */
#include "ChartView.h"

#include <QMouseEvent>

namespace ql::charts {

TChartView::TChartView(QChart* chart, QWidget* parent)
    : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    SetMouseMode(MouseMode::Zoom);
}

void TChartView::SetMouseMode(MouseMode mode)
{
    m_mode = mode;
    // Any drag still in progress ends when the mode changes.
    m_moving = false;
    // Only zoom mode has a rubber band, so in move mode a left drag cannot zoom.
    setRubberBand(mode == MouseMode::Zoom ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
    setCursor(mode == MouseMode::Move ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void TChartView::mousePressEvent(QMouseEvent* event)
{
    // Starting a drag here keeps the press away from QChartView, so no rubber band or other base
    // handling begins.
    if (m_mode == MouseMode::Move && event->button() == Qt::LeftButton) {
        m_moving = true;
        m_lastPos = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_moving) {
        const QPointF delta = event->position() - m_lastPos;
        m_lastPos = event->position();
        // Each move scrolls by the distance since the last event, not since the press. The signs
        // make the plot follow the pointer.
        chart()->scroll(-delta.x(), delta.y());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void TChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // A right-button release is handled in every mode and never reaches QChartView.
    if (event->button() == Qt::RightButton) {
        emit WholeChartRequested();
        event->accept();
        return;
    }
    if (m_moving && event->button() == Qt::LeftButton) {
        m_moving = false;
        setCursor(Qt::OpenHandCursor);
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

} // namespace ql::charts
