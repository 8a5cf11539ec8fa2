/*
 * Runs a report once after a widget's first paint event has been handled, then deletes itself; as
 * the widget's child it is destroyed with the widget if that goes first.
 */
#include "FirstPaintProbe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace ql::kelmo {

TFirstPaintProbe* TFirstPaintProbe::Watch(QWidget* widget, std::function<void()> report)
{
    return new TFirstPaintProbe(widget, std::move(report));
}

TFirstPaintProbe::TFirstPaintProbe(QWidget* widget, std::function<void()> report)
    : QObject(widget)
    , m_report(std::move(report))
{
    widget->installEventFilter(this);
}

bool TFirstPaintProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // The filter comes off at the first paint, so later paints arriving before the queued call
        // runs cannot queue the report again.
        watched->removeEventFilter(this);
        // Reported once the paint event that is starting has run.
        QTimer::singleShot(0, this, [this] {
            deleteLater();
            if (m_report)
                m_report();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ql::kelmo
