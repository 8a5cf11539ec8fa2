/*
 * Implements three range controls for scripts, a track bar on QSlider, a progress bar on
 * QProgressBar and an up-down button pair on a plain widget, and registers their classes and
 * published properties. The track bar maps its tick style and tick sides onto Qt's tick positions
 * and paints manual ticks itself. The up-down keeps its position clamped between Min and Max and
 * writes it as text into an associate control. Before each step it reads that text back, then
 * raises OnChanging, OnChangingEx and OnClick around the change. declareRangeControlClasses builds
 * each class with ClassBuilder accessors and a createComponent factory, then publishes the
 * properties in a fixed order.
 */
#include "RangeControls.h"

#include "Component.h"
#include "Controls.h"
#include "PropAccess.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace ql::comp {

namespace {

// Wraps an int as an event argument for raiseEvent.
ql::Variant numberArg(int v)
{
    return ql::Variant::fromInt(v);
}

// Swapping width and height keeps the control's footprint when its orientation flips: a 150×45 bar
// becomes 45×150.
void swapSize(QWidget* w)
{
    QRect r = controlBounds(w);
    r.setSize(r.size().transposed());
    setControlBounds(w, r);
}

} // namespace

// ---- track bar ----

TTrackBar::TTrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    resize(150, 45);
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    applyTicks();
    // Fires on every change of the value, whether the user drags or a script sets Position through
    // setValue.
    connect(this, &QSlider::valueChanged, this, [this] { raiseEvent(this, "OnChange"); });
}

void TTrackBar::setTickStyle(int value)
{
    m_tickStyle = value;
    applyTicks();
}

void TTrackBar::setTickMarks(int value)
{
    m_tickMarks = value;
    applyTicks();
}

void TTrackBar::setFrequency(int value)
{
    m_frequency = value;
    applyTicks();
}

// A position already present is not added twice. Ticks are drawn only under tsManual, and
// positions outside Min..Max stay stored but are skipped when painting.
void TTrackBar::setTick(int position)
{
    if (std::find(m_ticks.begin(), m_ticks.end(), position) == m_ticks.end())
        m_ticks.push_back(position);
    update();
}

void TTrackBar::setVertical(bool value)
{
    // Returns early when the orientation already matches, so the size is not swapped a second
    // time.
    if ((orientation() == Qt::Vertical) == value)
        return;
    setOrientation(value ? Qt::Vertical : Qt::Horizontal);
    swapSize(this);
    applyTicks();
}

void TTrackBar::applyTicks()
{
    // The top and left sides are one side of Qt's, as are the bottom and right.
    const QSlider::TickPosition side = m_tickMarks == tmTopLeft ? QSlider::TicksAbove
        : m_tickMarks == tmBoth                                 ? QSlider::TicksBothSides
                                                                : QSlider::TicksBelow;
    // Only tsAuto uses Qt's own ticks; tsManual gets NoTicks here and draws its ticks in
    // paintEvent, and tsNone shows none.
    setTickPosition(m_tickStyle == tsAuto ? side : QSlider::NoTicks);
    // A frequency below 1 is raised to 1.
    setTickInterval(std::max(1, m_frequency));
    update();
}

void TTrackBar::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    // Skips its own drawing unless the style is manual, there are ticks and Max is above Min;
    // otherwise no tick positions can be placed.
    if (m_tickStyle != tsManual || m_ticks.empty() || maximum() <= minimum())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const bool vertical = orientation() == Qt::Vertical;
    // span is the distance the handle's centre travels and origin is that centre at the minimum.
    // With a groove width of 140 and a handle of 10, span is 130 and origin is left + 5, so tick 5
    // of 0..10 lands at origin + 65.
    const int span = vertical ? groove.height() - handle.height() : groove.width() - handle.width();
    const int origin = vertical ? groove.top() + handle.height() / 2 : groove.left() + handle.width() / 2;
    for (int tick : m_ticks) {
        if (tick < minimum() || tick > maximum())
            continue;
        // The last argument, upsideDown, is true for vertical sliders, so the minimum is placed at
        // the bottom end.
        const int at = origin + QStyle::sliderPositionFromValue(minimum(), maximum(), tick, span, vertical);
        if (vertical) {
            // tmBoth draws on both sides, tmTopLeft only above or left, tmBottomRight only below
            // or right; each mark runs from 2 to 5 pixels outside the groove.
            if (m_tickMarks != tmTopLeft)
                p.drawLine(groove.right() + 2, at, groove.right() + 5, at);
            if (m_tickMarks != tmBottomRight)
                p.drawLine(groove.left() - 5, at, groove.left() - 2, at);
        } else {
            if (m_tickMarks != tmTopLeft)
                p.drawLine(at, groove.bottom() + 2, at, groove.bottom() + 5);
            if (m_tickMarks != tmBottomRight)
                p.drawLine(at, groove.top() - 5, at, groove.top() - 2);
        }
    }
}

// ---- progress bar ----

TProgressBar::TProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    resize(150, 16);
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void TProgressBar::setPositionInRange(int value)
{
    // std::clamp needs its low bound not above its high bound; taking the larger of Min and Max
    // keeps that true when Max is below Min, and the value is then pinned to Min.
    setValue(std::clamp(value, minimum(), std::max(minimum(), maximum())));
}

void TProgressBar::stepIt()
{
    const int64_t next = int64_t(value()) + step;
    // Stepping past the maximum wraps to the minimum: in 0..100 with step 10, from 95 the next
    // value is 105, which is over 100, so it becomes 0. The sum is done in 64 bits so that value
    // plus step cannot overflow.
    setValue(next > maximum() ? minimum() : int(next));
}

void TProgressBar::stepBy(int delta)
{
    const int64_t next = int64_t(value()) + delta;
    // The 64-bit sum is clamped to the int range before narrowing, then clamped to Min..Max.
    // Unlike stepIt, this never wraps.
    setPositionInRange(int(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
}

void TProgressBar::setVertical(bool value)
{
    if ((orientation() == Qt::Vertical) == value)
        return;
    setOrientation(value ? Qt::Vertical : Qt::Horizontal);
    swapSize(this);
}

// ---- up-down ----

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent)
{
    resize(17, 33);
    // The control takes no focus, so keyboard stepping comes from the associate through
    // eventFilter.
    setFocusPolicy(Qt::NoFocus);
    // Its clicks are the arrows', raised with their steps.
    setProperty("qlOwnClick", true);
    m_repeat.setInterval(100);
    // A press clicks once, mousePressEvent waits 400 ms before the first repeat, and each timeout
    // resets the interval to 100 ms. It keeps clicking the pressed button only while the mouse is
    // still down.
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        m_repeat.setInterval(100);
        if (m_down)
            click(m_pressed);
    });
}

void TUpDown::setPosition(int value)
{
    // Min and Max may be given in either order. The associate's text is rewritten even when the
    // value did not change.
    m_position = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
    writeAssociate();
}

// The event filter moves from the old associate to the new one. Clearing it with nullptr leaves
// the position and the former associate's bounds as they are.
void TUpDown::setAssociate(QWidget* control)
{
    if (m_associate == control)
        return;
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = control;
    if (!control)
        return;
    control->installEventFilter(this);
    placeBesideAssociate();
    writeAssociate();
}

void TUpDown::placeBesideAssociate()
{
    QWidget* a = m_associate;
    // Only a sibling with the same parent control is moved, since only then do both bounds share
    // one coordinate space.
    if (!a || parentControl(a) != parentControl(this))
        return;
    // The associate gives up the room the buttons take.
    QRect bounds = controlBounds(a);
    const int w = width();
    // The associate gives up the up-down's width only when it is wider than that width. Example:
    // associate at x 10, width 100, up-down width 17. Aligned right, the associate keeps x 10 with
    // width 83 and the up-down goes to x 93. Aligned left, the associate moves to x 27 and the
    // up-down goes to x 10. In both cases it takes the associate's height.
    if (bounds.width() > w) {
        bounds.setWidth(bounds.width() - w);
        if (alignLeft)
            bounds.moveLeft(bounds.left() + w);
        setControlBounds(a, bounds);
    }
    const int x = alignLeft ? bounds.left() - w : bounds.right() + 1;
    setControlBounds(this, QRect(x, bounds.top(), w, bounds.height()));
}

void TUpDown::writeAssociate()
{
    QWidget* a = m_associate;
    if (!a)
        return;
    const ClassInfo* cls = classOf(a);
    // Only a class that supplies setCaption can show the position.
    if (!cls || !cls->setCaption)
        return;
    QLocale locale;
    // Without Thousands no group separator is written; with it the locale's separator appears,
    // e.g. 1234 becomes "1,234" in an English locale.
    if (!thousands)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    cls->setCaption(*a, locale.toString(m_position));
}

int TUpDown::readAssociate() const
{
    QWidget* a = m_associate;
    const ClassInfo* cls = a ? classOf(a) : nullptr;
    if (!cls || !cls->caption)
        return m_position;
    QString text = cls->caption(*a).trimmed();
    // The separator is removed so that text written with Thousands parses again. Text that still
    // fails to parse leaves the stored position as the starting point.
    text.remove(QLocale().groupSeparator());
    bool ok = false;
    const int value = QLocale().toInt(text, &ok);
    return ok ? value : m_position;
}

void TUpDown::click(Button button)
{
    // What the user typed into the associate is where the step starts.
    const int current = readAssociate();
    // Computed in 64 bits so that adding or subtracting Increment cannot overflow int.
    int64_t next = int64_t(current) + (button == Button::Next ? increment : -int64_t(increment));
    const int low = std::min(minimum, maximum), high = std::max(minimum, maximum);
    // Past either end, Wrap jumps to the other end; otherwise the value stops at the end. In 0..10
    // with Increment 3, from 9 the result is 0 with Wrap and 10 without.
    if (next > high)
        next = wrap ? low : high;
    else if (next < low)
        next = wrap ? high : low;
    // Event handlers may destroy the control, so the guard is checked after each event that still
    // has work after it.
    QPointer<TUpDown> alive(this);
    raiseEvent(this, "OnChanging");
    if (!alive)
        return;
    raiseEvent(this, "OnChangingEx", { numberArg(int(next)) });
    if (!alive)
        return;
    setPosition(int(next));
    // The OnClick argument is 0 for the Next button and 1 for Prev.
    raiseEvent(this, "OnClick", { numberArg(button == Button::Next ? 0 : 1) });
}

TUpDown::Button TUpDown::buttonAt(QPoint p) const
{
    // Matches paintEvent's layout: horizontally the right half is Next; vertically the top half is
    // Next.
    if (horizontal)
        return p.x() >= width() / 2 ? Button::Next : Button::Prev;
    return p.y() < height() / 2 ? Button::Next : Button::Prev;
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down typed into the associate step the value and are consumed, but only while
    // ArrowKeys is set and the up-down is enabled.
    if (watched == m_associate && arrowKeys && isEnabled() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            click(key == Qt::Key_Up ? Button::Next : Button::Prev);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = buttonAt(event->position().toPoint());
    m_down = true;
    update();
    QPointer<TUpDown> alive(this);
    click(m_pressed);
    // The first click may run handlers that destroy the control, so the repeat timer starts only
    // if it survived.
    if (alive) {
        m_repeat.setInterval(400);
        m_repeat.start();
    }
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    m_down = false;
    m_repeat.stop();
    update();
}

void TUpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Where the size is odd, the second half takes the extra pixel.
    const QRect first = horizontal ? QRect(0, 0, width() / 2, height()) : QRect(0, 0, width(), height() / 2);
    const QRect second = horizontal ? QRect(width() / 2, 0, width() - width() / 2, height())
                                    : QRect(0, height() / 2, width(), height() - height() / 2);
    // Up (or left) first, then down (or right).
    const struct {
        QRect rect;
        Button button;
        QStyle::PrimitiveElement arrow;
    } parts[] = {
        { first, horizontal ? Button::Prev : Button::Next, horizontal ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowUp },
        { second, horizontal ? Button::Next : Button::Prev,
            horizontal ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown },
    };
    for (const auto& part : parts) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = part.rect;
        // Only the button being held is drawn sunken; the other stays raised.
        option.state |= (m_down && m_pressed == part.button) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = part.rect.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(part.arrow, &arrow, &p, this);
    }
}

// ---- tables ----

void declareRangeControlClasses()
{
    // Ordinals follow list order, so tmBottomRight is 0, tmTopLeft 1 and tmBoth 2, and likewise
    // tsNone 0, tsAuto 1 and tsManual 2.
    const TypeInfo& tickMark = enumType("TTickMark", { "tmBottomRight", "tmTopLeft", "tmBoth" });
    const TypeInfo& tickStyle = enumType("TTickStyle", { "tsNone", "tsAuto", "tsManual" });
    const TypeInfo& trackOrientation = enumType("TTrackBarOrientation", { "trHorizontal", "trVertical" });

    ClassInfo& track = declareClassInfo("TTrackBar", "TWinControl", Binding::QObject, &TTrackBar::staticMetaObject);
    track.createComponent = [](QObject*) -> QObject* { return new TTrackBar; };
    {
        // own collects only this class's accessors; publishInOrder then publishes the names in its
        // list in that order, drawing on own.
        ClassInfo own;
        ClassBuilder<TTrackBar> b(own);
        b.integer("Frequency", [](TTrackBar& t) { return t.frequency(); }, [](TTrackBar& t, int v) { t.setFrequency(v); })
            .integer("LineSize", [](TTrackBar& t) { return t.singleStep(); }, [](TTrackBar& t, int v) { t.setSingleStep(v); })
            .integer("Max", [](TTrackBar& t) { return t.maximum(); }, [](TTrackBar& t, int v) { t.setMaximum(v); })
            .integer("Min", [](TTrackBar& t) { return t.minimum(); }, [](TTrackBar& t, int v) { t.setMinimum(v); })
            .ord("Orientation", trackOrientation, [](TTrackBar& t) { return int64_t(t.orientation() == Qt::Vertical); },
                [](TTrackBar& t, int64_t v) { t.setVertical(v == 1); })
            .integer("PageSize", [](TTrackBar& t) { return t.pageStep(); }, [](TTrackBar& t, int v) { t.setPageStep(v); })
            .integer("Position", [](TTrackBar& t) { return t.value(); }, [](TTrackBar& t, int v) { t.setValue(v); })
            .stored("SelEnd", tInteger())
            .stored("SelStart", tInteger())
            .stored("SliderVisible", tBoolean(), PropValue::ofOrd(1))
            .stored("ThumbLength", tInteger(), PropValue::ofOrd(20))
            .ord("TickMarks", tickMark, [](TTrackBar& t) { return int64_t(t.tickMarks()); },
                [](TTrackBar& t, int64_t v) { t.setTickMarks(int(v)); })
            .ord("TickStyle", tickStyle, [](TTrackBar& t) { return int64_t(t.tickStyle()); },
                [](TTrackBar& t, int64_t v) { t.setTickStyle(int(v)); });
        publishInOrder(track,
            "Align Anchors BorderWidth Constraints Ctl3D DragCursor DragKind DragMode Enabled Frequency LineSize Max "
            "Min Orientation ParentCtl3D ParentShowHint PageSize PopupMenu Position SelEnd SelStart ShowHint "
            "SliderVisible TabOrder TabStop=True ThumbLength TickMarks TickStyle Visible OnContextPopup OnChange "
            "OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnStartDock "
            "OnStartDrag",
            &own);
    }

    const TypeInfo& progressOrientation = enumType("TProgressBarOrientation", { "pbHorizontal", "pbVertical" });
    ClassInfo& progress
        = declareClassInfo("TProgressBar", "TWinControl", Binding::QObject, &TProgressBar::staticMetaObject);
    progress.createComponent = [](QObject*) -> QObject* { return new TProgressBar; };
    {
        ClassInfo own;
        ClassBuilder<TProgressBar> b(own);
        b.integer("Max", [](TProgressBar& p) { return p.maximum(); }, [](TProgressBar& p, int v) { p.setMaximum(v); })
            .integer("Min", [](TProgressBar& p) { return p.minimum(); }, [](TProgressBar& p, int v) { p.setMinimum(v); })
            .ord("Orientation", progressOrientation,
                [](TProgressBar& p) { return int64_t(p.orientation() == Qt::Vertical); },
                [](TProgressBar& p, int64_t v) { p.setVertical(v == 1); })
            .integer("Position", [](TProgressBar& p) { return p.value(); },
                [](TProgressBar& p, int v) { p.setPositionInRange(v); })
            .stored("Smooth", tBoolean())
            .integer("Step", [](TProgressBar& p) { return p.step; }, [](TProgressBar& p, int v) { p.step = v; });
        publishInOrder(progress,
            "Align Anchors BorderWidth Constraints DragCursor DragKind DragMode Enabled Max Min Orientation "
            "ParentShowHint PopupMenu Position Smooth Step ShowHint TabOrder TabStop Visible OnContextPopup "
            "OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag",
            &own);
    }

    const TypeInfo& alignButton = enumType("TUDAlignButton", { "udLeft", "udRight" });
    const TypeInfo& udOrientation = enumType("TUDOrientation", { "udHorizontal", "udVertical" });
    // TCustomUpDown is registered only as the ancestor name of TUpDown, with no metaobject or
    // factory.
    declareClassInfo("TCustomUpDown", "TWinControl", Binding::QObject);
    ClassInfo& upDown = declareClassInfo("TUpDown", "TCustomUpDown", Binding::QObject, &TUpDown::staticMetaObject);
    upDown.createComponent = [](QObject*) -> QObject* { return new TUpDown; };
    {
        // Builds a getter and setter for a bool member. The setter reapplies the position, which
        // re-clamps it and rewrites the associate, for instance to add or drop separators after
        // Thousands changes. replace also repositions beside the associate; every call below
        // passes false.
        auto flag = [](bool TUpDown::*field, bool replace) {
            return std::pair { std::function<bool(TUpDown&)>([field](TUpDown& u) { return u.*field; }),
                std::function<void(TUpDown&, bool)>([field, replace](TUpDown& u, bool v) {
                    u.*field = v;
                    if (replace)
                        u.placeBesideAssociate();
                    u.setPosition(u.position());
                    u.update();
                }) };
        };
        // Changing Min, Max or Increment reapplies the position: at 50, setting Max to 30 moves it
        // to 30 and rewrites the associate.
        auto number = [](int TUpDown::*field) {
            return std::pair { std::function<int(TUpDown&)>([field](TUpDown& u) { return u.*field; }),
                std::function<void(TUpDown&, int)>([field](TUpDown& u, int v) {
                    u.*field = v;
                    u.setPosition(u.position());
                }) };
        };
        const auto [wrapGet, wrapSet] = flag(&TUpDown::wrap, false);
        const auto [thousandsGet, thousandsSet] = flag(&TUpDown::thousands, false);
        const auto [keysGet, keysSet] = flag(&TUpDown::arrowKeys, false);
        const auto [minGet, minSet] = number(&TUpDown::minimum);
        const auto [maxGet, maxSet] = number(&TUpDown::maximum);
        const auto [incGet, incSet] = number(&TUpDown::increment);
        ClassInfo own;
        ClassBuilder<TUpDown> b(own);
        b.ord("AlignButton", alignButton, [](TUpDown& u) { return int64_t(u.alignLeft ? 0 : 1); },
             [](TUpDown& u, int64_t v) {
                 u.alignLeft = v == 0;
                 u.placeBesideAssociate();
             })
            .object("Associate", "TWinControl", [](TUpDown& u) { return ObjectRef(u.associate()); },
                [](TUpDown& u, const ObjectRef& v) { u.setAssociate(v.as<QWidget>()); })
            .boolean("ArrowKeys", keysGet, keysSet)
            .integer("Min", minGet, minSet)
            .integer("Max", maxGet, maxSet)
            .integer("Increment", incGet, incSet)
            .ord("Orientation", udOrientation, [](TUpDown& u) { return int64_t(u.horizontal ? 0 : 1); },
                [](TUpDown& u, int64_t v) {
                    // Returns early when unchanged, so the size is not swapped back.
                    if (u.horizontal == (v == 0))
                        return;
                    u.horizontal = v == 0;
                    swapSize(&u);
                    u.update();
                })
            .integer("Position", [](TUpDown& u) { return u.position(); }, [](TUpDown& u, int v) { u.setPosition(v); })
            .boolean("Thousands", thousandsGet, thousandsSet)
            .boolean("Wrap", wrapGet, wrapSet);
        publishInOrder(upDown,
            "AlignButton Anchors Associate ArrowKeys Enabled Hint Min Max Increment Constraints Orientation "
            "ParentShowHint PopupMenu Position ShowHint TabOrder TabStop Thousands Visible Wrap OnChanging:TUDChangingEvent "
            "OnChangingEx:TUDChangingEventEx OnContextPopup OnClick:TUDClickEvent OnEnter OnExit OnMouseDown "
            "OnMouseMove OnMouseUp",
            &own);
    }
}

} // namespace ql::comp
