#include "DragSources.h"

#include "Component.h"
#include "Controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace ql {

namespace {

using comp::raiseEvent;

constexpr int kDragEntering = 0, kDragLeaving = 1, kDragMoving = 2;

ql::Variant dragNumber(int v)
{
    return ql::Variant::fromInt(v);
}

// The control a widget belongs to: a scroll area for its viewport, else the nearest widget the
// component layer knows (the program's inner widgets of a control are not controls).
QWidget* controlOf(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            continue;
        if (comp::findComponentState(w))
            return w;
    }
    return nullptr;
}

bool dragsAutomatically(QWidget* control)
{
    return control && comp::storedValue(comp::ObjectRef(static_cast<QObject*>(control)), "DragMode").ord == 1;
}

class DragFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return firstDelivery(event) && move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            if (firstDelivery(event))
                release(static_cast<QMouseEvent*>(event));
            return false; // the source still gets its release, to end its own press
        case QEvent::KeyPress:
            if (m_dragging && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                finish(nullptr, m_lastAt);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A widget that leaves the mouse passes the same event on to its parent.
    bool firstDelivery(QEvent* event)
    {
        const auto time = static_cast<QMouseEvent*>(event)->timestamp();
        if (event == m_lastEvent && time == m_lastTime)
            return false;
        m_lastEvent = event;
        m_lastTime = time;
        return true;
    }

    bool press(QWidget* widget, QMouseEvent* m)
    {
        // Passed on from a widget inside, which had it first.
        if (m_dragging || m->button() != Qt::LeftButton || !widget || widget->childAt(m->position().toPoint()))
            return false;
        QWidget* control = controlOf(widget);
        m_source = dragsAutomatically(control) ? control : nullptr;
        m_pressedAt = m->globalPosition().toPoint();
        return false;
    }

    bool move(QMouseEvent* m)
    {
        if (!m_source || !(m->buttons() & Qt::LeftButton)) {
            m_source = nullptr;
            return false;
        }
        const QPoint at = m->globalPosition().toPoint();
        if (!m_dragging) {
            if ((at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
                return false;
            m_dragging = true;
            QApplication::setOverrideCursor(Qt::DragMoveCursor);
            raiseEvent(m_source, "OnStartDrag");
        }
        m_lastAt = at;
        over(targetAt(at), at);
        return true;
    }

    void release(QMouseEvent* m)
    {
        if (!m_dragging) {
            m_source = nullptr;
            return;
        }
        if (m->button() != Qt::LeftButton)
            return;
        const QPoint at = m->globalPosition().toPoint();
        QWidget* target = targetAt(at);
        if (target != m_target)
            over(target, at);
        finish(target && comp::eventHandler(target, "ondragover") ? target : nullptr, at);
    }

    QWidget* targetAt(QPoint global) const
    {
        QWidget* w = QApplication::widgetAt(global);
        if (!w && m_source)
            if (QWidget* window = m_source->window())
                w = window->childAt(window->mapFromGlobal(global));
        return controlOf(w);
    }

    QString sourceName() const { return m_source ? m_source->objectName() : QString(); }

    void notifyOver(QWidget* target, QPoint global, int state)
    {
        const QPoint p = target->mapFromGlobal(global);
        raiseEvent(target, "OnDragOver",
            { ql::Variant::fromString(sourceName()), dragNumber(p.x()), dragNumber(p.y()), dragNumber(state) });
    }

    // The control under the mouse learns of the drag entering, moving over it and leaving.
    void over(QWidget* target, QPoint global)
    {
        if (target == m_target) {
            if (target)
                notifyOver(target, global, kDragMoving);
            return;
        }
        if (QPointer<QWidget> previous = m_target)
            notifyOver(previous, global, kDragLeaving);
        m_target = target;
        if (target && m_dragging)
            notifyOver(target, global, kDragEntering);
    }

    // Drops on the accepting target, or leaves the one under the mouse; then the source's end.
    void finish(QWidget* accepting, QPoint global)
    {
        QPoint endAt;
        if (accepting) {
            endAt = accepting->mapFromGlobal(global);
            raiseEvent(accepting, "OnDragDrop",
                { ql::Variant::fromString(sourceName()), dragNumber(endAt.x()), dragNumber(endAt.y()) });
        } else if (QPointer<QWidget> target = m_target) {
            notifyOver(target, global, kDragLeaving);
        }
        QPointer<QWidget> source = m_source;
        m_source = nullptr;
        m_target = nullptr;
        m_dragging = false;
        QApplication::restoreOverrideCursor();
        if (source)
            raiseEvent(source, "OnEndDrag", { dragNumber(endAt.x()), dragNumber(endAt.y()) });
    }

    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastTime = 0;
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_target;
    QPoint m_pressedAt;
    QPoint m_lastAt; // where the mouse was last seen while dragging
    bool m_dragging = false;
};

bool isDragEvent(const std::string& event)
{
    return event == "ondragover" || event == "ondragdrop" || event == "onenddrag" || event == "onstartdrag";
}

} // namespace

void watchDragSources(QObject* object, const std::string& event)
{
    if (!object || !object->isWidgetType() || !isDragEvent(event) || !qApp)
        return;
    static QPointer<DragFilter> filter;
    if (!filter) {
        filter = new DragFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace ql
