/*
 * Carries out script drawing on a TCanvasObject, either through the QPainter of a paint in
 * progress or into an attached QImage. Each drawing method raises OnChanging and OnChange through
 * a CanvasChange guard, and asks prepared() for a painter loaded with the canvas's pen, brush and
 * font. When prepared() finds no surface it returns nullptr, so the drawing is skipped but
 * pen-position updates still happen. pixels() reads back what has been drawn so far, which lets
 * floodFill compute its region on the CPU and then paint it as a masked layer. CanvasPaintScope
 * binds a control's canvas for the length of one owner-drawn paint.
 */
#include "Canvas.h"

#include "Bitmaps.h"
#include "BrushPen.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"
#include "PersistentEvents.h"
#include "TypeInfo.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QtMath>

#include <cmath>

namespace ql::comp {

namespace {

constexpr ql::TColor kHighlight = ql::SystemColor(13);
constexpr ql::TColor kHighlightText = ql::SystemColor(14);

// Maps a script brush style to a Qt brush style. Index 1 maps to Qt::NoBrush, which is why the
// drawing methods test m_brush.style() != 1 to decide whether to fill. Out-of-range styles become
// solid.
Qt::BrushStyle qtBrushStyle(int style)
{
    static constexpr Qt::BrushStyle styles[] = { Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
        Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
    return style >= 0 && style < 8 ? styles[style] : Qt::SolidPattern;
}

// Maps a script pen style to a Qt pen style. Index 5 maps to Qt::NoPen, which prepared() checks
// directly. Out-of-range styles become solid.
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
    // Example: a 10-wide rectangle at x 0 becomes width 9. Qt strokes an integer rectangle one
    // pixel wider than its width, so the outline covers x 0 to 9, inside the script's rectangle.
    return QRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

// Every drawing raises OnChanging before and OnChange after it, surface or not; a drawing into
// an attached image is finished first.
class CanvasChange {
public:
    explicit CanvasChange(TCanvasObject* canvas)
        : m_canvas(canvas)
    {
        raisePersistentEvent(m_canvas, "OnChanging");
    }
    // finishDrawing runs before OnChange, so an image owner's changed callback has run before
    // handlers see the event. The destructor also runs on the methods' early returns, so OnChange
    // fires even when nothing was drawn.
    ~CanvasChange()
    {
        m_canvas->finishDrawing();
        raisePersistentEvent(m_canvas, "OnChange");
    }
    CanvasChange(const CanvasChange&) = delete;
    CanvasChange& operator=(const CanvasChange&) = delete;

private:
    TCanvasObject* m_canvas;
};

} // namespace

const ClassInfo& TCanvasObject::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TCanvas");
    return *cls;
}

TCanvasObject::TCanvasObject() = default;

TCanvasObject::~TCanvasObject() = default;

// The previous painter is restored before the switch and the new one is saved, so pen, brush, font
// and clip changes made by drawing are undone at unbind.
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

void TCanvasObject::attachImage(QImage* image, std::function<void()> changed)
{
    m_image = image;
    m_imageChanged = std::move(changed);
}

namespace {

// What a paint has drawn so far, read from the image it draws into (the window's backing store)
// when it draws into one, as an image whose pixel (x, y) is the canvas's point (x, y) up to the
// far corner of the painted area; null when the paint's device holds no readable pixels.
QImage paintedPixels(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    const QImage& drawn = *static_cast<QImage*>(device);
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale)
        return {};
    // The painter's window mapped back through the inverse world transform gives the painted area
    // in canvas coordinates. The returned image starts at the canvas origin so that the indices
    // line up with canvas points.
    const QRect area = painter.transform().inverted().mapRect(painter.window());
    const QRect canvas(QPoint(0, 0), area.bottomRight());
    if (canvas.isEmpty())
        return {};
    const QRect source = toDevice.mapRect(canvas);
    QImage pixels = drawn.copy(source);
    // Example: with a device transform scaling by 2, a 100x50 canvas copies a 200x100 source,
    // which is scaled back to 100x50.
    if (pixels.size() != canvas.size())
        pixels = pixels.scaled(canvas.size());
    return pixels.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage TCanvasObject::pixels() const
{
    if (m_painter)
        return paintedPixels(*m_painter);
    return m_image ? *m_image : QImage();
}

// A bound paint takes priority over an attached image. The image painter is made lazily and lives
// until finishDrawing, which every CanvasChange calls, so each drawing opens and closes it.
QPainter* TCanvasObject::surfacePainter()
{
    if (m_painter)
        return m_painter;
    if (!m_image || m_image->isNull())
        return nullptr;
    if (!m_imagePainter) {
        // Qt paints on neither indexed nor one-bit images.
        const QImage::Format f = m_image->format();
        // The converted image replaces the owner's image in place, so after the first drawing the
        // owner holds an RGB32 or ARGB32 image.
        if (f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB)
            *m_image = m_image->convertToFormat(m_image->hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        m_imagePainter = std::make_unique<QPainter>(m_image);
        // A painter that failed to begin is dropped, so that the next call tries again rather than
        // drawing through an inactive painter.
        if (!m_imagePainter->isActive()) {
            m_imagePainter.reset();
            return nullptr;
        }
    }
    return m_imagePainter.get();
}

void TCanvasObject::finishDrawing()
{
    if (!m_imagePainter)
        return;
    m_imagePainter.reset();
    if (m_imageChanged)
        m_imageChanged();
}

QPainter* TCanvasObject::prepared(bool withPen, bool withBrush)
{
    QPainter* painter = surfacePainter();
    if (!painter)
        return nullptr;
    // Pen width is kept at 1 or more. Miter joins keep rectangle and polygon corners square.
    if (withPen && m_pen.style() != 5) {
        QPen pen(toQColor(m_pen.color()), std::max(1, m_pen.width()), qtPenStyle(m_pen.style()));
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
    } else {
        painter->setPen(Qt::NoPen);
    }
    painter->setBrush(withBrush ? qtBrush(m_brush) : QBrush(Qt::NoBrush));
    // The font is reloaded on every drawing so that changes made to the Font property since the
    // last call take effect.
    painter->setFont(m_font.value().ToQFont());
    return painter;
}

void TCanvasObject::fillRect(const QRect& r)
{
    const CanvasChange change(this);
    // fillRect fills r exactly, without drawnRect, because fills have no stroke to shrink for.
    if (QPainter* p = prepared(false, true); p && m_brush.style() != 1)
        p->fillRect(r, qtBrush(m_brush));
}

void TCanvasObject::frameRect(const QRect& r)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        // The frame is drawn in the brush colour, one pixel wide, whatever the pen is.
        p->setPen(QPen(toQColor(m_brush.color()), 1));
        p->drawRect(drawnRect(r));
    }
}

void TCanvasObject::drawFocusRect(const QRect& r)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        // A dotted one-pixel outline in the font's colour.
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
    // Example: cornerWidth 20 and cornerHeight 10 are full corner-ellipse sizes; Qt takes radii,
    // so 10 and 5.
    if (QPainter* p = prepared(true, m_brush.style() != 1))
        p->drawRoundedRect(drawnRect(r), cornerWidth / 2.0, cornerHeight / 2.0);
}

void TCanvasObject::lineTo(QPoint to)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(true, false))
        p->drawLine(m_penPos, to);
    // The pen position moves even when there is no surface and nothing is drawn.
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

namespace {

// The parametric angle, counter-clockwise from three o'clock, of the ray from the ellipse's
// centre towards p: where that ray meets the ellipse.
double ellipseAngleTowards(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    // Offsets are divided by the half-axes so the angle is parametric rather than geometric. y is
    // negated because screen y grows downward. Example: a box centred at (100,50) with half-axes
    // 100 and 50, and p = (100,0), gives atan2(1, 0) = 90 degrees.
    return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / (box.height() / 2), (p.x() - c.x()) / (box.width() / 2)));
}

} // namespace

void TCanvasObject::drawArcPart(ArcPart part, const QRect& r, QPoint start, QPoint end)
{
    const CanvasChange change(this);
    const QRectF box(drawnRect(r));
    // This returns after OnChanging; the guard still raises OnChange.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const double from = ellipseAngleTowards(box, start);
    // Example: from 90 and end at 0 give -90, which becomes 270, the long way round
    // counter-clockwise.
    double span = ellipseAngleTowards(box, end) - from;
    // The same ray twice is the whole ellipse.
    while (span <= 0)
        span += 360;
    // Qt takes arc angles in sixteenths of a degree.
    const int a16 = qRound(from * 16), span16 = qRound(span * 16);
    QPainter* p = prepared(true, part != ArcPart::Arc && m_brush.style() != 1);
    if (!p)
        return;
    if (part == ArcPart::Arc)
        p->drawArc(box, a16, span16);
    else if (part == ArcPart::Chord)
        p->drawChord(box, a16, span16);
    else
        p->drawPie(box, a16, span16);
}

void TCanvasObject::arc(const QRect& r, QPoint start, QPoint end)
{
    drawArcPart(ArcPart::Arc, r, start, end);
}

void TCanvasObject::chord(const QRect& r, QPoint start, QPoint end)
{
    drawArcPart(ArcPart::Chord, r, start, end);
}

void TCanvasObject::pie(const QRect& r, QPoint start, QPoint end)
{
    drawArcPart(ArcPart::Pie, r, start, end);
}

void TCanvasObject::polyBezier(const std::vector<QPoint>& points)
{
    const CanvasChange change(this);
    // One curve needs a start point and three more. Returning here still raises both events.
    if (points.size() < 4)
        return;
    QPainterPath path(points[0]);
    // Points 1 to 3, 4 to 6 and so on each add a curve. Example: 6 points draw one curve and the
    // last two are ignored.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (QPainter* p = prepared(true, false))
        p->drawPath(path);
}

void TCanvasObject::polyBezierTo(const std::vector<QPoint>& points)
{
    const CanvasChange change(this);
    if (points.size() < 3)
        return;
    QPainterPath path(m_penPos);
    size_t i = 0;
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    // i stops just past the last used triple. Example: 4 points give i = 3, so the pen moves to
    // points[2] and points[3] is ignored.
    m_penPos = points[i - 1];
    if (QPainter* p = prepared(true, false))
        p->drawPath(path);
}

void TCanvasObject::textOut(QPoint at, const QString& text)
{
    const CanvasChange change(this);
    // Measured with the canvas font before prepared(), so the pen still advances when there is no
    // surface.
    const int width = textWidth(text);
    if (QPainter* p = prepared(false, false)) {
        const QFontMetrics metrics(p->font());
        // An opaque brush fills behind the text.
        if (m_brush.style() != 1)
            p->fillRect(QRect(at, QSize(width, metrics.height())), qtBrush(m_brush));
        p->setPen(toQColor(m_font.value().GetColor()));
        // at is the text's top-left, so the baseline sits one ascent lower.
        p->drawText(at + QPoint(0, metrics.ascent()), text);
    }
    m_penPos = at + QPoint(width, 0);
}

void TCanvasObject::textRect(const QRect& r, QPoint at, const QString& text)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        const QFontMetrics metrics(p->font());
        // save/restore undoes the clip after drawing, so later drawings are not clipped to r.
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
    // The height of the font's line, the same for any text.
    return QFontMetrics(m_font.value().ToQFont()).height();
}

namespace {

// How a copied pixel meets the one under it; the copy modes not listed copy.
QPainter::CompositionMode copyModeOperation(int copyMode)
{
    switch (copyMode) {
    case 0x8800C6: // cmSrcAnd
        return QPainter::RasterOp_SourceAndDestination;
    case 0xEE0086: // cmSrcPaint
        return QPainter::RasterOp_SourceOrDestination;
    case 0x660046: // cmSrcInvert
        return QPainter::RasterOp_SourceXorDestination;
    case 0x330008: // cmNotSrcCopy
        return QPainter::RasterOp_NotSource;
    default:
        // Source replaces destination pixels, alpha included.
        return QPainter::CompositionMode_Source;
    }
}

// The pixels to fill from at: those of key that touch it (Surface), or those touching it up to
// a border of key (Border); four neighbours each, as the platform fills.
std::vector<bool> floodRegion(const QImage& pixels, QPoint at, QRgb key, TCanvasObject::FillStyle style)
{
    const int w = pixels.width(), h = pixels.height();
    std::vector<bool> filled(size_t(w) * size_t(h), false);
    auto takes = [&](int x, int y) {
        // Only the RGB parts are compared; alpha is ignored on both sides.
        const bool isKey = (pixels.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF);
        return style == TCanvasObject::FillStyle::Surface ? isKey : !isKey;
    };
    // A start outside the image, or on a pixel that is not taken, gives an all-false region.
    if (!pixels.rect().contains(at) || !takes(at.x(), at.y()))
        return filled;
    // An explicit stack instead of recursion, so large regions cannot overflow the call stack.
    // Pixels are marked when pushed, so each is queued at most once.
    std::vector<QPoint> pending { at };
    filled[size_t(at.y()) * size_t(w) + size_t(at.x())] = true;
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint n = p + step;
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                continue;
            const size_t i = size_t(n.y()) * size_t(w) + size_t(n.x());
            if (!filled[i] && takes(n.x(), n.y())) {
                filled[i] = true;
                pending.push_back(n);
            }
        }
    }
    return filled;
}

} // namespace

void TCanvasObject::draw(QPoint at, const QImage& image)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false))
        p->drawImage(at, image);
}

void TCanvasObject::stretchDraw(const QRect& r, const QImage& image)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false))
        p->drawImage(r, image);
}

void TCanvasObject::copyRect(const QRect& dest, const QImage& source, const QRect& src)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        const QPainter::CompositionMode was = p->compositionMode();
        // The previous mode is restored afterwards so later drawings are not combined by CopyMode.
        p->setCompositionMode(copyModeOperation(copyMode));
        p->drawImage(dest, source, src);
        p->setCompositionMode(was);
    }
}

void TCanvasObject::brushCopy(const QRect& dest, const QImage& bitmap, const QRect& src, int32_t colour)
{
    const CanvasChange change(this);
    if (QPainter* p = prepared(false, false)) {
        if (m_brush.style() != 1)
            p->fillRect(dest, qtBrush(m_brush));
        // The brush is laid first so that it lies under the bitmap part drawn over dest.
        p->drawImage(dest, imageWithoutColor(bitmap.copy(src), colour));
    }
}

void TCanvasObject::floodFill(QPoint at, int32_t colour, FillStyle style)
{
    const CanvasChange change(this);
    const QImage before = pixels();
    // A clear brush or a missing surface fills nothing, though both events still fire.
    if (before.isNull() || m_brush.style() == 1)
        return;
    const std::vector<bool> region = floodRegion(before, at, toQColor(ql::TColor(colour)).rgb(), style);
    // The brush over the whole image, kept only where the fill reaches.
    QImage layer(before.size(), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        QPainter onLayer(&layer);
        onLayer.fillRect(layer.rect(), qtBrush(m_brush));
    }
    // Pixels outside the region become fully transparent, so drawing the layer covers only the
    // region and keeps the brush's pattern inside it.
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (!region[size_t(y) * size_t(layer.width()) + size_t(x)])
                line[x] = 0;
    }
    if (QPainter* p = prepared(false, false))
        p->drawImage(0, 0, layer);
}

TCanvasObject& controlCanvas(QWidget* control)
{
    return componentPart<TCanvasObject>(control, "Canvas", [] { return new TCanvasObject; });
}

CanvasPaintScope::CanvasPaintScope(QWidget* control, QPainter* painter, bool selected)
    : m_canvas(controlCanvas(control))
{
    // The control's font is copied on every paint so that the canvas follows changes to it.
    m_canvas.font().Assign(ObjectRef(&controlFont(control)));
    m_canvas.brush().setColor(selected ? kHighlight : controlColor(control));
    // Style 0 is a solid brush, as qtBrushStyle maps it.
    m_canvas.brush().setStyle(0);
    // The highlight text colour is set after the font copy, which would otherwise overwrite it.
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
    // TBrush and TPen come first because the Brush and Pen properties name those classes.
    declareBrushPenClasses();

    ClassInfo& canvasClass = declareClassInfo("TCanvas", "TPersistent", Binding::Persistent);
    canvasClass.createObject = [] { return new TCanvasObject; };
    ClassBuilder<TCanvasObject> canvas(canvasClass);
    // The setters Assign into the canvas's own brush, font and pen, so the objects scripts hold
    // from the getters stay the canvas's.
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
    // Always succeeds, but still counts the lock so that a matching unlock balances it.
    return true;
}

} // namespace ql::comp
