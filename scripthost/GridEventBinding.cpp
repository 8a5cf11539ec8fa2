/*
 * Binds script events to a grid or its styler by assigning the handler members those classes keep
 * for themselves. bindGridScriptEvent picks the member from the lowercase event name and builds a
 * closure that passes the event's arguments to the script through fire. It hands that closure to
 * assignMemberHandler, which, when given a DisplacedHandlers, first records a closure that writes
 * the old handler back. Each closure holds a QPointer to its object, so a handler that runs after
 * its grid or styler is destroyed does nothing.
 */
#include "GridEventBinding.h"

#include "AnsiText.h"
#include "XLGrids.h"
#include "XLStyles.h"

#include <QGuiApplication>
#include <QPointer>

namespace ql {

namespace {

ql::Variant gridNumber(int v)
{
    return ql::Variant::fromInt(v);
}

// The button code the script gets first on a press or release: right is 1, middle is 2, and left
// or any other button is 0.
int gridButtonCode(Qt::MouseButton button)
{
    return button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
}

// Assigns one handler member, keeping what it held for the end of the run.
template <class Owner, class Handler>
void assignMemberHandler(Owner* grid, Handler Owner::*member, Handler handler, DisplacedHandlers* displaced)
{
    // The previous handler is copied into the restore closure now, before the new one replaces it.
    // The restore writes it back only while the QPointer still sees the object.
    if (displaced) {
        QPointer<Owner> guard(grid);
        displaced->remember([guard, member, previous = grid->*member] {
            if (guard)
                guard.data()->*member = previous;
        });
    }
    grid->*member = std::move(handler);
}

// Mouse handlers: the pressed button counts in the shift state of a press, not of a release.
TXLMouseEvent gridMouseHandler(TXLCustomGrid* grid, const ScriptEventFire& fire, bool move, bool press)
{
    QPointer<TXLCustomGrid> guard(grid);
    return [guard, fire, move, press](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) {
        if (!guard)
            return;
        // The buttons held at the call are corrected for the event's own button: it is added on a
        // press and removed on a release. A move leaves them as they are, so a left press with
        // nothing else down gives held = Left.
        Qt::MouseButtons held = QGuiApplication::mouseButtons();
        if (press)
            held |= button;
        else if (!move)
            held &= ~Qt::MouseButtons(button);
        // The modifiers and the corrected buttons together make the single shift value the script
        // receives.
        const int bits = int(XLShiftState(shift, held).ToBits());
        // A move sends (shift, x, y); a press or release sends (button code, shift, x, y).
        if (move)
            fire(guard, { gridNumber(bits), gridNumber(point.x()), gridNumber(point.y()) });
        else
            fire(guard, { gridNumber(gridButtonCode(button)), gridNumber(bits), gridNumber(point.x()), gridNumber(point.y()) });
    };
}

QString gridSourceName(QObject* source)
{
    // A drag with no source object gives the script an empty name.
    return source ? source->objectName() : QString();
}

} // namespace

bool bindGridScriptEvent(QObject* object, const std::string& event, const ScriptEventFire& fire,
    DisplacedHandlers* displaced)
{
    // The styler keeps its change event in a member of its own too.
    if (auto* styler = qobject_cast<TXLStyler*>(object)) {
        if (event == "onchange") {
            QPointer<TXLStyler> guard(styler);
            std::function<void(QObject*)> changed = [guard, fire](QObject*) {
                if (guard)
                    fire(guard, {});
            };
            assignMemberHandler(styler, &TXLStyler::OnChange, std::move(changed), displaced);
        }
        // A styler answers true for every event name, even though only onchange has a member to
        // assign.
        return true;
    }
    auto* grid = qobject_cast<TXLCustomGrid*>(object);
    // False lets the caller handle the object some other way.
    if (!grid)
        return false;
    QPointer<TXLCustomGrid> guard(grid);
    auto notify = [guard, fire](QObject*) {
        if (guard)
            fire(guard, {});
    };
    // The five plain notify events share one closure and differ only in the member it goes into.
    TXLNotifyEvent TXLCustomGrid::*notifyMember = nullptr;
    if (event == "onclick")
        notifyMember = &TXLCustomGrid::OnClick;
    else if (event == "ondblclick")
        notifyMember = &TXLCustomGrid::OnDblClick;
    else if (event == "onenter")
        notifyMember = &TXLCustomGrid::OnEnter;
    else if (event == "onexit")
        notifyMember = &TXLCustomGrid::OnExit;
    else if (event == "onresize")
        notifyMember = &TXLCustomGrid::OnResize;
    if (notifyMember) {
        // The template arguments are explicit because notify is a lambda, not a TXLNotifyEvent, so
        // deducing Handler from both parameters would conflict.
        assignMemberHandler<TXLCustomGrid, TXLNotifyEvent>(grid, notifyMember, notify, displaced);
    } else if (event == "onmousedown") {
        assignMemberHandler(grid, &TXLCustomGrid::OnMouseDown, gridMouseHandler(grid, fire, false, true), displaced);
    } else if (event == "onmouseup") {
        assignMemberHandler(grid, &TXLCustomGrid::OnMouseUp, gridMouseHandler(grid, fire, false, false), displaced);
    } else if (event == "onmousemove") {
        assignMemberHandler(grid, &TXLCustomGrid::OnMouseMove, gridMouseHandler(grid, fire, true, false), displaced);
    } else if (event == "ondragdrop") {
        TXLDragDropEvent h = [guard, fire](QObject*, QObject* source, const QMimeData*, QPoint p) {
            if (guard)
                fire(guard, { ql::Variant::fromString(gridSourceName(source)), gridNumber(p.x()), gridNumber(p.y()) });
        };
        assignMemberHandler(grid, &TXLCustomGrid::OnDragDrop, std::move(h), displaced);
    } else if (event == "ondragover") {
        // The drag is always accepted: the script's answer cannot come back.
        TXLDragOverEvent h = [guard, fire](QObject*, QObject* source, const QMimeData*, QPoint p, TXLDragState state,
                                 bool& accept) {
            accept = true;
            if (guard)
                fire(guard,
                    { ql::Variant::fromString(gridSourceName(source)), gridNumber(p.x()), gridNumber(p.y()),
                        gridNumber(int(state)) });
        };
        assignMemberHandler(grid, &TXLCustomGrid::OnDragOver, std::move(h), displaced);
    }
    // A grid with an event name that matches none of these still answers true, and nothing is
    // assigned.
    return true;
}

} // namespace ql
