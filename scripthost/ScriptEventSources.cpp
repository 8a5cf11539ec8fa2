#include "ScriptEventSources.h"

#include "AnsiText.h"
#include "Component.h"
#include "FormKeyEvents.h"
#include "Forms.h"
#include "OwnerDrawSources.h"
#include "PageControls.h"
#include "StandardControls.h"
#include "StringGrid.h"
#include "XLGrids.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>

namespace ql {

namespace {

using comp::raiseEvent;

ql::Variant num(int v)
{
    return ql::Variant::fromInt(v);
}

int shiftBits(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool dbl = false)
{
    return scriptShiftBits(modifiers, buttons, dbl);
}

int mouseButtonCode(Qt::MouseButton button)
{
    return button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
}

// Controls that raise these events themselves, from their own notion of them.
bool raisesOwnClick(const QObject* o)
{
    return qobject_cast<const QAbstractButton*>(o) || dynamic_cast<const comp::TLabel*>(o)
        || qobject_cast<const QListWidget*>(o) || qobject_cast<const QComboBox*>(o)
        || dynamic_cast<const comp::TTabSet*>(o) || o->property("qlOwnClick").toBool();
}

bool raisesOwnShowAndSize(const QObject* o)
{
    return dynamic_cast<const comp::TForm*>(o);
}

bool raisesOwnMouseEnter(const QObject* o)
{
    return dynamic_cast<const comp::TLabel*>(o);
}

class ScriptEventFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (event->type() == QEvent::ChildAdded) {
            // The parts a control makes later (a view's editor, a popup's frame) report too.
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                watchParts(child);
            return false;
        }
        QWidget* control = controlOfPart(widget);
        if (!control)
            return false;
        const bool outer = widget == control;
        if (isPointerEvent(event->type())) {
            // Passed on from a widget inside, which had it first (and reported it, when it is a
            // part of this control or another control).
            if (widget->childAt(pointOf(event)))
                return false;
        } else if (!outer) {
            // A part's focus and the keys it gets are its control's; its other events are its
            // own business.
            const QEvent::Type t = event->type();
            if (t == QEvent::FocusIn || t == QEvent::FocusOut)
                partFocus(control, widget, static_cast<QFocusEvent*>(event));
            if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
                QPointer<QWidget> alive(widget);
                partKey(control, widget, static_cast<QKeyEvent*>(event));
                return !alive;
            }
            return false;
        }
        const QPoint offset = outer ? QPoint() : widget->mapTo(control, QPoint(0, 0));
        QPointer<QWidget> alive(widget);
        dispatch(control, outer, event, offset);
        // A handler freed the control (a script's delobj): the event has no receiver left.
        return !alive;
    }

    // Follows the parts of a control: the widgets inside it that are no controls of their own.
    void watchParts(QWidget* widget)
    {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!comp::findComponentState(child))
                watchParts(child);
    }

private:
    static bool isPointerEvent(QEvent::Type t)
    {
        return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick
            || t == QEvent::MouseMove || t == QEvent::Wheel || t == QEvent::ContextMenu;
    }

    static QPoint pointOf(QEvent* event)
    {
        if (event->type() == QEvent::ContextMenu)
            return static_cast<QContextMenuEvent*>(event)->pos();
        return static_cast<QSinglePointEvent*>(event)->position().toPoint();
    }

    // Focus moving into a control's part from outside the control is the control's entering;
    // moving out of it to outside, its exit; moving between its parts, neither.
    void partFocus(QWidget* control, QWidget*, QFocusEvent* focus)
    {
        const Qt::FocusReason why = focus->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            return;
        if (focus->type() == QEvent::FocusOut) {
            QWidget* now = QApplication::focusWidget();
            if (now && (now == control || control->isAncestorOf(now)))
                return;
            m_entered = nullptr;
            raiseEvent(control, "OnExit");
        } else if (m_entered != control) {
            m_entered = control;
            raiseEvent(control, "OnEnter");
        }
    }

    static QWidget* focusedWidget(QWidget* w)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : w->window()->focusWidget(); // the window is not active
    }

    // Keys reach a control's parents too when the control leaves them: only the focused control's
    // are its own (a focused part reports them for its control).
    static bool ownKey(QWidget* control)
    {
        QWidget* focus = focusedWidget(control);
        return !focus || focus == control || !control->isAncestorOf(focus);
    }

    // The keys of the focused part (a combo box's edit field, a grid's cell editor) are its
    // control's.
    static void partKey(QWidget* control, QWidget* part, QKeyEvent* k)
    {
        if (focusedWidget(control) != part)
            return;
        if (k->type() == QEvent::KeyPress)
            raiseControlKeyDown(control, *k);
        else if (!k->isAutoRepeat())
            raiseControlKeyUp(control, *k);
    }

    void dispatch(QWidget* c, bool outer, QEvent* event, QPoint offset)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            mouse(c, static_cast<QMouseEvent*>(event), offset);
            break;
        case QEvent::Wheel: {
            auto* w = static_cast<QWheelEvent*>(event);
            const QPoint p = w->position().toPoint() + offset;
            const int shift = shiftBits(w->modifiers(), w->buttons());
            const int delta = w->angleDelta().y();
            QPointer<QWidget> alive(c);
            raiseEvent(c, "OnMouseWheel", { num(shift), num(delta), num(p.x()), num(p.y()) });
            if (alive && delta != 0)
                raiseEvent(c, delta < 0 ? "OnMouseWheelDown" : "OnMouseWheelUp", { num(shift), num(p.x()), num(p.y()) });
            break;
        }
        case QEvent::ContextMenu:
            raiseEvent(c, "OnContextPopup");
            break;
        default:
            if (outer)
                widgetEvent(c, event);
        }
    }

    void mouse(QWidget* c, QMouseEvent* m, QPoint offset)
    {
        const QPoint p = m->position().toPoint() + offset;
        switch (m->type()) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton)
                m_pressed = c;
            raiseEvent(c, "OnMouseDown",
                { num(mouseButtonCode(m->button())), num(shiftBits(m->modifiers(), m->buttons())), num(p.x()),
                    num(p.y()) });
            break;
        case QEvent::MouseButtonDblClick: {
            QPointer<QWidget> alive(c);
            raiseEvent(c, "OnDblClick");
            if (!alive)
                break;
            raiseEvent(c, "OnMouseDown",
                { num(mouseButtonCode(m->button())), num(shiftBits(m->modifiers(), m->buttons(), true)), num(p.x()),
                    num(p.y()) });
            break;
        }
        case QEvent::MouseButtonRelease: {
            const bool click = m->button() == Qt::LeftButton && m_pressed == c && c->rect().contains(p);
            if (m->button() == Qt::LeftButton)
                m_pressed = nullptr;
            QPointer<QWidget> alive(c);
            raiseEvent(c, "OnMouseUp",
                { num(mouseButtonCode(m->button())), num(shiftBits(m->modifiers(), m->buttons())), num(p.x()),
                    num(p.y()) });
            if (alive && click && !raisesOwnClick(c))
                raiseEvent(c, "OnClick");
            break;
        }
        default:
            raiseEvent(c, "OnMouseMove", { num(shiftBits(m->modifiers(), m->buttons())), num(p.x()), num(p.y()) });
        }
    }

    void widgetEvent(QWidget* c, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            if (!ownKey(c))
                return;
            raiseControlKeyDown(c, *k);
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->isAutoRepeat() || !ownKey(c))
                return;
            raiseControlKeyUp(c, *k);
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Switching windows moves no focus within a window.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            m_entered = event->type() == QEvent::FocusIn ? c : nullptr;
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                raiseEvent(c, event->type() == QEvent::FocusIn ? "OnEnter" : "OnExit");
            break;
        }
        case QEvent::Resize: {
            const QSize s = static_cast<QResizeEvent*>(event)->size();
            QPointer<QWidget> alive(c);
            // A splitter's OnCanResize is its drag's.
            if (!c->property("qlOwnCanResize").toBool())
                raiseEvent(c, "OnCanResize", { num(s.width()), num(s.height()) });
            if (alive)
                raiseEvent(c, "OnConstrainedResize");
            if (alive && !raisesOwnShowAndSize(c))
                raiseEvent(c, "OnResize");
            break;
        }
        case QEvent::Paint:
            raiseEvent(c, "OnPaint");
            break;
        case QEvent::WindowActivate:
            raiseEvent(c, "OnActivate");
            break;
        case QEvent::WindowDeactivate:
            raiseEvent(c, "OnDeactivate");
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            if (!raisesOwnMouseEnter(c))
                raiseEvent(c, event->type() == QEvent::Enter ? "OnMouseEnter" : "OnMouseLeave");
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (!raisesOwnShowAndSize(c))
                raiseEvent(c, event->type() == QEvent::Show ? "OnShow" : "OnHide");
            break;
        default:
            break;
        }
    }

    QPointer<QWidget> m_pressed;
    QPointer<QWidget> m_entered; // the control that the focus last entered
};

// Events that controls report through their signals rather than their input events; connected
// once per control.
void connectSignalSources(QWidget* widget)
{
    if (widget->property("qlScriptSignals").toBool())
        return;
    widget->setProperty("qlScriptSignals", true);
    // The program's own tab bars are tab sets too, without the tab set's own change event.
    if (auto* tabs = qobject_cast<QTabBar*>(widget); tabs && !dynamic_cast<comp::TTabSet*>(tabs))
        QObject::connect(tabs, &QTabBar::currentChanged, tabs, [tabs] { raiseEvent(tabs, "OnChange"); });
    if (auto* grid = dynamic_cast<comp::TStringGrid*>(widget)) {
        installStringGridCellSource(grid);
        QObject::connect(grid, &QTableWidget::currentCellChanged, grid, [grid](int row, int col) {
            if (row >= 0 && col >= 0)
                raiseEvent(grid, "OnSelectCell", { num(col), num(row) });
        });
        // After the view's own connection, which stores the edited text.
        QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::commitData, grid, [grid] {
            const int col = grid->currentColumn(), row = grid->currentRow();
            raiseEvent(grid, "OnSetEditText", { num(col), num(row), ql::Variant::fromString(grid->cell(col, row)) });
        });
        for (QScrollBar* bar : { grid->horizontalScrollBar(), grid->verticalScrollBar() })
            QObject::connect(bar, &QScrollBar::valueChanged, grid, [grid] { raiseEvent(grid, "OnTopLeftChanged"); });
    }
}

ScriptEventFilter& eventFilterObject()
{
    static QPointer<ScriptEventFilter> filter;
    if (!filter) {
        filter = new ScriptEventFilter;
        filter->setParent(qApp);
    }
    return *filter;
}

} // namespace

QWidget* controlOfPart(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (comp::findComponentState(w))
            return w;
    return nullptr;
}

int scriptShiftBits(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool dbl)
{
    return int(XLShiftState(modifiers, buttons, dbl).ToBits());
}

QString typedKeyCharacter(const QKeyEvent& k)
{
    const Qt::KeyboardModifiers m = k.modifiers();
    if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier))
        return {};
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z)
        return QString(QChar(char16_t(k.key() - Qt::Key_A + 1)));
    return k.text().left(1);
}

void watchScriptEventSource(QObject* object, const std::string& event)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !qApp)
        return;
    connectSignalSources(widget);
    ScriptEventFilter& filter = eventFilterObject();
    // Installing again moves the filter to the front; it is never there twice.
    filter.watchParts(widget);
    if (event == "onmousemove") {
        widget->setMouseTracking(true);
        for (QWidget* part : widget->findChildren<QWidget*>())
            if (controlOfPart(part) == widget)
                part->setMouseTracking(true);
    }
}

} // namespace ql
