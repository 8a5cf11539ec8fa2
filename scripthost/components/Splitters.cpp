/*
 * Implements TSplitter's drag. A left-button press finds the neighbour touching the splitter on
 * its aligned side and works out the largest size the parent can give it. Each move computes a
 * clamped size and reports it through OnCanResize, then either resizes the neighbour at once or
 * moves a dark preview line inside the parent. Release applies the last size and deletes the line.
 * applySize raises OnMoved only when the size really changes. declareSplitterClasses registers the
 * class, wraps the shared Align property so the cursor follows the orientation, and adds AutoSnap,
 * Beveled, MinSize and ResizeStyle.
 */
#include "Splitters.h"

#include "Component.h"
#include "Controls.h"
#include "PropAccess.h"

#include <QMouseEvent>
#include <QPainter>

namespace ql::comp {

namespace {

constexpr int kHSplitCursor = -14; // crHSplit
constexpr int kVSplitCursor = -15; // crVSplit

// Wraps an int as a script value for event arguments.
ql::Variant number(int v)
{
    return ql::Variant::fromInt(v);
}

} // namespace

TSplitter::TSplitter(QWidget* parent)
    : QWidget(parent)
{
    resize(3, 100);
    setFocusPolicy(Qt::NoFocus);
    // Its own resizes are no request to size a neighbour: OnCanResize is the drag's.
    setProperty("qlOwnCanResize", true);
}

bool TSplitter::horizontal() const
{
    const int a = alignOf(this);
    return a == alLeft || a == alRight;
}

QWidget* TSplitter::findNeighbour() const
{
    QWidget* parent = parentControl(this);
    if (!parent)
        return nullptr;
    const int a = alignOf(this);
    // The probe point is one pixel outside the splitter on its aligned side. Example: a
    // right-aligned splitter at x=100, 3 wide, probes x=103.
    QPoint p = geometry().topLeft();
    switch (a) {
    case alLeft: p.rx() -= 1; break;
    case alRight: p.rx() += width(); break;
    case alTop: p.ry() -= 1; break;
    case alBottom: p.ry() += height(); break;
    default: return nullptr;
    }
    // The first sibling in child order that contains the probe wins. Windows, hidden or disabled
    // widgets, and widgets without component state are never picked.
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == this || w->isWindow() || !ownVisible(w) || !ownEnabled(w) || !findComponentState(w))
            continue;
        QRect r = w->geometry();
        // A neighbour sized to nothing still touches the splitter.
        if (r.width() == 0)
            (a == alTop || a == alLeft) ? r.setLeft(r.left() - 1) : r.setRight(r.right() + 1);
        if (r.height() == 0)
            (a == alTop || a == alLeft) ? r.setTop(r.top() - 1) : r.setBottom(r.bottom() + 1);
        // Example: a left-aligned splitter at x=100 probes x=99. A zero-width neighbour at x=100
        // has left 100 and right 99; widening its left to 99 makes it one pixel wide, and it then
        // contains the probe.
        if (r.contains(p))
            return w;
    }
    return nullptr;
}

int TSplitter::sizeFor(QPoint globalPos) const
{
    const int a = alignOf(this);
    // The distance comes from global positions, so a splitter that moves during a live resize does
    // not skew it. Example: left-aligned, start 150, mouse moved 40 right gives 190;
    // right-aligned, the same move gives 110. The result is clamped to minSize..m_maxSize, and
    // minSize wins if the two cross.
    const QPoint delta = globalPos - m_downPos;
    int s = m_startSize;
    switch (a) {
    case alLeft: s += delta.x(); break;
    case alRight: s -= delta.x(); break;
    case alTop: s += delta.y(); break;
    case alBottom: s -= delta.y(); break;
    default: break;
    }
    return std::max(minSize, std::min(s, m_maxSize));
}

void TSplitter::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_neighbour = findNeighbour();
    if (!m_neighbour)
        return;
    QWidget* parent = parentControl(this);
    // What the parent leaves for the neighbour: its client size less every other control
    // aligned on the same axis, less the minimum the rest keeps.
    const bool h = horizontal();
    // Every visible control on the same axis is subtracted, the neighbour and this splitter
    // included, and the neighbour's own size is added back below. Example: client width 500,
    // minSize 30, neighbour 150, splitter 3 and a right panel 100 give 470-253+150 = 367.
    m_maxSize = (h ? alignRect(parent).width() : alignRect(parent).height()) - minSize;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !ownVisible(w))
            continue;
        const int a = alignOf(w);
        if (h ? (a == alLeft || a == alRight) : (a == alTop || a == alBottom))
            m_maxSize -= h ? w->width() : w->height();
    }
    m_startSize = h ? m_neighbour->width() : m_neighbour->height();
    m_maxSize += m_startSize;
    m_downPos = event->globalPosition().toPoint();
    // Both start at the current size, so a release without a move applies nothing, because
    // applySize skips a size equal to m_oldSize.
    m_oldSize = m_startSize;
    m_newSize = m_startSize;
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Moves do nothing unless a press found a neighbour and the left button is still held.
    if (!m_neighbour || !(event->buttons() & Qt::LeftButton))
        return;
    int size = sizeFor(event->globalPosition().toPoint());
    // The OnCanResize handler runs script, which may delete the splitter or the neighbour; the
    // guards stop the drag if either is gone.
    QPointer<TSplitter> alive(this);
    raiseEvent(this, "OnCanResize", { number(size) });
    if (!alive || !m_neighbour)
        return;
    // sizeFor never returns less than minSize, so with AutoSnap reaching the minimum collapses the
    // neighbour. Example: MinSize 30, a drag to 20 is clamped to 30 and then snapped to 0.
    if (autoSnap && size <= minSize)
        size = 0;
    m_newSize = size;
    // rsUpdate resizes on every move, and rsLine and rsPattern show the line. rsNone shows
    // nothing, but the release still applies m_newSize.
    if (resizeStyle == rsUpdate)
        applySize(size);
    else if (resizeStyle != rsNone)
        showLine(size);
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // m_line is a QPointer, so it becomes null here and the next drag builds a fresh line.
    delete m_line;
    if (m_neighbour)
        applySize(m_newSize);
    m_neighbour = nullptr;
}

void TSplitter::applySize(int size)
{
    // A vanished neighbour, a negative size or an unchanged size leaves the bounds and OnMoved
    // alone.
    if (!m_neighbour || size < 0 || size == m_oldSize)
        return;
    QRect r = controlBounds(m_neighbour);
    switch (alignOf(this)) {
    case alLeft: r.setWidth(size); break;
    case alTop: r.setHeight(size); break;
    // The right or bottom edge stays fixed. Example: right edge 299 and size 100 put the left edge
    // at 200.
    case alRight: r.setLeft(r.right() + 1 - size); break;
    case alBottom: r.setTop(r.bottom() + 1 - size); break;
    default: return;
    }
    setControlBounds(m_neighbour, r);
    m_oldSize = size;
    raiseEvent(this, "OnMoved");
}

void TSplitter::showLine(int size)
{
    QWidget* parent = parentControl(this);
    if (!parent || !m_neighbour)
        return;
    if (!m_line) {
        // The line is a child of the parent, made on the first preview. It lets mouse events pass
        // through and is filled dark grey.
        m_line = new QWidget(parent);
        m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_line->setAutoFillBackground(true);
        QPalette p = m_line->palette();
        p.setColor(QPalette::Window, QColor(64, 64, 64));
        m_line->setPalette(p);
    }
    // Where the splitter would stand after the drag.
    const QRect n = m_neighbour->geometry();
    QRect r = geometry();
    switch (alignOf(this)) {
    // Example: a neighbour with left 0 and size 180 puts a left-aligned splitter's line at x=180.
    // A neighbour with right edge 499 and size 100 puts a right-aligned one's right edge at 399.
    case alLeft: r.moveLeft(n.left() + size); break;
    case alRight: r.moveRight(n.right() - size); break;
    case alTop: r.moveTop(n.top() + size); break;
    case alBottom: r.moveBottom(n.bottom() - size); break;
    default: break;
    }
    m_line->setGeometry(r);
    // Raised so sibling controls do not cover the preview.
    m_line->raise();
    m_line->show();
}

void TSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!beveled)
        return;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // The light edge is drawn on the left or top and the dark edge on the right or bottom. Lines
    // run vertically for left- and right-aligned splitters, and horizontally otherwise.
    p.setPen(palette().color(QPalette::Light));
    horizontal() ? p.drawLine(r.topLeft(), r.bottomLeft()) : p.drawLine(r.topLeft(), r.topRight());
    p.setPen(palette().color(QPalette::Dark));
    horizontal() ? p.drawLine(r.topRight(), r.bottomRight()) : p.drawLine(r.bottomLeft(), r.bottomRight());
}

void declareSplitterClasses()
{
    ClassInfo& splitter
        = declareClassInfo("TSplitter", "TGraphicControl", Binding::QObject, &TSplitter::staticMetaObject);
    splitter.createComponent = [](QObject*) -> QObject* { return new TSplitter; };
    const TypeInfo& resizeStyle = enumType("TResizeStyle", { "rsNone", "rsLine", "rsUpdate", "rsPattern" });
    ClassInfo own;
    ClassBuilder<TSplitter> b(own);
    const PropInfo* align = controlProperty("Align");
    // A copy of the shared Align property whose setter is wrapped below; only this class's table
    // gets it.
    PropInfo alignProp = *align;
    // Top and bottom splitters size heights: their cursor says so.
    alignProp.set = [set = align->set](const ObjectRef& r, const PropValue& v) {
        set(r, v);
        // A cursor the script chose stays.
        const int64_t cursor = GetPropValue(r, "Cursor").toInt64();
        // Example: a splitter still on the default horizontal split cursor that is set to alTop
        // gets the vertical one. A splitter whose Cursor a script set to anything else keeps it.
        if (r.as<TSplitter>() && (cursor == 0 || cursor == kHSplitCursor || cursor == kVSplitCursor))
            SetPropValue(r, "Cursor", ql::Variant::fromInt(v.ord == alTop || v.ord == alBottom ? kVSplitCursor : kHSplitCursor));
    };
    b.add(alignProp)
        .boolean("AutoSnap", [](TSplitter& s) { return s.autoSnap; }, [](TSplitter& s, bool v) { s.autoSnap = v; })
        .boolean("Beveled", [](TSplitter& s) { return s.beveled; },
            [](TSplitter& s, bool v) {
                s.beveled = v;
                // Repaints so the bevel appears or disappears at once.
                s.update();
            })
        .integer("MinSize", [](TSplitter& s) { return s.minSize; }, [](TSplitter& s, int v) { s.minSize = std::max(1, v); })
        .ord("ResizeStyle", resizeStyle, [](TSplitter& s) { return int64_t(s.resizeStyle); },
            [](TSplitter& s, int64_t v) { s.resizeStyle = int(v); });
    // New splitters start left-aligned, which matches the Cursor=-14 default published below.
    splitter.initialValues = { { "Align", ql::Variant::fromInt(alLeft) } };
    publishInOrder(splitter,
        "Align=alLeft AutoSnap Beveled Color Constraints Cursor=-14 Height MinSize ParentColor ResizeStyle Visible "
        "Width OnCanResize OnMoved OnPaint",
        &own);
}

} // namespace ql::comp
