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
        // A scroll area's mouse arrives at its viewport: the control is the area.
        QWidget* control = widget;
        QPoint offset;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget()); area && area->viewport() == widget) {
            control = area;
            offset = widget->mapTo(area, QPoint(0, 0));
        } else if (isPointerEvent(event->type())) {
            // Passed on from a control inside, which had its own.
            if (widget->childAt(pointOf(event)))
                return false;
        }
        QPointer<QWidget> alive(widget);
        dispatch(control, widget == control, event, offset);
        // A handler freed the control (a script's delobj): the event has no receiver left.
        return !alive;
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

    // Keys reach a control's parents too when the control leaves them: only the focused control's
    // are its own.
    static bool ownKey(QWidget* control)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            focus = control->window()->focusWidget(); // the window is not active
        return !focus || focus == control || control->focusProxy() == focus || !control->isAncestorOf(focus);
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
    widget->installEventFilter(&filter);
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (area)
        area->viewport()->installEventFilter(&filter);
    if (event == "onmousemove") {
        widget->setMouseTracking(true);
        if (area)
            area->viewport()->setMouseTracking(true);
    }
}

} // namespace ql
