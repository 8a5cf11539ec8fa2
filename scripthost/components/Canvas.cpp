#include "Canvas.h"

#include "BrushPen.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"
#include "PersistentEvents.h"
#include "TypeInfo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace ql::comp {

namespace {

constexpr ql::TColor kHighlight = ql::SystemColor(13);
constexpr ql::TColor kHighlightText = ql::SystemColor(14);

Qt::BrushStyle qtBrushStyle(int style)
{
    static constexpr Qt::BrushStyle styles[] = { Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
        Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
    return style >= 0 && style < 8 ? styles[style] : Qt::SolidPattern;
}

Qt::PenStyle qtPenStyle(int style)
{
    static constexpr Qt::PenStyle styles[] = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
        Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine };
    return style >= 0 && style < 7 ? styles[style] : Qt::SolidLine;
}

QBrush qtBrush(const TBrushObject& b)
{
    return QBrush(toQColor(b.color()), qtBrushStyle(b.style()));
}

// The platform's rectangles leave out their right and bottom edges.
QRect drawnRect(const QRect& r)
{
    return QRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

// Every drawing raises OnChanging before and OnChange after it, surface or not.
class CanvasChange {
public:
    explicit CanvasChange(const TCanvasObject* canvas)
        : m_canvas(canvas)
    {
        raisePersistentEvent(m_canvas, "OnChanging");
    }
    ~CanvasChange() { raisePersistentEvent(m_canvas, "OnChange"); }
    CanvasChange(const CanvasChange&) = delete;
    CanvasChange& operator=(const CanvasChange&) = delete;

private:
    const TCanvasObject* m_canvas;
};

} // namespace

const ClassInfo& TCanvasObject::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TCanvas");
    return *cls;
}

void TCanvasObject::bind(QPainter* painter)
{
    if (m_painter)
        m_painter->restore();
    m_painter = painter;
    if (m_painter)
        m_painter->save();
}

void TCanvasObject::unbind()
{
    bind(nullptr);
}

QPainter* TCanvasObject::prepared(bool withPen, bool withBrush)
{
    if (!m_painter)
        return nullptr;
    if (withPen && m_pen.style() != 5) {
        QPen pen(toQColor(m_pen.color()), std::max(1, m_pen.width()), qtPenStyle(m_pen.style()));
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter->setPen(pen);
    } else {
        m_painter->setPen(Qt::NoPen);
    }
    m_painter->setBrush(withBrush ? qtBrush(m_brush) : QBrush(Qt::NoBrush));
    m_painter->setFont(m_font.value().ToQFont());
    return m_painter;
}

void TCanvasObject::fillRect(const QRect& r)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, true); p && m_brush.style() != 1)
        p->fillRect(r, qtBrush(m_brush));
}

void TCanvasObject::frameRect(const QRect& r)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        p->setPen(QPen(toQColor(m_brush.color()), 1));
        p->drawRect(drawnRect(r));
    }
}

void TCanvasObject::drawFocusRect(const QRect& r)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        p->setPen(QPen(toQColor(m_font.value().GetColor()), 1, Qt::DotLine));
        p->drawRect(drawnRect(r));
    }
}

void TCanvasObject::rectangle(const QRect& r)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(true, m_brush.style() != 1))
        p->drawRect(drawnRect(r));
}

void TCanvasObject::ellipse(const QRect& r)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(true, m_brush.style() != 1))
        p->drawEllipse(drawnRect(r));
}

void TCanvasObject::roundRect(const QRect& r, int cornerWidth, int cornerHeight)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(true, m_brush.style() != 1))
        p->drawRoundedRect(drawnRect(r), cornerWidth / 2.0, cornerHeight / 2.0);
}

void TCanvasObject::lineTo(QPoint to)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(true, false))
        p->drawLine(m_penPos, to);
    m_penPos = to;
}

void TCanvasObject::polygon(const std::vector<QPoint>& points)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(true, m_brush.style() != 1))
        p->drawPolygon(points.data(), int(points.size()));
}

void TCanvasObject::polyline(const std::vector<QPoint>& points)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(true, false))
        p->drawPolyline(points.data(), int(points.size()));
}

void TCanvasObject::textOut(QPoint at, const QString& text)
{
    const CanvasChange change(this);
    const int width = textWidth(text);
    if (QPainter* p = prepared(false, false)) {
        const QFontMetrics metrics(p->font());
        // An opaque brush fills behind the text.
        if (m_brush.style() != 1)
            p->fillRect(QRect(at, QSize(width, metrics.height())), qtBrush(m_brush));
        p->setPen(toQColor(m_font.value().GetColor()));
        p->drawText(at + QPoint(0, metrics.ascent()), text);
    }
    m_penPos = at + QPoint(width, 0);
}

void TCanvasObject::textRect(const QRect& r, QPoint at, const QString& text)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        const QFontMetrics metrics(p->font());
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
        if (m_brush.style() != 1)
            p->fillRect(r, qtBrush(m_brush));
        p->setPen(toQColor(m_font.value().GetColor()));
        p->drawText(at + QPoint(0, metrics.ascent()), text);
        p->restore();
    }
}

int TCanvasObject::textWidth(const QString& text) const
{
    return QFontMetrics(m_font.value().ToQFont()).horizontalAdvance(text);
}

int TCanvasObject::textHeight(const QString&) const
{
    return QFontMetrics(m_font.value().ToQFont()).height();
}

TCanvasObject& controlCanvas(QWidget* control)
{
    return componentPart<TCanvasObject>(control, "Canvas", [] { return new TCanvasObject; });
}

CanvasPaintScope::CanvasPaintScope(QWidget* control, QPainter* painter, bool selected)
    : m_canvas(controlCanvas(control))
{
    m_canvas.font().Assign(ObjectRef(&controlFont(control)));
    m_canvas.brush().setColor(selected ? kHighlight : controlColor(control));
    m_canvas.brush().setStyle(0);
    if (selected)
        m_canvas.font().value().SetColor(kHighlightText);
    m_canvas.bind(painter);
}

CanvasPaintScope::~CanvasPaintScope()
{
    m_canvas.unbind();
}

void declareCanvasClasses()
{
    declareBrushPenClasses();

    ClassInfo& canvasClass = declareClassInfo("TCanvas", "TPersistent", Binding::Persistent);
    canvasClass.createObject = [] { return new TCanvasObject; };
    ClassBuilder<TCanvasObject> canvas(canvasClass);
    canvas.object("Brush", "TBrush", [](TCanvasObject& c) { return ObjectRef(&c.brush()); },
              [](TCanvasObject& c, const ObjectRef& v) { c.brush().Assign(v); })
        .integer("CopyMode", [](TCanvasObject& c) { return c.copyMode; }, [](TCanvasObject& c, int v) { c.copyMode = v; })
        .object("Font", "TFont", [](TCanvasObject& c) { return ObjectRef(&c.font()); },
            [](TCanvasObject& c, const ObjectRef& v) { c.font().Assign(v); })
        .object("Pen", "TPen", [](TCanvasObject& c) { return ObjectRef(&c.pen()); },
            [](TCanvasObject& c, const ObjectRef& v) { c.pen().Assign(v); })
        .event("OnChange")
        .event("OnChanging");
}

} // namespace ql::comp

namespace ql::comp {

QSize TCanvasObject::textExtent(const QString& text) const
{
    return QSize(textWidth(text), textHeight(text));
}

bool TCanvasObject::tryLock()
{
    ++m_locks;
    return true;
}

} // namespace ql::comp
