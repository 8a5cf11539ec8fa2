/*
 * Implements the scroll box and the page scroller, and registers both classes. The scroll box
 * scrolls by moving its held controls: m_offset is the current scroll position, and scrollTo
 * shifts each unaligned control by the difference. updateScrollBars measures how far the controls
 * reach, decides which of the box's two bars show, sets their geometry and ranges, and then
 * scrolls back whatever the bars can no longer reach. The page scroller places one control inside
 * its margins, shifted by its position, and shows arrow buttons that step that position by
 * kScrollStep. arrange recomputes the scroller's whole layout and is run by the class table's
 * arrangeChildren and by each layout property setter.
 */
#include "ScrollBoxes.h"

#include "Component.h"
#include "Controls.h"
#include "PropAccess.h"

#include <QApplication>
#include <QChildEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace ql::comp {

namespace {

constexpr int kScrollStep = 10; // what one press of a page scroller's button scrolls

// The controls a container holds (not its own parts, which are no components).
std::vector<QWidget*> heldControls(QWidget* container)
{
    std::vector<QWidget*> list;
    for (QObject* child : container->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && findComponentState(w))
            list.push_back(w);
    return list;
}

} // namespace

// ---- scroll box ----

TScrollBox::TScrollBox(QWidget* parent)
    : QFrame(parent)
    , m_horizontal(new QScrollBar(Qt::Horizontal, this))
    , m_vertical(new QScrollBar(Qt::Vertical, this))
{
    // The bars start hidden; updateScrollBars shows them when the controls reach past the view.
    resize(185, 41);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_horizontal->hide();
    m_vertical->hide();
    // A change in either bar scrolls to the pair of current values.
    auto scrolled = [this] { scrollTo(QPoint(m_horizontal->value(), m_vertical->value())); };
    connect(m_horizontal, &QScrollBar::valueChanged, this, scrolled);
    connect(m_vertical, &QScrollBar::valueChanged, this, scrolled);
}

QRect TScrollBox::viewRect() const
{
    QRect r = contentsRect();
    // isHidden rather than isVisible, so the answer holds even while the box itself is not shown.
    if (!m_vertical->isHidden())
        r.setRight(r.right() - m_vertical->sizeHint().width());
    if (!m_horizontal->isHidden())
        r.setBottom(r.bottom() - m_horizontal->sizeHint().height());
    return r;
}

void TScrollBox::scrollTo(QPoint position)
{
    // delta is old minus new: scrolling from (0,0) to (0,30) gives (0,-30) and moves each control
    // up 30 pixels.
    const QPoint delta = m_offset - position;
    if (delta.isNull())
        return;
    m_offset = position;
    for (QWidget* w : heldControls(this))
        if (alignOf(w) == alNone)
            w->move(w->pos() + delta);
}

void TScrollBox::updateScrollBars()
{
    // Guards against nested calls while the bar changes and control moves made below are in
    // progress.
    if (m_updating)
        return;
    m_updating = true;
    // Where the controls reach, counted from the unscrolled origin.
    QPoint extent;
    const QPoint origin = contentsRect().topLeft();
    for (QWidget* w : heldControls(this)) {
        // Hidden or aligned controls don't count toward the reach.
        if (!ownVisible(w) || alignOf(w) != alNone)
            continue;
        // With a contents origin of (1,1) and an offset of (0,30), a control at y -19 that is 20
        // high maps to 10..29, so the reach is 30.
        const QRect g = w->geometry().translated(m_offset - origin);
        // right() and bottom() are inclusive, hence the +1.
        extent.setX(std::max(extent.x(), g.right() + 1));
        extent.setY(std::max(extent.y(), g.bottom() + 1));
    }
    // Two passes: one bar's room can make the other necessary.
    bool horizontal = false, vertical = false;
    // Each pass uses the previous pass's flags. With a 100x100 view, 16-pixel bars and a reach of
    // 110x95, pass 0 shows only the horizontal bar; pass 1 then sees a view 84 high and adds the
    // vertical bar.
    for (int pass = 0; pass < 2; ++pass) {
        QRect view = contentsRect();
        if (vertical)
            view.setRight(view.right() - m_vertical->sizeHint().width());
        if (horizontal)
            view.setBottom(view.bottom() - m_horizontal->sizeHint().height());
        // With autoScroll off, neither bar shows and both ranges become 0.
        horizontal = autoScroll && extent.x() > view.width();
        vertical = autoScroll && extent.y() > view.height();
    }
    m_horizontal->setVisible(horizontal);
    m_vertical->setVisible(vertical);
    const QRect view = viewRect();
    const QRect frame = contentsRect();
    // Each bar spans only the view's side, so the corner stays empty when both bars show.
    m_horizontal->setGeometry(frame.left(), view.bottom() + 1, view.width(), m_horizontal->sizeHint().height());
    m_vertical->setGeometry(view.right() + 1, frame.top(), m_vertical->sizeHint().width(), view.height());
    // The range is how far the reach passes the view: a reach of 110 across a view 84 wide gives
    // 0..26.
    m_horizontal->setRange(0, horizontal ? extent.x() - view.width() : 0);
    m_vertical->setRange(0, vertical ? extent.y() - view.height() : 0);
    // At least 1, so a box shrunk to nothing still gets a positive page step.
    m_horizontal->setPageStep(std::max(1, view.width()));
    m_vertical->setPageStep(std::max(1, view.height()));
    m_horizontal->setSingleStep(8);
    m_vertical->setSingleStep(8);
    // Kept above held controls, which may overlap them.
    m_horizontal->raise();
    m_vertical->raise();
    // The bars clamp their values; what they no longer reach scrolls back.
    scrollTo(QPoint(m_horizontal->value(), m_vertical->value()));
    m_updating = false;
}

void TScrollBox::childEvent(QChildEvent* event)
{
    QFrame::childEvent(event);
    // A control that goes takes its reach with it.
    if (event->removed())
        updateScrollBars();
}

void TScrollBox::wheelEvent(QWheelEvent* event)
{
    // While the vertical bar shows, the wheel scrolls it; otherwise the base handling leaves the
    // event to the parent.
    if (!m_vertical->isHidden())
        QApplication::sendEvent(m_vertical, event);
    else
        QFrame::wheelEvent(event);
}

// ---- page scroller ----

TPageScroller::TPageScroller(QWidget* parent)
    : QWidget(parent)
    , m_first(new QToolButton(this))
    , m_second(new QToolButton(this))
{
    resize(150, 45);
    // Auto-repeat keeps stepping while a button is held; with no focus, a click leaves the focus
    // with the control.
    for (QToolButton* b : { m_first, m_second }) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    // setPosition clamps, so from position 5 a press of the first button goes to 0.
    connect(m_first, &QToolButton::clicked, this, [this] { setPosition(m_position - kScrollStep); });
    connect(m_second, &QToolButton::clicked, this, [this] { setPosition(m_position + kScrollStep); });
    arrange();
}

void TPageScroller::setControl(QWidget* control)
{
    m_control = control;
    // The control is moved into the scroller unless it is already a child, and scrolling restarts
    // from 0.
    if (control && control->parentWidget() != this)
        setParentControl(control, this);
    m_position = 0;
    arrange();
}

int TPageScroller::maxPosition() const
{
    if (!m_control || !ownVisible(m_control))
        return 0;
    // The control's length along the axis minus the room inside the margins: horizontal, width
    // 300, in a scroller 150 wide with margin 5 gives 160.
    const int length = vertical ? m_control->height() : m_control->width();
    const int room = (vertical ? height() : width()) - 2 * margin;
    return std::max(0, length - room);
}

void TPageScroller::setPosition(int value)
{
    // OnScroll is raised only when the clamped value differs from the current one.
    const int clamped = std::clamp(value, 0, maxPosition());
    if (clamped == m_position)
        return;
    m_position = clamped;
    arrange();
    raiseEvent(this, "OnScroll");
}

int TPageScroller::buttonState(int button) const
{
    // 0 is the first button; any other value is the second.
    const QToolButton* b = button == 0 ? m_first : m_second;
    if (b->isHidden())
        return Invisible;
    return b->isDown() ? Depressed : Normal;
}

void TPageScroller::arrange()
{
    // Guards against nested calls while the geometry changes below are made.
    if (m_arranging)
        return;
    m_arranging = true;
    m_first->setArrowType(vertical ? Qt::UpArrow : Qt::LeftArrow);
    m_second->setArrowType(vertical ? Qt::DownArrow : Qt::RightArrow);
    // Sizes may have changed since the position was set, so it is clamped again.
    m_position = std::clamp(m_position, 0, maxPosition());
    if (m_control) {
        // The control fills the scroller across and keeps its length along.
        QRect r = m_control->geometry();
        // Vertical, margin 2, position 30, width 100: the control goes to (2, -28), 96 wide, and
        // keeps its own height.
        if (vertical)
            r = QRect(margin, margin - m_position, width() - 2 * margin, r.height());
        else
            r = QRect(margin - m_position, margin, r.width(), height() - 2 * margin);
        m_control->setGeometry(r);
    }
    // Each button shows only when there is room to scroll in its direction: at 0, only the second
    // one shows.
    const bool scrolls = maxPosition() > 0;
    m_first->setVisible(scrolls && m_position > 0);
    m_second->setVisible(scrolls && m_position < maxPosition());
    if (vertical) {
        // The buttons lie over the scroller's ends, above the control.
        m_first->setGeometry(0, 0, width(), buttonSize);
        m_second->setGeometry(0, height() - buttonSize, width(), buttonSize);
    } else {
        m_first->setGeometry(0, 0, buttonSize, height());
        m_second->setGeometry(width() - buttonSize, 0, buttonSize, height());
    }
    m_first->raise();
    m_second->raise();
    m_arranging = false;
}

// ---- tables ----

void declareScrollBoxClasses()
{
    ClassInfo& box = declareClassInfo("TScrollBox", "TScrollingWinControl", Binding::QObject, &TScrollBox::staticMetaObject);
    box.createComponent = [](QObject*) -> QObject* { return new TScrollBox; };
    box.acceptsControls = true;
    // Descendants without the box's own bars (the print preview) use their whole area.
    box.clientRect = [](const QWidget& w) {
        const auto* b = qobject_cast<const TScrollBox*>(&w);
        return b ? b->viewRect() : w.rect();
    };
    box.arrangeChildren = [](QWidget& w) {
        if (auto* b = qobject_cast<TScrollBox*>(&w))
            b->updateScrollBars();
    };
    {
        ClassInfo own;
        ClassBuilder<TScrollBox> b(own);
        // Changing AutoScroll reruns updateScrollBars, so the bars show or hide at once.
        b.boolean("AutoScroll", [](TScrollBox& s) { return s.autoScroll; },
            [](TScrollBox& s, bool v) {
                s.autoScroll = v;
                s.updateScrollBars();
            });
        publishInOrder(box,
            "Align Anchors AutoScroll AutoSize BevelEdges BevelInner BevelOuter BevelKind BevelWidth BiDiMode "
            "BorderStyle Constraints DockSite DragCursor DragKind DragMode Enabled Color Ctl3D Font ParentBiDiMode "
            "ParentBackground ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint TabOrder TabStop "
            "Visible OnCanResize OnClick OnConstrainedResize OnContextPopup OnDblClick OnDockDrop OnDockOver "
            "OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnGetSiteInfo OnMouseDown OnMouseMove "
            "OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnResize OnStartDock OnStartDrag OnUnDock",
            &own);
    }

    // soHorizontal is 0 and soVertical is 1, matching the vertical flag.
    const TypeInfo& orientation = enumType("TPageScrollerOrientation", { "soHorizontal", "soVertical" });
    ClassInfo& scroller
        = declareClassInfo("TPageScroller", "TWinControl", Binding::QObject, &TPageScroller::staticMetaObject);
    scroller.createComponent = [](QObject*) -> QObject* { return new TPageScroller; };
    scroller.acceptsControls = true;
    scroller.arrangeChildren = [](QWidget& w) {
        if (auto* s = qobject_cast<TPageScroller*>(&w))
            s->arrange();
    };
    {
        ClassInfo own;
        ClassBuilder<TPageScroller> b(own);
        b.stored("AutoScroll", tBoolean())
            .integer("ButtonSize", [](TPageScroller& s) { return s.buttonSize; },
                [](TPageScroller& s, int v) {
                    // Negative sizes become 0, and the layout is redone.
                    s.buttonSize = std::max(0, v);
                    s.arrange();
                })
            .object("Control", "TWinControl", [](TPageScroller& s) { return ObjectRef(s.control()); },
                [](TPageScroller& s, const ObjectRef& v) {
                    QWidget* w = v.as<QWidget>();
                    // Only a control of the scroller's own, not the scroller or a window.
                    if (w && (w == &s || w->isWindow() || w->isAncestorOf(&s)))
                        throw EPropertyError("The control cannot be scrolled by this scroller");
                    s.setControl(w);
                })
            .integer("Margin", [](TPageScroller& s) { return s.margin; },
                [](TPageScroller& s, int v) {
                    s.margin = std::max(0, v);
                    s.arrange();
                })
            .ord("Orientation", orientation, [](TPageScroller& s) { return int64_t(s.vertical); },
                [](TPageScroller& s, int64_t v) {
                    // Any value other than 1 means horizontal.
                    s.vertical = v == 1;
                    s.arrange();
                })
            .integer("Position", [](TPageScroller& s) { return s.position(); },
                [](TPageScroller& s, int v) { s.setPosition(v); });
        publishInOrder(scroller,
            "Align Anchors AutoScroll BorderWidth ButtonSize Color Constraints Control DragCursor DragKind DragMode "
            "Enabled Font Margin Orientation ParentColor ParentFont ParentShowHint PopupMenu Position ShowHint "
            "TabOrder TabStop Visible OnClick OnContextPopup OnDragDrop OnDragOver OnEndDrag OnEnter OnExit "
            "OnMouseDown OnMouseMove OnMouseUp OnResize OnScroll:TPageScrollEvent OnStartDrag",
            &own);
    }
}

} // namespace ql::comp
