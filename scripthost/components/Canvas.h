#pragma once
// The drawing surface of owner-drawn controls: a canvas with its brush, pen and font that draws
// through the painter of the paint in progress. Between paints (and for a canvas made on its
// own) it has no surface and drawing is dropped, while measuring still works with its font.
#include "Graphics.h"
#include "ObjectRef.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;
class QWidget;

namespace ql::comp {

// A fill: its colour and one of the brush styles bsSolid, bsClear, then the hatchings.
class TBrushObject : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;
    ql::TColor color = 0xFFFFFF; // clWhite
    int style = 0; // bsSolid
};

// A line: colour, mode (kept), style (psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear,
// psInsideFrame) and width.
class TPenObject : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;
    ql::TColor color = 0; // clBlack
    int mode = 4; // pmCopy
    int style = 0; // psSolid
    int width = 1;
};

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

private:
    // The painter set up with the pen and brush (either may be none); nullptr without a surface.
    QPainter* prepared(bool withPen, bool withBrush);

    TBrushObject m_brush;
    TPenObject m_pen;
    TFontObject m_font;
    QPainter* m_painter = nullptr;
    QPoint m_penPos;
};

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

// Declares TBrush, TPen and TCanvas.
void declareCanvasClasses();

} // namespace ql::comp
