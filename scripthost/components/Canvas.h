#pragma once
// The drawing surface of owner-drawn controls and bitmaps: a canvas with its brush, pen and font
// that draws through the painter of the paint in progress, or into the image it is attached to
// (a bitmap's). A control's canvas between paints, and a canvas made on its own, have no
// surface: drawing is dropped, while measuring still works with the font.
#include "BrushPen.h"
#include "Graphics.h"
#include "ObjectRef.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace ql::comp {

class TCanvasObject : public TPersistent {
public:
    TCanvasObject();
    ~TCanvasObject() override;
    const ClassInfo& scriptClass() const override;

    TBrushObject& brush() { return m_brush; }
    TPenObject& pen() { return m_pen; }
    TFontObject& font() { return m_font; }
    int copyMode = 13369376; // cmSrcCopy

    // Draws through painter until unbound; the painter's state is the caller's again after.
    void bind(QPainter* painter);
    void unbind();
    // Draws into image, call by call, while no paint is bound; changed runs after every drawing.
    void attachImage(QImage* image, std::function<void()> changed);
    bool hasSurface() const { return m_painter || (m_image && !m_image->isNull()); }
    // The pixels drawn so far, for copying and filling from: an attached image's, or those a
    // paint in progress has drawn into the window's image; null without a surface.
    QImage pixels() const;

    void fillRect(const QRect& r);
    void frameRect(const QRect& r);
    void drawFocusRect(const QRect& r);
    void rectangle(const QRect& r);
    void ellipse(const QRect& r);
    void roundRect(const QRect& r, int cornerWidth, int cornerHeight);
    void moveTo(QPoint p) { m_penPos = p; }
    void lineTo(QPoint p);
    void polygon(const std::vector<QPoint>& points);
    void polyline(const std::vector<QPoint>& points);
    // Parts of the ellipse in r, counter-clockwise from the ray towards start to the ray towards
    // end: the curve, the curve closed by its chord, the slice closed at the centre.
    void arc(const QRect& r, QPoint start, QPoint end);
    void chord(const QRect& r, QPoint start, QPoint end);
    void pie(const QRect& r, QPoint start, QPoint end);
    // Cubic curves: a start point and three points a curve; the "to" form starts at the pen
    // position and leaves the pen at the last end point. Points left over draw nothing.
    void polyBezier(const std::vector<QPoint>& points);
    void polyBezierTo(const std::vector<QPoint>& points);
    void draw(QPoint at, const QImage& image);
    void stretchDraw(const QRect& r, const QImage& image);
    // Part src of source stretched into dest, combined as CopyMode says.
    void copyRect(const QRect& dest, const QImage& source, const QRect& src);
    // Part src of bitmap stretched into dest, its pixels of colour showing the brush instead.
    void brushCopy(const QRect& dest, const QImage& bitmap, const QRect& src, int32_t colour);
    enum class FillStyle { Surface, Border };
    // Fills with the brush from at: the touching pixels of colour (Surface), or every touching
    // pixel up to a border of colour (Border). Needs pixels to read (see pixels).
    void floodFill(QPoint at, int32_t colour, FillStyle style);
    void textOut(QPoint p, const QString& text);
    // The text at p, clipped to the rectangle.
    void textRect(const QRect& r, QPoint p, const QString& text);
    int textWidth(const QString& text) const;
    int textHeight(const QString& text) const;
    QPoint penPos() const { return m_penPos; }
    // The size of a text in the canvas's font, in pixels.
    QSize textExtent(const QString& text) const;
    // Painting has a surface only while bound to a paint.
    bool handleAllocated() const { return hasSurface(); }
    // The lock that drawing threads of the platform take; counted, never blocking here.
    void lock() { ++m_locks; }
    void unlock() { m_locks = m_locks > 0 ? m_locks - 1 : 0; }
    bool tryLock();
    int lockCount() const { return m_locks; }

    // Ends the drawing into an attached image and tells its owner.
    void finishDrawing();

private:
    // The painter set up with the pen and brush (either may be none); nullptr without a surface.
    QPainter* prepared(bool withPen, bool withBrush);
    QPainter* surfacePainter();
    enum class ArcPart { Arc, Chord, Pie };
    void drawArcPart(ArcPart part, const QRect& r, QPoint start, QPoint end);

    TBrushObject m_brush;
    TPenObject m_pen;
    TFontObject m_font;
    QPainter* m_painter = nullptr;
    QImage* m_image = nullptr;
    std::function<void()> m_imageChanged;
    std::unique_ptr<QPainter> m_imagePainter;
    QPoint m_penPos;
    int m_locks = 0;
};

// Scripts name it TCanvas.
using TCanvas = TCanvasObject;

// The canvas of a control, made on first use with the control's font.
TCanvasObject& controlCanvas(QWidget* control);

// Binds a control's canvas to a painter for the life of the scope, the brush and font preset as
// the platform presets them for an owner-drawn item: the highlight colours when selected, else
// the control's own.
class CanvasPaintScope {
public:
    CanvasPaintScope(QWidget* control, QPainter* painter, bool selected);
    ~CanvasPaintScope();
    CanvasPaintScope(const CanvasPaintScope&) = delete;
    CanvasPaintScope& operator=(const CanvasPaintScope&) = delete;

private:
    TCanvasObject& m_canvas;
};

// Declares TCanvas (and TBrush and TPen when not yet declared).
void declareCanvasClasses();

} // namespace ql::comp
