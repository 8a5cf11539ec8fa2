#include "FormKeyEvents.h"

#include "Component.h"
#include "Controls.h"
#include "PropAccess.h"
#include "ScriptEventSources.h"
#include "VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ql {

namespace {

using comp::raiseEvent;

ql::Variant keyNumber(int v)
{
    return ql::Variant::fromInt(v);
}

// A published property of a control as the layer stores it; 0 when the class has none.
int64_t storedProperty(QWidget* control, const char* name)
{
    const comp::ObjectRef ref(static_cast<QObject*>(control));
    return comp::findPropInfo(ref, name) ? comp::storedValue(ref, name).ord : 0;
}

// The form that sees the control's keys first; nullptr when none does.
QWidget* keyPreviewForm(QWidget* control)
{
    QWidget* form = control->window();
    return form != control && storedProperty(form, "KeyPreview") != 0 ? form : nullptr;
}

std::vector<ql::Variant> keyArguments(const QKeyEvent& key)
{
    return { keyNumber(VirtualKeyOf(key.key(), key.modifiers())), keyNumber(scriptShiftBits(key.modifiers(), {})) };
}

// The control whose help context F1 asks for: the focused one or the nearest parent with a
// context; 0 when none up to the form has one.
int helpContextAt(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (storedProperty(w, "HelpType") == 1) // htContext
            if (const int64_t context = storedProperty(w, "HelpContext"); context != 0)
                return int(context);
        if (w->isWindow())
            break;
    }
    return 0;
}

// Sees every key before the control it goes to: the form's own events, and the preview and key
// events of controls that no event filter of theirs reports.
class FormKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver || !firstReceiver(receiver))
            return false;
        // A part's keys are its control's.
        QWidget* control = controlOfPart(receiver);
        QWidget* widget = control ? control : receiver;
        auto* key = static_cast<QKeyEvent*>(event);
        QPointer<QWidget> alive(widget), aliveReceiver(receiver);
        if (type == QEvent::KeyPress) {
            formKeyDown(widget, *key);
            if (alive && !reportedByItsFilter(widget))
                raiseControlKeyDown(widget, *key);
        } else if (!key->isAutoRepeat() && !reportedByItsFilter(widget)) {
            raiseControlKeyUp(widget, *key);
        }
        // A handler freed the control: the key has no receiver left.
        return !alive || !aliveReceiver;
    }

private:
    // A key goes first to the focused control, then to its parents while they leave it.
    static bool firstReceiver(QWidget* widget)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            focus = widget->window()->focusWidget();
        return focus ? widget == focus : widget->isWindow();
    }

    // The controls that bound events of their own report their keys themselves.
    static bool reportedByItsFilter(const QWidget* widget) { return widget->property("qlScriptSignals").toBool(); }

    // The key goes down at the control that has the focus (or at the form itself).
    static void formKeyDown(QWidget* control, const QKeyEvent& key)
    {
        QWidget* form = control->window();
        QPointer<QWidget> alive(form), aliveControl(control);
        raiseEvent(form, "OnShortCut", { keyNumber(VirtualKeyOf(key.key(), key.modifiers())) });
        if (!alive || !aliveControl || key.key() != Qt::Key_F1 || key.modifiers() != Qt::NoModifier)
            return;
        // Help comes once the key's own handling is over.
        const int context = helpContextAt(control);
        if (context == 0)
            return;
        QMetaObject::invokeMethod(
            form,
            [alive, context] {
                if (alive)
                    raiseEvent(alive, "OnHelp", { keyNumber(kHelpContextCommand), keyNumber(context) });
            },
            Qt::QueuedConnection);
    }
};

bool isFormKeyEvent(const std::string& event)
{
    return event == "onshortcut" || event == "onhelp" || event == "onkeydown" || event == "onkeypress"
        || event == "onkeyup";
}

} // namespace

void raiseControlKeyDown(QWidget* control, const QKeyEvent& key)
{
    QPointer<QWidget> alive(control);
    QPointer<QWidget> form = keyPreviewForm(control);
    const auto args = keyArguments(key);
    if (form)
        raiseEvent(form, "OnKeyDown", args);
    if (alive)
        raiseEvent(control, "OnKeyDown", args);
    const QString typed = typedKeyCharacter(key);
    if (typed.isEmpty())
        return;
    if (form)
        raiseEvent(form, "OnKeyPress", { ql::Variant::fromString(typed) });
    if (alive)
        raiseEvent(control, "OnKeyPress", { ql::Variant::fromString(typed) });
}

void raiseControlKeyUp(QWidget* control, const QKeyEvent& key)
{
    QPointer<QWidget> alive(control);
    const auto args = keyArguments(key);
    if (QPointer<QWidget> form = keyPreviewForm(control))
        raiseEvent(form, "OnKeyUp", args);
    if (alive)
        raiseEvent(control, "OnKeyUp", args);
}

void watchFormKeys(QObject* object, const std::string& event)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !isFormKeyEvent(event) || !qApp)
        return;
    static QPointer<FormKeyFilter> filter;
    if (!filter) {
        filter = new FormKeyFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace ql
