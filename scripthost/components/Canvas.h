#pragma once
// The drawing surface of owner-drawn controls: a canvas with its brush, pen and font that draws
// through the painter of the paint in progress. Between paints (and for a canvas made on its
// own) it has no surface and drawing is dropped, while measuring still works with its font.
#include "BrushPen.h"
#include "Graphics.h"
#include "ObjectRef.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;
class QWidget;

namespace ql::comp {

class TCanvasObject : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;

    TBrushObject& brush() { return m_brush; }
    TPenObject& pen() { return m_pen; }
    TFontObject& font() { return m_font; }
    int copyMode = 13369376; // cmSrcCopy

    // Draws through painter until unbound; the painter's state is the caller's again after.
    void bind(QPainter* painter);
    void unbind();
    bool hasSurface() const { return m_painter != nullptr; }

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

private:
    // The painter set up with the pen and brush (either may be none); nullptr without a surface.
    QPainter* prepared(bool withPen, bool withBrush);

    TBrushObject m_brush;
    TPenObject m_pen;
    TFontObject m_font;
    QPainter* m_painter = nullptr;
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
