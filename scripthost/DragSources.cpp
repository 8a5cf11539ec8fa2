#include "DragSources.h"

#include "ClassInfo.h"
#include "Component.h"
#include "ComponentClasses.h"
#include "Controls.h"
#include "ObjectLookup.h"
#include "PageControls.h"
#include "PropAccess.h"
#include "ScriptEventSources.h"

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

int64_t storedOrd(QWidget* control, const char* name)
{
    return comp::storedValue(comp::ObjectRef(static_cast<QObject*>(control)), name).ord;
}

bool dragsAutomatically(QWidget* control)
{
    return control && storedOrd(control, "DragMode") == 1;
}

// A control that docks rather than drags (DragKind dkDock); only what a script made moves.
bool docks(QWidget* control)
{
    return storedOrd(control, "DragKind") == 1 && MadeByScript(control);
}

// A page control takes a docked control on a page of its own, made for it.
bool docksOnPage(QWidget* site, QWidget* client)
{
    return qobject_cast<comp::TPageControl*>(site) && !qobject_cast<comp::TTabSheet*>(client);
}

// The dock site that takes the client at that control: the control itself or the nearest
// container around it whose DockSite is set, never the client or a control inside it.
QWidget* dockSiteFor(QWidget* control, QWidget* client)
{
    const comp::ClassInfo* clientClass = comp::classOf(client);
    for (QWidget* w = control; w && clientClass; w = w->parentWidget()) {
        if (w == client || client->isAncestorOf(w))
            return nullptr;
        if (comp::findComponentState(w) && storedOrd(w, "DockSite") != 0 && comp::isContainer(w)
            && (comp::acceptsChild(w, *clientClass) || docksOnPage(w, client)))
            return w;
    }
    return nullptr;
}

// The dock site a control sits in: its parent control, or the page control of a page made for
// it.
QWidget* hostSiteOf(QWidget* client)
{
    QWidget* parent = comp::parentControl(client);
    if (parent && parent->property("qlDockPage").toBool())
        parent = comp::parentControl(parent);
    return parent && storedOrd(parent, "DockSite") != 0 ? parent : nullptr;
}

// The page a page control makes for a control docked into it, captioned as the control is.
QWidget* makeDockPage(comp::TPageControl* pages, QWidget* client)
{
    const comp::ClassInfo* sheetClass = comp::findClassInfo("TTabSheet");
    QObject* owner = comp::ownerOf(pages);
    auto* sheet = sheetClass ? static_cast<QWidget*>(comp::constructComponent(*sheetClass, owner ? owner : pages)) : nullptr;
    if (!sheet)
        return nullptr;
    sheet->setProperty("qlDockPage", true);
    comp::setParentControl(sheet, pages);
    if (const comp::ClassInfo* cls = comp::classOf(client); cls && cls->caption)
        comp::SetPropValue(comp::ObjectRef(static_cast<QObject*>(sheet)), "Caption", ql::Variant::fromString(cls->caption(*client)));
    pages->setActivePage(static_cast<comp::TTabSheet*>(sheet));
    return sheet;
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
        QWidget* control = controlOfPart(widget);
        m_source = dragsAutomatically(control) ? control : nullptr;
        m_docking = m_source && docks(m_source);
        m_pressedAt = m->globalPosition().toPoint();
        if (m_source)
            m_grip = m_source->mapFromGlobal(m_pressedAt);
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
            raiseEvent(m_source, m_docking ? "OnStartDock" : "OnStartDrag");
            if (!m_source) // a handler freed it
                return true;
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
        if (m_docking)
            finishDock(target, at);
        else
            finish(target && comp::handlesEvent(target, "ondragover") ? target : nullptr, at);
    }

    // The control under the mouse; while docking, the dock site there.
    QWidget* targetAt(QPoint global) const
    {
        QWidget* w = QApplication::widgetAt(global);
        if (!w && m_source)
            if (QWidget* window = m_source->window())
                w = window->childAt(window->mapFromGlobal(global));
        QWidget* control = controlOfPart(w);
        if (m_docking)
            return m_source ? dockSiteFor(control, m_source) : nullptr;
        return control;
    }

    QString sourceName() const { return m_source ? m_source->objectName() : QString(); }

    void notifyOver(QWidget* target, QPoint global, int state)
    {
        const QPoint p = target->mapFromGlobal(global);
        if (!m_docking) {
            raiseEvent(target, "OnDragOver",
                { ql::Variant::fromString(sourceName()), dragNumber(p.x()), dragNumber(p.y()), dragNumber(state) });
            return;
        }
        // A site asked whether it takes the client, then told where the client is.
        QPointer<QWidget> alive(target);
        if (state != kDragLeaving)
            raiseEvent(target, "OnGetSiteInfo", { ql::Variant::fromString(sourceName()), dragNumber(p.x()), dragNumber(p.y()) });
        if (alive)
            raiseEvent(target, "OnDockOver",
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
    // Docks the client into the site under the mouse (every site takes it): the site it leaves
    // learns first, then the new site, then the client. Let go elsewhere, the client stays where
    // it was.
    void finishDock(QWidget* site, QPoint global)
    {
        QPointer<QWidget> client = m_source;
        if (!site || !client) {
            finish(nullptr, global);
            return;
        }
        const QPoint at = site->mapFromGlobal(global);
        QPointer<QWidget> target = site;
        QWidget* old = hostSiteOf(client);
        QPointer<QWidget> oldPage = comp::parentControl(client);
        if (old && old != site)
            raiseEvent(old, "OnUnDock", { ql::Variant::fromString(sourceName()), ql::Variant::fromString(site->objectName()) });
        if (!client || !target) {
            endDrag();
            return;
        }
        if (docksOnPage(target, client)) {
            QWidget* page = makeDockPage(static_cast<comp::TPageControl*>(target.data()), client);
            if (page) {
                // The client fills its page: aligned, when its class has an alignment.
                comp::setParentControl(client, page);
                const comp::ObjectRef ref(static_cast<QObject*>(client));
                if (comp::findPropInfo(ref, "Align"))
                    comp::SetPropValue(ref, "Align", ql::Variant::fromString(QStringLiteral("alClient")));
                else
                    comp::setControlBounds(client, QRect(QPoint(0, 0), comp::alignRect(page).size()));
            }
        } else {
            const QPoint topLeft = at - comp::clientOrigin(target) - m_grip;
            comp::setParentControl(client, target);
            comp::setControlBounds(client, QRect(QPoint(std::max(0, topLeft.x()), std::max(0, topLeft.y())), client->size()));
        }
        // A page made for the client goes with it.
        if (oldPage && oldPage->property("qlDockPage").toBool() && oldPage != comp::parentControl(client))
            delete oldPage.data();
        if (client && !client->isVisible())
            client->show();
        raiseEvent(target, "OnDockDrop", { ql::Variant::fromString(client->objectName()), dragNumber(at.x()), dragNumber(at.y()) });
        const QString siteName = target ? target->objectName() : QString();
        endDrag();
        if (client)
            raiseEvent(client, "OnEndDock", { ql::Variant::fromString(siteName), dragNumber(at.x()), dragNumber(at.y()) });
    }

    void endDrag()
    {
        m_source = nullptr;
        m_target = nullptr;
        m_dragging = false;
        m_docking = false;
        QApplication::restoreOverrideCursor();
    }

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
        const bool docking = m_docking;
        endDrag();
        if (!source)
            return;
        if (docking)
            raiseEvent(source, "OnEndDock", { ql::Variant::fromString(QString()), dragNumber(endAt.x()), dragNumber(endAt.y()) });
        else
            raiseEvent(source, "OnEndDrag", { dragNumber(endAt.x()), dragNumber(endAt.y()) });
    }

    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastTime = 0;
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_target;
    QPoint m_pressedAt;
    QPoint m_lastAt; // where the mouse was last seen while dragging
    QPoint m_grip; // where the source was taken, in its own coordinates
    bool m_dragging = false;
    bool m_docking = false;
};

bool isDragEvent(const std::string& event)
{
    return event == "ondragover" || event == "ondragdrop" || event == "onenddrag" || event == "onstartdrag"
        || event == "onstartdock" || event == "onenddock" || event == "ondockover" || event == "ondockdrop"
        || event == "ongetsiteinfo" || event == "onundock";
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
