/*
 * Implements TShape, a widget that owns a brush object and a pen object, repaints whenever either
 * one reports a change or the shape type changes, and draws its outline in paintEvent from the pen
 * width and its own size. declareShapeClasses first makes sure the brush and pen classes are
 * declared. It then registers TShape and the TShapeType enum with the script host, and publishes
 * Brush, Pen and Shape alongside the inherited control properties and events.
 */
#include "Shapes.h"

#include "BrushPen.h"
#include "Controls.h"
#include "PropAccess.h"

#include <QPainter>

namespace ql::comp {

TShape::TShape(QWidget* parent)
    : QWidget(parent)
    , m_brush(new TBrushObject)
    , m_pen(new TPenObject)
{
    resize(65, 65);
    setFocusPolicy(Qt::NoFocus);
    // A change to either object, from its own properties or from an Assign, schedules a repaint.
    // The destructor deletes both objects, and with them these callbacks that capture this.
    m_brush->OnChange = [this] { update(); };
    m_pen->OnChange = [this] { update(); };
}

TShape::~TShape()
{
    delete m_brush;
    delete m_pen;
}

void TShape::setShape(int value)
{
    // Setting the same shape again skips the repaint.
    if (m_shape == value)
        return;
    m_shape = value;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    // The platform's geometry: the outline's middle runs half a pen inside the bounds; squares
    // and circles take the shorter side, centred.
    const int penWidth = m_pen->style() == psClear ? 0 : m_pen->width();
    // Example with a 65x65 shape: pen width 3 gives x=y=1 and w=h=63, so the outline's middle runs
    // from 1 to 62. A clear pen counts as width 0, so w=h=65 and then drops to 64.
    int x = penWidth / 2, y = x;
    int w = width() - penWidth + 1, h = height() - penWidth + 1;
    if (penWidth == 0) {
        --w;
        --h;
    }
    const int s = std::min(w, h);
    // Example: a 100x60 square with pen width 1 gives w=100, h=60 and s=60, so x moves to 20 and
    // the square is 60x60, centred horizontally.
    if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = s;
        h = s;
    }
    // Nothing is drawn when the pen is wider than the widget. Example: width 2 with pen 5 gives
    // w=-2.
    if (w <= 0 || h <= 0)
        return;
    QPainter p(this);
    // Antialiasing is on only for stRoundRect and the values after it: rounded shapes and
    // ellipses. Rectangles and squares stay pixel-aligned.
    p.setRenderHint(QPainter::Antialiasing, m_shape >= stRoundRect);
    p.setPen(m_pen->toQPen());
    p.setBrush(m_brush->toQBrush());
    // Qt's outlines cover one pixel more than the rectangle's size.
    const QRectF r(x, y, w - 1, h - 1);
    switch (m_shape) {
    case stRoundRect:
    case stRoundSquare:
        // The corner radius is an eighth of the shorter side. For example, s=64 gives 8-pixel
        // corners.
        p.drawRoundedRect(r, s / 8.0, s / 8.0);
        break;
    case stEllipse:
    case stCircle:
        p.drawEllipse(r);
        break;
    // stRectangle, stSquare and any value outside the enum draw a plain rectangle.
    default:
        p.drawRect(r);
    }
}

void declareShapeClasses()
{
    declareBrushPenClasses();
    ClassInfo& shape = declareClassInfo("TShape", "TGraphicControl", Binding::QObject, &TShape::staticMetaObject);
    shape.createComponent = [](QObject*) -> QObject* { return new TShape; };
    const TypeInfo& shapeType = enumType(
        "TShapeType", { "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle" });
    ClassInfo own;
    ClassBuilder<TShape> b(own);
    // Brush and Pen setters copy into the shape's own objects through Assign, so the objects the
    // shape paints with are never swapped.
    b.object("Brush", "TBrush", [](TShape& s) { return ObjectRef(&s.brush()); },
         [](TShape& s, const ObjectRef& v) { s.brush().Assign(v); })
        .object("Pen", "TPen", [](TShape& s) { return ObjectRef(&s.pen()); },
            [](TShape& s, const ObjectRef& v) { s.pen().Assign(v); })
        .ord("Shape", shapeType, [](TShape& s) { return int64_t(s.shape()); },
            [](TShape& s, int64_t v) { s.setShape(int(v)); });
    publishInOrder(shape,
        "Align Anchors Brush Constraints DragCursor DragKind DragMode Enabled ParentShowHint Pen Shape ShowHint "
        "Visible OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove OnMouseUp "
        "OnStartDock OnStartDrag",
        &own);
}

} // namespace ql::comp
